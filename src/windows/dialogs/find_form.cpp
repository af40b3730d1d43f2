/*
 * Searches the records under a folder for words, lists the hits in a grid, and lets the user
 * replace the text, report on the hits or open them. ShowFindDialog fills the controls and sets
 * InitOnActivate, on which Form_Activate styles the grid; StartButt_Click then copies the controls
 * into Search, walks the folder and passes each record to SearchOne. Replace works on the listed
 * rows with the Search state of the last run, so a search has to come first. The matched passages
 * are kept in FoundTextsStore, outside the window, where FindResultText looks them up by record
 * ID. The caption of StartButt doubles as the running flag, which is how a search is stopped.
 */
#include "windows/dialogs/find_form.h"
#include "startup/event_report.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/element_list.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_store.h"
#include "data/record_title.h"
#include "engine/model/root_element.h"
#include "engine/model/root_walk.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "windows/dialogs/dialog_launchers.h"
#include "grids/table_styles.h"
#include "windows/dialogs/main_window_links.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "engine/users/abilities.h"
#include "engine/users/help_access.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

namespace {

constexpr int kEnter = 13;
// Number of grid rows at which a search stops. The message in SearchOne spells out the same 1000,
// so the two have to change together.
constexpr int kResultLimit = 1000;
// ID under which the results grid's style is looked up among the database's table styles;
// FindGrid_RightClick edits that same entry.
constexpr int32_t kResultsStyleID = 1002;

// A parameter string with the record ID as key and the found passage as value. It is cleared
// together with the grid rows, so that it holds no passages of an earlier search.
QString FoundTextsStore;

// Forms with ID 0 and forms that are the print layout of another are left out. The count and the
// filling of FormsCombo both use this test; if they differed, the fixed choice of entry 1 for a
// single form could go wrong.
bool IsListedForm(const FormDef& form)
{
    return form.ID != 0 && form.PrintLayoutOf == 0;
}

int CountListedForms()
{
    const ModelState& m = Model();
    int n = 0;
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i)
        if (IsListedForm(m.Forms[i]))
            ++n;
    return n;
}

// The folder's names from the top folder down, as the folder button shows them.
QString FolderPath(int32_t id)
{
    QStringList names;
    // Climbs from the folder to its parent, putting each name in front, until the top folder is
    // reached. The guard ends the climb after 129 folders, so parents that point at each other in
    // a circle cannot hang it. A folder that fails to load cuts the path short there, and an ID
    // below kTopRootID gives an empty path.
    for (int guard = 0; id >= kTopRootID && guard < 129; ++guard) {
        RootData root;
        if (!LoadRootData(id, root))
            break;
        names.prepend(root.Name);
        if (id == kTopRootID)
            break;
        id = root.ParentID;
    }
    return names.join(QStringLiteral(" \\ "));
}

void ResetFoundTexts()
{
    FoundTextsStore.clear();
}

}  // namespace

// Ties the clearing of the passages to the kResetWindows reset.
ZYM_REGISTER_RESET(kResetWindows, ResetFoundTexts)

QString FindResultText(int32_t recordID)
{
    return GetPar(FoundTextsStore, QString::number(recordID));
}

