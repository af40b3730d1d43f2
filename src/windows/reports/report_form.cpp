#include "windows/reports/report_form.h"

#include "actions/param_values.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "actions/query_runner.h"
#include "data/record_select.h"
#include "windows/dialogs/choosers/element_list.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/sort_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/users/abilities.h"
#include "engine/database/database_defaults.h"
#include "engine/model/form_lookups.h"
#include "engine/model/head_element.h"
#include "engine/users/help_access.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "engine/users/users_login.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QLocale>

#include <cmath>

namespace {

const QString kFormKey = QStringLiteral("form");
const QString kQueryKey = QStringLiteral("repr");

// How a held option's key reads and is written back.
enum class HeldKind {
    Positive,  // ticked when the number is above 0; "1" or "0"
    Rounded,   // the rounded number is the check value
    Inverted,  // the check means the opposite of the key
    Whole,     // the number read as a whole number
    List,      // the window list's position
    Limit,     // the record limit's box text; 1 .. 1,000,000 on write
};
struct HeldOption {
    const char* key;
    HeldKind kind;
};
constexpr HeldOption kHeldOptions[] = {
    {"auto_print", HeldKind::Positive}, {"add_op0", HeldKind::Rounded},
    {"add_op1", HeldKind::Rounded},     {"add_op2", HeldKind::Rounded},
    {"action", HeldKind::Rounded},      {"actionq", HeldKind::Rounded},
    {"actionb", HeldKind::Rounded},     {"nownd", HeldKind::Inverted},
    {"nomenu", HeldKind::Rounded},      {"listonly", HeldKind::Whole},
    {"wndtype", HeldKind::List},        {"rep_toolbar_show", HeldKind::Rounded},
    {"show_totals", HeldKind::Rounded}, {"refresh_show", HeldKind::Rounded},
    {"norecwarn", HeldKind::Rounded},   {"limitrec", HeldKind::Rounded},
    {"limitrecn", HeldKind::Limit},
};

const HeldOption* FindHeld(const QString& key)
{
    for (const HeldOption& o : kHeldOptions)
        if (key == QLatin1String(o.key))
            return &o;
    return nullptr;
}

// The shown value of a stored key: a check value 0..2 (anything else unticked), the list's
// position -1..1 (anything else no selection), or the limit's text as it stands.
QString ShownOf(const HeldOption& o, const QString& stored)
{
    const double n = ValD(stored);
    double value = 0;
    switch (o.kind) {
    case HeldKind::Positive:
        return n > 0 ? QStringLiteral("1") : QStringLiteral("0");
    case HeldKind::Rounded:
        value = std::nearbyint(n);
        break;
    case HeldKind::Inverted:
        value = 1 - std::nearbyint(n);
        break;
    case HeldKind::Whole:
        value = DoubleToLong(n);
        break;
    case HeldKind::List:
        value = std::nearbyint(n);
        return value >= -1 && value <= 1 ? QString::number(static_cast<int>(value)) : QStringLiteral("-1");
    case HeldKind::Limit:
        return stored;
    }
    return value >= 0 && value <= 2 ? QString::number(static_cast<int>(value)) : QStringLiteral("0");
}

QString WrittenOf(const HeldOption& o, const QString& shown)
{
    switch (o.kind) {
    case HeldKind::Positive:
        return ValD(shown) > 0 ? QStringLiteral("1") : QStringLiteral("0");
    case HeldKind::Inverted:
        return QString::number(1 - ClampedInt32(ValD(shown)));
    case HeldKind::Limit: {
        const double limit = LimitValue(shown, 1, 1000000);
        return limit == std::floor(limit) ? QString::number(static_cast<int32_t>(limit))
                                          : QLocale::system().toString(limit, 'g', 15);
    }
    default:
        return QString::number(ClampedInt32(ValD(shown)));
    }
}

QueryDef& QueryAt(int i)
{
    return Model().DatabaseNow.Queries[static_cast<size_t>(i)];
}

// The main window's pictures, when it is there to lend them.
const ui::ImageList* MenuImages()
{
    const auto& calls = DialogMainWindowCalls();
    return calls.MenuImages ? calls.MenuImages() : nullptr;
}

QString ImageIfKnown(const QString& key)
{
    const ui::ImageList* images = MenuImages();
    return images && images->IndexOf(key) != 0 ? key : QString();
}

}  // namespace

