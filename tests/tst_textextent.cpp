// SPDX-License-Identifier: MIT
// Every text of the main window within the extent its design gives it, in
// whichever face stands in for the designed one and at any scale; places and
// sizes those of the design, scaled by the window's one ratio. CTest runs it
// at several scale factors and font densities, and with only Liberation or
// only DejaVu fonts installed.

#include "FormFixture.h"

#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QtTest>

#include <cmath>

namespace {

TControl* control(TForm1& form, const QString& name)
{
    return dynamic_cast<TControl*>(form.FindComponent(name.toStdString()));
}

// The window's scaling ratio; the design's client area is 751 x 563.
double ratio(TForm1& form)
{
    return form.ClientWidth() / 751.0;
}

// A designed length on this screen: within a pixel, as each is rounded.
bool near(int actual, int designed, double r)
{
    return std::abs(actual - designed * r) <= 1.0;
}

QString describe(const QFont& f)
{
    return QStringLiteral("%1 %2px stretch %3").arg(QFontInfo(f).family()).arg(f.pixelSize()).arg(f.stretch());
}

const QStringList loops = {"For", "Repeat", "While"};

} // namespace

class tst_TextExtent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void labels_data();
    void labels();
    void captions_data();
    void captions();
    void places_data();
    void places();
    void designedLine();
    void bitmapFace();
};

void tst_TextExtent::initTestCase()
{
    auto form = showMainWindow();
    qInfo("screen %.0f dpi, device pixel ratio %.2f; window %dx%d; problem statement in %s",
          QGuiApplication::primaryScreen()->logicalDotsPerInchY(), qGuiApp->devicePixelRatio(), form->ClientWidth(),
          form->ClientHeight(), qPrintable(describe(vcl::widget(form->LblProblemstellung)->font())));
}

void tst_TextExtent::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("extent"); // designed, from the label's left
    QTest::addColumn<QString>("neighbour"); // a control the text must not touch
    // The problem statement's label runs past the window, which cuts it off;
    // its text ends inside.
    QTest::newRow("LblProblemstellung") << "LblProblemstellung" << 751 - 8 << "";
    for (const QString& loop : loops) {
        QTest::addRow("Lbl%s1", qPrintable(loop)) << "Lbl" + loop + "1" << 68 << "";
        QTest::addRow("Lbl%s2", qPrintable(loop)) << "Lbl" + loop + "2" << 51 << "";
        QTest::addRow("Lbl%s3", qPrintable(loop)) << "Lbl" + loop + "3" << 38 << "Edt" + loop;
    }
}

void tst_TextExtent::labels()
{
    QFETCH(QString, name);
    QFETCH(int, extent);
    QFETCH(QString, neighbour);
    auto form = showMainWindow();
    const double r = ratio(*form);
    TControl* c = control(*form, name);
    QVERIFY(c);
    QWidget* w = vcl::widget(c);
    const QFont font = w->font();
    const int width = vcl::textWidth(font, QString::fromStdString(c->Text()));
    QVERIFY2(width <= std::lround(extent * r),
             qPrintable(QStringLiteral("%1 px in %2, extent %3").arg(width).arg(describe(font)).arg(extent * r)));
    QVERIFY(w->x() + width <= w->parentWidget()->width());
    if (!neighbour.isEmpty()) {
        QWidget* next = vcl::widget(control(*form, neighbour));
        QVERIFY2(w->x() + width < next->x(),
                 qPrintable(
                     QStringLiteral("ends at %1, %2 starts at %3").arg(w->x() + width).arg(neighbour).arg(next->x())));
    }

    // Fitting keeps the heights that the scaling rule gave; the designed
    // face itself is never condensed, nor a stand-in beyond legibility.
    QCOMPARE(font.pixelSize(), c->Font().PixelHeight);
    if (QFontInfo(font).family() == QString::fromStdString(c->Font().Name))
        QVERIFY(font.stretch() == QFont::AnyStretch || font.stretch() == QFont::Unstretched);
    else
        QVERIFY2(font.stretch() == QFont::AnyStretch || font.stretch() >= 70, qPrintable(describe(font)));
}

