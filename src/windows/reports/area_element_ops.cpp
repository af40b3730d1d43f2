// Whole elements of the edited area: adding each kind with the question it asks, the
// designer's own clipboard (copy, cut, paste, also into another area or style), deleting,
// bringing to the front or sending to the back, and lining up a multi-selection.
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/text_formula_launch.h"
#include "engine/model/form_lookups.h"
#include "formula/formula_editing.h"
#include "reports/design_marks.h"
#include "reports/style_building.h"
#include "windows/reports/area_form.h"
#include "startup/dialog_results.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The most elements an area holds.
constexpr int kMaxAreaElements = 4048;
constexpr int kSpecialValues = 15;
constexpr int kFigureShapes = 5;
// How far a pasted copy lies from its original, right and down.
constexpr double kPasteShift = 300;

// Limits first and rounds afterwards, halves to the even number under the default rounding mode:
// 1012.5 gives 1012.
int32_t ToLong(double v)
{
    return int32_t(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}

QString T(int group, int item)
{
    return GetText(int16_t(group), int16_t(item));
}

// The "ffff" keys of the chooser, one per number.
QString NumberKey(int i)
{
    return QStringLiteral("ffff") + QString::number(i);
}

// The field chooser over numbered entries: the chosen number, -1 when it was cancelled.
int ChooseNumbered(const QStringList& names, const std::vector<int>& numbers, int preselect,
                   const QString& title)
{
    // names and numbers run in parallel. The chooser works with text keys, so number 7 goes in as
    // "ffff7" and KeyToId turns the key that comes back into a number again; preselect is such a
    // number, not a position in the list.
    QStringList keys, icons;
    for (const int n : numbers) {
        keys << NumberKey(n);
        icons << QStringLiteral("dbnext");
    }
    SetChooserCancelMark(QString());
    const QString key =
        ShowFieldChooser(names, keys, icons, int(numbers.size()), NumberKey(preselect), title, QString());
    if (ChooserCancelMark() == QLatin1String("1"))
        return -1;
    return int(KeyToId(key));
}

}  // namespace

void AreaForm::AddElBar_ButtonClick(int bar, ui::ToolbarButton* button)
{
    if (!button)
        return;
    // Bar 1 holds the special values, with the category letter as the button's key; on the other
    // bars the Tag holds the number of the element kind.
    if (bar == 1) {
        AddReportElement(kReportSpecial, button->Key());
        return;
    }
    const int kind = ClampedInt32(ValD(button->Tag()));
    // An area with onlyform set takes no chart from the toolbar; the test is made here and not in
    // AddReportElement.
    if (kind == kReportChart && GetPar(CurArea.Pars, QStringLiteral("onlyform")) == QLatin1String("1")) {
        ShowMessage(T(1653, 7), kMsgExclamation, QString());
        return;
    }
    AddReportElement(kind, QString());
}

int AreaForm::ChooseSpecialValue(int defaultIndex, const QString& category)
{
    QStringList names;
    std::vector<int> values;
    for (int i = 0; i < kSpecialValues; ++i) {
        // The first character of the text is the category and the rest is the name: a text "tAbc"
        // would be listed as "Abc", under category "t" or when no category is given. values keeps
        // the original number, since filtering shifts the positions.
        const QString t = T(1505, i);
        if (!category.isEmpty() && t.left(1) != category)
            continue;
        names << t.mid(1);
        values.push_back(i);
    }
    if (values.size() == 1) {
        // Nothing was asked, so no earlier cancel may count.
        SetChooserCancelMark(QString());
        return values[0];
    }
    return ChooseNumbered(names, values, defaultIndex, T(499, 4));
}

