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
    TabOrder = 4
    Kind = bkCancel
    OnClick = BitBtnAbbrechenClick
  end
  object BitBtnInformation: TBitBtn
    Left = 5    TabOrder = 1
      object LblFor3: TLabel
   t = 184
        Top = 45
        Width = 165
        Height = 106
        Color = clWindow
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -11
        Font.Name = 'Courier New'
        Font.Style = []
        Lines.Strings = (
          'Summe := 0;'
          'i := 0;'
          ''
          'while i <>  01do begin'
          '  Inc(i);'
          '  Summe := Summe + i;'
          'end;'
        )
        ReadOnly = True
        TabOrder = 1
      end
      object BitBtnWhile: TBitBtn
        Left = 8
        Top = 163
        Width = 105
      nly = True
        TabOrder = 3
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
