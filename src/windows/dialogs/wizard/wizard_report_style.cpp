/*
 * Makes a new report style from the wizard's pages, either empty through CreateRS or by importing
 * a style of the templates database and putting the chosen fields in. Load places the controls,
 * SetUp fills them for the open database, and ShowStep and AfterNext steer the five steps. Finish
 * picks the way; a template goes through FinishFromTemplate to BuildTable or BuildForms, which
 * take marked elements out of the imported areas and append copies for the fields. The work is
 * done on the shared ReportTables(), where the new style must be the last, because NewArea counts
 * from the end of the table.
 */
#include "windows/dialogs/wizard/wizard_report_style.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/math_value.h"
#include "engine/records/record_fields.h"
#include "engine/report_model/report_model.h"
#include "exchange/database_import.h"
#include "exchange/import_steps.h"
#include "formula/formula_check.h"
#include "reports/style_building.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_field_order.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"

#include <cmath>
#include <optional>

namespace {

// The parameter by which a template marks the elements that have a part in the layout, with values
// such as "column_data" or "field_title".
const QString kSpecName = QStringLiteral("specname");

QString TemplatesPath()
{
    return GetUserDataFolder() + QStringLiteral("templates.dat");
}

// The item data of the selected entry, or 0 when none is selected. The group and subtotal code
// takes 0 as no field.
int32_t ChosenData(const ui::ComboBox& combo)
{
    const int i = combo.ListIndex();
    return i < 0 ? 0 : combo.ItemData(i);
}

// Rounds to the nearest whole number. In the default rounding mode a half goes to the even side,
// so 2.5 gives 2 and 3.5 gives 4.
int32_t Nearest(double x)
{
    return static_cast<int32_t>(std::nearbyint(x));
}

// Fields of these two type codes get a total in the table layout, and talign 1 in both layouts
// when their element is of kind 2.
bool IsNumberType(int16_t t)
{
    return t == 8 || t == 109;
}

// The new style's area in the slot: the last six areas of the table, slot 0 first.
ReportArea& NewArea(int slot)
{
    // With 20 areas in the table, slot 0 is index 14. This is the new style's area only as long as
    // no other style has been added behind it.
    ReportTablesState& rt = ReportTables();
    return rt.Areas[static_cast<size_t>(rt.AreaCount - kAreaRoles + slot)];
}

// The marked element's copy, taken out of the area; nothing when the area has none.
std::optional<ReportElement> TakePrototype(ReportArea& area, const QString& name)
{
    const int32_t p = FindElementByPar(area, kSpecName, name);
    if (p < 0)
        return std::nullopt;
    // Copied before the deletion, since p no longer points at this element afterwards. One call
    // takes out one element, the one FindElementByPar returns for the name.
    ReportElement copy = area.Elements[static_cast<size_t>(p)];
    DeleteElement(area, p);
    return copy;
}

// A new element at the end of the area, a copy of the prototype with its own ID.
ReportElement& AppendElement(ReportArea& area, const std::optional<ReportElement>& prototype)
{
    const int32_t n = UsedElements(area);
    AddElement(area, n);
    area.ElementCount = static_cast<int16_t>(n + 1);
    ReportElement& e = area.Elements[static_cast<size_t>(n)];
    if (prototype) {
        // The prototype's ID would come along with the copy, so the new element's own ID is kept
        // and put back. The mark does come along in the parameters, which is why a prototype has
        // to be out of the area before its copies go in: a later search for the mark would find
        // them.
        const int32_t id = e.ID;
        e = *prototype;
        e.ID = id;
    }
    // The reference points into the area's element list, so callers finish with one element before
    // they append the next.
    return e;
}

// Looks without removing anything, so a template can be turned down before its prototypes are
// taken out.
bool HasMark(const ReportArea& area, const char* name)
{
    return FindElementByPar(area, kSpecName, QLatin1String(name)) >= 0;
}

}  // namespace

ColumnPlace TableColumnPlace(double width, int c, int n)
{
    // The 40 comes off the width before it is shared out. With width 10040 and four columns,
    // column 0 gets Left 0 and Width 2500; column 1 would start at 2500 and gets Left 2600 and
    // Width 2400. The gap is taken from the column itself, so its right edge stays at 5000. n must
    // be above 0.
    ColumnPlace p{Nearest((width - 40) * c / n), Nearest((width - 40) / n)};
    if (c > 0) {
        p.Left += 100;
        p.Width -= 100;
    }
    return p;
}

