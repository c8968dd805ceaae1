// SPDX-License-Identifier: MIT
// The form reader, the scaling rule, and the small parsers of start-up.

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

// A small form: one label naming one button, whose click is bound.
class TFixture : public TForm
{
public:
    static constexpr const char* ClassName = "TFixture";
    using TForm::TForm;

    TLabel* Lbl = nullptr;
    TBitBtn* Btn = nullptr;
    int clicks = 0;
    void BtnClick(TObject*) { ++clicks; }

    static const TPublished Published;
};

const TPublished TFixture::Published = {
    TFixture::ClassName,
    {Field("Lbl", &TFixture::Lbl), Field("Btn", &TFixture::Btn)},
    {Method("BtnClick", &TFixture::BtnClick)},
};

const char* const fixture = R"(object Fixture: TFixture
  Caption = 'Prüfung'
  ClientWidth = 751
  ClientHeight = 563
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  TextHeight = 13
  object Lbl: TLabel
    Left = 8
    Top = 24
    Caption = 'Summe:'
    FocusControl = Btn
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
  end
  object Btn: TBitBtn
    Left = 8
    Top = 163
    Width = 105
    Height = 28
    Kind = bkRetry
    OnClick = BtnClick
  end
end
)";

std::unique_ptr<TFixture> readFixture(const QString& text, double ppi = 96)
{
    auto form = std::make_unique<TFixture>(nullptr);
    vcl::FormReader("fixture.dfm", ppi).read(*form, TFixture::Published, text.toStdString());
    return form;
}

} // namespace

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

    const QByteArray labelObject =
        "  object Lbl: TLabel\n    Left = 8\n    Top = 24\n    Caption = 'Summe:'\n"
        "    FocusControl = Btn\n    Font.Height = -12\n    Font.Name = 'MS Sans Serif'\n  end\n";

    QTest::newRow("unknown class") << QByteArray("Lbl: TLabel") << QByteArray("Lbl: TLabe")
                                   << "fixture.dfm:9: unknown class 'TLabe'";
    QTest::newRow("unknown property") << QByteArray("    Top = 24") << QByteArray("    Topp = 24")
                                      << "fixture.dfm:11: 'Topp' is not a property of TLabel";
    QTest::newRow("property of another class") << QByteArray("    Kind = bkRetry") << QByteArray("    AutoSize = False")
                                               << "fixture.dfm:22: 'AutoSize' is not a property of TBitBtn";
    QTest::newRow("unknown value") << QByteArray("bkRetry") << QByteArray("bkRetri")
                                   << "fixture.dfm:22: 'bkRetri' is not a value of 'Kind'";
    QTest::newRow("string for a number") << QByteArray("Left = 8\n    Top = 24")
                                         << QByteArray("Left = '8'\n    Top = 24")
                                         << "fixture.dfm:10: 'Left' takes a number";
    QTest::newRow("number for a string") << QByteArray("Caption = 'Summe:'") << QByteArray("Caption = 5")
                                         << "fixture.dfm:12: 'Caption' takes a quoted string";
    QTest::newRow("positive font height") << QByteArray("Font.Height = -12") << QByteArray("Font.Height = 12")
                                          << "fixture.dfm:14: 'Font.Height' must be negative";
    QTest::newRow("unknown handler") << QByteArray("OnClick = BtnClick") << QByteArray("OnClick = BtnKlick")
                                     << "fixture.dfm:23: TFixture has no handler 'BtnKlick'";
    QTest::newRow("unbound handler") << QByteArray("    OnClick = BtnClick\n") << QByteArray()
                                     << "fixture.dfm:24: handler 'BtnClick' of TFixture is bound to no event";
    QTest::newRow("unknown member") << QByteArray("object Btn: TBitBtn") << QByteArray("object Btn2: TBitBtn")
                                    << "fixture.dfm:17: TFixture has no field 'Btn2'";
    QTest::newRow("member of another class") << QByteArray("object Btn: TBitBtn") << QByteArray("object Btn: TEdit")
                                             << "fixture.dfm:17: 'Btn' must be a TBitBtn, not a TEdit";
    QTest::newRow("missing member") << labelObject << QByteArray()
                                    << "fixture.dfm:17: TFixture expects a TLabel named 'Lbl', which is missing";
    QTest::newRow("unknown focus control") << QByteArray("FocusControl = Btn") << QByteArray("FocusControl = Knopf")
                                           << "fixture.dfm:13: no control named 'Knopf'";
    QTest::newRow("duplicate name") << QByteArray("object Btn: TBitBtn") << QByteArray("object Lbl: TLabel")
                                    << "fixture.dfm:17: a second control named 'Lbl'";
    QTest::newRow("property set twice") << QByteArray("    Top = 163") << QByteArray("    Top = 163\n    Top = 164")
                                        << "fixture.dfm:20: 'Top' is set twice";
    QTest::newRow("control inside a label")
        << QByteArray("    Font.Name = 'MS Sans Serif'\n  end")
        << QByteArray("    Font.Name = 'MS Sans Serif'\n    object Btn: TBitBtn\n    end\n  end")
        << "fixture.dfm:16: a TLabel holds no controls";
    QTest::newRow("wrong form class") << QByteArray("Fixture: TFixture") << QByteArray("Fixture: TForm2")
                                      << "fixture.dfm:1: the form is a TFixture, not a TForm2";
    QTest::newRow("missing end") << QByteArray("  end\nend\n") << QByteArray("  end\n")
                                 << "fixture.dfm:25: missing 'end' of 'Fixture' (line 1)";
    QTest::newRow("text after end") << QByteArray("  end\nend\n") << QByteArray("  end\nend\nend\n")
                                    << "fixture.dfm:26: text after the form's final 'end'";
    QTest::newRow("unterminated string") << QByteArray("'Summe:'") << QByteArray("'Summe:")
                                         << "fixture.dfm:12: unterminated string";
    QTest::newRow("missing equals") << QByteArray("Left = 8\n    Top = 24") << QByteArray("Left 8\n    Top = 24")
                                    << "fixture.dfm:10: expected '='";
    QTest::newRow("missing value") << QByteArray("Left = 8\n    Top = 24") << QByteArray("Left =\n  end")
                                   << "fixture.dfm:11: expected a value";
    QTest::newRow("number out of range") << QByteArray("Left = 8\n    Top = 24")
                                         << QByteArray("Left = 99999999999\n    Top = 24")
                                         << "fixture.dfm:10: number out of range";
    QTest::newRow("negative width") << QByteArray("Width = 105") << QByteArray("Width = -105")
                                    << "fixture.dfm:20: 'Width' must be at least 0";
    QTest::newRow("stray character") << QByteArray("Left = 8\n    Top = 24") << QByteArray("Left = 8;\n    Top = 24")
                                     << "fixture.dfm:10: unexpected character ';'";
    QTest::newRow("not utf-8") << QByteArray("'Summe:'") << QByteArray("'Summe\xff:'")
                               << "fixture.dfm:12: not valid UTF-8";
    QTest::newRow("empty") << QByteArray(fixture) << QByteArray() << "fixture.dfm:1: expected 'object'";
}

