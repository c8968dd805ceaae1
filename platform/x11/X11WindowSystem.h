// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include "windowsystem/WindowSystem.h"

struct xcb_connection_t;

namespace vcl {

// Window-manager integration for top-level windows on X11 (also XWayland).
class X11WindowSystem final : public WindowSystem
{
public:
    // The display as DISPLAY names it.
    QString displayName(const QScreen* screen) const override;
    // Qt's X connection, whose error libxcb keeps in the connection itself.
    const DisplayEndpoint* displayEndpoint() const override;
    bool watchConnection() override;
    bool connectionBroken() const override;

    // A fixed size that stays maximisable (x11/FixedSizeGuard.h), floating
    // under a tiling XWayland manager.
    void installFixedSize(QWidget* window, QSize clientSize) override;
    // The frame asked of the manager with _NET_REQUEST_FRAME_EXTENTS.
    void askNewWindowFrame() override;
    QMargins newWindowFrame(QWidget* window) override;
    // Iconic in WM_HINTS alone, asked once more should the manager map the
    // window normally all the same.
    void showMinimized(QWidget* window) override;
    void keepOpenNormal(QWidget* window) override;
    // Moves by the manager's margins as they are now; a restore from the
    // maximised state then goes back there.
    QPoint moveFrame(QWidget* window, QPoint place) override;
    QPoint framePosition(QWidget* window) override;
    void whenFirstNormal(QWidget* window, std::function<void(QMargins)> place) override;
    int latePanelsMs() const override;
    // Also undoes a maximise the manager makes all the same.
    void fixDialogSize(QWidget* dialog, QLayout* layout) override;
    // Where neither the window manager nor Qt would.
    void activateAfterModal(QWidget* owner) override;
    // Also the legacy ICCCM WM_ICON_NAME that older window managers and
    // pagers still read, rewritten whenever the native window is recreated.
    void setIconName(QWidget* window, const QString& name) override;

private:
    xcb_connection_t* m_watched = nullptr;
};

} // namespace vcl