ReportStylePage::ReportStylePage(WizardForm& form)
    : tmpFrame0(&form, QStringLiteral("tmpFrame"), 0), tmpSelLab(&tmpFrame0, QStringLiteral("tmpSelLab")),
      tmpSelCombo(&tmpFrame0, QStringLiteral("tmpSelCombo"), -1, ui::vbComboDropdownList),
      tmpViewPic1(&tmpFrame0, QStringLiteral("tmpViewPic"), 1),
      tmpFrame1(&form, QStringLiteral("tmpFrame"), 1),
      tmpWizMorePic0(&tmpFrame1, QStringLiteral("tmpWizMorePic"), 0),
      tmpGroupLab(&tmpWizMorePic0, QStringLiteral("tmpGroupLab")),
      tmpGroupCombo(&tmpWizMorePic0, QStringLiteral("tmpGroupCombo"), -1, ui::vbComboDropdownList),
      tmpCheck0(&tmpWizMorePic0, QStringLiteral("tmpCheck"), 0),
      tmpSubTotalCombo(&tmpWizMorePic0, QStringLiteral("tmpSubTotalCombo"), -1, ui::vbComboDropdownList),
      tmpCheck1(&tmpWizMorePic0, QStringLiteral("tmpCheck"), 1),
      tmpWizMorePic1(&tmpFrame1, QStringLiteral("tmpWizMorePic"), 1),
      tmpColLab(&tmpWizMorePic1, QStringLiteral("tmpColLab")),
      tmpColCombo(&tmpWizMorePic1, QStringLiteral("tmpColCombo"), -1, ui::vbComboDropdownList),
      tmpCheck2(&tmpWizMorePic1, QStringLiteral("tmpCheck"), 2),
      tmpNamLab(&tmpFrame1, QStringLiteral("tmpNamLab")),
      tmpNamText(&tmpFrame1, QStringLiteral("tmpNamText")), tmpLab0(&tmpFrame1, QStringLiteral("tmpLab"), 0),
      tmpFCombo(&tmpFrame1, QStringLiteral("tmpFCombo"), -1, ui::vbComboDropdownList),
      TmpEditCheck(&tmpFrame1, QStringLiteral("TmpEditCheck")),
      tmpFrame2(&form, QStringLiteral("tmpFrame"), 2), tmpOpt0(&tmpFrame2, QStringLiteral("tmpOpt"), 0),
      tmpOpt1(&tmpFrame2, QStringLiteral("tmpOpt"), 1), w(form)
{
    // Both option buttons refill the template list, and both check boxes go through the group
    // handler, so what is enabled is worked out in one place. The handlers hold this, so the page
    // has to stay at its address while the controls live.
    tmpOpt0.Click = [this] { tmpOpt_Click(); };
    tmpOpt1.Click = [this] { tmpOpt_Click(); };
    tmpSelCombo.Click = [this] { tmpSelCombo_Click(); };
    tmpGroupCombo.Click = [this] { tmpGroupCombo_Click(); };
    tmpCheck0.Click = [this] { tmpGroupCombo_Click(); };
    tmpCheck1.Click = [this] { tmpGroupCombo_Click(); };
}

