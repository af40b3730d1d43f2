#pragma once
// A double-click on an element of the design surface edits what matters most of it: the
// name of a label, button field, rich text or text field, the items of a list, the columns
// of a related-records list. A release on the frame around the canvas chooses the form.
class DesignerForm;

void SurfaceDblClick();
void ConnectSurfaceClicks(DesignerForm& window);
