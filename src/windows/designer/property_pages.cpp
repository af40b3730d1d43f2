/*
 * Moves a form's or an element's settings between the model and a set of page controls, and works
 * out which controls, rows, panels and popup entries apply to it. FillPages picks the form or
 * element branch; the branch loads the values, ResetPages restores the common starting state, and
 * the branch then adjusts it for the kind. StorePages runs the other way, from the controls into
 * model fields and the parameter string. Lists remember the text and position they were loaded
 * with, so an untouched list gives back what was stored even when it could not be shown. The form
 * branch also uses the shared EdParList(), which FillForm loads and StorePages writes back.
 */
#include "windows/designer/property_pages.h"

#include "actions/record_sources.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/folder_moves.h"
#include "data/record_relations.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "startup/font_settings.h"
#include "startup/param_list.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

// An index is accepted when it is below the form count and is not the last slot: index 4 needs at
// least 6 slots. FillPages, StorePages and ElementPopupMenuState all ask this before they index
// the model.
bool IsFormIndex(int32_t index)
{
    return index >= 0 && index < Model().DatabaseNow.FormCount &&
           static_cast<size_t>(index) + 1 < Model().Forms.Slots.size();
}

QString T(int group, int item)
{
    return GetText(group, item);
}

int32_t Whole(const QString& params, const char* key)
{
    return DoubleToLong(ValD(GetPar(params, QLatin1String(key))));
}

bool IsOne(const QString& params, const char* key)
{
    return Whole(params, key) == 1;
}

QString NumberText(const QString& params, const char* key)
{
    return QString::number(Whole(params, key));
}

void Show(PageControl& c, bool shown)
{
    c.Visible = shown;
}

// A list loaded from a stored value: the entry at that position, none when the list has no
// such entry. What was stored is kept for the store.
void LoadList(PageControl& c, const QString& stored, int32_t position, int32_t entries)
{
    const int32_t index = position >= 0 && position < entries ? position : -1;
    // ListIndex is what the user may change afterwards, while Loaded and LoadedIndex must stay as
    // set here. ListValue and StoreListField compare the two positions to tell a new choice from
    // an untouched list.
    c.ListIndex = index;
    c.Loaded = stored;
    c.LoadedIndex = index;
}

void LoadListKey(PageControl& c, const QString& params, const char* key, int32_t entries)
{
    // The raw text goes along with the number made from it, so a stored "7" in a list of three
    // shows no entry and is still stored as "7".
    const QString stored = GetPar(params, QLatin1String(key));
    LoadList(c, stored, DoubleToLong(ValD(stored)), entries);
}

// Counts the entries the list has been given; the second argument stands in for a list whose
// entries were not set.
int32_t EntryCount(const PageControl& c, int32_t otherwise)
{
    return c.Entries ? static_cast<int32_t>(c.Entries->size()) : otherwise;
}

// A list's value for the store: the stored text while the user chose nothing else (no entry,
// or the entry the fill chose), else the chosen position.
QString ListValue(const PageControl& c)
{
    // A switch stored as "-1" but shown at position 1 gives "-1" while position 1 stays chosen,
    // and "0" once the user picks entry 0. Going back to the loaded entry gives the stored text
    // again. A value that was never stored comes out as "0".
    const int32_t index = c.ListIndex.value_or(-1);
    if (index < 0 || index == c.LoadedIndex)
        return c.Loaded.isEmpty() ? QStringLiteral("0") : c.Loaded;
    return QString::number(index);
}

// The counterpart of ListValue for lists kept in a model field instead of a parameter. The field
// is written for a new choice alone, so a border style of 7 in a list of three shows nothing and
// stays 7.
template <class Field>
void StoreListField(const PageControl& c, Field& field)
{
    const int32_t index = c.ListIndex.value_or(-1);
    if (index >= 0 && index != c.LoadedIndex)
        field = static_cast<Field>(index);
}

QString TickText(const PageControl& c)
{
    return c.Tick.value_or(false) ? QStringLiteral("1") : QStringLiteral("0");
}

void Put(QString& params, const char* key, const QString& value)
{
    SetPar(params, QLatin1String(key), value);
}

// What the common pages offer each kind (the form's are set by its own branch).
enum LookPart : uint8_t {
    // The values are single bits, so that one byte in the table below can combine them and
    // ApplyLook can test them one by one.
    kLookBorder = 1,
    kLookBack = 2,
    kLookFore = 4,
    kLookTransparent = 8,
    kLookAlign = 16,
    kLookFont = 32,
    kLookLineStyle = 64,
};
// The line style is left out on purpose of the combination: in the table, kind 11 alone offers it.
constexpr uint8_t kLookAll = kLookBorder | kLookBack | kLookFore | kLookTransparent | kLookAlign | kLookFont;

// One row of the table below. The row's position is the element kind, so rows must stay in kind
// order and a new kind needs its row at its own number.
struct KindPages {
    uint8_t Look;
    bool Events;        // the events row is available
    // FillElement tests bits 1 to 4 and leaves bit 0 alone, because ResetPages has already enabled
    // row 0. With 0b0111, rows 1 and 2 are added to it.
    uint8_t EventRows;  // bit n: event row n enabled (row 0 always with the events row)
    bool EditRule;      // the edit-rule row of the rules page
    bool System;        // the system row is available
    bool ToolTip;       // the tool tip row is available
};

// Kinds 0..14; the sub-kinds' changes (text field row 3, relation look-up) are in the fill.
constexpr KindPages kKindPages[] = {
    {kLookBorder | kLookBack, true, 0b1111, true, true, false},  // 0 image
    {kLookAll, false, 0, false, false, true},                    // 1 label
    {kLookBorder | kLookBack | kLookFore | kLookAlign | kLookFont, true, 0b0001, true, true, true},  // 2 text
    {kLookBorder | kLookBack | kLookFore | kLookAlign | kLookFont, true, 0b0111, true, true,
     true},                                                               // 3 button field
    {kLookBack | kLookFore | kLookFont, true, 0b0001, true, true, true},  // 4 combo
    {kLookBack | kLookFore | kLookFont, true, 0b0001, true, true, true},  // 5 flag
    {kLookBorder | kLookBack | kLookFore | kLookAlign | kLookFont, true, 0b0001, true, true,
     true},                                                               // 6 multi-line
    {kLookBack | kLookFore | kLookFont, true, 0b0001, true, true, true},  // 7 list
    {kLookBack | kLookFore | kLookFont, false, 0, true, false, true},     // 8 action button
    {0, true, 0b11111, true, true, true},                                 // 9 multi-record
    {kLookAll, false, 0, false, false, true},                             // 10 action text
    {kLookBack | kLookFore | kLookTransparent | kLookFont | kLookLineStyle, false, 0, false, false,
     true},                                                                            // 11
    {kLookBorder | kLookBack, false, 0, false, false, true},                           // 12 static image
    {kLookBack | kLookFore | kLookFont, true, 0b0001, true, true, true},               // 13 rich text
    {kLookBorder | kLookBack | kLookFore | kLookFont, false, 0, false, false, false},  // 14 HTML view
};

// Takes away what a kind does not offer and, the line style aside, turns nothing on. It therefore
// relies on ResetPages having shown and enabled these controls first; without that, a part hidden
// for one kind would not come back.
void ApplyLook(PropertyPages& p, uint8_t look)
{
    if (!(look & kLookBorder)) {
        Show(p.BorderCombo, false);
        p.BorderLab.Enabled = false;
    }
    if (!(look & kLookBack)) {
        Show(p.ColPic1, false);
        p.ColLab.Enabled = false;
    }
    if (!(look & kLookFore))
        p.SecondColour = false;
    if (!(look & kLookTransparent))
        Show(p.TranspCheck, false);
    if (!(look & kLookAlign)) {
        Show(p.AlignCombo, false);
        p.AlignLab.Enabled = false;
    }
    if (!(look & kLookFont)) {
        Show(p.FontButt, false);
        p.FontLab.Enabled = false;
    }
    // Unlike the parts above, this list is hidden by ResetPages, so it is set in both directions.
    Show(p.GrCombo[2], (look & kLookLineStyle) != 0);
}

