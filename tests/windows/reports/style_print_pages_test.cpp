// The print settings of a report style in the properties dialog, opened from the report style
// designer's options as a user opens them: the grouping and sorting switches, one record per
// page and the columns, margins limited while typed, the default mark of one style only after
// OK, the printer information without a printer, and a Cancel that leaves the style alone.
#include "common/param_string.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/print_pages.h"
#include "platform/uitest/ui_driver.h"
#include "reports/report_fixture.h"
#include "reports/style_building.h"
#include "windows/reports/area_form.h"
#include "windows/reports/printer_setup.h"
#include "startup/options_file.h"

#include <functional>

namespace {

// Checks that the style options dialog edits a working copy of the report style's settings and
// that the style itself changes only on OK. A test puts stored keys in place, hands Drive the
// user's actions, compares the dialog's RSPars while it is open and reads the stored style through
// Key once it has closed. SetUp replaces the message box, the printer query and the choice of a
// sum field, so none of these waits for a user or depends on the machine.
class StylePrintPagesTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Set after the base fixture has run, so nothing it installs can replace these hooks.
        // Messages are collected instead of shown, which lets a test check that none came.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return 1;
        };
        // The margin label, the margin values and the page sizes expected below are all in
        // centimetres.
        Options().MeasureUnit = 0;
        DefaultPrinterQuery() = [] { return std::optional<PrinterSetup>(); };
        // Grouping switched on asks for a sum field of the group footer: none.
        StyleBuildingCalls().ChooseSumField = [](int32_t, const QString&, const QString&) { return -1; };
    }
    void TearDown() override
    {
        ResetDefaultPrinterQuery();
        // The search comes first, so a test that never opened the area window does not ask for it
        // here.
        if (ui::FindForm(QStringLiteral("AreaForm")))
            AreaFormWindow().Unload();
        UnloadOptionsForm();
        ReportTest::TearDown();
    }
    AreaForm& Open()
    {
        AreaForm& f = AreaFormWindow();
        // The tag carries the record area's id, taken from the style's own list, so the tests do
        // not depend on how areas are numbered.
        f.actText.SetTag(QString::number(Style().AreaIDs[kRecordArea]));
        f.actText.SetText(QStringLiteral("cmd1"));
        return f;
    }
    // The style options opened on the tab (1 general, 3 printer); body drives the dialog and
    // closes it.
    void Drive(int tab, std::function<void(OptionsForm&)> body)
    {
        bool shown = false;
        std::function<void()> look;
        // A std::function and not a plain lambda, because it has to name itself to be queued again
        // until the dialog is there. It captures locals by reference, which stay alive while
        // ShowRSOptions waits below.
        look = [&] {
            OptionsForm* f = nullptr;
            for (OptionsForm* d : ShownOptionsForms())
                f = d;
            if (!f) {
                uitest::Later(look, 20);
                return;
            }
            shown = true;
            // Lets the events of the newly shown dialog be handled before the body looks at its
            // controls.
            uitest::Pump();
            body(*f);
        };
        uitest::Later(look, 20);
        Open().ShowRSOptions(tab);
        // Without this check a dialog that never opened would pass unnoticed, since the
        // expectations inside body would simply not run.
        EXPECT_TRUE(shown);
    }
    static int IndexOf(const ui::ComboBox& list, int32_t id)
    {
        // Compares the id kept with each row, because a row's position need not be its id. Gives
        // -1 when no row has the id.
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.ItemData(i) == id)
                return i;
        return -1;
    }
    // Reads the stored style, not the dialog's working copy; inside Drive the two may differ.
    QString Key(const char* key) { return GetPar(Style().Pars, QString::fromLatin1(key)); }

    QStringList messages_;
};

