Dim a(3)
ReDim b(2, 2)
For i = 0 To 3 Step 1
a(i) = i * 2.5
Next
For Each v In a
s = s & v & ","
Next
ReDim Preserve b(2, 4)
Erase a
