// SPDX-License-Identifier: MIT
#include "vcl/Application.h"
#include "uKavrilent1.h"

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    // Form1 is created before Run, and ExitCode is read after Run returns.
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode();
}
