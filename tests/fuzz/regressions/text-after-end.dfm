object F: TF end
a+