/*
 * Builds and drives the pages for value formats, image fields, file sets, user functions, colour
 * rules, sheets, record input and updates inside the properties dialog. LayOutOptionsPages wires
 * the handlers and places the controls, a Load function prepares a page before the show, and a
 * Save function, where a mode has one, writes it back. In between, the handlers keep the edited
 * state in control tags, in OptionsPages or in strings on the form. The Edit launchers take a
 * dialog, hand it their data, show it modally, and release it after reading what they need.
 */
#include "windows/dialogs/options/options_pages.h"

#include "actions/param_values.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "data/data_hooks.h"
#include "data/script_variables.h"
#include "data/record_title.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/script_launchers.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/text_at_cursor.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/database_defaults.h"
#include "engine/database/table_style_defaults.h"
#include "formula/value_format.h"
#include "startup/file_paths.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "startup/text_services.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <set>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}
QString Num(int64_t v)
{
    return QString::number(v);
}
const QString kCrLf = QStringLiteral("\r\n");

// Creates a control, gives its ownership to the vector and returns a plain pointer for use. The
// object sits on the heap, so the pointer stays valid while the vector grows and ends with the
// vector.
template <class T>
T* Own(std::vector<std::unique_ptr<ui::Control>>& owned, ui::Container* parent, const char* name, int index)
{
    auto c = std::make_unique<T>(parent, L(name), index);
    T* raw = c.get();
    owned.push_back(std::move(c));
    return raw;
}

void Heading(ui::PictureBox& p, const QString& caption)
{
    p.SetBorderStyle(0);
    ApplyControlBackground(p, caption, false, true, true, QStringLiteral("arsel"), 0);
}

// Any value but vbChecked reads as 0, so what goes into the settings from here is 0 or 1.
int CheckOf(const ui::CheckBox& c)
{
    return c.Value() == ui::vbChecked ? 1 : 0;
}

// Exactly 1 ticks the box; a stored 2 or -1 shows as clear.
void SetCheck(ui::CheckBox& c, double value)
{
    c.SetValue(value == 1 ? ui::vbChecked : ui::vbUnchecked);
}

}  // namespace

// A child control gets its frame as parent here. C++ builds members in the order of their
// declaration, not of this list, so a frame has to be declared ahead of the controls inside it.
OptionsPages::OptionsPages(OptionsForm& form)
    : FormatFrame(&form, L("FormatFrame")), FormatPic0(&FormatFrame, L("FormatPic"), 0),
      FormatPic1(&FormatFrame, L("FormatPic"), 1), FormatLab0(&FormatFrame, L("FormatLab"), 0),
      FormatLab1(&FormatFrame, L("FormatLab"), 1), FormatLab2(&FormatFrame, L("FormatLab"), 2),
      FormatText(&FormatFrame, L("FormatText")), FTestText(&FormatFrame, L("FTestText")),
      FormatSampleText(&FormatFrame, L("FormatSampleText")), FormatExList(&FormatFrame, L("FormatExList")),
      ImageFieldFrame(&form, L("ImageFieldFrame")), ImPic0(&ImageFieldFrame, L("ImPic"), 0),
      ImPic1(&ImageFieldFrame, L("ImPic"), 1), ImGroup0(&ImageFieldFrame, L("ImGroup"), 0),
      ImGroup1(&ImageFieldFrame, L("ImGroup"), 1), JPEGOption0(&ImGroup0, L("JPEGOption"), 0),
      JPEGOption1(&ImGroup0, L("JPEGOption"), 1), JPEGOption2(&ImGroup0, L("JPEGOption"), 2),
      SizeOption0(&ImGroup1, L("SizeOption"), 0), SizeOption1(&ImGroup1, L("SizeOption"), 1),
      SizeOption2(&ImGroup1, L("SizeOption"), 2), ImLabel0(&ImGroup1, L("ImLabel"), 0),
      ImSizeText(&ImGroup1, L("ImSizeText")), FilesFrame(&form, L("FilesFrame")),
      FilesAddButt0(&FilesFrame, L("FilesAddButt"), 0), FilesAddButt1(&FilesFrame, L("FilesAddButt"), 1),
      FilesMaskButt(&FilesFrame, L("FilesMaskButt")), FilesDelButt(&FilesFrame, L("FilesDelButt")),
      FilesList(&FilesFrame, L("FilesList")), UFFrame(&form, L("UFFrame")), ufLab0(&UFFrame, L("ufLab"), 0),
      ufLab1(&UFFrame, L("ufLab"), 1), ufLab2(&UFFrame, L("ufLab"), 2), ufLab3(&UFFrame, L("ufLab"), 3),
      ufNameText(&UFFrame, L("ufNameText")), ufParLab0(&UFFrame, L("ufParLab"), 0),
      ufParLab1(&UFFrame, L("ufParLab"), 1), ufParLab2(&UFFrame, L("ufParLab"), 2),
      ufParText0(&UFFrame, L("ufParText"), 0), ufParText1(&UFFrame, L("ufParText"), 1),
      ufParText2(&UFFrame, L("ufParText"), 2), ufParDescText0(&UFFrame, L("ufParDescText"), 0),
      ufParDescText1(&UFFrame, L("ufParDescText"), 1), ufParDescText2(&UFFrame, L("ufParDescText"), 2),
      ufRetCheck(&UFFrame, L("ufRetCheck")), ufRetText(&UFFrame, L("ufRetText")),
      ColRuleFrame(&form, L("ColRuleFrame")), ColRuleLab1(&ColRuleFrame, L("ColRuleLab"), 1),
      ColRuleAddButt(&ColRuleFrame, L("ColRuleAddButt")), CRScroll(&ColRuleFrame, L("CRScroll")),
      ColRuleRLab(&ColRuleFrame, L("ColRuleRLab"), 0), ColRuleAPic(&ColRuleFrame, L("ColRuleAPic"), 0),
      ColRuleBPic(&ColRuleFrame, L("ColRuleBPic"), 0), ColRuleDelButt(&ColRuleFrame, L("ColRuleDelButt"), 0),
      SheetPropFrame(&form, L("SheetPropFrame")), SheetPropCheck0(&SheetPropFrame, L("SheetPropCheck"), 0),
      SheetPropCheck1(&SheetPropFrame, L("SheetPropCheck"), 1),
      SheetPropLab0(&SheetPropFrame, L("SheetPropLab"), 0),
      SheetPropLab1(&SheetPropFrame, L("SheetPropLab"), 1),
      SheetPropText(&SheetPropFrame, L("SheetPropText")), SheetPropPic(&SheetPropFrame, L("SheetPropPic")),
      SheetPropButt0(&SheetPropFrame, L("SheetPropButt"), 0),
      SheetPropButt1(&SheetPropFrame, L("SheetPropButt"), 1), RecInputFrame0(&form, L("RecInputFrame"), 0),
      RecInputFrame1(&form, L("RecInputFrame"), 1), RecInputFrame2(&form, L("RecInputFrame"), 2),
      InputRecCombo(&RecInputFrame0, L("InputRecCombo")), UpdateFrame0(&form, L("UpdateFrame"), 0),
      UpdateFrame1(&form, L("UpdateFrame"), 1), UpdLab0(&UpdateFrame0, L("UpdLab"), 0),
      UpdLab1(&UpdateFrame1, L("UpdLab"), 1), UpdText0(&UpdateFrame0, L("UpdText"), 0),
      UpdText1(&UpdateFrame0, L("UpdText"), 1), UpdText2(&UpdateFrame0, L("UpdText"), 2),
      UpdCheck0(&UpdateFrame0, L("UpdCheck"), 0), UpdCheck1(&UpdateFrame0, L("UpdCheck"), 1),
      UpdContentText(&UpdateFrame1, L("UpdContentText"))
{
    // The record input controls by page: which frame holds each index.
    static const int checkPage[] = {0, 0, 1, 2, 2, 2, 2, 1, 0, 1};
    // Read by index: button 0 sits on frame 1, button 5 on frame 2. Moving a control to another
    // page means changing its entry here and its place in LayOutOptionsPages, as positions are
    // relative to the frame.
    static const int buttPage[] = {1, 0, 0, 0, 1, 2, 2, 0};
    static const int labPage[] = {1, 1, 1, 0, 0, 0, 0, 0};
    static const int textPage[] = {1, 2, 2};
    ui::PictureBox* frames[] = {&RecInputFrame0, &RecInputFrame1, &RecInputFrame2};
    // Filled in index order, so that InputRecCheck[i] is the control with index i; the handlers
    // and the place table rely on it.
    for (int i = 0; i < 10; ++i)
        InputRecCheck.push_back(Own<ui::CheckBox>(m_owned, frames[checkPage[i]], "InputRecCheck", i));
    for (int i = 0; i < 8; ++i)
        InputRecButt.push_back(Own<ui::CommandButton>(m_owned, frames[buttPage[i]], "InputRecButt", i));
    for (int i = 0; i < 8; ++i)
        InputRecLab.push_back(Own<ui::Label>(m_owned, frames[labPage[i]], "InputRecLab", i));
    for (int i = 0; i < 3; ++i)
        InputRecText.push_back(Own<ui::TextBox>(m_owned, frames[textPage[i]], "InputRecText", i));
}

// The order matters: OptionsPageOfKey picks a frame by its position, from 0 for the format page to
// 9 for update1. ColRuleFrame is left out, because it has no tab and is laid out on its own.
std::vector<ui::PictureBox*> OptionsPages::TabFrames()
{
    return {&FormatFrame,    &ImageFieldFrame, &FilesFrame,     &UFFrame,      &SheetPropFrame,
            &RecInputFrame0, &RecInputFrame1,  &RecInputFrame2, &UpdateFrame0, &UpdateFrame1};
}