void EnableEventRow(PropertyPages& p, int row)
{
    p.ocCombo[static_cast<size_t>(row)].Enabled = true;
}

// Changes the wording of entry 0 and keeps the others in place, so stored positions go on meaning
// the same entries. A list without entries gets this one.
void SetFirstEntry(PageControl& combo, const QString& text)
{
    QStringList entries = combo.Entries.value_or(QStringList());
    if (entries.isEmpty())
        entries << text;
    else
        entries[0] = text;
    combo.Entries = entries;
}

// The row is not range checked: callers pass one of the row constants or a loop value below
// kPropertyRowCount.
PropertyRow& Row(PropertyPages& p, int row)
{
    return p.Rows[static_cast<size_t>(row)];
}

// Steps 2, 3 and 8 of the fill: the state every selection starts from.
void ResetPages(PropertyPages& p)
{
    // Both branches call this in the middle of their work. Whatever they set on the controls named
    // here has to come after the call, or it is overwritten.
    for (int r = 0; r < kPropertyRowCount; ++r)
        Row(p, r).Key = PropertyRowKey(r);
    // The events row starts out greyed. FillForm clears that outright, FillElement only for a kind
    // that has events.
    Row(p, kRowOnChange).Greyed = true;
    Row(p, kRowComm).Greyed = false;
    const QString captions[] = {T(1190, 2), T(1192, 1), T(1192, 2), T(1192, 3), T(1192, 7)};
    for (size_t r = 0; r < 5; ++r) {
        // Every event list starts with the same two entries, and only row 0 starts enabled. Kinds
        // that need other entries or more rows change them later, and the loading of the switches
        // then counts the entries found here.
        p.ocCombo[r].Entries = QStringList{T(1195, 0), T(1195, 1)};
        p.ocCombo[r].Enabled = r == 0;
        p.ocLab[r].Caption = captions[r];
    }
    // This caption also marks the page as an element's: FillForm replaces it with item 1 of the
    // same group, and ElementPopupMenuState compares against that text.
    p.ColLab.Caption = T(170, 0);
    for (PageControl* c : {&p.BorderCombo, &p.ColPic1, &p.TranspCheck, &p.AlignCombo, &p.FontButt})
        Show(*c, true);
    for (PageControl* c :
         {&p.BorderLab, &p.ColLab, &p.AlignLab, &p.FontLab, &p.NameTxt, &p.SysCombo[0], &p.SysCombo[1]})
        c->Enabled = true;
    p.SecondColour = true;
    p.EditRuleRowShown = false;
    Show(p.oc2Butt, false);
    Show(p.GrCombo[2], false);
    Show(p.FormGrPic, false);
}

// Buttons 0 to 2 show the horizontal mode and 3 to 5 the vertical one. The state lives in Tag as
// "1" or "0", and UpdateScalingPanel reads it from there, so all tags are set before the panels
// are refreshed.
void LoadScaling(PropertyPages& p, int16_t horizontal, int16_t vertical)
{
    const std::array<bool, 3> h = ScalingButtonsOfMode(horizontal);
    const std::array<bool, 3> v = ScalingButtonsOfMode(vertical);
    for (size_t i = 0; i < 3; ++i) {
        p.ScButt[i].Tag = h[i] ? QStringLiteral("1") : QStringLiteral("0");
        p.ScButt[i + 3].Tag = v[i] ? QStringLiteral("1") : QStringLiteral("0");
    }
    for (PageControl& b : p.ScButt)
        UpdateScalingPanel(b);
}

// Reads three buttons back into a mode, starting at 0 for horizontal or 3 for vertical. Tags "1",
// "1", "0" give mode 4. A button without a tag is read from an empty text.
int16_t ModeOfButtons(const PropertyPages& p, size_t first)
{
    const auto on = [&](size_t i) {
        return DoubleToLong(ValD(p.ScButt[first + i].Tag.value_or(QString()))) == 1;
    };
    return ScalingModeOfButtons(on(0), on(1), on(2));
}

// The element's tab page choice: every tab page, then the form's tab pages in order.
void LoadElementTabPages(PropertyPages& p, const FormDef& form, int32_t sheetID)
{
    TabPageRows& rows = p.tabList2[1];
    // Entry 0 stands for every tab page, so the form's tab page i is at position i + 1 here.
    // StorePages subtracts that one again.
    rows.Keys = QStringList{QStringLiteral("atab")};
    rows.Names = QStringList{T(184, 1)};
    int32_t chosen = 0;
    for (size_t i = 0; i < form.Sheets.size(); ++i) {
        rows.Keys << QStringLiteral("tabi") + QString::number(i);
        rows.Names << form.Sheets[i].Name;
        // With tab page IDs 5 and 9, an element on 9 gets position 2. ID 0 means every tab page
        // and is not searched for, and of equal IDs the first wins. An ID that no tab page has
        // shows position 0 as well, but stays on the element, since StorePages ignores a list
        // still at its loaded position.
        if (chosen == 0 && sheetID != 0 && form.Sheets[i].ID == sheetID)
            chosen = static_cast<int32_t>(i) + 1;
    }
    LoadList(rows.Control, QString::number(sheetID), chosen, static_cast<int32_t>(rows.Keys.size()));
}

void LoadRuleRows(PropertyPages& p, const QString& params)
{
    // Each prefix names three parameters: the mode, the rule and the groups. The mode is a list
    // position; the rule is carried in the button's Tag and the groups in the list's own Tag, from
    // where StorePages takes them.
    const char* prefixes[] = {"visible", "edit"};
    for (size_t r = 0; r < 2; ++r) {
        const QString prefix = QLatin1String(prefixes[r]);
        const QString mode = GetPar(params, prefix + QStringLiteral("_i"));
        LoadList(p.evCombo[r], mode, DoubleToLong(ValD(mode)), 4);
        p.evButt[r].Tag = GetPar(params, prefix + QStringLiteral("_rule"));
        p.evCombo[r].Tag = GetPar(params, prefix + QStringLiteral("_groups"));
    }
}

// The element switches as their readers take them at run time: the change action runs on 1
// only, so -1 shows "no action"; the other events run on 1 and -1 alike.
void LoadElementSwitches(PropertyPages& p, const QString& params)
{
    // The entry count is taken from each list, so the kind's page must have set its entries
    // before. A stored 3 has its entry in a list of four and would show nothing in the common list
    // of two.
    for (size_t r = 0; r < 5; ++r) {
        const QString key =
            r == 0 ? QStringLiteral("onchange_use") : QStringLiteral("onevent_use") + QString::number(r);
        const QString stored = GetPar(params, key);
        int32_t position = DoubleToLong(ValD(stored));
        // Only the position shown is changed. LoadList still gets the stored text, so event row 2
        // with "-1" shows entry 1 and is written back as "-1" if nobody touches it.
        if (position == -1)
            position = r == 0 ? 0 : 1;
        LoadList(p.ocCombo[r], stored, position, EntryCount(p.ocCombo[r], 2));
    }
}

}  // namespace

// Can be called again after the form's tab pages change: it clears and rebuilds the rows but
// leaves the list's chosen position alone. Here position i is tab page i, without the leading
// entry for every tab page that the element's list has.
void FillFormTabPages(PropertyPages& p, const FormDef& form)
{
    // Moving, renaming and deleting need a tab page to work on, so the buttons are off while the
    // form has none.
    const bool any = !form.Sheets.empty();
    p.tabMoveButt[0].Enabled = any;
    p.tabMoveButt[1].Enabled = any;
    p.tabNameButt.Enabled = any;
    p.tabDelButt.Enabled = any;
    TabPageRows& rows = p.tabList2[0];
    rows.Keys.clear();
    rows.Names.clear();
    for (size_t i = 0; i < form.Sheets.size(); ++i) {
        rows.Keys << QStringLiteral("tabi") + QString::number(i);
        rows.Names << form.Sheets[i].Name;
    }
}