ReportForm::ReportForm() : ui::Window(QStringLiteral("ReportForm"))
{
    actText.Change = [this] { Prepare(); };
    RepList.NodeClick = [this](ui::TreeNode* node) { RepList_NodeClick(node); };
    NameText.Change = [this] { NameText_Change(); };
    FolderButt.Click = [this] { FolderButt_Click(); };
    SubCheck.Click = [this] { SubCheck_Click(); };
    SortButt.Click = [this] { SortButt_Click(); };
    DistinctCheck.Click = [this] { DistinctCheck_Click(); };
    DistinctCombo.Click = [this] { DistinctCombo_Change(); };
    DistinctCombo.Change = [this] { DistinctCombo_Change(); };
    qButt0.Click = [this] { NewQuery(false); };
    qButt1.ItemClick = [this](int index, const QString&) { NewQuery(index == 1); };
    qButt2.Click = [this] { DeleteShownQuery(); };
    TestButt.Click = [this] { TestButt_Click(); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    HelpButt.Click = [this] { HelpButt_Click(); };
    // What the report editor's drop-down of new rules is for is not settled here.
    Rules.MenuAddsRules = false;
}

void ReportForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 10650, 7650);
    SetCaption(GetText(1201, 0));
    actText.SetVisible(false);
    RepIDLab.SetVisible(false);

    BorderPic.Move(120, 120, 3240, 6900);
    BorderPic.SetBorderStyle(0);
    ApplyFormLook(BorderPic);
    qSepPic1.Move(0, 0, 3240, 315);
    qSepPic1.SetBorderStyle(0);
    ApplyControlBackground(qSepPic1, GetText(1203, 2), false, true, true, QStringLiteral("arsel"), 0);
    RepList.Move(0, 360, 3240, 6000);
    qButt0.Move(0, 6450, 1380, 375);
    qButt0.SetCaption(GetText(1205, 1));
    qButt1.Move(1380, 6450, 360, 375);
    qButt1.AddItem(GetText(1205, 1));
    qButt1.AddItem(GetText(1205, 4));
    qButt2.Move(1860, 6450, 1380, 375);
    qButt2.SetCaption(GetText(1205, 2));

    Label1.Move(3510, 165, 1200, 255);
    Label1.SetCaption(GetText(1203, 0));
    NameText.Move(4740, 120, 5760, 315);
    qSepPic0.Move(3510, 540, 6990, 315);
    qSepPic0.SetBorderStyle(0);
    ApplyControlBackground(qSepPic0, GetText(1203, 1), false, true, true, QStringLiteral("arsel"), 0);
    TabStrip1.Move(3510, 960, 6990, 5640);
    TabStrip1.Add(0, QStringLiteral("general"), GetText(1202, 0));
    RepFrame.Move(3570, 1320, 6870, 5220);
    RepFrame.SetBorderStyle(0);
    PrepareFormBackground(RepFrame, TabStrip1);

    Label2.Move(120, 90, 1500, 255);
    Label2.SetCaption(GetText(1206, 0));
    FolderButt.Move(1680, 30, 5070, 375);
    SubCheck.Move(1680, 480, 5070, 255);
    ApplyControlColors(SubCheck, GetText(1206, 1));
    Label5.Move(120, 885, 1500, 255);
    Label5.SetCaption(GetText(1214, 0));
    SortButt.Move(1680, 825, 5070, 375);
    DistinctCheck.Move(120, 1335, 2400, 255);
    ApplyControlColors(DistinctCheck, GetText(1208, 0));
    DistinctCombo.Move(2580, 1290, 4170, 315);
    DistinctCombo.SetStyle(2);
    Label4.Move(120, 1770, 3000, 255);
    Label4.SetCaption(GetText(1206, 3));
    Rules.Place(120, 2070, 5130, 2580);
    Rules.ruleButt1.AddItem(GetText(1246, 1));
    Rules.ruleButt1.AddItem(GetText(1246, 2));

    TestButt.Move(3510, 7110, 1500, 375);
    TestButt.SetCaption(GetText(1204, 0));
    OkButt.Move(5880, 7110, 1500, 375);
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.Move(7440, 7110, 1500, 375);
    CancelButt.SetCaption(GetText(8, 0));
    CancelButt.SetCancel(true);
    HelpButt.Move(9000, 7110, 1500, 375);
    HelpButt.SetCaption(GetText(5, 0));
}

