#pragma once
// The main window: menus, the folder tree, the record grids, the record pane with its
// element control arrays, the report lists, the status bar, the user button bar, the debug
// panel and the timers. Its preparation, texts, work mode and no-database state are in
// their own files; other parts give the controls their behaviour.
#include "windows/mainwin/main_pane.h"
#include "platform/ui/calendar.h"
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"

#include <memory>

class MainForm : public ui::Window {
public:
    MainForm();
    ~MainForm() override;

    // --- menus ---
    ui::Menu mnuFile{this, "mnuFile", "File"};
    ui::MenuArray mnuFile2{&mnuFile, "mnuFile2", "New"};
    ui::MenuArray mnuImEx{&mnuFile, "mnuImEx", "Import"};
    ui::Menu mnuPrint{&mnuFile, "mnuPrint", "Print"};
    ui::Menu mnuUpdate{&mnuFile, "mnuUpdate", "Update"};
    ui::Menu mnuLine3{&mnuFile, "mnuLine3", "-"};
    ui::MenuArray mnuDBOpt{&mnuFile, "mnuDBOpt", "Database"};
    ui::Menu mnuRecentLine1{&mnuFile, "mnuRecentLine1", "-"};
    ui::MenuArray mnuRecent{&mnuFile, "mnuRecent", "1"};
    ui::Menu mnuRecentLine2{&mnuFile, "mnuRecentLine2", "-"};
    ui::MenuArray mnuQuit{&mnuFile, "mnuQuit", "Switch user"};
    std::unique_ptr<ui::MenuArray> mnuIm2;
    std::unique_ptr<ui::MenuArray> mnuEx2;
    // The wizard's entry below "New database...".
    std::unique_ptr<ui::Menu> mnuNewDBWizard;

    ui::Menu mnuAdd{this, "mnuAdd", "Add"};
    ui::MenuArray mnuAddRec2{&mnuAdd, "mnuAddRec2", "Record"};
    ui::Menu mnuLine4273{&mnuAdd, "mnuLine4273", "-"};
    ui::MenuArray mnuAddFolder{&mnuAdd, "mnuAddFolder", "Folder"};
    ui::Menu mnuSpecFolderMenu{&mnuAdd, "mnuSpecFolderMenu", "Special folder"};
    ui::MenuArray mnuSpecFolder{&mnuSpecFolderMenu, "mnuSpecFolder", "Query"};
    // The wizard's entry below the new-folder entry.
    std::unique_ptr<ui::Menu> mnuFolderWizard;

    ui::Menu mnuRecord{this, "mnuRecord", "Record"};
    ui::MenuArray mnuRecUserOp{&mnuRecord, "mnuRecUserOp", "-"};
    ui::Menu mnuMainField{&mnuRecord, "mnuMainField", "Main field"};
    ui::MenuArray mnuMainField2{&mnuMainField, "mnuMainField2", "-"};
    ui::Menu mnuLine6302{&mnuRecord, "mnuLine6302", "-"};
    ui::Menu mnuAddFiles{&mnuRecord, "mnuAddFiles", "Add files"};
    ui::Menu mnuAtts{&mnuRecord, "mnuAtts", "Files"};
    ui::Menu mnuAttMan{&mnuAtts, "mnuAttMan", "File manager"};
    ui::Menu mnuLine34555{&mnuAtts, "mnuLine34555", "-"};
    ui::MenuArray mnuAtt2{&mnuAtts, "mnuAtt2", "-"};
    ui::Menu mnuLine0285{&mnuRecord, "mnuLine0285", "-"};
    ui::Menu mnuAddLink{&mnuRecord, "mnuAddLink", "Add link"};
    ui::Menu mnuRecLinks{&mnuRecord, "mnuRecLinks", "Links"};
    ui::MenuArray mnuRecLinks2{&mnuRecLinks, "mnuRecLinks2", "-"};
    ui::Menu mnuLine345{&mnuRecLinks, "mnuLine345", "-"};
    ui::Menu mnuRecLinkDel{&mnuRecLinks, "mnuRecLinkDel", "Delete link"};
    ui::Menu mnuLine54123{&mnuRecord, "mnuLine54123", "-"};
    ui::MenuArray mnuRecOp{&mnuRecord, "mnuRecOp", "Open"};

