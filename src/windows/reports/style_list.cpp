// The designer's list of report styles, grouped by record type, and the one load of an area
// (with its style) that every part of the designer goes through; the style commands.
#include "common/list_keys.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/form_lookups.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "windows/reports/area_form.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <utility>

namespace {

// The prefix keeps style nodes apart from the "form" nodes in the same tree: style 12 has the key
// "temp12", record type 12 the key "form12". TmpList_NodeClick tells the two apart by it.
QString StyleKey(int32_t id)
{
    return QStringLiteral("temp") + QString::number(id);
}

}  // namespace

// Makes an area the one being edited: the working copy goes back to the table, the style and slot
// that list the area are looked up, and the page is rebuilt. With refill it calls FillRSList,
// which otherwise calls this method; the noLoad argument there ends the circle.
void AreaForm::LoadArea(int32_t areaID, bool refill)
{
    ReportTablesState& rt = ReportTables();
    // This must come before CurAreaIndex and CurAreaSlot change, since the edits and the scroll
    // position belong to the area being left. An index of -1 means there is no working copy to
    // keep.
    if (CurAreaIndex != -1) {
        StoreCurArea();
        AreaViewTop[size_t(CurAreaSlot)] = ViewTop;
        AreaScrollValue[size_t(CurAreaSlot)] = ViewPicScroll.Value();
    }
    if (rt.AreaCount <= 0 || rt.Areas.empty()) {
        CurAreaIndex = -1;
        return;
    }
    // An ID that no area has loads the first area of the table.
    CurAreaIndex = FindAreaIndex(areaID).value_or(0);
    const int32_t loadedID = rt.Areas[size_t(CurAreaIndex)].ID;

    // The later of two styles listing the same area wins; an area no style lists keeps the
    // style shown before.
    const int32_t oldRS = CurRSIndex;
    for (int32_t s = 0; s < rt.StyleCount && s < int32_t(rt.Styles.size()); ++s)
        for (int slot = 0; slot < kAreaRoles; ++slot)
            if (rt.Styles[size_t(s)].AreaIDs[size_t(slot)] == loadedID) {
                CurRSIndex = s;
                CurAreaSlot = slot;
                break;
            }
    // Positions are remembered per slot, not per area, so those of another style would be applied
    // to the wrong areas. Within one style they survive a change of area.
    if (CurRSIndex != oldRS) {
        AreaViewTop.fill(0);
        AreaScrollValue.fill(0);
        SetRepOpts();
    }
    ViewTop = AreaViewTop[size_t(CurAreaSlot)];
    if (refill)
        FillRSList(0, true);
    // Selecting follows the refill because clearing the tree drops its nodes, and the selection
    // with them.
    if (const ReportStyle* style = CurStyle())
        if (ui::TreeNode* node = TmpList.Node(StyleKey(style->ID)))
            TmpList.SetSelectedItem(node);
    // CurArea is a copy: edits to it reach the table only through StoreCurArea.
    CurArea = rt.Areas[size_t(CurAreaIndex)];
    if (ui::ToolbarButton* formula = AddElBar0.Button(2))
        formula->SetEnabled(true);
    SelEl = -1;
    ClearMultiSel();
    DrawStyleOverview(refill);

    ViewPic.SetVisible(false);
    PageRebuild = true;
    SetPageFrame();
    RefreshSelection(false);
    PageRebuild = false;
    SetPageFrame();
    const int saved = AreaScrollValue[size_t(CurAreaSlot)];
    // The page may have become shorter since the value was saved: 900 with a maximum of 400 gives
    // 400. Taking at least 0 as the upper bound keeps the range valid for clamp when Max is
    // negative.
    ViewPicScroll.SetValue(std::clamp(saved, 0, std::max(0, ViewPicScroll.Max())));
    ViewPic.SetVisible(true);
}

