/*
 * Acts on several selected elements at once, and sets when an element can be seen or edited. The
 * marked rows of the list become flags in the designer's shared state, and those flags decide
 * which elements count as members. A visibility or editability choice goes to the rules page when
 * one element is selected, but straight into each member's parameters when a group is. All
 * questions are asked before the first member changes, and the form is laid out again afterwards.
 */
#include "windows/designer/group_commands.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/surface_grid.h"

#include "common/list_keys.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/designer/property_panel.h"
#include "engine/model/form_lookups.h"
#include "engine/model/rule_sets.h"
#include "windows/render/form_layout.h"

#include <QTimer>

void msList_Click()
{
    DesignerState& d = Designer();
    if (d.EdBusy || !DesignerWindowLoaded())
        return;
    const ui::ListBox& list = DesignerWindow().msList;
    for (int r = 0; r < list.ListCount(); ++r) {
        // Each row carries its element's index as item data. A member is flagged -1 and a
        // non-member 0; elements without a row keep their flag.
        const int e = list.ItemData(r);
        if (e >= 0 && e < static_cast<int>(d.EdSelFlags.size()))
            d.EdSelFlags[static_cast<size_t>(e)] = list.Selected(r) ? -1 : 0;
    }
    DrawGroupSelection();
}

void ChooseEVSetting(int mode)
{
    if (!DesignerWindowLoaded() || (mode != 0 && mode != 1))
        return;
    DesignerForm& w = DesignerWindow();
    const DesignerState& d = Designer();
    if (d.EdFormIndex < 0 || d.EdFormIndex >= Model().DatabaseNow.FormCount)
        return;
    QStringList keys, names, icons;
    RedimLists(keys, names, icons, 3, false);
    // The names of the four choices come from the first list for both modes. The keys run from
    // "ffff0" to "ffff3", and KeyToId turns the chosen one back into its number.
    for (int i = 0; i < 4; ++i) {
        names[i] = i < w.evCombo(0).ListCount() ? w.evCombo(0).List(i) : QString();
        keys[i] = QStringLiteral("ffff") + QString::number(i);
        icons[i] = QStringLiteral("dbnext");
    }
    const int32_t choice =
        KeyToId(ShowFieldChooser(names, keys, icons, 4, QStringLiteral("ffff-1"), QString(), QString()));
    if (choice < 0 || choice > 3)
        return;
    if (!w.msSelPic.Visible()) {
        // One element: the rules page holds the choice until the panel is stored.
        w.evCombo(mode).SetListIndex(choice);
        // Choices 2 and 3 need a rule or groups, so the row's own button is pressed to ask for
        // them.
        if (w.evButt(mode).Click && (choice == 2 || choice == 3))
            w.evButt(mode).Click();
        return;
    }
    // The group's own values: the panel shows another element and keeps its own.
    FormDef& form = Model().Forms[d.EdFormIndex];
    // Both texts stay empty for choices 0 and 1, so the loop below also clears a rule or groups a
    // member held before.
    QString rule, groups;
    if (choice == 2) {
        RuleSet set;
        InitRuleSet(set, form.ID, 0);
        if (!EditConditionsInOptions(set))
            return;
        rule = ConditionsToString(set);
    } else if (choice == 3) {
        groups = SelectGroup(QString());
    }
    // For mode 0 and choice 2 each member gets visible_i = 2, the rule in visible_rule and an
    // empty visible_groups.
    const QString base = mode == 0 ? QStringLiteral("visible") : QStringLiteral("edit");
    for (int32_t j = 0; j < form.ElementCount && j < static_cast<int32_t>(form.Elements.size()); ++j) {
        if (!IsGroupMember(j))
            continue;
        QString& pars = form.Elements[static_cast<size_t>(j)].Params;
        SetPar(pars, base + QStringLiteral("_i"), QString::number(choice));
        SetPar(pars, base + QStringLiteral("_rule"), rule);
        SetPar(pars, base + QStringLiteral("_groups"), groups);
    }
    // The panel may hold a member: it shows what the member holds now, so that its next store
    // keeps the group's choice.
    if (const int16_t shown = GetElementIndex(d.EdPropElementID, form); shown >= 0 && IsGroupMember(shown))
        FillElementPropertyList();
    frSet(w.Host, d.EdFormIndex, true);
    DrawGroupSelection();
}

void ConnectGroupHandlers(DesignerForm& w)
{
    w.msList.Click = [] { msList_Click(); };
    // After the menu has closed.
    w.mnuOther2.Click = [](int index) { QTimer::singleShot(0, [index] { ChooseEVSetting(index); }); };
}
