#include "vcl/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner)
    : FOwner(AOwner)
{
    if (FOwner)
        FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (FOwner) {
        auto& siblings = FOwner->FComponents;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        last->FOwner = nullptr;
        FComponents.pop_back();
        delete last;
    }
}

TComponent* TComponent::FindComponent(const String& AName) const
{
    for (TComponent* c : FComponents)
        if (c->FName == AName)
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
        ApplicationShowException(std::runtime_error("Unbekannter Fehler"));
    }
}