namespace {

void FillForm(PropertyPages& p, const FormDef& form)
{
    // Step 4 of the common fill.
    Row(p, kRowRules).Greyed = true;
    p.TabOrdList.ListIndex = 0;
    Show(p.RuleLab[0], true);
    Show(p.evSystemCheck, false);
    FillFormTabPages(p, form);
    // Step 7: the form's layout instead of the element's tab page.
    Show(p.tabList2[1].Control, false);
    Show(p.posCombo[1], true);
    Show(p.EditHelpPic[0], true);
    Show(p.EditHelpPic[1], true);
    // Everything below adjusts the state this call sets. The events row, the two captions, the
    // alignment and font controls and FormGrPic would all fall back to an element's defaults if
    // the call came later.
    ResetPages(p);

    Row(p, kRowSystem).Greyed = true;
    // The form's menu entries are edited in this shared list and not in the pages. StorePages
    // applies the list to the form's parameters, so it has to hold this form's entries until then.
    EdParList().InitByParSS(form.Params, QStringLiteral("pmenu"));
    p.FormPopupMenuList.clear();
    for (int32_t i = 0; i < EdParList().count; ++i)
        p.FormPopupMenuList << EdParList().GetPar(i, QStringLiteral("name"));
    Row(p, kRowOnChange).Greyed = false;
    p.ocLab[0].Caption = T(1192, 4);
    p.ocLab[1].Caption = T(1192, 5);
    p.AlignLab.Enabled = false;
    Show(p.AlignCombo, false);
    Show(p.FontButt, false);
    p.FontLab.Enabled = false;
    // FillPages reads this flag at the end to hide the second colour box and widen the first.
    p.SecondColour = false;
    // Besides labelling the colour, this text is how ElementPopupMenuState recognises a form's
    // page, so the two uses of item 1 must stay the same.
    p.ColLab.Caption = T(170, 1);

    p.NameTxt.Text = form.Name;
    p.WEKedId.Enabled = false;
    LoadList(p.BorderCombo, QString::number(form.FormInt1), form.FormInt1, 3);
    p.ColPic1.Color = form.FormBackColor;
    p.FormPic.Tag = form.Icon;
    p.FormCheck1.Tick = form.FormInt2 == 1;
    LoadList(p.posCombo[1], QString::number(form.LayoutMode), form.LayoutMode, 3);
    p.TranspCheck.Tick = form.FormFlag1;
    // Removing the background is offered only when the form has a background picture.
    p.FormDelBack.Enabled = !form.BackPicture.isEmpty();
    p.FormBackButt.Caption = T(1061, 0);

    // The form's switches are taken as they stand, without the absolute value.
    const char* uses[] = {"onsel_use", "onconfirm_use", "onadd_use"};
    const char* actions[] = {"onsel", "onconfirm", "onadd"};
    SetFirstEntry(p.ocCombo[2], T(1194, 0));
    EnableEventRow(p, 1);
    EnableEventRow(p, 2);
    p.ocLab[2].Caption = T(1193, 0);
    for (size_t r = 0; r < 3; ++r) {
        // A stored -1 therefore shows no entry here, where an element's switch would show one. The
        // text is kept, so an untouched list still stores "-1", and FillPages leaves the action
        // button disabled because the position is not 1.
        LoadListKey(p.ocCombo[r], form.Params, uses[r], EntryCount(p.ocCombo[r], 2));
        p.ocButt[r].Tag = GetPar(form.Params, QLatin1String(actions[r]));
    }

    // The tick has the opposite sense of the parameter: "hide_add_menu" at 0 shows as ticked, and
    // StorePages turns it round again.
    p.FolderCheck[1].Tick = Whole(form.Params, "hide_add_menu") == 0;
    p.FolderCheck[0].Tick = IsOne(form.Params, "root_default_use");
    const int32_t folder = Whole(form.Params, "root_default_id");
    // As with the other buttons here, Tag carries the value to be stored and Caption the text to
    // be read. StorePages looks at the Tag alone, so a new choice must update both.
    p.FormFolderButt.Tag = QString::number(folder);
    p.FormFolderButt.Caption = GetRootPath(folder, false);

    // On a form this row does not hold a tool tip: PagePanelsFor opens the form's menu page for
    // it, hence the different caption.
    Row(p, kRowToolTip).Greyed = false;
    Row(p, kRowToolTip).Caption = T(4600, 0);
    // The form's layout and its tab pages stand where an element's scaling and place are.
    Row(p, kRowScal).Caption = T(7750, 12);
    Row(p, kRowPos).Caption = T(130, 2);
    Show(p.FormGrPic, true);
}

void FillImage(PropertyPages& p, const ElementDef& e)
{
    LoadListKey(p.ICombo2, e.Params, "imsize", 2);
    // These tags are the only place the pages keep the picture settings, and StorePages writes
    // them back as they stand. The caption further down is a readable summary of two of them and
    // is not read back.
    p.ImFButt[0].Tag = GetPar(e.Params, QStringLiteral("imjpeg"));
    p.ILab2[0].Tag = GetPar(e.Params, QStringLiteral("imresize"));
    p.ILab2[1].Tag = GetPar(e.Params, QStringLiteral("imresizeto"));
    p.ILab2[1].Caption = T(154, 0) + QStringLiteral("\r\n") + T(154, 2) + T(153, Whole(e.Params, "imjpeg")) +
                         QStringLiteral(", ") + T(154, 3) + T(153, Whole(e.Params, "imresize"));
    SetFirstEntry(p.ocCombo[2], T(1195, 4));
    SetFirstEntry(p.ocCombo[3], T(1195, 4));
}

// The text type decides what is shown, but the format, the size and both ticks are loaded for
// every type. StorePages writes them for every type too, so a hidden control that was left
// unfilled would wipe its parameter.
void FillText(PropertyPages& p, const FormDef& form, const ElementDef& e)
{
    const int32_t type = Whole(e.Params, "ttype");
    const bool formula = type == kTextFormula;
    p.TFormatText.Text = GetPar(e.Params, QStringLiteral("tformat"));
    Show(p.TFormatText, type != kTextPassword);
    Show(p.TFormatButt[0], type != kTextPassword);
    Show(p.TLabel2[0], type != kTextPassword);
    p.TLabel2[0].Caption = type == kTextPlain ? T(1613, 5) : T(1613, 3);
    p.TSizeText.Text = NumberText(e.Params, "tsize");
    Show(p.TSizeText, type == kTextPlain);
    p.MathElDisableCheck[1].Tick = IsOne(e.Params, "initdatetime");
    p.MathElDisableCheck[1].Caption = type == kTextPlain ? T(137, 2) : T(137, 0);
    // One box serves several types: its caption for plain text differs from that for dates and
    // times, while the parameter behind it is the same.
    Show(p.MathElDisableCheck[1], type == kTextPlain || type == kTextDate || type == kTextTime);
    p.MathElDisableCheck[0].Tick = IsOne(e.Params, "mathexp");
    p.MathElDisableCheck[0].Caption = T(144, 0);
    Show(p.MathElDisableCheck[0], type == kTextNumber);
    LoadListKey(p.TMathCombo[0], e.Params, "mathstatic", 2);
    Show(p.TMathCombo[0], formula);
    // The formula is looked up by form and element ID, not in the element's parameters. A value
    // that IsMathField recognises is turned into its source text for display, and any other is
    // shown as it is.
    const QString formulaValue = GetFormListName(form, e.ID);
    p.TFormatButt[1].Caption = IsMathField(formulaValue) ? GetMathSourceText(formulaValue) : formulaValue;
    for (PageControl* c : {&p.TFormatButt[1], &p.TFormatButt[2], &p.TLabel2[1], &p.TLabel2[2]})
        Show(*c, formula);
    // The kind table gives a text element row 0 alone, so row 3 is added here for the types that
    // have it. Date and formula fields are among those that do not.
    if (type == kTextPlain || type == kTextPassword || type == kTextTime || type == kTextNumber) {
        EnableEventRow(p, 3);
        p.ocLab[3].Caption = T(1192, 6);
    }
}

// The number a text begins with, read as plain decimal digits after blanks and a sign; 0 when
// it begins with none.
int64_t LeadingNumber(const QString& text)
{
    // "  -12ab" gives -12 and "ab12" gives 0. Only blanks are skipped in front, and a single sign
    // is taken.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int64_t value = 0;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to 0 to 9, for which
    // subtracting '0' gives the digit's value.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // A number too large gives 0 and is not cut to the limit: 2147483647 is kept, 2147483648
        // becomes 0. The sign is applied later, so -2147483648 gives 0 as well.
        if (value > 2147483647)
            return 0;
    }
    return negative ? -value : value;
}

