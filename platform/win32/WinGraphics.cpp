// SPDX-License-Identifier: MIT
#include "win32/WinGraphics.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <tuple>

namespace vcl::win32 {

// Wraps the GDI and user32 calls the controls and dialogs share: text conversion between the
// program's UTF-8 and Windows' UTF-16, fonts, text measuring, colours, resolution and the
// ampersands in captions. Measuring builds on the rest: textWidth strips the ampersand, converts
// the text and selects a font from the cache that fontHandle keeps. Fonts and brushes handed out
// here are shared, so callers must not delete them.
std::wstring wide(const String& text)
{
    if (text.empty())
        return {};
    // The first call only counts, the second fills. With an explicit length no terminator is
    // counted; a length of zero would be an error, hence the early return.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), length);
    return result;
}

String narrow(const std::wstring& text)
{
    if (text.empty())
        return {};
    // For UTF-8 the last two arguments must be null, or the call fails.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    String result(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), length, nullptr, nullptr);
    return result;
}

String windowText(HWND window)
{
    // One more for the terminator GetWindowTextW writes. The reported length may exceed the real
    // one, so the text is cut to the count copied.
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return narrow(text);
}

HFONT fontHandle(const TFont& font)
{
    using Key = std::tuple<String, int, unsigned>;
    static std::map<Key, HFONT> fonts;
    // The colour is no part of the key, as it belongs to the DC and not to the font. Handles stay
    // in the map until the program ends.
    const Key key(font.Name, font.PixelHeight, font.Style);
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second;
    // A negative height asks for the letters' height, without the leading.
    HFONT handle = CreateFontW(
        -std::max(1, font.PixelHeight), 0, 0, 0, (font.Style & fsBold) ? FW_BOLD : FW_NORMAL,
        (font.Style & fsItalic) != 0, (font.Style & fsUnderline) != 0, (font.Style & fsStrikeOut) != 0, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, wide(font.Name).c_str());
    fonts.emplace(key, handle);
    return handle;
}

namespace {

// The measurement must return a plain value, nothing tied to the DC, which is released before the
// result is used.
template <class F>
auto withFont(const TFont& font, F measure)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, fontHandle(font));
    auto result = measure(dc);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return result;
}

} // namespace

int textHeight(const TFont& font)
{
    return withFont(font, [](HDC dc) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        return int(metrics.tmHeight);
    });
}

// The text is measured as drawn: "&Ja" counts as "Ja".
int textWidth(const TFont& font, const String& text)
{
    const std::wstring w = wide(withoutMnemonic(text));
    return withFont(font, [&](HDC dc) {
        SIZE size{};
        GetTextExtentPoint32W(dc, w.c_str(), int(w.size()), &size);
        return int(size.cx);
    });
}

namespace {

// Gives -1 for a colour that is not one of the system's, which callers must check before using it
// as an index.
int systemIndex(TColor color)
{
    switch (color) {
    case TColor::clBtnFace: return COLOR_BTNFACE;
    case TColor::clWindow: return COLOR_WINDOW;
    case TColor::clWindowText: return COLOR_WINDOWTEXT;
    case TColor::clNavy: break;
    }
    return -1;
}

} // namespace

COLORREF colorRef(TColor color)
{
    const int index = systemIndex(color);
    return index < 0 ? RGB(0, 0, 0x80) : GetSysColor(index);
}

HBRUSH colorBrush(TColor color)
{
    const int index = systemIndex(color);
    return GetSysColorBrush(index < 0 ? COLOR_WINDOWTEXT : index);
}

UINT systemDpi()
{
    // GetDpiForSystem comes with Windows 10 1607; before, the screen's DC.
    using DpiForSystem = UINT(WINAPI*)();
    // Looked up at run time, once, since a direct import would keep the program from starting on a
    // Windows without it.
    static const auto dpiForSystem = reinterpret_cast<DpiForSystem>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem")));
    if (dpiForSystem)
        return dpiForSystem();
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return UINT(dpi);
}

UINT windowDpi(HWND window)
{
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    // GetDpiForWindow gives 0 for an invalid window; that, a null window and an older Windows all
    // end at the system's resolution.
    const UINT dpi = dpiForWindow && window ? dpiForWindow(window) : 0;
    return dpi ? dpi : systemDpi();
}

// The upper-case letter after the first single ampersand, or 0, ready to compare with a virtual
// key code. A doubled one is skipped as a literal: "A&&B &Ja" gives J.
wchar_t mnemonic(const String& caption)
{
    for (size_t i = 0; i + 1 < caption.size(); ++i)
        if (caption[i] == '&') {
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            const std::wstring letter = wide(caption.substr(i + 1, 1));
            return letter.empty() ? 0 : wchar_t(towupper(letter[0]));
        }
    return 0;
}

String withoutMnemonic(const String& caption)
{
    String text;
    for (size_t i = 0; i < caption.size(); ++i) {
        // Skips the ampersand and keeps what follows, so "&Ja" becomes "Ja" and "A&&B" becomes
        // "A&B"; a lone one at the end is dropped.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == '&')
            continue;
        text += caption[i];
    }
    return text;
}

} // namespace vcl::win32
