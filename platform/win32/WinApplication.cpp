// SPDX-License-Identifier: MIT
#include "vcl/Application.h"

#include "win32/WinControls.h"
#include "win32/WinForm.h"

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vcl::win32;

namespace {

TApplication theApplication;
bool comStarted = false;

// The show state the starting process asked for (STARTUPINFO), as a show
// code: read by the same rule as on every platform.
TShowState startupShowState()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return TShowState::Normal;
    return ParseShowState(std::to_string(startup.wShowWindow).c_str());
}

String programFileName()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return narrow(path.substr(path.find_last_of(L"\\/") + 1));
}

constexpr wchar_t applicationClass[] = L"VclApplication";
HWND theWindow = nullptr;
HWND applicationWindow();
// Started minimised, the main form is first shown when the application is
// restored.
bool mainFormShown = false;

HWND mainFormWindow()
{
    TForm* form = Application->MainForm();
    return form ? static_cast<HWND>(form->Handle()) : nullptr;
}

// The application's window is never the one to work in: the main form, or
// the dialog it has open, takes the activation over, once what activated
// this window is done.
constexpr UINT passActivation = WM_APP;

void activateMainForm()
{
    HWND target = mainFormWindow();
    if (target && !IsWindowEnabled(target))
        target = GetLastActivePopup(target);
    if (target && IsWindowVisible(target) && IsWindowEnabled(target))
        SetActiveWindow(target);
}

LRESULT CALLBACK applicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // Minimised, the application hides its form and the dialog the form
        // has open, and shows them again as they were (maximised too) when
        // restored, by the taskbar's button or Alt+Tab.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && !IsIconic(window)) {
            if (HWND main = mainFormWindow(); main && IsWindowVisible(main)) {
                ShowOwnedPopups(main, FALSE);
                ShowWindow(main, SW_HIDE);
            }
            break;
        }
        if ((wParam & 0xFFF0) == SC_RESTORE && IsIconic(window)) {
            const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            TForm* form = Application->MainForm();
            if (form && !Application->Terminated()) {
                if (!mainFormShown) {
                    mainFormShown = true;
                    form->Show(TShowState::Normal);
                } else if (!IsWindowVisible(mainFormWindow())) {
                    ShowWindow(mainFormWindow(), SW_SHOWNA);
                    ShowOwnedPopups(mainFormWindow(), TRUE);
                }
            }
            PostMessageW(window, passActivation, 0, 0);
            return result;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            PostMessageW(window, passActivation, 0, 0);
        break;
    case passActivation:
        if (GetActiveWindow() == window)
            activateMainForm();
        return 0;
    case WM_CLOSE:
        // The taskbar's close closes the main form, as its own close box does.
        if (TForm* form = Application->MainForm())
            form->Close();
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The main form in the state the starting process asked for, under the
// application's window. That window is never shown by SW_SHOWNORMAL, which
// Windows replaces with STARTUPINFO's code the first time a process shows
// an unowned window with a caption: show code 3 would maximise it.
void showMainForm(TForm& form, TShowState state)
{
    if (state == TShowState::Minimized) {
        ShowWindow(applicationWindow(), SW_SHOWMINNOACTIVE);
        return;
    }
    ShowWindow(applicationWindow(), SW_SHOWNA);
    mainFormShown = true;
    form.Show(state);
}

// The application's window, which owns the main form: the taskbar's
// button, titled with the application's title, and what Alt+Tab shows.
HWND applicationWindow()
{
    if (theWindow && IsWindow(theWindow))
        return theWindow;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = applicationProcedure;
    c.hInstance = GetModuleHandleW(nullptr);
    // The taskbar's and Alt+Tab's picture: the program icon.
    c.hIcon = LoadIconW(c.hInstance, L"MAINICON");
    c.hIconSm = static_cast<HICON>(LoadImageW(c.hInstance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.lpszClassName = applicationClass;
    RegisterClassExW(&c);
    // Of no size, in the middle of the work area: a button on the taskbar
    // and nothing on the screen. Its caption and system menu are the
    // taskbar's menu.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    theWindow = CreateWindowExW(WS_EX_APPWINDOW, applicationClass, wide(Application->Title()).c_str(),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, (work.left + work.right) / 2,
                                (work.top + work.bottom) / 2, 0, 0, nullptr, nullptr, c.hInstance, nullptr);
    return theWindow;
}

} // namespace

TApplication* Application = &theApplication;

TApplication::TApplication()
    : TComponent(nullptr)
{
    ApplicationShowException = [](const std::exception& E) { Application->ShowException(E); };
    ApplicationHelpContext = [](int Context) { Application->HelpContext(Context); };
}

TApplication::~TApplication() = default;

void TApplication::Initialize(int&, char**)
{
    m_title = TitleFromFileName(programFileName());
    SetWindowTextW(applicationWindow(), wide(m_title).c_str());
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // For the screen readers' annotations and notifications.
    comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void TApplication::Run()
{
    if (!m_failed && m_mainForm) {
        showMainForm(*m_mainForm, startupShowState());
        MSG message;
        BOOL got;
        while (!m_terminated && (got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
            if (got == -1)
                break;
            if (formKey(message))
                continue;
            if (HWND form = formWindowOf(message.hwnd); form && IsDialogMessageW(form, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    Finalize();
}

void TApplication::Terminate()
{
    m_terminated = true;
    PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& E)
{
    MessageBoxW(GetActiveWindow(), wide(E.what()).c_str(), wide(m_title).c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::SetMainForm(TForm* Form)
{
    m_mainForm = Form;
    // Owned by the application's window, the form has no taskbar button of
    // its own.
    SetWindowLongPtrW(static_cast<HWND>(Form->Handle()), GWLP_HWNDPARENT,
                      reinterpret_cast<LONG_PTR>(applicationWindow()));
    Form->m_onMainFormClosed = [this, Form] {
        if (m_mainForm == Form)
            Terminate();
    };
}

bool TApplication::Guard(const std::function<void()>& Step)
{
    try {
        Step();
        return true;
    } catch (const std::exception& e) {
        m_failed = true;
        m_exitCode = EXIT_FAILURE;
        MessageBoxW(nullptr, wide(e.what()).c_str(), wide(m_title).c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
}

void TApplication::Finalize()
{
    m_mainForm = nullptr;
    m_terminated = false;
    DestroyComponents();
    if (theWindow) {
        DestroyWindow(theWindow);
        theWindow = nullptr;
    }
    mainFormShown = false;
    if (comStarted) {
        CoUninitialize();
        comStarted = false;
    }
}
