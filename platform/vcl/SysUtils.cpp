// SPDX-License-Identifier: MIT
#include "vcl/SysUtils.h"

#include <charconv>

// Formats integers as decimal text, whatever the locale.
String IntToStr(int Value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, Value);
    // to_chars writes no terminator, so result.ptr marks the end.
    return String(digits, result.ptr);
}
