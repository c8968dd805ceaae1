// Another resolution and a font that measures other than designed.
object F: TFuzz
  PixelsPerInch = 120
  TextHeight = 16
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = [fsItalic, fsUnderline]
  BorderStyle = bsSingle
  Position = poScreenCenter
  object Pnl: TPanel
    Left = -5
    Top = 2147483647
    Width = 0
    Height = 0
    BevelOuter = bvNone
    object Lbl: TLabel
      AutoSize = True
      Font.Height = -2147483648
      Font.Name = 'Courier New'
      Caption = ''
    end
  end
  object Btn: TBitBtn
    Kind = bkClose
    HelpContext = 3
    OnClick = BtnClick
  end
  object Grp: TGroupBox
    object Mem: TMemo
      Lines.Strings = ()
    end
  end
  object Edt: TEdit
    Text = 'x'
  end
end