// Works in two rounds. The first switch asks the questions of the kind and can still leave without
// having touched the area; the second fills the element that was added in between. A field with a
// record source is the exception, because ChangeRecSource needs the element's parameters and asks
// during the second round. Placing and selecting come last, since they need the size.
void AreaForm::AddReportElement(int kind, const QString& text)
{
    if (CurAreaIndex < 0)
        return;
    if (UsedElements(CurArea) >= kMaxAreaElements) {
        ShowMessage(ReplaceStar(T(540, 0), QString::number(kMaxAreaElements)), kMsgExclamation, QString());
        return;
    }
    const int32_t formID = CurArea.FormID;
    QString content, var, chart;
    int source = 0;
    switch (kind) {
    case kReportText: {
        DialogResults().DialogResult.clear();
        content = InputText(T(499, 5), QStringLiteral("Hello"), false, QString(), false, QString());
        if (content.isEmpty() || DialogResults().DialogResult == QLatin1String("1"))
            return;
        break;
    }
    case kReportField:
        // With onlyform the field comes from the area's own form and source stays 0. Otherwise the
        // answer is moved up by one to match rec_source: 0 becomes 1, a chosen record, and 1
        // becomes 2, a variable; an answer of -1 becomes 0 and ends the adding.
        if (ValD(GetPar(CurArea.Pars, QStringLiteral("onlyform"))) == 1) {
            SetChooserCancelMark(QString());
            const int32_t field = BuildFieldList(formID, 0, QString(), QString(), QString(), -1);
            if (ChooserCancelMark() == QLatin1String("1"))
                return;
            content = QString::number(field);
        } else {
            source = int(InputValue(T(1503, 1), T(1501, 2), T(1501, 3))) + 1;
            if (source <= 0)
                return;
        }
        break;
    case kReportFormula: {
        const FormulaEditingHooks& editing = FormulaEditingCalls();
        if (!editing.EditFormula)
            return;
        content = editing.EditFormula(QString(), 1, GetFormIndex(formID), QString(), QString());
        if (content.isEmpty())
            return;
        break;
    }
    case kReportSpecial: {
        const int value = ChooseSpecialValue(0, text);
        if (value < 0)
            return;
        content = QString::number(value);
        if (text == QLatin1String("t")) {
            // A text-formula editor that is not there answers as a cancel.
            DialogResults().DialogResult = QStringLiteral("1");
            var = ShowTFDialog(QString(), GetFormIndex(formID), 0, QString());
            if (DialogResults().DialogResult == QLatin1String("1"))
                return;
        }
        break;
    }
    case kReportImage:
        content = SelectPicture(QString());
        if (content.isEmpty())
            return;
        break;
    case kReportFigure: {
        QStringList names;
        std::vector<int> shapes;
        for (int i = 0; i < kFigureShapes; ++i) {
            names << T(1655, i);
            shapes.push_back(i);
        }
        const int shape = ChooseNumbered(names, shapes, 0, T(1656, 0));
        if (shape < 0)
            return;
        content = QString::number(shape);
        break;
    }
    case kReportChart:
        if (!AskChartWizard(chart))
            return;
        break;
    default:
        return;
    }

    MultiSelLab.SetVisible(false);
    // One mark for each present element and one for the new one, set to 0, so no earlier member
    // stays marked.
    DesignMarks().SelectedElements.assign(std::max<size_t>(size_t(UsedElements(CurArea)) + 1, 1), 0);
    const int index = UsedElements(CurArea);
    AddElement(CurArea, index);
    // The reference points into the vector, so nothing may make Elements grow until the function
    // is done with e.
    ReportElement& e = CurArea.Elements[size_t(index)];
    e.Kind = int16_t(kind);
    switch (kind) {
    case kReportText:
        SetPar(e.Pars, QStringLiteral("text"), content);
        break;
    case kReportField:
        SetPar(e.Pars, QStringLiteral("field"), content);
        SetPar(e.Pars, QStringLiteral("rec_source"), QString::number(source));
        // A cancelled record source leaves the element out; its ID stays used.
        if (source > 0 && !ChangeRecSource(e.Pars, false))
            return;
        InitTableElement(e, formID);
        break;
    case kReportFormula:
        e.Formula = content;
        break;
    case kReportSpecial:
        SetPar(e.Pars, QStringLiteral("spec"), content);
        if (ValD(content) == 0)
            SetPar(e.Pars, QStringLiteral("specname"), QStringLiteral("Variable Text"));
        SetPar(e.Pars, QStringLiteral("specvar"), var);
        break;
    case kReportImage:
        SetPar(e.Pars, QStringLiteral("static_image"), content);
        break;
    case kReportFigure:
        SetPar(e.Pars, QStringLiteral("fig_i"), content);
        SetPar(e.Pars, QStringLiteral("fig_vertex"), QStringLiteral("5"));
        SetPar(e.Pars, QStringLiteral("fig_star"), QStringLiteral("4"));
        SetPar(e.Pars, QStringLiteral("linew"), QStringLiteral("1"));
        SetPar(e.Pars, QStringLiteral("bordercol"), QStringLiteral("0"));
        SetPar(e.Pars, QStringLiteral("bkcol"), QString::number(ui::RGB(50, 50, 255)));
        break;
    case kReportChart:
        WriteChartContent(e, chart);
        break;
    default:
        break;
    }

    // In the middle of the part of the page in sight, within the area.
    const double a = ViewPic.Top() < 0 ? -ViewPic.Top() : 0;
    const double b = ViewPic.Left() < 0 ? -ViewPic.Left() : 0;
    // With ViewPic.Top at -2000, its height 8000 and an element 1000 high, the middle comes to
    // (2000 + 8000 - 1000) / 2 = 4500; the bounds are 0 and the area's height less 1000.
    e.Top = ToLong(LimitValue((a + ViewPic.Height() - e.Height) / 2, 0, double(CurArea.Height) - e.Height));
    e.Left = ToLong(LimitValue((b + ViewPic.Width() - e.Width) / 2, 0, ViewPic.Width() - e.Width));
    SelEl = index;
    CurArea.ElementCount = int16_t(index + 1);
    RefreshSelection(false);
}

