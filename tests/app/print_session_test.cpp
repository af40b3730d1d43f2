// A user prints: runs a saved query from the Reports menu and prints its records through the
// print dialog (record type and style, paging and zoom, a template field, the pages saved as
// PDF); a form's button prints at once; the record print command; a button opens the
// query-results window in each of its modes.
#include "print_session.h"

#include "reports/report_run.h"
#include "windows/reports/slide_form.h"
#include "windows/reports/area_form.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/print_pages.h"
#include "actions/action_executor.h"
#include "support/action_text.h"

#include "engine/model/form_lookups.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QImage>
#include <QWheelEvent>

namespace {

class PrintDialogSession : public PrintSession {
protected:
    // A turn of the mouse wheel over a widget of a window. Qt hands a wheel event on to the
    // parents only when it came from the system, so it is given to the window at that place.
    static void WheelOver(ui::Window& window, QWidget& over, int delta)
    {
        QWidget* w = window.Widget();
        const QPointF at = over.mapTo(w, QPointF(over.width() / 2.0, over.height() / 2.0));
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
        uitest::Pump();
    }
    // The list's first item that starts with the text, chosen as the user does.
    static void ChooseStartingWith(ui::ComboBox& list, const QString& start)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i).startsWith(start)) {
                uitest::ChooseItem(list, i);
                return;
            }
    }
    // The preview of all tasks of the demo in its task list: its pages, the texts of its first
    // page, and whether each of them starts on the sheet.
    struct TaskPreview {
        int32_t pages = 0;
        QStringList texts;
        bool onSheet = true;
    };
    TaskPreview PreviewAllTasks(const QString& capture)
    {
        TaskPreview shown;
        WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
            auto& d = static_cast<PrinterForm&>(window);
            ChooseStartingWith(d.WhereCombo, QStringLiteral("All records of the folder"));
            ChooseStartingWith(d.TmpCombo, QStringLiteral("Task list"));
            ASSERT_EQ(d.TmpCombo.Text(), QStringLiteral("Task list"));
            shown.pages = d.PageCount();
            const draw::Recording& page = d.Pages()->Page(0);
            const QRect sheet(QPoint(0, 0), page.PageSize());
            for (const draw::Primitive* p : page.OfKind(draw::Prim::Text)) {
                shown.texts << page.Text(*p);
                shown.onSheet = shown.onSheet && sheet.contains(p->rect.topLeft());
            }
            uitest::Capture(d, capture);
            uitest::Click(d.CancelButt);
        });
        uitest::Click(MainWindow().mnuPrint);
        return shown;
    }
};

