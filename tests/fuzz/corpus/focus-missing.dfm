object F: TFuzz
  object Lbl: TLabel
    FocusControl = Nirgends
  end
end
