#pragma once
// What acts on a group selection of the designer: the list of the group's elements.
class DesignerForm;

// The group's members follow the marked rows of msList; the box and the frame stay.
void msList_Click();
// The visibility (mode 0) or editability (mode 1) chosen for the selection: for one element
// the rules page takes it; for a group every member gets the choice, with a rule or groups
// asked for it, while the panel stays as it was. A cancel anywhere changes nothing.
void ChooseEVSetting(int mode);
void ConnectGroupHandlers(DesignerForm& window);