TEST_F(PrintDialogSession, TheRecordsOfAQueryArePrintedIntoAPdfFileThroughThePreview)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    ASSERT_TRUE(StartInMembers(14));
    MainForm& w = MainWindow();
    ui::Menu* query = QueryMenuItem(QStringLiteral("All members"));
    ASSERT_NE(query, nullptr) << "the Reports menu offers the query";
    uitest::Click(*query);
    ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() == 14; }));
    // The records to print are those the user marks in the results: all of them.
    ASSERT_TRUE(ClickRowWith(w.ReportList, QStringLiteral("Member 1")));
    const auto [last, column] = CellWith(w.ReportList, QStringLiteral("Member 14"));
    ASSERT_GE(last, 0);
    uitest::ClickCell(w.ReportList, last, column, ui::vbLeftButton, 1);
    uitest::Pump();

    const QString pdf = dir.filePath(QStringLiteral("members.pdf"));
    bool seen = false;
    int32_t pages = 0;
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
        seen = true;
        auto& d = static_cast<PrinterForm&>(window);
        EXPECT_EQ(d.WhereCombo.ItemData(d.WhereCombo.ListIndex()), 4) << "the records of the query";
        EXPECT_EQ(d.FormCombo.Text(), Model().Forms[0].Name);
        EXPECT_EQ(d.TmpCombo.Text(), QStringLiteral("Members list"));
        pages = d.PageCount();
        EXPECT_GE(pages, 3);
        EXPECT_EQ(d.PageLab.Caption(), QStringLiteral("1/%1").arg(pages));
        EXPECT_FALSE(d.PageButt1.Enabled());
        EXPECT_TRUE(d.PageButt3.Enabled());
        uitest::Capture(d, QStringLiteral("print_dialog_60"));
        // Paging: next, last, first.
        uitest::Click(d.PageButt3);
        EXPECT_EQ(d.PageLab.Caption(), QStringLiteral("2/%1").arg(pages));
        uitest::Click(d.PageButt4);
        EXPECT_EQ(d.PageLab.Caption(), QStringLiteral("%1/%1").arg(pages));
        EXPECT_FALSE(d.PageButt4.Enabled());
        uitest::Click(d.PageButt1);
        EXPECT_EQ(d.PageLab.Caption(), QStringLiteral("1/%1").arg(pages));
        // Zoom: in twice to 100 %, where the page no longer fits and scrolls; out again.
        const double at60 = d.PageImage.Width();
        uitest::Click(d.ScPlusButt);
        uitest::Click(d.ScPlusButt);
        EXPECT_NEAR(d.PageImage.Width(), at60 * 5 / 3, 30);
        EXPECT_FALSE(d.ScPlusButt.Enabled());
        uitest::Capture(d, QStringLiteral("print_dialog_100"));
        // The wheel over the page scrolls it: a notch down is three steps of 500 twips.
        ASSERT_GT(d.VScroll1.Max(), 3);
        const double top = d.PageImage.Top();
        WheelOver(d, *d.PageImage.Canvas(), -120);
        EXPECT_EQ(d.VScroll1.Value(), 3);
        EXPECT_NEAR(d.PageImage.Top(), top - 1500, 16);
        WheelOver(d, *d.PageImage.Canvas(), 120);
        EXPECT_EQ(d.VScroll1.Value(), 0);
        EXPECT_NEAR(d.PageImage.Top(), top, 16);
        uitest::Click(d.ScMinusButt);
        uitest::Click(d.ScMinusButt);
        EXPECT_NEAR(d.PageImage.Width(), at60, 30);
        // The template field: typed, then Enter shows it on the page.
        ASSERT_EQ(d.TemplateFieldCount(), 1);
        EXPECT_EQ(d.addLab(0).Caption(), QStringLiteral("Note:"));
        EXPECT_EQ(d.addText(0).Text(), QStringLiteral("draft"));
        uitest::Focus(d.addText(0));
        uitest::PressKey(d.addText(0), 'A', kCtrl);
        uitest::Type(d.addText(0), QStringLiteral("Final list"));
        uitest::PressKey(d.addText(0), 13);
        EXPECT_TRUE(d.Pages()->Page(0).Dump().contains(QStringLiteral("Final list")));
        uitest::Capture(d, QStringLiteral("print_dialog_template"));
        // Print: there is no printer, so it says so and prints nothing.
        const size_t before = messages.size();
        uitest::Click(d.PrintButt(0));
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_EQ(messages.back().Text, GetText(767, 0));
        messages.pop_back();
        // PDF...: the save dialog answered with a file.
        uitest::FileDialogAnswers save({pdf});
        uitest::Click(d.PdfButt);
        uitest::Click(d.CancelButt);
    });
    uitest::Click(w.mnuRepM(2));
    ASSERT_TRUE(seen);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_EQ(PdfPages(pdf), pages);
    const QStringList pngs = PdfToPngs(pdf, QStringLiteral("print_session_pdf"));
    ASSERT_EQ(pngs.size(), pages);
    EXPECT_FALSE(QImage(pngs.first()).isNull());
    // The typed text went into the stored style at once.
    const ReportArea& title = AreaOf(ReportTables().Styles[static_cast<size_t>(styleIndex)], kTitleArea);
    EXPECT_EQ(GetPar(title.Elements[1].Pars, QStringLiteral("spectext")), QStringLiteral("Final list"));
    ExpectQuietSession();
}

