// SPDX-License-Identifier: MIT
// workaround: wine-cross-process-font
// The probe's hook, loaded into the program's process: on the probe's
// registered message it reads the control's font and icon there and leaves
// them in shared memory. Wine answers WM_GETFONT sent from another process
// with no font, and keeps a window class's icon from other processes
// (docs/workarounds.md); inside the process both are at hand.

#include "probehook.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeCallWndProc(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    static const UINT ask = RegisterWindowMessageW(PROBE_FONT_MESSAGE);
    if (code == HC_ACTION && msg->message == ask) {
        HANDLE map = OpenFileMappingW(FILE_MAP_WRITE, FALSE, PROBE_FONT_MAPPING);
        auto* out =
            map ? static_cast<ProbeFont*>(MapViewOfFile(map, FILE_MAP_WRITE, 0, 0, sizeof(ProbeFont))) : nullptr;
        if (out) {
            *out = ProbeFont{};
            out->hasIcon = SendMessageW(msg->hwnd, WM_GETICON, ICON_BIG, 0)
                || SendMessageW(msg->hwnd, WM_GETICON, ICON_SMALL, 0) || GetClassLongPtrW(msg->hwnd, GCLP_HICON)
                || GetClassLongPtrW(msg->hwnd, GCLP_HICONSM);
            auto font = HFONT(SendMessageW(msg->hwnd, WM_GETFONT, 0, 0));
            if (font && GetObjectW(font, sizeof out->logFont, &out->logFont)) {
                HDC dc = GetDC(nullptr);
                HGDIOBJ old = SelectObject(dc, font);
                GetTextMetricsW(dc, &out->metrics);
                GetTextFaceW(dc, LF_FACESIZE, out->drawnFace);
                wchar_t text[512] = {};
                int n = GetWindowTextW(msg->hwnd, text, 512);
                GetTextExtentPoint32W(dc, text, n, &out->extent);
                SelectObject(dc, old);
                ReleaseDC(nullptr, dc);
                out->valid = 1;
            }
            UnmapViewOfFile(out);
        }
        if (map)
            CloseHandle(map);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
