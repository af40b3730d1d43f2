#include "windows/dialogs/wizard/wizard_output_template.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/system_helpers.h"
#include "data/output_template.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "exchange/text_output_kinds.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/wizard/wizard_field_order.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include <cmath>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
// The style row that needs no title: the page hides the title box for it.
constexpr int kUntitledStyleRow = 3;

// A name shown in HTML: every character that HTML reads as markup written as an entity.
QString HtmlName(const QString& name)
{
    QString text = name;
    text.replace(u'&', QStringLiteral("&amp;"));
    return HtmlEscapeValue(text, -1, true);
}

int16_t FormIDToIndex(int32_t formID)
{
    return static_cast<int16_t>(GetFormIndex(formID));
}

int32_t ChosenData(const ui::ComboBox& combo)
{
    const int i = combo.ListIndex();
    return i < 0 ? -1 : combo.ItemData(i);
}

}  // namespace

QList<int> OfferedRows(const QString& offer, int rowCount)
{
    QList<int> rows;
    for (int i = 0; i < rowCount; ++i)
        if (offer.contains(QString::number(i)))
            rows << i;
    return rows;
}

QString XmlAttributeName(const QString& name)
{
    QString out;
    for (const QChar c : name)
        if (c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.')
            out += c;
    if (out.isEmpty() || !(out[0].isLetter() || out[0] == u'_'))
        out.prepend(u'_');
    return out;
}

GeneratedAreas GenerateTemplateAreas(const TextOutFormat& style, int areaCount,
                                     const std::vector<TemplateField>& fields, bool html,
                                     const TemplateTexts& texts)
{
    QString tdName, tdValue, trRows, commaValues, docLines, clipLines, mailLines;
    QString xml = QStringLiteral("<RECORD ");
    int n = 0;
    for (const TemplateField& field : fields) {
        // An image field of an HTML template shows as the picture.
        const QString v =
            HtmlEscapeValue(QLatin1Char('[') + field.Name + QLatin1Char(']'), field.ElementKind, !html);
        // The value format turns double quotes of the value into apostrophes, so that the
        // attribute stays whole.
        xml += XmlAttributeName(field.Name) + QStringLiteral("=\"") + v.left(v.size() - 1) +
               QStringLiteral("^text REPM\"->']\" ");
        const QString name = HtmlName(field.Name);
        tdName += QStringLiteral("<td valign=top bgcolor=#F4F4F4><b>") + name + QStringLiteral("</b></td>") +
                  kLineEnd;
        tdValue += QStringLiteral("<td valign=top>") + v + QStringLiteral("</td>") + kLineEnd;
        const QString b = n == 0 ? QStringLiteral("bgcolor=#F4F4F4") : QString();
        trRows += QStringLiteral("<tr><td valign=top><b>") + name +
                  QStringLiteral(":</b></td><td valign=top ") + b + QStringLiteral(">") + v +
                  QStringLiteral("</td></tr>") + kLineEnd;
        if (n > 0)
            commaValues += QStringLiteral(", ");
        commaValues += v;
        docLines += QStringLiteral("<B>") + field.Name + QStringLiteral("</b>: ") + v + kLineEnd;
        clipLines += field.Name + QStringLiteral(" = ") + v + kLineEnd;
        mailLines += field.Name + QStringLiteral(": ") + v + kLineEnd;
        ++n;
    }
    xml += QStringLiteral("/>");
    const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("[title]"), texts.Title},
        {QStringLiteral("[td field name]"), tdName},
        {QStringLiteral("[td field value]"), tdValue},
        {QStringLiteral("[tr field name and value]"), trRows},
        {QStringLiteral("[field number]"), QString::number(n)},
        {QStringLiteral("[comma field value]"), commaValues},
        {QStringLiteral("[doc field name and value]"), docLines},
        {QStringLiteral("[clip field name and value]"), clipLines},
        {QStringLiteral("[mail body]"), mailLines},
        {QStringLiteral("[mail address]"), texts.MailAddress},
        {QStringLiteral("[xml]"), xml},
        {QStringLiteral("[encoding]"), QStringLiteral("encoding=\"") + texts.Charset + QLatin1Char('"')},
    };
    GeneratedAreas out;
    const int areas = std::min(areaCount, kTemplateAreas);
    for (int j = 0; j < areas; ++j) {
        QString t = style.Areas[static_cast<size_t>(j)];
        if (t.contains(QLatin1String("[xml]")))
            out.Xml = true;
        for (const auto& [find, by] : replacements)
            ReplaceNoCase(t, find, by);
        out.Areas[static_cast<size_t>(j)] = t;
    }
    return out;
}

