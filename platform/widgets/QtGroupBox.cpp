#include "GroupBox.h"

#include "AccessibleText.h"
#include "QtGraphics.h"

#include <QAccessible>
#include <QGroupBox>

namespace {

class GroupBoxWidget : public QGroupBox
{
};

QAccessibleInterface* groupAccessible(const QString&, QObject* object)
{
    // Qt's role for a group box reaches screen readers as a plain panel. A
    // titled group of controls that the user fills in and reads is a form
    // to them, which Orca names on the way in and out.
    if (auto* w = dynamic_cast<GroupBoxWidget*>(object))
        return new vcl::AccessibleText<QGroupBox, &QGroupBox::title>(w, QAccessible::Form);
    return nullptr;
}

} // namespace

TGroupBox::TGroupBox(TComponent* AOwner)
    : TControl(AOwner, new GroupBoxWidget, TColor::clBtnFace)
{
    static const bool factoryInstalled = (QAccessible::installFactory(groupAccessible), true);
    Q_UNUSED(factoryInstalled);
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetText(const String& Value)
{
    TControl::SetText(Value);
    static_cast<QGroupBox*>(Widget())->setTitle(vcl::qs(Value));
}
