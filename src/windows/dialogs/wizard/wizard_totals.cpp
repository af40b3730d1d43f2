// The group totals wizard: the page of the wizard window that edits the calculations of one
// grouping level in GroupCalcPars, each change written at once.
#include "windows/dialogs/wizard/wizard_totals.h"

#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/wizard/wizard_form.h"

QString GroupCalcKey(int16_t level, char part, int row)
{
    return QStringLiteral("ts_grcalc") + QString::number(level) + QLatin1Char(part) + QString::number(row);
}

QString GroupNoFooterKey(int16_t level)
{
    return QStringLiteral("ts_gr_no_footer") + QString::number(level);
}

GroupTotalsControls::GroupTotalsControls(ui::Container* page) : GroupCheck(page, QStringLiteral("GroupCheck"))
{
    for (int i = 0; i < kGroupRows; ++i) {
        const auto at = static_cast<size_t>(i);
        m_field[at] = std::make_unique<ui::ComboBox>(page, QStringLiteral("GroupFieldCombo"), i,
                                                     ui::vbComboDropdownList);
        m_op[at] =
            std::make_unique<ui::ComboBox>(page, QStringLiteral("GroupOpCombo"), i, ui::vbComboDropdownList);
        m_title[at] = std::make_unique<ui::TextBox>(page, QStringLiteral("GroupTitleText"), i);
    }
    for (int i = 0; i < 3; ++i)
        m_lab[static_cast<size_t>(i)] = std::make_unique<ui::Label>(page, QStringLiteral("GroupLab"), i);
}

namespace {

// The page, in twips: a grid of six rows under the column captions, the box below.
constexpr double kFieldLeft = 120, kFieldWidth = 2040;
constexpr double kOpLeft = 2220, kOpWidth = 1320;
constexpr double kTitleLeft = 3600, kTitleWidth = 1500;
constexpr double kFirstRow = 420, kRow = 400;

}  // namespace

void WizardForm::LoadTotalsPage()
{
    PlacePage(GroupFrame);
    const double lefts[] = {kFieldLeft, kOpLeft, kTitleLeft};
    const double widths[] = {kFieldWidth, kOpWidth, kTitleWidth};
    for (int c = 0; c < 3; ++c) {
        Group.GroupLab(c).Move(lefts[c], 120, widths[c], 255);
        Group.GroupLab(c).SetCaption(GetText(882, c));
    }
    for (int i = 0; i < kGroupRows; ++i) {
        const double top = kFirstRow + i * kRow;
        ui::ComboBox& field = Group.GroupFieldCombo(i);
        ui::ComboBox& op = Group.GroupOpCombo(i);
        ui::TextBox& title = Group.GroupTitleText(i);
        field.SetStyle(ui::vbComboDropdownList);
        op.SetStyle(ui::vbComboDropdownList);
        field.Move(kFieldLeft, top, kFieldWidth, 315);
        op.Move(kOpLeft, top, kOpWidth, 315);
        title.Move(kTitleLeft, top, kTitleWidth, 315);
        field.Click = [this, i] { GroupFieldCombo_Click(i); };
        op.Click = [this, i] { GroupOpCombo_Click(i); };
        title.Change = [this, i] { GroupTitleText_Change(i); };
    }
    Group.GroupCheck.Move(kFieldLeft, kFirstRow + kGroupRows * kRow + 120, PageWidth() - 240, 285);
    Group.GroupCheck.SetCaption(GetText(3045, 0));
    Group.GroupCheck.Click = [this] { GroupCheck_Click(); };
}

// Showing the stored values writes nothing: the program's own selections below run the
// handlers, which stay quiet while the page is filled. A stored operation that is no entry
// of the list selects none, and stays stored until the user picks one.
void WizardForm::SetUpGroupTotals()
{
    const QString& pars = GroupCalcPars();
    const int16_t level = tsGroupLevel;
    const int32_t formIndex = GetFormIndex(GetParLong(pars, QStringLiteral("ts_form_id")));
    const int32_t formID = formIndex >= 0 ? Model().Forms[formIndex].ID : 0;
    m_groupFilling = true;
    for (int i = 0; i < kGroupRows; ++i) {
        ui::ComboBox& field = Group.GroupFieldCombo(i);
        field.Clear();
        field.AddItem(QString());
        field.SetItemData(field.NewIndex(), 0);
        if (formIndex >= 0)
            FillElementList(field, formID, true, true, GetParLong(pars, GroupCalcKey(level, 'f', i)), false,
                            false);
        Group.GroupTitleText(i).SetText(GetPar(pars, GroupCalcKey(level, 't', i)));
        ui::ComboBox& op = Group.GroupOpCombo(i);
        op.Clear();
        for (int k = 0; k < kGroupOperations; ++k)
            op.AddItem(GetText(880, k));
        const int32_t stored = GetParLong(pars, GroupCalcKey(level, 'o', i));
        op.SetListIndex(stored >= 0 && stored < kGroupOperations ? stored : -1);
    }
    Group.GroupCheck.SetValue(GetParLong(pars, GroupNoFooterKey(level)) == 1 ? ui::vbChecked
                                                                             : ui::vbUnchecked);
    // The header-or-footer choice is the group levels' only, not the last level's nor the
    // query results' totals.
    Group.GroupCheck.SetVisible(level < 5);
    m_groupFilling = false;
}

void WizardForm::GroupFieldCombo_Click(int index)
{
    ui::ComboBox& field = Group.GroupFieldCombo(index);
    if (m_groupFilling || field.ListIndex() < 0)
        return;
    SetPar(GroupCalcPars(), GroupCalcKey(tsGroupLevel, 'f', index),
           QString::number(field.ItemData(field.ListIndex())));
}

void WizardForm::GroupOpCombo_Click(int index)
{
    ui::ComboBox& op = Group.GroupOpCombo(index);
    if (m_groupFilling || op.ListIndex() < 0)
        return;
    SetPar(GroupCalcPars(), GroupCalcKey(tsGroupLevel, 'o', index), QString::number(op.ListIndex()));
}

void WizardForm::GroupTitleText_Change(int index)
{
    if (m_groupFilling)
        return;
    SetPar(GroupCalcPars(), GroupCalcKey(tsGroupLevel, 't', index), Group.GroupTitleText(index).Text());
}

void WizardForm::GroupCheck_Click()
{
    if (m_groupFilling)
        return;
    SetPar(GroupCalcPars(), GroupNoFooterKey(tsGroupLevel),
           Group.GroupCheck.Value() == ui::vbChecked ? QStringLiteral("1") : QStringLiteral("0"));
}
