// A user makes report styles with the wizard on the delivered demo database: in the report
// style designer from the Design menu, New runs the wizard; a table of the tasks from the
// table template with three fields ticked and ordered, grouped by whether they are done,
// with the hours summed per group and in total; then cards of the contacts, two side by
// side, from the forms template. The designer shows each new style. The program ends and
// starts again: the file holds both styles with their elements, and the print dialog prints
// the tasks through the new table into a PDF file that names every task.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/report_model/report_model.h"
#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/reports/area_form.h"
#include "windows/reports/printer_form.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Helpers in two groups. StyleNamed, AreaOf, Values and FieldID read the report tables and the
// model straight from memory, so a test can compare what the wizard stored. TickFields,
// ChooseTemplate and Rename act on an open wizard page through its controls. Those that use ASSERT
// macros return void, as the macros require, and a failed one leaves only the helper.
class ReportStyleWizardSession : public UserSession {
protected:
    // Returns the first style of exactly this name, or nullptr. The pointer leads into the global
    // report tables, so it is taken only after the restart has loaded them again.
    static const ReportStyle* StyleNamed(const QString& name)
    {
        for (int32_t s = 0; s < ReportTables().StyleCount; ++s)
            if (ReportTables().Styles[size_t(s)].Name == name)
                return &ReportTables().Styles[size_t(s)];
        return nullptr;
    }
    // A style holds the IDs of its areas, not their positions, so the ID in the slot is first
    // turned into an index. An ID with no area gives nullptr, which the callers assert on.
    static const ReportArea* AreaOf(const ReportStyle& style, int slot)
    {
        const std::optional<int32_t> at = FindAreaIndex(style.AreaIDs[size_t(slot)]);
        return at ? &ReportTables().Areas[size_t(*at)] : nullptr;
    }
    // The values of the key in the area's elements of the kind, in element order.
    static QStringList Values(const ReportArea& area, int16_t kind, const char* key)
    {
        // One entry is added for every element of the kind, whatever its value, so the size of the
        // list also counts those elements.
        QStringList values;
        for (int16_t e = 0; e < area.ElementCount; ++e)
            if (area.Elements[size_t(e)].Kind == kind)
                values << GetPar(area.Elements[size_t(e)].Pars, QLatin1String(key));
        return values;
    }
    // Exact, case-sensitive match on the shown text; the first hit wins and -1 means not listed.
    static int IndexOf(const ui::ComboBox& combo, const QString& text)
    {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.List(i) == text)
                return i;
        return -1;
    }
    static int IndexOf(const ui::ListBox& list, const QString& text)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == text)
                return i;
        return -1;
    }
    // The ID comes back as decimal text because style parameters hold text. The form has to match
    // first, since field names repeat: both Task and Contact have a Name. The fallback is not a
    // number, so it cannot equal a stored ID.
    static QString FieldID(const QString& form, const QString& field)
    {
        const ModelState& m = Model();
        for (int16_t i = 0; i < m.DatabaseNow.FormCount; ++i)
            if (const FormDef& f = m.Forms[i]; f.Name == form)
                for (int16_t e = 0; e < f.ElementCount; ++e)
                    if (f.Elements[size_t(e)].Name == field)
                        return QString::number(f.Elements[size_t(e)].ID);
        return QStringLiteral("<none>");
    }

    // The field page: the record type chosen, the fields ticked by a click each.
    static void TickFields(WizardForm& wz, const QString& form, const QStringList& fields)
    {
        FieldOrderPage& page = wz.FieldOrder;
        ASSERT_TRUE(page.FormFieldsFrame.Visible());
        const int f = IndexOf(page.FFCombo, form);
        ASSERT_GE(f, 0) << form.toStdString();
        // The record type is chosen before any field is looked up, so the names are searched in
        // the list that belongs to it.
        uitest::ChooseItem(page.FFCombo, f);
        for (const QString& name : fields) {
            const int i = IndexOf(page.FFList, name);
            ASSERT_GE(i, 0) << name.toStdString();
            uitest::ChooseItem(page.FFList, i);
            EXPECT_TRUE(page.FFList.Selected(i)) << name.toStdString();
        }
    }
    // The template page: the template listed by its title, without its layout tag.
    static void ChooseTemplate(WizardForm& wz, const QString& title)
    {
        ReportStylePage& p = wz.ReportStyle;
        ASSERT_TRUE(p.tmpFrame0.Visible());
        const int t = IndexOf(p.tmpSelCombo, title);
        ASSERT_GE(t, 0) << title.toStdString();
        uitest::ChooseItem(p.tmpSelCombo, t);
    }
    static void Rename(WizardForm& wz, const QString& name)
    {
        ui::TextBox& box = wz.ReportStyle->tmpNamText;
        // Emptied first, because the box already holds a suggested name that the typed one has to
        // replace.
        box.SetText(QString());
        uitest::Type(box, name);
    }
};

