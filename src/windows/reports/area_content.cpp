// What the data elements of a report style show, edited in the designer's property panel:
// the field and the record it comes from, the formula, the special value with its name,
// default text and variable, the value format; and the chart elements' settings.
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/text_formula_launch.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "windows/formula/formula_launchers.h"
#include "windows/grids/chart_setup_form.h"
#include "reports/style_building.h"
#include "windows/reports/area_form.h"
#include "windows/reports/area_panel.h"
#include "startup/dialog_results.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

int32_t Long(double v)
{
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

double Num(const QString& pars, const char* key)
{
    return ValD(GetPar(pars, QLatin1String(key)));
}

// The first line of the chart defaults beside the program; empty when it is missing.
QString ChartDefaults()
{
    QFile file(Globals().AppPath + QStringLiteral("data/chart.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The caption of series i: the name of its value field on the form, else text 1875/3.
QString SeriesCaption(const QString& wizardPars, int i, int32_t formID)
{
    const int32_t field = Long(ValD(GetPar(wizardPars, QStringLiteral("chart_val") + QString::number(i))));
    const int32_t index = GetFormIndex(formID);
    // The form index is tested first because Forms is read with it; a field that is not on the
    // form gets the fallback text too.
    if (index >= 0 && FormHasField(formID, field))
        return GetElementDef(field, Model().Forms[index]).Name;
    return GetText(1875, 3);
}

QString SeriesKey(int i)
{
    return QStringLiteral("ser") + QString::number(i) + QStringLiteral("_text");
}

// The chart painter reads its own keys: the captions of the series that the run draws (the
// value fields chosen, in their order) and, for a new chart, the type the wizard chose.
void SetPainterKeys(QString& settings, const QString& wizardPars, int32_t formID, bool withType)
{
    // Pie and line are tested before the orientation, so chart_bar_orient 1 on a line chart still
    // gives 2; the orientation decides between 0 and 1 for the remaining types.
    if (withType) {
        const QString type = GetPar(wizardPars, QStringLiteral("chart_type"));
        const bool across = GetPar(wizardPars, QStringLiteral("chart_bar_orient")) == QLatin1String("1");
        const int painted = type == QLatin1String("pie")    ? 4
                            : type == QLatin1String("line") ? 2
                            : across                        ? 1
                                                            : 0;
        SetPar(settings, QStringLiteral("cd_type"), QString::number(painted));
    }
    // drawn counts just the chosen fields, so the painter's names are numbered without gaps:
    // chart_val0 = 12, chart_val1 = 0 and chart_val2 = 30 fill cd_ds_name0 and cd_ds_name1. The
    // serN_text keys, by contrast, keep the number of the series.
    int drawn = 0;
    for (int i = 0; i < 4; ++i)
        if (Long(ValD(GetPar(wizardPars, QStringLiteral("chart_val") + QString::number(i)))) > 0)
            SetPar(settings, QStringLiteral("cd_ds_name") + QString::number(drawn++),
                   SeriesCaption(wizardPars, i, formID));
}

}  // namespace

// The wizard works on one shared state, so its parameters are emptied first, or the settings of an
// earlier chart would still be in it. settings is filled even when the wizard was not finished;
// the caller has to go by the result.
bool AreaForm::AskChartWizard(QString& settings)
{
    ChartWizardState& w = ChartWizard();
    w.FormId = QString::number(CurArea.FormID);
    w.Pars.clear();
    const bool finished = ShowChartWizard(12);
    settings = w.Pars;
    return finished;
}

// Stores a new chart in two places: Formula gets the chart defaults overlaid with the wizard's
// choices, and Pars gets the wizard's own answers, which ChartButt_Click hands back to the wizard
// later.
void AreaForm::WriteChartContent(ReportElement& element, const QString& settings)
{
    QString s = ChartDefaults();
    SetPar(s, QStringLiteral("type"), GetPar(settings, QStringLiteral("chart_type")));
    SetPar(s, QStringLiteral("bar_orient"), GetPar(settings, QStringLiteral("chart_bar_orient")));
    for (int i = 0; i < 4; ++i)
        SetPar(s, SeriesKey(i), SeriesCaption(settings, i, CurArea.FormID));
    if (GetPar(s, QStringLiteral("type")) == QLatin1String("pie")) {
        SetPar(s, QStringLiteral("leg_custom"), QStringLiteral("DataName, ValYPercS"));
        SetPar(s, QStringLiteral("leg"), QStringLiteral("0"));
        SetPar(s, QStringLiteral("labd"), QStringLiteral("1"));
        SetPar(s, QStringLiteral("internalback"), QStringLiteral("0"));
    } else {
        SetPar(s, QStringLiteral("leg_custom"), QStringLiteral("SerName"));
    }
    SetPainterKeys(s, settings, CurArea.FormID, true);
    element.Formula = FlattenPars(s);
    QStringList names, values;
    int count = 0;
    SplitPars(settings, names, values, count);
    // Copied key by key, so parameters the element already has under other names stay.
    for (int i = 0; i < count; ++i)
        SetPar(element.Pars, names[i], values[i]);
    // AddReportElement centres the new element after this call and needs the size by then.
    element.Width = 6000;
    element.Height = 4000;
}

void AreaForm::ChartButt_Click(int index)
{
    ReportElement* e = SelectedElement();
    if (!e)
        return;
    // Button 0 edits the settings in Formula on a copy, which is stored if the dialog reports
    // success. Other buttons run the wizard over the answers in Pars and renew the captions in
    // Formula from them. The element is looked up again after either dialog, so that a pointer
    // taken before it is not used.
    if (index == 0) {
        QString settings = e->Formula;
        if (EditChartSettings(settings, true))
            if (ReportElement* again = SelectedElement())
                again->Formula = FlattenPars(settings);
    } else {
        ChartWizardState& w = ChartWizard();
        w.Pars = e->Pars;
        w.FormId = QString::number(CurArea.FormID);
        ShowChartWizard(11);
        ReportElement* again = SelectedElement();
        if (!again)
            return;
        again->Pars = w.Pars;
        for (int i = 0; i < 4; ++i) {
            SetPar(again->Formula, SeriesKey(i), SeriesCaption(w.Pars, i, CurArea.FormID));
            again->Formula = FlattenPars(again->Formula);
        }
        // Passing false leaves the cd_type already in Formula untouched.
        SetPainterKeys(again->Formula, w.Pars, CurArea.FormID, false);
        again->Formula = FlattenPars(again->Formula);
    }
    RedrawPage();
}

namespace {

// The field of the selected element chosen in the field chooser of its record-source form;
// a cancel writes nothing (the element's table look would otherwise be set up again).
void ChooseElementField(AreaForm& f)
{
    ReportElement* e = f.SelectedElement();
    if (!e)
        return;
    const int32_t form = GetRecSourceForm(*e, f.CurArea.FormID);
    // Emptied beforehand, so a mark left by an earlier chooser is not taken for a cancel of this
    // one.
    SetChooserCancelMark(QString());
    const int32_t chosen =
        BuildFieldList(form, Long(Num(e->Pars, "field")), QString(), QString(), QString(), -1);
    if (ChooserCancelMark() == QLatin1String("1"))
        return;
    e = f.SelectedElement();
    if (!e)
        return;
    SetPar(e->Pars, QStringLiteral("field"), QString::number(chosen));
    // Asked after the new field is stored, because the value kind is judged from the element in
    // CurArea.
    if (GetElementValueKind(f.CurArea, f.SelEl) == 1)
        SetPar(e->Pars, QStringLiteral("font"), FontToText(Options().DefaultFont));
    InitTableElement(*e, form);
    f.FitVariableSize(f.SelEl);
    f.RedrawPage();
    f.FillElementPanel();
}

// The kind of value format of the selected element.
int16_t FormatKind(AreaForm& f)
{
    const ReportElement* e = f.SelectedElement();
    if (!e)
        return 1;
    // A field's format class comes from the form its record source points to, which can differ
    // from the form of the area.
    if (e->Kind == kReportField)
        return GetFieldFormatClass(GetRecSourceForm(*e, f.CurArea.FormID), Long(Num(e->Pars, "field")));
    return e->Kind == kReportFormula ? 2 : 1;
}

}  // namespace

// Asks for what the record source in pars needs: 1 takes a chosen record and its form, 2 a
// variable and a chosen form; with another value no form is written. A false result means that the
// choice was given up or cannot be used. pars may then already hold the new id, variable or field,
// and putting rec_source back is left to the caller.
bool AreaForm::ChangeRecSource(QString& pars, bool askField)
{
    const int r = Long(Num(pars, "rec_source"));
    int32_t form = 0;
    if (r == 1) {
        const QString id = InputRecordIntoRoot(Long(Num(pars, "rec_source_id")), RecordData(), -1, 0, false,
                                               false, QString(), QString());
        SetPar(pars, QStringLiteral("rec_source_id"), id);
        const int32_t record = Long(Num(pars, "rec_source_id"));
        if (record <= 0 || !IsRecAvailable(record))
            return false;
        RecordData data;
        neLoadZqRec(record, data, false, true);
        form = data.FormID;
    } else if (r == 2) {
        const QString var = InputText(QString(), GetPar(pars, QStringLiteral("rec_source_var")), false,
                                      QString(), false, QStringLiteral("textformula"));
        SetPar(pars, QStringLiteral("rec_source_var"), var);
        if (var.isEmpty())
            return false;
        form = ChooseForm(Long(Num(pars, "rec_source_form")), QString(), QString());
        if (!FormExists(form))
            return false;
    }
    if (r == 1 || r == 2)
        SetPar(pars, QStringLiteral("rec_source_form"), QString::number(form));
    // Without askField the field is asked here and written into pars, which suits
    // AddReportElement, whose new element is not selected yet. With askField the choice goes
    // through ChooseElementField, which writes to the selected element, so pars must belong to it;
    // a cancel there still returns true.
    if (!askField) {
        if (r > 0) {
            const int32_t field =
                BuildFieldList(form, Long(Num(pars, "field")), QString(), QString(), QString(), -1);
            SetPar(pars, QStringLiteral("field"), QString::number(field));
            if (field <= 0)
                return false;
        }
    } else {
        ChooseElementField(*this);
    }
    return true;
}

// The handlers keep references to the form and its panel, so both have to outlive them.
// PanelFilling is set while code changes the controls, and the handlers then do nothing, so that
// filling the panel does not write back into the element.
void WireContentControls(AreaForm& f)
{
    ElementPanel& p = *f.Panel;
    p.taFieldButt.Click = [&f] {
        if (!f.PanelFilling)
            ChooseElementField(f);
    };
    p.taRecCombo.Click = [&f, &p] {
        ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        const QString old = QString::number(Long(Num(e->Pars, "rec_source")));
        const int fresh = p.taRecCombo.ListIndex();
        // The list position is itself the rec_source value. It has to be stored before the call,
        // since ChangeRecSource reads it from the parameters.
        SetPar(e->Pars, QStringLiteral("rec_source"), QString::number(fresh));
        if (f.ChangeRecSource(e->Pars, true))
            return;
        if (ReportElement* again = f.SelectedElement())
            SetPar(again->Pars, QStringLiteral("rec_source"), old);
        // The flag keeps this handler from taking the reset of the list for a new choice and
        // asking again.
        f.PanelFilling = true;
        // std::clamp needs an upper bound not below the lower one, hence the test for an empty
        // list.
        if (p.taRecCombo.ListCount() > 0)
            p.taRecCombo.SetListIndex(std::clamp(Long(ValD(old)), 0, p.taRecCombo.ListCount() - 1));
        f.PanelFilling = false;
    };
    p.taMathButt.Click = [&f] {
        ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        const QString edited =
            EditFormula(e->Formula, 1, GetFormIndex(f.CurArea.FormID), QStringLiteral("-1"), QString());
        if (ReportElement* again = f.SelectedElement())
            again->Formula = edited;
        f.FillElementPanel();
        f.RedrawPage();
    };
    p.taSpecCombo.Click = [&f, &p] {
        ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        // The position in the list is the number of the special value, the same one
        // AddReportElement writes, so the entries must stand in that order.
        SetPar(e->Pars, QStringLiteral("spec"), QString::number(p.taSpecCombo.ListIndex()));
        f.FillElementPanel();
        f.RedrawPage();
    };
    // Builds a handler that copies a text box into one parameter. It keeps the key as a bare
    // pointer, so the key must be a literal or live as long as the handler.
    const auto store = [&f](const char* key, ui::TextBox& box, bool redraw) {
        return [&f, key, &box, redraw] {
            ReportElement* e = f.SelectedElement();
            if (!e || f.PanelFilling)
                return;
            SetPar(e->Pars, QLatin1String(key), box.Text());
            if (redraw)
                f.RedrawPage();
        };
    };
    p.taSpecText.Change = store("spectext", p.taSpecText, false);
    p.taSpecName.Change = store("specname", p.taSpecName, true);
    p.taVarText.Change = store("specvar", p.taVarText, false);
    p.taFormatText.Change = store("txtformat", p.taFormatText, true);
    p.taVarButt.Click = [&f, &p] {
        if (f.PanelFilling || !f.SelectedElement())
            return;
        const ReportStyle* style = f.CurStyle();
        const int32_t formID = style ? Long(Num(style->Pars, "formid")) : f.CurArea.FormID;
        DialogResults().DialogResult.clear();
        const QString text = ShowTFDialog(p.taVarText.Text(), GetFormIndex(formID), 0, QString());
        if (DialogResults().DialogResult == QLatin1String("1"))
            return;
        // Fills the box alone; specvar is written by the Change handler set above.
        p.taVarText.SetText(text);
    };
    p.taFormatButt.Click = [&f, &p] {
        if (f.PanelFilling || !f.SelectedElement())
            return;
        p.taFormatText.SetText(EditValueFormat(p.taFormatText.Text(), FormatKind(f)));
    };
}
