Set d = CreateObject("Scripting.Dictionary")
d.Add "a", 1
d("b") = Array(1, 2)
Set re = New RegExp
re.Pattern = "(\w)+"
re.Global = True
For Each m In re.Execute("ab cd")
t = t & m.SubMatches(0)
Next
With d
.Remove "a"
End With
x = DateAdd("m", 1, #2024-01-31#) & FormatNumber(1234.5) & Mid("abc", 2) & Hex(255)
