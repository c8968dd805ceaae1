object F: TFuzz
  Font.Style = [fsBold,, fsItalic]
  Kind = bkHelp
  Tag = 1
end