OutputTemplatePage::OutputTemplatePage(WizardForm& form)
    : newTOFrame(&form, QStringLiteral("newTOFrame")), newTOLab0(&newTOFrame, QStringLiteral("newTOLab"), 0),
      NewTOCombo(&newTOFrame, QStringLiteral("NewTOCombo"), -1, ui::vbComboDropdownList),
      toNoWizFormsLab(&newTOFrame, QStringLiteral("toNoWizFormsLab")),
      toNoWizFormsCombo(&newTOFrame, QStringLiteral("toNoWizFormsCombo"), -1, ui::vbComboDropdownList),
      newTOSpecPic(&newTOFrame, QStringLiteral("newTOSpecPic")),
      newTOLab1(&newTOSpecPic, QStringLiteral("newTOLab"), 1),
      newTOText0(&newTOSpecPic, QStringLiteral("newTOText"), 0),
      newTOLab2(&newTOSpecPic, QStringLiteral("newTOLab"), 2),
      newTOText1(&newTOSpecPic, QStringLiteral("newTOText"), 1),
      newTOLab3(&newTOSpecPic, QStringLiteral("newTOLab"), 3),
      newToMailCombo(&newTOSpecPic, QStringLiteral("newToMailCombo")), w(form)
{
    NewTOCombo.Click = [this] { NewTOCombo_Click(); };
}

void OutputTemplatePage::Load()
{
    newTOFrame.SetBorderStyle(0);
    newTOFrame.SetVisible(false);
    newTOSpecPic.SetBorderStyle(0);
    newTOLab0.Move(120, 120, 5040, 255);
    NewTOCombo.Move(120, 400, 5040, 315);
    NewTOCombo.SetStyle(ui::vbComboDropdownList);
    toNoWizFormsLab.Move(120, 2660, 5040, 255);
    toNoWizFormsCombo.Move(120, 2940, 5040, 315);
    toNoWizFormsCombo.SetStyle(ui::vbComboDropdownList);
    newTOSpecPic.Move(120, 1015, 5040, 1900);
    newTOLab1.Move(0, 0, 5040, 255);
    newTOText0.Move(0, 260, 5040, 315);
    newTOLab2.Move(0, 640, 5040, 510);
    newTOLab2.SetWordWrap(true);
    newTOText1.Move(0, 900, 5040, 315);
    newTOLab3.Move(0, 1280, 5040, 255);
    newToMailCombo.Move(0, 1540, 5040, 315);
    toNoWizFormsLab.SetCaption(GetText(2014, 0));
    // Below the settings, over the empty foot of their panel.
    toNoWizFormsLab.ZOrder(0);
    toNoWizFormsCombo.ZOrder(0);
    newTOLab1.SetCaption(GetText(2012, 1));
    newTOLab3.SetCaption(GetText(2015, 0));
}

void OutputTemplatePage::SetUp()
{
    w.SetWizardTitle(ReplaceStar(GetText(1910, 8), GetText(3650, w.toType)));
    w.UseWizOpt0.SetCaption(GetText(2011, 0));
    w.UseWizOpt1.SetCaption(GetText(2011, 1));
    FieldOrderPage& fields = w.FieldOrder;
    fields.FFLab1.SetCaption(GetText(2010, 0));
    fields.FFLab0.SetCaption(GetText(2014, 0));
    const auto formID = static_cast<int32_t>(std::lround(ValD(w.WizPic.Tag())));
    FillFormList(fields.FFCombo, formID, false);
    FillElementList(fields.FFList, formID, true, false, -1, false, false);
    if (fields.FFCombo.ListIndex() < 0 && fields.FFCombo.ListCount() > 0)
        fields.FFCombo.SetListIndex(0);
    int32_t templates = 0;
    const ModelState& m = Model();
    for (int f = 0; f < m.DatabaseNow.FormCount; ++f)
        templates += m.Forms[static_cast<size_t>(f)].TemplateCount;
    newTOText0.SetText(GetText(3651, w.toType) + QLatin1Char(' ') + QString::number(templates + 1));
    newTOText1.SetText(GetText(3605, 1));
}

