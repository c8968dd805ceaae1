/*
 * Draws a panel as a QLabel whose frame follows the bevel properties, and presents it to
 * accessibility clients as a heading while it has text and no child widgets. The constructor
 * registers the accessibility factory, then sets up the label. The bevel setters store their value
 * and leave the drawing to UpdateFrame().
 */
#include "Panel.h"

#include "QtGraphics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

// A type of its own, so that panelAccessible() can tell panels from other QLabels by dynamic_cast.
class PanelWidget : public QLabel
{
};

QLabel* panel(const TControl* c) { return static_cast<QLabel*>(c->Widget()); }

// A panel with a caption and no controls in it is a banner over the window:
// a heading to screen readers, which lets them find it as one.
class HeadingAccessible : public QAccessibleWidget
{
public:
    explicit HeadingAccessible(QLabel* w)
        : QAccessibleWidget(w, QAccessible::Heading)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget wins over the caption.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* panelAccessible(const QString&, QObject* object)
{
    auto* w = dynamic_cast<PanelWidget*>(object);
    // Null leaves the object to Qt's other factories.
    if (!w || w->text().isEmpty() || w->findChild<QWidget*>())
        return nullptr;
    return new HeadingAccessible(w);
}

} // namespace

TPanel::TPanel(TComponent* AOwner)
    : TControl(AOwner, new PanelWidget, TColor::clBtnFace)
{
    // The initialiser of a local static runs once, however many panels are made.
    static const bool factoryInstalled = (QAccessible::installFactory(panelAccessible), true);
    Q_UNUSED(factoryInstalled);
    QLabel* w = panel(this);
    w->setTextFormat(Qt::PlainText);
    w->setAlignment(Qt::AlignCenter);
    w->setAutoFillBackground(true);
    w->setFocusPolicy(Qt::NoFocus);
    UpdateFrame();
}

void TPanel::SetText(const String& Value)
{
    TControl::SetText(Value);
    panel(this)->setText(vcl::qs(Value));
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    UpdateFrame();
}

void TPanel::SetBevelWidth(int Value)
{
    FBevelWidth = Value;
    UpdateFrame();
}

void TPanel::UpdateFrame()
{
    QLabel* w = panel(this);
    switch (FBevelOuter) {
    case TBevelCut::bvNone:
        w->setFrameStyle(QFrame::NoFrame);
        break;
    case TBevelCut::bvLowered:
        w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case TBevelCut::bvRaised:
        w->setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    }
    w->setLineWidth(FBevelWidth);
}
