/*
 * Shows plain text in a QLabel and hands that text, stripped of mnemonic marks, to a linked
 * control as its accessible name. A change of text, font or AutoSize ends in Realign().
 */
#include "Label.h"

#include "QtGraphics.h"

#include <QLabel>

namespace {

QLabel* label(const TControl* c) { return static_cast<QLabel*>(c->Widget()); }

QString withoutMnemonic(QString text)
{
    // Doubled ampersands hide behind \x01 while single ones are removed, so "&Save && Quit"
    // becomes "Save & Quit".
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
    // The linked control holds a copy of the text as its accessible name, which would otherwise
    // keep the old wording.
    SetFocusControl(FFocusControl);
    Realign();
}

void TLabel::AutoAdjustSize(int& AWidth, int& AHeight) const
{
    if (!FAutoSize || !Widget())
        return;
    const QFont f = Widget()->font();
    AWidth = vcl::textWidth(f, withoutMnemonic(vcl::qs(Text())));
    AHeight = vcl::textHeight(f);
}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    Realign();
}

void TLabel::SetFocusControl(TControl* Value)
{
    FFocusControl = Value;
    if (!Value || !Value->Widget())
        return;
    label(this)->setBuddy(Value->Widget());
    // Screen readers announce the control by this label's text.
    Value->Widget()->setAccessibleName(withoutMnemonic(vcl::qs(Text())));
}

void TLabel::FontChanged()
{
    Realign();
}
