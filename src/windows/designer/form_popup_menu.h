#pragma once
// The page of the form's own popup commands (caption, one-time flag, script of each), edited
// in the designer's list object while the form itself is the selection.
#include <QString>

class DesignerForm;

// Binds the list object, loaded from the form, to the page's list box and shows the first
// command; Unbind lets go of the list box while an element is the selection.
void BindFormPopupList();
void UnbindFormPopupList();
// A button of the page's toolbar: "add", "del", "up", "down".
void FormPopupButts_ButtonClick(const QString& key);
void FormPopupMenuList_Click();
void FormPopupMenuText_Change();
void FormPopupMenuOneTimeCheck_Click();
void FormPopupMenuButt_Click(int index);
// Places the page's toolbar and caption box and connects the page's handlers.
void ConnectFormPopupPage(DesignerForm& window);
