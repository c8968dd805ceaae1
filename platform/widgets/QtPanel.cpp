// SPDX-License-Identifier: MIT
#include "vcl/Panel.h"

#include "widgets/AccessibleFactory.h"
#include "widgets/AccessibleText.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QAccessible>
#include <QLabel>

namespace {

class PanelWidget : public QLabel
{};

QLabel* panel(const TControl* c)
{
    return static_cast<QLabel*>(vcl::widget(c));
}

QAccessibleInterface* panelAccessible(PanelWidget* w)
{
    // A panel with a caption and no controls in it is a banner over the
    // window: a heading to screen readers, which lets them find it as one.
    if (w->text().isEmpty() || w->findChild<QWidget*>())
        return nullptr;
    return new vcl::AccessibleText<QLabel, &QLabel::text>(w, QAccessible::Heading);
}

} // namespace

TPanel::TPanel(TComponent* AOwner)
    : TControl(AOwner, new PanelWidget, TColor::clBtnFace)
{
    vcl::installAccessible<PanelWidget, panelAccessible>();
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

void TPanel::UpdateFrame()
{
    QLabel* w = panel(this);
    switch (m_bevelOuter) {
    case TBevelCut::bvNone: w->setFrameStyle(QFrame::NoFrame); break;
    case TBevelCut::bvLowered: w->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case TBevelCut::bvRaised: w->setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
    w->setLineWidth(m_bevelWidth);
}
