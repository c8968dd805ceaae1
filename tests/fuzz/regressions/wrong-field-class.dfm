// gned.
object F: TFuzz PixelsPerInch = 120
Position = poScreenCenter
  object Pnl: TGroupBox  Left =nd
  end
  object Btn: TBitBtn
    Kind = b  Text = 'x'
  end
end