namespace {

// ---------------------------------------------------------------- the value format

QString CurrentFormat(OptionsForm& f)
{
    // The frame's tag holds the format handed in or last saved; the edit itself stays in
    // FormatText until SaveValueFormatPage copies it here.
    return f.Pages().FormatFrame.Tag();
}

// The id inside the tab key is the page number: 0 to 4 are the pages with ready examples, 5 lists
// the fields of a form.
int FormatPageOfKey(const QString& key)
{
    return KeyToId(key);
}

// Runs on a change of either box, so the sample follows both the format and the test value.
void RefreshFormatSample(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    p.FormatSampleText.SetText(FormatByFormatString(p.FTestText.Text(), p.FormatText.Text()));
}

// On pages 0 to 4 the first two rows have a fixed meaning: row 0 empties the format, row 1 brings
// back the current one, and later rows are examples copied as they stand. Page 5 lists field
// names, which wait for the double click, so a click there does nothing. With no tab selected the
// page counts as 0.
void FormatExListClick(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    const int selected = f.MainTab.SelectedItem();
    const int page = selected > 0 ? FormatPageOfKey(f.MainTab.Key(selected)) : 0;
    if (page == 5)
        return;
    const int entry = p.FormatExList.ListIndex();
    if (entry < 0)
        return;
    if (entry == 0)
        p.FormatText.SetText(QString());
    else if (entry == 1)
        p.FormatText.SetText(CurrentFormat(f));
    else
        p.FormatText.SetText(p.FormatExList.List(entry));
}

// Works on page 5 alone. The field name goes in at the cursor between bars, so a double click on
// Price adds |Price| to the format.
void FormatExListDblClick(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    const int selected = f.MainTab.SelectedItem();
    if (selected <= 0 || FormatPageOfKey(f.MainTab.Key(selected)) != 5)
        return;
    const int entry = p.FormatExList.ListIndex();
    if (entry < 0)
        return;
    InsertTextAtCursor(p.FormatText, QLatin1Char('|') + p.FormatExList.List(entry) + QLatin1Char('|'));
}

// Gives a test value that suits the tab. Date and time are taken from the clock in the system's
// short format, so they differ from one opening to the next; page 5 falls to the default, 0.
QString FormatTestValue(int page)
{
    switch (page) {
    case 0:
        return QStringLiteral("12345.6789");
    case 1:
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    case 2:
        return QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    case 3:
        return QStringLiteral("1");
    case 4:
        return QStringLiteral("Hello World!");
    default:
        return QStringLiteral("0");
    }
}

// ---------------------------------------------------------------- the image field

void ImageOptionClick(OptionsForm& f, bool size, int index)
{
    // The choice is kept as an index in the tag of the group's heading, ImPic0 for the JPEG
    // options and ImPic1 for the size options; EditImageFieldSettings reads it from there.
    OptionsPages& p = f.Pages();
    (size ? p.ImPic1 : p.ImPic0).SetTag(Num(index));
    if (!size)
        return;
    // A size can be typed for option 2 alone, and choosing it moves the focus to the box. The box
    // keeps its text while disabled.
    p.ImSizeText.SetEnabled(index == 2);
    if (index == 2)
        SafeSetFocus(p.ImSizeText);
}

// ---------------------------------------------------------------- the file set

void FilesAddClick(OptionsForm& f, int index)
{
    if (index == 0) {
        const QString path =
            InputText(GetText(2242, 0), QString(), false, QStringLiteral("*.*"), false, QString());
        if (!path.isEmpty())
            AddFileSetEntry(f, QStringLiteral("file"), path);
        return;
    }
    // Answers 0, 1 and 2 add the current record, one record by its ID, or the records of a query.
    // Any other answer, such as a cancel, falls through and adds nothing.
    const int choice =
        InputThreeValues(GetText(2244, 0), GetText(2244, 1), GetText(2244, 2), GetText(2244, 3));
    if (choice == 0) {
        AddFileSetEntry(f, QStringLiteral("current_rec"), QString());
    } else if (choice == 1) {
        const QString id =
            InputRecordIntoRoot(-1, RecordData(), -1, Model().RootNow.ID, false, false, QString(), QString());
        // The ID comes back as text; empty or -1 means that there is no record to add.
        if (!id.isEmpty() && ValD(id) != -1)
            AddFileSetEntry(f, QStringLiteral("rec_by_id"), Num(ClampedInt32(ValD(id))));
    } else if (choice == 2) {
        const int32_t query = ChooseQuery(-1);
        if (query != -1)
            AddFileSetEntry(f, QStringLiteral("recs_by_query"), Num(query));
    }
}

void FilesMaskClick(OptionsForm& f)
{
    ui::ListBox& list = f.Pages().FilesList;
    const int selected = list.ListIndex();
    if (selected < 0) {
        ShowMessage(GetText(2246, 1), kMsgInformation, QString());
        return;
    }
    // An item has four fields: display text, kind, value and mask. A shorter one is padded,
    // because fields[3] is read next.
    QStringList fields = list.List(selected).split(FileSetSeparator());
    while (fields.size() < 4)
        fields << QString();
    const QString mask = InputText(GetText(2246, 2), fields[3], false, QString(), false, QString());
    // An empty answer leaves the entry as it is. To lift a mask the user enters *, which
    // DescribeFileSource treats as no mask.
    if (mask.isEmpty())
        return;
    fields[3] = mask;
    // FileSetEntry builds the display text anew from the changed mask; without it the list would
    // go on showing the old one.
    list.SetList(selected, FileSetEntry(fields.mid(0, 4).join(FileSetSeparator())));
}

void FilesDelClick(OptionsForm& f)
{
    ui::ListBox& list = f.Pages().FilesList;
    const int selected = list.ListIndex();
    if (selected < 0) {
        // Beep is a hook that may be unset, so it is tested before the call.
        if (MessageBoxes().Beep)
            MessageBoxes().Beep();
        return;
    }
    list.RemoveItem(selected);
}

// ---------------------------------------------------------------- the colour rules

QString RuleKey(const OptionsForm& f, const char* part, int i = -1)
{
    // Builds names such as cr_12_rule0 for list key 12: prefix, key, part and, from 0 up, the rule
    // number. Without a number it serves for the count, cr_12_n.
    QString k = QStringLiteral("cr_") + f.ColRuleKey + QLatin1String(part);
    if (i >= 0)
        k += Num(i);
    return k;
}

// The rows the page shows: the stored count, but for a damaged count no further than the
// highest rule the string holds (and never more than the row limit).
int ColorRuleRows(const OptionsForm& f)
{
    const int32_t n = GetParLong(f.ColRulePars, RuleKey(f, "_n"));
    if (n <= 0)
        return 0;
    // A count within the limit is taken as it stands, even if some rule has no text. Just a larger
    // one is checked against the names stored in the string.
    if (n <= kMaxColorRules)
        return n;
    // With such a count and rule0, cola0 and rule3 stored, highest ends at 3 and the page gets
    // four rows, the gaps at 1 and 2 included, as long as the row limit allows four.
    QStringList names, values;
    int count = 0;
    SplitPars(f.ColRulePars, names, values, count);
    const QString prefix = QStringLiteral("cr_") + f.ColRuleKey + QLatin1Char('_');
    int highest = -1;
    for (int i = 0; i < count; ++i) {
        const QString& name = names[i];
        if (!name.startsWith(prefix))
            continue;
        const QString rest = name.mid(prefix.size());
        for (const char* part : {"rule", "cola", "colb"}) {
            if (!rest.startsWith(QLatin1String(part)))
                continue;
            bool ok = false;
            // The three parts are four letters long, so mid(4) leaves the number. A rest that is
            // not wholly a number fails the conversion and is passed over.
            const int index = rest.mid(4).toInt(&ok);
            if (ok && index >= 0 && index < kMaxColorRuleRows)
                highest = std::max(highest, index);
        }
    }
    // highest starts at -1, so an oversized count without a single stored rule gives 0 rows.
    return std::min<int32_t>({n, highest + 1, kMaxColorRuleRows});
}

// Row i stands at 600 + 500 * (i - scroll value). Scrolled to 2, rule 2 is at 600 and rule 6, the
// last of the five shown, at 2600.
constexpr double kRuleTop = 600, kRulePitch = 500;
constexpr int kRulesShown = 5;

// The four control arrays grow together, so the label array answers for the other three. Rows are
// loaded when a rule first needs them; surplus rows are hidden by SetColRulesScroll and not
// unloaded here.
void EnsureRuleRow(OptionsPages& p, int i)
{
    if (p.ColRuleRLab.Exists(i))
        return;
    p.ColRuleRLab.Load(i);
    p.ColRuleAPic.Load(i);
    p.ColRuleBPic.Load(i);
    p.ColRuleDelButt.Load(i);
}

void ColRuleAddClick(OptionsForm& f)
{
    const int n = ColorRuleRows(f);
    // Both counts are tested. With an oversized stored count ColorRuleRows may find just a few
    // rows, and an add would then overwrite that count with n + 1.
    if (n >= kMaxColorRules || GetParLong(f.ColRulePars, RuleKey(f, "_n")) >= kMaxColorRules)
        return;
    RuleCondition blank;
    // The list key is the ID of the field the rules belong to, so the editor starts on that field.
    blank.FieldID = ClampedInt32(ValD(f.ColRuleKey));
    int16_t extra = 0;
    bool ok = false;
    const RuleCondition chosen = DataCalls().EditRule(blank, f.ColRuleFormIndex, extra, ok);
    if (!ok)
        return;
    const ModelState& m = Model();
    RuleSet set;
    // An index outside the table, as for a form that was not found, leaves FormID at its default.
    if (f.ColRuleFormIndex >= 0 && f.ColRuleFormIndex < m.DatabaseNow.FormCount)
        set.FormID = m.Forms[f.ColRuleFormIndex].ID;
    // Slot 0 takes an entry that carries just the comment mark; the chosen condition goes to slot
    // 1, which makes the count 2 for one condition.
    set.Count = 2;
    set.Conditions.resize(2);
    SetPar(set.Conditions[0].Params, QStringLiteral("comment"), QStringLiteral("1"));
    set.Conditions[1] = chosen;
    // Second colours for new rules, taken in turn: rule n gets entry (n + 1) % 16. The first rule
    // (n = 0) gets 0x800000, and the sixteenth (n = 15) wraps round to 0x000000.
    static const uint32_t palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                         0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                         0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    SetPar(f.ColRulePars, RuleKey(f, "_rule", n), ConditionsToString(set));
    // The bytes 255, 255 and 180 from lowest to highest, stored as the decimal number 11862015.
    SetPar(f.ColRulePars, RuleKey(f, "_cola", n), Num(255 + 256 * 255 + 65536 * 180));
    SetPar(f.ColRulePars, RuleKey(f, "_colb", n), Num(palette[(n + 1) % 16]));
    SetPar(f.ColRulePars, RuleKey(f, "_n"), Num(n + 1));
    SetColRules(f);
}

void ColRuleDelClick(OptionsForm& f, int k)
{
    const int n = ColorRuleRows(f);
    if (k < 0 || k >= n)
        return;
    // Moves the later rules down by one place: deleting rule 1 of 4 copies 2 to 1 and 3 to 2, and
    // the count becomes 3. The loop runs upwards, so a rule is copied before its own place is
    // overwritten.
    for (int i = k; i <= n - 2; ++i)
        for (const char* part : {"_rule", "_cola", "_colb"})
            SetPar(f.ColRulePars, RuleKey(f, part, i), GetPar(f.ColRulePars, RuleKey(f, part, i + 1)));
    SetPar(f.ColRulePars, RuleKey(f, "_n"), Num(n - 1));
    SetColRules(f);
}

void ColRuleColorClick(OptionsForm& f, int k, bool second)
{
    // The new colour goes into the dialog's own copy of the parameters at once; EditColorRule
    // hands that copy to its caller after a confirmed show, so a cancel of the dialog still drops
    // it.
    const QString key = RuleKey(f, second ? "_colb" : "_cola", k);
    const uint32_t chosen = ChooseColor(static_cast<uint32_t>(GetParLong(f.ColRulePars, key)));
    SetPar(f.ColRulePars, key, Num(static_cast<int32_t>(chosen)));
    SetColRules(f);
}

void ColRuleLabClick(OptionsForm& f, int k)
{
    const QString key = RuleKey(f, "_rule", k);
    RuleSet set = ConditionsFromString(GetPar(f.ColRulePars, key), false);
    // Opens a second properties dialog over this one. Its answer need not be tested: after a
    // cancel the set is as it was read, and the lines below store the same list again.
    EditConditionsInOptions(set);
    SetPar(f.ColRulePars, key, ConditionsToString(set));
    SetColRules(f);
}

// ---------------------------------------------------------------- the sheet

void SheetCheckClick(OptionsForm& f)
{
    // Hiding does not lose anything: the colour stays in SheetColor and the conditions in the
    // button's tag, so unticking and ticking again brings both back.
    OptionsPages& p = f.Pages();
    p.SheetPropPic.SetVisible(p.SheetPropCheck0.Value() == ui::vbChecked);
    p.SheetPropButt0.SetVisible(p.SheetPropCheck1.Value() == ui::vbChecked);
}

// Gives 0 when SheetFormIndex points to no form.
int32_t SheetFormID(OptionsForm& f)
{
    const ModelState& m = Model();
    const int16_t index = f.Pages().SheetFormIndex;
    return index >= 0 && index < m.DatabaseNow.FormCount ? m.Forms[index].ID : 0;
}

void SheetButtClick(OptionsForm& f, int index)
{
    OptionsPages& p = f.Pages();
    if (index == 0) {
        // The conditions wait as text in the button's tag until SaveSheetPage writes them. The
        // form is set after parsing, so the editor gets this sheet's form whatever the tag held.
        RuleSet set = ConditionsFromString(p.SheetPropButt0.Tag(), false);
        set.FormID = SheetFormID(f);
        EditConditionsInOptions(set);
        p.SheetPropButt0.SetTag(ConditionsToString(set));
    } else {
        p.SheetPropButt1.SetTag(EditScript(p.SheetPropButt1.Tag()));
    }
}

// ---------------------------------------------------------------- the record input dialog

QString& Settings(OptionsForm& f)
{
    // Some handlers write straight into this string before any save. That is why
    // EditInputRecordSettings returns its own argument after a cancel and not this string.
    return f.InputRecSettings;
}

int32_t InputFormID(OptionsForm& f)
{
    return GetParLong(Settings(f), QStringLiteral("inputrec_formid"));
}

void RefreshInputRecState(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    // Box 2 governs the query block: the choose button, the comment box and labels 0 to 2 are
    // usable while it is ticked.
    const bool query = CheckOf(*p.InputRecCheck[2]) == 1;
    p.InputRecButt[0]->SetEnabled(query);
    p.InputRecText[0]->SetEnabled(query);
    for (int i : {0, 1, 2})
        p.InputRecLab[i]->SetEnabled(query);
    p.InputRecText[1]->SetEnabled(CheckOf(*p.InputRecCheck[5]) == 1);
    p.InputRecText[2]->SetEnabled(CheckOf(*p.InputRecCheck[6]) == 1);
    const int32_t queryID = ClampedInt32(ValD(GetPar(Settings(f), QStringLiteral("inputrec_query_id"))));
    const ModelState& m = Model();
    const int16_t slot = QueryExists(queryID) ? FindQueryIndex(queryID, true) : -1;
    p.InputRecLab[1]->SetCaption(slot >= 0 ? m.DatabaseNow.Queries[static_cast<size_t>(slot)].Name
                                           : QStringLiteral("???"));
}

// The conditions are held in the button's tag, so this has to be called after the tag changed. An
// empty description is replaced by a fixed text, so that the button does not stay blank.
void DescribeRuleButton(OptionsPages& p)
{
    QString caption = DescribeParamValue(DT_CONDITIONS_PLAIN, p.InputRecButt[2]->Tag());
    if (caption.isEmpty())
        caption = GetText(3400, 0);
    p.InputRecButt[2]->SetCaption(caption);
}

// Declared ahead because the check box handler presses buttons 0 and 1 from code.
void InputRecButtClick(OptionsForm& f, int index);

// Runs on a click, when SetValue changes a box, and called directly by LoadInputRecordPages. Boxes
// 1, 7, 8 and 9 have no controls depending on them and fall to the default.
void InputRecCheckClick(OptionsForm& f, int index)
{
    OptionsPages& p = f.Pages();
    const int value = CheckOf(*p.InputRecCheck[static_cast<size_t>(index)]);
    switch (index) {
    case 0:
        p.InputRecButt[3]->SetEnabled(value == 0);
        p.InputRecLab[5]->SetEnabled(value == 0);
        break;
    case 2: {
        SetPar(Settings(f), QStringLiteral("inputrec_allowquery"), Num(value));
        auto queryOk = [&f] {
            return QueryExists(ClampedInt32(ValD(GetPar(Settings(f), QStringLiteral("inputrec_query_id")))));
        };
        // Ticking the box without an existing query asks for one by pressing button 0 from code.
        // If there is still none afterwards, the box is cleared again. Clearing can bring control
        // back in here with value 0, which passes both tests and just refreshes the page.
        if (value == 1 && !queryOk())
            InputRecButtClick(f, 0);
        if (!queryOk() && CheckOf(*p.InputRecCheck[2]) == 1)
            p.InputRecCheck[2]->SetValue(ui::vbUnchecked);
        RefreshInputRecState(f);
        break;
    }
    case 3:
        // Ticking the box opens the input dialog through button 1, so that the size it was left
        // with can be stored afterwards. Loading is tested because a stored 1 would otherwise open
        // that dialog while the page is being filled.
        if (value == 1 && !f.Loading()) {
            // The hint is shown as long as no width is stored, so it comes up before the first
            // sizing and not before later ones.
            if (GetParLong(Settings(f), QStringLiteral("inputrec_custom_w")) == 0)
                ShowMessage(GetText(4705, 1), kMsgInformation, QString());
            InputRecButtClick(f, 1);
            SetPar(Settings(f), QStringLiteral("inputrec_custom_w"),
                   Num(std::lround(Pickers().LastInputWidth)));
            SetPar(Settings(f), QStringLiteral("inputrec_custom_h"),
                   Num(std::lround(Pickers().LastInputHeight)));
        }
        break;
    case 4: {
        p.InputRecButt[6]->SetEnabled(value == 1);
        QString style = p.InputRecButt[6]->Tag();
        // A table style belongs to one record type through ts_form_id. One made for another type
        // is replaced by a default style for the current type; a matching one is kept with the
        // user's changes.
        if (value == 1 && GetParLong(style, QStringLiteral("ts_form_id")) != InputFormID(f)) {
            style.clear();
            InitTableStyle(style, InputFormID(f), 0, 0, QStringLiteral("N-N-M"));
            p.InputRecButt[6]->SetTag(style);
        }
        break;
    }
    case 5:
        RefreshInputRecState(f);
        break;
    case 6:
        p.InputRecText[2]->SetEnabled(value == 1);
        break;
    default:
        break;
    }
}

// A new query of the record type for the quick search; false when the table is full.
bool CreateSearchQuery(int32_t formID)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    // The new query takes the slot behind the last one counted; a full table is refused before
    // anything is changed.
    if (db.QueryCount >= kQuerySlots) {
        ShowMessage(GetText(4730, 3), kMsgExclamation, QString());
        return false;
    }
    int16_t slot = db.QueryCount;
    CreateDefaultQuery(db, slot, formID);
    // Taken after CreateDefaultQuery, so that the reference is not held across a call that may let
    // the list grow.
    QueryDef& q = db.Queries[static_cast<size_t>(slot)];
    q.Name = GetText(4730, 1);
    SetPar(q.Params, QStringLiteral("nownd"), QStringLiteral("1"));
    // The conditions of a query are not in the query but in the shared rule set table. If no set
    // is found, the query is still created, without a search condition.
    const int16_t setIndex = FindRuleSetIndex(q.RuleSetID);
    if (setIndex >= 0) {
        RuleSet& set = RuleSetTable().RuleSets[static_cast<size_t>(setIndex)];
        if (set.Conditions.size() < 2)
            set.Conditions.resize(2);
        // Slot 1 takes the search condition, on the title field of the record type; field 0 stands
        // in when the type is not found. Slot 0 is left as it is.
        RuleCondition& c = set.Conditions[1];
        c = RuleCondition();
        c.Operator = 4;
        const int16_t formIndex = GetFormIndex(formID);
        c.FieldID = formIndex >= 0 ? m.Forms[formIndex].TitleFieldID : 0;
        // TestInputRec takes a condition for searchable when its value starts with 2, so a new
        // query needs this prefix to pass that test.
        c.Value = QStringLiteral("2") + GetText(4730, 2);
        set.Count = 2;
    }
    // Raised last, once name and condition are in place; until then the slot lies outside the
    // counted queries.
    db.QueryCount = static_cast<int16_t>(slot + 1);
    return true;
}