void tst_FormReader::rejectsBrokenDefinitions()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, error);

    QByteArray text(fixture);
    QVERIFY2(text.contains(from), "the case must change the fixture");
    text.replace(from, to);

    TFixture form(nullptr);
    try {
        vcl::FormReader("fixture.dfm", 96).read(form, TFixture::Published, text.toStdString());
        QFAIL("the broken definition was accepted");
    } catch (const EFormError& e) {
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
    QVERIFY(measured != 13);
    auto scale = [measured](int v) { return int(std::lround(double(v) * measured / 13)); };

    auto form = readFixture(QString::fromUtf8(fixture), 120);
    QCOMPARE(form->Font().PixelHeight, 14);
    QCOMPARE(vcl::widget(form)->size(), QSize(scale(751), scale(563)));
    QCOMPARE(vcl::widget(form->Btn)->geometry(), QRect(scale(8), scale(163), scale(105), scale(28)));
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

    const int normal = int(TShowState::Normal), max = int(TShowState::Maximized), min = int(TShowState::Minimized);
    QTest::newRow("absent") << QByteArray() << true << normal;
    QTest::newRow("empty") << QByteArray("") << false << normal;
    QTest::newRow("normal 1") << QByteArray("1") << false << normal;
    QTest::newRow("maximised 3") << QByteArray("3") << false << max;
    QTest::newRow("leading zero") << QByteArray("03") << false << max;
    QTest::newRow("minimised 7") << QByteArray("7") << false << min;
    QTest::newRow("minimised 6 is not 7") << QByteArray("6") << false << normal;
    QTest::newRow("blank before") << QByteArray(" 3") << false << normal;
    QTest::newRow("blank after") << QByteArray("3 ") << false << normal;
    QTest::newRow("sign") << QByteArray("+3") << false << normal;
    QTest::newRow("negative") << QByteArray("-3") << false << normal;
    QTest::newRow("trailing junk") << QByteArray("3x") << false << normal;
    QTest::newRow("word") << QByteArray("maximized") << false << normal;
    QTest::newRow("wraps to 3 in 32 bits") << QByteArray("4294967299") << false << normal;
    QTest::newRow("huge") << QByteArray("99999999999999999999999") << false << normal;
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
    QTest::newRow("program") << "pKavrilent1"
                             << "pkavrilent1";
    QTest::newRow("with a path") << "/usr/bin/pKavrilent1"
                                 << "pkavrilent1";
    QTest::newRow("first letter kept") << "PKavrilent1"
                                       << "Pkavrilent1";
    QTest::newRow("up to the first dot") << "pKavrilent1.Exe.old"
                                         << "pkavrilent1";
    QTest::newRow("dot in the folder") << "./build.x/Prog"
                                       << "Prog";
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
    QTest::newRow("sum") << 55 << "55";
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("no grouping") << 1234567 << "1234567";
    QTest::newRow("negative") << -7 << "-7";
    QTest::newRow("largest") << 2147483647 << "2147483647";
}

void tst_FormReader::intToStr()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(IntToStr(value)), text);
}

QTEST_MAIN(tst_FormReader)
#include "tst_formreader.moc"