void ReportStylePage::Load()
{
    for (ui::PictureBox* page : {&tmpFrame0, &tmpFrame1, &tmpFrame2}) {
        page->SetBorderStyle(0);
        page->SetVisible(false);
    }
    tmpWizMorePic0.SetBorderStyle(0);
    tmpWizMorePic1.SetBorderStyle(0);
    tmpOpt0.Move(120, 240, 5040, 255);
    tmpOpt1.Move(120, 600, 5040, 255);
    tmpSelLab.Move(120, 120, 5040, 255);
    tmpSelCombo.Move(120, 400, 5040, 315);
    tmpSelCombo.SetStyle(ui::vbComboDropdownList);
    tmpViewPic1.Move(120, 840, 3000, 2100);
    tmpViewPic1.SetBorderStyle(0);
    // The table options here, the forms options and the record type list of an empty style all
    // start at the same place on the last page. ShowStep shows the set that fits the answers
    // given.
    tmpWizMorePic0.Move(120, 120, 5040, 1700);
    tmpGroupLab.Move(0, 0, 5040, 255);
    tmpGroupCombo.Move(0, 260, 5040, 315);
    tmpGroupCombo.SetStyle(ui::vbComboDropdownList);
    // The subtotal field under its check box, so that the caption has the whole width.
    tmpCheck0.Move(0, 640, 5040, 255);
    tmpSubTotalCombo.Move(300, 920, 4740, 315);
    tmpSubTotalCombo.SetStyle(ui::vbComboDropdownList);
    tmpCheck1.Move(0, 1340, 5040, 255);
    tmpWizMorePic1.Move(120, 120, 5040, 1700);
    tmpColLab.Move(0, 40, 3000, 255);
    tmpColCombo.Move(3060, 0, 900, 315);
    tmpColCombo.SetStyle(ui::vbComboDropdownList);
    tmpCheck2.Move(0, 440, 5040, 255);
    tmpNamLab.Move(120, 1900, 5040, 255);
    tmpNamText.Move(120, 2160, 5040, 315);
    tmpLab0.Move(120, 120, 5040, 255);
    tmpFCombo.Move(120, 400, 5040, 315);
    tmpFCombo.SetStyle(ui::vbComboDropdownList);
    TmpEditCheck.Move(120, 2640, 5040, 255);
    tmpColCombo.SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, {1, 2, 3}, 0);
    tmpOpt0.SetCaption(GetText(1951, 0));
    tmpOpt1.SetCaption(GetText(1951, 1));
    tmpSelLab.SetCaption(GetText(1951, 2));
    tmpGroupLab.SetCaption(GetText(1951, 3));
    tmpCheck0.SetCaption(GetText(1951, 4));
    tmpCheck1.SetCaption(GetText(1951, 5));
    tmpColLab.SetCaption(GetText(1951, 6));
    tmpCheck2.SetCaption(GetText(1951, 7));
    tmpNamLab.SetCaption(GetText(1951, 8));
    TmpEditCheck.SetCaption(GetText(1951, 9));
    tmpLab0.SetCaption(GetText(1951, 10));
}

void ReportStylePage::SetUp()
{
    // The proposed name ends in the present number of styles: with four styles in the table it
    // ends in 4.
    tmpNamText.SetText(GetText(12, 4) + QLatin1Char(' ') + QString::number(ReportTables().StyleCount));
    w.UseWizOpt0.SetCaption(GetText(1950, 1));
    w.UseWizOpt1.SetCaption(GetText(1950, 2));
    FieldOrderPage& fields = w.FieldOrder;
    fields.FFLab0.SetCaption(GetText(1950, 0));
    // The tag carries the ID of the record type the wizard was opened for. Without one the first
    // record type of the database is proposed, or 0 when the database has none.
    const QString first = w.WizPic.Tag();
    const ModelState& m = Model();
    const int32_t id = !first.isEmpty()              ? static_cast<int32_t>(std::lround(ValD(first)))
                       : m.DatabaseNow.FormCount > 0 ? m.Forms[0].ID
                                                     : 0;
    FillFormList(fields.FFCombo, id, false);
    FillFormList(tmpFCombo, id, false);
    // Where filling the list selected nothing, the first entry stands in, so the later steps find
    // a record type unless the list is empty.
    if (fields.FFCombo.ListIndex() < 0 && fields.FFCombo.ListCount() > 0)
        fields.FFCombo.SetListIndex(0);
    if (tmpFCombo.ListIndex() < 0 && tmpFCombo.ListCount() > 0)
        tmpFCombo.SetListIndex(0);
    // A style made from a template is for the record type it was asked for.
    fields.FFCombo.SetEnabled(first.isEmpty());
    tmpFCombo.SetEnabled(true);
    TmpEditCheck.SetValue(ui::vbUnchecked);
    // With this tag the offer to open the designer is hidden, and Finish does not open it either,
    // since it asks for a visible check box.
    TmpEditCheck.SetVisible(w.Tag() != QLatin1String("noteditor"));
    tmpOpt0.SetValue(true);
    tmpColCombo.SetListIndex(0);
    // Both handlers are called outright, so that the field page and the template list match the
    // values just set, whatever an earlier run left there.
    fields.FFCombo_Click();
    tmpOpt_Click();
}