bool OutputTemplatePage::FromForm() const
{
    return w.UseWizOpt1.Value();
}

void OutputTemplatePage::ShowStep()
{
    const int16_t step = w.Steps.StepNow;
    if (step == 0)
        w.UseWizFrame.SetVisible(true);
    // The style that needs no title keeps its title box hidden on every step.
    newTOText1.SetVisible(FromForm() && ChosenData(NewTOCombo) != kUntitledStyleRow);
    toNoWizFormsCombo.SetVisible(!FromForm());
    toNoWizFormsLab.SetVisible(!FromForm());
    const TextOutTables& tables = TextOutputs();
    if (FromForm()) {
        if (step == 0) {
            QStringList names;
            QList<int> rows;
            for (const int i :
                 OfferedRows(GetText(3660, w.toType), static_cast<int>(tables.Formats.size()))) {
                names << tables.Formats[static_cast<size_t>(i)].Name;
                rows << i;
            }
            NewTOCombo.SetItems(names, rows, names.isEmpty() ? -1 : 0);
            newTOLab0.SetCaption(GetText(2012, 0));
            NewTOCombo_Click();
        }
        w.Steps.StepCount = 3;
        if (step == 1)
            w.FieldOrder->FormFieldsFrame.SetVisible(true);
        else if (step == 2)
            newTOFrame.SetVisible(true);
    } else {
        if (step == 0) {
            QStringList names;
            QList<int> rows;
            for (const int i : OfferedRows(GetText(3655, w.toType), static_cast<int>(tables.Kinds.size()))) {
                names << tables.Kinds[static_cast<size_t>(i)].Name;
                rows << i;
            }
            NewTOCombo.SetItems(names, rows, names.isEmpty() ? -1 : 0);
            newTOLab0.SetCaption(GetText(2013, 0));
            FillFormList(toNoWizFormsCombo, Model().RecordNow.FormID, false);
            if (toNoWizFormsCombo.ListIndex() < 0 && toNoWizFormsCombo.ListCount() > 0)
                toNoWizFormsCombo.SetListIndex(0);
            NewTOCombo_Click();
        }
        w.Steps.StepCount = 2;
        if (step == 1)
            newTOFrame.SetVisible(true);
    }
    // With one entry there is nothing to choose: the settings cover the label and the list.
    if (NewTOCombo.ListCount() == 1) {
        newTOSpecPic.Move(newTOLab0.Left(), newTOLab0.Top());
        newTOSpecPic.ZOrder(0);
    } else {
        newTOSpecPic.Move(newTOLab0.Left(), NewTOCombo.Top() + NewTOCombo.Height() + 300);
    }
}

void OutputTemplatePage::FillMailList()
{
    FillElementList(newToMailCombo, w.FieldOrder->ChosenFormID(), true, false, -1, false, false);
    for (int i = 0; i < newToMailCombo.ListCount(); ++i)
        newToMailCombo.SetList(i, QLatin1Char('[') + newToMailCombo.List(i) + QLatin1Char(']'));
}

void OutputTemplatePage::NewTOCombo_Click()
{
    if (!FromForm()) {
        newToMailCombo.SetVisible(false);
        newTOLab3.SetVisible(false);
        newTOLab2.SetCaption(GetText(2016, 0));
        newTOLab2.SetVisible(true);
        return;
    }
    const int32_t s = ChosenData(NewTOCombo);
    const TextOutTables& tables = TextOutputs();
    const int16_t k = s >= 0 && s < static_cast<int32_t>(tables.Formats.size())
                          ? tables.Formats[static_cast<size_t>(s)].Kind
                          : static_cast<int16_t>(-1);
    const bool mail = k == kOutMailPerRecord || k == kOutOneMail;
    newToMailCombo.SetVisible(mail);
    newTOLab3.SetVisible(mail);
    if (mail) {
        FillMailList();
        newTOLab2.SetCaption(GetText(2012, 3));
    } else {
        newTOLab2.SetCaption(GetText(2012, 2));
    }
    const bool titled = s != kUntitledStyleRow;
    newTOLab2.SetVisible(titled);
    newTOText1.SetVisible(titled);
}