// Returns copies in the order of the area, so callers have to find the elements again by ID once
// positions change. While a multi-selection is shown, the marks count and SelEl is ignored.
std::vector<ReportElement> AreaForm::CollectReportSelection() const
{
    std::vector<ReportElement> list;
    const int count = UsedElements(CurArea);
    if (MultiSelShown()) {
        const std::vector<int16_t>& flags = DesignMarks().SelectedElements;
        for (int i = 0; i < count && size_t(i) < flags.size(); ++i)
            if (flags[size_t(i)])
                list.push_back(CurArea.Elements[size_t(i)]);
    } else if (SelEl >= 0 && SelEl < count) {
        list.push_back(CurArea.Elements[size_t(SelEl)]);
    }
    return list;
}

// An empty selection empties the clipboard too. The form and the area are remembered because
// pasting has different rules for another form and another area.
void AreaForm::CopyReportElements()
{
    ClipElements = CollectReportSelection();
    ClipCount = int(ClipElements.size());
    ClipFormId = CurArea.FormID;
    ClipAreaId = CurArea.ID;
    UpdatePasteState();
}

void AreaForm::CutReportElements()
{
    CopyReportElements();
    DeleteReportElements(false);
}

void AreaForm::PasteReportElements()
{
    int skipped = 0;
    std::vector<ReportElement> pasted;
    std::map<int32_t, int32_t> newIDs;
    const bool sameForm = ClipFormId == CurArea.FormID;
    for (int i = 0; i < ClipCount && size_t(i) < ClipElements.size(); ++i) {
        const ReportElement& c = ClipElements[size_t(i)];
        // A formula can be pasted just into an area of the form it was copied from; a chart needs
        // that as well and is refused in area slot 0. What is refused here or is over the limit is
        // counted for the message at the end.
        if ((c.Kind == kReportFormula && !sameForm) ||
            (c.Kind == kReportChart && (CurAreaSlot == 0 || !sameForm)) ||
            UsedElements(CurArea) >= kMaxAreaElements) {
            ++skipped;
            continue;
        }
        // The copy takes the next ID; the defaults of a new element would all be overwritten.
        const int index = UsedElements(CurArea);
        // Grows by some spare places at once. c stays valid, as it refers to ClipElements and not
        // to the vector resized here.
        if (size_t(index) >= CurArea.Elements.size())
            CurArea.Elements.resize(size_t(index) + 26);
        ReportElement& e = CurArea.Elements[size_t(index)];
        e = c;
        e.ID = CurArea.NextElementID++;
        const int32_t id = e.ID;
        // Left 1000 becomes 1300 before snapping. The shift is measured from the clipboard
        // element, which stays unchanged, so a second paste lands on the same spot.
        e.Left = ToLong(SnappedValue(kPasteShift + c.Left));
        e.Top = ToLong(SnappedValue(kPasteShift + c.Top));
        newIDs[c.ID] = id;
        CurArea.ElementCount = int16_t(index + 1);
        pasted.push_back(e);
    }
    // A copy follows the copy of the element its original followed; a reference to an element
    // left behind names an unrelated element in another area, so it goes there.
    const bool otherArea = ClipAreaId != CurArea.ID;
    // A second loop, because an element can refer to one that was pasted after it. If IDs 4 and 7
    // became 20 and 21, an alignx of 4 in the latter becomes 20.
    for (ReportElement& p : pasted)
        for (const char* key : {"alignx", "aligny"}) {
            const QString k = QLatin1String(key);
            const QString ref = GetPar(p.Pars, k);
            if (ref.isEmpty())
                continue;
            bool ok = false;
            const int32_t target = ref.toInt(&ok);
            if (const auto it = ok ? newIDs.find(target) : newIDs.end(); it != newIDs.end())
                SetPar(p.Pars, k, QString::number(it->second));
            else if (otherArea)
                SetPar(p.Pars, k, QString());
            else
                continue;
            // pasted holds copies, so the changed parameters have to be carried over to the
            // element in the area.
            if (const std::optional<int32_t> at = FindAreaElementIndex(CurArea, p.ID))
                CurArea.Elements[size_t(*at)].Pars = p.Pars;
        }
    // Several pasted elements become a multi-selection, which redraws the page itself. A frame
    // left around earlier members would keep them as the selection, so a delete would take
    // them instead of the pasted copy.
    if (pasted.size() < 2) {
        if (MultiSelShown())
            ClearMultiSel();
        RefreshSelection(false);
    }
    SelectReportElements(pasted);
    if (skipped > 0)
        ShowMessage(ReplaceStar(T(1653, 5), QString::number(skipped)), kMsgExclamation, QString());
}