void InputRecButtClick(OptionsForm& f, int index)
{
    OptionsPages& p = f.Pages();
    const ModelState& m = Model();
    switch (index) {
    case 0: {
        const int32_t formID = InputFormID(f);
        bool found = false;
        // Bounded by the count and by the real size, so a count larger than the list does not lead
        // past its end.
        for (int i = 0; i < m.DatabaseNow.QueryCount && i < static_cast<int>(m.DatabaseNow.Queries.size());
             ++i)
            found = found || m.DatabaseNow.Queries[static_cast<size_t>(i)].FormID == formID;
        if (!found) {
            // Without a query for this record type the user is offered a new one. Any answer but
            // Yes leaves the settings as they are.
            if (ShowMessage(GetText(4730, 0), kMsgYesNoCancel + kMsgQuestion, QString()) != kMsgYes)
                return;
            if (!CreateSearchQuery(formID))
                return;
        }
        const int32_t current = ClampedInt32(ValD(GetPar(Settings(f), QStringLiteral("inputrec_query_id"))));
        const int32_t chosen = ChooseQuery(current, QString(), GetText(197, 4));
        // Stored before the refresh, which reads the ID back to look up the query's name.
        SetPar(Settings(f), QStringLiteral("inputrec_query_id"), Num(chosen));
        RefreshInputRecState(f);
        break;
    }
    case 1:
    case 4:
    case 5: {
        // These are the test buttons, one on each page. Apply comes first, so that the settings
        // hold what the controls show now and the test does not run on an older state.
        f.ApplyButt_Click();
        bool result = false;
        TestInputRec(f, Settings(f), false, result);
        // TestInputRec has already told the user why it refused, so nothing more is shown here.
        if (!result)
            break;
        bool fallback = true;
        const int32_t root =
            ResolveFolderId(GetPar(Settings(f), QStringLiteral("inputrec_rootid")), nullptr, fallback);
        InputRecordOneOnly(RecordData(), InputFormID(f), root, true, Settings(f), QString());
        break;
    }
    case 2: {
        // Without conditions yet, the tag first gets an empty list for the current record type, so
        // the editor is handed a list that names its type.
        if (p.InputRecButt[2]->Tag().isEmpty())
            InputRecResetFilter(f);
        RuleSet set = ConditionsFromString(p.InputRecButt[2]->Tag(), false);
        EditConditionsInOptions(set);
        p.InputRecButt[2]->SetTag(ConditionsToString(set));
        DescribeRuleButton(p);
        break;
    }
    case 3:
    case 7: {
        ui::CommandButton& b = *p.InputRecButt[static_cast<size_t>(index)];
        QString chosen;
        // Without a rel_root the chooser's text is kept as given, as it need not be a number; for
        // button 7, TestInputRec later resolves it to a folder. With a rel_root of 1 or more a
        // plain numeric ID is stored.
        if (GetParLong(Settings(f), QStringLiteral("rel_root")) < 1)
            chosen = SelectRootAllowVar(b.Tag());
        else
            chosen = Num(SelectRoot(ClampedInt32(ValD(b.Tag())), QString(), true, false, QString()));
        // The tag carries the value that the save writes, the caption just its description; both
        // have to change together.
        b.SetTag(chosen);
        b.SetCaption(DescribeParamValue(DT_ROOT_ID, chosen));
        break;
    }
    case 6: {
        bool cancelled = false;
        // The cancel comes back through its own flag, so a cancelled choice leaves the style in
        // the tag untouched.
        const QString style =
            SelectTabbedItem(p.InputRecButt[6]->Tag(), {true, true, false, false}, cancelled);
        if (!cancelled)
            p.InputRecButt[6]->SetTag(style);
        break;
    }
    default:
        break;
    }
}

