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

class QScreen;
class QWidget;
struct xcb_connection_t;

namespace vcl {

class WindowSystem
{
public:
    enum class Kind { X11, Wayland, Offscreen };

    virtual ~WindowSystem() = default;
    virtual Kind kind() const = 0;

    // The display as a one-line message to the user names it.
    virtual QString displayName(const QScreen* screen) const;
    // The X connection, where there is one: the display's loss watches it.
    virtual xcb_connection_t* xcbConnection() const { return nullptr; }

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

    // Gives the keyboard back to the owner of a modal dialog that has just
    // closed.
    virtual void activateAfterModal(QWidget* owner);
    // The name a taskbar shows for the minimised window.
    virtual void setIconName(QWidget* window, const QString& name);
};

} // namespace vcl
