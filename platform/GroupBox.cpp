#include "GroupBox.h"

#include "QtGraphics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>

namespace {

class GroupBoxWidget : public QGroupBox
{
};

// Qt's role for a group box reaches screen readers as a plain panel. A titled
// group of controls that the user fills in and reads is a form to them, which
// Orca names on the way in and out.
class GroupAccessible : public QAccessibleWidget
{
public:
    explicit GroupAccessible(QGroupBox* w)
        : QAccessibleWidget(w, QAccessible::Form)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QGroupBox*>(widget())->title();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* groupAccessible(const QString&, QObject* object)
{
    if (auto* w = dynamic_cast<GroupBoxWidget*>(object))
        return new GroupAccessible(w);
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