void tst_TextExtent::captions_data()
{
    QTest::addColumn<QString>("name");
    for (const char* n : {"PnlUeberschrift", "GrpBoxFor", "GrpBoxRepeat", "GrpBoxWhile", "BitBtnAbbrechen",
                          "BitBtnInformation", "BitBtnSchliessen"})
        QTest::newRow(n) << n;
    for (const QString& loop : loops)
        for (const QString& n : {"BitBtn" + loop, "Mem" + loop + "1", "Mem" + loop + "2", "Edt" + loop})
            QTest::newRow(qPrintable(n)) << n;
}

void tst_TextExtent::captions()
{
    QFETCH(QString, name);
    auto form = showMainWindow();
    form->EdtFor->SetText("55");
    form->EdtRepeat->SetText("55");
    form->EdtWhile->SetText("55");
    QWidget* w = vcl::widget(control(*form, name));
    const QFont font = w->font();
    // Each text with the room it needs beside it, against the room it has.
    QList<std::pair<QString, int>> texts;
    int room = 0;
    if (auto* l = qobject_cast<QLabel*>(w)) {
        texts.append({l->text(), 0});
        room = w->width() - 2;
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        texts.append({g->title(), 0});
        room = w->width() - 16;
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        texts.append({b->text().remove('&'), b->iconSize().width() + 4});
        room = w->width() - 8;
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        for (QTextBlock block = m->document()->begin(); block.isValid(); block = block.next())
            texts.append({block.text(), 0});
        room = m->viewport()->width() - 2 * int(std::ceil(m->document()->documentMargin()));
        // No line wraps.
        QCOMPARE(m->document()->lineCount(), m->document()->blockCount());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        texts.append({e->text(), 0});
        room = e->width() - 8;
    }
    QVERIFY(!texts.isEmpty());
    for (const auto& [text, beside] : texts)
        QVERIFY2(vcl::textWidth(font, text) + beside <= room,
                 qPrintable(QStringLiteral("'%1': %2 + %3 px in %4, room %5")
                                .arg(text)
                                .arg(vcl::textWidth(font, text))
                                .arg(beside)
                                .arg(describe(font))
                                .arg(room)));
}

void tst_TextExtent::places_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed"); // width -1: sized to its text
    QTest::addColumn<QString>("below"); // what a text sized to its font must not reach
    QTest::newRow("LblProblemstellung") << "LblProblemstellung" << QRect(8, 84, 793, 13) << "";
    QTest::newRow("PnlUeberschrift") << "PnlUeberschrift" << QRect(8, 8, 734, 49) << "";
    QTest::newRow("GrpBoxRepeat") << "GrpBoxRepeat" << QRect(384, 128, 358, 201) << "";
    QTest::newRow("GrpBoxWhile") << "GrpBoxWhile" << QRect(8, 352, 358, 201) << "";
    QTest::newRow("BitBtnSchliessen") << "BitBtnSchliessen" << QRect(628, 524, 105, 28) << "";
    QTest::newRow("LblFor1") << "LblFor1" << QRect(8, 24, -1, 13) << "MemFor1";
    QTest::newRow("LblRepeat2") << "LblRepeat2" << QRect(184, 24, -1, 13) << "MemRepeat2";
    QTest::newRow("LblWhile3") << "LblWhile3" << QRect(184, 171, -1, 13) << "GrpBoxWhile";
    QTest::newRow("MemWhile2") << "MemWhile2" << QRect(184, 45, 165, 106) << "";
    QTest::newRow("BitBtnFor") << "BitBtnFor" << QRect(8, 163, 105, 28) << "";
    QTest::newRow("EdtRepeat") << "EdtRepeat" << QRect(230, 166, 35, 24) << "";
}

