#pragma once

#include <QSize>
#include <QString>

class QWidget;

// Window-manager integration for top-level windows on X11.
namespace vcl::x11 {

// Keeps the client area at clientSize against user resizing while the
// window stays maximisable and minimisable. Call once before the first show.
// On platforms other than xcb this falls back to a plain fixed size.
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

} // namespace vcl::x11
