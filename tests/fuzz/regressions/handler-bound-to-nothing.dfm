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
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object LblFor1: TLabel
        Left = 8
        Top = 24
        Width = 68
        Height = 13
        Caption = 'Beschreibung:'
        FocusControl = MemFor1
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object LblFor2: TLabel
        Left = 184
        Top = 24
        Width = 51
        Height = 13
        Caption = 'Quellcode:'
        FocusControl = MemFor2
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object MemFor1: TMemo
        Left = 8
        Top = 45
        Width = 165
        Height = 106
        Color = clBtnFace
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -11
        Font.Name = 'Courier New'
        Font.Style = []
        Lines.Strings = (
          'Initialisiere Summe'
          ''
          'Zähle i von 1 bis 10 '
          '  bilde Summe'
        )
        ReadOnly = True
        TabOrder = 0
      end
      object MemFor2: TMemo
        Left = 184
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
          ''
          'for i := 1 to 10 do'
          '  Summe := Summe + i;'
        )
        ReadOnly = True
        TabOrder = 1
      end
      object BitBtnFor: TBitBtn
        Left = 8
        Top = 163
        Width = 105
        Height = 28
        Caption = 'Berechnen'
        TabOrder = 2
        Kind = bkRetry
        OnClick = BitBtnForClick
      end
      object EdtFor: TEdit
        Left = 230
        Top = 166
        Width = 35
        Height = 24
        Color = clWindow
        ReadOnly = True
        TabOrder = 3
      end
  end
  object GrpBoxRepeat: TGroupBox
    Left = 384
    Top = 128
    Width = 358
    Height = 201
    Caption = 'Repeat-Schleife'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    TabOrder = 2
      object LblRepeat1: TLabel
        Left = 8
        Top = 24
        Width = 68
        Height = 13
        Caption = 'Beschreibung:'
        FocusControl = MemRepeat1
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object LblRepeat2: TLabel
        Left = 184
        Top = 24
        Width = 51
        Height = 13
        Caption = 'Quellcode:'
        FocusControl = MemRepeat2
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object LblRepeat3: TLabel
        Left = 184
        Top = 171
        Width = 38
        Height = 13
        Caption = 'Summe:'
        FocusControl = EdtRepeat
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object MemRepeat1: TMemo
        Left = 8
        Top = 45
        Width = 165
        Height = 106
        Color = clBtnFace
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -11
        Font.Name = 'Courier New'
        Font.Style = []
        Lines.Strings = (
          'Initialisiere Summe'
          'Initialisiere i'
          ''
          'Wiederhole'
          '  erhöhe i u= 1 '
          '  bilde Summe'
          'bis i gleich 10 ist'
        )
        ReadOnly = True
        TabOrder = 0
      end
      object MemRepeat2: TMemo
        Left = 184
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
          'repeat'
          '  Inc(i);'
          '  Summe := Summe + i;'
          'until i = 10;'
        )
        ReadOnly = True
        TabOrder = 1
      end
      object BitBtnRepeat: TBitBtn
        Left = 8
        Top = 163
        Width = 105
        Height = 28
        Caption = 'Berechnen'
        TabOrder = 2
        Kind = bkRetry
        OnClick = BitBtnRepeatClick
      end
      object EdtRepeat: TEdit
        Left = 230
        Top = 166
        Width = 35
        Height = 24
        Color = clWindow
        ReadOnly = True
        TabOrder = 3
      end
  end
  object GrpBoxWhile: TGroupBox
    Left = 8
    Top = 352
    Width = 358
    Height = 201
    Caption = 'While-Schleife'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    TabOrder = 3
      object LblWhile1: TLabel
        Left = 8
        Top = 24
        Width = 68
        Height = 13
        Caption = 'Beschreibung:'
        FocusControl = MemWhile1
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object LblWhile2: TLabel
        Left = 184
        Top = 24
        Width = 51
        Height = 13
        Caption = 'Quellcode:'
        FocusControl = MemWhile2
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Lbls Serif'
        Font.Style = []
      end
      object LblWhile3: TLabel
        Left = 184
        Top = 171
        Width = 38
        Height = 13
        Caption = 'Summe:'
        FocusControl = EdtWhile
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'MS Sans Serif'
        Font.Style = []
      end
      object MemWhile1: TMemo
        Left = 8
        Top = 45
             Font.Name = 'Courier New'
        Font.Style = []
        Lines.Strings = (
          'Initialisiere Summe'
          'Initialisiere i'
          ''
          'Solange i nicht 10 ist'
          '  erhöhe i um 1'
          '  bilde Summe'
        )
        ReadOnly = True
        TabOrder = 0
      end
      object MemWhile2: TMemo
        Left = 184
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
          'while i <> 10 do begin'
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
        Height = 28
        Caption = 'Berechnen'
        TabOrder = 2
        Kind = bkRetry
  //    OnClick = BitBtnWhileClick
      end
      object EdtWhile: TEdit
        Left = 230
        Top = 166
        Width = 35
        Height = 24
        Color = clWindow
        ReadOnly = True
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
