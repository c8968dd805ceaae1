// SPDX-License-Identifier: MIT
// What the application decides the same way on every platform.

#include "vcl/Application.h"

#include <charconv>
#include <cstring>

TShowState ParseShowState(const char* Code)
{
    if (!Code || !*Code)
        return TShowState::Normal;
    const char* end = Code + std::strlen(Code);
    unsigned value = 0;
    // Digits only: no sign, no blanks, nothing after them, no overflow.
    if (*Code < '0' || *Code > '9')
        return TShowState::Normal;
    const auto [ptr, ec] = std::from_chars(Code, end, value);
    if (ec != std::errc() || ptr != end)
        return TShowState::Normal;
    switch (value) {
    case 3: return TShowState::Maximized;
    case 7: return TShowState::Minimized;
    default: return TShowState::Normal;
    }
}

String TitleFromFileName(const String& FileName)
{
    String base = FileName.substr(FileName.find_last_of('/') + 1);
    base = base.substr(0, base.find('.'));
    for (size_t i = 1; i < base.size(); ++i)
        if (base[i] >= 'A' && base[i] <= 'Z')
            base[i] = char(base[i] - 'A' + 'a');
    return base;
}

void TApplication::Dispatch(const std::function<void()>& Handler)
{
    DispatchEvent(Handler);
}

void TApplication::HelpContext(int)
{
    // No help file is installed with the program; a help context leads nowhere.
}
