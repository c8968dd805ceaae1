object  TFFPixelsPerInch 9999999998
