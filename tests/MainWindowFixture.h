// SPDX-License-Identifier: MIT
#pragma once

// The main window's controls by name and its three results, for the tests of
// the main window, one concern each.

#include "FormFixture.h"
#include "widgets/QtControls.h"

#include <QString>
#include <QStringList>

inline TControl* control(TForm1& form, const QString& name)
{
    return dynamic_cast<TControl*>(form.FindComponent(name.toStdString()));
}

inline QWidget* widget(TForm1& form, const QString& name)
{
    TControl* c = control(form, name);
    return c ? vcl::widget(c) : nullptr;
}

inline QStringList results(TForm1& form)
{
    return {QString::fromStdString(form.EdtFor->Text()), QString::fromStdString(form.EdtRepeat->Text()),
            QString::fromStdString(form.EdtWhile->Text())};
}
