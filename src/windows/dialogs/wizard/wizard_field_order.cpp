/*
 * Lets the user pick a record type and then tick and order its fields. Choosing a type in FFCombo
 * refills FFList, and the two buttons swap the current row with its neighbour. The list itself
 * holds the choice: ChosenFields reads order and ticks straight from its rows, so whatever moves a
 * row has to move its text, item data and tick together. Through the wizard form, a new record
 * type also refreshes the page of the template or report style being made.
 */
#include "windows/dialogs/wizard/wizard_field_order.h"

#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_form.h"

FieldOrderPage::FieldOrderPage(WizardForm& form)
    : FormFieldsFrame(&form, QStringLiteral("FormFieldsFrame")),
      FFLab0(&FormFieldsFrame, QStringLiteral("FFLab"), 0),
      FFCombo(&FormFieldsFrame, QStringLiteral("FFCombo"), -1, ui::vbComboDropdownList),
      FFLab1(&FormFieldsFrame, QStringLiteral("FFLab"), 1),
      FFList(&FormFieldsFrame, QStringLiteral("FFList")),
      FFButt0(&FormFieldsFrame, QStringLiteral("FFButt"), 0),
      FFButt1(&FormFieldsFrame, QStringLiteral("FFButt"), 1), w(form)
{
    // The handlers capture this, so the page must stay at its address for as long as its controls
    // can raise events.
    FFCombo.Click = [this] { FFCombo_Click(); };
    FFButt0.Click = [this] { FFButt_Click(0); };
    FFButt1.Click = [this] { FFButt_Click(1); };
}

void FieldOrderPage::Load()
{
    FormFieldsFrame.SetBorderStyle(0);
    FormFieldsFrame.SetVisible(false);
    FFLab0.Move(120, 120, 5040, 255);
    FFCombo.Move(120, 400, 5040, 315);
    FFCombo.SetStyle(ui::vbComboDropdownList);
    FFLab1.Move(120, 840, 5040, 255);
    FFList.Move(120, 1120, 4440, 2040);
    // With simple multiple selection a click toggles one row and leaves the other ticks alone.
    FFList.SetMultiSelect(ui::vbMultiSelectSimple);
    FFButt0.Move(4680, 1120, 480, 435);
    FFButt1.Move(4680, 1620, 480, 435);
    FFButt0.SetCaption(QStringLiteral("/\\"));
    FFButt1.SetCaption(QStringLiteral("\\/"));
    FFButt0.SetToolTipText(GetText(100, 2) + GetText(104, 2) + GetText(102, 2));
    FFButt1.SetToolTipText(GetText(100, 2) + GetText(104, 2) + GetText(102, 3));
}

void FieldOrderPage::FFCombo_Click()
{
    FillElementList(FFList, ChosenFormID(), true, false, -1, false, false);
    // A refill keeps no tick of the form before.
    for (int i = 0; i < FFList.ListCount(); ++i)
        FFList.SetSelected(i, false);
    // The mail address offers the fields of the form the template is made for.
    if (w.Steps.WizKind == kWizardTextOutputTemplate)
        w.OutputTemplate->FillMailList();
    // The report style groups and sums by fields of that record type.
    if (w.Steps.WizKind == kWizardReportStyle)
        w.ReportStyle->FillGroupLists();
}

void FieldOrderPage::FFButt_Click(int index)
{
    // Index 0 gives -1, the row above; index 1 gives +1, the row below.
    const int d = 2 * index - 1;
    const int a = FFList.ListIndex();
    const int b = a + d;
    // Without a current field, up is past the top; down has nothing to move.
    if (a < 0) {
        if (index == 0)
            MessageBoxes().Beep();
        return;
    }
    // In a list of four rows, moving row 3 down gives b = 4, which is past the last index 3.
    if (b < 0 || b > FFList.ListCount() - 1) {
        MessageBoxes().Beep();
        return;
    }
    // Row a is saved in full before row b is copied over it.
    const QString text = FFList.List(a);
    const int data = FFList.ItemData(a);
    const bool ticked = FFList.Selected(a);
    FFList.SetList(a, FFList.List(b));
    FFList.SetItemData(a, FFList.ItemData(b));
    FFList.SetSelected(a, FFList.Selected(b));
    FFList.SetList(b, text);
    FFList.SetItemData(b, data);
    FFList.SetSelected(b, ticked);
    // The current row follows the moved field, so pressing the button again carries the same field
    // further.
    FFList.SetListIndex(b);
    // Making b current must not change its tick.
    FFList.SetSelected(b, ticked);
}

int32_t FieldOrderPage::ChosenFormID() const
{
    const int i = FFCombo.ListIndex();
    return i < 0 ? 0 : FFCombo.ItemData(i);
}

std::vector<ChosenField> FieldOrderPage::ChosenFields() const
{
    // Stays empty when nothing is ticked; the caller has to expect that.
    std::vector<ChosenField> out;
    for (int i = 0; i < FFList.ListCount(); ++i)
        if (FFList.Selected(i))
            out.push_back({FFList.ItemData(i), FFList.List(i)});
    return out;
}
