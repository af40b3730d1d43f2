// The report styles of the example database and the default style of each of its forms, run
// over its records into PDF files: every style lays its records out into pages, and the file
// holds those pages on the style's paper.
#include "session/database_fixture.h"

#include "common/param_string.h"
#include "platform/draw/recording.h"
#include "reports/chart_data.h"
#include "reports/report_pages.h"
#include "reports/report_pdf.h"
#include "reports/report_run.h"
#include "session/database_session.h"
#include "support/english_texts.h"
#include "support/pdf_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

using ExampleStylesTest = DatabaseTest;

TEST_F(ExampleStylesTest, EveryStyleOfTheExampleRunsIntoAPdfFile)
{
    const QString source = QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/ex.krx");
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "the example database is not built";
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QString path = Path(QStringLiteral("ex.krx"));
    ASSERT_TRUE(QFile::copy(source, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
    ASSERT_TRUE(LoadEnglishTexts());

    // The records of every folder under the single folder.
    std::vector<int32_t> records;
    RootData single;
    ASSERT_TRUE(LoadRootData(kSingleRootID, single));
    for (int k = 0; k < single.SubRootCount; ++k) {
        RootData sub;
        ASSERT_TRUE(LoadRootData(single.SubRootID[static_cast<size_t>(k)], sub));
        records.insert(records.end(), sub.RecordIDs.begin(), sub.RecordIDs.end());
    }
    ASSERT_FALSE(records.empty());
    // Besides its own styles, each form's default style: the form's layout copied into the
    // record area, as the engine makes it.
    for (int32_t f = 0; f < Model().DatabaseNow.FormCount; ++f) {
        const int32_t s = CreateRS(Model().Forms[static_cast<size_t>(f)].ID, QStringLiteral("Tmp%1").arg(f));
        ReportTablesState& tables = ReportTables();
        ReportArea& area = tables.Areas[static_cast<size_t>(
            *FindAreaIndex(tables.Styles[static_cast<size_t>(s)].AreaIDs[kRecordArea]))];
        CopyFormLayoutToArea(f, area, -2);
    }
    const ReportTablesState& rt = ReportTables();
    int run = 0;
    for (int32_t s = 0; s < rt.StyleCount; ++s) {
        const ReportStyle style = rt.Styles[static_cast<size_t>(s)];
        SCOPED_TRACE(style.Name.toStdString());
        const int32_t formID = GetParLong(style.Pars, QStringLiteral("formid"));
        ClearReportRecords();
        for (const int32_t id : records)
            AddReportRecord(id);
        FilterReportRecords(formID);
        ASSERT_TRUE(LoadCurrentRS(s));
        FillReportCharts(false);
        const QSizeF paper = PaperTwips(GetParLong(style.Pars, QStringLiteral("prn_size")),
                                        GetParLong(style.Pars, QStringLiteral("prn_orient")));
        {
            draw::Recording scratch;
            PageCanvas measure(&scratch, paper.width(), paper.height(), true);
            RunReport(measure, int32_t(paper.height()));
        }
        const ReportRunState& state = ReportRun().Run;
        if (state.RecordCount == 0)
            continue;
        EXPECT_GT(state.PageCount, 0);
        ReportPages pages = CurrentReportPages(paper.width(), paper.height());
        const QString out = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/example-styles");
        QDir().mkpath(out);
        const QString pdf = out + QStringLiteral("/style-%1.pdf").arg(s);
        ASSERT_TRUE(WriteReportPdf(pages, 0, pages.PageCount() - 1, pdf));
        EXPECT_EQ(PdfPages(pdf), state.PageCount);
        // Something of every page reached the file.
        for (int32_t p = 0; p < pages.PageCount(); ++p)
            EXPECT_FALSE(pages.Page(p).Items().empty()) << "page " << p;
        ++run;
    }
    EXPECT_GT(run, 0) << "no style of the example has records";
    ASSERT_TRUE(CloseDB());
}

}  // namespace
