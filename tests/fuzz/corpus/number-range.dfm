object F: TFuzz
  Left = 99999999999
end