void InputRecComboClick(OptionsForm& f)
{
    // Filling the combo in LoadInputRecordPages may raise a click; taken for a change of type, it
    // would wipe the stored filter and query.
    if (f.Loading())
        return;
    OptionsPages& p = f.Pages();
    const int selected = p.InputRecCombo.ListIndex();
    if (selected < 0)
        return;
    const int32_t chosen = p.InputRecCombo.ItemData(selected);
    // Choosing the same record type again must not throw away its filter, style and query.
    if (chosen == InputFormID(f))
        return;
    // Filter, style and query refer to fields of the old record type. The new ID is stored first,
    // because InputRecResetFilter reads the type from the settings.
    SetPar(Settings(f), QStringLiteral("inputrec_formid"), Num(chosen));
    InputRecResetFilter(f);
    DescribeRuleButton(p);
    // Clearing box 4 leaves the old style in the tag of button 6. When the box is ticked again,
    // its ts_form_id no longer matches and InputRecCheckClick replaces it with a default style.
    p.InputRecCheck[4]->SetValue(ui::vbUnchecked);
    p.InputRecCheck[2]->SetValue(ui::vbUnchecked);
    SetPar(Settings(f), QStringLiteral("inputrec_query_id"), QStringLiteral("0"));
    RefreshInputRecState(f);
}

// ---------------------------------------------------------------- the update package

void UpdCheckClick(OptionsForm& f, int index)
{
    // Check 0 switches UpdText1 and check 1 switches UpdText2; UpdText0 has no check box and stays
    // usable.
    OptionsPages& p = f.Pages();
    ui::CheckBox& box = index == 0 ? p.UpdCheck0 : p.UpdCheck1;
    (index == 0 ? p.UpdText1 : p.UpdText2).SetEnabled(box.Value() >= 1);
}

// The lambdas hold a plain pointer to the form and take the index by value, since i is gone when
// they run. The pages belong to the form, so the handlers do not outlive it.
void WireHandlers(OptionsForm& f, OptionsPages& p)
{
    OptionsForm* form = &f;
    p.FormatExList.Click = [form] { FormatExListClick(*form); };
    p.FormatExList.DblClick = [form] { FormatExListDblClick(*form); };
    p.FormatText.Change = [form] { RefreshFormatSample(*form); };
    p.FTestText.Change = [form] { RefreshFormatSample(*form); };
    ui::OptionButton* jpeg[] = {&p.JPEGOption0, &p.JPEGOption1, &p.JPEGOption2};
    ui::OptionButton* size[] = {&p.SizeOption0, &p.SizeOption1, &p.SizeOption2};
    for (int i = 0; i < 3; ++i) {
        jpeg[i]->Click = [form, i] { ImageOptionClick(*form, false, i); };
        size[i]->Click = [form, i] { ImageOptionClick(*form, true, i); };
    }
    p.ImSizeText.Change = [form] { FilterNumberKey(form->Pages().ImSizeText, true, 10, 2000); };
    p.FilesAddButt0.Click = [form] { FilesAddClick(*form, 0); };
    p.FilesAddButt1.Click = [form] { FilesAddClick(*form, 1); };
    p.FilesMaskButt.Click = [form] { FilesMaskClick(*form); };
    p.FilesDelButt.Click = [form] { FilesDelClick(*form); };
    p.ColRuleAddButt.Click = [form] { ColRuleAddClick(*form); };
    // The rule rows are control arrays that grow while the page is open, so the handler is set
    // once on the array and is told the row's index.
    p.ColRuleDelButt.On(&ui::Control::Click, [form](int i) { ColRuleDelClick(*form, i); });
    p.ColRuleAPic.On(&ui::Control::Click, [form](int i) { ColRuleColorClick(*form, i, false); });
    p.ColRuleBPic.On(&ui::Control::Click, [form](int i) { ColRuleColorClick(*form, i, true); });
    p.ColRuleRLab.On(&ui::Control::Click, [form](int i) { ColRuleLabClick(*form, i); });
    // Scroll comes while the thumb is dragged and Change when the value has settled, so the rows
    // follow both.
    p.CRScroll.Change = [form] { SetColRulesScroll(*form); };
    p.CRScroll.Scroll = [form] { SetColRulesScroll(*form); };
    p.SheetPropCheck0.Click = [form] { SheetCheckClick(*form); };
    p.SheetPropCheck1.Click = [form] { SheetCheckClick(*form); };
    // The colour is held in SheetColor and drawn on the box; SaveSheetPage writes it to the form.
    p.SheetPropPic.Click = [form] {
        OptionsPages& pages = form->Pages();
        pages.SheetColor = static_cast<int32_t>(ChooseColor(static_cast<uint32_t>(pages.SheetColor)));
        DrawColorButton(pages.SheetPropPic, pages.SheetColor, true);
    };
    p.SheetPropButt0.Click = [form] { SheetButtClick(*form, 0); };
    p.SheetPropButt1.Click = [form] { SheetButtClick(*form, 1); };
    for (int i = 0; i < 10; ++i)
        p.InputRecCheck[static_cast<size_t>(i)]->Click = [form, i] { InputRecCheckClick(*form, i); };
    for (int i = 0; i < 8; ++i)
        p.InputRecButt[static_cast<size_t>(i)]->Click = [form, i] { InputRecButtClick(*form, i); };
    p.InputRecCombo.Click = [form] { InputRecComboClick(*form); };
    p.UpdCheck0.Click = [form] { UpdCheckClick(*form, 0); };
    p.UpdCheck1.Click = [form] { UpdCheckClick(*form, 1); };
}

}  // namespace

// ---------------------------------------------------------------- layout

