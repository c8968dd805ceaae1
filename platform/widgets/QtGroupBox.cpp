// SPDX-License-Identifier: MIT
#include "vcl/GroupBox.h"

#include "widgets/AccessibleFactory.h"
#include "widgets/AccessibleText.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QAccessible>
#include <QGroupBox>

namespace {

class GroupBoxWidget : public QGroupBox
{};

QAccessibleInterface* groupAccessible(GroupBoxWidget* w)
{
    // Qt's role for a group box reaches screen readers as a plain panel. A
    // titled group of controls that the user fills in and reads is a form
    // to them, which Orca names on the way in and out.
    return new vcl::AccessibleText<QGroupBox, &QGroupBox::title>(w, QAccessible::Form);
}

} // namespace

TGroupBox::TGroupBox(TComponent* AOwner)
    : TControl(AOwner, new GroupBoxWidget, TColor::clBtnFace)
{
    vcl::installAccessible<GroupBoxWidget, groupAccessible>();
    vcl::widget(this)->setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetText(const String& Value)
{
    TControl::SetText(Value);
    static_cast<QGroupBox*>(vcl::widget(this))->setTitle(vcl::qs(Value));
}
