// SPDX-License-Identifier: MIT
#pragma once

#ifndef VCL_LAYER_INTERNAL
#error "internal to the platform layer: the program includes headers of platform/vcl/ only"
#endif

#include "vcl/SysUtils.h"

namespace vcl {

// A fault at a line; the reader turns it into an error naming the file.
struct Fault
{
    int line;
    String message;
};

inline String inQuotes(const String& s)
{
    return "'" + s + "'";
}

} // namespace vcl
