// SPDX-License-Identifier: MIT
#include "widgets/QtGraphics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>

namespace vcl {

namespace {

struct FaceMapping
{
    const char* name;
    QStringList families;
};

// The classic Windows faces are not on Linux. Liberation Sans and Mono have
// the same metrics as Arial and Courier New, are scalable (crisp at any device
// pixel ratio) and have real bold; Liberation Sans also stands in for
// MS Sans Serif where its bitmap face cannot serve, with the same 13-pixel
// line for 11-pixel letters.
const FaceMapping faceMappings[] = {
    {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")}},
    {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")}},
    {"Courier New", {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"), QStringLiteral("DejaVu Sans Mono")}},
};

double relativeLuminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Debian's fonts-wine ships a free MS Sans Serif: a bitmap face, drawn for
// the screen's own pixels, with the very widths the window was laid out
// with. It has no bold and blurs when scaled, so it serves only regular
// text at one device pixel per pixel; Liberation Sans does the rest.
bool useBitmapFace(const TFont& font)
{
    // Its 13-pixel line serves 11- and 12-pixel letters.
    if (font.Name != "MS Sans Serif" || (font.Style & (fsBold | fsItalic))
        || (font.PixelHeight != 11 && font.PixelHeight != 12))
        return false;
    if (!qGuiApp || !qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0))
        return false;
    // Qt draws one-bit glyphs into 16-bit (RGB565) windows garbled; at the
    // other common depths they come out right.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() == 16)
        return false;
    // Found like any installed data file, so that a face installed under
    // /usr/local serves too.
    static const bool available = [] {
        const QString file =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/ms_sans_serif.ttf"));
        return !file.isEmpty() && QFontDatabase::addApplicationFont(file) >= 0;
    }();
    return available;
}

QStringList families(const TFont& font)
{
    if (useBitmapFace(font))
        return {QStringLiteral("MS Sans Serif")};
    // One face, the first installed: each further name would cost Qt a
    // sorted fallback list from fontconfig.
    for (const FaceMapping& m : faceMappings)
        if (font.Name == m.name) {
            if (!qGuiApp)
                return {m.families.first()};
            // Looked up in the installed list: hasFamily() would ask
            // fontconfig to resolve each name as an alias.
            static const QStringList installed = QFontDatabase::families();
            for (const QString& family : m.families)
                if (installed.contains(family))
                    return {family};
            return {m.families.first()};
        }
    return {qs(font.Name)};
}

} // namespace

QString mappedFamily(const TFont& font)
{
    return families(font).first();
}

QFont toQFont(const TFont& font)
{
    QFont f;
    f.setFamilies(families(font));
    f.setPixelSize(std::max(1, font.PixelHeight));
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    // Set without kerning, as the classic faces are: Latin text then needs no
    // shaping, which keeps measuring and drawing cheap.
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

int textHeight(const QFont& font)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // workaround: qt68-unhinted-lines
    // Qt 6.8 rounds a fully hinted face's ascent and descent to whole pixels
    // (Liberation Sans at 11 px: 10 + 2 instead of 9.95 + 2.33); Qt 6.4 gives
    // the face's own at any hinting. Measured unhinted, the scaling rule and
    // the sizes that follow the font do not change with the desktop's
    // hinting or the device pixel ratio, and are those of Qt 6.4.
    QFont unhinted = font;
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF m(unhinted);
#else
    const QFontMetricsF m(font);
#endif
    return int(std::ceil(m.ascent()) + std::ceil(m.descent()));
}

int textWidth(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QFont fittedFont(const TFont& font, const QString& text, int extent)
{
    // Narrower than this, letters start to run into each other.
    constexpr int minimumStretch = 70;
    QFont f = toQFont(font);
    if (extent <= 0 || text.isEmpty())
        return f;
    const int natural = textWidth(f, text);
    if (natural <= extent || QFontInfo(f).family() == qs(font.Name))
        return f;
    // FreeType faces honour a stretch by scaling the outlines horizontally,
    // which leaves the height the scaling rule gave the text untouched.
    // Widths follow the stretch but for the rounding of each letter's
    // advance, hence one step below the ratio first: each further step
    // loads a face of its own.
    int stretch = std::max(minimumStretch, int(100.0 * extent / natural) - 1);
    f.setStretch(stretch);
    while (stretch > minimumStretch && textWidth(f, text) > extent)
        f.setStretch(--stretch);
    return f;
}

double contrastRatio(const QColor& a, const QColor& b)
{
    double la = relativeLuminance(a), lb = relativeLuminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

QColor resolveColor(TColor color, const QPalette& palette, const QColor& background)
{
    switch (color) {
    case TColor::clBtnFace: return palette.color(QPalette::Window);
    case TColor::clWindow: return palette.color(QPalette::Base);
    case TColor::clWindowText: return palette.color(QPalette::WindowText);
    case TColor::clNavy: {
        const QColor bg = background.isValid() ? background : palette.color(QPalette::Window);
        const QColor dark(0, 0, 128), light(140, 180, 255);
        QColor navy = dark;
        // On a dark background, blend towards a light blue until it reads well.
        for (int step = 1; contrastRatio(navy, bg) < 4.5 && step <= 10; ++step) {
            const float t = float(step) / 10.0f;
            navy = QColor::fromRgbF(dark.redF() + t * (light.redF() - dark.redF()),
                                    dark.greenF() + t * (light.greenF() - dark.greenF()),
                                    dark.blueF() + t * (light.blueF() - dark.blueF()));
        }
        return navy;
    }
    }
    return {};
}

} // namespace vcl