// Returns false for a relation look-up, whose events and edit rule are not offered.
bool FillButtonField(PropertyPages& p, const FormDef& form, const ElementDef& e)
{
    // The same three buttons and labels serve several uses of the field, and this value says
    // which. Tags are set for the current use alone, and StorePages branches on the same parameter
    // to read them back.
    const int32_t doing = Whole(e.Params, "doing");
    p.bEmptyText.Text = GetPar(e.Params, QStringLiteral("noval_text"));
    const bool relation = doing == kDoingRelation;
    const bool lookup = doing == kDoingRelationLookup;
    bool lookupFound = false;
    if (relation) {
        const int32_t folder = Whole(e.Params, "rel_root");
        p.BButt[0].Tag = QString::number(folder);
        p.BButt[0].Caption = GetRootPath(folder, false);
        p.BButt[1].Tag = NumberText(e.Params, "rel_rectype");
        p.BButt[2].Tag = NumberText(e.Params, "rel_recfield");
        p.BButt[1].Caption = GetElementName(Whole(e.Params, "rel_recfield"), Whole(e.Params, "rel_rectype"));
        p.BLab[0].Caption = T(190, 0);
        p.BLab[1].Caption = T(190, 1);
        p.BButt[2].Caption = T(194, 0);
    } else if (lookup) {
        p.BButt[1].Tag = NumberText(e.Params, "rel2_rel");
        p.BButt[2].Tag = NumberText(e.Params, "rel2_field");
        // A look-up names, by ID, a relation element on the same form. That element's
        // "rel_rectype" tells which form the looked-up field belongs to, and the field's name can
        // be found only with it.
        const int16_t at = GetElementIndex(Whole(e.Params, "rel2_rel"), form);
        lookupFound = at >= 0;
        if (lookupFound) {
            const ElementDef& rel = form.Elements[static_cast<size_t>(at)];
            const int32_t relatedForm = Whole(rel.Params, "rel_rectype");
            p.BButt[1].Caption = rel.Name;
            // This button stays hidden for a look-up and merely carries the related form's ID.
            // StorePages writes the other two tags only.
            p.BButt[0].Tag = QString::number(relatedForm);
            p.BButt[2].Caption = GetElementName(Whole(e.Params, "rel2_field"), relatedForm);
        } else {
            // The relation element is not on the form. Its button shows question marks and the
            // field's button is hidden, yet both tags keep their numbers, so storing the page does
            // not lose the IDs.
            p.BButt[1].Caption = QStringLiteral("???");
        }
        p.BLab[1].Caption = T(192, 0);
    } else if (doing == kDoingRecordId) {
        p.BText[0].Text = NumberText(e.Params, "rec_uid");
        p.BLab[0].Caption = T(191, 0);
    } else if (doing == kDoingFile) {
        p.FileExtCombo.Text = GetPar(e.Params, QStringLiteral("limit_file_type"));
        p.BLab[0].Caption = T(3905, 0);
    } else if (doing == kDoingFolderId) {
        const int32_t folder = Whole(e.Params, "inputrec_roottop");
        p.BButt[0].Tag = QString::number(folder);
        p.BButt[0].Caption = GetRootPath(folder, false);
        p.BLab[0].Caption = T(193, 5);
    }
    if (!relation && !lookup)
        p.BLab[1].Caption = T(190, 2);
    p.BLab[2].Caption = T(190, 2);
    // Visibility is set for every control of the group, whatever the use, so nothing depends on
    // what an earlier branch left.
    Show(p.BButt[0], relation || doing == kDoingFolderId);
    Show(p.BButt[1], relation || lookup);
    Show(p.BButt[2], relation || (lookup && lookupFound));
    Show(p.BLab[0], relation || doing == kDoingRecordId || doing == kDoingFolderId || doing == kDoingFile);
    Show(p.BLab[1], relation || lookup);
    Show(p.BLab[2], lookup);
    Show(p.BText[0], doing == kDoingRecordId);
    Show(p.FileExtCombo, doing == kDoingFile);

    SetFirstEntry(p.ocCombo[2], T(1195, 4));
    // A relation has four choices in event row 1 where the other uses have two. The entries must
    // be in place before LoadElementSwitches runs, or a stored 2 or 3 would show as no entry.
    if (relation)
        p.ocCombo[1].Entries = QStringList{T(1195, 2), T(1195, 1), T(1195, 3), T(1195, 6)};
    else
        SetFirstEntry(p.ocCombo[1], T(1195, 5));
    return !lookup;
}

// Joins a label's name and its further lines into one caption; SplitLabelCaption takes it apart
// again. With no further lines no line break is added, so the caption is just the name.
QString LabelCaption(const QString& name, const QString& lines)
{
    return lines.isEmpty() ? name : name + QStringLiteral("\r\n") + lines;
}

