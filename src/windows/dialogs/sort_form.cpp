/*
 * Shows a sort order as four rows of field and direction in a modal window and turns the rows back
 * into sort text. ShowSortChooser drives it: it loads the window, lets Init parse the text into
 * m_spec and fill the rows, and waits in Show until a handler hides the window. The outcome lies
 * in SortString and in the tag of CancelButt, both read before Unload. SortLevelsFromRows joins
 * the rows with the levels that the window cannot show.
 */
#include "windows/dialogs/sort_form.h"

#include "windows/dialogs/choosers/element_list.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "platform/ui/ui_core.h"
#include "startup/dialog_results.h"
#include "engine/users/help_access.h"
#include "startup/text_table.h"

#include <memory>

namespace {
// If this grows, the tops table in Form_Load needs more entries too, or the added rows land at 0.
constexpr int kRows = 4;
}  // namespace

SortForm::SortForm() : ui::Window(QStringLiteral("SortForm"))
{
    // Row 0 comes with the control arrays, so only rows 1 to 3 have to be loaded.
    for (int i = 1; i < kRows; ++i) {
        SortFieldLab.Load(i);
        SortFieldCombo.Load(i);
        SortOrderCheck.Load(i);
    }
    SortButt.Click = [this] { SortButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("sorting.htm")); };
}

void SortForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    const double tops[kRows] = {240, 720, 1200, 1680};
    // The tab order follows the rows: 0 for the presets button, 1 to 8 for each field and its
    // check box, then 9 help, 10 sort and 11 cancel.
    int tab = 1;
    PresetsButt.SetTabIndex(0);
    for (int i = 0; i < kRows; ++i) {
        SortFieldLab(i).Move(240, tops[i], 1455, 255);
        SortFieldLab(i).SetCaption(GetText(1311, i == 0 ? 0 : 1));
        SortFieldLab(i).SetVisible(true);
        // Every row starts further right and all end at 5535.
        SortFieldCombo(i).Move(1680 + 120.0 * i, tops[i] - 30, 3855 - 120.0 * i, 315);
        SortFieldCombo(i).SetStyle(2);
        SortFieldCombo(i).SetVisible(true);
        SortFieldCombo(i).SetTabIndex(tab++);
        SortOrderCheck(i).Move(5640, tops[i], 615, 255);
        SortOrderCheck(i).SetCaption(QStringLiteral("Z-A"));
        SortOrderCheck(i).SetVisible(true);
        SortOrderCheck(i).SetTabIndex(tab++);
    }
    PresetsButt.Move(120, 2280, 1455, 375);
    PresetsButt.SetEnabled(false);
    HelpButt.Move(2040, 2280, 1335, 375);
    SortButt.Move(3480, 2280, 1335, 375);
    CancelButt.Move(4920, 2280, 1335, 375);
    CancelButt.SetCancel(true);
    HelpButt.SetTabIndex(tab++);
    SortButt.SetTabIndex(tab++);
    CancelButt.SetTabIndex(tab);
    SetCaption(GetText(1310, 0));
    SortButt.SetCaption(GetText(1310, 1));
    PresetsButt.SetCaption(GetText(1314, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
    Move((ui::ScreenWidth() - 6465) / 2, (ui::ScreenHeight() - 3195) / 2, 6465, 3195);
}

void SortForm::Init(const QString& sortText, int32_t formID)
{
    // HideSystemFields must be set before this call, because the combos are filled with it here.
    m_spec = ParseSortString(sortText);
    SortString = sortText;
    // A bare form ID is the form's title field, ascending.
    if (m_spec.Count == 0) {
        // The title field is looked up in the form that the text names, before formID can replace
        // that form below.
        const int32_t index = GetFormIndex(m_spec.FormID);
        if (index >= 0 && Model().Forms[index].TitleFieldID != 0) {
            m_spec.Fields[0] = Model().Forms[index].TitleFieldID;
            m_spec.Count = 1;
        }
    }
    // -1 keeps the form named by the text; another value wins over it.
    if (formID != -1)
        m_spec.FormID = formID;
    for (int i = 0; i < kRows; ++i) {
        ui::ComboBox& combo = SortFieldCombo(i);
        const bool used = i < m_spec.Count;
        FillElementList(combo, m_spec.FormID, used ? m_spec.Fields[static_cast<size_t>(i)] : -1,
                        HideSystemFields, true);
        if (used)
            SortOrderCheck(i).SetValue(m_spec.Descending[static_cast<size_t>(i)] ? ui::vbChecked
                                                                                 : ui::vbUnchecked);
        // The rows after the first get an extra entry with item data 0. Choosing it clears the
        // level, as SortLevelsFromRows skips field 0.
        if (i > 0) {
            combo.AddItem(QString());
            combo.SetItemData(combo.NewIndex(), 0);
        }
    }
    // The window counts as cancelled from the start; only SortButt_Click changes the tag to "0".
    CancelButt.SetTag(QStringLiteral("1"));
}

SortLevels SortLevelsFromRows(const SortLevels& start, const std::vector<std::pair<int32_t, bool>>& rows)
{
    // Copying start keeps its form ID; the levels are then counted again from 0. Example: start
    // holds fields 11 to 16 and the rows give 11, 0, 13, 14. The rows leave 11, 13, 14, the second
    // loop adds 15 and 16, and Count ends at 5.
    SortLevels spec = start;
    spec.Count = 0;
    for (const auto& [field, descending] : rows) {
        // An empty row leaves no gap: the next used row moves up into its place.
        if (field == 0 || spec.Count >= kMaxSortLevels)
            continue;
        spec.Fields[static_cast<size_t>(spec.Count)] = field;
        spec.Descending[static_cast<size_t>(spec.Count)] = descending;
        ++spec.Count;
    }
    // The dialog shows four levels; the fifth and sixth stay as they were.
    for (int k = kRows; k < start.Count && spec.Count < kMaxSortLevels; ++k) {
        spec.Fields[static_cast<size_t>(spec.Count)] = start.Fields[static_cast<size_t>(k)];
        spec.Descending[static_cast<size_t>(spec.Count)] = start.Descending[static_cast<size_t>(k)];
        ++spec.Count;
    }
    return spec;
}

void SortForm::SortButt_Click()
{
    std::vector<std::pair<int32_t, bool>> rows;
    for (int i = 0; i < kRows; ++i) {
        ui::ComboBox& combo = SortFieldCombo(i);
        const int at = combo.ListIndex();
        // A combo without a selection has ListIndex -1 and counts as field 0, an unused row.
        rows.emplace_back(at >= 0 ? combo.ItemData(at) : 0, SortOrderCheck(i).Value() == ui::vbChecked);
    }
    // m_spec supplies the form ID and the levels beyond the fourth, which the rows do not carry.
    SortString = SortLevelsToString(SortLevelsFromRows(m_spec, rows));
    CancelButt.SetTag(QStringLiteral("0"));
    Hide();
}

void SortForm::CancelButt_Click()
{
    // The tag still holds the "1" from Init, so hiding is enough to report a cancel.
    Hide();
}

void SortForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only the window's close box is turned into a hide, which keeps the form alive until
    // ShowSortChooser has read the tag. Its own Unload must pass, or the form would stay loaded.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    Hide();
}

QString ShowSortChooser(const QString& sortText, int32_t formID, bool hideSystem)
{
    QString start = sortText;
    // Without a sort text the dialog starts from a bare form number, which Init turns into that
    // form's title field: formID 12 gives "12". With formID -1 the current form is used, or 0 when
    // there is none.
    if (start.isEmpty()) {
        const ModelState& m = Model();
        const int32_t current = m.FormIndexNow >= 0 ? m.Forms[m.FormIndexNow].ID : 0;
        start = QString::number(formID == -1 ? current : formID);
    }
    SortForm* form = ui::New<SortForm>();
    form->HideSystemFields = hideSystem;
    form->Load();
    form->Init(start, formID);
    form->Show(ui::vbModal);
    // A cancel gives back what the caller had, not the form number the dialog started from.
    const bool cancelled = form->CancelButt.Tag() == QLatin1String("1");
    const QString result = cancelled ? sortText : form->SortString;
    DialogResults().DialogResult = form->CancelButt.Tag();
    form->Unload();
    return result;
}
