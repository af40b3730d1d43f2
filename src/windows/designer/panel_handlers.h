#pragma once
// The property panel's buttons, lists and element-menu commands that do more than store
// the pages: colours, fonts, borders, alignment, scaling, the group's alignment buttons,
// front and back, a new element ID, the rules page, the relation buttons and sets, the
// combo list editor and the kinds' own buttons.
#include "windows/designer/element_editors.h"

class DesignerForm;

// The panel controls made beside the window's own: the group page's alignment buttons and
// the editor buttons of some kind pages.
void MakePanelControls(DesignerForm& window);
void PlacePanelControls(DesignerForm& window);
void ConnectPanelHandlers(DesignerForm& window);
// The rows of the events page, once all five stand.
void ConnectEventRows(DesignerForm& window);

// The relation-set chooser of the selected multi-record list, and the set's name.
void ChooseRelationSet();
// Asks for a new ID of the selected element; refused entries change nothing.
void ChangeSelectedElementId();
