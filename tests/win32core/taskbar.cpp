// SPDX-License-Identifier: MIT
// What Windows decides about the program's taskbar button, read from a
// second process: started with a show code in STARTUPINFO as a shell link
// starts it, the program has one window the taskbar shows, titled with the
// application's title and owning the form, which has none of its own;
// minimising the form minimises the application and restoring it brings
// the form back as it was; closing ends the program once, with code 0.
//
//   taskbar PROGRAM

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(const std::string& what, bool ok, const std::string& seen = {})
{
    std::printf("%s: %s%s%s\n", ok ? "PASS" : "FAIL", what.c_str(), seen.empty() ? "" : " -- seen: ", seen.c_str());
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

std::string utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::string textOf(HWND w)
{
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    return utf8(text);
}

template <class Cond>
bool waitFor(Cond cond)
{
    for (int i = 0; i < 1000; ++i) { // 20 s
        if (cond())
            return true;
        Sleep(20);
    }
    return cond();
}

struct Windows
{
    DWORD pid;
    std::vector<HWND> all;
};

BOOL CALLBACK collect(HWND w, LPARAM p)
{
    auto* s = reinterpret_cast<Windows*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == s->pid)
        s->all.push_back(w);
    return TRUE;
}

std::vector<HWND> topWindows(DWORD pid)
{
    Windows s{pid, {}};
    EnumWindows(collect, LPARAM(&s));
    return s.all;
}

// The taskbar's rule: a visible top-level window that is not a tool
// window and is owned by none, or that asks for a button (WS_EX_APPWINDOW).
bool onTaskbar(HWND w)
{
    const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
    return IsWindowVisible(w) && ((ex & WS_EX_APPWINDOW) || (!(ex & WS_EX_TOOLWINDOW) && !GetWindow(w, GW_OWNER)));
}

std::vector<HWND> taskbarButtons(DWORD pid)
{
    std::vector<HWND> buttons;
    for (HWND w : topWindows(pid))
        if (onTaskbar(w))
            buttons.push_back(w);
    return buttons;
}

HWND windowTitled(DWORD pid, const char* title)
{
    for (HWND w : topWindows(pid))
        if (textOf(w) == title)
            return w;
    return nullptr;
}

struct Case
{
    WORD showCode;
    const char* name;
    bool minimised; // the application, on the taskbar only
    bool zoomed; // the form
};

const Case cases[] = {
    {SW_SHOWNORMAL, "show code 1", false, false},
    {SW_SHOWMAXIMIZED, "show code 3", false, true},
    {SW_SHOWMINNOACTIVE, "show code 7", true, false},
};

const char formTitle[] = "Kavrilent-Doverarar (V1.0)";
// The program file's name up to its first dot, the letters after the first
// in lower case.
const char applicationTitle[] = "pkavrilent1";

void run(const std::wstring& program, const Case& c, int closing)
{
    const std::string name = c.name;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = c.showCode;
    PROCESS_INFORMATION pi{};
    std::wstring line = L"\"" + program + L"\"";
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        check(name + ": the program starts", false, "error " + std::to_string(GetLastError()));
        return;
    }
    const DWORD pid = pi.dwProcessId;
    HWND form = nullptr, application = nullptr;
    waitFor([&] {
        form = windowTitled(pid, formTitle);
        const std::vector<HWND> buttons = taskbarButtons(pid);
        application = buttons.size() == 1 ? buttons.front() : nullptr;
        return form && application && (c.minimised ? IsIconic(application) : IsWindowVisible(form) != FALSE);
    });
    check(name + ": one taskbar button, of a window titled '" + applicationTitle + "'",
          application && textOf(application) == applicationTitle,
          std::to_string(taskbarButtons(pid).size()) + " button(s)"
              + (application ? ", '" + textOf(application) + "'" : ""));
    if (!form || !application) {
        TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return;
    }
    RECT r{};
    GetWindowRect(application, &r);
    if (!c.minimised)
        check(name + ": the application's window shows nothing on the screen", r.right == r.left && r.bottom == r.top,
              std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top));
    check(name + ": the form is owned by the application's window, no button of its own",
          GetWindow(form, GW_OWNER) == application && !onTaskbar(form));
    check(name + (c.minimised ? ": the application minimised, the form hidden, not activated" : ": the form shown"),
          c.minimised ? IsIconic(application) && !IsWindowVisible(form) && GetForegroundWindow() != form
                      : !IsIconic(application) && IsWindowVisible(form));
    check(name + (c.zoomed ? ": the form maximised" : ": the form not maximised"),
          (IsZoomed(form) != FALSE) == c.zoomed);

    if (!c.minimised) {
        // The form's minimise box minimises the application.
        PostMessageW(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        waitFor([&] { return IsIconic(application) && !IsWindowVisible(form); });
        check(name + ": the form's SC_MINIMIZE minimises the application and hides the form",
              IsIconic(application) && !IsWindowVisible(form));
    }
    // The taskbar's button restores it: the form back as it was, and active.
    PostMessageW(application, WM_SYSCOMMAND, SC_RESTORE, 0);
    waitFor([&] { return !IsIconic(application) && IsWindowVisible(form) && GetForegroundWindow() == form; });
    check(name + ": restored, the form shown and active",
          !IsIconic(application) && IsWindowVisible(form) && GetForegroundWindow() == form);
    check(name + (c.zoomed ? ": restored, the form maximised as before" : ": restored, the form not maximised"),
          (IsZoomed(form) != FALSE) == c.zoomed);

    // Closed by the taskbar's close (the application's window) or the
    // form's: once, with exit code 0.
    PostMessageW(closing ? form : application, closing ? WM_SYSCOMMAND : WM_CLOSE, closing ? SC_CLOSE : 0, 0);
    const bool ended = WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    check(name + (closing ? ": the form's SC_CLOSE" : ": the taskbar's close") + " ends it with exit code 0",
          ended && code == 0, ended ? "exit " + std::to_string(code) : "still running");
    if (!ended)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::printf("usage: taskbar PROGRAM\n");
        return 2;
    }
    int closing = 0;
    for (const Case& c : cases)
        run(argv[1], c, closing++ % 2);
    std::printf("%d failed\n", failures);
    return failures ? 1 : 0;
}
