// SPDX-License-Identifier: MIT
// The form reader, the scaling rule, and the small parsers of start-up.

#include "core/FormReaderCases.h"
#include "vcl/Application.h"
#include "vcl/BitBtn.h"
#include "vcl/Form.h"
#include "formreader/FormReader.h"
#include "vcl/Label.h"
#include "widgets/QtGraphics.h"
#include "widgets/QtControls.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using cases::fixture;
using cases::TFixture;

// Reads the text into a new form at the given resolution. An EFormError from the reader would pass
// straight through, so this suits definitions expected to be valid; rejectsBrokenDefinitions
// builds its own form in order to look at it after the failure.
std::unique_ptr<TFixture> readFixture(const QString& text, double ppi = 96)
{
    auto form = std::make_unique<TFixture>(nullptr);
    vcl::FormReader("fixture.dfm", ppi).read(*form, TFixture::Published, text.toStdString());
    return form;
}

} // namespace

// Qt Test runs the private slots in turn, and a slot with a partner named _data runs once for each
// row the partner adds. Those rows come from the tables in namespace cases.
class tst_FormReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsFixture();
    void rejectsBrokenDefinitions_data();
    void rejectsBrokenDefinitions();
    void scalesWhenTextHeightDiffers();
    void parseShowState_data();
    void parseShowState();
    void titleFromFileName_data();
    void titleFromFileName();
    void intToStr_data();
    void intToStr();
};

void tst_FormReader::readsFixture()
{
    auto form = readFixture(QString::fromUtf8(fixture));
    QVERIFY(form->Lbl);
    QVERIFY(form->Btn);
    QCOMPARE(form->Name(), String("Fixture"));
    QCOMPARE(form->Text(), String("Prüfung"));
    // Comparing with the field itself shows that the label's reference ended at the very button
    // the form publishes.
    QCOMPARE(form->Lbl->FocusControl(), form->Btn);
    QCOMPARE(vcl::widget(form->Btn)->geometry(), QRect(8, 163, 105, 28));
    form->Btn->Click();
    QCOMPARE(form->clicks, 1);
}

void tst_FormReader::rejectsBrokenDefinitions_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("error");
    for (const cases::BrokenDefinition& c : cases::brokenDefinitions)
        QTest::newRow(c.name) << QByteArray(c.from) << QByteArray(c.to) << QString::fromUtf8(c.error);
}

void tst_FormReader::rejectsBrokenDefinitions()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, error);

    QByteArray text(fixture);
    // Without this check, a row whose text no longer occurs in the fixture would read an intact
    // definition and fail as accepted, which hides the cause.
    QVERIFY2(text.contains(from), "the case must change the fixture");
    text.replace(from, to);

    TFixture form(nullptr);
    try {
        vcl::FormReader("fixture.dfm", 96).read(form, TFixture::Published, text.toStdString());
        QFAIL("the broken definition was accepted");
    } catch (const EFormError& e) {
        // The row gives the beginning of the message, so what follows may vary; on failure the
        // whole message is printed.
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(error), e.what());
    }
    // A form that was not built whole gets none of its references.
    QVERIFY(!form.Lbl);
    QVERIFY(!form.Btn);
}

void tst_FormReader::scalesWhenTextHeightDiffers()
{
    // At 120 pixels per inch the window font grows from 11 to 14 pixels; a
    // line of it no longer measures 13, so the whole form follows.
    TFont windowFont;
    windowFont.PixelHeight = 14;
    const int measured = vcl::textHeight(vcl::toQFont(windowFont));
    // With a measure of 13 the factor would be 1, and the checks below would pass without any
    // scaling.
    QVERIFY(measured != 13);
    // Multiplies as double so that the division keeps its fraction, then rounds to the nearest
    // pixel. If 17 were measured, 8 * 17 / 13 = 10.46 would give 10, and 105 would give 137.
    auto scale = [measured](int v) { return int(std::lround(double(v) * measured / 13)); };

    auto form = readFixture(QString::fromUtf8(fixture), 120);
    QCOMPARE(form->Font().PixelHeight, 14);
    QCOMPARE(vcl::widget(form)->size(), QSize(scale(751), scale(563)));
    // Left, top, width and height are rounded separately. With 17 measured, the right edge falls
    // at 10 + 137 = 147, while scaling 113 in one step would give 148.
    QCOMPARE(vcl::widget(form->Btn)->geometry(), QRect(scale(8), scale(163), scale(105), scale(28)));
    // The label's own font grows by the ratio of text heights; the form's font above follows the
    // resolution.
    QCOMPARE(form->Lbl->Font().PixelHeight, scale(12));
    QCOMPARE(form->Lbl->Left(), scale(8));

    // At the design resolution the mapped font measures 13: nothing scales.
    auto unscaled = readFixture(QString::fromUtf8(fixture), 96);
    QCOMPARE(vcl::widget(unscaled)->size(), QSize(751, 563));
    QCOMPARE(unscaled->Lbl->Font().PixelHeight, 12);
}

void tst_FormReader::parseShowState_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("absent");
    QTest::addColumn<int>("state");
    // A null code would reach the test as an empty byte array, whose constData() is not null, so a
    // column of its own tells the two apart.
    for (const cases::ShowCode& c : cases::showCodes)
        QTest::newRow(c.name) << QByteArray(c.code ? c.code : "") << !c.code << int(c.state);
}

void tst_FormReader::parseShowState()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, absent);
    QFETCH(int, state);
    QCOMPARE(int(ParseShowState(absent ? nullptr : code.constData())), state);
}

void tst_FormReader::titleFromFileName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    for (const cases::Title& c : cases::titles)
        QTest::newRow(c.name) << QString::fromUtf8(c.file) << QString::fromUtf8(c.title);
}

void tst_FormReader::titleFromFileName()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(TitleFromFileName(file.toStdString())), title);
}

void tst_FormReader::intToStr_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    for (const cases::Decimal& c : cases::decimals)
        QTest::newRow(c.name) << c.value << QString::fromUtf8(c.text);
}

void tst_FormReader::intToStr()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(IntToStr(value)), text);
}

QTEST_MAIN(tst_FormReader)
#include "tst_formreader.moc"
