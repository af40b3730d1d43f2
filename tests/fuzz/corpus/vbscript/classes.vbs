Class Box
  Private mV
  Public Tag, Cells(2)
  Private Sub Class_Initialize()
    mV = 1
  End Sub
  Public Default Property Get V()
    V = mV
  End Property
  Public Property Let V(x)
    mV = x
  End Property
  Public Property Set Link(o)
    Set Tag = o
  End Property
  Sub Grow(n)
    Me.V = V + n
  End Sub
End Class
Set b = New Box
b.Grow 2
Set b.Link = b
b.Cells(1) = b.V
r = b & TypeName(b)
