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
 TabOrder= -5
    Top = 2147483647
    
    Text = 'x'
  end
end