void SplitLabelCaption(const QString& caption, QString& name, QString& lines)
{
    // Both kinds of line break are brought to one first, so the cut works for either.
    // "Total\r\nper\nyear" gives the name "Total" and the lines "per\r\nyear"; a caption of one
    // line leaves the lines empty.
    QString all = caption;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype cut = all.indexOf(QLatin1Char('\n'));
    name = cut < 0 ? all : all.left(cut);
    lines = cut < 0 ? QString() : all.mid(cut + 1).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

void FillKindPage(PropertyPages& p, const FormDef& form, const ElementDef& e)
{
    const QString& pars = e.Params;
    // A button field falls through to the default here. FillElement calls FillButtonField itself,
    // because it needs the answer on events and the edit rule.
    switch (e.Kind) {
    case kElementImage:
        FillImage(p, e);
        break;
    case kElementLabel:
        p.LText1[1].Text = LabelCaption(e.Name, GetPar(pars, QStringLiteral("mlinetext")));
        // StorePages compares the box with this copy to find out whether the caption was edited or
        // only the name box.
        p.LText1[1].Loaded = *p.LText1[1].Text;
        break;
    case kElementText:
        FillText(p, form, e);
        break;
    case kElementCombo: {
        const int32_t type = Whole(pars, "combo_type");
        p.CLab[2].Caption = T(5460, type);
        p.CCheck1.Tick = IsOne(pars, "canedit");
        p.CCheck1.Caption = type == 2 ? T(5467, 1) : T(5467, 0);
        LoadListKey(p.cSortCombo, pars, "combo_sort", 3);
        p.CEditList.Enabled = type != 2;
        break;
    }
    case kElementFlag:
        p.FText[0].Text = GetPar(pars, QStringLiteral("tformat"));
        // For a flag, "fstyle" at 0 means ticked, while a list element reads the same parameter
        // the other way, with 1 as ticked. The matching branches in StorePages keep the two senses
        // apart.
        p.FCheck1.Tick = Whole(pars, "fstyle") == 0;
        p.FCheck2.Tick = IsOne(pars, "boxalign");
        // ResetPages enables this list, so switching it off works only because the kind's page is
        // filled afterwards. Its stored value still goes through StorePages unchanged.
        p.SysCombo[1].Enabled = false;
        break;
    case kElementMultiText:
        p.MText1.Text = GetPar(pars, QStringLiteral("tlimit"));
        LoadListKey(p.MTextSpellCombo, pars, "tspellcheck", 2);
        break;
    case kElementList:
        p.PText1.Text = GetPar(pars, QStringLiteral("liststr"));
        p.PCheck1.Tick = IsOne(pars, "fstyle");
        break;
    case kElementActionButton:
        p.RBButt2[0].Tag = GetPar(pars, QStringLiteral("ico"));
        p.RBHideCaptionCheck.Tick = IsOne(pars, "hide_caption");
        p.RBButt2[2].Tag = GetPar(pars, QStringLiteral("action"));
        break;
    case kElementMultiRecord: {
        const int32_t folder = Whole(pars, "rel_root");
        p.BButt[4].Tag = QString::number(folder);
        p.BButt[4].Caption = GetRootPath(folder, false);
        p.BLab[4].Caption = T(190, 0);
        p.RelSetLab.Tag = GetPar(pars, QStringLiteral("link_id"));
        p.RelSetLab.Caption = GetRelSetName(form.ID, Whole(pars, "rel_rectype"), Whole(pars, "link_id"));
        p.OneWayCheck.Tick = IsOne(pars, "rel_oneway");
        p.BButt[3].Caption = T(194, 0);
        // The rows of this kind have their own choices, four, three and three. LoadElementSwitches
        // later measures the stored positions against these counts.
        p.ocCombo[2].Entries = QStringList{T(1197, 0), T(1195, 1), T(1197, 1), T(1197, 2)};
        p.ocCombo[3].Entries = QStringList{T(1195, 2), T(1195, 1), T(1195, 3)};
        p.ocCombo[4].Entries = QStringList{T(1196, 0), T(1195, 1), T(1196, 1)};
        break;
    }
    case kElementActionText:
        p.RBButt2[3].Tag = GetPar(pars, QStringLiteral("action"));
        LoadListKey(p.RBCombo[0], pars, "at_type", 2);
        break;
    case kElementShape:
        LoadListKey(p.GrCombo[0], pars, "gr_shape", 6);
        LoadListKey(p.GrCombo[1], pars, "gr_borderwidth", 12);
        LoadListKey(p.GrCombo[2], pars, "gr_borderstyle", 6);
        break;
    case kElementStaticImage:
        p.StImButt[0].Tag = GetPar(pars, QStringLiteral("stim_pic"));
        break;
    case kElementRichText:
        LoadListKey(p.RTFCombo[2], pars, "tspellcheck", 2);
        break;
    case kElementHtml:
        LoadListKey(p.HTMLCombo[0], pars, "html_type", 2);
        p.HTMLText[0].Text = GetPar(pars, QStringLiteral("html_text"));
        p.HTMLText[1].Text = GetPar(pars, QStringLiteral("html_url"));
        // The border list stays visible for this kind, as its table entry includes the border, but
        // cannot be changed.
        p.BorderCombo.Enabled = false;
        break;
    default:
        break;
    }
}

void FillElement(PropertyPages& p, const FormDef& form, const ElementDef& e)
{
    const QString& pars = e.Params;
    // Step 5: the settings every element has.
    p.NameTxt.Text = e.Name;
    LoadList(p.BorderCombo, QString::number(e.BorderStyle), e.BorderStyle, 3);
    p.ColPic1.Color = e.BackColor;
    p.ColPic2.Color = e.ForeColor;
    p.TranspCheck.Tick = e.Transparent;
    LoadList(p.AlignCombo, QString::number(e.Alignment), e.Alignment, 3);
    p.FontLab.Caption = FontDisplayText(e.Font);
    p.LText1[0].Text = GetPar(pars, QStringLiteral("tip"));
    LoadScaling(p, e.HorizontalFit, e.VerticalFit);
    LoadElementTabPages(p, form, e.SheetID);
    const int32_t tabo = Whole(pars, "tabo");
    // A tab order outside the form's elements leaves the list's position as it was instead of
    // pointing at no entry.
    if (tabo >= 0 && tabo < form.ElementCount)
        p.TabOrdList.ListIndex = tabo;
    p.WEKedId.Caption = QStringLiteral("ID: ") + QString::number(e.ID);
    p.WEKedId.Enabled = true;
    Row(p, kRowToolTip).Greyed = false;
    Row(p, kRowToolTip).Caption = T(130, 3);
    Row(p, kRowScal).Caption = T(130, 0);
    Row(p, kRowPos).Caption = T(130, 1);
    Row(p, kRowRules).Greyed = false;
    Row(p, kRowSystem).Greyed = false;
    p.ocButt[0].Tag = GetPar(pars, QStringLiteral("onchange"));
    for (size_t n = 1; n < 5; ++n)
        p.ocButt[n].Tag = GetPar(pars, QStringLiteral("onevent") + QString::number(n));
    LoadRuleRows(p, pars);
    Show(p.RuleLab[0], false);
    Show(p.evSystemCheck, true);
    p.evSystemCheck.Tick = IsOne(pars, "is_system");
    LoadListKey(p.SysCombo[0], pars, "sys_mandatory", 3);
    LoadListKey(p.SysCombo[1], pars, "sys_unique", 3);
    // Step 7: the element's tab page instead of the form's layout.
    Show(p.tabList2[1].Control, true);
    Show(p.posCombo[1], false);
    Show(p.EditHelpPic[0], false);
    Show(p.EditHelpPic[1], false);
    // This has to come before ApplyLook and FillKindPage, which hide controls, disable lists and
    // replace entries on top of the common state.
    ResetPages(p);

    // Step 9: the kind's own page and what the common pages offer it.
    if (e.Kind < 0 || e.Kind > kLastElementKind)
        return;
    const KindPages& k = kKindPages[e.Kind];
    ApplyLook(p, k.Look);
    bool events = k.Events;
    bool editRule = k.EditRule;
    FillKindPage(p, form, e);
    // A relation look-up overrides the table, which allows both for a button field. The call also
    // fills the page, so it must run even though its result is needed for this case alone.
    if (e.Kind == kElementButtonField && !FillButtonField(p, form, e))
        events = editRule = false;
    if (events) {
        // Starts at 1 because row 0 is already enabled. Rows are only added, so a row that the
        // kind's page enabled, such as row 3 of a text field, stays on.
        for (int r = 1; r < 5; ++r)
            if (k.EventRows & (1 << r))
                EnableEventRow(p, r);
        Row(p, kRowOnChange).Greyed = false;
    }
    p.EditRuleRowShown = editRule;
    // Replaces the state set with the common settings above, now that the kind is known to have an
    // entry in the table.
    Row(p, kRowSystem).Greyed = !k.System;
    Row(p, kRowToolTip).Greyed = !k.ToolTip;
    Row(p, kRowComm).Greyed = e.Kind == kElementHtml;
}

}  // namespace

const QString& PropertyRowKey(int row)
{
    // The position in this array is the row number, since ResetPages gives row r the key at r.
    // Reordering it without the row constants would attach keys to the wrong rows. The strings are
    // static, so the returned reference stays valid, also for the empty one given for a row out of
    // range.
    static const QString keys[kPropertyRowCount] = {
        QStringLiteral("spec"),     QStringLiteral("comm"),  QStringLiteral("scal"),
        QStringLiteral("pos"),      QStringLiteral("tabs"),  QStringLiteral("tooltiptext"),
        QStringLiteral("onchange"), QStringLiteral("rules"), QStringLiteral("system")};
    static const QString none;
    return row >= 0 && row < kPropertyRowCount ? keys[row] : none;
}

// The reverse of PropertyRowKey, by trying the rows in turn; an unknown key gives -1.
int PropertyRowOfKey(const QString& key)
{
    for (int r = 0; r < kPropertyRowCount; ++r)
        if (PropertyRowKey(r) == key)
            return r;
    return -1;
}

int16_t ScalingModeOfButtons(bool first, bool second, bool third)
{
    // The buttons form a three-bit index, the first counting 1, the second 2 and the third 4.
    // First and third pressed give 5 and so mode 1. No button and all three both give 0, which
    // loads back as no button pressed.
    static constexpr int16_t modes[8] = {0, 2, 6, 4, 3, 1, 5, 0};
    return modes[(first ? 1 : 0) + (second ? 2 : 0) + (third ? 4 : 0)];
}

