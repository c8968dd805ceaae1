// SPDX-License-Identifier: MIT
// What the probe and its hook in the program's process share.
#pragma once

#include <windows.h>

#define PROBE_FONT_MESSAGE L"KavrilentProbeFont"
#define PROBE_FONT_MAPPING L"Local\\KavrilentProbeFont"

struct ProbeFont
{
    int valid;
    LOGFONTW logFont;
    TEXTMETRICW metrics;
    wchar_t drawnFace[LF_FACESIZE];
    SIZE extent; // of the window text as one line
    int hasIcon; // its own or its class's, as the title bar shows it
};