void LayOutOptionsPages(OptionsForm& f, double left, double top, double width, double height)
{
    OptionsPages& p = f.Pages();
    WireHandlers(f, p);
    // The tab pages share one rectangle and start hidden, so no two of them cover each other until
    // the tab strip asks for one.
    for (ui::PictureBox* frame : p.TabFrames()) {
        frame->Move(left, top, width, height);
        frame->SetBorderStyle(0);
        PrepareControlBackground(*frame);
        frame->SetVisible(false);
    }

    // The value format.
    p.FormatPic1.Move(120, 60, 6300, 315);
    Heading(p.FormatPic1, GetText(1594, 1));
    p.FormatLab1.Move(120, 450, 3000, 255);
    p.FormatExList.Move(120, 720, 3000, 2280);
    p.FormatPic0.Move(3300, 450, 3120, 315);
    Heading(p.FormatPic0, GetText(1596, 1));
    p.FormatText.Move(3300, 840, 3120, 315);
    p.FormatLab0.Move(3300, 1320, 3120, 255);
    p.FormatLab0.SetCaption(GetText(1594, 0));
    p.FTestText.Move(3300, 1590, 3120, 315);
    p.FormatLab2.Move(3300, 2070, 3120, 255);
    p.FormatLab2.SetCaption(GetText(1594, 2));
    p.FormatSampleText.Move(3300, 2340, 3120, 315);
    // Locked instead of disabled: the sample cannot be typed over, but its text can still be
    // selected and copied.
    p.FormatSampleText.SetLocked(true);

    // The image field.
    p.ImPic0.Move(120, 60, 6300, 315);
    Heading(p.ImPic0, GetText(152, 2));
    p.ImGroup0.Move(120, 420, 6300, 1020);
    p.ImGroup0.SetBorderStyle(0);
    PrepareControlBackground(p.ImGroup0);
    p.ImPic1.Move(120, 1500, 6300, 315);
    Heading(p.ImPic1, GetText(152, 3));
    p.ImGroup1.Move(120, 1860, 6300, 1140);
    p.ImGroup1.SetBorderStyle(0);
    PrepareControlBackground(p.ImGroup1);
    ui::OptionButton* jpeg[] = {&p.JPEGOption0, &p.JPEGOption1, &p.JPEGOption2};
    ui::OptionButton* size[] = {&p.SizeOption0, &p.SizeOption1, &p.SizeOption2};
    // Three rows 330 apart: tops 30, 360 and 690. The size box further down also stands at 690,
    // level with the third size option, the one that enables it.
    for (int i = 0; i < 3; ++i) {
        jpeg[i]->Move(240, 30 + 330.0 * i, 5900, 285);
        ApplyControlColors(*jpeg[i], GetText(153, i));
        size[i]->Move(240, 30 + 330.0 * i, 3600, 285);
        ApplyControlColors(*size[i], GetText(153, i));
    }
    p.ImLabel0.Move(2700, 720, 2580, 255);
    p.ImLabel0.SetCaption(GetText(152, 4));
    p.ImSizeText.Move(5340, 690, 840, 315);

    // The file set.
    p.FilesList.Move(120, 120, 4440, 2880);
    ui::CommandButton* files[] = {&p.FilesAddButt0, &p.FilesAddButt1, &p.FilesMaskButt, &p.FilesDelButt};
    const int fileTexts[][2] = {{2248, 0}, {2248, 1}, {2250, 0}, {2250, 1}};
    // Rows 480 apart with an extra gap of 240 from the third button on: tops 120, 600, 1320 and
    // 1800. The gap parts the two add buttons from mask and delete.
    for (int i = 0; i < 4; ++i) {
        files[i]->Move(4680, 120 + 480.0 * i + (i >= 2 ? 240 : 0), 1740, 375);
        files[i]->SetCaption(GetText(fileTexts[i][0], fileTexts[i][1]));
    }

    // The user function.
    p.ufLab0.Move(120, 150, 1500, 255);
    p.ufLab0.SetCaption(GetText(2201, 1));
    p.ufNameText.Move(1680, 105, 4740, 315);
    p.ufLab1.Move(840, 540, 2000, 255);
    p.ufLab1.SetCaption(GetText(2201, 2));
    p.ufLab2.Move(2940, 540, 2000, 255);
    p.ufLab2.SetCaption(GetText(2201, 3));
    ui::Label* parLabs[] = {&p.ufParLab0, &p.ufParLab1, &p.ufParLab2};
    ui::TextBox* parNames[] = {&p.ufParText0, &p.ufParText1, &p.ufParText2};
    ui::TextBox* parDescs[] = {&p.ufParDescText0, &p.ufParDescText1, &p.ufParDescText2};
    // One row per argument at 810, 1200 and 1590. The label sits 45 lower than its boxes, so that
    // its text lines up with theirs.
    for (int i = 0; i < 3; ++i) {
        const double rowTop = 810 + 390.0 * i;
        parLabs[i]->Move(120, rowTop + 45, 700, 255);
        parLabs[i]->SetCaption(QStringLiteral("Arg %1:").arg(i + 1));
        parNames[i]->Move(840, rowTop, 2000, 315);
        parDescs[i]->Move(2940, rowTop, 3480, 315);
    }
    p.ufRetCheck.Move(120, 2040, 6300, 255);
    ApplyControlColors(p.ufRetCheck, GetText(2203, 1));
    p.ufRetText.Move(120, 2340, 6300, 315);
    p.ufRetText.SetToolTipText(GetText(2203, 2));
    p.ufLab3.Move(120, 2730, 6300, 480);
    p.ufLab3.SetWordWrap(true);
    p.ufLab3.SetCaption(GetText(2203, 0));

    // The colour rules: the whole page area, no tab.
    p.ColRuleFrame.Move(120, 120, 6705, 3495);
    p.ColRuleFrame.SetBorderStyle(0);
    PrepareControlBackground(p.ColRuleFrame);
    p.ColRuleFrame.SetVisible(false);
    p.ColRuleLab1.Move(120, 150, 6400, 255);
    p.ColRuleLab1.SetCaption(GetText(3230, 0));
    // Row 0 sets left edge and size for the rows. SetColRulesScroll gives a row just its top and
    // visibility, so a change of column belongs here.
    p.ColRuleRLab(0).Move(120, kRuleTop, 4200, 375);
    p.ColRuleRLab(0).SetBorderStyle(1);
    p.ColRuleAPic(0).Move(4440, kRuleTop, 555, 375);
    p.ColRuleBPic(0).Move(5055, kRuleTop, 555, 375);
    p.ColRuleAPic(0).SetBorderStyle(0);
    p.ColRuleBPic(0).SetBorderStyle(0);
    p.ColRuleDelButt(0).Move(5670, kRuleTop, 375, 375);
    p.ColRuleDelButt(0).SetCaption(QStringLiteral("X"));
    for (ui::Control* c : std::initializer_list<ui::Control*>{&p.ColRuleRLab(0), &p.ColRuleAPic(0),
                                                              &p.ColRuleBPic(0), &p.ColRuleDelButt(0)})
        c->SetVisible(false);
    // 5 * 500 - 125 = 2375: the bar reaches from the top of the first row to the bottom of the
    // fifth, as a row is 375 high in a pitch of 500.
    p.CRScroll.Move(6165, kRuleTop, 255, kRulesShown * kRulePitch - 125);
    p.CRScroll.SetMin(0);
    p.CRScroll.SetMax(0);
    p.CRScroll.SetLargeChange(kRulesShown);
    p.ColRuleAddButt.Move(120, 3060, 2200, 375);
    p.ColRuleAddButt.SetCaption(GetText(3230, 1));

    // The sheet.
    p.SheetPropLab0.Move(120, 195, 1800, 255);
    p.SheetPropLab0.SetCaption(GetText(6000, 1));
    p.SheetPropText.Move(1980, 150, 4440, 315);
    p.SheetPropCheck0.Move(120, 720, 2800, 255);
    ApplyControlColors(p.SheetPropCheck0, GetText(6000, 0));
    p.SheetPropPic.Move(3000, 660, 735, 375);
    p.SheetPropPic.SetBorderStyle(0);
    p.SheetPropCheck1.Move(120, 1260, 2800, 255);
    ApplyControlColors(p.SheetPropCheck1, GetText(6010, 0));
    p.SheetPropButt0.Move(3000, 1200, 1800, 375);
    p.SheetPropButt0.SetCaption(GetText(6010, 1));
    p.SheetPropLab1.Move(120, 1800, 2800, 255);
    p.SheetPropLab1.SetCaption(GetText(6020, 0));
    p.SheetPropButt1.Move(3000, 1740, 1800, 375);
    p.SheetPropButt1.SetCaption(GetText(6020, 1));

    // The record input dialog.
    struct Place {
        ui::Control* c;
        double x, y, w, h;
    };
    auto& chk = p.InputRecCheck;
    auto& btn = p.InputRecButt;
    auto& lab = p.InputRecLab;
    auto& txt = p.InputRecText;
    // Positions are relative to the control's own frame, so the tops start again for the next
    // page: the first page ends with btn[1], the second with btn[4], and the rest is the third. A
    // control listed under the wrong page would land among the controls of its real frame.
    const Place places[] = {
        {lab[3], 120, 165, 2000, 255},   {&p.InputRecCombo, 2160, 120, 4260, 315},
        {lab[4], 120, 555, 2000, 255},   {btn[2], 2160, 495, 4260, 375},
        {lab[5], 120, 975, 2000, 255},   {btn[3], 2160, 915, 4260, 375},
        {lab[7], 120, 1395, 2000, 255},  {btn[7], 2160, 1335, 4260, 375},
        {chk[0], 120, 1830, 6300, 255},  {chk[1], 120, 2130, 6300, 255},
        {chk[8], 120, 2430, 6300, 255},  {btn[1], 5205, 2640, 1215, 375},
        {chk[2], 120, 150, 6300, 255},   {lab[0], 360, 540, 1900, 255},
        {lab[1], 2280, 540, 3600, 255},  {btn[0], 5940, 480, 480, 375},
        {lab[2], 360, 960, 1900, 255},   {txt[0], 2280, 915, 4140, 315},
        {chk[7], 120, 1500, 6300, 255},  {chk[9], 120, 1830, 6300, 255},
        {btn[4], 5205, 2640, 1215, 375}, {chk[5], 120, 120, 6300, 255},
        {txt[1], 360, 420, 6060, 315},   {chk[6], 120, 900, 6300, 255},
        {txt[2], 360, 1200, 6060, 315},  {chk[4], 120, 1680, 3600, 255},
        {btn[6], 3780, 1620, 2640, 375}, {chk[3], 120, 2160, 6300, 255},
        {btn[5], 5205, 2640, 1215, 375},
    };
    for (const Place& pl : places)
        pl.c->Move(pl.x, pl.y, pl.w, pl.h);
    p.InputRecCombo.SetStyle(ui::vbComboDropdownList);
    // Entry i is the text group and item for check box i, so the order follows the indexes and not
    // the places on the page.
    const int checkTexts[][2] = {{193, 0}, {193, 1},  {197, 0},  {4705, 0}, {4700, 0},
                                 {198, 2}, {4710, 0}, {4756, 0}, {4700, 2}, {4700, 4}};
    for (int i = 0; i < 10; ++i)
        ApplyControlColors(*chk[static_cast<size_t>(i)], GetText(checkTexts[i][0], checkTexts[i][1]));
    btn[0]->SetCaption(QStringLiteral("..."));
    btn[0]->SetToolTipText(GetText(197, 2));
    for (int i : {1, 4, 5})
        btn[static_cast<size_t>(i)]->SetCaption(GetText(9, 1));
    btn[6]->SetCaption(GetText(4700, 1));
    // Label index, text group and item. Label 1 is not listed, because RefreshInputRecState writes
    // the query's name to it; label 6 has neither text nor place and is hidden below.
    const int labTexts[][3] = {{0, 197, 1}, {2, 197, 3}, {3, 198, 0}, {4, 198, 1}, {5, 193, 5}, {7, 193, 6}};
    for (const auto& t : labTexts)
        lab[static_cast<size_t>(t[0])]->SetCaption(GetText(t[1], t[2]));
    lab[6]->SetVisible(false);

    // The update package.
    p.UpdLab0.Move(120, 195, 6300, 255);
    p.UpdLab0.SetCaption(GetText(2862, 0));
    p.UpdText0.Move(120, 480, 6300, 315);
    p.UpdCheck0.Move(120, 1020, 3900, 255);
    ApplyControlColors(p.UpdCheck0, GetText(2862, 1));
    p.UpdText1.Move(4140, 975, 2280, 315);
    p.UpdCheck1.Move(120, 1500, 3900, 255);
    ApplyControlColors(p.UpdCheck1, GetText(2862, 2));
    p.UpdText2.Move(4140, 1455, 2280, 315);
    p.UpdLab1.Move(120, 150, 6300, 255);
    p.UpdLab1.SetCaption(GetText(2862, 4));
    p.UpdContentText.SetMultiLine(true);
    p.UpdContentText.SetScrollBars(3);
    p.UpdContentText.SetLocked(true);
    p.UpdContentText.Move(120, 450, 6300, 2550);
}

ui::PictureBox* OptionsPageOfKey(OptionsForm& f, const QString& key)
{
    OptionsPages& p = f.Pages();
    // The tabs of the format mode share one frame, so any key that begins with form leads to it;
    // ShowValueFormatTab then changes what the frame holds.
    if (key.startsWith(QLatin1String("form")))
        return &p.FormatFrame;
    // The numbers are positions in the list of TabFrames; position 0, the format page, was
    // answered above.
    static const std::pair<const char*, int> keys[] = {{"imf_props", 1},  {"fileset", 2},   {"ufprops", 3},
                                                       {"sheet_prop", 4}, {"inputrec0", 5}, {"inputrec1", 6},
                                                       {"inputrec2", 7},  {"update0", 8},   {"update1", 9}};
    for (const auto& [k, i] : keys)
        if (key == QLatin1String(k))
            return p.TabFrames()[static_cast<size_t>(i)];
    return nullptr;
}

// ---------------------------------------------------------------- value format: load, tab, save

bool LoadValueFormatPage(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    int start = 0;
    // For kind 1 the first four letters of the format choose the tab. A format beginning with time
    // matches index 2 and opens tab 3, as StartPage counts from 1. An unknown or empty start, and
    // any other kind, opens the first tab.
    if (f.FormatKind == 1) {
        static const char* const kinds[] = {"math", "date", "time", "bool", "text", "rset"};
        const QString head = CurrentFormat(f).left(4);
        for (int i = 0; i < 6; ++i)
            if (head == QLatin1String(kinds[i]))
                start = i;
    }
    f.StartPage = static_cast<int16_t>(start + 1);
    p.FormatText.SetText(CurrentFormat(f));
    return true;
}

void ShowValueFormatTab(OptionsForm& f, const QString& key)
{
    OptionsPages& p = f.Pages();
    const int page = FormatPageOfKey(key);
    p.FormatExList.Clear();
    p.FormatLab1.SetCaption(GetText(1591, 1));
    if (page >= 0 && page <= 4) {
        // These two rows have to come first, because FormatExListClick gives rows 0 and 1 their
        // meaning by position.
        p.FormatExList.AddItem(GetText(1595, 1));
        p.FormatExList.AddItem(GetText(1595, 2) + QLatin1Char(' ') + CurrentFormat(f));
        const QString examples = GetText(1592, page);
        for (const QString& line : examples.split(kCrLf, Qt::SkipEmptyParts))
            p.FormatExList.AddItem(line);
        // Row 1 is the current format, and the call of FormatExListClick below copies it into the
        // box. Entering one of these tabs therefore puts the format in the tag back into the box.
        p.FormatExList.SetListIndex(1);
    } else if (page == 5) {
        const ModelState& m = Model();
        const int32_t first = m.DatabaseNow.FormCount > 0 ? m.Forms[0].ID : 0;
        // The form is asked for whenever this tab is entered. The chooser starts on the form
        // picked last time, else on the first one, or on 0 when there is none.
        const int32_t formID =
            ChooseForm(p.FormatFormID > 0 ? p.FormatFormID : first, QString(), GetText(1591, 0));
        p.FormatFormID = formID;
        const int16_t formIndex = GetFormIndex(formID);
        bool firstField = true;
        if (formIndex >= 0) {
            const FormDef& form = m.Forms[formIndex];
            for (int e = 0; e < form.ElementCount && e < static_cast<int>(form.Elements.size()); ++e) {
                const ElementDef& el = form.Elements[static_cast<size_t>(e)];
                // Elements without a data type hold no value to put into a format, so they are
                // left out.
                if (GetFieldDataType(form, el.ID, false) <= 0)
                    continue;
                p.FormatExList.AddItem(el.Name);
                // The first usable field supplies a starting text: a field Name gives "rset
                // |Name|, ". A current format that already begins with rset is put in instead.
                if (firstField) {
                    firstField = false;
                    const QString current = CurrentFormat(f);
                    p.FormatText.SetText(current.startsWith(QLatin1String("rset"))
                                             ? current
                                             : QStringLiteral("rset |") + el.Name + QStringLiteral("|, "));
                    // The cursor goes to the end, so that the next double click on a field appends
                    // to the text.
                    p.FormatText.SetSelStart(static_cast<int>(p.FormatText.Text().size()));
                }
            }
        }
        // Added even when the form was not found or has no fields, so the list has a row 0 to
        // select.
        p.FormatExList.AddItem(QStringLiteral("_id"));
        p.FormatExList.SetListIndex(0);
        p.FormatLab1.SetCaption(GetText(1591, 2));
    }
    // Brings the selected row into the format box; on page 5 it returns without touching the text.
    FormatExListClick(f);
    p.FormatFrame.SetVisible(true);
    p.FTestText.SetText(FormatTestValue(page));
    // Called directly as well, because a test value equal to the one already in the box need not
    // raise Change.
    RefreshFormatSample(f);
}

