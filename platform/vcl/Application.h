// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/Classes.h"
#include "vcl/Form.h"

#include <exception>
#include <functional>

// The start-up show state that a launcher requests, as the show code of the
// environment variable STARTUP_SHOW_STATE: 3 maximised, 7 minimised without
// taking the focus, anything else normal.
TShowState ParseShowState(const char* Code);

// The title taskbars show for a program file: its name up to the first dot,
// every letter after the first in lower case.
String TitleFromFileName(const String& FileName);

// The one application of the process: brings the window system up, creates
// the main form, runs the event loop until the main form closes.
class TApplication : public TComponent
{
public:
    TApplication();
    ~TApplication() override;

    void Initialize(int& argc, char** argv);

    template <class Form>
    void CreateForm(Form*& Reference)
    {
        if (m_failed)
            return;
        Reference = nullptr;
        if (!Guard([&] { Reference = new Form(this); }))
            return;
        if (!m_mainForm)
            SetMainForm(Reference);
    }

    void Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }
    int ExitCode() const { return m_exitCode; }

    TForm* MainForm() const { return m_mainForm; }
    const String& Title() const { return m_title; }
    void SetTitle(const String& Value) { m_title = Value; }

    // Runs an event handler; an exception that escapes it is shown to the
    // user and the program goes on.
    void Dispatch(const std::function<void()>& Handler);
    void ShowException(const std::exception& E);
    void HelpContext(int Context);

private:
    bool Guard(const std::function<void()>& Step);
    void SetMainForm(TForm* Form);
    void Finalize();

    TForm* m_mainForm = nullptr;
    String m_title;
    bool m_ownsQApplication = false;
    bool m_failed = false;
    bool m_terminated = false;
    int m_exitCode = 0;
};

extern TApplication* Application;