    ui::Menu mnuFolder{this, "mnuFolder", "Folder"};
    ui::Menu mnuFolderAdd{&mnuFolder, "mnuFolderAdd", "Add"};
    ui::MenuArray mnuFolderAdd2{&mnuFolderAdd, "mnuFolderAdd2", "Folder"};
    ui::Menu mnuFolderAddLine{&mnuFolder, "mnuFolderAddLine", "-"};
    ui::Menu mnuListView1{&mnuFolder, "mnuListView1", "Record list"};
    ui::MenuArray mnuLV_TS{&mnuListView1, "mnuLV_TS", "Style"};
    ui::MenuArray mnuTS_Conf{&mnuListView1, "mnuTS_Conf", "-"};
    ui::Menu mnuFolderLayout{&mnuFolder, "mnuFolderLayout", "Layout"};
    ui::MenuArray mnuFolderLayout2{&mnuFolderLayout, "mnuFolderLayout2", "Layout"};
    ui::Menu mnuSort{&mnuFolder, "mnuSort", "Sort"};
    ui::Menu mnuFind{&mnuFolder, "mnuFind", "Find"};
    ui::MenuArray mnuSubRoot{&mnuFolder, "mnuSubRoot", "-"};
    ui::Menu mnuSubRootSortMenu{&mnuFolder, "mnuSubRootSortMenu", "Sort folders"};
    ui::MenuArray mnuSubRootSort{&mnuSubRootSortMenu, "mnuSubRootSort", "By name"};
    ui::MenuArray mnuRootAct{&mnuFolder, "mnuRootAct", "-"};

    ui::Menu mnuMod{this, "mnuMod", "Design"};
    ui::MenuArray mnuDesigner{&mnuMod, "mnuDesigner", "Editor"};
    ui::Menu mnuDesignerOutputs{&mnuMod, "mnuDesignerOutputs", "Outputs"};
    ui::MenuArray mnuDesigner2{&mnuDesignerOutputs, "mnuDesigner2", "Output"};
    ui::Menu mnuDesignerParsers{&mnuMod, "mnuDesignerParsers", "Parsers"};
    ui::MenuArray mnuDesigner3{&mnuDesignerParsers, "mnuDesigner3", "Parser"};

    ui::Menu mnuREp{this, "mnuREp", "Reports"};
    ui::MenuArray mnuRep2{&mnuREp, "mnuRep2", "-"};
    ui::MenuArray mnuRepM{&mnuREp, "mnuRepM", "-"};

    ui::Menu mnuView{this, "mnuView", "View"};
    ui::MenuArray mnuView2{&mnuView, "mnuView2", "Folders"};
    ui::MenuArray mnuViewAdv{&mnuView, "mnuViewAdv", "-"};
    ui::Menu mnuCharSet{&mnuView, "mnuCharSet", "Character set"};
    ui::MenuArray mnuCharSet2{&mnuCharSet, "mnuCharSet2", "Western"};
    ui::Menu mnuLang{&mnuView, "mnuLang", "Language"};
    ui::MenuArray mnuLang2{&mnuLang, "mnuLang2", "English"};

    // The user menus of a packaged application, hidden until built.
    ui::Menu mnuMyMenu{this, "mnuMyMenu", "Menu"};
    ui::MenuArray mnuMyMenu2{&mnuMyMenu, "mnuMyMenu2", "-"};
    ui::Menu mnuMyMenu3{this, "mnuMyMenu3", "Menu"};
    ui::MenuArray mnuMyMenu4{&mnuMyMenu3, "mnuMyMenu4", "-"};
    ui::Menu mnuMyMenu5{this, "mnuMyMenu5", "Menu"};
    ui::MenuArray mnuMyMenu6{&mnuMyMenu5, "mnuMyMenu6", "-"};

