// SPDX-License-Identifier: MIT
// A memo's text on every platform: its lines, each ended by a carriage
// return but the last.
#include "vcl/Memo.h"

String TMemo::Text() const
{
    String text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (i)
            text += '\r';
        text += m_lines[i];
    }
    return text;
}

void TMemo::SetText(const String& Value)
{
    std::vector<String> lines(1);
    for (char c : Value) {
        if (c == '\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    SetLines(lines);
}
