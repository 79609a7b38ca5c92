-- A test fixture: the board sandbox in a dialog of its own. Nothing in the
-- program opens it.
MakeDialog {
  name = "SandBoxDlg",
  SandBoxWindow { name = "sandbox", x = 0, y = 0, w = 800, h = 600 },
}