// Rebuilds the tree in table order and then loads the record area of the given style, or of the
// first style when the ID is not found. With noLoad the ID is ignored and the current area stays.
void AreaForm::FillRSList(int32_t styleID, bool noLoad)
{
    TmpList.Clear();
    ReportTablesState& rt = ReportTables();
    for (int32_t s = 0; s < rt.StyleCount && s < int32_t(rt.Styles.size()); ++s)
        AddRSNode(s);
    if (noLoad || rt.StyleCount <= 0 || rt.Styles.empty())
        return;
    const int32_t index = FindRSIndex(styleID).value_or(0);
    LoadArea(rt.Styles[size_t(index)].AreaIDs[kRecordArea], false);
}

void AreaForm::AddRSNode(int32_t styleIndex)
{
    const ReportStyle& style = ReportTables().Styles[size_t(styleIndex)];
    const int32_t formID = GetParLong(style.Pars, QStringLiteral("formid"));
    const QString formKey = QStringLiteral("form") + QString::number(formID);
    // The first style of a record type creates its node, so the groups appear in the order in
    // which their types first occur in the table.
    if (!TmpList.Node(formKey)) {
        // A style whose record type is gone still shows, under a node named by its formid.
        const int32_t f = GetFormIndex(formID);
        QString name = QString::number(formID);
        QString icon;
        if (f >= 0 && f < Model().DatabaseNow.FormCount) {
            name = Model().Forms[f].Name;
            icon = Model().Forms[f].Icon;
            if (icon.isEmpty() || Icons.IndexOf(icon) == 0)
                icon.clear();
        }
        TmpList.AddRoot(formKey, GetText(1601, 0) + QLatin1Char(' ') + name, icon)->SetExpanded(true);
    }
    // A damaged head may give two styles one ID: the second is not listed.
    if (!TmpList.Node(StyleKey(style.ID)))
        TmpList.Add(formKey, ui::tvwChild, StyleKey(style.ID), style.Name, QStringLiteral("ar"));
    if (ui::TreeNode* form = TmpList.Node(formKey))
        form->SetExpanded(true);
}

// The working copy is stored before any command runs, because the commands work on the tables: a
// clone, for instance, copies the areas from there and would otherwise lack the latest edits.
void AreaForm::RSBar_ButtonClick(const QString& key)
{
    if (CurAreaIndex != -1)
        StoreCurArea();
    if (key == QLatin1String("new")) {
        ShowWizard(3, QString(), QString());
        const ReportTablesState& rt = ReportTables();
        if (rt.StyleCount > 0)
            FillRSList(rt.Styles[size_t(rt.StyleCount - 1)].ID, false);
    } else if (key == QLatin1String("clone")) {
        CloneRS();
    } else if (key == QLatin1String("delete")) {
        DeleteCurrentRS();
    } else if (key == QLatin1String("props")) {
        ShowRSOptions(1);
    } else if (key == QLatin1String("up")) {
        MoveRS(-1);
    } else if (key == QLatin1String("down")) {
        MoveRS(1);
    }
}

// Swaps the current style with the nearest one of the same record type in that direction, passing
// over other types. With formids 5, 7, 5 and the third style current, moving up skips the 7 and
// swaps the first and third entries.
void AreaForm::MoveRS(int direction)
{
    ReportStyle* current = CurStyle();
    if (!current)
        return;
    ReportTablesState& rt = ReportTables();
    const QString form = GetPar(current->Pars, QStringLiteral("formid"));
    const int32_t last = std::min<int32_t>(rt.StyleCount, int32_t(rt.Styles.size())) - 1;
    for (int32_t s = CurRSIndex + direction; s >= 0 && s <= last; s += direction)
        if (GetPar(rt.Styles[size_t(s)].Pars, QStringLiteral("formid")) == form) {
            // The ID is read before the swap, since current points at a table position that holds
            // the other style afterwards.
            const int32_t moved = current->ID;
            std::swap(rt.Styles[size_t(s)], rt.Styles[size_t(CurRSIndex)]);
            FillRSList(moved, false);
            return;
        }
    if (MessageBoxes().Beep)
        MessageBoxes().Beep();
}

