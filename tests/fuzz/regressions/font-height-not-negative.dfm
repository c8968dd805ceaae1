object Form1: TForm1
  Left = 237
  Top = 199
  BorderStyle = bsSingle
  Caption = 'Kavrilent-Doverarar (V1.0)'
  ClientHeight = 563
  ClientWidth = 751
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object LblProblemstellung: TLabel
    Left = 8
    Top = 84
    Width = 793
    Height = 13
    AutoSize = False
    Caption = 'Problemstellung: Addiere die natürlichen Zahlen n = 1 bis 10 mittels Iteration. Vergleiche dabei die Implementierung als For-, Repeat- und While-Schleife.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = []
  end
  object BitBtnAbbrechen: TBitBtn
    Left = 384
    Top = 524
    Width = 105
    Height = 28
    Caption = '&Abbrechen'
    TabOrder = 5
    Kind = bkCancel
    OnClick = BitBtnAbbrechenClick
  end
  object BitBtnInformation: TBitBtn
    Left = 506
    Top = 524
    Width = 105
    Height = 28
    Caption = '&Information'
    TabOrder = 5
    Kind = bkHelp
    OnClick = BitBtnInformationClick
  end
  object PnlUeberschrift: TPanel
    Left = 8
    Top = 8
    Width = 734
    Height = 49
    BevelOuter = bvRaised
    BevelWidth = 1
    Caption = 'Kavrilent-Doverarar (V1.0)'
    Color = clBtnFace
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -21
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 0
  end
  object GrpBoxFor: TGroupBox
    Left = 8
    Top = 128
    Width = 358
    Height = 201
    Caption = 'For-Schleife'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    TabOrder = 1
      object LblFor3: TLabel
        Left = 184
        Top = 171
        Width = 38
        Height = 13
        Caption = 'Summe:'
        FocusControl = EdtFor
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = 12
er = 3
      end
  end
  object BitBtnSchliessen: TBitBtn
    Left = 628
    Top = 524
    Width = 105
    Height = 28
    TabOrder = 6
    Kind = bkClose
    OnClick = BitBtnSchliessenClick
  end
end
