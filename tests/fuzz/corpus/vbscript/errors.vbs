On Error Resume Next
x = 1 / 0
Err.Raise 1000, "me", "boom"
Select Case Err.Number
Case 1, 2 To 5, Is > 900
y = Err.Description
Case Else
Err.Clear
End Select
Do While i < 3: i = i + 1: Loop
While j < 2
j = j + 1
Wend
