// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

namespace vcl {

// A widget exposed to screen readers in a role of its own and named by the
// text it shows, unless it was given an accessible name.
template <class Widget, QString (Widget::*Shown)() const>
class AccessibleText : public QAccessibleWidget
{
public:
    AccessibleText(Widget* w, QAccessible::Role role)
        : QAccessibleWidget(w, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return (static_cast<const Widget*>(widget())->*Shown)();
        return QAccessibleWidget::text(t);
    }
};

} // namespace vcl
