#include "Panel.h"

#include "QtGraphics.h"

#include <QLabel>

namespace {

QLabel* panel(const TControl* c) { return static_cast<QLabel*>(c->Widget()); }

} // namespace

TPanel::TPanel(TComponent* AOwner)
    : TControl(AOwner, new QLabel, TColor::clBtnFace)
{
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