// EditValueFormat reads its answer from this tag. After a save, row 1 of the example list also
// brings back this text the next time it is clicked.
void SaveValueFormatPage(OptionsForm& f)
{
    f.Pages().FormatFrame.SetTag(f.Pages().FormatText.Text());
}

// ---------------------------------------------------------------- image field

// Mode 6 only shows the page: the opener reads the controls.
bool LoadImageFieldPage(OptionsForm&)
{
    return true;
}

// The controls are filled here before the show, as the load of mode 6 leaves them alone. The given
// parameters change just after a confirmed show.
bool EditImageFieldSettings(QString& elementParams)
{
    OptionsForm* f = NewOptionsForm();
    OptionsPages& p = f->Pages();
    ui::OptionButton* jpeg[] = {&p.JPEGOption0, &p.JPEGOption1, &p.JPEGOption2};
    ui::OptionButton* size[] = {&p.SizeOption0, &p.SizeOption1, &p.SizeOption2};
    // A stored code outside the list shows as "ask" and is written back unchanged unless changed.
    const QString storedJpeg = GetPar(elementParams, QStringLiteral("imjpeg"));
    const QString storedSize = GetPar(elementParams, QStringLiteral("imresize"));
    const QString storedTo = GetPar(elementParams, QStringLiteral("imresizeto"));
    // Lets 1 and 2 through and turns the rest into 0, so the result can index the arrays of three:
    // a stored 7 or an empty text selects option 0.
    auto index = [](const QString& v) {
        const double d = ValD(v);
        return d == 1 || d == 2 ? static_cast<int>(d) : 0;
    };
    // The dialog may have served an earlier opening, so the old choice is cleared before the new
    // one is set.
    for (ui::OptionButton* o : jpeg)
        o->SetValue(false);
    for (ui::OptionButton* o : size)
        o->SetValue(false);
    jpeg[index(storedJpeg)]->SetValue(true);
    size[index(storedSize)]->SetValue(true);
    // Called directly, so that the tags and the size box are right even when setting the option
    // raised no click.
    ImageOptionClick(*f, false, index(storedJpeg));
    ImageOptionClick(*f, true, index(storedSize));
    p.ImSizeText.SetText(storedTo);
    // The state is noted after filling, and after the show just the differences are written. A
    // stored 7 shows as 0; if it is still 0 at the end, imjpeg keeps its 7, and choosing option 1
    // writes 1.
    const QString shownJpeg = p.ImPic0.Tag(), shownSize = p.ImPic1.Tag(), shownTo = p.ImSizeText.Text();
    ShowOptionsDialog(*f, 6);
    const bool confirmed = !OptionsCancelled(*f);
    if (confirmed) {
        if (p.ImPic0.Tag() != shownJpeg)
            SetPar(elementParams, QStringLiteral("imjpeg"), p.ImPic0.Tag());
        if (p.ImPic1.Tag() != shownSize)
            SetPar(elementParams, QStringLiteral("imresize"), p.ImPic1.Tag());
        if (p.ImSizeText.Text() != shownTo)
            SetPar(elementParams, QStringLiteral("imresizeto"), p.ImSizeText.Text());
    }
    // Released after the last read: from here on the dialog may be used for another opening or
    // unloaded.
    ReleaseOptionsForm(f);
    return confirmed;
}

// ---------------------------------------------------------------- file set

QString FileSetSeparator()
{
    // The 90 blanks keep the fields behind the display text far to the right in the list. Existing
    // file sets contain this string, so with a changed separator FileSetEntry would take their
    // entries for plain file paths.
    return QString(90, QLatin1Char(' ')) + QLatin1Char('>');
}

// Builds the text the user sees for an entry. An unknown kind gives an empty text, with the mask
// still put in front if there is one.
QString DescribeFileSource(const QString& kind, const QString& value, const QString& mask)
{
    QString text;
    const ModelState& m = Model();
    if (kind == QLatin1String("file")) {
        text = ShortenPath(value, 50);
    } else if (kind == QLatin1String("current_rec")) {
        text = GetText(2247, 0);
    } else if (kind == QLatin1String("rec_by_id")) {
        RecordData record;
        // The record is loaded for its title; if it cannot be found and its ID stays at 0 or
        // below, the text is built with an empty title.
        neLoadZqRec(ClampedInt32(ValD(value)), record, false, false);
        text = ReplaceStar(GetText(2247, 1), record.ID > 0 ? GetRecordTitle(record) : QString());
    } else if (kind == QLatin1String("recs_by_query")) {
        const int16_t slot = FindQueryIndex(ClampedInt32(ValD(value)), true);
        text = ReplaceStar(GetText(2247, 2),
                           slot >= 0 ? GetPar(m.DatabaseNow.Queries[static_cast<size_t>(slot)].Params,
                                              QStringLiteral("comment"))
                                     : QString());
    }
    // An empty mask and * both mean no restriction and are not shown.
    if (!mask.isEmpty() && mask != QLatin1String("*"))
        text = ReplaceStar(GetText(2247, 3), mask) + text;
    return text;
}

QString FileSetEntry(const QString& entry)
{
    const QString sep = FileSetSeparator();
    QStringList fields = entry.split(sep);
    // Text without a separator is a bare path: C:\data\a.txt becomes an entry of kind file with
    // that value and the mask *.
    if (fields.size() < 2)
        fields = {QStringLiteral("-"), QStringLiteral("file"), entry, QStringLiteral("*")};
    // Padding here and the cut below give exactly four fields, which FilesMaskClick and the line
    // that fills fields[0] rely on.
    while (fields.size() < 4)
        fields << QString();
    fields = fields.mid(0, 4);
    // A display text holding the separator's ">" would read as more fields.
    fields[0] = DescribeFileSource(fields[1], fields[2], fields[3]);
    return fields.join(sep);
}

// Empty lines are skipped. The display texts are built anew on reading, so a record or query
// renamed since the last save shows its present name.
QStringList FileSetEntries(const QString& fileSet)
{
    QStringList entries;
    if (fileSet.isEmpty())
        return entries;
    for (const QString& entry : fileSet.split(kCrLf))
        if (!entry.isEmpty())
            entries << FileSetEntry(entry);
    return entries;
}

void FilesSetList(OptionsForm& f, const QString& fileSet)
{
    ui::ListBox& list = f.Pages().FilesList;
    list.Clear();
    for (const QString& entry : FileSetEntries(fileSet))
        list.AddItem(entry);
}

// The items are joined whole, display text included, in the format that FileSetEntries reads. An
// empty list gives an empty string, which reads back as no entries.
QString FilesGetFromList(OptionsForm& f)
{
    ui::ListBox& list = f.Pages().FilesList;
    QStringList items;
    for (int i = 0; i < list.ListCount(); ++i)
        items << list.List(i);
    return items.join(kCrLf);
}

bool AddFileSetEntry(OptionsForm& f, const QString& kind, const QString& value)
{
    ui::ListBox& list = f.Pages().FilesList;
    const QString sep = FileSetSeparator();
    // The "-" just holds the place of the display text, which FileSetEntry puts in. A new entry
    // starts with the mask *.
    const QString item =
        FileSetEntry(QStringLiteral("-") + sep + kind + sep + value + sep + QStringLiteral("*"));
    // Whole items are compared, mask included: the same file already listed with the mask *.txt
    // does not count as a duplicate of the new one with *.
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == item) {
            ShowMessage(GetText(2246, 0), kMsgInformation, QString());
            return false;
        }
    list.AddItem(item);
    return true;
}

bool LoadFileSetPage(OptionsForm& f)
{
    // There is nothing to fill here, because EditFileSet fills the list itself after Init.
    f.HelpButt.SetVisible(false);
    return true;
}

QString EditFileSet(const QString& fileSet)
{
    OptionsForm* f = NewOptionsForm();
    f->actText.SetTag(QStringLiteral("12"));
    // Init takes the mode from the tag set above. The list is filled after it, and the dialog is
    // then shown as prepared, so it is not prepared a second time with the entries in place.
    f->Init();
    FilesSetList(*f, fileSet);
    ShowPreparedOptionsDialog(*f);
    // Read before the release, and after a cancel the given text is returned unchanged, display
    // texts included.
    const QString result = OptionsCancelled(*f) ? fileSet : FilesGetFromList(*f);
    ReleaseOptionsForm(f);
    return result;
}

// ---------------------------------------------------------------- user function

// Mode 13 only shows the page: the opener fills and reads the boxes.
bool LoadUserFunctionPage(OptionsForm&)
{
    return true;
}

