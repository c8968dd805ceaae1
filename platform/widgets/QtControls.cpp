// SPDX-License-Identifier: MIT
#include "vcl/Controls.h"

#include "widgets/QtGraphics.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

TControl::TControl(TComponent* AOwner, QWidget* AWidget, TColor AColor)
    : TComponent(AOwner)
    , m_widget(AWidget)
    , m_color(AColor)
{
    // Qt deletes a widget with its parent; forget it then, so that we never
    // delete it twice.
    QObject::connect(m_widget, &QObject::destroyed, m_widget, [this] { m_widget = nullptr; });
}

TControl::~TControl()
{
    for (TControl* child : m_controls)
        child->m_parent = nullptr;
    if (m_parent) {
        auto& siblings = m_parent->m_controls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete m_widget;
}

void TControl::SetParent(TControl* AParent)
{
    if (AParent == m_parent)
        return;
    if (m_parent) {
        auto& siblings = m_parent->m_controls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = AParent;
    if (m_parent)
        m_parent->m_controls.push_back(this);
    if (m_widget) {
        m_widget->setParent(m_parent ? m_parent->Widget() : nullptr);
        // Under a parent not shown yet it is shown with the parent; shown
        // now, Qt would first size it to its content, only for its bounds
        // to replace that size.
        if (m_parent && m_parent->Widget()->isVisible())
            m_widget->show();
    }
    if (m_parentFont)
        ApplyFont();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    m_left = ALeft;
    m_top = ATop;
    m_statedWidth = AWidth;
    m_statedHeight = AHeight;
    AutoAdjustSize(AWidth, AHeight);
    m_width = std::max(0, AWidth);
    m_height = std::max(0, AHeight);
    if (m_widget) {
        // QRect keeps its right and bottom edges (left + width - 1): held
        // within Qt's widget size limit, they cannot overflow.
        const int x = std::clamp(m_left, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const int y = std::clamp(m_top, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_widget->setGeometry(x, y, std::min(m_width, QWIDGETSIZE_MAX), std::min(m_height, QWIDGETSIZE_MAX));
    }
}

void TControl::AutoAdjustSize(int&, int&) const
{
}

void TControl::SetText(const String& Value)
{
    m_text = Value;
}

const TFont& TControl::Font() const
{
    return m_parentFont && m_parent ? m_parent->Font() : m_font;
}

void TControl::SetFont(const TFont& Value)
{
    m_font = Value;
    m_parentFont = false;
    ApplyFont();
}

void TControl::SetParentFont(bool Value)
{
    if (Value == m_parentFont)
        return;
    if (!Value)
        m_font = Font();
    m_parentFont = Value;
    ApplyFont();
}

void TControl::ApplyFont()
{
    const TFont& font = Font();
    // Passing the same font down again costs a lookup and a new text layout.
    if (m_applied && *m_applied == font)
        return;
    m_applied = font;
    if (m_widget) {
        m_widget->setFont(vcl::toQFont(font));
        if (font.Color != TColor::clWindowText) {
            // The theme already gives every role its own text colour; only a
            // fixed colour needs setting.
            QPalette pal = m_widget->palette();
            pal.setColor(m_widget->foregroundRole(),
                         vcl::resolveColor(font.Color, QApplication::palette(), pal.color(m_widget->backgroundRole())));
            m_widget->setPalette(pal);
        }
    }
    FontChanged();
    for (TControl* child : m_controls)
        if (child->m_parentFont)
            child->ApplyFont();
}

void TControl::SetColor(TColor Value)
{
    m_color = Value;
    ColorChanged();
}

void TControl::FontChanged()
{
}

void TControl::ColorChanged()
{
    if (!m_widget)
        return;
    QPalette pal = m_widget->palette();
    pal.setColor(m_widget->backgroundRole(), vcl::resolveColor(m_color, QApplication::palette()));
    m_widget->setPalette(pal);
}

bool TControl::Focused() const
{
    return m_widget && m_widget->hasFocus();
}

void TControl::SetFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}