std::array<bool, 3> ScalingButtonsOfMode(int16_t mode)
{
    // Must stay the exact reverse of the table in ScalingModeOfButtons for modes 1 to 6. Any other
    // mode shows no button pressed, and since StorePages writes the mode from the buttons, it is
    // then stored as 0.
    switch (mode) {
    case 1:
        return {true, false, true};
    case 2:
        return {true, false, false};
    case 3:
        return {false, false, true};
    case 4:
        return {true, true, false};
    case 5:
        return {false, true, true};
    case 6:
        return {false, true, false};
    default:
        return {false, false, false};
    }
}

void UpdateScalingPanel(PageControl& button)
{
    // Caption and colour both follow from the Tag, so this has to be called after each change of
    // it. The state is also the item number of the caption text.
    const int32_t state = DoubleToLong(ValD(button.Tag.value_or(QString())));
    button.Caption = T(182, state);
    button.ForeColor = state == 1 ? 255 : 0;
}

// The entry point for filling. A negative element index means the form itself. The result holds
// copies of the values, and the model is not changed until StorePages is called with it.
PropertyPages FillPages(int32_t formIndex, int32_t elementIndex)
{
    PropertyPages p;
    p.FormIndex = formIndex;
    p.ElementIndex = elementIndex;
    if (!IsFormIndex(formIndex))
        return p;
    const FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    if (elementIndex < 0) {
        p.Kind = kElementForm;
        FillForm(p, form);
    } else if (elementIndex < static_cast<int32_t>(form.Elements.size())) {
        const ElementDef& e = form.Elements[static_cast<size_t>(elementIndex)];
        p.Kind = e.Kind;
        FillElement(p, form, e);
        // Step 14: the switches, once the rows have their kind's entries.
        LoadElementSwitches(p, e.Params);
    } else {
        // Marks a position where the form has no element. The pages come back without any values,
        // and none of the steps below are applied.
        p.Kind = -2;
        return p;
    }
    // Steps 10 to 13.
    p.Popup = ElementPopupMenuState(p, false);
    // From here on the controls are shown according to what the branch decided, so these steps
    // need the finished rows, entries and positions.
    Show(p.ColPic2, p.SecondColour);
    p.ColPic1.Width = p.SecondColour ? 1555 : 2775;
    const bool eventsGreyed = Row(p, kRowOnChange).Greyed;
    Show(p.ocNoEventsLab, eventsGreyed);
    for (size_t r = 0; r < 5; ++r) {
        // Enabled says whether the kind has this event row, and the greyed events row hides its
        // list and button on top of that. The label follows the first condition alone.
        const bool enabled = p.ocCombo[r].Enabled.value_or(false);
        Show(p.ocCombo[r], enabled && !eventsGreyed);
        Show(p.ocLab[r], enabled);
        Show(p.ocButt[r], enabled && !eventsGreyed);
        // The action can be chosen only while the switch is at position 1. An element's event
        // stored as -1 counts too, because it was loaded at that position.
        p.ocButt[r].Enabled = !eventsGreyed && p.ocCombo[r].ListIndex.value_or(-1) == 1;
    }
    const bool tipGreyed = Row(p, kRowToolTip).Greyed;
    Show(p.LText1[0], !tipGreyed);
    Show(p.LLab1, !tipGreyed);
    p.ToolTipNoteShown = tipGreyed;
    return p;
}

