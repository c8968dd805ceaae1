object HelpContextF: TFuzz
  object Lbl: TLabel
  end
  object Btn: TBitBtn
   OnClick = BtnClick
  end
  object Grp: TGroupBox
  end
  object Mem: TMemo
  end
  object Grp: TGroupBox
  end
  object Mem: TMemo
  end
  object Edt: TEdit
  end
  object BevelWidthPnl: TPanel
  end
end