void ReportForm::Prepare()
{
    CancelButt.SetTag(QStringLiteral("1"));
    FillQueryTree();
    const int16_t index = FindQueryIndex(QueryID, true);
    ui::TreeNode* node = index >= 0 ? RepList.Node(kQueryKey + QString::number(index)) : nullptr;
    if (node && QueryID != 0) {
        RepList.SetSelectedItem(node);
        ShowQuery();
    } else {
        SelectFirstQuery();
    }
    TabStrip1.SetSelectedItem(1);
    RepFrame.SetVisible(true);
}

void ReportForm::FillQueryTree()
{
    RepList.SetImageList(MenuImages());
    RepList.Clear();
    for (int i = 0; i < Model().DatabaseNow.QueryCount; ++i)
        AddQueryNode(i);
}

void ReportForm::AddQueryNode(int i)
{
    const QueryDef& q = QueryAt(i);
    if (ValD(GetPar(q.Params, QStringLiteral("nomenu"))) == 1 && !HasRight(33))
        return;
    if (FormFilter != -1 && FormFilter != q.FormID)
        return;
    const QString formKey = kFormKey + QString::number(q.FormID);
    if (!RepList.Node(formKey)) {
        // A query whose form is gone has no node to stand under.
        const int32_t f = GetFormIndex(q.FormID);
        if (f < 0)
            return;
        const FormDef& form = Model().Forms[static_cast<size_t>(f)];
        QString icon;
        if (MenuImages() && !form.Icon.isEmpty() && MainWindowCalls().LoadIconToList)
            if (MainWindowCalls().LoadIconToList(form.Icon) > 0)
                icon = ImageIfKnown(form.Icon);
        RepList.AddRoot(formKey, GetText(1601, 0) + QLatin1Char(' ') + form.Name, icon);
    }
    ui::TreeNode* node = RepList.Add(formKey, ui::tvwChild, kQueryKey + QString::number(i), q.Name,
                                     ImageIfKnown(QStringLiteral("query")));
    if (node && node->Parent())
        node->Parent()->SetExpanded(true);
}

void ReportForm::SelectFirstQuery()
{
    for (ui::TreeNode* node : RepList.Nodes())
        if (node->Key().startsWith(kQueryKey)) {
            RepList.SetSelectedItem(node);
            ShowQuery();
            return;
        }
}

QString* ReportForm::ShownParams()
{
    if (QueryIndex < 0 || QueryIndex >= Model().DatabaseNow.QueryCount)
        return nullptr;
    return &QueryAt(QueryIndex).Params;
}

void ReportForm::ShowQuery()
{
    if (Model().DatabaseNow.QueryCount == 0)
        NewQuery(false);
    ui::TreeNode* node = RepList.SelectedItem();
    if (!node || !node->Key().startsWith(kQueryKey))
        return;
    const int32_t index = KeyToId(node->Key());
    if (index < 0 || index >= Model().DatabaseNow.QueryCount)
        return;
    m_showing = true;
    QueryIndex = static_cast<int16_t>(index);
    PrepareQuery(QueryIndex);
    const QueryDef& q = QueryAt(QueryIndex);
    NameText.SetText(q.Name);
    FolderButt.SetCaption(DescribeParamValue(101, GetPar(q.Params, QStringLiteral("folder"))));
    SubCheck.SetValue(q.SubFolders ? ui::vbChecked : ui::vbUnchecked);
    SortButt.SetCaption(DescribeParamValue(130, GetPar(q.Params, QStringLiteral("sort"))));
    ReadHeldOptions(q.Params);
    ShowDistinctField(q.Params);
    m_showing = false;
    ShowRuleSet();
}

// --- Options held without controls, and the distinct field ---

void ReportForm::ReadHeldOptions(const QString& params)
{
    // Showing a query writes nothing back: what it shows is what it holds.
    for (const HeldOption& o : kHeldOptions)
        m_held[QLatin1String(o.key)] = ShownOf(o, GetPar(params, QLatin1String(o.key)));
}

int ReportForm::HeldCheck(const QString& key) const
{
    const auto it = m_held.find(key);
    return it == m_held.end() ? 0 : ClampedInt32(ValD(it->second));
}

QString ReportForm::HeldText(const QString& key) const
{
    const auto it = m_held.find(key);
    return it == m_held.end() ? QString() : it->second;
}