bool EditUserFunctionProps(UserFunction& function)
{
    OptionsForm* f = NewOptionsForm();
    OptionsPages& p = f->Pages();
    ui::TextBox* names[] = {&p.ufParText0, &p.ufParText1, &p.ufParText2};
    ui::TextBox* descs[] = {&p.ufParDescText0, &p.ufParDescText1, &p.ufParDescText2};
    p.ufNameText.SetText(function.Name);
    SetCheck(p.ufRetCheck, ValD(GetPar(function.Params, QStringLiteral("retval"))));
    p.ufRetText.SetText(GetPar(function.Params, QStringLiteral("retdesc")));
    // A negative or unreadable count is none; parameters past the three rows are kept as they
    // are. A count far beyond any real signature is not walked to its end.
    constexpr int kMostStoredParams = 1000;
    const int storedCount =
        std::clamp(GetParLong(function.Params, QStringLiteral("parn")), 0, kMostStoredParams);
    const int n = std::min(storedCount, 3);
    // Rows past the count are emptied explicitly, as a dialog used again may still hold the texts
    // of another function.
    for (int i = 0; i < 3; ++i) {
        names[i]->SetText(i < n ? GetPar(function.Params, QStringLiteral("parname") + Num(i)) : QString());
        descs[i]->SetText(i < n ? GetPar(function.Params, QStringLiteral("pardesc") + Num(i)) : QString());
    }
    ShowOptionsDialog(*f, 13);
    const bool confirmed = !OptionsCancelled(*f);
    if (confirmed) {
        function.Name = p.ufNameText.Text();
        SetPar(function.Params, QStringLiteral("retval"), Num(CheckOf(p.ufRetCheck)));
        SetPar(function.Params, QStringLiteral("retdesc"), p.ufRetText.Text());
        int stored = 0;
        // Rows without a name are dropped and the others close up: a, blank, c is stored as
        // parname0 = a and parname1 = c, and the descriptions move along. Names are stored trimmed
        // and in lower case.
        for (int i = 0; i < 3; ++i) {
            const QString name = names[i]->Text().trimmed();
            if (name.isEmpty())
                continue;
            SetPar(function.Params, QStringLiteral("parname") + Num(stored), name.toLower());
            SetPar(function.Params, QStringLiteral("pardesc") + Num(stored), descs[i]->Text().trimmed());
            ++stored;
        }
        QStringList beyondNames, beyondDescs;
        // Parameters 3 and up have no row on the page. They are read here and appended behind the
        // kept rows: with 5 stored and one of the three rows blanked, numbers 3 and 4 move to 2
        // and 3.
        for (int i = 3; i < storedCount; ++i) {
            beyondNames << GetPar(function.Params, QStringLiteral("parname") + Num(i));
            beyondDescs << GetPar(function.Params, QStringLiteral("pardesc") + Num(i));
        }
        for (int i = 0; i < beyondNames.size(); ++i) {
            SetPar(function.Params, QStringLiteral("parname") + Num(stored), beyondNames[i]);
            SetPar(function.Params, QStringLiteral("pardesc") + Num(stored), beyondDescs[i]);
            ++stored;
        }
        // Rows emptied by the edit leave no stale entries behind the count.
        for (int i = stored; i < std::max(storedCount, 3); ++i) {
            SetPar(function.Params, QStringLiteral("parname") + Num(i), QString());
            SetPar(function.Params, QStringLiteral("pardesc") + Num(i), QString());
        }
        // Counts the kept rows and the ones carried over. In the example of 5 with one row blanked
        // it is 4, and index 4 was emptied by the loop above.
        SetPar(function.Params, QStringLiteral("parn"), Num(stored));
    }
    ReleaseOptionsForm(f);
    return confirmed;
}

// ---------------------------------------------------------------- colour rules

void SetColRules(OptionsForm& f)
{
    // Rebuilds captions and colours from ColRulePars and then places the rows. The handlers call
    // it after a change to the string, since the controls hold no rule data of their own.
    OptionsPages& p = f.Pages();
    const int n = ColorRuleRows(f);
    for (int i = 0; i < n; ++i) {
        // The row has to exist before it is addressed; rule numbers start at 0 in the keys and at
        // 1 in the caption.
        EnsureRuleRow(p, i);
        p.ColRuleRLab(i).SetCaption(
            Num(i + 1) + QStringLiteral(". ") +
            DescribeParamValue(DT_CONDITIONS, GetPar(f.ColRulePars, RuleKey(f, "_rule", i))));
        DrawColorButton(p.ColRuleAPic(i), GetParLong(f.ColRulePars, RuleKey(f, "_cola", i)), true);
        DrawColorButton(p.ColRuleBPic(i), GetParLong(f.ColRulePars, RuleKey(f, "_colb", i)), true);
    }
    SetColRulesScroll(f);
}

void SetColRulesScroll(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    const int n = ColorRuleRows(f);
    // The highest first row: 8 rules give 3, so that rows 3 to 7 fill the page at the end. With
    // five rules or fewer it is 0, which equals the minimum and hides the bar.
    const int maximum = static_cast<int>(LimitValue(static_cast<double>(n - kRulesShown), 0, 1000));
    p.CRScroll.SetMax(maximum);
    p.CRScroll.SetVisible(maximum != p.CRScroll.Min());
    // Read after the maximum is set, because a lower maximum can pull the value down, as when a
    // rule is deleted while the list is scrolled to its end.
    const int v = p.CRScroll.Value();
    // Walks the rows that are loaded and not just the first n, so that rows left from deleted
    // rules are hidden too.
    for (int i : p.ColRuleRLab.Indexes()) {
        const double rowTop = kRuleTop + (i - v) * kRulePitch;
        const bool shown = v <= i && i < v + kRulesShown && i < n;
        p.ColRuleRLab(i).SetTop(rowTop);
        p.ColRuleAPic(i).SetTop(rowTop);
        p.ColRuleBPic(i).SetTop(rowTop);
        p.ColRuleDelButt(i).SetTop(rowTop);
        p.ColRuleRLab(i).SetVisible(shown);
        p.ColRuleAPic(i).SetVisible(shown);
        p.ColRuleDelButt(i).SetVisible(shown);
        // With one colour asked for, the second box stays hidden; the stored _colb values are not
        // touched.
        p.ColRuleBPic(i).SetVisible(shown && f.ColRuleOneColor == 0);
    }
    // A stored count above the limit keeps add off, also when fewer rules are present.
    p.ColRuleAddButt.SetEnabled(n < kMaxColorRules &&
                                GetParLong(f.ColRulePars, RuleKey(f, "_n")) < kMaxColorRules);
}

bool LoadColorRulesPage(OptionsForm& f)
{
    // Put back first, as a dialog used again may still be scrolled; SetColRules then places the
    // rows by this value.
    f.Pages().CRScroll.SetValue(0);
    SetColRules(f);
    return true;
}

bool EditColorRule(QString& params, const QString& key, int32_t formID, int16_t oneColor)
{
    OptionsForm* f = NewOptionsForm();
    // The dialog works on a copy that its handlers change at once; params receives it after a
    // confirmed show.
    f->ColRulePars = params;
    f->ColRuleKey = key;
    f->ColRuleFormIndex = GetFormIndex(formID);
    f->ColRuleOneColor = oneColor;
    ShowOptionsDialog(*f, 18);
    const bool confirmed = !OptionsCancelled(*f);
    if (confirmed)
        params = f->ColRulePars;
    ReleaseOptionsForm(f);
    return confirmed;
}

// ---------------------------------------------------------------- sheet

bool LoadSheetPage(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    ModelState& m = Model();
    const int16_t formIndex = p.SheetFormIndex;
    // Refusing here makes the opening answer as a cancel, so EditSheetProperties returns false for
    // a form that does not exist.
    if (formIndex < 0 || formIndex >= m.DatabaseNow.FormCount)
        return false;
    const FormDef& form = m.Forms[formIndex];
    const int i = p.SheetIndex;
    const QString name = i >= 0 && i < static_cast<int>(form.Sheets.size())
                             ? form.Sheets[static_cast<size_t>(i)].Name
                             : QString();
    f.SetCaption(ReplaceStar(GetText(5600, 0), name));
    // The settings of a sheet lie among the form's parameters with the sheet's index at the end of
    // the name: sheet_col2 is the colour of sheet 2.
    const QString n = Num(i);
    SetCheck(p.SheetPropCheck0, GetParLong(form.Params, QStringLiteral("sheet_col_use") + n));
    p.SheetColor = GetParLong(form.Params, QStringLiteral("sheet_col") + n);
    DrawColorButton(p.SheetPropPic, p.SheetColor, true);
    SetCheck(p.SheetPropCheck1, GetParLong(form.Params, QStringLiteral("sheet_rule_use") + n));
    // Called directly, because a box that did not change raises no click, and the colour box and
    // the button would keep the visibility of an earlier opening.
    SheetCheckClick(f);
    p.SheetPropButt0.SetTag(GetPar(form.Params, QStringLiteral("sheet_rule") + n));
    p.SheetPropButt1.SetTag(GetPar(form.Params, QStringLiteral("sheet_script") + n));
    p.SheetPropText.SetText(name);
    return true;
}

void SaveSheetPage(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    ModelState& m = Model();
    const int16_t formIndex = p.SheetFormIndex;
    if (formIndex < 0 || formIndex >= m.DatabaseNow.FormCount)
        return;
    // Writes straight into the model, so EditSheetProperties has nothing to copy back. Name and
    // parameters must use the same index as LoadSheetPage.
    FormDef& form = m.Forms[formIndex];
    const int i = p.SheetIndex;
    if (i >= 0 && i < static_cast<int>(form.Sheets.size()))
        form.Sheets[static_cast<size_t>(i)].Name = p.SheetPropText.Text();
    const QString n = Num(i);
    SetPar(form.Params, QStringLiteral("sheet_col_use") + n, Num(CheckOf(p.SheetPropCheck0)));
    SetPar(form.Params, QStringLiteral("sheet_col") + n, Num(p.SheetColor));
    SetPar(form.Params, QStringLiteral("sheet_rule_use") + n, Num(CheckOf(p.SheetPropCheck1)));
    SetPar(form.Params, QStringLiteral("sheet_rule") + n, p.SheetPropButt0.Tag());
    SetPar(form.Params, QStringLiteral("sheet_script") + n, p.SheetPropButt1.Tag());
}

bool EditSheetProperties(int16_t formIndex, int sheet)
{
    OptionsForm* f = NewOptionsForm();
    // Both are set before the show, because LoadSheetPage reads them to find the form and the
    // sheet.
    f->Pages().SheetFormIndex = formIndex;
    f->Pages().SheetIndex = sheet;
    ShowOptionsDialog(*f, 20);
    const bool confirmed = !OptionsCancelled(*f);
    ReleaseOptionsForm(f);
    return confirmed;
}

// ---------------------------------------------------------------- record input dialog

void InputRecResetFilter(OptionsForm& f)
{
    // Puts an empty list that names the current record type into the button's tag. The caption is
    // not changed here; callers refresh it with DescribeRuleButton once the tag is final.
    RuleSet set;
    set.FormID = InputFormID(f);
    f.Pages().InputRecButt[2]->SetTag(ConditionsToString(set));
}

