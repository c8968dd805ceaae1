object F: TFuzz
  Caption = 'ÿþ'
end