// Deletes the multi-selection when one is shown, else the selected element. quiet leaves out the
// redraw and keeps SelEl, for the calls the function makes to itself; the message about an empty
// selection appears regardless.
void AreaForm::DeleteReportElements(bool quiet)
{
    if (MultiSelShown()) {
        // Hidden before the loop so that the nested calls take the path for one element instead of
        // starting on the multi-selection again.
        MultiSelLab.SetVisible(false);
        const std::vector<int16_t> flags = DesignMarks().SelectedElements;
        // Downwards, so that the members not yet deleted keep their indexes.
        for (int i = UsedElements(CurArea) - 1; i >= 0; --i)
            if (size_t(i) < flags.size() && flags[size_t(i)]) {
                SelEl = i;
                DeleteReportElements(true);
            }
        // The flags were set, so this redraws the page once with nothing selected.
        ClearMultiSel();
        return;
    }
    if (SelEl >= 0 && SelEl < UsedElements(CurArea)) {
        DeleteElement(CurArea, SelEl);
        if (!quiet) {
            SelEl = -1;
            RefreshSelection(false);
        }
        return;
    }
    ShowMessage(T(1653, 6), kMsgExclamation, QString());
}

void AreaForm::ElOpBar_ButtonClick(ui::ToolbarButton* button)
{
    if (!button)
        return;
    const QString key = button->Key();
    if (key == QLatin1String("delete"))
        DeleteReportElements(false);
    else if (key == QLatin1String("cut"))
        CutReportElements();
    else if (key == QLatin1String("copy"))
        CopyReportElements();
    else if (key == QLatin1String("paste"))
        PasteReportElements();
    else if (key == QLatin1String("front"))
        BringToFront();
    else if (key == QLatin1String("back"))
        SendToBack();
}

