// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

// What the generic code asks of the window system it runs on. The defaults
// are what Qt does by itself; an implementation overrides what its window
// system needs. One is chosen at start (startup/ChosenWindowSystem.h).

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QLayout;
class QScreen;
class QWidget;

namespace vcl {

struct DisplayEndpoint;

class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // The display as a one-line message to the user names it.
    virtual QString displayName(const QScreen* screen) const;

    // The display the process opened, as the display-loss watch knows it
    // (startup/DisplayLoss.h); null where it watches none.
    virtual const DisplayEndpoint* displayEndpoint() const { return nullptr; }
    // Begins to watch the connection Qt opened for a break that shows
    // without a round trip; false where there is none to watch, and the
    // socket is watched instead. Call once the application object exists.
    virtual bool watchConnection() { return false; }
    // Whether the watched connection is broken. Safe in a signal handler.
    virtual bool connectionBroken() const { return false; }
    // Whether a warning of Qt's says nothing of the program: the window
    // system's own fault. May be called on any thread.
    virtual bool dropsWarning(const char* /*category*/, const QString& /*message*/) const { return false; }

    // Keeps the client area at clientSize against user resizing while the
    // window stays maximisable and minimisable. Call once before the first
    // show.
    virtual void installFixedSize(QWidget* window, QSize clientSize);
    // Whether a window must take the size of each state it is given (Wayland
    // configures), rather than keep its own.
    virtual bool takesConfiguredSize() const { return false; }

    // The frame the window system puts around a new top-level window, asked
    // before any window of ours is shown; null margins where it does not
    // say. Given the window about to be shown normal, may make its native
    // window and wait a short while for the answer, before it is mapped.
    virtual QMargins newWindowFrame(QWidget* window);
    // Puts that question early, so that the answer is there when needed.
    virtual void askNewWindowFrame() {}

    // Shows the window minimised.
    virtual void showMinimized(QWidget* window);
    // For a window shown normal: a maximise the window manager made on its
    // own, because the window is too large for the screen, is undone.
    virtual void keepOpenNormal(QWidget*) {}
    // Moves the frame to place (logical pixels); returns the window's
    // position afterwards.
    virtual QPoint moveFrame(QWidget* window, QPoint place);
    // Where the frame is (logical pixels).
    virtual QPoint framePosition(QWidget* window);
    // Calls place with the frame once, when the window first shows in the
    // normal state with its frame settled. Never, where nothing frames it.
    virtual void whenFirstNormal(QWidget*, std::function<void(QMargins)>) {}
    // How long after that a change of the work area is taken for the panels
    // of a manager that came late, wherever the window is reported; 0 where
    // only a window still where it was put goes to the new work area's
    // middle.
    virtual int latePanelsMs() const { return 0; }

    // Keeps a dialog laid out by layout at its size, neither resizable nor
    // maximisable. Call once it has its size, before it is shown.
    virtual void fixDialogSize(QWidget* dialog, QLayout* layout);

    // Gives the keyboard back to the owner of a modal dialog that has just
    // closed.
    virtual void activateAfterModal(QWidget* owner);
    // The name a taskbar shows for the minimised window.
    virtual void setIconName(QWidget* window, const QString& name);
};

} // namespace vcl
