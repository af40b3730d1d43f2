/*
 * Edits one field of a parse template and shows at once what its boundaries find. SetUp fills the
 * boxes from the parameter string w.psParSS; a change in a text box runs psText_Change, which
 * tests a trial copy and colours the outcome in psLab6. The string itself takes the boxes' values
 * in Finish, which then passes it to SetEditedParser. The field's own keys end in w.psFieldIndex,
 * so that number has to be settled before a key is built.
 */
#include "windows/dialogs/wizard/wizard_parser_field.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "exchange/parse_templates.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"

#include <algorithm>

namespace {

// Label left, box right, one row each.
constexpr double kLabelLeft = 120, kLabelWidth = 2040, kBoxLeft = 2220, kBoxWidth = 2940, kRow = 420;
constexpr double kButtonWidth = 375;

}  // namespace

// m_labs and m_texts hold the addresses of this page's own controls, so a copy of the page would
// still point into the old one.
ParserFieldPage::ParserFieldPage(WizardForm& form)
    : psFrame(&form, QStringLiteral("psFrame")), psLab0(&psFrame, QStringLiteral("psLab"), 0),
      psLab1(&psFrame, QStringLiteral("psLab"), 1), psLab2(&psFrame, QStringLiteral("psLab"), 2),
      psLab3(&psFrame, QStringLiteral("psLab"), 3), psLab4(&psFrame, QStringLiteral("psLab"), 4),
      psLab5(&psFrame, QStringLiteral("psLab"), 5), psLab6(&psFrame, QStringLiteral("psLab"), 6),
      psText0(&psFrame, QStringLiteral("psText"), 0), psText1(&psFrame, QStringLiteral("psText"), 1),
      psText2(&psFrame, QStringLiteral("psText"), 2), psText3(&psFrame, QStringLiteral("psText"), 3),
      psFieldsCombo(&psFrame, QStringLiteral("psFieldsCombo"), -1, ui::vbComboDropdownList),
      psButt0(&psFrame, QStringLiteral("psButt"), 0), psButt1(&psFrame, QStringLiteral("psButt"), 1),
      m_labs{&psLab0, &psLab1, &psLab2, &psLab3, &psLab4, &psLab5, &psLab6}, m_texts{&psText0, &psText1,
                                                                                     &psText2, &psText3},
      w(form)
{
    // The four boxes share one handler. Typing in psText2 therefore runs the test too, with an
    // unchanged outcome, since its text is not put into the trial.
    for (ui::TextBox* box : m_texts)
        box->Change = [this] { psText_Change(); };
    psButt0.Click = [this] { psButt_Click(0); };
    psButt1.Click = [this] { psButt_Click(1); };
}

void ParserFieldPage::Load()
{
    // Row r starts at 120 + r * 420, so row 3 is at 1380. With a button the box is 2940 - 375 - 60
    // = 2505 wide and ends at 4725, which leaves 60 before the button at 4785.
    const auto row = [](ui::Control& label, ui::Control& box, int r, bool button) {
        const double top = 120 + r * kRow;
        label.Move(kLabelLeft, top + 45, kLabelWidth, 255);
        box.Move(kBoxLeft, top, button ? kBoxWidth - kButtonWidth - 60 : kBoxWidth, 315);
    };
    row(psLab0, psText0, 0, false);
    row(psLab1, psText1, 1, false);
    row(psLab2, psFieldsCombo, 2, false);
    // The numbers cross here: psLab4 belongs to psText2, and psLab3 to psText3.
    row(psLab4, psText2, 3, true);
    row(psLab3, psText3, 4, true);
    psButt0.Move(kBoxLeft + kBoxWidth - kButtonWidth, 120 + 3 * kRow, kButtonWidth, 315);
    psButt1.Move(kBoxLeft + kBoxWidth - kButtonWidth, 120 + 4 * kRow, kButtonWidth, 315);
    psButt0.SetCaption(QStringLiteral("..."));
    psButt1.SetCaption(QStringLiteral("..."));
    psLab5.Move(kLabelLeft, 120 + 5 * kRow + 165, kLabelWidth, 255);
    psLab6.Move(kBoxLeft, 120 + 5 * kRow + 165, kBoxWidth, 765);
    psLab6.SetWordWrap(true);
    psFieldsCombo.SetStyle(ui::vbComboDropdownList);
    psLab3.SetCaption(GetText(2062, 3));
}

