// SPDX-License-Identifier: MIT
// Reads and drives the program's window from a second process in the same
// Windows session, as a person or an assistive tool would reach it: by
// window handles, window messages and synthesised input.
//
//   probe COMMAND [ARG...]     one command
//   probe serve                commands from stdin, one a line, fields split
//                              by tabs; each answer ends with "ok" or "err ..."
//
// Commands:
//   attach PID                 later commands look at that process's windows
//   window TITLE SECONDS [hidden]  waits for its visible top-level window
//                              TITLE (hidden ones too with "hidden")
//   form                       the window: title, class, styles, client size,
//                              window rectangle, work area, show state
//   controls                   every descendant window, one line each
//   focus                      the control that has the keyboard focus
//   wait-focus X Y SECONDS     waits until the control at X,Y has it
//   wait-text X Y TEXT SECONDS waits until the control at X,Y reads TEXT
//   activate                   brings the window to the foreground
//   keys CHORD...              key strokes by SendInput (alt+a, shift+tab)
//   click X Y                  BM_CLICK, posted, to the button at X,Y
//   lines X Y                  the lines the edit at X,Y shows, wrapped ones
//                              counted (EM_GETLINECOUNT)
//   sys maximize|restore|minimize|close [TITLE]
//                              WM_SYSCOMMAND, posted, to the main window or
//                              to the process's window TITLE (to the owner
//                              where it is minimised into it)
//   press TITLE TEXT           BM_CLICK to the button TEXT of window TITLE
//   state                      zoomed, iconic, visible, show command, client,
//                              foreground, minimised (itself or into its owner)
//   dialog TITLE SECONDS       waits for a window TITLE of the process and
//                              lists it and its controls
//   gone TITLE SECONDS         waits until no visible window TITLE is left
//   menu SECONDS               waits for an open popup menu
//   dpi                        the screen's pixels per inch
//   measure FACE HEIGHT        the cell height and face of a font asked for
//                              with that face and lfHeight
//
// X Y is a control's top left corner in the client area of the main
// window. Texts are UTF-8; \r, \n, \t and \\ are escaped in answers.

#include "probehook.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD g_pid = 0;
HWND g_main = nullptr;

std::string utf8(const std::wstring& w)
{
    if (w.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::wstring wide(const std::string& s)
{
    if (s.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

// Written straight to the handle: the answers reach a pipe at once.
void say(const std::string& line)
{
    std::string s = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), s.data(), DWORD(s.size()), &written, nullptr);
}

std::string hex(unsigned long long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%llx", v);
    return buf;
}

std::string num(long long v)
{
    return std::to_string(v);
}

// A hung target must not hang the probe.
std::string textOf(HWND w)
{
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &len))
        return "<no answer>";
    std::vector<wchar_t> buf(len + 2);
    DWORD_PTR got = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, WPARAM(buf.size()), LPARAM(buf.data()), SMTO_ABORTIFHUNG, 5000, &got);
    return utf8(std::wstring(buf.data(), got));
}

std::string classOf(HWND w)
{
    wchar_t buf[256] = {};
    GetClassNameW(w, buf, 256);
    return utf8(buf);
}

bool ofProcess(HWND w)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return g_pid == 0 || pid == g_pid;
}

struct TopSearch
{
    std::wstring title;
    HWND found;
    bool hidden; // hidden windows count too
};

