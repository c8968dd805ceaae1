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
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // For the screen readers' annotations and notifications.
    comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void TApplication::Run()
{
    if (!m_failed && m_mainForm) {
        m_mainForm->Show(startupShowState());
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

void TApplication::Dispatch(const std::function<void()>& Handler)
{
    DispatchEvent(Handler);
}

void TApplication::ShowException(const std::exception& E)
{
    MessageBoxW(GetActiveWindow(), wide(E.what()).c_str(), wide(m_title).c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::HelpContext(int)
{
    // No help file is installed with the program; a help context leads nowhere.
}

void TApplication::SetMainForm(TForm* Form)
{
    m_mainForm = Form;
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
    if (comStarted) {
        CoUninitialize();
        comStarted = false;
    }
}