// Copies the style and each of its areas under new IDs, so that editing the clone leaves the
// original alone. An area listed in two slots is copied once for each.
void AreaForm::CloneRS()
{
    const ReportStyle* current = CurStyle();
    if (!current)
        return;
    bool ok = false;
    const QString name = InputText(GetText(1552, 0), current->Name + QStringLiteral(" - clone"), false, ok);
    if (!ok)
        return;
    // A full copy, not the pointer: AddRS extends the table that current points into, which can
    // move its entries.
    const ReportStyle source = *current;
    ReportTablesState& rt = ReportTables();
    const int32_t index = AddRS();
    // Assigning the source overwrites the whole entry, so the ID that AddRS gave is kept here and
    // put back.
    const int32_t newID = rt.Styles[size_t(index)].ID;
    rt.Styles[size_t(index)] = source;
    rt.Styles[size_t(index)].ID = newID;
    for (int slot = 0; slot < kAreaRoles; ++slot) {
        // A slot without an area (or whose area is gone) stays without one in the clone.
        const std::optional<int32_t> from =
            source.AreaIDs[size_t(slot)] == -1 ? std::nullopt : FindAreaIndex(source.AreaIDs[size_t(slot)]);
        if (!from) {
            rt.Styles[size_t(index)].AreaIDs[size_t(slot)] = -1;
            continue;
        }
        const ReportArea copy = rt.Areas[size_t(*from)];
        const int32_t a = AddArea();
        const int32_t areaID = rt.Areas[size_t(a)].ID;
        rt.Areas[size_t(a)] = copy;
        rt.Areas[size_t(a)].ID = areaID;
        rt.Styles[size_t(index)].AreaIDs[size_t(slot)] = areaID;
    }
    rt.Styles[size_t(index)].Name = name;
    FillRSList(newID, false);
    SaveHeadEl(Model().DatabaseNow);
}

void AreaForm::DeleteCurrentRS()
{
    const ReportStyle* current = CurStyle();
    if (!current)
        return;
    ReportTablesState& rt = ReportTables();
    if (rt.StyleCount <= 1) {
        ShowMessage(GetText(552, 2), kMsgExclamation, QString());
        return;
    }
    if (ShowMessage(ReplaceStar(GetText(1567, 0), current->Name), kMsgYesNo + kMsgQuestion, QString()) == 7)
        return;
    // The freed entries must not receive the working copy, and the style shown next is
    // another one even where it takes the deleted one's index.
    CurAreaIndex = -1;
    const int32_t index = CurRSIndex;
    // LoadArea resets the strip and the scroll positions only when the style index changes. After
    // deleting index 0 the next style also has index 0, and without the -1 the strip would still
    // show the deleted name.
    CurRSIndex = -1;
    DeleteRS(index);
    if (rt.StyleCount > 0)
        FillRSList(rt.Styles[0].ID, false);
    SaveHeadEl(Model().DatabaseNow);
}

// Only style nodes load anything; a click on a record type's node is ignored. The load leaves the
// tree as it is, because the click comes from one of its nodes.
void AreaForm::TmpList_NodeClick(ui::TreeNode* node)
{
    if (!node || !node->Key().startsWith(QLatin1String("temp")))
        return;
    const ui::TreeNode* selected = TmpList.SelectedItem();
    const ReportTablesState& rt = ReportTables();
    if (!selected || rt.StyleCount <= 0)
        return;
    const int32_t index = FindRSIndex(KeyToId(selected->Key())).value_or(0);
    LoadArea(rt.Styles[size_t(index)].AreaIDs[kRecordArea], false);
}

void AreaForm::RepNameText_Change()
{
    ReportStyle* style = CurStyle();
    if (!style)
        return;
    style->Name = RepNameText.Text();
    if (ui::TreeNode* node = TmpList.Node(StyleKey(style->ID)))
        node->SetText(style->Name);
}
