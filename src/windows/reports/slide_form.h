#pragma once
// The query-results window. It shows a saved query's records through a report style: one
// page at a time ("slide"), the summary area ("summary"), one long sheet of the title, every
// record and the summary ("report"), or the first page without margins ("print"). It carries
// pop-up menus that the main window shows over its own
// controls: each item writes its choice into its menu's tag, which the opener reads once
// the menu has closed. In its totals kind it shows a column's totals as fixed-pitch text; in
// its rich-text kind it is the modal editor of a rich-text field's value.
#include "actions/action_context.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <functional>
#include <vector>

class SlideForm : public ui::Window {
public:
    SlideForm();

    // Hides the controls of every kind; each kind shows its own again.
    void HideModeControls();
    // Shows the text in the totals kind; the caller shows the window modeless. A window
    // already shown keeps its place and size. The answer is always false.
    bool InitTotals(const QString& text);
    // Prepares a report view of the style's records from the source in the mode; title in:
    // a title or "", out: the title used. True when laid out and drawn, ready to be shown.
    bool InitPrint(int32_t styleID, const QString& mode, QString& source, QString& title);
    // The run of the style on the kept records (the source's on the first run); false, with
    // a message, when the style is gone.
    bool RunResultsPipeline(bool sizeWindow);
    bool ShowResultsPage(int32_t page, bool sizeWindow);
    // The long sheet drawn on the page picture from the sheet's height `top` down (twips).
    void DrawWholeReport(double top);
    // The quick print: the run's pages, or the sheet and the summary cut into pages.
    void mnuPrint_Click();
    void mnuRename_Click();
    void mnuRefresh_Click();

    // Edits a rich-text value (the plain text, character 8, the RTF; or plain text only)
    // under the caption; the caller shows the window modally. Always true.
    bool InitRTF(const QString& text, const QString& title);

    // "totals", "print" or "rtf" once InitTotals, InitPrint or InitRTF ran; it chooses the
    // layout.
    QString WindowKind;
    QString ResultMode;
    int32_t StyleID = 0;
    int32_t StyleIndex = -1;
    QString RecordSource;
    int32_t StyleFormID = 0;
    int32_t KeptRecordCount = 0;
    std::vector<int32_t> KeptRecordIDs;
    double BorderWidth = 0, BorderHeight = 0;
    double PageWidth = 0, PageHeight = 0;
    // The slide shown, and the long sheet's height (twips).
    int32_t SlidePage = 0;
    double SheetHeight = 0;

    ui::PictureBox OutPic{this, "OutPic"};
    ui::VScrollBar VScroll1{this, "VScroll1"};
    ui::TextBox TotalsText{this, "TotalsText"};
    ui::Menu mnuSummary{this, "mnuSummary", "Summary"};
    ui::Menu mnuRename{&mnuSummary, "mnuRename", "Rename..."};
    ui::Menu mnuPrint{&mnuSummary, "mnuPrint", "Quick Print"};
    ui::Menu mnuRefresh{&mnuSummary, "mnuRefresh", "Refresh"};
    ui::Menu mnuClose{&mnuSummary, "mnuClose", "Quit"};

    // The rich-text kind: the value after OK; Cancel's tag stays "1" unless OK was pressed.
    QString EditedText;
    // The shared rich-text box, as the main window and the record window carry it.
    ui::PictureBox RTBox{this, "RTBox"};
    ui::ComboBox RTBoxFontName{&RTBox, "RTBoxFontName"};
    ui::ComboBox RTBoxFontSize{&RTBox, "RTBoxFontSize"};
    ui::Toolbar RTBoxBar{&RTBox, "RTBoxBar"};
    ui::PictureBox RTBoxCols{&RTBox, "RTBoxCols"};
    ui::Toolbar RTBoxBar2{&RTBox, "RTBoxBar2"};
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

    void Form_Resize() override;

protected:
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    // Where each part of the long sheet starts: the title at 0, then every record, then the
    // summary; the last entry is the sheet's height.
    std::vector<double> m_sheetTops;
    double m_titleHeight = 0, m_summaryHeight = 0;
    void PaintSlide(int32_t page, double height);
};

// The shared rich-text box of the record windows, which the editor's strip uses.
struct SlideRichTextHooks {
    // Fills, lays out and shows the strip for the box, makes the box its target, refreshes
    // and enables it.
    std::function<void(ui::RichTextBox& box, ui::Window& window)> Prepare;
    std::function<void(ui::Window& window)> Place;
    std::function<void()> Refresh;
    std::function<void(const QString& key, int value)> ToolbarClick;
    std::function<void(int button, double x)> ColourButton;
    std::function<void()> FontNameChange;
    std::function<void()> FontSizeChange;
};
SlideRichTextHooks& SlideRichTextCalls();

// The one query-results window, loaded on first use.
SlideForm& SlideFormWindow();
// Removes it without further ado (a test's fresh start).
void DiscardSlideForm();
// The window's title for a source when none is given: by the source's kind.
QString ResultsTitle(const QString& source);
// Opens the results window on the style's records (ShowQueryResults of the print actions).
bool ShowQueryResultsWindow(int32_t styleID, const QString& mode, QString& source, ActionContext& context);

// The rich-text editor on the value, titled with the field's name; locked when the user may
// not change it. The edited value; ok false after Cancel or the close box.
QString EditRichTextValue(const QString& caption, const QString& text, bool readOnly, bool& ok);