    ui::Menu mnuHelp{this, "mnuHelp", "Help"};
    ui::MenuArray mnuHelp2{&mnuHelp, "mnuHelp2", "Help"};

    // Pop-up parents: never on the menu bar.
    ui::Menu mnuElPopup{this, "mnuElPopup", "Element"};
    ui::MenuArray mnuComboN{&mnuElPopup, "mnuComboN", "New"};
    ui::MenuArray mnuCombo{&mnuElPopup, "mnuCombo", "Cut"};
    ui::MenuArray mnuButt{&mnuElPopup, "mnuButt", "Use"};
    ui::Menu mnuMrMove{&mnuElPopup, "mnuMrMove", "Move"};
    ui::MenuArray mnuMrMove2{&mnuMrMove, "mnuMrMove2", "2nd mmr field"};
    ui::Menu mnPic{this, "mnPic", "Picture"};
    ui::Menu mnuPicChange{&mnPic, "mnuPicChange", "Change"};
    ui::Menu mnuPicFullsize{&mnPic, "mnuPicFullsize", "Full size"};
    ui::Menu mnuPicEdit{&mnPic, "mnuPicEdit", "Edit"};
    ui::Menu mnuPicJPG{&mnPic, "mnuPicJPG", "JPEG"};
    ui::Menu mnuPicDelete{&mnPic, "mnuPicDelete", "Delete"};
    ui::Menu mnuPicScan{&mnPic, "mnuPicScan", "Scan"};
    ui::Menu mnuPicClip{&mnPic, "mnuPicClip", "Paste"};
    ui::Menu mnuPicClipTo{&mnPic, "mnuPicClipTo", "Copy"};
    // The drop-down menu of the user button bars, also the list choice of scripts.
    ui::Menu ubDropDown{this, "ubDropDown", "-"};
    ui::MenuArray ubMenuItem{&ubDropDown, "ubMenuItem", "-"};

