{ Form definition }
object frmMain: TfrmMain
  Left = 200
  Top = -8
  Caption = 'It''s a form'#13#10'with two lines'
  Font.Height = 1.5E2
  Color = $00FF8000
  Items.Strings = ('one' 'two') { a comment
    over two lines }
  inherited Panel1: TPanel
  end
end
