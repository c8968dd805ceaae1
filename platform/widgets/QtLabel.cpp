// SPDX-License-Identifier: MIT
#include "vcl/Label.h"

#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QLabel>

#include <algorithm>

namespace {

QLabel* label(const TControl* c)
{
    return static_cast<QLabel*>(vcl::widget(c));
}

QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

} // namespace

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, new QLabel, TColor::clBtnFace)
{
    QLabel* w = label(this);
    w->setTextFormat(Qt::PlainText);
    w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    w->setMargin(0);
    w->setIndent(0);
    w->setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetText(const String& Value)
{
    TControl::SetText(Value);
    label(this)->setText(vcl::qs(Value));
    SetFocusControl(m_focusControl);
    Realign();
}

void TLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FitText(ALeft, AWidth);
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// An auto-sized label's stated width is what its text measured in the face
// the window was laid out in; a fixed one shows no more than what lies
// inside its parent. A wider stand-in face is fitted to that extent, so
// that the text ends where it did by design.
void TLabel::FitText(int ALeft, int AWidth)
{
    QWidget* w = vcl::widget(this);
    if (!w)
        return;
    int extent = AWidth;
    if (Parent() && Parent()->Width() > ALeft)
        extent = std::min(extent, Parent()->Width() - ALeft);
    std::pair<String, int> key(Text(), extent);
    if (m_fitted == key)
        return;
    const QFont fitted = vcl::fittedFont(Font(), withoutMnemonic(vcl::qs(key.first)), extent);
    if (fitted != w->font())
        w->setFont(fitted);
    m_fitted = std::move(key);
}

void TLabel::AutoAdjustSize(int& AWidth, int& AHeight) const
{
    if (!m_autoSize || !vcl::widget(this))
        return;
    const QFont f = vcl::widget(this)->font();
    AWidth = vcl::textWidth(f, withoutMnemonic(vcl::qs(Text())));
    AHeight = vcl::textHeight(f);
}

void TLabel::SetAutoSize(bool Value)
{
    m_autoSize = Value;
    Realign();
}

void TLabel::SetFocusControl(TControl* Value)
{
    m_focusControl = Value;
    if (!Value || !vcl::widget(Value))
        return;
    label(this)->setBuddy(vcl::widget(Value));
    // Screen readers announce the control by this label's text.
    vcl::widget(Value)->setAccessibleName(withoutMnemonic(vcl::qs(Text())));
}

void TLabel::FontChanged()
{
    // The control has just set the font as stated; fit it anew.
    m_fitted.reset();
    Realign();
}
