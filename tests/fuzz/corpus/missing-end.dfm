object Form1: TForm1
  object EdtFor: TEdit
    Text = '55'
  end
