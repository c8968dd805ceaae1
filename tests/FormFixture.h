// SPDX-License-Identifier: MIT
#pragma once

// The main window, shown and active, for in-process tests.

#include "uKavrilent1.h"
#include "widgets/QtControls.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

inline std::unique_ptr<TForm1> showMainWindow()
{
    auto form = std::make_unique<TForm1>(nullptr);
    form->Show();
    QWidget* window = vcl::widget(form);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the main window did not become active");
    return form;
}

// Runs `act` on the modal dialog once it is open; `exec()` returns after it.
inline void whenDialogOpens(std::function<void(QDialog*)> act, int tries = 200)
{
    QTimer::singleShot(10, qApp, [act = std::move(act), tries]() mutable {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            act(dialog);
            return;
        }
        if (tries > 0)
            whenDialogOpens(std::move(act), tries - 1);
    });
}

// Counts the close events that reach a window.
class CloseCounter : public QObject
{
public:
    int closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

inline QWidget* focusedWidget()
{
    return QApplication::focusWidget();
}
