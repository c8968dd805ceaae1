// SPDX-License-Identifier: MIT
#include "windowsystem/WindowSystem.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace vcl {

// Turns requests into plain Qt calls on the widget, screen or layout given; a null one yields an
// empty result or no action.
QString WindowSystem::displayName(const QScreen* screen) const
{
    return screen ? screen->name() : QString();
}

void WindowSystem::installFixedSize(QWidget* window, QSize clientSize)
{
    // A default QSize is -1 by -1, so invalid, and sets nothing.
    if (window && clientSize.isValid())
        window->setFixedSize(clientSize);
}

void WindowSystem::fixDialogSize(QWidget*, QLayout* layout)
{
    // The layout then holds the dialog at its size hint, and resizes it when that hint changes.
    if (layout)
        layout->setSizeConstraint(QLayout::SetFixedSize);
}

QMargins WindowSystem::newWindowFrame(QWidget*)
{
    return {};
}

void WindowSystem::showMinimized(QWidget* window)
{
    if (window)
        window->showMinimized();
}

QPoint WindowSystem::moveFrame(QWidget* window, QPoint place)
{
    if (!window)
        return {};
    window->move(place);
    return window->pos();
}

QPoint WindowSystem::framePosition(QWidget* window)
{
    return window ? window->pos() : QPoint();
}

void WindowSystem::activateAfterModal(QWidget* owner)
{
    // A hidden or minimised owner is left alone, and an active one needs no request.
    if (!owner || !owner->isVisible() || (owner->windowState() & Qt::WindowMinimized)
        || QApplication::activeWindow() == owner)
        return;
    owner->activateWindow();
}

void WindowSystem::setIconName(QWidget* window, const QString& name)
{
    if (window)
        window->setWindowIconText(name);
}

} // namespace vcl
