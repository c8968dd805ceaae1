#include "GroupBox.h"

#include "QtGraphics.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TComponent* AOwner)
    : TControl(AOwner, new QGroupBox, TColor::clBtnFace)
{
    Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::SetText(const String& Value)
{
    TControl::SetText(Value);
    static_cast<QGroupBox*>(Widget())->setTitle(vcl::qs(Value));
}
