object F:TFuzz
Top=2147483646
Height=8
end