// SPDX-License-Identifier: MIT
#include "vcl/Controls.h"

#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

TControl::TControl(TComponent* AOwner, TNativeHandle AHandle, TColor AColor)
    : TComponent(AOwner)
    , m_handle(AHandle)
    , m_color(AColor)
{
    // Qt deletes a widget with its parent; forget it then, so that we never
    // delete it twice.
    QWidget* w = vcl::widget(this);
    QObject::connect(w, &QObject::destroyed, w, [this] { m_handle = nullptr; });
}

TControl::~TControl()
{
    Unlink();
    delete vcl::widget(this);
}

void TControl::ParentChanged()
{
    if (vcl::widget(this)) {
        vcl::widget(this)->setParent(m_parent ? vcl::widget(m_parent) : nullptr);
        // Under a parent not shown yet it is shown with the parent; shown
        // now, Qt would first size it to its content, only for its bounds
        // to replace that size.
        if (m_parent && vcl::widget(m_parent)->isVisible())
            vcl::widget(this)->show();
    }
}

void TControl::BoundsChanged()
{
    if (vcl::widget(this)) {
        // QRect keeps its right and bottom edges (left + width - 1): held
        // within Qt's widget size limit, they cannot overflow.
        const int x = std::clamp(m_left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int y = std::clamp(m_top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        vcl::widget(this)->setGeometry(x, y, std::min(m_width, QWIDGETSIZE_MAX), std::min(m_height, QWIDGETSIZE_MAX));
    }
}

void TControl::SetText(const String& Value)
{
    m_text = Value;
}

void TControl::ApplyFont()
{
    const TFont& font = Font();
    // Passing the same font down again costs a lookup and a new text layout.
    if (m_applied && *m_applied == font)
        return;
    m_applied = font;
    if (vcl::widget(this)) {
        vcl::widget(this)->setFont(vcl::toQFont(font));
        if (font.Color != TColor::clWindowText) {
            // The theme already gives every role its own text colour; only a
            // fixed colour needs setting.
            QPalette pal = vcl::widget(this)->palette();
            pal.setColor(
                vcl::widget(this)->foregroundRole(),
                vcl::resolveColor(font.Color, QApplication::palette(), pal.color(vcl::widget(this)->backgroundRole())));
            vcl::widget(this)->setPalette(pal);
        }
    }
    FontChanged();
    for (TControl* child : m_controls)
        if (child->m_parentFont)
            child->ApplyFont();
}

void TControl::FontChanged()
{
}

void TControl::ColorChanged()
{
    if (!vcl::widget(this))
        return;
    QPalette pal = vcl::widget(this)->palette();
    pal.setColor(vcl::widget(this)->backgroundRole(), vcl::resolveColor(m_color, QApplication::palette()));
    vcl::widget(this)->setPalette(pal);
}

bool TControl::Focused() const
{
    return vcl::widget(this) && vcl::widget(this)->hasFocus();
}

void TControl::SetFocus()
{
    if (vcl::widget(this))
        vcl::widget(this)->setFocus(Qt::OtherFocusReason);
}
