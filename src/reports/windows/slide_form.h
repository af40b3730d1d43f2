#pragma once
// The query-results window. It carries pop-up menus that the main window shows over its own
// controls: each item writes its choice into its menu's tag, which the opener reads once
// the menu has closed. In its totals kind it shows a column's totals as fixed-pitch text; in
// its rich-text kind it is the modal editor of a rich-text field's value.
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/window.h"

class SlideForm : public ui::Window {
public:
    SlideForm();

    // Hides the controls of every kind; each kind shows its own again.
    void HideModeControls();
    // Shows the text in the totals kind; the caller shows the window modeless. A window
    // already shown keeps its place and size. The answer is always false.
    bool InitTotals(const QString& text);

    // Edits a rich-text value (the plain text, character 8, the markup; or plain text only)
    // under the caption; the caller shows the window modally. Always true.
    bool InitRTF(const QString& text, const QString& title);

    // "totals" or "rtf" once InitTotals or InitRTF ran; it chooses the layout.
    QString WindowKind;
    ui::TextBox TotalsText{this, "TotalsText"};

    // The rich-text kind: the value after OK; Cancel's tag stays "1" unless OK was pressed.
    QString EditedText;
    ui::PictureBox RTBox{this, "RTBox"};
    ui::Toolbar RTBoxBar{&RTBox, "RTBoxBar"};
    ui::ComboBox RTBoxFontName{&RTBox, "RTBoxFontName"};
    ui::ComboBox RTBoxFontSize{&RTBox, "RTBoxFontSize"};
    ui::RichTextBox SomeRTF{this, "SomeRTF"};
    ui::PictureBox ButtonsPic{this, "ButtonsPic"};
    ui::CommandButton OkButt{&ButtonsPic, "OkButt"};
    ui::CommandButton CancelButt{&ButtonsPic, "CancelButt"};

    // The commands of a related-record cell: add, new, remove (tag "add", "new", "remove"),
    // and view, one item per related record (tag "view", the record's ID in the view's tag).
    ui::Menu mnuGridMMR{this, "mnuGridMMR", "Related records"};
    ui::MenuArray mnuGridMMR2{&mnuGridMMR, "mnuGridMMR2", "Add..."};
    ui::Menu mnuGridMMRView{&mnuGridMMR, "mnuGridMMRView", "View"};
    ui::MenuArray mnuGridMMRView2{&mnuGridMMRView, "mnuGridMMRView2", "-"};
    // A report list's menu: refresh, edit the query, edit its appearance (tag: the index).
    ui::Menu mnuQueryPopupMenu{this, "mnuQueryPopupMenu", "Query"};
    ui::MenuArray mnuQueryPopupMenu2{&mnuQueryPopupMenu, "mnuQueryPopupMenu2", "Refresh"};

protected:
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Resize() override;

private:
    void RefreshRTFStrip();
    void RTBoxBar_ButtonClick(ui::ToolbarButton* button);

    // The strip follows the selection without changing it.
    bool m_refreshing = false;
};

// The one query-results window, loaded on first use.
SlideForm& SlideFormWindow();
// Removes it without further ado (a test's fresh start).
void DiscardSlideForm();

// The rich-text editor on the value, titled with the field's name; locked when the user may
// not change it. The edited value; ok false after Cancel or the close box.
QString EditRichTextValue(const QString& caption, const QString& text, bool readOnly, bool& ok);