// After a query the records to print are the result rows the user marked, and all of them
// while none is marked: the dialog offers their record type and a preview.
TEST_F(PrintDialogSession, TheRecordsOfTheLastQueryAreTheRowsTheUserMarked)
{
    ASSERT_TRUE(StartInMembers(5));
    MainForm& w = MainWindow();
    ui::Menu* query = QueryMenuItem(QStringLiteral("All members"));
    ASSERT_NE(query, nullptr);
    struct Case {
        const char* what;
        QStringList clicked;  // the first clicked, the others Ctrl-clicked
        int records;
    } cases[] = {
        {"no row marked: all found", {}, 5},
        {"one row clicked", {QStringLiteral("Member 2")}, 1},
        {"a row and a Ctrl-click", {QStringLiteral("Member 2"), QStringLiteral("Member 4")}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::Click(*query);
        ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() == 5; }));
        for (int i = 0; i < c.clicked.size(); ++i) {
            const auto [position, column] = CellWith(w.ReportList, c.clicked[i]);
            ASSERT_GE(position, 0);
            uitest::ClickCell(w.ReportList, position, column, ui::vbLeftButton, i == 0 ? 0 : kCtrl);
            uitest::Pump();
        }
        int source = -1, records = -1, types = -1;
        QString alert;
        WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
            auto& d = static_cast<PrinterForm&>(window);
            source = d.WhereCombo.ItemData(d.WhereCombo.ListIndex());
            records = ReportRun().ReportRecordCount;
            types = d.FormCombo.ListCount();
            alert = d.AlertLab.Caption();
            if (c.clicked.isEmpty())
                uitest::Capture(d, QStringLiteral("print_dialog_last_query_records"));
            uitest::Click(d.CancelButt);
        });
        uitest::Click(w.mnuRepM(2));
        EXPECT_EQ(source, 4) << "the records of the last query";
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(types, c.records > 0 ? 1 : 0);
        if (c.records == 0)
            EXPECT_EQ(alert, GetText(1515, 0));
    }
    ExpectQuietSession();
}

// A form's button whose "print" action prints at once: the pages go to the printer object,
// here pointed at a file; nothing is shown.
TEST_F(PrintDialogSession, AButtonPrintsAtOnceWithoutTheDialog)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    {
        FormDef& form = Model().Forms[0];
        formID = form.ID;
        nameField = form.Elements[0].ID;
        int32_t formIndex = 0;
        const int16_t b = form.ElementCount;
        InitFormFields(formIndex, b, 8);
        ElementDef& button = form.Elements[static_cast<size_t>(b)];
        button.Name = QStringLiteral("PrintAll");
        button.Top = 1500;
        ++form.ElementCount;
        const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
        std::vector<FieldValues> rows;
        for (int i = 1; i <= 9; ++i)
            rows.push_back({{nameField, QStringLiteral("Member %1").arg(i)}});
        AddRecords(members, formID, rows);
        ResetReportTables();
        styleIndex = MakeListStyle(formID, nameField, QStringLiteral("Members list"), 3000);
        styleID = ReportTables().Styles[static_cast<size_t>(styleIndex)].ID;
        SetPar(button.Params, QStringLiteral("action"), Act("print", {"nop", "2", QString::number(styleID)}));
        CloseMadeDatabase();
    }
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Member 1"), Model().Forms[0].Elements[0].Name));
    const QString out = dir.filePath(QStringLiteral("printed.pdf"));
    draw::ThePrinter().SetOutputFile(out);
    auto* button = dynamic_cast<ui::CommandButton*>(FieldControl(QStringLiteral("PrintAll")));
    ASSERT_NE(button, nullptr);
    uitest::Click(*button);
    uitest::Pump();
    EXPECT_FALSE(PrinterFormLoaded() && Dialog().Visible());
    const int pages = PdfPages(out);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pages, Dialog().PageCount());
    EXPECT_TRUE(Dialog().PrintButt(0).Tag().isEmpty()) << "the next request does not print by itself";
    ExpectQuietSession();
}