void OutputTemplatePage::AfterNext()
{
    if (w.Steps.StepNow == 2 && w.FieldOrder->ChosenFields().empty()) {
        w.Steps.StepNow = 1;
        ShowMessage(GetText(506, 3), kMsgInformation, QString());
    }
}

bool OutputTemplatePage::FormIsFull(int32_t formIndex) const
{
    if (Model().Forms[static_cast<size_t>(formIndex)].TemplateCount < kMaxFormTemplates)
        return false;
    ShowMessage(ReplaceStar(GetText(1752, 1), QStringLiteral("700")), kMsgExclamation, QString());
    return true;
}

bool OutputTemplatePage::Finish()
{
    // An output type that offers nothing leaves nothing to make.
    if (NewTOCombo.ListIndex() < 0) {
        ShowMessage(GetText(2012, 4), kMsgExclamation, QString());
        return false;
    }
    return FromForm() ? FinishFromForm() : FinishEmpty();
}

bool OutputTemplatePage::FinishFromForm()
{
    const int16_t f = FormIDToIndex(w.FieldOrder->ChosenFormID());
    const int32_t s = ChosenData(NewTOCombo);
    const TextOutTables& tables = TextOutputs();
    if (f < 0 || s < 0 || s >= static_cast<int32_t>(tables.Formats.size()) || FormIsFull(f))
        return false;
    const TextOutFormat& style = tables.Formats[static_cast<size_t>(s)];
    AddOutputTemplate(f, style.Kind);
    FormDef& form = Model().Forms[static_cast<size_t>(f)];
    TextOutTemplate& tpl = form.Templates.back();
    tpl.Name = newTOText0.Text();
    const bool html = tpl.Kind == kOutHtmlFile || tpl.Kind == kOutHtmlFilePerRecord;
    std::vector<TemplateField> fields;
    for (const ChosenField& chosen : w.FieldOrder->ChosenFields()) {
        const int16_t e = GetElementIndex(chosen.ID, form);
        // A field that is gone ends the list: the fields before it are used.
        if (e < 0)
            break;
        const ElementDef& element = form.Elements[static_cast<size_t>(e)];
        fields.push_back({element.Name, element.Kind});
    }
    const int areas = style.Kind >= 0 && style.Kind < static_cast<int16_t>(tables.Kinds.size())
                          ? tables.Kinds[static_cast<size_t>(style.Kind)].AreaCount
                          : 0;
    const GeneratedAreas made = GenerateTemplateAreas(
        style, areas, fields, html, {newTOText1.Text(), newToMailCombo.Text(), GetDefaultCharset()});
    for (int j = 0; j < areas && j < kTemplateAreas; ++j)
        tpl.Areas[static_cast<size_t>(j)] = made.Areas[static_cast<size_t>(j)];
    if (made.Xml)
        SetPar(tpl.Settings, QStringLiteral("ext"), QStringLiteral("xml"));
    w.Hide();
    return true;
}

bool OutputTemplatePage::FinishEmpty()
{
    const int16_t f = FormIDToIndex(ChosenData(toNoWizFormsCombo));
    if (f < 0 || FormIsFull(f))
        return false;
    AddOutputTemplate(f, static_cast<int16_t>(ChosenData(NewTOCombo)));
    Model().Forms[static_cast<size_t>(f)].Templates.back().Name = newTOText0.Text();
    w.Hide();
    // The editor opens on the new template, unless it asked for the wizard itself or is open
    // already: its New lists the new template there.
    const ui::Window* editor = ui::FindForm(QStringLiteral("TextOutForm"));
    if ((!editor || !editor->Visible()) && w.WizPic.Tag() != QLatin1String("1")) {
        ShowMessage(GetText(1757, 0), kMsgInformation, QString());
        ShowTextOutput(w.toType, f, static_cast<int16_t>(Model().Forms[f].TemplateCount - 1));
    }
    return true;
}