void ReportStylePage::FillGroupLists()
{
    const int32_t formID = w.FieldOrder->ChosenFormID();
    FillElementList(tmpGroupCombo, formID, true, false, -1, false, false);
    // The blank entry goes last and is selected, so a table stays ungrouped unless the user picks
    // a field.
    tmpGroupCombo.AddItem(QString());
    tmpGroupCombo.SetItemData(tmpGroupCombo.NewIndex(), 0);
    tmpGroupCombo.SetListIndex(tmpGroupCombo.ListCount() - 1);
    FillElementList(tmpSubTotalCombo, formID, true, false, -1, true, false);
    if (tmpSubTotalCombo.ListCount() > 0)
        tmpSubTotalCombo.SetListIndex(0);
    // Has to follow the filling of both lists, because the handler enables the subtotal check box
    // by the number of entries in the subtotal list.
    tmpGroupCombo_Click();
}

void ReportStylePage::tmpOpt_Click()
{
    // Emptied first: if the templates database cannot be opened the list stays empty, and
    // FinishFromTemplate answers a missing choice with a message.
    tmpSelCombo.Clear();
    if (!OpenImportSource(TemplatesPath()))
        return;
    // A template's name begins with four letters for its layout and one separating character.
    // "TABL Simple" is listed for the table layout, as "Simple".
    const QString tag = tmpOpt1.Value() ? QStringLiteral("FORM") : QStringLiteral("TABL");
    QStringList names;
    QList<int> ids;
    // The styles are read between opening and closing the source, so names and IDs are copied out
    // here and the combo box is filled from the copies after the close.
    const ReportTablesState& rt = ReportTables();
    for (int32_t i = 0; i < rt.StyleCount && i < static_cast<int32_t>(rt.Styles.size()); ++i) {
        const ReportStyle& s = rt.Styles[static_cast<size_t>(i)];
        if (s.Name.left(4) == tag) {
            names << s.Name.mid(5);
            ids << s.ID;
        }
    }
    CloseImportSource();
    tmpSelCombo.SetItems(names, ids, names.isEmpty() ? -1 : 0);
}

void ReportStylePage::tmpSelCombo_Click()
{
    if (tmpSelCombo.ListIndex() < 0)
        return;
    // The picture is found by the template's ID: ID 7 gives icons/rstemplates/rs7.png under the
    // program's path.
    const QImage picture =
        WizardWindowHooks().LoadPicture(Globals().AppPath + QStringLiteral("icons/rstemplates/rs") +
                                        QString::number(ChosenData(tmpSelCombo)) + QStringLiteral(".png"));
    // A template without a picture keeps the one before.
    if (!picture.isNull())
        tmpViewPic1.SetPicture(picture);
}

void ReportStylePage::tmpGroupCombo_Click()
{
    // A subtotal needs a group field, whose ID is above 0, and at least one field to add up. With
    // nothing selected in the group list the check box keeps its present state.
    if (tmpGroupCombo.ListIndex() >= 0)
        tmpCheck0.SetEnabled(ChosenData(tmpGroupCombo) > 0 && tmpSubTotalCombo.ListCount() > 0);
    tmpSubTotalCombo.SetEnabled(tmpCheck0.Enabled() && tmpCheck0.Value() == ui::vbChecked);
    // A disabled check box is cleared as well, so picking a group again starts without a subtotal.
    if (!tmpCheck0.Enabled())
        tmpCheck0.SetValue(ui::vbUnchecked);
}

void ReportStylePage::ShowStep()
{
    // Steps 0 to 4 are the choice between empty and template, the layout, the fields, the
    // template, and the options with the name. The chain below shows one frame and hides none, so
    // the frames of the other steps have to be hidden before the call.
    w.Steps.StepCount = 5;
    const int16_t step = w.Steps.StepNow;
    if (step == 0)
        w.UseWizFrame.SetVisible(true);
    else if (step == 1)
        tmpFrame2.SetVisible(true);
    else if (step == 2)
        w.FieldOrder->FormFieldsFrame.SetVisible(true);
    else if (step == 3)
        tmpFrame0.SetVisible(true);
    else if (step == 4)
        tmpFrame1.SetVisible(true);
    // These controls sit on the last page but are set on every call, so a changed answer on an
    // earlier page is taken in.
    const bool empty = w.UseWizOpt0.Value();
    tmpWizMorePic0.SetVisible(!empty && tmpOpt0.Value());
    tmpWizMorePic1.SetVisible(!empty && tmpOpt1.Value());
    tmpLab0.SetVisible(empty);
    tmpFCombo.SetVisible(empty);
}