// Writes the controls back into the form or element they were filled from, found again by its
// indexes. The pages are not constant because name and caption boxes may be rewritten here. Unless
// the form index is valid and the kind is at least kElementForm, nothing is touched.
void StorePages(PropertyPages& p)
{
    if (p.Kind < kElementForm || !IsFormIndex(p.FormIndex))
        return;
    FormDef& form = Model().Forms[static_cast<size_t>(p.FormIndex)];
    if (p.ElementIndex < 0) {
        if (p.Kind != kElementForm)
            return;
        // Brings back the menu entries that FillForm loaded into the shared list. It runs before
        // the other parameters are put, which then go into the same string.
        EdParList().ApplyToParSS(form.Params);
        form.Icon = p.FormPic.Tag.value_or(QString());
        // An emptied box is a name being typed: the form keeps its name until one is typed,
        // and the box keeps what was typed but the characters a name may not hold.
        const QString typed = p.NameTxt.Text.value_or(QString());
        if (!typed.trimmed().isEmpty()) {
            const QString name = CheckNameChars(typed);
            form.Name = name;
            if (name != typed.trimmed())
                p.NameTxt.Text = name;
        }
        StoreListField(p.BorderCombo, form.FormInt1);
        const int32_t colour = p.ColPic1.Color.value_or(form.FormBackColor);
        if (colour != form.FormBackColor) {
            // Button fields painted in the form's colour follow it.
            for (ElementDef& e : form.Elements)
                if (e.Kind == kElementButtonField && e.BackColor == form.FormBackColor)
                    e.BackColor = colour;
        }
        // Assigned only after the loop above, which needs the old colour to tell which button
        // fields were following it. A field with a colour of its own is left alone.
        form.FormBackColor = colour;
        form.FormInt2 = p.FormCheck1.Tick.value_or(false) ? 1 : 0;
        StoreListField(p.posCombo[1], form.LayoutMode);
        form.FormFlag1 = p.TranspCheck.Tick.value_or(false);
        const char* uses[] = {"onsel_use", "onconfirm_use", "onadd_use"};
        const char* actions[] = {"onsel", "onconfirm", "onadd"};
        for (size_t r = 0; r < 3; ++r) {
            // ListValue keeps a stored -1 for an untouched switch, so opening and storing the page
            // does not change how the event is set.
            Put(form.Params, uses[r], ListValue(p.ocCombo[r]));
            Put(form.Params, actions[r], p.ocButt[r].Tag.value_or(QString()));
        }
        // Turned round to match FillForm: a ticked box stores "0".
        Put(form.Params, "hide_add_menu",
            p.FolderCheck[1].Tick.value_or(false) ? QStringLiteral("0") : QStringLiteral("1"));
        Put(form.Params, "root_default_use", TickText(p.FolderCheck[0]));
        Put(form.Params, "root_default_id", p.FormFolderButt.Tag.value_or(QString()));
        return;
    }
    if (p.ElementIndex < 0 || p.ElementIndex >= static_cast<int32_t>(form.Elements.size()))
        return;
    ElementDef& e = form.Elements[static_cast<size_t>(p.ElementIndex)];
    // The element's own kind is used from here on, not the one noted in the pages, so the block
    // below always suits the element being written.
    if (e.Kind < 0)
        return;
    QString& pars = e.Params;
    // The common block.
    e.Name = p.NameTxt.Text.value_or(QString());
    StoreListField(p.BorderCombo, e.BorderStyle);
    e.BackColor = p.ColPic1.Color.value_or(e.BackColor);
    e.ForeColor = p.ColPic2.Color.value_or(e.ForeColor);
    e.Transparent = p.TranspCheck.Tick.value_or(false);
    StoreListField(p.AlignCombo, e.Alignment);
    // Unlike the lists around them, the two modes are written every time, since the buttons have
    // no loaded state to compare with.
    e.HorizontalFit = ModeOfButtons(p, 0);
    e.VerticalFit = ModeOfButtons(p, 3);
    Put(pars, "tip", p.LText1[0].Text.value_or(QString()));
    const PageControl& tab = p.tabList2[1].Control;
    // The element moves only when the position differs from the loaded one. Position 0 clears the
    // ID, and position 2 takes the ID of the second tab page, at index 1. A position beyond the
    // form's tab pages is ignored.
    const int32_t row = tab.ListIndex.value_or(-1);
    if (row == 0 && row != tab.LoadedIndex)
        e.SheetID = 0;
    else if (row > 0 && row != tab.LoadedIndex && row <= static_cast<int32_t>(form.Sheets.size()))
        e.SheetID = form.Sheets[static_cast<size_t>(row - 1)].ID;
    Put(pars, "onchange", p.ocButt[0].Tag.value_or(QString()));
    Put(pars, "is_system", TickText(p.evSystemCheck));
    Put(pars, "sys_mandatory", ListValue(p.SysCombo[0]));
    Put(pars, "sys_unique", ListValue(p.SysCombo[1]));
    // All five switches and actions are written for every kind, also those whose rows are hidden.
    // Each was loaded in the fill, so the hidden ones return their stored text.
    Put(pars, "onchange_use", ListValue(p.ocCombo[0]));
    for (size_t n = 1; n < 5; ++n) {
        SetPar(pars, QStringLiteral("onevent") + QString::number(n), p.ocButt[n].Tag.value_or(QString()));
        SetPar(pars, QStringLiteral("onevent_use") + QString::number(n), ListValue(p.ocCombo[n]));
    }
    const char* prefixes[] = {"visible", "edit"};
    for (size_t r = 0; r < 2; ++r) {
        const QString prefix = QLatin1String(prefixes[r]);
        SetPar(pars, prefix + QStringLiteral("_i"), ListValue(p.evCombo[r]));
        SetPar(pars, prefix + QStringLiteral("_rule"), p.evButt[r].Tag.value_or(QString()));
        SetPar(pars, prefix + QStringLiteral("_groups"), p.evCombo[r].Tag.value_or(QString()));
    }
    // The kind's own block.
    const auto tag = [](const PageControl& c) { return c.Tag.value_or(QString()); };
    const auto text = [](const PageControl& c) { return c.Text.value_or(QString()); };
    switch (e.Kind) {
    case kElementImage:
        Put(pars, "imsize", ListValue(p.ICombo2));
        Put(pars, "imjpeg", tag(p.ImFButt[0]));
        Put(pars, "imresize", tag(p.ILab2[0]));
        Put(pars, "imresizeto", tag(p.ILab2[1]));
        break;
    case kElementLabel: {
        // The caption box holds the whole caption, whose first line is the label's name: an
        // edit there renames the label, an edit of the name box its first line.
        const QString caption = text(p.LText1[1]);
        QString name = e.Name, lines;
        // If both boxes were edited, the caption box wins, as its first line replaces the name
        // stored above. Otherwise the split serves only to recover the further lines, and the
        // caption is rebuilt with the current name.
        if (caption != p.LText1[1].Loaded) {
            SplitLabelCaption(caption, name, lines);
            e.Name = name;
            p.NameTxt.Text = name;
        } else {
            SplitLabelCaption(caption, name, lines);
            p.LText1[1].Text = LabelCaption(e.Name, lines);
        }
        // Makes the box count as unedited again, so a second store does not take this rewritten
        // caption for the user's edit.
        p.LText1[1].Loaded = p.LText1[1].Text.value_or(QString());
        Put(pars, "mlinetext", lines);
        break;
    }
    case kElementText: {
        Put(pars, "tformat", text(p.TFormatText));
        Put(pars, "initdatetime", TickText(p.MathElDisableCheck[1]));
        Put(pars, "mathexp", TickText(p.MathElDisableCheck[0]));
        // Sign and fraction are dropped, so "-12.7" stores 12. The range is tested before the
        // conversion, because converting a double that does not fit the integer type is undefined;
        // a larger size stores 0.
        const double size = std::trunc(std::fabs(ValD(text(p.TSizeText))));
        Put(pars, "tsize", QString::number(size <= 2147483647.0 ? static_cast<int64_t>(size) : 0));
        Put(pars, "mathstatic", ListValue(p.TMathCombo[0]));
        break;
    }
    case kElementButtonField: {
        Put(pars, "noval_text", text(p.bEmptyText));
        // Read from the parameters and not changed here. Only the controls of this use are stored,
        // as the buttons carry nothing for the others, or just a helper value as for a look-up.
        const int32_t doing = Whole(pars, "doing");
        if (doing == kDoingRelation) {
            Put(pars, "rel_root", tag(p.BButt[0]));
            Put(pars, "rel_rectype", tag(p.BButt[1]));
            Put(pars, "rel_recfield", tag(p.BButt[2]));
        } else if (doing == kDoingRelationLookup) {
            Put(pars, "rel2_rel", tag(p.BButt[1]));
            Put(pars, "rel2_field", tag(p.BButt[2]));
        } else if (doing == kDoingRecordId) {
            // The text is reduced to its leading number, so "15 abc" stores 15 and a box without a
            // number stores 0.
            Put(pars, "rec_uid", QString::number(LeadingNumber(text(p.BText[0]))));
        } else if (doing == kDoingFile) {
            Put(pars, "limit_file_type", text(p.FileExtCombo));
        } else if (doing == kDoingFolderId) {
            Put(pars, "inputrec_roottop", tag(p.BButt[0]));
        }
        break;
    }
    case kElementCombo:
        Put(pars, "canedit", TickText(p.CCheck1));
        Put(pars, "combo_sort", ListValue(p.cSortCombo));
        break;
    case kElementFlag:
        Put(pars, "fstyle", p.FCheck1.Tick.value_or(false) ? QStringLiteral("0") : QStringLiteral("1"));
        Put(pars, "boxalign", TickText(p.FCheck2));
        Put(pars, "tformat", text(p.FText[0]));
        break;
    case kElementMultiText: {
        // A whole number of characters; fractions of old files are read and dropped here.
        const double limit = std::trunc(LimitValue(text(p.MText1), 1, 32767));
        Put(pars, "tlimit", QString::number(static_cast<int32_t>(limit)));
        Put(pars, "tspellcheck", ListValue(p.MTextSpellCombo));
        break;
    }
    case kElementList: {
        const QString items = text(p.PText1);
        // An emptied list is stored as a single dash, never as an empty parameter, and comes back
        // as that dash at the next fill.
        Put(pars, "liststr", items.isEmpty() ? QStringLiteral("-") : items);
        Put(pars, "fstyle", TickText(p.PCheck1));
        break;
    }
    case kElementActionButton:
        Put(pars, "ico", tag(p.RBButt2[0]));
        Put(pars, "hide_caption", TickText(p.RBHideCaptionCheck));
        Put(pars, "action", tag(p.RBButt2[2]));
        break;
    case kElementMultiRecord:
        Put(pars, "rel_root", tag(p.BButt[4]));
        Put(pars, "link_id", tag(p.RelSetLab));
        Put(pars, "rel_oneway", TickText(p.OneWayCheck));
        break;
    case kElementActionText:
        Put(pars, "action", tag(p.RBButt2[3]));
        Put(pars, "at_type", ListValue(p.RBCombo[0]));
        break;
    case kElementShape:
        Put(pars, "gr_shape", ListValue(p.GrCombo[0]));
        Put(pars, "gr_borderwidth", ListValue(p.GrCombo[1]));
        Put(pars, "gr_borderstyle", ListValue(p.GrCombo[2]));
        break;
    case kElementStaticImage:
        Put(pars, "stim_pic", tag(p.StImButt[0]));
        break;
    case kElementRichText:
        Put(pars, "tspellcheck", ListValue(p.RTFCombo[2]));
        break;
    case kElementHtml:
        Put(pars, "html_type", ListValue(p.HTMLCombo[0]));
        Put(pars, "html_text", text(p.HTMLText[0]));
        Put(pars, "html_url", text(p.HTMLText[1]));
        break;
    default:
        break;
    }
}

