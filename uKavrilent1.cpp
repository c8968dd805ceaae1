// SPDX-License-Identifier: MIT
#include "uKavrilent1.h"

#include "vcl/Dialogs.h"

#include <cstdint>

TForm1* Form1 = nullptr;

// One string, joined by the compiler from adjacent literals; a lone carriage return ends each line
// of the message.
const char* const InformationText = "Kavrilent-Doverarar (V1.0)\r"
                                    "Demonstrationsprogramm zur For-, Repeat- und While-Schleife im Doverarar.\r"
                                    "\r"
                                    "Kavrilent-Team, 2026\r"
                                    "\r"
                                    "\r"
                                    "\r"
                                    "\r"
                                    "\r"
                                    "Kontakt: kavrilent@example.org";

// Pairs names as text with member pointers, components first and click handlers after them. The
// compiler checks the pointers but not the strings, so renaming a member means changing both by
// hand.
const TPublished TForm1::Published = {
    TForm1::ClassName,
    {
        Field("PnlUeberschrift", &TForm1::PnlUeberschrift),
        Field("GrpBoxFor", &TForm1::GrpBoxFor),
        Field("MemFor1", &TForm1::MemFor1),
        Field("MemFor2", &TForm1::MemFor2),
        Field("BitBtnFor", &TForm1::BitBtnFor),
        Field("LblFor3", &TForm1::LblFor3),
        Field("EdtFor", &TForm1::EdtFor),
        Field("LblFor1", &TForm1::LblFor1),
        Field("LblFor2", &TForm1::LblFor2),
        Field("GrpBoxRepeat", &TForm1::GrpBoxRepeat),
        Field("LblRepeat1", &TForm1::LblRepeat1),
        Field("MemRepeat1", &TForm1::MemRepeat1),
        Field("MemRepeat2", &TForm1::MemRepeat2),
        Field("LblRepeat2", &TForm1::LblRepeat2),
        Field("BitBtnRepeat", &TForm1::BitBtnRepeat),
        Field("LblRepeat3", &TForm1::LblRepeat3),
        Field("EdtRepeat", &TForm1::EdtRepeat),
        Field("GrpBoxWhile", &TForm1::GrpBoxWhile),
        Field("LblWhile1", &TForm1::LblWhile1),
        Field("LblWhile2", &TForm1::LblWhile2),
        Field("LblWhile3", &TForm1::LblWhile3),
        Field("MemWhile1", &TForm1::MemWhile1),
        Field("MemWhile2", &TForm1::MemWhile2),
        Field("BitBtnWhile", &TForm1::BitBtnWhile),
        Field("EdtWhile", &TForm1::EdtWhile),
        Field("BitBtnInformation", &TForm1::BitBtnInformation),
        Field("BitBtnSchliessen", &TForm1::BitBtnSchliessen),
        Field("BitBtnAbbrechen", &TForm1::BitBtnAbbrechen),
        Field("LblProblemstellung", &TForm1::LblProblemstellung),
    },
    {
        Method("BitBtnForClick", &TForm1::BitBtnForClick),
        Method("BitBtnRepeatClick", &TForm1::BitBtnRepeatClick),
        Method("BitBtnWhileClick", &TForm1::BitBtnWhileClick),
        Method("BitBtnInformationClick", &TForm1::BitBtnInformationClick),
        Method("BitBtnSchliessenClick", &TForm1::BitBtnSchliessenClick),
        Method("BitBtnAbbrechenClick", &TForm1::BitBtnAbbrechenClick),
    },
};

// Sets no component pointer itself: the handlers below use theirs unchecked and so depend on
// ReadDefinition having filled them.
TForm1::TForm1(TComponent* AOwner)
    : TForm(AOwner)
{
    ReadDefinition("uKavrilent1.dfm", Published);
}

// The three loops are written out one by one: showing how they differ is
// what this program is for.

void TForm1::BitBtnForClick(TObject*)
{
    // Local to the handler, so a second click shows 55 again and not 110.
    std::int32_t Summe = 0;
    // The upper bound is included: the sum goes 1, 3, 6 and so on up to 55.
    for (std::int32_t i = 1; i <= 10; ++i)
        Summe = Summe + i;
    EdtFor->SetText(IntToStr(Summe));
}

void TForm1::BitBtnRepeatClick(TObject*)
{
    std::int32_t Summe = 0;
    std::int32_t i = 0;
    // Tested after the body, which therefore runs at least once. The negated condition spells out
    // "until i is 10".
    do {
        // Counting comes before adding, so the first value added is 1 and the last is 10; the
        // other way round would add 0 to 9 and give 45.
        ++i;
        Summe = Summe + i;
    } while (!(i == 10));
    EdtRepeat->SetText(IntToStr(Summe));
}

void TForm1::BitBtnWhileClick(TObject*)
{
    std::int32_t Summe = 0;
    std::int32_t i = 0;
    // Tested before the body: were i to start at 10, nothing would be added, whereas the loop
    // above would step past 10 and miss its end.
    while (i != 10) {
        ++i;
        Summe = Summe + i;
    }
    EdtWhile->SetText(IntToStr(Summe));
}

void TForm1::BitBtnInformationClick(TObject*)
{
    // The dialog offers a single button, so its answer is not looked at.
    MessageDlg(InformationText, mtInformation, {mbOK}, 0);
}

void TForm1::BitBtnSchliessenClick(TObject*)
{
    Close();
}

// Only empties the three results. There is no running loop to stop, as each handler finishes its
// sum before it returns, and no total is kept between clicks.
void TForm1::BitBtnAbbrechenClick(TObject*)
{
    EdtFor->SetText("");
    EdtRepeat->SetText("");
    EdtWhile->SetText("");
}