// Joins the key and the field's number: "field_bl" with index 2 gives "field_bl2".
QString ParserFieldPage::FieldKey(const char* key) const
{
    return QLatin1String(key) + QString::number(w.psFieldIndex);
}

void ParserFieldPage::SetUp()
{
    // A number that names no field place edits the first.
    w.psFieldIndex = std::max<int16_t>(w.psFieldIndex, 0);
    const QString& pars = w.psParSS;
    psLab0.SetCaption(GetText(2062, 0));
    psLab1.SetCaption(GetText(2062, 1));
    psLab5.SetCaption(GetText(2064, 2));
    const int32_t formID = ClampedInt32(ValD(GetPar(pars, QStringLiteral("form_id"))));
    const int32_t fieldID = ClampedInt32(ValD(GetPar(pars, FieldKey("field_id"))));
    FillElementList(psFieldsCombo, formID, true, false, fieldID, false, false);
    // The entry "-" carries 0 as its data, so choosing it makes Finish store field_id 0.
    psFieldsCombo.AddItem(QStringLiteral("-"));
    psFieldsCombo.SetItemData(psFieldsCombo.NewIndex(), 0);
    if (psFieldsCombo.ListIndex() < 0)
        psFieldsCombo.SetListIndex(0);
    psText0.SetText(GetPar(pars, FieldKey("field_bl")));
    psText1.SetText(GetPar(pars, FieldKey("field_br")));
    psText2.SetText(GetPar(pars, FieldKey("field_var")));
    psText3.SetText(GetPar(pars, FieldKey("field_format")));
    psLab4.SetVisible(true);
    // With new_rec at 2 or more the target list is locked, but Finish still writes the row that
    // stands chosen in it.
    const bool records = GetParLong(pars, QStringLiteral("new_rec")) < 2;
    psFieldsCombo.SetEnabled(records);
    psLab2.SetEnabled(records);
    psLab2.SetCaption(GetText(2062, 2));
    psLab4.SetCaption(GetText(2062, 5));
    // Called directly, so that psLab6 is filled even if none of the texts set above differed from
    // what the boxes held.
    psText_Change();
}

void ParserFieldPage::psText_Change()
{
    // The variable and the target field take no part in what the boundaries find.
    QString trial = w.psParSS;
    SetPar(trial, FieldKey("field_bl"), psText0.Text());
    SetPar(trial, FieldKey("field_br"), psText1.Text());
    SetPar(trial, FieldKey("field_format"), psText3.Text());
    // The test leaves its outcome in ParseTestResults, so that is read after the call. For field 2
    // the text found is under "2" and an error under "2e"; an error takes precedence.
    WizardCalls().TestParserFields(trial);
    const QString& results = ParseTemplates().ParseTestResults;
    const QString n = QString::number(w.psFieldIndex);
    const QString error = GetPar(results, n + QLatin1Char('e'));
    if (!error.isEmpty()) {
        psLab6.SetForeColor(ui::RGB(200, 0, 0));
        psLab6.SetCaption(error);
    } else {
        psLab6.SetForeColor(ui::RGB(0, 0, 200));
        psLab6.SetCaption(GetPar(results, n));
    }
}

void ParserFieldPage::psButt_Click(int index)
{
    if (index == 0)
        psText2.SetText(InputFormulaText(psText2.Text(), QString()));
    else
        psText3.SetText(EditValueFormat(psText3.Text(), 1));
}

void ParserFieldPage::Finish()
{
    // No chosen row counts the same as "-": field 0.
    const int chosen = psFieldsCombo.ListIndex();
    const int32_t fieldID = chosen >= 0 ? psFieldsCombo.ItemData(chosen) : 0;
    QString& pars = w.psParSS;
    SetPar(pars, FieldKey("field_id"), QString::number(fieldID));
    SetPar(pars, FieldKey("field_bl"), psText0.Text());
    SetPar(pars, FieldKey("field_br"), psText1.Text());
    SetPar(pars, FieldKey("field_var"), psText2.Text());
    SetPar(pars, FieldKey("field_format"), psText3.Text());
    // Handed over after the five keys are written, because the receiver gets the whole template
    // string and not the single field.
    WizardCalls().SetEditedParser(pars);
    w.Hide();
}