void ReportForm::ChangeHeldOption(const QString& key, const QString& shown)
{
    const HeldOption* o = FindHeld(key);
    if (!o || m_showing)
        return;
    m_held[key] = shown;
    WriteHeldOption(key);
    // A custom action at the end of the run takes the place of printing and export.
    if (key == QLatin1String("action") && ValD(shown) == 1)
        for (const char* other : {"auto_print", "add_op0"})
            if (HeldCheck(QLatin1String(other)) != 0) {
                m_held[QLatin1String(other)] = QStringLiteral("0");
                WriteHeldOption(QLatin1String(other));
            }
}

void ReportForm::WriteHeldOption(const QString& key)
{
    QString* params = ShownParams();
    const HeldOption* o = FindHeld(key);
    if (params && o)
        SetPar(*params, key, WrittenOf(*o, HeldText(key)));
}

void ReportForm::ShowDistinctField(const QString& params)
{
    const QueryDef& q = QueryAt(QueryIndex);
    const int32_t distinct = GetParLong(params, QStringLiteral("distinct"));
    DistinctCombo.Clear();
    FillElementList(DistinctCombo, q.FormID, -1, false, false);
    int found = -1;
    for (int i = 0; i < DistinctCombo.ListCount(); ++i)
        if (distinct != 0 && DistinctCombo.ItemData(i) == distinct)
            found = i;
    if (found >= 0) {
        DistinctCombo.SetListIndex(found);
        DistinctCheck.SetValue(ui::vbChecked);
    } else {
        if (DistinctCombo.ListCount() > 0)
            DistinctCombo.SetListIndex(0);
        DistinctCheck.SetValue(ui::vbUnchecked);
    }
    DistinctCombo.SetEnabled(DistinctCheck.Value() != ui::vbUnchecked);
}

void ReportForm::WriteDistinct()
{
    QString* params = ShownParams();
    if (!params || m_showing)
        return;
    const int selected = DistinctCombo.ListIndex();
    const int32_t id = selected >= 0 ? DistinctCombo.ItemData(selected) : 0;
    SetPar(*params, QStringLiteral("distinct"), QString::number(id * DistinctCheck.Value()));
}

void ReportForm::DistinctCheck_Click()
{
    if (m_showing)
        return;
    DistinctCombo.SetEnabled(DistinctCheck.Value() != ui::vbUnchecked);
    WriteDistinct();
}

void ReportForm::DistinctCombo_Change()
{
    WriteDistinct();
}

// --- Conditions ---

void ReportForm::ShowRuleSet()
{
    RuleSetIndex = FindRuleSetIndex(QueryAt(QueryIndex).RuleSetID);
    if (RuleSetIndex < 0) {
        ShowMessage(QStringLiteral("ERROR: No ruleset for query"), kMsgOkOnly, QString());
        Rules.Show(nullptr);
        return;
    }
    Rules.Show(&RuleSetTable().RuleSets[static_cast<size_t>(RuleSetIndex)]);
}

// --- The user's commands ---

void ReportForm::RepList_NodeClick(ui::TreeNode*)
{
    ShowQuery();
}

void ReportForm::NameText_Change()
{
    if (m_showing || QueryIndex < 0 || QueryIndex >= Model().DatabaseNow.QueryCount)
        return;
    QueryAt(QueryIndex).Name = NameText.Text();
    if (ui::TreeNode* node = RepList.Node(kQueryKey + QString::number(QueryIndex)))
        node->SetText(NameText.Text());
}

void ReportForm::FolderButt_Click()
{
    QString* params = ShownParams();
    if (!params)
        return;
    SetPar(*params, QStringLiteral("folder"), SelectRootAllowVar(GetPar(*params, QStringLiteral("folder"))));
    ShowQuery();
}

void ReportForm::SubCheck_Click()
{
    if (m_showing || !ShownParams())
        return;
    QueryAt(QueryIndex).SubFolders = SubCheck.Value() >= 1;
}

void ReportForm::SortButt_Click()
{
    QString* params = ShownParams();
    if (!params)
        return;
    const QString sort =
        ShowSortChooser(GetPar(*params, QStringLiteral("sort")), QueryAt(QueryIndex).FormID, false);
    SetPar(QueryAt(QueryIndex).Params, QStringLiteral("sort"), sort);
    SortButt.SetCaption(DescribeParamValue(130, sort));
}

