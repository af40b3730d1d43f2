/*
 * Asks for a folder in a tree or, in records mode, for one or more records out of the folder
 * chosen there. A launcher makes a new window, loads it, calls Init, shows it modally, reads the
 * answer from the hidden window and then unloads it. OK and cancel therefore just hide the window,
 * leaving the folder in the tree's tag, the records in ResultText and the cancel mark in the
 * cancel button's tag. The tree is loaded in steps as nodes expand, and NodeClick is the common
 * way to change folder. PickerState, shared between windows, holds the last cancel mark, the
 * variable choice and the records being edited.
 */
#include "windows/dialogs/choosers/select_root_form.h"
#include "startup/event_report.h"

#include "actions/action_context.h"
#include "actions/arm_window_calls.h"
#include "common/action_string.h"
#include "common/id_list.h"
#include "common/list_keys.h"
#include "common/name_digest.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/condition_eval.h"
#include "data/query_run.h"
#include "data/record_operations.h"
#include "windows/dialogs/choosers/element_list.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "data/output_template.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "windows/dialogs/main_window_links.h"
#include "platform/vb/module_reset.h"
#include "startup/dialog_answers.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/small_launchers.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

namespace {

constexpr int kEnter = 13;
// Serves as the key of the variable node and as the prefix of a stored choice: "variX" stands for
// the variable X. Code that reads the name cuts off four characters, so the length must stay four.
const QString kVarKey = QStringLiteral("vari");

QString NodeKey(int32_t id)
{
    return QStringLiteral("root") + QString::number(id);
}

// The top folder shows its name alone, another folder its record count as well, such as "Letters
// (12)".
QString NodeText(const RootData& root)
{
    if (root.ID == kTopRootID)
        return root.Name;
    return QStringLiteral("%1 (%2)").arg(root.Name).arg(root.RecordCount);
}

QString FormName(int32_t formID)
{
    const int32_t index = GetFormIndex(formID);
    return index >= 0 ? Model().Forms[index].Name : QString();
}

PickerState& State()
{
    static PickerState state;
    return state;
}

// Rounds to the nearest whole number, so for a test against 0 a setting of 0.6 counts as 1 and one
// of 0.4 as 0.
int32_t SettingNumber(const QString& settings, const char* key)
{
    return static_cast<int32_t>(std::lround(ValD(GetPar(settings, QString::fromLatin1(key)))));
}

}  // namespace

PickerState& Pickers()
{
    return State();
}
void ResetPickers()
{
    // Assigns into the existing object, so references handed out by Pickers stay valid and see the
    // cleared values.
    State() = PickerState();
}
ZYM_REGISTER_RESET(kResetWindows, ResetPickers)