BOOL CALLBACK findTop(HWND w, LPARAM p)
{
    auto* s = reinterpret_cast<TopSearch*>(p);
    if ((!s->hidden && !IsWindowVisible(w)) || !ofProcess(w))
        return TRUE;
    // The caption as the system keeps it: no message to a window that may
    // be busy.
    wchar_t title[256] = {};
    GetWindowTextW(w, title, 256);
    if (s->title == title) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND topWindow(const std::string& title, bool hidden = false)
{
    TopSearch s{wide(title), nullptr, hidden};
    EnumWindows(findTop, LPARAM(&s));
    return s.found;
}

// Polls COND every 20 ms for SECONDS.
template <class Cond>
bool waitFor(double seconds, Cond cond)
{
    const ULONGLONG end = GetTickCount64() + ULONGLONG(seconds * 1000);
    for (;;) {
        if (cond())
            return true;
        if (GetTickCount64() >= end)
            return false;
        Sleep(20);
    }
}

RECT inMain(HWND w)
{
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, g_main, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string fontLine(const LOGFONTW& lf, const TEXTMETRICW& tm, const wchar_t* drawn, SIZE extent)
{
    return utf8(lf.lfFaceName) + "\t" + num(lf.lfHeight) + "\t" + num(tm.tmHeight - tm.tmInternalLeading) + "\t"
        + num(tm.tmHeight) + "\t" + num(lf.lfWeight) + "\t" + utf8(drawn) + "\t" + num(extent.cx);
}

// The font read inside the program's process by the hook (probehook.cpp),
// where WM_GETFONT from outside gives none.
bool fontByHook(HWND w, ProbeFont& font)
{
    static HMODULE hook = [] {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring p = path;
        p = p.substr(0, p.find_last_of(L"\\/") + 1) + L"probehook.dll";
        return LoadLibraryW(p.c_str());
    }();
    static HANDLE map =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ProbeFont), PROBE_FONT_MAPPING);
    auto proc =
        hook ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(hook, "ProbeCallWndProc"))) : nullptr;
    // Said once on stderr: without the hook no font of another process can
    // be read here.
    static bool told = false;
    auto tell = [](const char* what) {
        if (!told) {
            std::string s = std::string("probe: ") + what + " (error " + std::to_string(GetLastError()) + ")\n";
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), s.data(), DWORD(s.size()), &written, nullptr);
        }
        told = true;
    };
    if (!proc || !map) {
        tell(!hook ? "probehook.dll not loaded" : !proc ? "no ProbeCallWndProc in probehook.dll" : "no shared memory");
        return false;
    }
    HHOOK h = SetWindowsHookExW(WH_CALLWNDPROC, proc, hook, GetWindowThreadProcessId(w, nullptr));
    if (!h) {
        tell("SetWindowsHookEx failed");
        return false;
    }
    auto* shared = static_cast<ProbeFont*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ProbeFont)));
    *shared = ProbeFont{};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(w, RegisterWindowMessageW(PROBE_FONT_MESSAGE), 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    font = *shared;
    UnmapViewOfFile(shared);
    UnhookWindowsHookEx(h);
    return font.valid != 0 || font.hasIcon != 0;
}

// The font asked for and as drawn: FACE LFHEIGHT CHARHEIGHT (the cell minus
// internal leading) CELL WEIGHT DRAWNFACE TEXTWIDTH (the window text as one
// line).
std::string fontOf(HWND w)
{
    DWORD_PTR f = 0;
    LOGFONTW lf{};
    if (SendMessageTimeoutW(w, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 5000, &f) && f
        && GetObjectW(HFONT(f), sizeof lf, &lf)) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, HFONT(f));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        std::wstring text = wide(textOf(w));
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return fontLine(lf, tm, face, extent);
    }
    ProbeFont font{};
    if (fontByHook(w, font) && font.valid)
        return fontLine(font.logFont, font.metrics, font.drawnFace, font.extent);
    return "-\t0\t0\t0\t0\t-\t0";
}

// ctl CLASS X Y W H STYLE EXSTYLE FACE LFHEIGHT CHARHEIGHT CELL WEIGHT
//     DRAWNFACE TEXTWIDTH TEXT
std::string describe(HWND w)
{
    RECT r = inMain(w);
    return "ctl\t" + classOf(w) + "\t" + num(r.left) + "\t" + num(r.top) + "\t" + num(r.right - r.left) + "\t"
        + num(r.bottom - r.top) + "\t" + hex(ULONG(GetWindowLongW(w, GWL_STYLE))) + "\t"
        + hex(ULONG(GetWindowLongW(w, GWL_EXSTYLE))) + "\t" + fontOf(w) + "\t" + escaped(textOf(w));
}