// A button's "summary" action opens the query-results window; each mode shows the records.
TEST_F(PrintDialogSession, TheResultsWindowShowsTheRecordsInEachMode)
{
    ASSERT_TRUE(StartInMembers(6, 600));
    struct Case {
        const char* kind;
        const char* mode;
    };
    // "slide" comes only from the scripting engine's results call, not from the action.
    const Case cases[] = {
        {"sum", "summary"}, {"rep", "report"}, {"prn", "print"}, {"xyz", "summary"}, {"slide", "slide"}};
    for (const Case& c : cases) {
        bool seen = false;
        WhenShown(QStringLiteral("SlideForm"), [&](ui::Window& window) {
            seen = true;
            auto& r = static_cast<SlideForm&>(window);
            EXPECT_EQ(r.ResultMode, QLatin1String(c.mode)) << c.kind;
            EXPECT_TRUE(r.OutPic.Visible());
            EXPECT_TRUE(r.mnuSummary.Visible());
            uitest::Capture(r, QStringLiteral("results_%1").arg(QLatin1String(c.kind)));
            uitest::Click(r.mnuClose);
        });
        if (QLatin1String(c.kind) == QLatin1String("slide")) {
            QString source = QStringLiteral("2");
            ActionContext context;
            ShowQueryResultsWindow(styleID, QStringLiteral("slide"), source, context);
        } else {
            RunActionStr(Act("summary", {"2", QString::number(styleID), c.kind}), &Model().RecordNow,
                         nullptr);
        }
        EXPECT_TRUE(seen) << c.kind;
    }
    ExpectQuietSession();
}

// On the delivered example, a button's results window printed at once: with no records it
// says there is nothing to print; a card made taller than the paper goes on over the next
// sheets with all of its lines.
TEST_F(PrintDialogSession, OnTheExampleTheQuickPrintSaysWhenThereIsNothingAndKeepsATallCardWhole)
{
    if (!HavePdfTools() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("example.zym"))));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    int32_t cards = -1;
    for (const ReportStyle& style : ReportTables().Styles)
        if (style.Name == QLatin1String("Contact cards"))
            cards = style.ID;
    ASSERT_GE(cards, 0);
    ReportStyle& style = ReportTables().Styles[static_cast<size_t>(*FindRSIndex(cards))];
    // The card grows past two sheets, with a line at its foot.
    AddReportElement(AreaOf(style, kRecordArea), kReportText, 0, 36000, 4000,
                     {{"text", QStringLiteral("Foot of the card")}});

    struct Case {
        const char* what;
        const char* source;  // 4: the marked rows of the query results, none yet
        const char* kind;
        bool nothing;
    };
    const Case cases[] = {
        {"no marked results, as a page", "4", "prn", true},
        {"the folder's contacts, as a sheet", "2", "rep", false},
    };
    for (const Case& c : cases) {
        const QString out = dir.filePath(QStringLiteral("quick-%1.pdf").arg(QLatin1String(c.kind)));
        draw::ThePrinter().SetOutputFile(out);
        bool seen = false;
        messages.clear();
        WhenShown(QStringLiteral("SlideForm"), [&](ui::Window& window) {
            seen = true;
            auto& r = static_cast<SlideForm&>(window);
            uitest::Capture(r, QStringLiteral("example_quick_%1").arg(QLatin1String(c.kind)));
            uitest::Click(r.mnuPrint);
            uitest::Click(r.mnuClose);
        });
        RunActionStr(Act("summary", {QLatin1String(c.source), QString::number(cards), QLatin1String(c.kind)}),
                     &Model().RecordNow, nullptr);
        ASSERT_TRUE(seen) << c.what;
        if (c.nothing) {
            ASSERT_EQ(messages.size(), 1u) << c.what;
            EXPECT_EQ(messages[0].Text.toStdString(), GetText(1515, 0).toStdString()) << c.what;
            EXPECT_FALSE(QFile::exists(out)) << c.what;
            continue;
        }
        EXPECT_TRUE(messages.empty()) << c.what;
        const int records = ReportRun().Run.RecordCount;
        ASSERT_GE(records, 2) << c.what;
        EXPECT_GE(PdfPages(out), 3 * records) << c.what;
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        text.waitForFinished(20000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_EQ(printed.count(QStringLiteral("Foot of the card")), records) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral("Ann Baker"))) << printed.toStdString();
        PdfToPngs(out, QStringLiteral("example_quick_tall"));
    }
    events.clear();
}