SelectRootForm::SelectRootForm() : ui::Window(QStringLiteral("SelectRootForm"))
{
    RootList.NodeClick = [this](ui::TreeNode* node) { NodeClick(node); };
    // The children of the expanded node are in the tree already; this adds the level below them,
    // so that they in turn can be expanded. An error is reported here and does not leave the event
    // handler.
    RootList.Expand = [this](ui::TreeNode* node) {
        try {
            AddGrandchildNodes(KeyToId(node->Key()));
        } catch (...) {
            ReportCaughtError(QStringLiteral("select root form"));
        }
    };
    // A double click brings no position with it, so the last one is kept for the hit test in
    // RootList_DblClick. MouseDown shares the handler, which covers a press without a move before
    // it.
    RootList.MouseMove = [this](int, int, double x, double y) {
        m_treeX = x;
        m_treeY = y;
    };
    RootList.MouseDown = RootList.MouseMove;
    RootList.DblClick = [this] { RootList_DblClick(); };
    // Enter confirms a folder without children, in folder mode. Setting key to 0 uses the
    // keystroke up, so the tree does not handle it as well.
    RootList.KeyPress = [this](int& key) {
        ui::TreeNode* node = RootList.SelectedItem();
        if (key == kEnter && !m_recordsMode && node != nullptr && node->Children() == 0) {
            key = 0;
            OkButt_Click();
        }
    };
    RecordList.DblClick = [this] { RecordList_DblClick(); };
    // Rows are filled as they come into view: by a scroll, and when the window takes its size
    // after the list was filled.
    RecordList.Scroll = [this] { FillVisibleGridRows(RecordList, false); };
    RecordList.KeyPress = [this](int& key) {
        if (key == kEnter && m_recordsMode && GetGridCurrentRecordId(RecordList) >= 1) {
            key = 0;
            OkButt_Click();
        }
    };
    // The combo does not fill the list itself: it looks up the folder's tree node and goes through
    // NodeClick, so tree, list and combo agree on the folder. A folder without a node in the tree
    // changes nothing.
    RootCombo.Click = [this] {
        const int at = RootCombo.ListIndex();
        if (at < 0)
            return;
        const int32_t id = RootCombo.ItemData(at);
        if (ui::TreeNode* node = RootList.Node(NodeKey(id)))
            NodeClick(node);
    };
    QueryText.KeyPress = [this](int& key) { QueryText_KeyPress(key); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    NewRootButt.Click = [this] { NewRootButt_Click(); };
    NewRecButt.Click = [this] { NewRecButt_Click(); };
}

void SelectRootForm::Form_Load()
{
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    NewRootButt.SetCaption(GetText(100, 0) + QStringLiteral("..."));
    // Without a default button, Enter reaches the control with the focus. The query entry depends
    // on that: Enter there runs the query and must not close the window.
    OkButt.SetDefault(false);
    CancelButt.SetCancel(true);
    Move(ui::ScreenWidth() / 2 - 2500, ui::ScreenHeight() / 2 - 3000, 5000, 6000);
}

// Adds the direct sub folders of rootID under its node, which has to be in the tree already.
// Calling it again is harmless to existing nodes, so it also serves to show a folder just created.
void SelectRootForm::AddChildNodes(int32_t rootID)
{
    RootData root;
    LoadRootEl(rootID, root, 0, false);
    for (int32_t k = 0; k < root.SubRootCount; ++k) {
        RootData sub;
        LoadRootEl(root.SubRootID[static_cast<size_t>(k)], sub, 0, false);
        if (sub.LoadState == 2)
            continue;
        LoadIconToList(sub.Icon);
        // A node already there, or a parent not loaded, is skipped without a word: walking
        // down to the start folder meets the nodes added one level ahead again.
        if (RootList.Node(NodeKey(sub.ID)) || !RootList.Node(NodeKey(rootID)))
            continue;
        // A node that cannot be added is reported, and the loop goes on with the next sub folder.
        try {
            RootList.Add(NodeKey(rootID), ui::tvwChild, NodeKey(sub.ID), NodeText(sub), sub.Icon);
        } catch (...) {
            ReportCaughtError(QStringLiteral("select root form"));
        }
    }
}

// Adds the level below the children of rootID, not the children themselves. If folder 5 holds 7
// and 8, the sub folders of 7 and 8 are added, and the nodes 7 and 8 must exist by then.
void SelectRootForm::AddGrandchildNodes(int32_t rootID)
{
    RootData root;
    LoadRootEl(rootID, root, 0, false);
    for (int32_t k = 0; k < root.SubRootCount; ++k)
        AddChildNodes(root.SubRootID[static_cast<size_t>(k)]);
}

void SelectRootForm::ApplyRecordListStyle(const QString& styleText)
{
    tsSet(RecordList, styleText);
    // Set after the style, so that the number of rows that may be chosen follows from the question
    // and not from the style text. m_manyRecords must be set before this is called.
    RecordList.SetSelectionMode(m_manyRecords ? 2 : 0);
}

// Walks the folders depth first, so each folder is followed by its own sub folders, indented by
// two blanks a level: level 3 starts with six blanks. Level 0 also clears the combo, so an outside
// call has to start there.
void SelectRootForm::FillRootCombo(int32_t rootID, int32_t level)
{
    if (level == 0)
        RootCombo.Clear();
    RootData root;
    LoadRootEl(rootID, root, 0, false);
    RootCombo.AddItem(QString(2 * level, QLatin1Char(' ')) + root.Name);
    // The folder ID is kept beside the indented text, because names may repeat; the click handler
    // and SelectByItemData work with the ID.
    RootCombo.SetItemData(RootCombo.NewIndex(), rootID);
    for (int32_t k = 0; k < root.SubRootCount; ++k)
        FillRootCombo(root.SubRootID[static_cast<size_t>(k)], level + 1);
}

void SelectRootForm::SetVarRootCaption()
{
    ui::TreeNode* node = RootList.Node(kVarKey);
    if (node == nullptr)
        return;
    const QString& choice = State().VarRootChoice;
    if (choice.startsWith(kVarKey))
        node->SetText(QStringLiteral("By Variable: ") + VarRef(choice.mid(4)));
    else
        node->SetText(QStringLiteral("By Variable..."));
}

// Prepares a loaded window for one question and can run again on the same window, as SelectRoot
// does after a refused answer. The mode fields come first because the style, NodeClick and
// Form_Resize below read them. In records mode the pending record must already be in its slot.
void SelectRootForm::Init(int32_t startRootID, int32_t recordID, bool recordsMode, bool manyRecords,
                          int32_t recordFormID, bool allowNew, const QString& settings, const QString& idList)
{
    ModelState& m = Model();
    m_recordsMode = recordsMode;
    m_manyRecords = manyRecords;
    m_recordFormID = recordFormID;
    m_settings = settings;
    ApplyRecordListStyle(TableStyleOrBuiltIn(kSimpleListStyleID));
    // A missing or too small setting becomes the top folder; a number that belongs to no folder is
    // replaced further down.
    int32_t top = std::max(GetParLong(settings, QStringLiteral("inputrec_roottop")), kTopRootID);
    // The answers start as the given record and folder, so a cancel, which writes neither, hands
    // them back. The cancel mark is cleared in case the window is asked again.
    ResultText = QString::number(recordID);
    RootList.SetTag(QString::number(startRootID));
    CancelButt.SetTag(QStringLiteral("0"));
    m_tableStyleText = GetParLong(settings, QStringLiteral("inputrec_ts_use")) == 1
                           ? DecodeText(GetPar(settings, QStringLiteral("inputrec_ts")))
                           : QString();
    // The rule-set filter of the record list.
    RecordGridRowsState& rows = RecordGridRows();
    // This state is shared with the code that fills grid rows. It is cleared first so that the
    // filter of an earlier question does not act on this one, and it is set before NodeClick below
    // fills the list.
    rows.PickerGridName.clear();
    rows.PickerActive = false;
    const QString rules = GetPar(settings, QStringLiteral("inputrec_ruleset"));
    if (!rules.isEmpty()) {
        bool own = false;
        // The conditions are evaluated against the record being edited, which InputRecordIntoRoot
        // stored in the slot PendingIndex. If that fails, the filter stays off and the list is
        // shown without it.
        rows.PickerConditions = EvalQueryConditions(ConditionsFromString(rules, false),
                                                    State().PendingRecords[static_cast<size_t>(PendingIndex)],
                                                    QStringList(), false, &RecordInputContext(), own);
        if (!rows.PickerConditions.Failed) {
            rows.PickerGridName = RecordList.Name();
            rows.PickerActive = true;
        }
    }
    m_commentShown = recordsMode && GetParLong(settings, QStringLiteral("inputrec_comment_show")) == 1;
    CommentLab.SetVisible(m_commentShown);
    if (m_commentShown)
        CommentLab.SetCaption(FillOutputTemplate(GetPar(settings, QStringLiteral("inputrec_comment")),
                                                 State().PendingRecords[static_cast<size_t>(PendingIndex)],
                                                 QString(), QString(), QString(), false, false,
                                                 &RecordInputContext(), true));
    if (const ui::ImageList* menuImages = DialogMainWindowCalls().MenuImages())
        RootList.SetImageList(menuImages);
    if (!IsRootEl(top))
        top = kTopRootID;
    RootData topRoot;
    LoadRootEl(top, topRoot, 0, false);
    RootList.Clear();
    LoadIconToList(topRoot.Icon);
    RootList.AddRoot(NodeKey(top), topRoot.Name, topRoot.Icon);
    // Two levels below the top are loaded at once, so that the folders of the first level can
    // already be expanded.
    AddChildNodes(top);
    AddGrandchildNodes(top);

    int32_t start = startRootID;
    // An unknown start folder is replaced by the current folder, or by the top one while an import
    // source is open. A start folder the user has no access to also falls back to the top.
    if (!IsRootEl(start))
        start = m.ImportSourceOpen ? kTopRootID : m.RootNow.ID;
    RootData startRoot;
    LoadRootEl(start, startRoot, 0, false);
    if (GetRootAccessLevel(startRoot, -1, 0) < 1)
        start = kTopRootID;
    if (start > kTopRootID) {
        // Collects the folders from the start upwards and then loads them from the top down,
        // because a child whose parent has no node is skipped. With 40 inside 12 inside the top
        // folder, path is 40, 12 and the loading order is 12, 40. The length limit ends the walk
        // if parent links run in a circle.
        std::vector<int32_t> path;
        int32_t id = start;
        while (id > kTopRootID && path.size() < 129) {
            path.push_back(id);
            RootData r;
            if (!LoadRootData(id, r))
                break;
            id = r.ParentID;
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            AddGrandchildNodes(*it);
    }
    // The start folder has no node if it lies outside the part of the tree under top; the top node
    // is then chosen. In records mode this click also fills the list.
    if (ui::TreeNode* node = RootList.Node(NodeKey(start)))
        NodeClick(node);
    else if (ui::TreeNode* node = RootList.Node(NodeKey(top)))
        NodeClick(node);

    // A new record needs a definite form, so the button stays hidden when recordFormID is -1 and
    // records of any form are accepted.
    NewRecButt.SetVisible(allowNew && recordFormID >= 1 && recordsMode &&
                          ValD(GetPar(settings, QStringLiteral("inputrec_blocknew"))) == 0);
    if (NewRecButt.Visible())
        NewRecButt.SetCaption(ReplaceStar(GetText(745, 0), FormName(recordFormID)));
    const bool mayAddFolders = DialogMainWindowCalls().MayAddFolders();
    NewRootButt.SetVisible(mayAddFolders && !recordsMode && !m.ImportSourceOpen);
    m_rootComboShown = recordsMode && SettingNumber(settings, "inputrec_rootcombo") > 0;
    RootComboLab.SetVisible(m_rootComboShown);
    RootCombo.SetVisible(m_rootComboShown);
    if (m_rootComboShown) {
        RootComboLab.SetCaption(GetText(4700, 3));
        FillRootCombo(top, 0);
        // The click on the start folder came before the combo was filled, so the folder is
        // selected here once its entry exists.
        SelectByItemData(RootCombo, start);
    }
    m_queryAllowed = recordsMode && SettingNumber(settings, "inputrec_allowquery") > 0;
    QueryText.SetVisible(m_queryAllowed);
    QueryLab.SetVisible(m_queryAllowed);
    QueryLab.SetCaption(GetPar(settings, QStringLiteral("inputrec_query_comment")));
    QueryText.SetText(QString());
    if (recordsMode) {
        // A hidden tree stays filled and keeps its selection, since NodeClick, the combo and
        // OkButt_Click all work through its nodes.
        m_folderTreeHidden = ValD(GetPar(settings, QStringLiteral("inputrec_blockfolder"))) == 1;
        RootList.SetVisible(!m_folderTreeHidden);
        RecordList.SetVisible(true);
        // Possible only after NodeClick has filled the list. A row that cannot be selected is
        // reported and does not keep the window from opening.
        if (recordID != 0 && IsRecAvailable(recordID)) {
            try {
                SelectGridRowByRecordId(RecordList, recordID);
            } catch (...) {
                ReportCaughtError(QStringLiteral("select root form"));
            }
        }
    } else {
        RecordList.SetVisible(false);
        RootList.SetVisible(true);
    }
    if (ui::TreeNode* node = RootList.Node(NodeKey(top)))
        node->SetExpanded(true);
    if (GetParLong(settings, QStringLiteral("inputrec_title_show")) == 1)
        SetCaption(GetPar(settings, QStringLiteral("inputrec_title")));
    // The variable node stands beside the top folder, not under it. If the current choice is
    // already a variable, its node is selected in place of the start folder.
    if (ValD(GetPar(settings, QStringLiteral("allow_var"))) > 0 && !recordsMode) {
        RootList.AddRoot(kVarKey, QStringLiteral("..."), QStringLiteral("var"));
        SetVarRootCaption();
        if (State().VarRootChoice.startsWith(kVarKey))
            NodeClick(RootList.Node(kVarKey));
    }
    if (GetParLong(settings, QStringLiteral("inputrec_custom_size")) == 1 &&
        GetParLong(settings, QStringLiteral("inputrec_custom_w")) > 0)
        Move(Left(), Top(), GetParLong(settings, QStringLiteral("inputrec_custom_w")),
             GetParLong(settings, QStringLiteral("inputrec_custom_h")));
    // Comes after NodeClick because it replaces the records of the start folder with the given
    // ones. Choosing a folder afterwards lists that folder's records again.
    if (!idList.isEmpty()) {
        const std::vector<int32_t> ids = SplitIdList(idList);
        FillGridAllGroups(RecordList, ids, static_cast<int32_t>(ids.size()), true);
    }
    // The layout depends on what Init has just shown or hidden, so it is computed even if the
    // window size did not change.
    Form_Resize();
}

// With inputrec_loadallrecs set to 1, each record is loaded and given a finished row at once,
// without those the user may not see or those of another form. Otherwise the IDs are handed to the
// grid as a whole, and rows are completed as they come into view.
void SelectRootForm::FillRecordsOfFolder(const RootData& root)
{
    if (ValD(GetPar(m_settings, QStringLiteral("inputrec_loadallrecs"))) == 1) {
        // Redrawing is off while the rows go in one by one and must be switched on again before
        // the refresh.
        RecordList.SetRedraw(false);
        RecordList.RemoveAllRows();
        for (int32_t k = 0; k < root.RecordCount; ++k) {
            const int32_t id = root.RecordIDs[static_cast<size_t>(k)];
            if (GetRecordAccessLevelByID(id, false, -1) < 1)
                continue;
            RecordData record;
            neLoadZqRec(id, record, false, true);
            if (m_recordFormID != -1 && record.FormID != m_recordFormID)
                continue;
            AddGridRowForRecord(RecordList, id);
            UpdateGridRowsOfRecord(RecordList, record, -1);
        }
        RecordList.SetRedraw(true);
        RecordList.RefreshGrid();
        return;
    }
    FillGridAllGroups(RecordList, root.RecordIDs, root.RecordCount, true);
}

// The one way to change folder, used by the tree, the combo, Init and the new-record button. In
// folder mode it just moves the selection; in records mode it also sets the list style and fills
// the list. A null node is ignored.
void SelectRootForm::NodeClick(ui::TreeNode* node)
{
    if (node == nullptr)
        return;
    RootList.SetSelectedItem(node);
    // Stays 0 unless the records of a folder are listed below. NewRecButt_Click creates records in
    // this folder, and InputRecordIntoRoot remembers it.
    ShownRootID = 0;
    if (m_recordsMode) {
        const int32_t id = KeyToId(node->Key());
        if (m_rootComboShown)
            SelectByItemData(RootCombo, id);
        RootData root;
        LoadRootEl(id, root, 0, false);
        // A style given with the question wins over the folder's own, and the built-in simple
        // style serves when the folder's style is not found.
        if (!m_tableStyleText.isEmpty()) {
            ApplyRecordListStyle(m_tableStyleText);
        } else {
            const std::vector<QString>& styles = Model().DatabaseNow.TableStyles;
            const int32_t slot = FindTableStyleById(styles, root.TableStyleID);
            ApplyRecordListStyle(slot >= 0 ? styles[static_cast<size_t>(slot)]
                                           : TableStyleOrBuiltIn(kSimpleListStyleID));
        }
        FillRecordsOfFolder(root);
        ShownRootID = root.ID;
    }
    // The list shows a folder again, so the text of an earlier query no longer describes it. New
    // records are not offered for the top folder.
    QueryText.SetText(QString());
    NewRecButt.SetEnabled(ShownRootID != kTopRootID);
}

// Runs the query named in the settings with the typed text and lists its hits in place of the
// folder's records. ShownRootID is left alone, so a new record still goes into the folder chosen
// last. Blank text leaves the key to the entry.
void SelectRootForm::QueryText_KeyPress(int& key)
{
    if (key != kEnter || QueryText.Text().trimmed().isEmpty())
        return;
    key = 0;
    const auto queryID = ClampedInt32(ValD(GetPar(m_settings, QStringLiteral("inputrec_query_id"))));
    if (!QueryExists(queryID)) {
        ShowMessage(QStringLiteral("ERROR: Query with ID %1 was not found").arg(queryID), kMsgExclamation);
        return;
    }
    // GetQueryRecords takes the position of the query in the table, while the settings hold its
    // ID.
    int32_t slot = -1;
    const ModelState& m = Model();
    for (int16_t q = 0; q < m.DatabaseNow.QueryCount; ++q)
        if (m.DatabaseNow.Queries[static_cast<size_t>(q)].ID == queryID)
            slot = q;
    int32_t count = 0;
    std::vector<int32_t> ids, order;
    // The typed text answers the query's manual-entry prompt as it stands.
    GetQueryRecords(slot, count, ids, order, nullptr,
                    State().PendingRecords[static_cast<size_t>(PendingIndex)], QueryText.Text(),
                    kManualEnterAnswer);
    FillGridWithGroups(RecordList, ids, count, order, true);
}

void SelectRootForm::NewRootButt_Click()
{
    ui::TreeNode* node = RootList.SelectedItem();
    if (node == nullptr)
        return;
    const int32_t parent = KeyToId(node->Key());
    // Existing nodes are skipped on reloading, so just the new folder is added and the tree keeps
    // its state.
    if (AskNewRoot(parent, false))
        AddChildNodes(parent);
}

void SelectRootForm::NewRecButt_Click()
{
    if (m_recordFormID <= 0)
        return;
    const RecordData created =
        NewRecord(ShownRootID, m_recordFormID, Model().UserIndexNow, true, false, QString(), true);
    if (created.ID <= 0)
        return;
    // Clicking the selected node again reads the folder afresh, which brings the new record into
    // the list; only then can its row be selected.
    NodeClick(RootList.SelectedItem());
    if (RecordList.RowCount() >= 1)
        SelectGridRowByRecordId(RecordList, created.ID);
}

// Checks the choice, stores it and hides the window. A refused choice returns before Hide, so the
// window stays open after the message and the user can choose again.
void SelectRootForm::OkButt_Click()
{
    // With many records allowed, selected rows are enough even when the current row holds no
    // record; otherwise the current row must hold one.
    if (m_recordsMode && GetGridCurrentRecordId(RecordList) == 0 &&
        !(m_manyRecords && CountSelectedGridRows(RecordList) > 0)) {
        ShowMessage(GetText(507, 1), kMsgInformation);
        return;
    }
    ui::TreeNode* node = RootList.SelectedItem();
    // Set by SelectRoot when the folder has to hold records: a root_content_type other than 0 is
    // then refused.
    if (!m_recordsMode && RequireRecordFolder && node != nullptr) {
        RootData root;
        LoadRootEl(KeyToId(node->Key()), root, 0, false);
        if (GetParLong(root.Params, QStringLiteral("root_content_type")) != 0) {
            ShowMessage(GetText(3993, 0), kMsgExclamation);
            return;
        }
    }
    if (m_recordsMode && m_manyRecords) {
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetSelectedRecordIds(RecordList, count, ids, false);
        // Cuts the vector to the reported count, so the form check below runs over the chosen
        // records and nothing behind them.
        ids.resize(static_cast<size_t>(count));
        ResultText = JoinIdList(ids, count, QStringLiteral("\r\n"));
        for (int32_t id : ids) {
            RecordData record;
            neLoadZqRec(id, record, false, true);
            // One record of another form is enough to refuse the whole selection. A form ID of 0
            // or less accepts records of mixed forms.
            if (m_recordFormID > 0 && record.FormID != m_recordFormID) {
                ShowMessage(ReplaceStar(GetText(507, 2), FormName(m_recordFormID)), kMsgExclamation);
                return;
            }
        }
    } else if (m_recordsMode) {
        ResultText = QString::number(GetGridCurrentRecordId(RecordList));
    }
    // The folder is stored in records mode too, but InputRecordIntoRoot does not read it there.
    if (node != nullptr)
        RootList.SetTag(QString::number(KeyToId(node->Key())));
    Hide();
}

void SelectRootForm::CancelButt_Click()
{
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

void SelectRootForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // An unload by the launcher passes. The close box is turned into a cancel instead, because the
    // launcher still has to read the tags of the window after it disappears.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    CancelButt_Click();
}

// Confirms a folder without children; on one with children the double click is left to the tree.
// On the variable node it first asks for a name.
void SelectRootForm::RootList_DblClick()
{
    if (m_recordsMode)
        return;
    ui::TreeNode* hit = RootList.HitTest(m_treeX, m_treeY);
    if (hit == nullptr || hit->Children() > 0)
        return;
    ui::TreeNode* selected = RootList.SelectedItem();
    if (selected != nullptr && selected->Key() == kVarKey) {
        QString& choice = State().VarRootChoice;
        const QString name = InputVariableName(choice.mid(4), QString());
        // After a cancelled name the window stays open and the earlier choice is kept. After OK
        // the choice becomes the prefix and the name, such as "variX", which SelectRootAllowVar
        // reads later.
        if (DialogResults().DialogResult == QLatin1String("1"))
            return;
        choice = kVarKey + name;
    }
    OkButt_Click();
}

void SelectRootForm::RecordList_DblClick()
{
    if (m_recordsMode && GetGridCurrentRecordId(RecordList) >= 1)
        OkButt_Click();
}

// In folder mode the tree gets the focus, so Enter can confirm there. In records mode the query
// entry comes first if it is offered; the tree is passed over, as it may be hidden.
void SelectRootForm::Form_Activate()
{
    if (!m_recordsMode)
        SafeSetFocus(RootList);
    else if (m_queryAllowed)
        SafeSetFocus(QueryText);
    else
        SafeSetFocus(RecordList);
}

void SelectRootForm::Form_Resize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const double buttonH = 375;
    // The size is remembered while the window is shown, so the moves made during loading and by
    // Init do not overwrite what the user chose.
    if (m_recordsMode && Visible()) {
        Pickers().LastInputWidth = Width();
        Pickers().LastInputHeight = Height();
    }
    if (m_recordsMode) {
        double top = 120;
        if (m_commentShown) {
            CommentLab.Move(120, top, std::max(w - 240, 0.0), 255);
            top += 255 + 120;
        }
        const double treeLeft = 120;
        // Lower bounds keep sizes from going negative in a small window. With a height of 6000 and
        // no comment, the tree is 6000 - 120 - 375 - 400 + 200 = 5305 high and the buttons start
        // at 120 + 5305 + 100 = 5525.
        const double treeH = std::max(h - top - buttonH - 400, 0.0) + 200;
        RootList.Move(treeLeft, top, 3000, treeH);
        double listLeft = m_folderTreeHidden ? treeLeft : treeLeft + 3000 + 120;
        double listTop = top;
        if (m_queryAllowed) {
            QueryLab.Move(listLeft, listTop, 2000, 285);
            QueryText.Move(listLeft + 2000, listTop, std::max(w - listLeft - 2325, 0.0), 285);
            listTop += 285 + 120;
        }
        if (m_rootComboShown) {
            RootComboLab.Move(listLeft, listTop, 2000, 315);
            RootCombo.Move(listLeft + 2000, listTop, std::max(w - listLeft - 2325, 0.0), 315);
            listTop += 315 + 120;
        }
        const double listW = std::max(w - listLeft - 325, 0.0) + 200;
        // The query and combo rows push the list down, but its lower edge stays level with the
        // tree. With both shown and the tree 5305 high from 120, the list starts at 960 and is
        // 4465 high.
        RecordList.Move(listLeft, listTop, listW, std::max(top + treeH - listTop, 0.0));
        const double buttonTop = top + treeH + 100;
        CancelButt.Move(listLeft + listW - 1215, buttonTop, 1215, buttonH);
        OkButt.Move(CancelButt.Left() - 100 - 1215, buttonTop, 1215, buttonH);
        NewRecButt.Move(OkButt.Left() - 300 - 2000, buttonTop, 2000, buttonH);
    } else {
        const double treeH = std::max(h - 120 - buttonH - 400, 0.0) + 200;
        RootList.Move(120, 120, std::max(w - 120 - 125, 0.0), treeH);
        const double buttonTop = 120 + treeH + 100;
        // The buttons are placed from right to left, each from the left edge of the one before, so
        // the order of these lines matters. At a width of 5000 cancel starts at 3660, OK at 2345
        // and the new-folder button at 345.
        CancelButt.Move(RootList.Left() + RootList.Width() - 1215, buttonTop, 1215, buttonH);
        OkButt.Move(CancelButt.Left() - 100 - 1215, buttonTop, 1215, buttonH);
        NewRootButt.Move(OkButt.Left() - 200 - 1800, buttonTop, 1800, buttonH);
    }
}

// Returns the chosen folder, or the start folder after a cancel; CancelMark tells the two apart. A
// recorded answer is used without opening a window.
int32_t SelectRoot(int32_t startRootID, const QString& caption, bool allowTop, bool requireRecordFolder,
                   const QString& settings)
{
    PickerState& s = State();
    if (ReplayDialogAnswer(QStringLiteral("root"))) {
        const QString answer = DialogAnswers().CurrentAnswer;
        // Answers are recorded below as "canc" or "sele" and the folder ID, so "sele12" replays as
        // folder 12 with no cancel mark.
        s.CancelMark = answer.startsWith(QLatin1String("canc")) ? QStringLiteral("1") : QString();
        return KeyToId(answer);
    }
    SelectRootForm* form = ui::New<SelectRootForm>();
    form->Load();
    form->RequireRecordFolder = requireRecordFolder;
    form->SetCaption(caption.isEmpty() ? GetText(1070, 0) : caption);
    form->SetWidth(5000);
    int32_t result = startRootID;
    for (;;) {
        // Repeated in each round, because it puts the start folder and the cleared cancel mark
        // back after a refused answer.
        form->Init(startRootID, 0, false, false, -1, false, settings, QString());
        form->Show(ui::vbModal);
        result = ClampedInt32(ValD(form->RootList.Tag()));
        // A cancel ends the question at once, whatever the start folder.
        if (form->CancelButt.Tag() == QLatin1String("1") || allowTop || result != kTopRootID)
            break;
        ShowMessage(GetText(552, 0), kMsgExclamation);
    }
    s.CancelMark = form->CancelButt.Tag();
    const bool cancelled = s.CancelMark == QLatin1String("1");
    // The answer is recorded before Unload, as it reads the caption and the tag of the window.
    RecordDialogAnswer(QStringLiteral("root"), form->Caption(),
                       (cancelled ? QStringLiteral("canc") : QStringLiteral("sele")) + form->RootList.Tag());
    form->Unload();
    return result;
}

// The value is either a folder ID as text or "vari" and a variable name, and current comes back
// after a cancel.
QString SelectRootAllowVar(const QString& current)
{
    PickerState& s = State();
    SelectRootForm* form = ui::New<SelectRootForm>();
    form->Load();
    form->SetWidth(5000);
    form->SetCaption(GetText(1070, 0));
    // Set before Init, which reads it to label the variable node and decide whether to select it.
    s.VarRootChoice = current;
    QString settings;
    SetPar(settings, QStringLiteral("allow_var"), QStringLiteral("1"));
    form->Init(ClampedInt32(ValD(current)), 0, false, false, -1, false, settings, QString());
    form->Show(ui::vbModal);
    const auto chosen = ClampedInt32(ValD(form->RootList.Tag()));
    // The variable node leads to no folder ID, so the choice kept in the shared state is returned
    // for it.
    QString result = IsRootEl(chosen) ? QString::number(chosen) : s.VarRootChoice;
    s.CancelMark = form->CancelButt.Tag();
    if (s.CancelMark == QLatin1String("1"))
        result = current;
    form->Unload();
    return result;
}

// Asks for one record or several and returns the ID, or the IDs on separate lines. The start
// folder comes from the preselected record if it is available, else from the folder remembered for
// the user, else from startRootID. After a cancel the preselected ID comes back.
QString InputRecordIntoRoot(int32_t preselectRecordID, const RecordData& pendingRecord, int32_t recordFormID,
                            int32_t startRootID, bool manyRecords, bool allowNew, const QString& settings,
                            const QString& idList)
{
    PickerState& s = State();
    ModelState& m = Model();
    int32_t start = startRootID;
    QString rememberKey;
    UserDef* user = m.UserIndexNow >= 0 && m.UserIndexNow < static_cast<int32_t>(m.Users.size())
                        ? &m.Users[static_cast<size_t>(m.UserIndexNow)]
                        : nullptr;
    if (GetParLong(settings, QStringLiteral("inputrec_remember_root")) == 1 && user != nullptr) {
        // The key is a hash over settings, form and start folder, so differing questions remember
        // their folders apart from each other.
        rememberKey = QStringLiteral("last_root_for") +
                      HashNameDigits(settings + QString::number(recordFormID) + QString::number(startRootID));
        const int32_t remembered = GetParLong(user->Params, rememberKey);
        if (remembered > 0)
            start = remembered;
    }
    SelectRootForm* form = ui::New<SelectRootForm>();
    form->Load();
    // A question can be asked while another is open, so the record goes into the slot for the
    // current depth. Beyond the last slot the depth is held there: with 4 slots, depth 6 uses slot
    // 3. PendingIndex must be set before Init, which reads the record through it.
    const int32_t depth = std::min(s.PendingRecordDepth, static_cast<int32_t>(s.PendingRecords.size()) - 1);
    s.PendingRecords[static_cast<size_t>(depth)] = pendingRecord;
    form->PendingIndex = depth;
    ++s.PendingRecordDepth;
    form->SetCaption(recordFormID == -1 ? GetText(1070, 1)
                                        : ReplaceStar(GetText(1070, 2), FormName(recordFormID)));
    if (preselectRecordID != 0 && IsRecAvailable(preselectRecordID)) {
        RecordData record;
        neLoadZqRec(preselectRecordID, record, false, true);
        start = GetRecordRootID(record);
    }
    form->SetWidth(7620);
    form->Init(start, preselectRecordID, true, manyRecords, recordFormID, allowNew, settings, idList);
    form->Show(ui::vbModal);
    QString result = manyRecords ? form->ResultText : QString::number(ClampedInt32(ValD(form->ResultText)));
    // Remembered after a cancel as well. A stored 0 does no harm, since a remembered folder must
    // be greater than 0 to be used.
    if (!rememberKey.isEmpty() && user != nullptr)
        SetPar(user->Params, rememberKey, QString::number(form->ShownRootID));
    s.CancelMark = form->CancelButt.Tag();
    form->Unload();
    // Pairs with the increase above, so the slot is free again for the next question.
    --s.PendingRecordDepth;
    return result;
}

// Despite its name it allows several records unless inputrec_one_only is 1. It preselects record
// 0, so a cancel yields "0", which is turned into the empty text here.
QString InputRecordOneOnly(const RecordData& pendingRecord, int32_t recordFormID, int32_t startRootID,
                           bool allowNew, const QString& settings, const QString& idList)
{
    const bool many = GetParLong(settings, QStringLiteral("inputrec_one_only")) != 1;
    const QString result =
        InputRecordIntoRoot(0, pendingRecord, recordFormID, startRootID, many, allowNew, settings, idList);
    return result == QLatin1String("0") ? QString() : result;
}