void ReportStylePage::AfterNext()
{
    // StepNow already holds the new step here. Arriving at 3 without a chosen field puts the user
    // back on the field page, step 2.
    if (w.Steps.StepNow == 3 && w.FieldOrder->ChosenFields().empty()) {
        ShowMessage(GetText(506, 4), kMsgInformation, QString());
        w.Steps.StepNow = 2;
    }
    // An empty style needs no layout, fields or template, so the way leads from the first step
    // straight to the last.
    if (w.UseWizOpt0.Value() && w.Steps.StepNow == 1)
        w.Steps.StepNow = 4;
    w.FieldOrder->FFLab1.SetCaption(GetText(1952, tmpOpt0.Value() ? 0 : 1));
}

bool ReportStylePage::Finish()
{
    const bool done = w.UseWizOpt1.Value() ? FinishFromTemplate() : FinishEmpty();
    if (!done)
        return false;
    // Reached only after success. NewArea(0) gives the first area of the style just made, which
    // relies on that style being the last in the table.
    if (TmpEditCheck.Visible() && TmpEditCheck.Value() == ui::vbChecked)
        WizardCalls().OpenReportStyleDesigner(NewArea(0).ID);
    return true;
}

bool ReportStylePage::FinishEmpty()
{
    w.Hide();
    CreateRS(ChosenData(tmpFCombo), tmpNamText.Text());
    return true;
}

bool ReportStylePage::FinishFromTemplate()
{
    if (tmpSelCombo.ListIndex() < 0) {
        ShowMessage(GetText(1952, 2), kMsgExclamation, QString());
        return false;
    }
    const int32_t formID = w.FieldOrder->ChosenFormID();
    // Tested here because BuildTable and BuildForms use the index of this form without a test of
    // their own.
    const int32_t f = GetFormIndex(formID);
    if (f < 0)
        return false;
    w.Hide();
    ReportTablesState& rt = ReportTables();
    const int32_t stylesBefore = rt.StyleCount;
    // A failed import leaves the last style another one: nothing after it may touch it.
    if (!ImportReportStyles(TemplatesPath(), ChosenData(tmpSelCombo), true, true) ||
        rt.StyleCount != stylesBefore + 1) {
        ShowMessage(GetText(1952, 4), kMsgExclamation, QString());
        return false;
    }
    const int32_t s = rt.StyleCount - 1;
    ReportStyle& style = rt.Styles[static_cast<size_t>(s)];
    const bool table = tmpOpt0.Value();
    const QString width = GetPar(style.Pars, QStringLiteral("width"));
    // A forms template must have both its label and its value prototype. A table template passes
    // without prototypes, as AppendElement then leaves the element the way AddElement made it.
    const bool complete = table || (HasMark(NewArea(0), "field_title") && HasMark(NewArea(0), "field_data"));
    // A template that cannot be laid out adds nothing.
    if (width.isEmpty() || ValD(width) <= 0 || !complete) {
        DeleteRS(s);
        ShowMessage(GetText(1952, 3), kMsgExclamation, QString());
        return false;
    }
    SetPar(style.Pars, QStringLiteral("formid"), QString::number(formID));
    style.Name = tmpNamText.Text();
    // Done before the layout, because BuildTable looks up the field names for the totals through
    // the area's FormID.
    for (int a = 0; a < kAreaRoles; ++a)
        NewArea(a).FormID = formID;
    // In both numbers 0 stands for none; the blank last entry of the group list gives 0 too.
    const int32_t group = tmpGroupCombo.ListIndex() < 0 ? 0 : ChosenData(tmpGroupCombo);
    const int32_t subtotal = tmpSubTotalCombo.ListIndex() < 0 ? 0 : ChosenData(tmpSubTotalCombo);
    if (table)
        BuildTable(s, formID, ValD(width), group, subtotal);
    else
        BuildForms(s, formID, ValD(width));
    return true;
}