// On the demo, the task list's left margin set to 100 units in its page setup, more than an
// A4 sheet is wide: the preview and the PDF keep the list on the sheet, on as many pages as
// before.
TEST_F(PrintDialogSession, OnTheDemoALeftMarginWiderThanTheSheetKeepsTheListOnIt)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))) && ClickFolder(QStringLiteral("Tasks")));
    // The preview's first page: its pages, and whether each text starts on the sheet.
    const auto preview = [&](const QString& pdf) {
        int32_t pages = -1;
        bool onSheet = false;
        WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
            auto& d = static_cast<PrinterForm&>(window);
            ChooseStartingWith(d.TmpCombo, QStringLiteral("Task list"));
            ASSERT_EQ(d.TmpCombo.Text(), QStringLiteral("Task list"));
            pages = d.PageCount();
            const draw::Recording& page = d.Pages()->Page(0);
            const int width = page.PageSize().width();
            onSheet = page.FindText(QStringLiteral("Task list")) != nullptr;
            for (const draw::Primitive* p : page.OfKind(draw::Prim::Text))
                onSheet = onSheet && p->rect.left() >= 0 && p->rect.left() < width;
            uitest::Capture(d, QStringLiteral("print_wide_margin_preview"));
            if (!pdf.isEmpty()) {
                uitest::FileDialogAnswers save({pdf});
                uitest::Click(d.PdfButt);
            }
            uitest::Click(d.CancelButt);
        });
        uitest::Click(MainWindow().mnuPrint);
        return std::pair{pages, onSheet};
    };
    const auto [before, shownBefore] = preview(QString());
    ASSERT_GT(before, 0);
    ASSERT_TRUE(shownBefore);

    bool set = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        for (const ReportStyle& style : ReportTables().Styles)
            if (style.Name == QLatin1String("Task list"))
                uitest::ClickNode(f.TmpList, QStringLiteral("temp") + QString::number(style.ID));
        uitest::Pump();
        ASSERT_EQ(f.RepNameText.Text(), QStringLiteral("Task list"));
        // The left margin's text selected and typed over.
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& shown) {
            ui::TextBox& left = static_cast<OptionsForm&>(shown).Print().marText(0);
            uitest::Focus(left);
            uitest::PressKey(left, 'A', kCtrl);
            uitest::Type(left, QStringLiteral("100"));
            EXPECT_EQ(left.Text(), QStringLiteral("100"));
            uitest::Click(static_cast<OptionsForm&>(shown).OkButt);
            set = true;
        });
        uitest::Click(f.RepModButt0);
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(set);

    const QString pdf = dir.filePath(QStringLiteral("wide_margin.pdf"));
    const auto [after, shownAfter] = preview(pdf);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(shownAfter) << "every text starts on the sheet";
    EXPECT_EQ(PdfPages(pdf), after);
    const QStringList pngs = PdfToPngs(pdf, QStringLiteral("print_wide_margin_pdf"));
    ASSERT_FALSE(pngs.isEmpty());
    ExpectQuietSession();
}

// Inner margins of two billion twips, and one below zero, as a damaged file may hold them, on
// the demo's task list: all tasks print on a bounded number of pages, each text within the
// sheet, the grown one at its place; a text whose top margin leaves its box no room shows
// nothing.
TEST_F(PrintDialogSession, OnTheDemoHugeInnerMarginsFromTheFileKeepTheTasksOnTheSheet)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    bool found = false;
    for (ReportStyle& style : ReportTables().Styles) {
        if (style.Name != QLatin1String("Task list"))
            continue;
        ReportArea& area = AreaOf(style, kRecordArea);
        ASSERT_GE(area.ElementCount, 3);
        const struct {
            int element;
            const char* key;
            const char* value;
        } damage[] = {
            {0, "margin2", "2000000000"},  // the name: below its box
            {1, "margin3", "2000000000"},  // the due date, growing down: a thousand pages each
            {1, "vary", "1"},
            {2, "margin0", "-2000000000"},  // the hours: far left of the sheet
        };
        for (const auto& d : damage)
            SetPar(area.Elements[size_t(d.element)].Pars, QLatin1String(d.key), QLatin1String(d.value));
        found = true;
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(QuitAndStartAgain(path) && ClickFolder(QStringLiteral("Tasks")));
    const auto [pages, texts, onSheet] = PreviewAllTasks(QStringLiteral("print_huge_inner_margins"));
    const int32_t tasks = ReportRun().Run.RecordCount;
    ASSERT_EQ(tasks, 40);
    EXPECT_GT(pages, tasks);
    EXPECT_LE(pages, tasks * 15) << "a margin grows a task over a few pages, not a thousand";
    EXPECT_TRUE(onSheet) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("15 Feb 2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Task 2")));
    ExpectQuietSession();
}

}  // namespace

