// SPDX-License-Identifier: MIT
// What a form is on every platform: the order Tab visits its controls in,
// the form a control sits on, and its closing told once.
#include "vcl/Form.h"

#include <algorithm>

namespace {

void collectTabCycle(const TControl* parent, std::vector<TControl*>& cycle)
{
    std::vector<TControl*> children = parent->Controls();
    // Controls without a tab order (labels) take no focus and hold nothing.
    std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
        return unsigned(a->TabOrder()) < unsigned(b->TabOrder());
    });
    for (TControl* child : children) {
        if (child->TakesFocus())
            cycle.push_back(child);
        collectTabCycle(child, cycle);
    }
}

} // namespace

std::vector<TControl*> TForm::TabCycle() const
{
    std::vector<TControl*> cycle;
    collectTabCycle(this, cycle);
    return cycle;
}

TForm* GetParentForm(const TControl* Control)
{
    if (!Control)
        return nullptr;
    while (Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(Control));
}

void TForm::Closed()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_onMainFormClosed)
        m_onMainFormClosed();
}