// The front is the end of the used part of Elements. Of A B C D E with B and D chosen, the first
// rotation gives A C D E B and the second A C E B D, so the chosen ones keep their order.
// Positions are looked up by ID because the previous rotation may have shifted them.
void AreaForm::BringToFront()
{
    const std::vector<ReportElement> list = CollectReportSelection();
    const int count = UsedElements(CurArea);
    for (const ReportElement& s : list)
        if (const std::optional<int32_t> j = FindAreaElementIndex(CurArea, s.ID))
            std::rotate(CurArea.Elements.begin() + *j, CurArea.Elements.begin() + *j + 1,
                        CurArea.Elements.begin() + count);
    SelectReportElements(list);
    if (list.size() < 2)
        RedrawPage();
}

// The back is index 0. Rotating C in A B C D gives C A B D: the elements before it move up by one,
// those after it stay.
void AreaForm::SendToBack()
{
    const std::vector<ReportElement> list = CollectReportSelection();
    for (const ReportElement& s : list)
        if (const std::optional<int32_t> j = FindAreaElementIndex(CurArea, s.ID))
            std::rotate(CurArea.Elements.begin(), CurArea.Elements.begin() + *j,
                        CurArea.Elements.begin() + *j + 1);
    SelectReportElements(list);
    if (list.size() < 2)
        RedrawPage();
}

// Moves or stretches the marked elements against the frame MultiSelLab. With frame left 1000 and
// width 3000, tx 15 and an element 500 wide, ax1 gives Left 1015, ax2 gives 3470, axc gives 2250,
// and ax3 gives Left 1015 with Width 2955. The ay keys do the same downwards; an unknown key moves
// nothing.
void AreaForm::AlignMultiSel(const QString& key)
{
    if (!MultiSelShown())
        return;
    const double tx = Globals().TwipsX, ty = Globals().TwipsY;
    const double l = float(MultiSelLab.Left()), t = float(MultiSelLab.Top());
    const double w = float(MultiSelLab.Width()), h = float(MultiSelLab.Height());
    const std::vector<int16_t>& flags = DesignMarks().SelectedElements;
    for (int i = 0; i < UsedElements(CurArea) && size_t(i) < flags.size(); ++i) {
        if (!flags[size_t(i)])
            continue;
        ReportElement& e = CurArea.Elements[size_t(i)];
        if (key == QLatin1String("ax1")) {
            e.Left = ToLong(l + tx);
        } else if (key == QLatin1String("ax2")) {
            e.Left = ToLong(l + w - e.Width - 2 * tx);
        } else if (key == QLatin1String("axc")) {
            e.Left = ToLong(l + w / 2 - e.Width / 2.0);
        } else if (key == QLatin1String("ax3")) {
            e.Left = ToLong(l + tx);
            e.Width = ToLong(w - 3 * tx);
        } else if (key == QLatin1String("ay1")) {
            // Tops taken from the frame get ViewTop added to become positions in the area;
            // heights, being differences, do not.
            e.Top = ToLong(t + ty + ViewTop);
        } else if (key == QLatin1String("ay2")) {
            e.Top = ToLong(t + h - e.Height - 2 * ty + ViewTop);
        } else if (key == QLatin1String("ayc")) {
            e.Top = ToLong(t + h / 2 - e.Height / 2.0 + ViewTop);
        } else if (key == QLatin1String("ay3")) {
            e.Top = ToLong(t + ty + ViewTop);
            e.Height = ToLong(h - 3 * ty);
        }
    }
    RedrawPage();
}