// On the demo, the task list shows each task's related tasks in a growing table with a header,
// whose cell margins a damaged file holds as two billion twips above and below zero: the tasks
// print on as many pages as with the largest margin the designer takes, each text on the sheet.
TEST_F(PrintDialogSession, OnTheDemoHugeCellMarginsFromTheFileKeepTheTasksOnTheSheet)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    ReportStyle* style = nullptr;
    for (ReportStyle& s : ReportTables().Styles)
        if (s.Name == QLatin1String("Task list"))
            style = &s;
    ASSERT_TRUE(style);
    ReportArea& area = AreaOf(*style, kRecordArea);
    int32_t formIndex = -1;
    for (int32_t i = 0; i < Model().DatabaseNow.FormCount; ++i)
        if (Model().Forms[i].ID == area.FormID)
            formIndex = i;
    ASSERT_GE(formIndex, 0);
    // The tasks' form gets a list of related tasks, one column of their names.
    const int32_t nameField = Model().Forms[formIndex].Elements[0].ID;
    const int16_t at = Model().Forms[formIndex].ElementCount;
    InitFormFields(formIndex, at, kElementMultiRecord);
    ElementDef& list = Model().Forms[formIndex].Elements[size_t(at)];
    list.Name = QStringLiteral("Related");
    for (const auto& [k, v] : {std::pair{"rel_rectype", QString::number(area.FormID)},
                               {"link_id", QStringLiteral("0")},
                               {"ts_form_id", QString::number(area.FormID)},
                               {"ts_col_n", QStringLiteral("1")},
                               {"ts_col_id0", QString::number(nameField)}})
        SetPar(list.Params, QLatin1String(k), v);
    ++Model().Forms[formIndex].ElementCount;
    ReportElement& table = AddReportElement(area, kReportField, 6000, 0, 3000,
                                            {{"field", QString::number(list.ID)},
                                             {"vary", QStringLiteral("1")},
                                             {"ts_header", QStringLiteral("1")},
                                             {"ts_header_colb", QStringLiteral("15132390")},
                                             {"ts_col_n", QStringLiteral("1")},
                                             {"ts_col_id0", QString::number(nameField)}});
    SetPar(table.Pars, QStringLiteral("ts_col_width") + QString::number(nameField), QStringLiteral("3000"));
    const int tableIndex = area.ElementCount - 1;
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));

    // The most the designer takes, and nothing below: the pages a damaged file may give.
    const auto margins = [&](const QString& top, const QString& bottom) {
        ReportElement& t = AreaOf(*style, kRecordArea).Elements[size_t(tableIndex)];
        SetPar(t.Pars, QStringLiteral("margin2"), top);
        SetPar(t.Pars, QStringLiteral("margin3"), bottom);
    };
    const struct {
        const char *top, *bottom;  // as the file holds them
        const char *heldTop, *heldBottom;
    } cases[] = {
        {"2000000000", "0", "144000", "0"},
        {"-2000000000", "0", "0", "0"},
        {"2000000000", "-2000000000", "144000", "0"},
    };
    for (const auto& c : cases) {
        margins(QLatin1String(c.heldTop), QLatin1String(c.heldBottom));
        const TaskPreview held = PreviewAllTasks(QStringLiteral("print_huge_cell_margins_held"));
        ASSERT_EQ(ReportRun().Run.RecordCount, 40);
        ASSERT_GE(held.pages, 1) << c.top;
        EXPECT_TRUE(held.onSheet) << c.top;
        margins(QLatin1String(c.top), QLatin1String(c.bottom));
        const TaskPreview shown = PreviewAllTasks(QStringLiteral("print_huge_cell_margins"));
        EXPECT_EQ(shown.pages, held.pages) << c.top << " " << c.bottom;
        EXPECT_TRUE(shown.onSheet) << c.top << " " << c.bottom;
    }
    ExpectQuietSession();
}

