/*
 * Fills the window's menus and a template combo from the database model. The main window's menus
 * are reached through one shared holder, and its builders do nothing while the menu array they
 * need is null. Menu items are reused between builds where possible: missing ones are loaded and
 * surplus ones hidden, except in the field menu, which unloads its extra items first. Query, field
 * and template entries carry an ID or a packed index, so that a choice can be traced back to the
 * model.
 */
#include "windows/render/form_menus.h"
#include "startup/event_report.h"

#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <cmath>
#include "platform/vb/module_reset.h"

MainWindowMenus& MainMenus()
{
    // Made on the first call and kept for the whole run, so the reference stays valid; a reset
    // replaces only the contents.
    static MainWindowMenus menus;
    return menus;
}

void ResetMainMenus()
{
    MainMenus() = MainWindowMenus();
}

// An item's index is the query's index in the table, so a query marked nomenu still takes up an
// item, only a hidden one.
void BuildQueryMenu()
{
    ui::MenuArray* items = MainMenus().mnuRep2;
    if (!items)
        return;
    const DatabaseDef& db = Model().DatabaseNow;
    bool any = false;
    const int count = db.QueryCount;
    for (int i = 0; i < count; ++i) {
        if (!items->Exists(i))
            items->Load(i);
        const QueryDef& q = db.Queries[static_cast<size_t>(i)];
        ui::Menu& item = (*items)(i);
        // Queries of several forms may share a name (each form's "All records"): those
        // carry their form's name, so that no two items read the same.
        bool shared = false;
        // Only a namesake that belongs to another form and is itself in the menu counts. Two
        // queries "All records" on forms Clients and Orders become "All records (Clients)" and
        // "All records (Orders)"; if the second is marked nomenu, the first keeps its plain name.
        for (int j = 0; j < count; ++j)
            if (j != i && db.Queries[static_cast<size_t>(j)].Name.compare(q.Name, Qt::CaseInsensitive) == 0 &&
                db.Queries[static_cast<size_t>(j)].FormID != q.FormID &&
                ValD(GetPar(db.Queries[static_cast<size_t>(j)].Params, QStringLiteral("nomenu"))) == 0)
                shared = true;
        // A query whose form is not found gets -1 here and falls back to its plain name.
        const int32_t f = shared ? GetFormIndex(q.FormID) : -1;
        item.SetCaption(f >= 0 ? q.Name + QStringLiteral(" (") + Model().Forms[static_cast<size_t>(f)].Name +
                                     QLatin1Char(')')
                               : q.Name);
        item.SetTag(QString::number(q.ID));
        const bool shown = ValD(GetPar(q.Params, QStringLiteral("nomenu"))) == 0;
        item.SetVisible(shown);
        any = any || shown;
    }
    // Items left from a longer table stay loaded, hidden, for the next build.
    for (int i : items->Indexes())
        if (i >= count)
            (*items)(i).SetVisible(false);
    try {
        // The parent entry is shown only while at least one query below it is.
        if (MainMenus().mnuRepM && MainMenus().mnuRepM->Exists(0))
            (*MainMenus().mnuRepM)(0).SetVisible(any);
    } catch (...) {
        ReportCaughtError(QStringLiteral("form menus"));
    }
}

void BuildFieldMenu()
{
    ui::MenuArray* items = MainMenus().mnuMainField2;
    const ModelState& m = Model();
    if (!items || m.FormIndexNow < 0)
        return;
    try {
        // Works from a copy of the index list, since unloading changes the array. Item 0 is never
        // unloaded and takes the first field.
        const std::vector<int> loaded = items->Indexes();
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
            if (*it >= 1)
                items->Unload(*it);
        const FormDef& form = m.Forms[m.FormIndexNow];
        // Counts the listed fields apart from the elements, so that skipped elements leave no gaps
        // in the menu.
        int k = 0;
        for (int i = 0; i < form.ElementCount; ++i) {
            const ElementDef& el = form.Elements[static_cast<size_t>(i)];
            if (!FieldKeepsValue(el, false))
                continue;
            if (k > 0)
                items->Load(k);
            ui::Menu& item = (*items)(k);
            item.SetCaption(el.Name);
            item.SetTag(QString::number(el.ID));
            item.SetChecked(el.ID == form.TitleFieldID);
            ++k;
        }
    } catch (...) {
        ReportCaughtError(QStringLiteral("form menus"));
    }
}

// Appends without clearing, so a caller can gather the templates of several forms in one combo.
void FillTemplateCombo(ui::ComboBox& combo, int16_t f, int16_t filterItem, int16_t selectedForm,
                       int16_t selectedTemplate)
{
    const QString filter = GetText(3655, filterItem);
    const FormDef& form = Model().Forms[f];
    for (int t = 0; t < form.TemplateCount && static_cast<size_t>(t) < form.Templates.size(); ++t) {
        const TextOutTemplate& tpl = form.Templates[static_cast<size_t>(t)];
        if (!filter.contains(QString::number(tpl.Kind)))
            continue;
        combo.AddItem(form.Name + QStringLiteral("::") + tpl.Name);
        // Packs both indexes into one number, which GetComboFieldPair takes apart: form 3 and
        // template 5 give 2105, and 2105 / 700 is 3 with 5 left over. This holds while a form has
        // at most 700 templates.
        combo.SetItemData(combo.NewIndex(), static_cast<int32_t>(f) * 700 + t);
        if (f == selectedForm && t == selectedTemplate)
            combo.SetListIndex(combo.NewIndex());
    }
}

void GetComboFieldPair(const ui::ComboBox& combo, int16_t& formIndex, int16_t& templateIndex)
{
    // With nothing selected there is no item data to read, so both results are -1.
    if (combo.ListIndex() < 0) {
        formIndex = -1;
        templateIndex = -1;
        return;
    }
    const int32_t v = combo.ItemData(combo.ListIndex());
    formIndex = static_cast<int16_t>(v / 700);
    templateIndex = static_cast<int16_t>(v - formIndex * 700);
}

ZYM_REGISTER_RESET(kResetWindows, ResetMainMenus)

void ShowMenuItems(ui::MenuArray& items, int count, const std::function<void(ui::Menu&, int)>& fill)
{
    for (int i = 0; i < count; ++i) {
        if (!items.Exists(i))
            items.Load(i);
        // Filled before it is shown, so a new item does not appear with an old caption.
        fill(items(i), i);
        items(i).SetVisible(true);
    }
    for (int i : items.Indexes())
        if (i >= count)
            items(i).SetVisible(false);
}

// Returns the number of operations, not of items: one more item holds the separator. With pmenu_n
// at 3, items 0 to 2 take pmenu_0_name to pmenu_2_name, item 3 is the line, and the result is 3.
int FillUserOpMenu(ui::MenuArray& items, const RecordData& record)
{
    const int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return 0;
    const QString params = Model().Forms[formIndex].Params;
    const auto n = static_cast<int>(GetParLong(params, QStringLiteral("pmenu_n")));
    if (n <= 0) {
        for (int k : items.Indexes())
            items(k).SetVisible(false);
        return 0;
    }
    ShowMenuItems(items, n + 1, [&](ui::Menu& item, int k) {
        item.SetCaption(k < n ? GetPar(params, QStringLiteral("pmenu_%1_name").arg(k)) : QStringLiteral("-"));
    });
    return n;
}