void ReportStylePage::BuildTable(int32_t styleIndex, int32_t formID, double width, int32_t group,
                                 int32_t subtotal)
{
    const FormDef& form = Model().Forms[static_cast<size_t>(GetFormIndex(formID))];
    const std::vector<ChosenField> fields = w.FieldOrder->ChosenFields();
    const int n = static_cast<int>(fields.size());
    // The right edge for the subtotal: the whole width, unless the subtotal field is among the
    // chosen columns. Then it is that column's edge, for example 5000 for Left 2600 and Width
    // 2400.
    int32_t right = Nearest(width);
    const bool totals = tmpCheck1.Value() == ui::vbChecked;
    // The three rows place their elements by the same column number, so the titles and totals line
    // up with the data columns.
    const std::pair<int, const char*> rows[] = {
        {kRecordArea, "column_data"}, {kPageSubHeader, "column_title"}, {kSummaryArea, "column_total"}};
    for (int k = 0; k < 3; ++k) {
        ReportArea& area = NewArea(rows[k].first);
        const std::optional<ReportElement> prototype = TakePrototype(area, QLatin1String(rows[k].second));
        for (int c = 0; c < n; ++c) {
            const ChosenField& field = fields[static_cast<size_t>(c)];
            const int16_t e = GetElementIndex(field.ID, form);
            const int16_t t = GetFieldDataType(form, field.ID, true);
            // A column without a total leaves its place empty in the totals row.
            if (k == 2 && (!totals || !IsNumberType(t)))
                continue;
            ReportElement& el = AppendElement(area, prototype);
            const ColumnPlace place = TableColumnPlace(width, c, n);
            el.Left = place.Left;
            el.Width = place.Width;
            if (field.ID == subtotal)
                right = el.Left + el.Width;
            if (k == 0) {
                el.Kind = kReportField;
                // In a grouped table the first data column is indented by 100 and narrowed by as
                // much: Left 0 and Width 2500 become 100 and 2400, with the right edge still at
                // 2500. Its title is not moved.
                if (c == 0 && group > 0) {
                    el.Left += 100;
                    el.Width -= 100;
                }
                SetPar(el.Pars, QStringLiteral("field"), QString::number(field.ID));
                // A field that is not among the form's elements gets -1, so none of the cases by
                // kind applies to it.
                const int16_t kind = e >= 0 ? form.Elements[static_cast<size_t>(e)].Kind : int16_t{-1};
                if (kind == 0) {
                    // The height follows the column's width, so a column of 2400 gives 1800.
                    el.Height = Nearest(el.Width * 0.75);
                    SetPar(el.Pars, QStringLiteral("vary"), QString());
                } else if (kind == 2 && IsNumberType(t)) {
                    SetPar(el.Pars, QStringLiteral("talign"), QStringLiteral("1"));
                }
                InitTableElement(el, formID);
            } else if (k == 1) {
                el.Kind = kReportText;
                SetPar(el.Pars, QStringLiteral("text"), field.Name);
            } else {
                el.Kind = kReportFormula;
                CompiledFormula compiled;
                // The compiled formula names the field by its ID, the readable text beside it by
                // its name. For field 12 called Price, "repMathOp(12, 0)" is compiled and
                // "repMathOp(|Price|, |Sum|)" is kept as the text.
                CheckFormula(QStringLiteral("repMathOp(") + QString::number(field.ID) +
                                 QStringLiteral(", 0)"),
                             compiled);
                el.Formula =
                    MakeMathValue(QStringLiteral("repMathOp(|") + GetElementName(field.ID, area.FormID) +
                                      QStringLiteral("|, |Sum|)"),
                                  compiled);
                // The total takes over the tformat of the field's element, or an empty format when
                // the field has no element.
                SetPar(el.Pars, QStringLiteral("txtformat"),
                       e >= 0
                           ? GetPar(form.Elements[static_cast<size_t>(e)].Params, QStringLiteral("tformat"))
                           : QString());
            }
        }
    }
    QString& pars = ReportTables().Styles[static_cast<size_t>(styleIndex)].Pars;
    if (group > 0) {
        SetPar(pars, QStringLiteral("group_by"), QString::number(group));
        SetPar(pars, QStringLiteral("sort_on"), QStringLiteral("1"));
        // The sort key is the form ID and the field ID, "5;12" for field 12 of form 5. Sorting on
        // the group field brings the records of one group together.
        SetPar(pars, QStringLiteral("sort"),
               QString::number(formID) + QLatin1Char(';') + QString::number(group));
        // Both stay -1 when there is no subtotal, that is, when the box is not checked or no field
        // is chosen for it.
        int32_t sum = -1;
        int32_t edge = -1;
        if (tmpCheck0.Value() == ui::vbChecked && subtotal > 0) {
            sum = subtotal;
            edge = right;
        }
        BuildGroupElements(styleIndex, sum, edge);
    }
    // These marked elements are still in the area while BuildGroupElements runs and are removed
    // only afterwards, in an ungrouped table as well, so they do not remain in the finished style.
    for (const char* name : {"group_header", "group_sum", "group_label"})
        TakePrototype(NewArea(kRecordArea), QLatin1String(name));
}