// On the demo, a task's button opens the results window of the task list; its quick print
// puts every task on paper and tells of no trouble: the window then shows its own run again
// instead of having that refused as if a report were still being printed.
TEST_F(PrintDialogSession, OnTheDemoTheResultsWindowsQuickPrintTellsOfNoTrouble)
{
    if (!HavePdfTools() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    int32_t list = -1;
    for (const ReportStyle& style : ReportTables().Styles)
        if (style.Name == QLatin1String("Task list"))
            list = style.ID;
    ASSERT_GE(list, 0);
    const int32_t taskForm = GetFormIndex(ClampedInt32(
        ValD(GetPar(ReportTables().Styles[size_t(*FindRSIndex(list))].Pars, QStringLiteral("formid")))));
    ASSERT_GE(taskForm, 0);
    const QString taskName = Model().Forms[size_t(taskForm)].Elements[0].Name;
    for (const char* kind : {"prn", "rep"})
        AddButton(taskForm, QStringLiteral("Results_") + QLatin1String(kind),
                  Act("summary", {QStringLiteral("2"), QString::number(list), QLatin1String(kind)}));
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 2"), taskName));

    for (const char* kind : {"prn", "rep"}) {
        SCOPED_TRACE(kind);
        const QString out = dir.filePath(QStringLiteral("results-%1.pdf").arg(QLatin1String(kind)));
        draw::ThePrinter().SetOutputFile(out);
        bool seen = false;
        WhenShown(QStringLiteral("SlideForm"), [&](ui::Window& window) {
            seen = true;
            auto& r = static_cast<SlideForm&>(window);
            uitest::Click(r.mnuPrint);
            uitest::Capture(r, QStringLiteral("demo_results_printed_%1").arg(QLatin1String(kind)));
            uitest::Click(r.mnuClose);
        });
        ASSERT_TRUE(Press(QStringLiteral("Results_") + QLatin1String(kind)));
        ASSERT_TRUE(seen);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        text.waitForFinished(20000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        for (int i = 1; i <= 40; ++i)
            EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Task %1\\b").arg(i)))) << i;
        EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
        EXPECT_EQ(Troubles().toStdString(), "");
        events.clear();
    }
}

// On the demo, File > Print of the chart folder "Hours by month" with letter paper in
// landscape chosen in the print dialog: the page comes out so, into a file as on a printer.
TEST_F(PrintDialogSession, OnTheDemoTheChartFolderPrintsOnThePaperChosenInThePrintDialog)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    draw::ResetPrinterForTests();
    draw::SystemPrinterNames() = [] { return QStringList{QStringLiteral("Office")}; };
    draw::SystemDefaultPrinter() = [] { return QStringLiteral("Office"); };
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Hours by month")));
    for (const bool toFile : {true, false}) {
        SCOPED_TRACE(toFile ? "into a file" : "on the printer");
        const QString pdf =
            dir.filePath(toFile ? QStringLiteral("chart-file.pdf") : QStringLiteral("chart-printer.pdf"));
        if (!toFile)
            draw::ThePrinter().SetOutputFile(pdf);
        ASSERT_TRUE(PrintedOnLetterLandscape(pdf, toFile, QStringLiteral("Office")));
        EXPECT_EQ(PdfInfoField(PdfInfo(pdf), "Page size").toStdString(), "792 x 612 pts (letter)");
        EXPECT_EQ(PdfPages(pdf), 1);
        PdfToPngs(pdf, toFile ? QStringLiteral("demo_chart_letter_file")
                              : QStringLiteral("demo_chart_letter_printer"));
    }
    ExpectQuietSession();
}
