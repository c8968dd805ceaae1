#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// Window-manager integration for top-level windows on X11.
namespace vcl::x11 {

// Keeps the client area at clientSize against user resizing while the
// window stays maximisable and minimisable. Call once before the first show.
// Native Wayland has its own way (WaylandWindow.h); other platforms get a
// plain fixed size.
void installFixedSize(QWidget* window, QSize clientSize);

// Shows the window minimised; should the window manager map it normally
// all the same, asks it once more to iconify the window.
void showMinimized(QWidget* window);

// Gives the keyboard back to the owner of a modal dialog that has just
// closed, where neither the window manager nor Qt would.
void activateAfterModal(QWidget* owner);

// Sets the icon name through Qt (_NET_WM_ICON_NAME) and also the legacy
// ICCCM WM_ICON_NAME that older window managers and pagers still read.
// Safe before show; the name is rewritten whenever the native window is
// recreated.
void setIconName(QWidget* window, const QString& name);

// The frame the window manager puts around a new top-level window, asked of
// it before any window of ours is mapped. Null margins where there is no
// window manager or it does not say. Given the window about to be shown
// normal, makes its native window and gives a manager that has not answered
// yet a short while, before the window is mapped.
QMargins newWindowFrame(QWidget* window = nullptr);
// Puts the question early, so that the answer is there when it is needed.
void askNewWindowFrame();

// For a window shown normal: where the window manager maximised it on its
// own as it managed it, because it is too large for the screen, it is
// restored once framed. A maximise by a rule or the user stays.
void keepOpenNormal(QWidget* window);

// Moves the frame to place (logical pixels); a restore from the maximised
// state then goes back there. Returns the window's position afterwards.
QPoint moveFrame(QWidget* window, QPoint place);
// Where the frame is (logical pixels), by the window manager's margins as
// they are now.
QPoint framePosition(QWidget* window);

// Calls place with the frame (logical pixels) once, when the window first
// shows in the normal state with its frame settled: at once for a window
// shown normal, at its first restore for one started maximised or minimised.
void whenFirstNormal(QWidget* window, std::function<void(QMargins)> place);

} // namespace vcl::x11
