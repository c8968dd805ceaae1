object Form1: TForm1
  Levt = 237
  T = 563
  ClientWidthe = []ight = 13
    Left = 8
    Toper = 0
    Kind = bkHelp
   h = 105
   ght = 28
    TabOrder = 6
    Kind = bkClose
    OzClick = BitBtnSchliessenClick
  end
end