// The windows are driven by nested handlers: the designer's handler registers one for the wizard
// before each click on New. After a restart the same styles are checked in the reloaded tables,
// then one of them is printed.
TEST_F(ReportStyleWizardSession, StylesFromBothTemplatesAreShownInTheDesignerAndKeptInTheFile)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    // Taken before anything is made; both the suggested style name and the count after the restart
    // are measured against it.
    const int32_t stylesBefore = ReportTables().StyleCount;
    bool table = false, cards = false;
    // Registered before the click on the menu further down, which opens the designer and runs this
    // body.
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shown) {
            auto& wz = static_cast<WizardForm&>(shown);
            ReportStylePage& p = wz.ReportStyle;
            ASSERT_TRUE(wz.UseWizFrame.Visible());
            // The suggested name ends in the number of styles so far: with 3 styles present it
            // ends in " 3".
            EXPECT_EQ(p.tmpNamText.Text(), GetText(12, 4) + QLatin1Char(' ') + QString::number(stylesBefore));
            uitest::Click(wz.UseWizOpt1);
            uitest::Capture(wz, QStringLiteral("report_style_wizard_choice"));
            uitest::Click(wz.NextButt);
            ASSERT_TRUE(p.tmpFrame2.Visible());
            EXPECT_TRUE(p.tmpOpt0.Value());
            uitest::Capture(wz, QStringLiteral("report_style_wizard_layout"));
            uitest::Click(wz.NextButt);
            TickFields(wz, QStringLiteral("Task"), {"Name", "Due", "Hours"});
            // Hours before Due.
            wz.FieldOrder->FFList.SetListIndex(IndexOf(wz.FieldOrder->FFList, QStringLiteral("Hours")));
            // Moves the selected Hours up one place: Name, Due, Hours becomes Name, Hours, Due,
            // the order the stored columns are checked for later.
            uitest::Click(wz.FieldOrder->FFButt0);
            uitest::Capture(wz, QStringLiteral("report_style_wizard_fields"));
            uitest::Click(wz.NextButt);
            ChooseTemplate(wz, QStringLiteral("Table with column titles"));
            EXPECT_FALSE(p.tmpViewPic1.Picture().isNull());
            uitest::Capture(wz, QStringLiteral("report_style_wizard_template"));
            uitest::Click(wz.NextButt);
            ASSERT_TRUE(p.tmpFrame1.Visible());
            // The options page is shared by both layouts; which of the two pictures is visible
            // tells them apart. The cards run below expects the reverse.
            EXPECT_TRUE(p.tmpWizMorePic0.Visible());
            EXPECT_FALSE(p.tmpWizMorePic1.Visible());
            EXPECT_FALSE(p.tmpFCombo.Visible());
            // The group sum stays disabled until a group field is chosen, and its field list is
            // checked once the box is ticked, so these steps have to keep this order.
            EXPECT_FALSE(p.tmpCheck0.Enabled());
            uitest::ChooseItem(p.tmpGroupCombo, IndexOf(p.tmpGroupCombo, QStringLiteral("Done")));
            ASSERT_TRUE(p.tmpCheck0.Enabled());
            uitest::Click(p.tmpCheck0);
            EXPECT_TRUE(p.tmpSubTotalCombo.Enabled());
            uitest::ChooseItem(p.tmpSubTotalCombo, IndexOf(p.tmpSubTotalCombo, QStringLiteral("Hours")));
            uitest::Click(p.tmpCheck1);
            Rename(wz, QStringLiteral("Task hours"));
            uitest::Capture(wz, QStringLiteral("report_style_wizard_table_options"));
            uitest::Click(wz.FinButt);
            // Set last: a failed ASSERT returns from this handler only, so the flag left false is
            // how the outer code learns of it.
            table = true;
        });
        uitest::Click(*f.RSBar.Button(QStringLiteral("new")));
        EXPECT_TRUE(table);
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Task hours"));
        uitest::Capture(f, QStringLiteral("report_style_wizard_table_in_designer"));

        // A second handler for the same window name, registered only after the first wizard has
        // finished, so that each click on New gets its own.
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shown) {
            auto& wz = static_cast<WizardForm&>(shown);
            ReportStylePage& p = wz.ReportStyle;
            uitest::Click(wz.UseWizOpt1);
            uitest::Click(wz.NextButt);
            // The table layout is preselected, so the cards need this explicit choice.
            uitest::Click(p.tmpOpt1);
            uitest::Click(wz.NextButt);
            TickFields(wz, QStringLiteral("Contact"), {"Name", "Phone", "E-mail"});
            uitest::Click(wz.NextButt);
            ChooseTemplate(wz, QStringLiteral("Record cards"));
            uitest::Capture(wz, QStringLiteral("report_style_wizard_forms_template"));
            uitest::Click(wz.NextButt);
            ASSERT_TRUE(p.tmpWizMorePic1.Visible());
            EXPECT_FALSE(p.tmpWizMorePic0.Visible());
            // Item 1 is the second entry; the style is later expected to hold this index as "1" in
            // col_n.
            uitest::ChooseItem(p.tmpColCombo, 1);
            Rename(wz, QStringLiteral("Contacts side by side"));
            uitest::Capture(wz, QStringLiteral("report_style_wizard_forms_options"));
            uitest::Click(wz.FinButt);
            cards = true;
        });
        uitest::Click(*f.RSBar.Button(QStringLiteral("new")));
        EXPECT_TRUE(cards);
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Contacts side by side"));
        uitest::Capture(f, QStringLiteral("report_style_wizard_cards_in_designer"));
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    // Stops here if either wizard run broke off, as the checks after the restart need both styles.
    ASSERT_TRUE(table && cards);
    ExpectQuietSession();

    // From here on the tables hold what was read back from the file, not what the wizard left in
    // memory.
    ASSERT_TRUE(QuitAndStartAgain(path));
    // Exactly two more: a lost style or one saved twice would both fail.
    ASSERT_EQ(ReportTables().StyleCount, stylesBefore + 2);
    const ReportStyle* tasks = StyleNamed(QStringLiteral("Task hours"));
    ASSERT_TRUE(tasks);
    const QString name = FieldID(QStringLiteral("Task"), QStringLiteral("Name"));
    const QString due = FieldID(QStringLiteral("Task"), QStringLiteral("Due"));
    const QString hours = FieldID(QStringLiteral("Task"), QStringLiteral("Hours"));
    const QString done = FieldID(QStringLiteral("Task"), QStringLiteral("Done"));
    EXPECT_EQ(GetPar(tasks->Pars, QStringLiteral("group_by")), done);
    // Ties the style to the second form of the model, the record type its fields were taken from.
    EXPECT_EQ(GetPar(tasks->Pars, QStringLiteral("formid")), QString::number(Model().Forms[1].ID));
    const ReportArea* rows = AreaOf(*tasks, kRecordArea);
    const ReportArea* titles = AreaOf(*tasks, kPageSubHeader);
    const ReportArea* totals = AreaOf(*tasks, kSummaryArea);
    ASSERT_TRUE(rows && titles && totals);
    // The group header over the columns in the order the user gave.
    EXPECT_EQ(Values(*rows, kReportField, "field"), QStringList({done, name, hours, due}));
    EXPECT_EQ(Values(*titles, kReportText, "text"), QStringList({"Name", "Hours", "Due"}));
    // One total, under the hours; the group's sum comes from the grouping.
    EXPECT_EQ(Values(*totals, kReportFormula, "txtformat").size(), 1);

    const ReportStyle* contacts = StyleNamed(QStringLiteral("Contacts side by side"));
    ASSERT_TRUE(contacts);
    EXPECT_EQ(GetPar(contacts->Pars, QStringLiteral("col_n")), QStringLiteral("1"));
    const ReportArea* block = AreaOf(*contacts, kRecordArea);
    ASSERT_TRUE(block);
    EXPECT_EQ(Values(*block, kReportField, "field"),
              QStringList({FieldID(QStringLiteral("Contact"), QStringLiteral("Name")),
                           FieldID(QStringLiteral("Contact"), QStringLiteral("Phone")),
                           FieldID(QStringLiteral("Contact"), QStringLiteral("E-mail"))}));
    // The frame first, then a label to each field.
    EXPECT_EQ(Values(*block, kReportText, "text"), QStringList({"", "Name:", "Phone:", "E-mail:"}));

    // Placed after the checks of the stored styles, so those run even where the tool is missing;
    // the skip ends the test before printing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const QString pdf = dir.filePath(QStringLiteral("tasks.pdf"));
    bool printed = false;
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
        auto& d = static_cast<PrinterForm&>(window);
        int folder = -1;
        // The entry is found by its item data, not its caption, so the wording of the list does
        // not matter.
        for (int i = 0; i < d.WhereCombo.ListCount(); ++i)
            if (d.WhereCombo.ItemData(i) == 2)
                folder = i;
        ASSERT_GE(folder, 0);
        uitest::ChooseItem(d.WhereCombo, folder);
        const int style = IndexOf(d.TmpCombo, QStringLiteral("Task hours"));
        ASSERT_GE(style, 0);
        uitest::ChooseItem(d.TmpCombo, style);
        // The answer for the save dialog has to be in place before the click that opens it, and it
        // lasts until the handler ends.
        uitest::FileDialogAnswers save({pdf});
        uitest::Click(d.PdfButt);
        printed = true;
        uitest::Click(d.CancelButt);
    });
    uitest::Click(MainWindow().mnuPrint);
    ASSERT_TRUE(printed);
    QProcess text;
    // The "-" sends the text to standard output, and -layout keeps the cells of a table row on one
    // line.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits up to 60 seconds; false also if the process could not start.
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // The blank after the number keeps "Task 4 " from being found in "Task 40 ", so each of the 40
    // tasks has to be there itself.
    for (int t = 1; t <= 40; ++t)
        EXPECT_TRUE(words.contains(QStringLiteral("Task %1 ").arg(t))) << t << " in " << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Hours"))) << "the column title";
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Only leaves a picture of the first page at 50 dpi in the output folder; nothing is checked,
    // and without the tool the test still passes.
    if (!pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                     QStringLiteral("-singlefile"), pdf,
                                     QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report_style_wizard_tasks_pdf")});
}

}  // namespace