void tst_TextExtent::places()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(QString, below);
    auto form = showMainWindow();
    const double r = ratio(*form);
    QVERIFY(near(form->ClientHeight(), 563, r));
    QCOMPARE(vcl::widget(form)->size(), QSize(form->ClientWidth(), form->ClientHeight()));
    const QRect g = vcl::widget(control(*form, name))->geometry();
    const QString seen =
        QStringLiteral("%1,%2 %3x%4 at ratio %5").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(r);
    QVERIFY2(near(g.x(), designed.x(), r) && near(g.y(), designed.y(), r), qPrintable(seen));
    if (designed.width() >= 0)
        QVERIFY2(near(g.width(), designed.width(), r), qPrintable(seen));
    if (below.isEmpty()) {
        // A control sized to its font may take a pixel more or less.
        QVERIFY2(std::abs(g.height() - designed.height() * r) <= 2.0, qPrintable(seen));
    } else {
        // A label's line is as tall as its face makes it, but stays clear of
        // what lies below it (or inside its group).
        QWidget* next = vcl::widget(control(*form, below));
        const int limit = next == vcl::widget(control(*form, name))->parentWidget() ? next->height() : next->y();
        QVERIFY2(g.bottom() < limit, qPrintable(seen + QStringLiteral(", %1 at %2").arg(below).arg(limit)));
    }
}

// The window's ratio is that of the line its font's face is designed with
// (the hhea ascender and descender at the font's size, each rounded up) to
// the designed 13 pixels, however the desktop hints the face.
void tst_TextExtent::designedLine()
{
    auto form = showMainWindow();
    const QFont font = vcl::toQFont(form->Font());
    if (QFontInfo(font).family() == QString::fromStdString(form->Font().Name))
        QSKIP("the designed face itself serves (the bitmap face): its line is that of its bitmaps");
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray hhea = raw.fontTable("hhea");
    QVERIFY(hhea.size() >= 8 && raw.unitsPerEm() > 0);
    auto field = [&hhea](int at) { return qint16(quint16(quint8(hhea[at])) << 8 | quint8(hhea[at + 1])); };
    const double perUnit = double(font.pixelSize()) / raw.unitsPerEm();
    const int line = int(std::ceil(field(4) * perUnit) + std::ceil(-field(6) * perUnit));
    const QString seen = QStringLiteral("%1: a %2-pixel line; window %3x%4")
                             .arg(describe(font))
                             .arg(line)
                             .arg(form->ClientWidth())
                             .arg(form->ClientHeight());
    QVERIFY2(form->ClientWidth() == int(std::lround(751.0 * line / 13)), qPrintable(seen));
    QVERIFY2(form->ClientHeight() == int(std::lround(563.0 * line / 13)), qPrintable(seen));
}

// Where the bitmap face is installed, the regular texts of the designed
// heights are drawn in it; where it is not, the stand-ins above hold the
// extents. Found as the program finds it, like any installed data file.
void tst_TextExtent::bitmapFace()
{
    const QString file =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/ms_sans_serif.ttf"));
    if (file.isEmpty())
        QSKIP("no bitmap MS Sans Serif here (fonts-wine): the window is drawn in the stand-in faces");
    if (!qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0) || QGuiApplication::primaryScreen()->depth() == 16)
        QSKIP("the bitmap face serves one device pixel per pixel at a depth other than 16 bits only");
    auto form = showMainWindow();
    for (const char* name : {"LblProblemstellung", "LblFor1", "LblWhile3", "BitBtnAbbrechen"}) {
        TControl* c = control(*form, name);
        if (c->Font().PixelHeight != 11 && c->Font().PixelHeight != 12)
            QSKIP("the texts are scaled: the bitmap face has no such sizes");
        QCOMPARE(QFontInfo(vcl::widget(c)->font()).family(), QStringLiteral("MS Sans Serif"));
    }
}

QTEST_MAIN(tst_TextExtent)
#include "tst_textextent.moc"
