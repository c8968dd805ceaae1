// SPDX-License-Identifier: MIT
#pragma once

// The form reader's cases, shared by the QtTest (tst_formreader) and the
// plain test of the core (core_formreader) that also runs in the Windows
// build: a small form, and the faults each broken form of it must give.

#include "vcl/BitBtn.h"
#include "vcl/Form.h"
#include "vcl/Label.h"

namespace cases {

// A small form: one label naming one button, whose click is bound.
class TFixture : public TForm
{
public:
    // The name must agree with the class after "object Fixture:" in the fixture text: the "wrong
    // form class" case puts TForm2 there and expects the error to name TFixture. Published reuses
    // it as the table's class name.
    static constexpr const char* ClassName = "TFixture";
    using TForm::TForm;

    // Both references stay null until a definition has been read whole; the tests check that a
    // rejected form leaves them null.
    TLabel* Lbl = nullptr;
    TBitBtn* Btn = nullptr;
    // Counted per form, so one click on the button of a form just read must give exactly 1, which
    // shows that the handler was bound to that instance.
    int clicks = 0;
    void BtnClick(TObject*) { ++clicks; }

    // Declared after the members it names, because the initializer of a static member sees only
    // what the class has declared so far. The reader matches these names with the text in both
    // directions: an object without a field here is an error ("Btn2"), and so is a field without
    // an object or a handler that no event uses.
    static inline const TPublished Published = {
        ClassName,
        {Field("Lbl", &TFixture::Lbl), Field("Btn", &TFixture::Btn)},
        {Method("BtnClick", &TFixture::BtnClick)},
    };
};

inline const char* const fixture = R"(object Fixture: TFixture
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

// A broken form: the fixture with `from` replaced by `to`; the error must
// start with `error`.
struct BrokenDefinition
{
    const char* name;
    // Only the first occurrence is replaced, and a text that does not occur counts as a failed
    // check.
    const char* from;
    const char* to;
    // Compared as a prefix with the file name and line included, so the message may go on after
    // it.
    const char* error;
};

inline const char* const labelObject =
    "  object Lbl: TLabel\n    Left = 8\n    Top = 24\n    Caption = 'Summe:'\n"
    "    FocusControl = Btn\n    Font.Height = -12\n    Font.Name = 'MS Sans Serif'\n"
    "  end\n";

inline const BrokenDefinition brokenDefinitions[] = {
    {"unknown class", "Lbl: TLabel", "Lbl: TLabe", "fixture.dfm:9: unknown class 'TLabe'"},
    {"unknown property", "    Top = 24", "    Topp = 24", "fixture.dfm:11: 'Topp' is not a property of TLabel"},
    {"property of another class", "    Kind = bkRetry", "    AutoSize = False",
     "fixture.dfm:22: 'AutoSize' is not a property of TBitBtn"},
    {"unknown value", "bkRetry", "bkRetri", "fixture.dfm:22: 'bkRetri' is not a value of 'Kind'"},
    {"string for a number", "Left = 8\n    Top = 24", "Left = '8'\n    Top = 24",
     "fixture.dfm:10: 'Left' takes a number"},
    {"number for a string", "Caption = 'Summe:'", "Caption = 5", "fixture.dfm:12: 'Caption' takes a quoted string"},
    {"positive font height", "Font.Height = -12", "Font.Height = 12", "fixture.dfm:14: 'Font.Height' must be negative"},
    {"unknown handler", "OnClick = BtnClick", "OnClick = BtnKlick",
     "fixture.dfm:23: TFixture has no handler 'BtnKlick'"},
    {"unbound handler", "    OnClick = BtnClick\n", "",
     "fixture.dfm:24: handler 'BtnClick' of TFixture is bound to no event"},
    {"unknown member", "object Btn: TBitBtn", "object Btn2: TBitBtn", "fixture.dfm:17: TFixture has no field 'Btn2'"},
    {"member of another class", "object Btn: TBitBtn", "object Btn: TEdit",
     "fixture.dfm:17: 'Btn' must be a TBitBtn, not a TEdit"},
    {"missing member", labelObject, "", "fixture.dfm:17: TFixture expects a TLabel named 'Lbl', which is missing"},
    {"unknown focus control", "FocusControl = Btn", "FocusControl = Knopf", "fixture.dfm:13: no control named 'Knopf'"},
    {"duplicate name", "object Btn: TBitBtn", "object Lbl: TLabel", "fixture.dfm:17: a second control named 'Lbl'"},
    {"property set twice", "    Top = 163", "    Top = 163\n    Top = 164", "fixture.dfm:20: 'Top' is set twice"},
    {"control inside a label", "    Font.Name = 'MS Sans Serif'\n  end",
     "    Font.Name = 'MS Sans Serif'\n    object Btn: TBitBtn\n    end\n  end",
     "fixture.dfm:16: a TLabel holds no controls"},
    {"wrong form class", "Fixture: TFixture", "Fixture: TForm2", "fixture.dfm:1: the form is a TFixture, not a TForm2"},
    {"missing end", "  end\nend\n", "  end\n", "fixture.dfm:25: missing 'end' of 'Fixture' (line 1)"},
    {"text after end", "  end\nend\n", "  end\nend\nend\n", "fixture.dfm:26: text after the form's final 'end'"},
    {"unterminated string", "'Summe:'", "'Summe:", "fixture.dfm:12: unterminated string"},
    {"missing equals", "Left = 8\n    Top = 24", "Left 8\n    Top = 24", "fixture.dfm:10: expected '='"},
    {"missing value", "Left = 8\n    Top = 24", "Left =\n  end", "fixture.dfm:11: expected a value"},
    {"number out of range", "Left = 8\n    Top = 24", "Left = 99999999999\n    Top = 24",
     "fixture.dfm:10: number out of range"},
    {"negative width", "Width = 105", "Width = -105", "fixture.dfm:20: 'Width' must be at least 0"},
    {"stray character", "Left = 8\n    Top = 24", "Left = 8;\n    Top = 24",
     "fixture.dfm:10: unexpected character ';'"},
    // The UTF-8 check: a byte that begins no character, and each way a
    // sequence can be ill-formed though its bytes look right.
    {"not utf-8", "'Summe:'", "'Summe\xff:'", "fixture.dfm:12: not valid UTF-8"},
    {"overlong", "'Summe:'", "'Summe\xc1\xbf:'", "fixture.dfm:12: not valid UTF-8"},
    {"overlong of three bytes", "'Summe:'", "'Summe\xe0\x9f\xbf:'", "fixture.dfm:12: not valid UTF-8"},
    {"surrogate", "'Summe:'", "'Summe\xed\xa0\x80:'", "fixture.dfm:12: not valid UTF-8"},
    {"past U+10FFFF", "'Summe:'", "'Summe\xf4\x90\x80\x80:'", "fixture.dfm:12: not valid UTF-8"},
    {"cut by the line's end", "Caption = 'Summe:'", "Caption = 'Summe\xc3", "fixture.dfm:12: not valid UTF-8"},
    {"cut by the text's end", "  end\nend\n", "  end\nend\n\xe2\x82", "fixture.dfm:26: not valid UTF-8"},
    {"empty", fixture, "", "fixture.dfm:1: expected 'object'"},
};

struct ShowCode
{
    const char* name;
    const char* code; // nullptr: absent
    TShowState state;
};

// Only a plain decimal number equal to 3 or 7 changes the state; everything else gives Normal.
// 4294967299 is 2^32 + 3, so a parser that cut it to 32 bits would see 3 and wrongly maximise.
inline const ShowCode showCodes[] = {
    {"absent", nullptr, TShowState::Normal},
    {"empty", "", TShowState::Normal},
    {"normal 1", "1", TShowState::Normal},
    {"maximised 3", "3", TShowState::Maximized},
    {"leading zero", "03", TShowState::Maximized},
    {"minimised 7", "7", TShowState::Minimized},
    {"minimised 6 is not 7", "6", TShowState::Normal},
    {"minimised 2 is not 7", "2", TShowState::Normal},
    {"blank before", " 3", TShowState::Normal},
    {"blank after", "3 ", TShowState::Normal},
    {"sign", "+3", TShowState::Normal},
    {"negative", "-3", TShowState::Normal},
    {"trailing junk", "3x", TShowState::Normal},
    {"word", "maximized", TShowState::Normal},
    {"wraps to 3 in 32 bits", "4294967299", TShowState::Normal},
    {"huge", "99999999999999999999999", TShowState::Normal},
};

struct Title
{
    const char* name;
    const char* file;
    const char* title;
};

// The folder goes first, then everything from the first dot, and the letters after the first
// become lower case. The order matters for "./build.x/Prog": cutting at the first dot before
// removing the folder would leave nothing of the name.
inline const Title titles[] = {
    {"program", "pKavrilent1", "pkavrilent1"},           {"with a path", "/usr/bin/pKavrilent1", "pkavrilent1"},
    {"first letter kept", "PKavrilent1", "Pkavrilent1"}, {"up to the first dot", "pKavrilent1.Exe.old", "pkavrilent1"},
    {"dot in the folder", "./build.x/Prog", "Prog"},
};

struct Decimal
{
    const char* name;
    int value;
    const char* text;
};

// Plain digits with a minus sign where needed, whatever the size: 1234567 gets no separators, and
// 2147483647 is the largest 32-bit int.
inline const Decimal decimals[] = {
    {"sum", 55, "55"},
    {"zero", 0, "0"},
    {"no grouping", 1234567, "1234567"},
    {"negative", -7, "-7"},
    {"largest", 2147483647, "2147483647"},
};

} // namespace cases