    // --- panes ---
    // The user button bars (0 the database's, 1 the folder's, 2 the query results') and
    // their hidden buffers, three looks tall.
    ui::ControlArray<ui::PictureBox> ubBackPic{this, "ubBackPic", 0};
    ui::ControlArray<ui::PictureBox> ubPic{this, "ubPic", 0};
    ui::PictureBox RootsPic{this, "RootsPic"};
    ui::PictureBox LinePic{this, "LinePic"};  // the insertion line of a folder drag
    ui::PictureBox FormTreePic{this, "FormTreePic"};
    ui::TreeView MainList{this, "MainList"};
    ui::WebView TreeWB{this, "TreeWB"};
    ui::PictureBox RootInfPic{this, "RootInfPic"};
    ui::WebView RootWB{&RootsPic, "RootWB"};
    ui::Grid MainGrid{this, "MainGrid"};
    ui::CommandButton MainGridNewButt{this, "MainGridNewButt"};
    ui::Label RecNLab{&RootInfPic, "RecNLab"};
    ui::PictureBox ReportPic{this, "ReportPic"};
    ui::Grid ReportList{this, "ReportList"};
    ui::PictureBox MReportPic{this, "MReportPic"};
    // At the right of the result list's head, which the folder view places it in.
    ui::ControlArray<ui::CommandButton> RefreshRepButt{&MReportPic, "RefreshRepButt", 0};
    ui::Grid MReportList{this, "MReportList"};
    // The totals line of a query result, in the result list's head.
    ui::TextBox RepTotalsText{&MReportPic, "RepTotalsText"};
    // The record pane: the form host with its viewport, canvas, scroll bars and element
    // control arrays.
    MainPane Pane{this};
    ui::PictureBox& BackPic = Pane.BackPic;
    ui::PictureBox& MainPic = Pane.MainPic;
    ui::VScrollBar& VScroll1 = Pane.VScroll1;
    ui::HScrollBar& HScroll1 = Pane.HScroll1;
    // The record bar, its buttons and its access text; the hidden buffer of the buttons' looks.
    ui::PictureBox RecordBarPic{&Pane.BackPic, "RecordBarPic"};
    ui::PictureBox RecLinkPic{&RecordBarPic, "RecLinkPic"};
    ui::Label RecInfoLab{&RecordBarPic, "RecInfoLab"};
    ui::Label RecRefreshLab{&RecordBarPic, "RecRefreshLab"};
    ui::PictureBox RecBarBkPic{this, "RecBarBkPic"};
    ui::PictureBox ccErrPic{this, "ccErrPic"};
    ui::ControlArray<ui::CommandButton> ccErrButt{&ccErrPic, "ccErrButt", 0};
    ui::PictureBox RootChartPic{&RootsPic, "RootChartPic"};
    ui::ControlArray<ui::Label> RootChartLab{&RootChartPic, "RootChartLab", 0};
    ui::ControlArray<ui::CommandButton> RootChartButt{&RootChartPic, "RootChartButt", 0};
    ui::ControlArray<ui::ComboBox> RootChartCombo{&RootChartPic, "RootChartCombo", 0};
    ui::ControlArray<ui::TextBox> RootChartText{&RootChartPic, "RootChartText", 0};
    // A calendar folder's calendar and its date navigator.
    ui::Calendar xCal{&RootsPic, "xCal"};
    ui::DateNavigator xDates{&RootsPic, "xDates"};
    // Set once a calendar folder has shown its first view: later ones keep the user's view.
    bool CalendarViewSet = false;
    ui::ControlArray<ui::PictureBox> DragPic{this, "DragPic", 0};
    ui::PictureBox PleaseWaitPic{this, "PleaseWaitPic"};
    // The progress line: its bar and text inside the panel.
    ui::ProgressBar PleaseWaitBar{&PleaseWaitPic, "PleaseWaitBar"};
    ui::Label PleaseWaitText{&PleaseWaitPic, "PleaseWaitText"};
    ui::PictureBox MainStatus{this, "MainStatus"};
    ui::ControlArray<ui::Label> StatusLab{&MainStatus, "StatusLab", 0};
    // The notification panel: its text and links (0 the entry's link, 1 hide all, 2 hide,
    // 3 show next).
    ui::PictureBox NotifyPic{this, "NotifyPic"};
    ui::TextBox NotifyText{&NotifyPic, "NotifyText"};
    ui::ControlArray<ui::Label> NotifyLab{&NotifyPic, "NotifyLab", 0};
    // The strip at the foot that shows a scan is awaited; a click offers to stop waiting.
    ui::PictureBox scanPic{this, "scanPic"};
    ui::ControlArray<ui::TextBox> IPCText{this, "IPCText", 0};
    // Hidden: scripts hand their results back by setting its text.
    ui::TextBox VBScriptResultText{this, "VBScriptResultText"};
    ui::PictureBox IcoPic{this, "IcoPic"};
    ui::PictureBox BuffPic{this, "BuffPic"};
    ui::PictureBox RealBufferPic{this, "RealBufferPic"};

    // The developer panel.
    ui::PictureBox DebugFrame{this, "DebugFrame"};
    ui::Label DebugDragLab{&DebugFrame, "DebugDragLab"};
    ui::CommandButton DebugMinButt{&DebugFrame, "DebugMinButt"};
    ui::CommandButton DebugRestoreButt{&DebugFrame, "DebugRestoreButt"};
    ui::CommandButton DebugCloseButt{&DebugFrame, "DebugCloseButt"};
    // The IDs of the record (0), folder (1) and form (2) shown; the marks that "-empty" keeps
    // the record (0) and the folder (1).
    ui::ControlArray<ui::Label> DebugLab{&DebugFrame, "DebugLab", 0};
    ui::ControlArray<ui::CheckBox> DebugCheck{&DebugFrame, "DebugCheck", 0};
    // 0 copy the database, 1 go to a record, 2 a typed command, 3 list a closed file's records.
    ui::ControlArray<ui::CommandButton> DebugButt{&DebugFrame, "DebugButt", 0};
    // Writes the forms' texts to a file.
    ui::CommandButton Command1{&DebugFrame, "Command1"};
    // Where the last press on the developer panel's or the review-pause panel's strip was.
    int32_t DebugDragX = 0;
    int32_t DebugDragY = 0;