bool LoadInputRecordPages(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    ModelState& m = Model();
    QString& s = Settings(f);
    f.HelpButt.SetVisible(true);
    // A missing record type is taken from rel_rectype, else asked from the user. A cancelled
    // choice (-1) falls back to the first form, or to 0 when there is none.
    if (GetParLong(s, QStringLiteral("inputrec_formid")) < 1) {
        const int32_t rel = GetParLong(s, QStringLiteral("rel_rectype"));
        if (rel >= 1) {
            SetPar(s, QStringLiteral("inputrec_formid"), Num(rel));
        } else {
            const int32_t first = m.DatabaseNow.FormCount > 0 ? m.Forms[0].ID : 0;
            int32_t chosen = ChooseFormOrCancel(first, GetText(4740, 0), QString());
            if (chosen == -1)
                chosen = first;
            SetPar(s, QStringLiteral("inputrec_formid"), Num(chosen));
            // A newly chosen type starts with an empty filter. It is copied into the settings too,
            // because the tag is loaded from them again further down.
            InputRecResetFilter(f);
            SetPar(s, QStringLiteral("inputrec_ruleset"), p.InputRecButt[2]->Tag());
        }
    }
    // Without a stored folder, rel_root is used when it is above 0, else the current folder.
    if (GetPar(s, QStringLiteral("inputrec_rootid")).isEmpty()) {
        const int32_t rel = GetParLong(s, QStringLiteral("rel_root"));
        SetPar(s, QStringLiteral("inputrec_rootid"), Num(rel > 0 ? rel : m.RootNow.ID));
    }
    // Check boxes show a stored value other than 0 or 1 as clear; the save writes it back
    // unless the box was changed.
    static const std::pair<int, const char*> boxes[] = {
        {0, "inputrec_blockfolder"}, {1, "inputrec_blocknew"},      {2, "inputrec_allowquery"},
        {6, "inputrec_title_show"},  {3, "inputrec_custom_size"},   {7, "inputrec_one_only"},
        {8, "inputrec_rootcombo"},   {9, "inputrec_remember_root"}, {5, "inputrec_comment_show"}};
    for (const auto& [index, key] : boxes) {
        ui::CheckBox& box = *p.InputRecCheck[static_cast<size_t>(index)];
        const double value = ValD(GetPar(s, L(key)));
        box.SetValue(value == 1 ? ui::vbChecked : ui::vbUnchecked);
        box.SetTag(GetPar(s, L(key)));
        // A box that did not change fires no click: its page state is set here.
        InputRecCheckClick(f, index);
    }
    p.InputRecText[1]->SetText(GetPar(s, QStringLiteral("inputrec_comment")));
    p.InputRecText[2]->SetText(GetPar(s, QStringLiteral("inputrec_title")));
    p.InputRecText[0]->SetText(GetPar(s, QStringLiteral("inputrec_query_comment")));
    p.InputRecButt[2]->SetTag(GetPar(s, QStringLiteral("inputrec_ruleset")));
    // TestInputRec walks up the parents until it meets this folder, so an empty setting is given a
    // value before the page shows it.
    if (GetPar(s, QStringLiteral("inputrec_roottop")).isEmpty())
        SetPar(s, QStringLiteral("inputrec_roottop"), QStringLiteral("3"));
    p.InputRecButt[3]->SetTag(GetPar(s, QStringLiteral("inputrec_roottop")));
    p.InputRecButt[3]->SetCaption(DescribeParamValue(DT_ROOT_ID, p.InputRecButt[3]->Tag()));
    p.InputRecButt[7]->SetTag(GetPar(s, QStringLiteral("inputrec_rootid")));
    p.InputRecButt[7]->SetCaption(DescribeParamValue(DT_ROOT_ID, p.InputRecButt[7]->Tag()));
    DescribeRuleButton(p);
    // Box 4 is handled apart from the list above: the style goes into the tag of button 6 before
    // the box is ticked, so that the click handler can compare the stored style with the record
    // type and replace one made for another type.
    ui::CheckBox& styleBox = *p.InputRecCheck[4];
    styleBox.SetTag(GetPar(s, QStringLiteral("inputrec_ts_use")));
    // The style is a parameter string of its own and is kept encoded inside the settings.
    // DecodeText here and EncodeText in SaveInputRecordPages have to stay a pair.
    p.InputRecButt[6]->SetTag(DecodeText(GetPar(s, QStringLiteral("inputrec_ts"))));
    styleBox.SetValue(ValD(styleBox.Tag()) == 1 ? ui::vbChecked : ui::vbUnchecked);
    // Set directly, since a box whose value stays the same raises no click to do it.
    p.InputRecButt[6]->SetEnabled(styleBox.Value() == ui::vbChecked);
    p.InputRecCombo.Clear();
    FillFormList(p.InputRecCombo, InputFormID(f), false);
    p.InputRecCombo.SetVisible(true);
    // The tag is the flag that EditInputRecordSettings put there: 1 lets the record type be
    // changed, 0 just shows it.
    p.InputRecCombo.SetEnabled(ValD(p.InputRecCombo.Tag()) > 0);
    RefreshInputRecState(f);
    f.SetCaption(GetText(193, 2));
    // With inputrec_no_root set, the box cannot be changed, but its stored value is still shown
    // and goes back through the save.
    styleBox.SetEnabled(GetParLong(s, QStringLiteral("inputrec_no_root")) == 0);
    return true;
}

void SaveInputRecordPages(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    QString& s = Settings(f);
    // A box shows what was stored; a value other than 0 and 1 goes back unchanged while the
    // box was left as it showed it.
    auto box = [&p](int index) {
        const ui::CheckBox& b = *p.InputRecCheck[static_cast<size_t>(index)];
        const double stored = ValD(b.Tag());
        // A tag of 5 with the box still clear returns 5; once ticked it returns 1. A tag of 0, 1
        // or empty gives 0 or 1 by the box.
        const bool odd = !b.Tag().isEmpty() && stored != 0 && stored != 1;
        if (odd && b.Value() == ui::vbUnchecked)
            return b.Tag();
        return Num(CheckOf(b));
    };
    // Record type, query ID and custom width and height are missing from this list, because their
    // handlers stored them when they changed.
    SetPar(s, QStringLiteral("inputrec_blockfolder"), box(0));
    SetPar(s, QStringLiteral("inputrec_blocknew"), box(1));
    SetPar(s, QStringLiteral("inputrec_allowquery"), box(2));
    SetPar(s, QStringLiteral("inputrec_query_comment"), p.InputRecText[0]->Text());
    SetPar(s, QStringLiteral("inputrec_rootcombo"), box(8));
    SetPar(s, QStringLiteral("inputrec_title_show"), box(6));
    SetPar(s, QStringLiteral("inputrec_title"), p.InputRecText[2]->Text());
    SetPar(s, QStringLiteral("inputrec_roottop"), p.InputRecButt[3]->Tag());
    SetPar(s, QStringLiteral("inputrec_rootid"), p.InputRecButt[7]->Tag());
    SetPar(s, QStringLiteral("inputrec_custom_size"), box(3));
    SetPar(s, QStringLiteral("inputrec_one_only"), box(7));
    SetPar(s, QStringLiteral("inputrec_remember_root"), box(9));
    SetPar(s, QStringLiteral("inputrec_comment_show"), box(5));
    SetPar(s, QStringLiteral("inputrec_comment"), p.InputRecText[1]->Text());
    SetPar(s, QStringLiteral("inputrec_ruleset"), p.InputRecButt[2]->Tag());
    SetPar(s, QStringLiteral("inputrec_ts_use"), box(4));
    SetPar(s, QStringLiteral("inputrec_ts"), EncodeText(p.InputRecButt[6]->Tag()));
}

void TestInputRec(OptionsForm& f, const QString& settings, bool quiet, bool& result)
{
    // Turns true at the very end, so a refusal on the way leaves it false. quiet holds back the
    // hints, but not the messages of a refusal.
    result = false;
    // Start and top folder and the record type come from the form's own settings, the remaining
    // flags from the argument; InputRecButtClick passes the same string for both.
    const QString& s = Settings(f);
    bool fallback = false;
    const int32_t rootID = ResolveFolderId(GetPar(s, QStringLiteral("inputrec_rootid")), nullptr, fallback);
    auto refuse = [](int item) { ShowMessage(GetText(4750, item), kMsgExclamation, QString()); };
    if (!IsRootEl(rootID)) {
        refuse(0);
        return;
    }
    RootData root;
    LoadRootEl(rootID, root, 0, true);
    const int32_t formID = InputFormID(f);
    const ModelState& m = Model();
    // A hint and no refusal: the test goes on afterwards. Just the first record of the folder is
    // compared with the record type; an empty folder gets its own message.
    if (GetParLong(settings, QStringLiteral("inputrec_no_root")) == 0 && !quiet) {
        if (root.RecordCount > 0 && !root.RecordIDs.empty()) {
            RecordData first;
            neLoadZqRec(root.RecordIDs[0], first, false, false);
            if (first.FormID != formID) {
                const int16_t fi = GetFormIndex(formID);
                ShowMessage(ReplaceStar(GetText(4750, 2), fi >= 0 ? m.Forms[fi].Name : QString()),
                            kMsgExclamation, QString());
            }
        } else {
            ShowMessage(GetText(4750, 1), kMsgExclamation, QString());
        }
    }
    const int32_t top = ClampedInt32(ValD(GetPar(s, QStringLiteral("inputrec_roottop"))));
    // The walk keeps the folders it has seen: a cycle or an endless chain is refused.
    std::set<int32_t> seen;
    // Climbs from the start folder to the top one: with 12 inside 7 inside 3 and the top 3, the
    // test at 12 and 7 fails and the third round ends the walk. A start folder that is itself the
    // top passes at once.
    for (int step = 0;; ++step) {
        if (root.ID == top) {
            const int32_t queryID = ClampedInt32(ValD(GetPar(settings, QStringLiteral("inputrec_query_id"))));
            const int16_t slot = FindQueryIndex(queryID, true);
            // Looks at the search query once the top is reached. What it finds wrong is shown as a
            // hint and does not change the result.
            if (!quiet && ValD(GetPar(settings, QStringLiteral("inputrec_allowquery"))) == 1 && slot >= 0) {
                const QueryDef& q = m.DatabaseNow.Queries[static_cast<size_t>(slot)];
                const int16_t setIndex = FindRuleSetIndex(q.RuleSetID);
                const RuleSet* set =
                    setIndex >= 0 ? &RuleSetTable().RuleSets[static_cast<size_t>(setIndex)] : nullptr;
                const int count =
                    set ? std::min<int>(set->Count, static_cast<int>(set->Conditions.size())) : 0;
                // Slot 0 is not a search condition, so fewer than two entries mean a query without
                // one. Otherwise at least one value has to begin with 2, as the one
                // CreateSearchQuery writes does.
                if (count >= 2) {
                    bool searchable = false;
                    for (int k = 0; k < count; ++k)
                        searchable = searchable || set->Conditions[static_cast<size_t>(k)].Value.startsWith(
                                                       QLatin1Char('2'));
                    if (!searchable)
                        ShowMessage(ReplaceStar(GetText(4752, 1), q.Name) + kCrLf + kCrLf + GetText(4720, 0),
                                    kMsgExclamation, QString());
                } else {
                    ShowMessage(ReplaceStar(GetText(4752, 0), q.Name) + kCrLf + kCrLf + GetText(4720, 0),
                                kMsgExclamation, QString());
                }
            }
            break;
        }
        // The walk fails when it reaches the topmost folder without meeting top, after 1000 steps,
        // at a folder seen before (insert then reports false), or when the parent does not exist.
        if (root.ID == kTopRootID || step >= 1000 || !seen.insert(root.ID).second ||
            !IsRootEl(root.ParentID)) {
            refuse(3);
            return;
        }
        const int32_t parent = root.ParentID;
        // Emptied before loading, so that nothing of the child folder is left if the parent cannot
        // be read; the ID test below notices that case, and the parent number was saved beforehand
        // because root held it.
        root = RootData();
        LoadRootEl(parent, root, 0, true);
        if (root.ID != parent) {
            refuse(3);
            return;
        }
    }
    result = true;
}

// ---------------------------------------------------------------- update package

bool LoadUpdatePages(OptionsForm& f)
{
    OptionsPages& p = f.Pages();
    p.UpdText0.SetText(GetText(2855, 0));
    // The handler is called directly, because a box that was already clear raises no click; both
    // text boxes end up disabled.
    for (int k = 0; k < 2; ++k) {
        (k == 0 ? p.UpdCheck0 : p.UpdCheck1).SetValue(ui::vbUnchecked);
        UpdCheckClick(f, k);
    }
    // Emptied for a dialog that served an earlier opening and may still hold its texts.
    p.UpdText1.SetText(QString());
    p.UpdText2.SetText(QString());
    return true;
}
