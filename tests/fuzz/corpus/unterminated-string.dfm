object F: TFuzz
  Caption = 'offen