void ReportStylePage::BuildForms(int32_t styleIndex, int32_t formID, double width)
{
    const FormDef& form = Model().Forms[static_cast<size_t>(GetFormIndex(formID))];
    ReportArea& area = NewArea(kRecordArea);
    const std::optional<ReportElement> title = TakePrototype(area, QStringLiteral("field_title"));
    const std::optional<ReportElement> value = TakePrototype(area, QStringLiteral("field_data"));
    // The gap is the top of the frame and, with several columns, also what is taken off each
    // column's width.
    const int32_t g = tmpCheck2.Value() == ui::vbChecked ? 0 : 100;
    int32_t y = 100 + g;
    const int m = static_cast<int>(std::lround(ValD(tmpColCombo.Text())));
    // Each column gets its share of the width less the gap: 10000 in two columns with a gap of 100
    // gives 4900. The parameter holds the number of further columns, so 1 for two; with a single
    // column the template's own setting stays.
    if (m > 1) {
        width = width / m - g;
        SetPar(ReportTables().Styles[static_cast<size_t>(styleIndex)].Pars, QStringLiteral("col_n"),
               QString::number(m - 1));
    }
    for (const ChosenField& field : w.FieldOrder->ChosenFields()) {
        const int16_t e = GetElementIndex(field.ID, form);
        const int16_t t = GetFieldDataType(form, field.ID, true);
        ReportElement& label = AppendElement(area, title);
        label.Left = 100;
        label.Width = 1500;
        label.Top = y;
        label.Kind = kReportText;
        SetPar(label.Pars, QStringLiteral("text"), field.Name + QLatin1Char(':'));
        ReportElement& data = AppendElement(area, value);
        data.Left = 1500;
        // The value starts at 1500 and ends 100 before the right edge, so a column of 4900 leaves
        // it 3300.
        data.Width = Nearest(width - 1600);
        data.Top = y;
        data.Kind = kReportField;
        SetPar(data.Pars, QStringLiteral("field"), QString::number(field.ID));
        const int16_t kind = e >= 0 ? form.Elements[static_cast<size_t>(e)].Kind : int16_t{-1};
        if (kind == 0) {
            // The height is worked out from the capped width: 3300 is cut to 3000, which gives a
            // height of 2100.
            data.Width = std::min(data.Width, 3000);
            data.Height = Nearest(data.Width * 0.7);
        } else if (kind == 2 && IsNumberType(t)) {
            SetPar(data.Pars, QStringLiteral("talign"), QStringLiteral("1"));
        } else if (kind == 6) {
            data.Height = 2000;
        }
        InitTableElement(data, formID);
        // The height is read after InitTableElement, so the next row starts 100 below the value as
        // it ended up. From y 200, a value 300 high puts the next row at 600.
        y += data.Height + 100;
    }
    // The frame is optional in a template. It is sized only now, because y covers all the rows
    // only after the loop.
    const int32_t box = FindElementByPar(area, kSpecName, QStringLiteral("box"));
    if (box >= 0) {
        ReportElement& frame = area.Elements[static_cast<size_t>(box)];
        frame.Kind = kReportText;
        SetPar(frame.Pars, QStringLiteral("text"), QString());
        frame.Left = 0;
        frame.Top = g;
        frame.Width = Nearest(width);
        frame.Height = y;
    }
}