// Works from the finished pages, so FillPages calls it after its branch. With several elements
// chosen, font, colour, alignment and border are enabled whatever this page offers, and no
// alignment or border entry is checked. A label whose Enabled was never set counts as enabled.
PopupMenuState ElementPopupMenuState(const PropertyPages& p, bool several)
{
    PopupMenuState m;
    const bool element = p.Kind != kElementForm;
    const bool multi = p.Kind == kElementMultiRecord;
    m.FontEnabled = p.FontLab.Enabled.value_or(true) || several;
    m.MiscEnabled[1] = !multi;
    // A form is told from an element by the colour caption that FillForm sets, not by the kind.
    m.MiscEnabled[0] = (p.ColLab.Caption.value_or(QString()) != T(170, 1) && !multi) || several;
    m.TextAEnabled = p.AlignLab.Enabled.value_or(true) || several;
    m.BorderEnabled = p.BorderLab.Enabled.value_or(true) || several;
    m.AddLabelEnabled = element && !several && p.Kind != kElementLabel;
    m.SheetPEnabled = true;
    m.MRVisible = multi;
    if (!IsFormIndex(p.FormIndex))
        return m;
    const FormDef& form = Model().Forms[static_cast<size_t>(p.FormIndex)];
    // Stays null for the form and for an index that no longer has an element; the lines below test
    // it before use.
    const ElementDef* e =
        element && p.ElementIndex >= 0 && p.ElementIndex < static_cast<int32_t>(form.Elements.size())
            ? &form.Elements[static_cast<size_t>(p.ElementIndex)]
            : nullptr;
    // Without an element the check marks show the form's own border.
    const int16_t border = e ? e->BorderStyle : form.FormInt1;
    // For a form alone the alignment checks are left unset. For several elements they are set but
    // all false.
    if (e || several) {
        std::array<bool, 3> checked{};
        for (int i = 0; i < 3; ++i)
            checked[static_cast<size_t>(i)] = !several && e && e->Alignment == i;
        m.TextAChecked = checked;
    }
    for (int i = 0; i < 3; ++i)
        m.BorderChecked[static_cast<size_t>(i)] = !several && border == i;
    m.SheetCaptions = QStringList{T(184, 1)};
    // Kept in step with the captions: entry 0 is every tab page and entry i + 1 is tab page i. An
    // element whose ID matches none of them has no entry checked here, though its list on the page
    // shows entry 0.
    m.SheetChecked = {e && e->SheetID == 0};
    for (const SheetDef& sheet : form.Sheets) {
        m.SheetCaptions << sheet.Name;
        m.SheetChecked.push_back(e && sheet.ID == e->SheetID);
    }
    return m;
}

// Turns the chosen row into the panels to show, from its arguments alone, so it gives the same
// answer for the same row whatever was shown before.
PagePanels PagePanelsFor(const QString& key, bool greyed, int16_t kind, bool several,
                         const QString& rowCaption, const QString& objectName)
{
    PagePanels s;
    const bool form = kind == kElementForm;
    s.GhFrame = greyed;
    // Two rows change meaning for a form: "scal" opens the position frame and "pos" the tab pages,
    // while for an element they open the scaling and the position.
    s.PosFrame = (key == QLatin1String("scal") && form) || (key == QLatin1String("pos") && !form);
    s.ScalingFrame = key == QLatin1String("scal") && !form && !greyed;
    s.TabsFrame = key == QLatin1String("pos") && form && !greyed;
    s.DefaultFrame = key == QLatin1String("comm") && !greyed;
    s.ColumnSetupButton = key == QLatin1String("comm") && kind == kElementMultiRecord;
    s.OnChangeFrame = key == QLatin1String("onchange") && !greyed;
    s.RulesFrame = key == QLatin1String("rules") && !greyed;
    // Kind 0, the image, and the form get no tool tip page. The form has its menu page under the
    // same key instead, and that one does not depend on greying.
    s.ToolTipPage = key == QLatin1String("tooltiptext") && !greyed && kind >= 1;
    s.FormMenuPage = key == QLatin1String("tooltiptext") && form;
    s.SystemPage = key == QLatin1String("system") && !greyed;
    // Frames 1 to 16 belong to the kinds, shifted by two: an image, kind 0, uses frame 2 and an
    // HTML view, kind 14, frame 16. Frame 0 is set apart for the "tabs" row below.
    for (int k = 1; k < 17; ++k)
        s.PrivateFrame[static_cast<size_t>(k)] = key == QLatin1String("spec") && k == kind + 2;
    s.PrivateFrame[0] = key == QLatin1String("tabs");
    s.NameShown = key == QLatin1String("spec") && !several;
    s.TitleShown = !several;
    s.Title = rowCaption + QStringLiteral(" - ") + objectName;
    return s;
}

// Hands each listed control to the callback with its name and position, -1 for one that stands
// alone. The callback gets a reference into the pages and may change it. A control added to the
// pages must be added here too, or callers of this function will not reach it.
void ForEachPageControl(PropertyPages& p, const std::function<void(const char*, int, PageControl&)>& fn)
{
    const auto one = [&](const char* name, PageControl& c) { fn(name, -1, c); };
    const auto many = [&](const char* name, auto& array) {
        for (size_t i = 0; i < array.size(); ++i)
            fn(name, static_cast<int>(i), array[i]);
    };
    one("NameTxt", p.NameTxt);
    one("WEKedId", p.WEKedId);
    one("BorderLab", p.BorderLab);
    one("BorderCombo", p.BorderCombo);
    one("ColLab", p.ColLab);
    one("ColPic1", p.ColPic1);
    one("ColPic2", p.ColPic2);
    one("TranspCheck", p.TranspCheck);
    one("AlignLab", p.AlignLab);
    one("AlignCombo", p.AlignCombo);
    one("FontLab", p.FontLab);
    one("FontButt", p.FontButt);
    one("FormBackButt", p.FormBackButt);
    one("FormDelBack", p.FormDelBack);
    one("FormCheck1", p.FormCheck1);
    one("FormGrPic", p.FormGrPic);
    many("GrCombo", p.GrCombo);
    many("ScButt", p.ScButt);
    many("posCombo", p.posCombo);
    many("EditHelpPic", p.EditHelpPic);
    // These entries wrap the control together with its keys and names, so the array cannot go
    // through the helper above and the inner controls are passed by hand.
    fn("tabList2", 0, p.tabList2[0].Control);
    fn("tabList2", 1, p.tabList2[1].Control);
    one("TabOrdList", p.TabOrdList);
    one("tabNameButt", p.tabNameButt);
    one("tabDelButt", p.tabDelButt);
    many("tabMoveButt", p.tabMoveButt);
    many("LText1", p.LText1);
    one("LLab1", p.LLab1);
    many("ocLab", p.ocLab);
    // This label shares its name with the event row labels but is a separate member. The number
    // 100 keeps it apart from their positions, so the callback can tell them from each other.
    fn("ocLab", 100, p.ocNoEventsLab);
    many("ocCombo", p.ocCombo);
    many("ocButt", p.ocButt);
    one("oc2Butt", p.oc2Butt);
    many("evCombo", p.evCombo);
    many("evButt", p.evButt);
    many("RuleLab", p.RuleLab);
    one("evSystemCheck", p.evSystemCheck);
    many("SysCombo", p.SysCombo);
    one("ICombo2", p.ICombo2);
    many("ImFButt", p.ImFButt);
    many("ILab2", p.ILab2);
    one("TFormatText", p.TFormatText);
    one("TSizeText", p.TSizeText);
    many("TFormatButt", p.TFormatButt);
    many("TLabel2", p.TLabel2);
    many("MathElDisableCheck", p.MathElDisableCheck);
    many("TMathCombo", p.TMathCombo);
    one("bEmptyText", p.bEmptyText);
    one("FileExtCombo", p.FileExtCombo);
    many("BLab", p.BLab);
    many("BButt", p.BButt);
    many("BText", p.BText);
    many("CLab", p.CLab);
    one("CCheck1", p.CCheck1);
    one("CEditList", p.CEditList);
    one("cSortCombo", p.cSortCombo);
    many("FText", p.FText);
    one("FCheck1", p.FCheck1);
    one("FCheck2", p.FCheck2);
    one("MText1", p.MText1);
    one("MTextSpellCombo", p.MTextSpellCombo);
    one("PText1", p.PText1);
    one("PCheck1", p.PCheck1);
    many("RBButt2", p.RBButt2);
    one("RBHideCaptionCheck", p.RBHideCaptionCheck);
    one("RelSetLab", p.RelSetLab);
    one("OneWayCheck", p.OneWayCheck);
    many("RBCombo", p.RBCombo);
    many("StImButt", p.StImButt);
    many("HTMLCombo", p.HTMLCombo);
    many("RTFCombo", p.RTFCombo);
    many("HTMLText", p.HTMLText);
    one("FormPic", p.FormPic);
    one("FormFolderButt", p.FormFolderButt);
    many("FolderCheck", p.FolderCheck);
}
