#include "Edit.h"

#include "QtGraphics.h"

#include <QApplication>
#include <QLineEdit>

namespace {

QLineEdit* edit(const TControl* c) { return static_cast<QLineEdit*>(c->Widget()); }

// Room around the text: a two-pixel sunken border and a two-pixel margin on
// each side.
constexpr int autoSizeExtra = 8;

} // namespace

TEdit::TEdit(TComponent* AOwner)
    : TControl(AOwner, new QLineEdit, TColor::clWindow)
{
    QLineEdit* w = edit(this);
    w->setFocusPolicy(Qt::StrongFocus);
    w->setTextMargins(0, 0, 0, 0);
}

String TEdit::Text() const
{
    return vcl::ss(edit(this)->text());
}

void TEdit::SetText(const String& Value)
{
    edit(this)->setText(vcl::qs(Value));
}

void TEdit::AutoAdjustSize(int&, int& AHeight) const
{
    if (FAutoSize && Widget())
        AHeight = vcl::textHeight(Widget()->font()) + autoSizeExtra;
}

bool TEdit::ReadOnly() const
{
    return edit(this)->isReadOnly();
}

void TEdit::SetReadOnly(bool Value)
{
    edit(this)->setReadOnly(Value);
}

void TEdit::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    Realign();
}

void TEdit::FontChanged()
{
    Realign();
}

void TEdit::ColorChanged()
{
    // Text fields paint their background in the Base role.
    QPalette pal = Widget()->palette();
    pal.setColor(QPalette::Base, vcl::resolveColor(Color(), QApplication::palette()));
    Widget()->setPalette(pal);
}