FindForm::FindForm() : ui::Window(QStringLiteral("FindForm"))
{
    // Element 0 of each array comes with its declaration; Load(1) adds the second, which Form_Load
    // captions and places.
    FindLab.Load(1);
    AndOrItem.Load(1);
    ReplaceItem.Load(1);
    StartButt.Click = [this] { StartButt_Click(); };
    // Hiding keeps the results for the next showing. It also ends a running search, whose loop
    // tests Visible().
    CancelButt.Click = [this] { Hide(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("records_find.htm")); };
    ReportButt.Click = [this] { ReportButt_Click(); };
    ReplaceCheck.Click = [this] { SetElements(); };
    FormsCombo.Click = [this] { FormsCombo_Click(); };
    FolderButt.Click = [this] { FolderButt_Click(); };
    FolderButt2.Click = [this] { FolderButt2_Click(); };
    AndOrButt.Click = [this] { PopupMenu(AndOrMenu); };
    ReplaceButt.Click = [this] { PopupMenu(ReplaceMenu); };
    // The item's caption is the very text put into the find box, so AND and OR are not translated
    // in Form_Load.
    AndOrItem.Click = [this](int i) { AndOr(AndOrItem(i).Caption()); };
    ReplaceItem.Click = [this](int i) { Replace(i == 0 ? QStringLiteral("all") : QStringLiteral("sel")); };
    WhatText.KeyPress = [this](int& key) {
        if (key != kEnter)
            return;
        // Zeroing the key swallows the Enter, so the text box does not handle it as well.
        key = 0;
        StartButt_Click();
    };
    FindGrid.DblClick = [this] { FindGrid_DblClick(); };
    FindGrid.KeyPress = [this](int& key) {
        if (key != kEnter)
            return;
        key = 0;
        DialogMainWindowCalls().GridRowChange(FindGrid);
    };
    FindGrid.MouseUp = [this](int button, int, double, double) {
        if (button == ui::vbRightButton)
            FindGrid_RightClick();
    };
}

