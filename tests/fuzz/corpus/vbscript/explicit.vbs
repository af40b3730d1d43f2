Option Explicit
Dim s, t, k
Execute "k = 3"
s = Eval("k * 2") & vbCrLf
Const c = &HFF
Sub Go(ByVal a, ByRef b)
b = a + c
End Sub
Go 1, t
If t > 2 Then s = s & "big" Else s = "small"
t = InputBox("a", "b", "c") & MsgBox("x", vbYesNo)
t = Split(Join(Array(1, 2), "-"), "-")(0)