void ReportForm::NewQuery(bool copy)
{
    DatabaseDef& db = Model().DatabaseNow;
    if (db.QueryCount >= kQuerySlots - 1) {
        ShowMessage(GetText(1212, 0), kMsgExclamation, QString());
        return;
    }
    if (!copy) {
        if (!ShowWizard(16, QString(), QString()))
            return;
    } else {
        if (!ShownParams())
            return;
        bool ok = false;
        const QueryDef shown = QueryAt(QueryIndex);
        const QString name = InputText(GetText(1212, 1), shown.Name + GetText(13, 0), false, ok);
        if (!ok)
            return;
        // The rule-set list may move in memory when the copy's set is added.
        Rules.Show(nullptr);
        int16_t slot = db.QueryCount;
        CreateDefaultQuery(db, slot, shown.FormID);
        QueryDef& made = db.Queries[static_cast<size_t>(slot)];
        const int32_t newID = made.ID, newRuleSetID = made.RuleSetID;
        made = shown;
        made.ID = newID;
        made.RuleSetID = newRuleSetID;
        const int16_t from = FindRuleSetIndex(shown.RuleSetID), to = FindRuleSetIndex(newRuleSetID);
        if (from >= 0 && to >= 0) {
            RuleSetState& sets = RuleSetTable();
            sets.RuleSets[static_cast<size_t>(to)] = sets.RuleSets[static_cast<size_t>(from)];
            sets.RuleSets[static_cast<size_t>(to)].ID = newRuleSetID;
        }
        made.Name = name;
        ++db.QueryCount;
    }
    Rules.Show(nullptr);
    FillQueryTree();
    if (ui::TreeNode* node = RepList.Node(kQueryKey + QString::number(db.QueryCount - 1))) {
        RepList.SetSelectedItem(node);
        ShowQuery();
    } else {
        SelectFirstQuery();
    }
}

void ReportForm::DeleteShownQuery()
{
    QString* params = ShownParams();
    if (!params)
        return;
    if (ValD(GetPar(*params, QStringLiteral("nomenu"))) == 1) {
        ShowMessage(GetText(1235, 0), kMsgInformation, QString());
        return;
    }
    if (RepList.NodeCount() == 2) {
        ShowMessage(GetText(1212, 2), kMsgExclamation, QString());
        return;
    }
    if (ShowMessage(ReplaceStar(GetText(1212, 3), QueryAt(QueryIndex).Name), kMsgYesNo + kMsgQuestion,
                    QString()) != kMsgYes)
        return;
    Rules.Show(nullptr);
    DeleteQuery(QueryIndex, false);
    QueryIndex = -1;
    FillQueryTree();
    SelectFirstQuery();
}

void ReportForm::TestButt_Click()
{
    if (!ShownParams())
        return;
    RunQueryByID(QueryAt(QueryIndex).ID, Model().RecordNow);
}

void ReportForm::OkButt_Click()
{
    CancelButt.SetTag(QString());
    if (ShownParams())
        QueryID = QueryAt(QueryIndex).ID;
    Hide();
}

void ReportForm::CancelButt_Click()
{
    SaveHeadEl(Model().DatabaseNow);
    DialogMainWindowCalls().BuildQueryMenu();
    Hide();
}

void ReportForm::HelpButt_Click()
{
    ShowHelp(QStringLiteral("reports.htm"));
}

void ReportForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // The opener reads the dialog after it is hidden, so the close box never unloads it.
    cancel = 1;
    if (!Globals().NoDatabase)
        CancelButt_Click();
    else
        Hide();
}

int32_t ShowReportDialog(int32_t queryID, bool chooseMode, const QString& caption, int32_t formID)
{
    if (!HasRight(0) || !CheckFullAccess(true)) {
        // A chooser's caller would store query 0: it gets the query it had, as after a cancel.
        if (!chooseMode)
            return 0;
        SetChooserCancelMark(QStringLiteral("1"));
        return queryID;
    }
    ReportForm* form = ui::New<ReportForm>();
    form->FormFilter = formID;
    form->QueryID = queryID;
    form->actText.SetText(FreshDialogToken());
    form->OkButt.SetVisible(chooseMode);
    form->TestButt.SetVisible(!chooseMode);
    form->SetCaption(chooseMode && !caption.isEmpty() ? caption : GetText(1201, 0));
    form->Show(ui::vbModal);
    const int32_t result = form->QueryID;
    SetChooserCancelMark(form->CancelButt.Tag());
    form->Unload();
    return result;
}
