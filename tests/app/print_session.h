#pragma once
// The program with a club of members to print: a folder "Members" of n records, a report
// style "Members list" whose record area is tall enough for a few members a page, with a
// template field "Note" in its title and the page number in its footer, a saved query over
// the folder, and an empty folder "Former". No system printer: the printer object writes into a PDF file when a test
// points it at one.
#include "user_session.h"

#include "common/number_text.h"
#include "engine/report_model/report_model.h"
#include "platform/draw/recording.h"
#include "platform/print/printer.h"
#include "windows/reports/print_launcher.h"
#include "windows/reports/printer_form.h"
#include "windows/reports/printer_setup.h"
#include "support/pdf_info.h"
#include "support/saved_query.h"

#include <QProcess>
#include <QStandardPaths>

class PrintSession : public UserSession {
protected:
    void SetUp() override
    {
        UserSession::SetUp();
        NoPrinters();
    }

    static void NoPrinters()
    {
        draw::ResetPrinterForTests();
        draw::SystemPrinterNames() = [] { return QStringList(); };
        draw::SystemDefaultPrinter() = [] { return QString(); };
        DefaultPrinterQuery() = [] { return std::optional<PrinterSetup>(); };
    }

    static bool HavePdfTools()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
               !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
    }

    // A report element of the kind at the place, with keys.
    static ReportElement& AddReportElement(ReportArea& area, int16_t kind, int32_t left, int32_t top,
                                           int32_t width,
                                           std::initializer_list<std::pair<const char*, QString>> keys)
    {
        AddElement(area, area.ElementCount);
        ReportElement& e = area.Elements[static_cast<size_t>(area.ElementCount++)];
        e.Kind = kind;
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = 300;
        SetPar(e.Pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rLiberation Sans\r10"));
        for (const auto& [k, v] : keys)
            SetPar(e.Pars, QLatin1String(k), v);
        return e;
    }
    static ReportArea& AreaOf(ReportStyle& style, int role)
    {
        return ReportTables()
            .Areas[static_cast<size_t>(*FindAreaIndex(style.AreaIDs[static_cast<size_t>(role)]))];
    }

    // The style for the form: each member's name in a record area recordHeight high, the
    // title with the template field, the page footer with the page number. Its index.
    static int32_t MakeListStyle(int32_t formID, int32_t nameField, const QString& name, int32_t recordHeight)
    {
        const int32_t s = CreateRS(formID, name);
        ReportStyle& style = ReportTables().Styles[static_cast<size_t>(s)];
        for (const auto& [k, v] : {std::pair{"margin0", "900"},
                                   {"margin2", "900"},
                                   {"margin3", "900"},
                                   {"width", "10000"},
                                   {"prn_size", "9"},
                                   {"prn_orient", "1"}})
            SetPar(style.Pars, QLatin1String(k), QLatin1String(v));
        for (const int role : {kRecordArea, kTitleArea, kPageHeader, kPageFooter, kSummaryArea})
            AreaOf(style, role).ElementCount = 0;
        ReportArea& records = AreaOf(style, kRecordArea);
        records.Height = recordHeight;
        // The name's box fills the record area, so each member takes recordHeight.
        AddReportElement(records, kReportField, 0, 0, 4000, {{"field", QString::number(nameField)}}).Height =
            recordHeight;
        AddReportElement(AreaOf(style, kTitleArea), kReportText, 0, 0, 6000,
                         {{"text", QStringLiteral("The club")}});
        AddReportElement(AreaOf(style, kTitleArea), kReportSpecial, 0, 400, 6000,
                         {{"spec", QStringLiteral("0")},
                          {"specname", QStringLiteral("Note")},
                          {"spectext", QStringLiteral("draft")}});
        AddReportElement(AreaOf(style, kPageFooter), kReportSpecial, 6000, 0, 3000,
                         {{"spec", QStringLiteral("1")}});
        AddReportElement(AreaOf(style, kSummaryArea), kReportText, 0, 0, 6000,
                         {{"text", QStringLiteral("End of the list")}});
        return s;
    }

    // "Members" with n members (Member 1 .. Member n), the style, and the saved query
    // "All members" over the folder.
    QString MakeClubToPrint(int n, int32_t recordHeight = 3000)
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        const FormDef& form = Model().Forms[0];
        formID = form.ID;
        nameField = form.Elements[0].ID;
        nameElement = form.Elements[0].Name;
        const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
        std::vector<FieldValues> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({{nameField, QStringLiteral("Member %1").arg(i)}});
        AddRecords(members, formID, rows);
        AddFolder(kTopRootID, QStringLiteral("Former"));
        ResetReportTables();
        styleIndex = MakeListStyle(formID, nameField, QStringLiteral("Members list"), recordHeight);
        styleID = ReportTables().Styles[static_cast<size_t>(styleIndex)].ID;
        RuleCondition any;
        any.FieldID = nameField;
        any.Operator = 5;
        any.Value = QStringLiteral("1Member");
        AddSavedQuery(601, QStringLiteral("All members"), formID, members, any, {nameField});
        CloseMadeDatabase();
        return path;
    }

    bool StartInMembers(int n, int32_t recordHeight = 3000)
    {
        return Start(MakeClubToPrint(n, recordHeight)) && ClickFolder(QStringLiteral("Members"));
    }

    // Pages of the PDF file made PNG (pdftoppm), named stem-N.png under the test output.
    static QStringList PdfToPngs(const QString& pdf, const QString& stem)
    {
        const QString out = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + stem;
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf, out});
        p.waitForFinished(60000);
        QStringList pngs;
        QDirIterator it(QStringLiteral(ZYM_TEST_OUTPUT_DIR), {stem + QStringLiteral("-*.png")});
        while (it.hasNext())
            pngs << it.next();
        pngs.sort();
        return pngs;
    }

    static PrinterForm& Dialog() { return PrinterFormWindow(); }

    // The Reports menu's item of the saved query with that caption, null when not shown.
    static ui::Menu* QueryMenuItem(const QString& caption)
    {
        MainForm& w = MainWindow();
        for (int i : w.mnuRep2.Indexes())
            if (w.mnuRep2(i).Caption() == caption && w.mnuRep2(i).Visible())
                return &w.mnuRep2(i);
        return nullptr;
    }

    int32_t formID = 0;
    int32_t nameField = 0;
    QString nameElement;
    int32_t styleIndex = 0;
    int32_t styleID = 0;
};
