// SPDX-License-Identifier: MIT
#pragma once

#include "vcl/BitBtn.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/Memo.h"
#include "vcl/Panel.h"

// The main window: three loops side by side, each adding 1 to 10.
class TForm1 : public TForm
{
public:
    static constexpr const char* ClassName = "TForm1";
    explicit TForm1(TComponent* AOwner);

    TPanel* PnlUeberschrift = nullptr;
    TGroupBox* GrpBoxFor = nullptr;
    TMemo* MemFor1 = nullptr;
    TMemo* MemFor2 = nullptr;
    TBitBtn* BitBtnFor = nullptr;
    TLabel* LblFor3 = nullptr;
    TEdit* EdtFor = nullptr;
    TLabel* LblFor1 = nullptr;
    TLabel* LblFor2 = nullptr;
    TGroupBox* GrpBoxRepeat = nullptr;
    TLabel* LblRepeat1 = nullptr;
    TMemo* MemRepeat1 = nullptr;
    TMemo* MemRepeat2 = nullptr;
    TLabel* LblRepeat2 = nullptr;
    TBitBtn* BitBtnRepeat = nullptr;
    TLabel* LblRepeat3 = nullptr;
    TEdit* EdtRepeat = nullptr;
    TGroupBox* GrpBoxWhile = nullptr;
    TLabel* LblWhile1 = nullptr;
    TLabel* LblWhile2 = nullptr;
    TLabel* LblWhile3 = nullptr;
    TMemo* MemWhile1 = nullptr;
    TMemo* MemWhile2 = nullptr;
    TBitBtn* BitBtnWhile = nullptr;
    TEdit* EdtWhile = nullptr;
    TBitBtn* BitBtnInformation = nullptr;
    TBitBtn* BitBtnSchliessen = nullptr;
    TBitBtn* BitBtnAbbrechen = nullptr;
    TLabel* LblProblemstellung = nullptr;

    void BitBtnForClick(TObject* Sender);
    void BitBtnRepeatClick(TObject* Sender);
    void BitBtnWhileClick(TObject* Sender);
    void BitBtnInformationClick(TObject* Sender);
    void BitBtnSchliessenClick(TObject* Sender);
    void BitBtnAbbrechenClick(TObject* Sender);

    // What the form definition may fill in and bind.
    static const TPublished Published;
};

extern TForm1* Form1;

// The text of the information message, its lines separated by carriage returns.
extern const char* const InformationText;
