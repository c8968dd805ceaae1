// SPDX-License-Identifier: MIT
// Starts a program with the show code a shell link or a launcher gives it
// in STARTUPINFO, prints its process id, waits for it and returns its exit
// code:  launch SHOWCODE PROGRAM [ARG...]
// ("start /min" gives 2 and cannot give 3 or 7.)

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

void say(const std::string& s)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), s.data(), DWORD(s.size()), &written, nullptr);
}

// Quoted as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? 2 * slashes + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(2 * slashes, L'\\');
    return out + L"\"";
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        say("usage: launch SHOWCODE PROGRAM [ARG...]\n");
        return 2;
    }
    wchar_t* end = nullptr;
    unsigned long show = std::wcstoul(argv[1], &end, 10);
    if (*argv[1] == L'\0' || *end != L'\0' || show > 11) {
        say("launch: the show code must be a number from 0 to 11\n");
        return 2;
    }
    std::wstring line;
    for (int i = 2; i < argc; ++i)
        line += (i > 2 ? L" " : L"") + quoted(argv[i]);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = WORD(show);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        say("launch: CreateProcess failed with error " + std::to_string(GetLastError()) + "\n");
        return 2;
    }
    say("pid " + std::to_string(pi.dwProcessId) + "\n");
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    say("exit " + std::to_string(code) + "\n");
    return int(code);
}