    // The review-pause panel: its tag is the answer, "0" OK, "1" not OK, empty while waiting.
    ui::PictureBox ReviewPausePic{this, "ReviewPausePic"};
    ui::Label ReviewPauseLab{&ReviewPausePic, "ReviewPauseLab"};
    ui::ControlArray<ui::CommandButton> ReviewPauseButt{&ReviewPausePic, "ReviewPauseButt", 0};
    // Hidden: the source of the file drag a press on the bare window starts.
    ui::PictureBox qPic{this, "qPic"};

    // Element control arrays of the record pane (the pane's own).
    ui::ControlArray<ui::PictureBox>& ComboPic = Pane.ComboPic;
    ui::ControlArray<ui::TextBox>& SomeText = Pane.SomeText;
    ui::ControlArray<ui::TextBox>& SomeTextM = Pane.SomeTextM;
    ui::ControlArray<ui::ComboBox>& SomeCombo = Pane.SomeCombo;

    // The shared rich-text toolbar strip, serving the rich-text box that has the focus.
    ui::PictureBox RTBox{this, "RTBox"};
    ui::ComboBox RTBoxFontName{&RTBox, "RTBoxFontName"};
    ui::ComboBox RTBoxFontSize{&RTBox, "RTBoxFontSize"};
    ui::Toolbar RTBoxBar{&RTBox, "RTBoxBar"};
    ui::PictureBox RTBoxCols{&RTBox, "RTBoxCols"};
    ui::Toolbar RTBoxBar2{&RTBox, "RTBoxBar2"};

    ui::ImageList MenuIm{this, "MenuIm"};
    ui::ImageList StatusIm{this, "StatusIm"};

    ui::TimerControl animTimer{this, "animTimer"};
    ui::TimerControl SecTimer{this, "SecTimer"};
    ui::TimerControl ksTimer{this, "ksTimer"};
    ui::TimerControl PopupClickTimer{this, "PopupClickTimer"};
    ui::TimerControl netProcessBufferTimer{this, "netProcessBufferTimer"};
    ui::TimerControl NetTimer{this, "NetTimer"};
    ui::TimerControl TimersTimer{this, "TimersTimer"};
    ui::TimerControl RootHTMLTimer{this, "RootHTMLTimer"};
    ui::TimerControl scanTimer{this, "scanTimer"};

    // Lays the panes out for the window's size.
    void DoFormResize();
    void SetFormSizeToINI();
    void SetViewMenu();
    void PopUpRecordMenu(int16_t button, bool onlyVisibility);
    void UpdateStatusLabs();
    // Shows the current record again in the record pane.
    void UpdateFormRecord();
    // Nothing watches folders for new files: StartWatching does nothing and GetDestination
    // answers an empty text at once.
    void StartWatching() {}
    QString GetDestination(const QString&) { return QString(); }
    ui::Color GetButtonFaceColor();
    void DrawUserButtonBar(int16_t bar);
    void DrawRecordBarButtons();
    void RestoreTreeExpansion();
    // Paints a bar across its width in the button-face colour with an etched top line.
    void DrawBar(ui::PictureBox& bar, ui::Color colour);

    int32_t ResizeCount = 0;      // resize events since the window was made
    bool RecordBarDrawn = false;  // the record bar's buttons are drawn once per run

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_MouseDown(int button, int shift, double x, double y) override;

private:
    void WireHandlers();
    void ubPic_KeyPress(int index, int& keyAscii);
};

// The one main window, loaded on first use.
MainForm& MainWindow();
// True once the main window exists (without creating it).
bool MainWindowLoaded();
// Removes the main window without its closing sequence (a test's fresh start).
void DiscardMainWindow();
