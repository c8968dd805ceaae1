object Fuzz: TFuzz
  Caption = 'Prüfung'
  ClientWidth = 400
  ClientHeight = 300
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Pnl: TPanel
    Left = 8
    Top = 8
    Width = 384
    Height = 40
    BevelOuter = bvRaised
    BevelWidth = 1
    Caption = 'Titel'
    Color = clBtnFace
    Font.Color = clNavy
    Font.Height = -19
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Grp: TGroupBox
    Left = 8
    Top = 56
    Width = 384
    Height = 200
    Caption = 'Gruppe'
    TabOrder = 0
    object Lbl: TLabel
      Left = 8
      Top = 24
      Caption = '&Summe:'
      FocusControl = Edt
    end
    object Mem: TMemo
      Left = 8
      Top = 40
      Width = 200
      Height = 60
      Lines.Strings = (
        'for i := 1 to 10 do'
        '  Summe := Summe + i;'
        'it''s')
      ReadOnly = True
      TabOrder = 0
    end
    object Btn: TBitBtn
      Left = 8
      Top = 163
      Width = 105
      Height = 28
      Kind = bkRetry
      Caption = '&Berechnen'
      TabOrder = 1
      OnClick = BtnClick
    end
    object Edt: TEdit
      Left = 120
      Top = 163
      Width = 60
      Height = 21
      AutoSize = False
      ReadOnly = True
      TabOrder = 2
      Text = ''
    end
  end
end