void FindForm::Form_Load()
{
    SetCaption(GetText(450, 0));
    FindLab(0).SetCaption(GetText(450, 1));
    ReplaceCheck.SetCaption(GetText(452, 0));
    FindLab(1).SetCaption(GetText(452, 1));
    ReplaceButt.SetCaption(GetText(452, 0) + QStringLiteral("..."));
    FindFrame1.SetCaption(GetText(455, 0));
    FolderLab.SetCaption(GetText(455, 4));
    FolderButt2.SetCaption(GetText(456, 0));
    SubDirCheck.SetCaption(GetText(455, 5));
    FindLab2.SetCaption(GetText(455, 1));
    FindLab4.SetCaption(GetText(455, 3));
    FindFrame2.SetCaption(GetText(450, 2));
    WholeCheck.SetCaption(GetText(450, 3));
    CaseCheck.SetCaption(GetText(450, 4));
    FindILab.SetCaption(GetText(469, 1));
    StartButt.SetCaption(GetText(465, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
    ReportButt.SetCaption(GetText(459, 0));
    AndOrButt.SetCaption(QStringLiteral("AND/OR"));
    AndOrMenu.SetVisible(false);
    ReplaceMenu.SetVisible(false);
    AndOrItem(0).SetCaption(QStringLiteral("AND"));
    AndOrItem(1).SetCaption(QStringLiteral("OR"));
    ReplaceItem(0).SetCaption(GetText(452, 2));
    ReplaceItem(1).SetCaption(GetText(452, 3));
    SubDirCheck.SetValue(ui::vbChecked);
    WhatText.SetText(QString());
    ReportButt.SetEnabled(false);
    CancelButt.SetCancel(true);
    // The designed places; SetElements and the resize arrange the rest.
    FindLab(0).Move(120, 150, 1500, 255);
    WhatText.Move(1680, 120, 5000, 315);
    AndOrButt.SetWidth(1100);
    AndOrButt.SetHeight(315);
    FindLab(1).Move(120, 570, 1500, 255);
    ReplaceText.Move(1680, 540, 5000, 315);
    ReplaceButt.SetWidth(1400);
    ReplaceButt.SetHeight(375);
    FindFrame1.Move(120, 1000, 6000, 1800);
    FolderLab.Move(120, 300, 1400, 255);
    FolderButt.Move(1560, 270, 3000, 315);
    FolderButt2.SetWidth(900);
    SubDirCheck.Move(1560, 660, 3000, 255);
    FindLab2.Move(120, 1020, 1400, 255);
    FormsCombo.Move(1560, 990, 3000, 315);
    FormsCombo.SetStyle(2);
    FindLab4.Move(120, 1410, 1400, 255);
    FieldsCombo.Move(1560, 1380, 3000, 315);
    FieldsCombo.SetStyle(2);
    FindFrame2.SetWidth(2200);
    FindFrame2.SetHeight(1800);
    WholeCheck.Move(120, 300, 1900, 255);
    CaseCheck.Move(120, 660, 1900, 255);
    ReplaceCheck.Move(120, 1020, 1900, 255);
    FindILab.SetWidth(3000);
    FindILab.SetHeight(255);
    FindNLab.SetWidth(4000);
    FindNLab.SetHeight(255);
    FindNLab.SetAlignment(1);
    // The shared size comes first; ReportButt gets its larger width after the loop, which would
    // otherwise overwrite it.
    for (ui::CommandButton* b : {&StartButt, &CancelButt, &HelpButt, &ReportButt}) {
        b->SetWidth(1335);
        b->SetHeight(375);
    }
    ReportButt.SetWidth(2000);
    // Centres the window: on a screen 19200 wide the left edge lands at (19200 - 10000) / 2 =
    // 4600.
    Move((ui::ScreenWidth() - 10000) / 2, (ui::ScreenHeight() - 8000) / 2, 10000, 8000);
}

void FindForm::SetElements()
{
    // Entry 0 of FormsCombo stands for all forms. With fewer than two listed forms there is
    // nothing to choose, so the combo is fixed on entry 1, the single form, if there is one.
    if (CountListedForms() < 2) {
        if (FormsCombo.ListCount() > 1)
            FormsCombo.SetListIndex(1);
        FormsCombo.SetEnabled(false);
    } else {
        if (FormsCombo.ListCount() > 0)
            FormsCombo.SetListIndex(0);
        FormsCombo.SetEnabled(true);
    }
    const bool replacing = ReplaceCheck.Value() == ui::vbChecked;
    ReplaceText.SetVisible(replacing);
    FindLab(1).SetVisible(replacing);
    ReplaceButt.SetVisible(replacing);
    // The frames move up when the replace line is hidden. With the designed sizes the line above
    // ends at 540 + 315 = 855 or 120 + 315 = 435, so the frames start at 955 or 535 and the grid,
    // 1800 + 290 further down, at 3045 or 2625.
    const double below =
        replacing ? ReplaceText.Top() + ReplaceText.Height() : WhatText.Top() + WhatText.Height();
    FindFrame1.SetTop(below + 100);
    FindFrame2.SetTop(FindFrame1.Top());
    FindGrid.SetTop(FindFrame1.Top() + FindFrame1.Height() + 290);
    FindNLab.SetTop(FindGrid.Top() - FindNLab.Height());
    FindILab.SetTop(FindGrid.Top() - FindILab.Height());
    FindLab4.SetTop(FieldsCombo.Top());
    // Comes last because the resize computes the grid's height and the button row from the grid
    // top set above.
    Form_Resize();
}

void FindForm::Form_Resize()
{
    // Differences turn negative in a small window; sizes and positions that could do so are held
    // at zero.
    const auto zero = [](double v) { return std::max(v, 0.0); };
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    // The button row sits at the bottom edge but never above the top of the grid, however low the
    // window gets.
    const double rowTop = std::max(h - HelpButt.Height() - 80, FindGrid.Top());
    // Lays the buttons out from the right edge inwards with gaps of 120. At a width of 10000,
    // CancelButt of 1335 starts at 9880 - 1335 = 8545, and HelpButt ends at 8425.
    double right = w - 120;
    for (ui::CommandButton* b : {&CancelButt, &HelpButt, &StartButt, &ReplaceButt}) {
        b->Move(right - b->Width(), rowTop);
        right -= b->Width() + 120;
    }
    ReportButt.Move(FindGrid.Left() > 0 ? FindGrid.Left() : 120, rowTop);
    FindFrame2.SetLeft(zero(w - 120 - FindFrame2.Width()));
    FindGrid.Move(120, FindGrid.Top(), zero(w - 120 - 120), zero(rowTop - 80 - FindGrid.Top()));
    WhatText.SetWidth(zero(w - WhatText.Left() - AndOrButt.Width() - 200));
    AndOrButt.Move(WhatText.Left() + WhatText.Width() + 100, WhatText.Top());
    ReplaceText.SetWidth(WhatText.Width());
    // Each step from here uses the one before it, so the order matters. At a window width of 10000
    // the frame gets 7460, FolderButt 7460 - 1560 - 900 - 300 = 4700, FolderButt2 starts at 1560 +
    // 4700 + 140 = 6400, and the combos get 6400 + 900 - 1560 = 5740, ending flush with
    // FolderButt2.
    FindFrame1.SetWidth(zero(w - 120 - FindFrame1.Left() - FindFrame2.Width() - 100));
    FolderButt.SetWidth(zero(FindFrame1.Width() - FolderButt.Left() - FolderButt2.Width() - 300));
    FolderButt2.Move(FolderButt.Left() + FolderButt.Width() + 140, FolderButt.Top(), FolderButt2.Width(),
                     FolderButt.Height());
    FormsCombo.SetWidth(zero(FolderButt2.Left() + FolderButt2.Width() - FormsCombo.Left()));
    FieldsCombo.SetWidth(FormsCombo.Width());
    FindNLab.SetLeft(zero(FindGrid.Left() + FindGrid.Width() - 100 - FindNLab.Width()));
    FindILab.SetLeft(FindGrid.Left());
}

// Rebuilds the field list for the chosen form. The all-fields entry carries -1, the value
// StartButt_Click passes on as the field filter.
void FindForm::FormsCombo_Click()
{
    FieldsCombo.Clear();
    FieldsCombo.AddItem(GetText(460, 0));
    FieldsCombo.SetItemData(0, -1);
    const int at = FormsCombo.ListIndex();
    // Fields belong to one form, so with all forms chosen, or nothing selected, only the
    // all-fields entry remains and the combo is disabled.
    if (at <= 0) {
        FieldsCombo.SetListIndex(0);
        FieldsCombo.SetEnabled(false);
        return;
    }
    FieldsCombo.SetEnabled(true);
    // The form's fields go before the all-fields entry.
    FieldsCombo.Clear();
    FillElementList(FieldsCombo, FormsCombo.ItemData(at), -1, false, false);
    FieldsCombo.AddItem(GetText(460, 0));
    // NewIndex gives the place where the entry just added ended up, so the -1 lands on it and not
    // on one of the fields.
    FieldsCombo.SetItemData(FieldsCombo.NewIndex(), -1);
    FieldsCombo.SetListIndex(FieldsCombo.ListCount() - 1);
}

void FindForm::FolderButt_Click()
{
    // The button's Tag holds the folder ID as digits and is what the search reads; the caption
    // only shows the path.
    const auto current = ClampedInt32(ValD(FolderButt.Tag()));
    const int32_t chosen = SelectRoot(current, QString(), true, false, QString());
    FolderButt.SetTag(QString::number(chosen));
    FolderButt.SetCaption(FolderPath(chosen));
}

void FindForm::FolderButt2_Click()
{
    FolderButt.SetTag(QString::number(kTopRootID));
    FolderButt.SetCaption(FolderPath(kTopRootID));
    // The top folder together with its subfolders widens the search to the whole tree, so the box
    // is ticked again even if the user had cleared it.
    SubDirCheck.SetValue(ui::vbChecked);
}

void FindForm::AndOr(const QString& op)
{
    const QString text = WhatText.Text();
    const int start = WhatText.SelStart();
    const int length = WhatText.SelLength();
    // The operator replaces the selection, or goes in at the caret, with a space on both sides.
    // With "redblue", the caret at 3 and OR, the text becomes "red OR blue" and the caret moves to
    // 3 + 4 = 7, ready for typing.
    const QString inserted = QLatin1Char(' ') + op + QLatin1Char(' ');
    WhatText.SetText(text.left(start) + inserted + text.mid(start + length));
    WhatText.SetSelStart(start + static_cast<int>(inserted.size()));
    SafeSetFocus(WhatText);
}

bool FindForm::Running() const
{
    // Relies on the two captions in the text table being different: entry 1 shows during a search,
    // entry 0 otherwise.
    return StartButt.Caption() == GetText(465, 1);
}

QString FindForm::ResultsStyle() const
{
    return TableStyleOrBuiltIn(kResultsStyleID);
}

// Tests one record of the walk and, on a match, stores its passage and adds its row. An empty Line
// means no match.
void FindForm::SearchOne(RecordData& record)
{
    const RecordSearchResult result = SearchRecord(Search, record, false);
    if (result.Line.isEmpty())
        return;
    ++Search.RecordCount;
    // Stored before the row is added, so a FindResultText call made while the row is being filled
    // already finds the passage.
    SetPar(FoundTextsStore, QString::number(record.ID), result.Line);
    AddGridRowForRecord(FindGrid, record.ID);
    UpdateGridRowsOfRecord(FindGrid, record, -1);
    // Putting the idle caption back makes Running() false, so the loop in StartButt_Click ends
    // before it searches another record. Each match adds its row singly, which lets the test for
    // equality catch the limit.
    if (FindGrid.RowCount() == kResultLimit) {
        ShowMessage(ReplaceStar(GetText(467, 0), QStringLiteral("1000")), kMsgExclamation);
        StartButt.SetCaption(GetText(465, 0));
    }
}

void FindForm::StartButt_Click()
{
    // A click during a search only changes the caption. The search loop, still active further up
    // the call stack, sees this at its next record and finishes the run with its totals.
    if (Running()) {
        StartButt.SetCaption(GetText(465, 0));
        return;
    }
    const QString findText = WhatText.Text();
    if (findText.isEmpty())
        return;
    const int fieldAt = FieldsCombo.ListIndex();
    Search.FieldFilter = fieldAt >= 0 ? FieldsCombo.ItemData(fieldAt) : -1;
    const int formAt = FormsCombo.ListIndex();
    // The combo stores form IDs while the search filters by form index; -1 stands for all forms.
    Search.FormFilter = formAt <= 0 ? -1 : GetFormIndex(FormsCombo.ItemData(formAt));
    Search.MatchCase = CaseCheck.Value() == ui::vbChecked;
    StartFolderId = ClampedInt32(ValD(FolderButt.Tag()));
    IncludeSubfolders = SubDirCheck.Value() == ui::vbChecked;
    CutFindText(Search, findText);
    Search.WholeWord = WholeCheck.Value() == ui::vbChecked;
    Search.MatchCount = 0;
    Search.RecordCount = 0;
    FindGrid.RemoveAllRows();
    FoundTextsStore.clear();
    FindNLab.SetCaption(QString());
    StartButt.SetCaption(GetText(465, 1));
    // Painting stays off while rows pour in; it has to be switched on again after the loop or the
    // grid would stay stale.
    FindGrid.SetRedraw(false);
    RootDataEx walk;
    int32_t start = StartFolderId;
    bool recursive = IncludeSubfolders;
    // The first call, given the folder ID, sets up the walk, and its return value is dropped. The
    // calls in the loop pass 0 and deliver one record each until the ID is -1.
    RootWalkNext(walk, start, recursive);
    for (int32_t n = 1;; ++n) {
        int32_t next = 0;
        RecordData record = RootWalkNext(walk, next, recursive);
        // Three ways out: the window was hidden, the walk is at its end, or the caption was reset
        // by a second click or by the row limit. All are tested before the record is searched.
        if (!Visible() || record.ID == -1 || !Running())
            break;
        SearchOne(record);
        FindNLab.SetCaption(GetText(469, 2) + QString::number(n));
        // The total is not known in advance, so the bar runs round: record 250 shows 25, record
        // 999 shows 99.9, and record 1000 starts again at 0.
        StartupCalls().ShowProgress(QString::number((n % 1000) / 10.0),
                                    QStringLiteral("%1 - %2").arg(n).arg(walk.Root.Name), false);
    }
    FindGrid.SetRedraw(true);
    FindGrid.RefreshGrid();
    FindNLab.SetCaption(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(GetText(462, 0))
                            .arg(Search.MatchCount)
                            .arg(GetText(462, 1))
                            .arg(Search.RecordCount)
                            .arg(GetText(462, 2)));
    // Needed when the walk ran to its end by itself; otherwise the button would still count as
    // running and the next click would only stop it.
    StartButt.SetCaption(GetText(465, 0));
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    ReportButt.SetEnabled(FindGrid.RowCount() >= 1);
}

// Replaces the matches of the last search in all listed records or in the selected ones. A first
// pass sorts the records into editable and held, the user confirms the number, and a second pass
// makes the changes.
void FindForm::Replace(const QString& key)
{
    Search.ReplacementText = ReplaceText.Text();
    int32_t count = 0;
    std::vector<int32_t> ids;
    if (key == QLatin1String("all"))
        GetAllGridRecordIds(FindGrid, count, ids, true);
    else
        GetSelectedRecordIds(FindGrid, count, ids, true);
    // Trims the vector to the reported count, with a negative count taken as none.
    ids.resize(static_cast<size_t>(std::max(count, 0)));
    // Only records the user may change are offered for a replacement.
    std::vector<int32_t> editable;
    // A record with edits waiting in its record window is left to that window: stored
    // together, the edits could no longer be cancelled there.
    QStringList heldTitles;
    for (int32_t id : ids) {
        RecordData record;
        neLoadZqRec(id, record, false, true);
        if (!CanEditRecord(record, true))
            continue;
        if (HasUnconfirmedEdits(id))
            heldTitles.append(GetRecordTitle(record));
        else
            editable.push_back(id);
    }
    QString question = GetText(453, 0);
    // The question quotes just the first search word, or nothing if there is none, and [*3] counts
    // only the records that will really be tried.
    ReplaceNoCase(question, QStringLiteral("[*1]"),
                  Search.ConditionWords.empty() ? QString() : Search.ConditionWords[0]);
    ReplaceNoCase(question, QStringLiteral("[*2]"), Search.ReplacementText);
    ReplaceNoCase(question, QStringLiteral("[*3]"), QString::number(editable.size()));
    // No, Cancel and closing the box all end here, before any record is touched.
    if (ShowMessage(question, kMsgYesNoCancel | kMsgQuestion, QString()) != kMsgYes)
        return;
    for (int32_t id : editable) {
        RecordData record;
        // The first pass kept only the IDs, so the record is loaded again for the change.
        neLoadZqRec(id, record, false, true);
        const RecordSearchResult result = ReplaceInRecord(Search, record);
        if (!result.Changed)
            continue;
        // The old passage no longer matches the record's text, so a fixed note takes its place
        // before the row is refreshed.
        SetPar(FoundTextsStore, QString::number(id), GetText(453, 1));
        UpdateGridRowsOfRecord(FindGrid, record, -6);
        // The main window may still show the old text of this record, so it is told to show it
        // again.
        if (record.ID == Model().RecordNow.ID)
            DialogMainWindowCalls().ShowRecord(record.ID);
    }
    if (!heldTitles.isEmpty())
        ShowMessage(ReplaceStar(GetText(2995, 0), heldTitles.join(QStringLiteral(", "))), kMsgExclamation);
}

void FindForm::ReportButt_Click()
{
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetAllGridRecordIds(FindGrid, count, ids, false);
    ids.resize(static_cast<size_t>(std::max(count, 0)));
    DialogMainWindowCalls().ShowRecordsInReportList(ids, ResultsStyle(), GetText(469, 3));
}

void FindForm::FindGrid_DblClick()
{
    const int32_t id = GetGridCurrentRecordId(FindGrid);
    // No record belongs to the current row, for example in an empty grid.
    if (id <= 0)
        return;
    // A setting of the database decides: a non-zero find_records_action opens a record window,
    // anything else shows the record in the main window.
    if (GetParLong(Model().DatabaseNow.Params, QStringLiteral("find_records_action")) != 0)
        DialogMainWindowCalls().OpenRecordInWindow(id);
    else
        DialogMainWindowCalls().ShowRecord(id);
}

void FindForm::FindGrid_RightClick()
{
    // A reference into the model, so the edited style is stored in the open database's list and
    // not just in this grid.
    std::vector<QString>& styles = Model().DatabaseNow.TableStyles;
    const int32_t slot = FindTableStyleById(styles, kResultsStyleID);
    // Without a style of this ID in the database there is no entry to edit, and nothing opens.
    if (slot < 0)
        return;
    // Starts as true so that a dialog that ends without setting it counts as cancelled.
    bool cancelled = true;
    const QString edited = SelectTabbedItem(styles[static_cast<size_t>(slot)], {}, cancelled);
    if (cancelled)
        return;
    styles[static_cast<size_t>(slot)] = edited;
    tsSet(FindGrid, edited);
}

void FindForm::Form_Activate()
{
    // ShowFindDialog raises the flag, so the grid is styled once per showing and not each time the
    // window regains the focus.
    if (!InitOnActivate)
        return;
    try {
        // Styling empties the grid; the results of the last search are shown again.
        int32_t count = 0;
        std::vector<int32_t> ids;
        // The IDs have to be read before tsSet, which drops the rows.
        GetAllGridRecordIds(FindGrid, count, ids, false);
        tsSet(FindGrid, ResultsStyle());
        for (int32_t k = 0; k < count; ++k)
            AddGridRowForRecord(FindGrid, ids[static_cast<size_t>(k)]);
        InitOnActivate = false;
        SafeSetFocus(WhatText);
    } catch (...) {
        // After a failure in the styling the flag is still set, so the next activation tries
        // again.
        ReportCaughtError(QStringLiteral("find form"));
    }
}

void FindForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only the window's own close box is turned into hiding. Other reasons to unload, such as the
    // program ending, go through.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    Hide();
}

FindForm& FindDialog()
{
    return ui::Default<FindForm>();
}

bool FindDialogLoaded()
{
    // Looks the window up by name, because asking through FindDialog() would load it.
    return ui::FindForm(QStringLiteral("FindForm")) != nullptr;
}

void ForgetFindResults()
{
    // Done before the test for the window, since the passages live outside it.
    ResetFoundTexts();
    if (!FindDialogLoaded())
        return;
    FindForm& f = FindDialog();
    f.FindGrid.RemoveAllRows();
    f.FindNLab.SetCaption(QString());
    f.ReportButt.SetEnabled(false);
    // Its folder and record types are of that database too; the next Find sets it up anew.
    f.Hide();
}

void ShowFindDialog(int32_t folderID, const QString& text)
{
    FindForm& f = FindDialog();
    const bool mayReplace = HasRight(47);
    f.ReplaceCheck.SetVisible(mayReplace);
    // Cleared as well as hidden: SetElements goes by the value, and a tick left from before would
    // still bring up the replace line.
    if (!mayReplace)
        f.ReplaceCheck.SetValue(ui::vbUnchecked);
    // An ID that is not a folder falls back to the top folder.
    const int32_t folder = IsRootEl(folderID) ? folderID : kTopRootID;
    f.FolderButt.SetTag(QString::number(folder));
    f.FolderButt.SetCaption(FolderPath(folder));
    if (text != QLatin1String("[skip]"))
        f.WhatText.SetText(text);
    // Filled anew on each showing, because the forms are those of the database open now.
    f.FormsCombo.Clear();
    f.FormsCombo.AddItem(GetText(460, 0));
    f.FormsCombo.SetItemData(0, 0);
    const ModelState& m = Model();
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i) {
        const FormDef& form = m.Forms[i];
        if (!IsListedForm(form))
            continue;
        f.FormsCombo.AddItem(form.Name);
        f.FormsCombo.SetItemData(f.FormsCombo.NewIndex(), form.ID);
    }
    f.FindNLab.SetCaption(QString());
    f.FormsCombo.SetListIndex(CountListedForms() < 2 && f.FormsCombo.ListCount() > 1 ? 1 : 0);
    // Called directly so that the field list fits the chosen form whether or not setting the index
    // raised a click.
    f.FormsCombo_Click();
    f.SetElements();
    // Set before Show, which activates the window and so runs Form_Activate.
    f.InitOnActivate = true;
    // The window keeps the size the user gave it.
    f.Show(ui::vbModeless, DialogMainWindowCalls().MainWindow());
}
