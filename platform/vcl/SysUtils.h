// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Text as the program sees it: UTF-8. Multi-line texts separate their lines by a
// single carriage return, as the message texts are written.
using String = std::string;

// Decimal text of an integer: digits only, a minus sign for negative values.
String IntToStr(int Value);