TEST_F(StylePrintPagesTest, GroupingAndSortingSwitches)
{
    // kGroup is 2 here. In the first case "7;1;3z" becomes "7;2;1;3z": the leading 7 stays, 2 goes
    // in right behind it and the old levels move back unchanged.
    const struct {
        const char* name;
        const char* sort;
        bool groupOn;
        int32_t field;
        const char* sortInDialog;
        const char* groupAfter;
    } cases[] = {
        // Another field becomes the first sort level and switches sorting on.
        {"another field", "7;1;3z", true, kGroup, "7;2;1;3z", "2"},
        // The field that already is the first level leaves the order alone.
        {"the first level", "7;2;3z", true, kGroup, "7;2;3z", "2"},
        // Chosen while grouping is off: the working copy changes, OK stores no grouping.
        {"grouping off", "7;1", false, kGroup, "7;2;1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetStyleKey("sort", QString::fromLatin1(c.sort));
        // Sorting and grouping both start switched off, so the values found after OK must come
        // from the dialog.
        SetStyleKey("sort_on", QStringLiteral("0"));
        SetStyleKey("group_by", QStringLiteral("0"));
        Drive(1, [&](OptionsForm& f) {
            PrintPages& p = f.Print();
            EXPECT_EQ(f.DialogMode, 3);
            EXPECT_EQ(f.MainTab.Count(), 3);
            EXPECT_TRUE(p.RSFrame1.Visible());
            EXPECT_FALSE(f.ApplyButt.Enabled());
            EXPECT_FALSE(p.prnGroupCombo.Enabled());
            EXPECT_FALSE(p.RSSortButt.Enabled());
            if (c.groupOn) {
                uitest::Click(p.RSGroupCheck);
                EXPECT_TRUE(p.prnGroupCombo.Enabled());
                EXPECT_TRUE(p.RSGroupBreakCheck.Enabled());
            }
            // Set by code, so it also works in the third case, where the combo is still disabled.
            // The working copy then holds group_by 2, while OK stores 0 because the check box is
            // clear.
            p.prnGroupCombo.SetListIndex(IndexOf(p.prnGroupCombo, c.field));
            EXPECT_EQ(GetPar(f.RSPars, QStringLiteral("sort")), QString::fromLatin1(c.sortInDialog));
            EXPECT_EQ(GetPar(f.RSPars, QStringLiteral("group_by")), QString::number(c.field));
            EXPECT_EQ(p.RSSortCheck.Value(), ui::vbChecked);
            EXPECT_TRUE(p.RSSortButt.Enabled());
            uitest::Click(f.OkButt);
        });
        EXPECT_EQ(Key("group_by"), QString::fromLatin1(c.groupAfter));
        EXPECT_EQ(Key("sort"), QString::fromLatin1(c.sortInDialog));
        EXPECT_EQ(Key("sort_on"), QStringLiteral("1"));
    }
}

TEST_F(StylePrintPagesTest, OneRecordPerPageAndTheColumns)
{
    // col_n holds the position in the list and not the number of columns: 2 selects row 2, and 0
    // is the row for one column.
    SetStyleKey("col_n", QStringLiteral("2"));
    SetStyleKey("col_order", QStringLiteral("1"));
    SetStyleKey("one_rec_per_page", QStringLiteral("0"));
    Drive(1, [&](OptionsForm& f) {
        PrintPages& p = f.Print();
        // Drive opened the dialog on the general tab; the column controls are on the second one.
        f.MainTab.SetSelectedItem(2);
        EXPECT_TRUE(p.RSFrame3.Visible());
        EXPECT_EQ(p.RSColCombo.ListIndex(), 2);
        EXPECT_TRUE(p.ColOpt1.Value());
        uitest::Click(p.OneRecPageCheck);
        // Set: the column controls are off and keep their values.
        EXPECT_FALSE(p.RSColCombo.Enabled());
        EXPECT_FALSE(p.ColOpt0.Enabled());
        EXPECT_EQ(p.RSColCombo.ListIndex(), 2);
        EXPECT_EQ(GetPar(f.RSPars, QStringLiteral("col_n")), QStringLiteral("2"));
        EXPECT_EQ(GetPar(f.RSPars, QStringLiteral("one_rec_per_page")), QStringLiteral("1"));
        // Cleared: one column again.
        uitest::Click(p.OneRecPageCheck);
        EXPECT_TRUE(p.RSColCombo.Enabled());
        EXPECT_EQ(p.RSColCombo.ListIndex(), 0);
        EXPECT_EQ(GetPar(f.RSPars, QStringLiteral("col_n")), QStringLiteral("0"));
        // The two option buttons stand for the col_order values 0 and 1, so this click turns the
        // stored 1 into 0.
        uitest::Click(p.ColOpt0);
        uitest::Click(p.TitleCheck);
        uitest::Capture(f, QStringLiteral("options_print_layout"));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(Key("col_n"), QStringLiteral("0"));
    EXPECT_EQ(Key("col_order"), QStringLiteral("0"));
    EXPECT_EQ(Key("one_rec_per_page"), QStringLiteral("0"));
    EXPECT_EQ(Key("title_as_front"), QStringLiteral("1"));
}

TEST_F(StylePrintPagesTest, MarginsAreLimitedWhileTypedAndStoredInTwipsAfterOk)
{
    // The stored value is the centimetres times 567: 2 gives 1134 and 1.5 gives 850.5, with the
    // fraction kept. 150 is cut to the limit of 100 and stored as 56700; an emptied box counts as
    // 0.
    const struct {
        const char* typed;
        const char* inDialog;
        const char* stored;
    } cases[] = {{"2", "2", "1134"}, {"150", "100", "56700"}, {"", "0", "0"}, {"1.5", "1.5", "850.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SetStyleKey("margin1", QStringLiteral("1000"));
        Drive(3, [&](OptionsForm& f) {
            PrintPages& p = f.Print();
            EXPECT_TRUE(p.RSFrame2.Visible());
            // 1000 / 567 is 1.7636..., shown as 1.763: the digits after the third are dropped, not
            // rounded.
            EXPECT_EQ(p.marText1.Text(), QStringLiteral("1.763"));
            EXPECT_EQ(p.marLab1.Caption(), QStringLiteral("Right margin (cm)"));
            // Emptied first, so that only the typed keys count. In the case with nothing to type,
            // this clearing alone has to bring the margin to 0.
            p.marText1.SetText(QString());
            uitest::Type(p.marText1, QString::fromLatin1(c.typed));
            // The working copy stays in centimetres while the dialog is open; the change to twips
            // comes with OK.
            EXPECT_EQ(GetPar(f.RSPars, QStringLiteral("margin1")), QString::fromLatin1(c.inDialog));
            uitest::Click(f.OkButt);
        });
        EXPECT_EQ(Key("margin1"), QString::fromLatin1(c.stored));
    }
}

TEST_F(StylePrintPagesTest, TheDefaultMarkOfOneStyleClearsTheOthersOnlyAfterOk)
{
    const int32_t second = CreateRS(kOrdersForm, QStringLiteral("Second"));
    SetPar(ReportTables().Styles[size_t(second)].Pars, QStringLiteral("use_by_default"), QStringLiteral("1"));
    // Looks the style up by its index at each call, so it reads the table as it is at that moment.
    auto secondFlag = [second] {
        return GetPar(ReportTables().Styles[size_t(second)].Pars, QStringLiteral("use_by_default"));
    };
    // Cancel has to come first: it must leave the style as it was, and the OK round starts from
    // that. The other way round, the Cancel round would find the style already renamed and the
    // second style's mark already gone.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const QString before = Style().Pars;
        Drive(1, [&](OptionsForm& f) {
            PrintPages& p = f.Print();
            EXPECT_EQ(p.RSDefCheck.Caption(),
                      QStringLiteral("Default report style of the record type Form 7"));
            uitest::Click(p.RSDefCheck);
            uitest::Click(p.RSSysCheck);
            p.RSText.SetText(QStringLiteral("Renamed"));
            // The box is already ticked here, yet the other style keeps its mark until OK.
            EXPECT_EQ(secondFlag(), QStringLiteral("1"));
            uitest::Click(ok ? f.OkButt : f.CancelButt);
        });
        if (ok) {
            EXPECT_EQ(Key("use_by_default"), QStringLiteral("1"));
            EXPECT_EQ(Key("is_system"), QStringLiteral("1"));
            EXPECT_EQ(Style().Name, QStringLiteral("Renamed"));
            EXPECT_EQ(secondFlag(), QStringLiteral("0"));
        } else {
            EXPECT_EQ(Style().Pars, before);
            EXPECT_EQ(Style().Name, QStringLiteral("Orders"));
            EXPECT_EQ(secondFlag(), QStringLiteral("1"));
        }
    }
}

TEST_F(StylePrintPagesTest, ThePrinterInformationWithoutAPrinter)
{
    const QString before = Style().Pars;
    Drive(3, [&](OptionsForm& f) {
        uitest::Click(f.Print().prnInfoButt);
        // The missing printer is reported in the dialog's own text box; the empty message list
        // checked at the end shows that no message box came up.
        EXPECT_EQ(f.Print().prnInfoText.Text(),
                  QStringLiteral("No printer is installed. Add a printer to the system first."));
        uitest::Capture(f, QStringLiteral("options_print_printer"));
        f.MainTab.SetSelectedItem(1);
        uitest::Capture(f, QStringLiteral("options_print_general"));
        uitest::Click(f.CancelButt);
    });
    EXPECT_EQ(Style().Pars, before);
    EXPECT_TRUE(messages_.isEmpty());
    // The text for a present printer is built from made-up facts, so it needs no real one. The
    // sizes are twips divided by 567 and cut to three places: 16838 / 567 is 29.6966..., printed
    // as 29.696.
    PrinterFacts facts;
    facts.Present = true;
    facts.DeviceName = QStringLiteral("Office");
    facts.Quality = 600;
    facts.PageWidth = 11906;
    facts.PageHeight = 16838;
    EXPECT_EQ(PrinterInfoText(facts), QStringLiteral("Printer: Office\r\nPrint quality: 600dpi\r\n\r\n"
                                                     "Page width: 20.998 cm\r\nPage height: 29.696 cm\r\n"));
}

}  // namespace