BOOL CALLBACK collect(HWND w, LPARAM p)
{
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

std::vector<HWND> descendants(HWND top)
{
    std::vector<HWND> all;
    EnumChildWindows(top, collect, LPARAM(&all));
    return all;
}

HWND controlAt(int x, int y)
{
    for (HWND w : descendants(g_main)) {
        RECT r = inMain(w);
        if (r.left == x && r.top == y && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

HWND focused()
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(g_main, nullptr);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

struct Key
{
    const char* name;
    WORD vk;
};
const Key keys[] = {{"tab", VK_TAB},  {"esc", VK_ESCAPE}, {"enter", VK_RETURN}, {"space", VK_SPACE},
                    {"up", VK_UP},    {"down", VK_DOWN},  {"left", VK_LEFT},    {"right", VK_RIGHT},
                    {"f4", VK_F4},    {"f10", VK_F10},    {"shift", VK_SHIFT},  {"ctrl", VK_CONTROL},
                    {"alt", VK_MENU}, {"home", VK_HOME},  {"end", VK_END},      {"delete", VK_DELETE}};

bool keyCode(const std::string& name, WORD& vk)
{
    for (const Key& k : keys)
        if (name == k.name) {
            vk = k.vk;
            return true;
        }
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
        vk = WORD(toupper(name[0]));
        return true;
    }
    return false;
}

INPUT keyInput(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = WORD(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END
        || vk == VK_DELETE)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return in;
}

// One chord, "alt+shift+tab": the modifiers down, the key down and up, the
// modifiers up in reverse.
bool chord(const std::string& spec, std::string& error)
{
    std::vector<WORD> codes;
    size_t start = 0;
    for (;;) {
        size_t plus = spec.find('+', start);
        std::string part = spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        WORD vk = 0;
        if (!keyCode(part, vk)) {
            error = "unknown key '" + part + "' in '" + spec + "'";
            return false;
        }
        codes.push_back(vk);
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    std::vector<INPUT> in;
    for (WORD vk : codes)
        in.push_back(keyInput(vk, false));
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        in.push_back(keyInput(*it, true));
    if (SendInput(UINT(in.size()), in.data(), sizeof(INPUT)) != in.size()) {
        error = "SendInput refused '" + spec + "'";
        return false;
    }
    return true;
}

std::string showCmd(HWND w)
{
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(w, &wp);
    return num(wp.showCmd);
}

// Minimised as Windows shows it: the window iconic, or hidden while the
// window that owns it, the one the taskbar shows for it, is iconic (as an
// application window of the VCL kind minimises its main form).
bool minimised(HWND w)
{
    HWND owner = GetWindow(w, GW_OWNER);
    return IsIconic(w) || (!IsWindowVisible(w) && owner && IsIconic(owner));
}

// Where a system command for W goes: to W, or where it is minimised into
// its owner, to the owner, as the taskbar button sends it.
HWND commandTarget(HWND w)
{
    HWND owner = GetWindow(w, GW_OWNER);
    return !IsIconic(w) && minimised(w) ? owner : w;
}

std::string stateOf(HWND w)
{
    RECT c{};
    GetClientRect(w, &c);
    // Appended piece by piece: GCC 12 for i686 takes "literal" + string
    // here at -O3 for an overlapping copy (-Werror=restrict).
    std::string out = "state";
    out += "\tzoomed=" + num(IsZoomed(w) ? 1 : 0);
    out += "\ticonic=" + num(IsIconic(w) ? 1 : 0);
    out += "\tvisible=" + num(IsWindowVisible(w) ? 1 : 0);
    out += "\tshowcmd=" + showCmd(w);
    out += "\tclient=" + num(c.right) + "x" + num(c.bottom);
    out += "\tforeground=" + num(GetForegroundWindow() == w ? 1 : 0);
    out += "\tminimised=" + num(minimised(w) ? 1 : 0);
    return out;
}

struct PopupSearch
{
    HWND found;
};
BOOL CALLBACK findMenu(HWND w, LPARAM p)
{
    if (IsWindowVisible(w) && classOf(w) == "#32768") {
        reinterpret_cast<PopupSearch*>(p)->found = w;
        return FALSE;
    }
    return TRUE;
}

using Args = std::vector<std::string>;

bool need(const Args& a, size_t n, std::string& error)
{
    if (a.size() - 1 < n) {
        error = "'" + a[0] + "' needs " + num(long(n)) + " argument(s)";
        return false;
    }
    return true;
}

bool needMain(std::string& error)
{
    if (g_main && IsWindow(g_main))
        return true;
    error = "no window: run 'window' first, or the window has gone";
    return false;
}

// Runs one command; false with ERROR set when it failed.
bool run(const Args& a, std::string& error)
{
    const std::string& c = a[0];
    if (c == "attach") {
        if (!need(a, 1, error))
            return false;
        g_pid = DWORD(std::strtoul(a[1].c_str(), nullptr, 10));
        return true;
    }
    if (c == "window") {
        if (!need(a, 2, error))
            return false;
        HWND w = nullptr;
        const bool hidden = a.size() > 3 && a[3] == "hidden";
        if (!waitFor(std::atof(a[2].c_str()), [&] { return (w = topWindow(a[1], hidden)) != nullptr; })) {
            error = std::string(hidden ? "no window '" : "no visible window '") + a[1] + "'";
            return false;
        }
        g_main = w;
        say("window\t" + hex(ULONG_PTR(w)));
        return true;
    }
    if (c == "dpi") {
        HDC dc = GetDC(nullptr);
        say("dpi\t" + num(GetDeviceCaps(dc, LOGPIXELSX)) + "\t" + num(GetDeviceCaps(dc, LOGPIXELSY)));
        ReleaseDC(nullptr, dc);
        return true;
    }
    if (c == "measure") {
        if (!need(a, 2, error))
            return false;
        HFONT f = CreateFontW(std::atoi(a[2].c_str()), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                              wide(a[1]).c_str());
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, f);
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        DeleteObject(f);
        say("measure\t" + num(tm.tmHeight) + "\t" + utf8(face));
        return true;
    }
    if (c == "gone") {
        if (!need(a, 2, error))
            return false;
        if (!waitFor(std::atof(a[2].c_str()), [&] { return topWindow(a[1]) == nullptr; })) {
            error = "window '" + a[1] + "' still there";
            return false;
        }
        return true;
    }
    if (c == "dialog") {
        if (!need(a, 2, error))
            return false;
        HWND d = nullptr;
        if (!waitFor(std::atof(a[2].c_str()), [&] { return (d = topWindow(a[1])) != nullptr; })) {
            error = "no dialog '" + a[1] + "'";
            return false;
        }
        RECT r{};
        GetWindowRect(d, &r);
        say("dialog\t" + classOf(d) + "\t" + hex(ULONG(GetWindowLongW(d, GWL_STYLE)))
            + "\towner=" + num(GetWindow(d, GW_OWNER) == g_main && g_main ? 1 : 0) + "\tforeground="
            + num(GetForegroundWindow() == d ? 1 : 0) + "\tmain-enabled=" + num(g_main && IsWindowEnabled(g_main))
            + "\t" + num(r.left) + "\t" + num(r.top) + "\t" + num(r.right - r.left) + "\t" + num(r.bottom - r.top));
        HWND saved = g_main;
        g_main = d;
        for (HWND w : descendants(d))
            say(describe(w));
        g_main = saved;
        return true;
    }
    if (c == "menu") {
        if (!need(a, 1, error))
            return false;
        PopupSearch s{nullptr};
        if (!waitFor(std::atof(a[1].c_str()), [&] {
                s.found = nullptr;
                EnumWindows(findMenu, LPARAM(&s));
                return s.found != nullptr;
            })) {
            error = "no popup menu open";
            return false;
        }
        return true;
    }
    if (c == "press") {
        if (!need(a, 2, error))
            return false;
        HWND top = topWindow(a[1]);
        HWND button = nullptr;
        if (top)
            for (HWND w : descendants(top))
                if (textOf(w) == a[2])
                    button = w;
        if (!button) {
            error = "no '" + a[2] + "' in a window '" + a[1] + "'";
            return false;
        }
        PostMessageW(button, BM_CLICK, 0, 0);
        return true;
    }
    if (c == "keys") {
        for (size_t i = 1; i < a.size(); ++i)
            if (!chord(a[i], error))
                return false;
        return true;
    }
    if (!needMain(error))
        return false;
    if (c == "form") {
        RECT wr{}, cr{}, work{};
        GetWindowRect(g_main, &wr);
        GetClientRect(g_main, &cr);
        POINT origin{0, 0};
        ClientToScreen(g_main, &origin);
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        GetMonitorInfoW(MonitorFromWindow(g_main, MONITOR_DEFAULTTONEAREST), &mi);
        work = mi.rcWork;
        bool icon = SendMessageW(g_main, WM_GETICON, ICON_BIG, 0) || GetClassLongPtrW(g_main, GCLP_HICON);
        ProbeFont inside{};
        if (!icon && fontByHook(g_main, inside))
            icon = inside.hasIcon;
        say("form\t" + classOf(g_main) + "\t" + hex(ULONG(GetWindowLongW(g_main, GWL_STYLE))) + "\t"
            + hex(ULONG(GetWindowLongW(g_main, GWL_EXSTYLE))) + "\tclient=" + num(cr.right) + "x" + num(cr.bottom)
            + "\twindow=" + num(wr.left) + "," + num(wr.top) + "," + num(wr.right - wr.left) + ","
            + num(wr.bottom - wr.top) + "\tclient-origin=" + num(origin.x) + "," + num(origin.y)
            + "\twork=" + num(work.left) + "," + num(work.top) + "," + num(work.right - work.left) + ","
            + num(work.bottom - work.top) + "\ticon=" + num(icon ? 1 : 0) + "\t" + fontOf(g_main) + "\t"
            + escaped(textOf(g_main)));
        return true;
    }
    if (c == "controls") {
        for (HWND w : descendants(g_main))
            say(describe(w));
        return true;
    }
    if (c == "focus") {
        HWND f = focused();
        if (!f) {
            error = "no control has the focus";
            return false;
        }
        say(f == g_main ? "focus\tform" : "focus\t" + describe(f));
        return true;
    }
    if (c == "state") {
        say(stateOf(g_main));
        return true;
    }
    if (c == "activate") {
        SetForegroundWindow(g_main);
        if (!waitFor(5, [] { return GetForegroundWindow() == g_main; })) {
            error = "the window did not come to the foreground";
            return false;
        }
        return true;
    }
    if (c == "click" || c == "lines" || c == "wait-focus" || c == "wait-text") {
        if (!need(a, c == "click" || c == "lines" ? 2 : c == "wait-focus" ? 3 : 4, error))
            return false;
        HWND w = controlAt(std::atoi(a[1].c_str()), std::atoi(a[2].c_str()));
        if (!w) {
            error = "no control at " + a[1] + "," + a[2];
            return false;
        }
        if (c == "click") {
            PostMessageW(w, BM_CLICK, 0, 0);
            return true;
        }
        if (c == "lines") {
            DWORD_PTR n = 0;
            SendMessageTimeoutW(w, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &n);
            say("lines\t" + num(long(n)));
            return true;
        }
        if (c == "wait-focus") {
            if (!waitFor(std::atof(a[3].c_str()), [&] { return focused() == w; })) {
                HWND f = focused();
                error = "focus is on " + (f ? describe(f) : std::string("nothing"));
                return false;
            }
            return true;
        }
        if (!waitFor(std::atof(a[4].c_str()), [&] { return escaped(textOf(w)) == a[3]; })) {
            error = "text is '" + escaped(textOf(w)) + "'";
            return false;
        }
        return true;
    }
    if (c == "sys") {
        if (!need(a, 1, error))
            return false;
        HWND target = a.size() > 2 ? topWindow(a[2]) : g_main;
        if (!target) {
            error = "no window '" + a[2] + "'";
            return false;
        }
        const struct
        {
            const char* name;
            WPARAM code;
        } cmds[] = {{"maximize", SC_MAXIMIZE}, {"restore", SC_RESTORE}, {"minimize", SC_MINIMIZE}, {"close", SC_CLOSE}};
        for (const auto& s : cmds)
            if (a[1] == s.name) {
                PostMessageW(commandTarget(target), WM_SYSCOMMAND, s.code, 0);
                return true;
            }
        error = "unknown system command '" + a[1] + "'";
        return false;
    }
    error = "unknown command '" + c + "'";
    return false;
}

Args split(const std::string& line)
{
    Args a;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        a.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return a;
}

bool readLine(std::string& line)
{
    line.clear();
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        char ch;
        DWORD got = 0;
        if (!ReadFile(in, &ch, 1, &got, nullptr) || got == 0)
            return !line.empty();
        if (ch == '\n')
            return true;
        if (ch != '\r')
            line += ch;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Places and sizes in the screen's own pixels, whatever the dpi.
    SetProcessDPIAware();
    if (argc < 2) {
        say("usage: probe COMMAND [ARG...] | probe serve");
        return 2;
    }
    Args args;
    for (int i = 1; i < argc; ++i)
        args.push_back(utf8(argv[i]));
    std::string error;
    if (args[0] != "serve") {
        if (run(args, error))
            return 0;
        say("err\t" + error);
        return 1;
    }
    std::string line;
    while (readLine(line)) {
        if (line.empty())
            continue;
        Args a = split(line);
        if (run(a, error))
            say("ok");
        else
            say("err\t" + error);
    }
    return 0;
}
