// SPDX-License-Identifier: MIT
#include "vcl/Classes.h"

#include <algorithm>

// Keeps the ownership tree, where a component stays in its owner's list until one of the two is
// destroyed, and hands exceptions that escape event handlers to a replaceable hook.
TComponent::TComponent(TComponent* AOwner)
    : m_owner(AOwner)
{
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    // The derived parts of this object are gone by now, so owned components must not reach for
    // them here.
    DestroyComponents();
    if (m_owner) {
        auto& siblings = m_owner->m_components;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        // Without an owner, the destructor of last leaves this list alone.
        last->m_owner = nullptr;
        m_components.pop_back();
        delete last;
    }
}

TComponent* TComponent::FindComponent(const String& AName) const
{
    for (TComponent* c : m_components)
        if (c->m_name == AName)
            return c;
    return nullptr;
}

void (*ApplicationShowException)(const std::exception& E) = nullptr;
void (*ApplicationHelpContext)(int Context) = nullptr;

void DispatchEvent(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const std::exception& e) {
        if (!ApplicationShowException)
            throw;
        ApplicationShowException(e);
    } catch (...) {
        if (!ApplicationShowException)
            throw;
        // The hook takes a std::exception, so anything else thrown is reported under a fixed text.
        ApplicationShowException(std::runtime_error("Unbekannter Fehler"));
    }
}
