object F:TFuzz Top=2147483647
Height=2
end