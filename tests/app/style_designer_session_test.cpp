// A user lays out report styles: the designer opened from the Editor menu over a database of
// two record types and a grouped style; styles clicked in the tree, the grouped one cloned
// under a typed name and moved up, given two columns, its group lines, page width and
// record-area height dragged, the title's and the summary's pictures clicked, another style
// renamed and a third deleted, the designer closed. The program ends and starts again: the
// file holds the clone at its place with the lines, the width and the height. A style made by
// the designer's New and opened in it from the wizard keeps the edits made before; the first
// style of a database, made by the wizard the designer offers, shows in it once. Inner margins
// pasted into the panel of a text on the example's cards are held to the page margins' bounds.
#include "print_session.h"
#include "user_session.h"

#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/report_model/report_model.h"
#include "platform/ui/menu.h"
#include "reports/report_run.h"
#include "windows/reports/area_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/reports/area_panel.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/print_pages.h"
#include "startup/font_settings.h"
#include "startup/measure_units.h"

#include <QCursor>
#include <QMenu>

#include <cmath>

namespace {

class StyleDesignerSession : public UserSession {
protected:
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("styles.zym"));
        ModelState& m = Model();
        const int32_t orders = m.Forms[0].ID;
        const int32_t field = m.Forms[0].Elements[0].ID;
        int32_t visits = m.DatabaseNow.FormCount;
        CreateDefaultForms(visits);
        ++m.DatabaseNow.FormCount;
        m.Forms[size_t(visits)].Name = QStringLiteral("Visits");
        const int32_t visitsID = m.Forms[size_t(visits)].ID;

        ResetReportTables();
        const int32_t grouped = CreateRS(orders, QStringLiteral("Grouped"));
        CreateRS(visitsID, QStringLiteral("Visit list"));
        CreateRS(orders, QStringLiteral("Plain"));
        ReportStyle& g = ReportTables().Styles[size_t(grouped)];
        SetPar(g.Pars, QStringLiteral("group_by"), QString::number(field));
        SetPar(g.Pars, QStringLiteral("group_line0"), QStringLiteral("450"));
        SetPar(g.Pars, QStringLiteral("group_line1"), QStringLiteral("1000"));
        ReportArea& record = ReportTables().Areas[size_t(*FindAreaIndex(g.AreaIDs[kRecordArea]))];
        record.Height = 1500;
        AddText(record, QStringLiteral("Header text"), 100, 100);
        AddText(record, QStringLiteral("Record line"), 100, 600);
        ReportArea& summary = ReportTables().Areas[size_t(*FindAreaIndex(g.AreaIDs[kSummaryArea]))];
        AddText(summary, QStringLiteral("Total"), 300, 100);
        ReportArea& title = ReportTables().Areas[size_t(*FindAreaIndex(g.AreaIDs[kTitleArea]))];
        AddText(title, QStringLiteral("Orders of the month"), 2000, 200);
        CloseMadeDatabase();
        return path;
    }
    static void AddText(ReportArea& area, const QString& text, int32_t left, int32_t top)
    {
        const int index = area.ElementCount;
        AddElement(area, index);
        ReportElement& e = area.Elements[size_t(index)];
        SetPar(e.Pars, QStringLiteral("text"), text);
        SetPar(e.Pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rDejaVu Sans\r9"));
        e.Left = left;
        e.Top = top;
        e.Width = 2500;
        e.Height = 300;
        ++area.ElementCount;
    }
    static QStringList StyleNames()
    {
        QStringList names;
        for (int32_t s = 0; s < ReportTables().StyleCount; ++s)
            names << ReportTables().Styles[size_t(s)].Name;
        return names;
    }
    static const ReportStyle* StyleNamed(const QString& name)
    {
        for (int32_t s = 0; s < ReportTables().StyleCount; ++s)
            if (ReportTables().Styles[size_t(s)].Name == name)
                return &ReportTables().Styles[size_t(s)];
        return nullptr;
    }
    static bool DesignerWindowShown()
    {
        const ui::Window* w = ui::FindForm(QStringLiteral("AreaForm"));
        return w && w->Visible();
    }
    static void ClickStyle(AreaForm& f, const QString& name)
    {
        const ReportStyle* style = StyleNamed(name);
        ASSERT_TRUE(style);
        uitest::ClickNode(f.TmpList, QStringLiteral("temp") + QString::number(style->ID));
        uitest::Pump();
    }
    // A drag with the pointer: pressed, moved by (dx, dy) twips on the screen, released.
    static void Drag(ui::Control& c, double dx, double dy)
    {
        const QPoint at = c.Widget()->mapToGlobal(QPoint(2, 2));
        QCursor::setPos(at);
        uitest::MouseDown(c, ui::vbLeftButton, 0, 30, 30);
        QCursor::setPos(at + QPoint(int(dx / 15), int(dy / 15)));
        uitest::MouseMove(c, ui::vbLeftButton, 0, 30 + dx, 30 + dy);
        uitest::MouseUp(c, ui::vbLeftButton, 0, 30 + dx, 30 + dy);
        uitest::Pump();
    }
    static void LookAtMenu(AreaForm& f, ui::Menu& menu, const QString& name)
    {
        QMenu* shown = menu.SubMenu();
        shown->popup(f.Widget()->mapToGlobal(QPoint(40, 40)));
        uitest::Pump();
        uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png"));
        shown->hide();
        uitest::Pump();
    }
};

TEST_F(StyleDesignerSession, StylesAreClonedMovedAndLaidOutAndTheFileKeepsThem)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    bool shown = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        shown = true;
        auto& f = static_cast<AreaForm&>(w);
        EXPECT_EQ(w.WindowState(), ui::vbMaximized);
        // The first area of the current form: the grouped style's record area.
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Grouped"));
        ClickStyle(f, QStringLiteral("Visit list"));
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Visit list"));
        ClickStyle(f, QStringLiteral("Plain"));
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Plain"));
        ClickStyle(f, QStringLiteral("Grouped"));
        EXPECT_EQ(f.CurAreaSlot, kRecordArea);
        EXPECT_TRUE(f.GroupPic(0).Visible());
        uitest::Capture(f, QStringLiteral("style_designer_record_area"));
        LookAtMenu(f, f.mnuRS, QStringLiteral("style_designer_menu_styles"));
        LookAtMenu(f, f.mnuEdit, QStringLiteral("style_designer_menu_edit"));
        LookAtMenu(f, f.mnuTools, QStringLiteral("style_designer_menu_tools"));

        AnswerInput(QStringLiteral("Grouped copy"));
        uitest::Click(*f.RSBar.Button(QStringLiteral("clone")));
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Grouped copy"));
        uitest::Click(*f.RSBar.Button(QStringLiteral("up")));
        EXPECT_EQ(StyleNames(), QStringList({"Grouped", "Visit list", "Grouped copy", "Plain"}));

        uitest::ChooseItem(f.RSColCombo, 1);
        // The lower line first, so that the upper one has room below it.
        Drag(f.GroupPic(1), 0, 300);
        Drag(f.GroupPic(0), 0, 150);
        Drag(f.XBorderLab, 1500, 0);
        Drag(f.YBorderLab, 0, 600);
        EXPECT_EQ(f.CurArea.Height, 2100);

        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kTitleArea]), 300, 100);
        EXPECT_EQ(f.CurAreaSlot, kTitleArea);
        uitest::Capture(f, QStringLiteral("style_designer_title_area"));
        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kSummaryArea]), 500, f.OverviewRowH + 200);
        EXPECT_EQ(f.CurAreaSlot, kSummaryArea);
        EXPECT_EQ(f.SelEl, 0);

        ClickStyle(f, QStringLiteral("Visit list"));
        f.RepNameText.SetText(QString());
        uitest::Type(f.RepNameText, QStringLiteral("Visits by day"));
        EXPECT_EQ(f.TmpList.SelectedItem()->Text(), QStringLiteral("Visits by day"));
        ClickStyle(f, QStringLiteral("Plain"));
        answers.push_back(kMsgYes);
        uitest::Click(*f.RSBar.Button(QStringLiteral("delete")));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text, QStringLiteral("Delete the report style \"Plain\" with its areas?"));
        messages.clear();
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Grouped"));

        f.SetWindowState(ui::vbNormal);
        f.Move(0, 0, 3000, 2000);
        uitest::Pump();
        EXPECT_GE(f.BackPic.Width(), 1000);
        EXPECT_GE(f.BackPic.Height(), 1000);
        uitest::Capture(f, QStringLiteral("style_designer_smallest"));
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ui::FindForm(QStringLiteral("AreaForm")));

    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(StyleNames(), QStringList({"Grouped", "Visits by day", "Grouped copy"}));
    const ReportStyle* clone = StyleNamed(QStringLiteral("Grouped copy"));
    const ReportStyle* source = StyleNamed(QStringLiteral("Grouped"));
    ASSERT_TRUE(clone && source);
    EXPECT_EQ(GetPar(clone->Pars, QStringLiteral("group_line0")), QStringLiteral("600"));
    EXPECT_EQ(GetPar(clone->Pars, QStringLiteral("group_line1")), QStringLiteral("1300"));
    EXPECT_EQ(GetPar(clone->Pars, QStringLiteral("width")), QStringLiteral("11500"));
    EXPECT_EQ(GetPar(clone->Pars, QStringLiteral("col_n")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(source->Pars, QStringLiteral("group_line0")), QStringLiteral("450"));
    EXPECT_EQ(GetPar(source->Pars, QStringLiteral("width")), QStringLiteral("10000"));
    const ReportArea& area = ReportTables().Areas[size_t(*FindAreaIndex(clone->AreaIDs[kRecordArea]))];
    EXPECT_EQ(area.Height, 2100);
    EXPECT_EQ(area.ElementCount, 2);
    const ReportArea& old = ReportTables().Areas[size_t(*FindAreaIndex(source->AreaIDs[kRecordArea]))];
    EXPECT_EQ(old.Height, 1500);
    ExpectQuietSession();
}

TEST_F(StyleDesignerSession, AnElementsColourAndFontSetInThePanelAreInTheFileAfterARestart)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    // The system's colour and font dialogs, answered as the user would.
    FontSettings().ColourDialog = [](uint32_t& colour) {
        colour = 0x0000C0;
        return true;
    };
    FontSettings().FontDialog = [](FontDef& font) {
        font.Name = QStringLiteral("DejaVu Serif");
        font.Size = 16;
        font.Bold = true;
        return true;
    };
    bool shown = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        shown = true;
        auto& f = static_cast<AreaForm&>(w);
        ElementPanel& p = *f.Panel;
        ClickStyle(f, QStringLiteral("Grouped"));
        EXPECT_FALSE(p.ElPropList2.Visible());
        // The title's text, picked in the overview.
        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kTitleArea]), 2200, f.OverviewRowH + 300);
        ASSERT_EQ(f.CurAreaSlot, kTitleArea);
        ASSERT_EQ(f.SelEl, 0);
        EXPECT_TRUE(p.ElPropList2.Visible());
        EXPECT_TRUE(p.PubPFrame.Visible());
        EXPECT_EQ(p.taTextText.Text(), QStringLiteral("Orders of the month"));
        uitest::Capture(f, QStringLiteral("style_panel_content"));
        // The text style page: colour and font.
        uitest::ClickCell(p.ElPropList2, 1, 3);
        ASSERT_TRUE(p.PubPFrame4.Visible());
        uitest::Click(p.taColPic);
        uitest::Click(p.taFontButt);
        uitest::Capture(f, QStringLiteral("style_panel_text_style"));
        // The border page: the width slider.
        uitest::ClickCell(p.ElPropList2, 3, 3);
        ASSERT_TRUE(p.PubPFrame5.Visible());
        p.taLineWSlider.SetValue(2);
        uitest::Capture(f, QStringLiteral("style_panel_border"));
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    EXPECT_TRUE(shown);

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportStyle* style = StyleNamed(QStringLiteral("Grouped"));
    ASSERT_TRUE(style);
    const ReportArea& title = ReportTables().Areas[size_t(*FindAreaIndex(style->AreaIDs[kTitleArea]))];
    ASSERT_EQ(title.ElementCount, 1);
    const QString& pars = title.Elements[0].Pars;
    EXPECT_EQ(GetPar(pars, QStringLiteral("col")), QString::number(0x0000C0));
    const FontDef font = TextToFont(GetPar(pars, QStringLiteral("font")));
    EXPECT_EQ(font.Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(font.Size, 16);
    EXPECT_TRUE(font.Bold);
    EXPECT_EQ(GetPar(pars, QStringLiteral("linew")), QStringLiteral("2"));
    ExpectQuietSession();
}

// The wizard's choice to open the new style in the designer, ticked while the designer itself
// runs the wizard: the designer goes on with the new style loaded, and what was edited before
// is kept.
TEST_F(StyleDesignerSession, ANewStyleOpenedInTheDesignerFromItsOwnNewKeepsTheEditsBefore)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    // The arrow keys' step, as the designer's options set it.
    Options().ReportGrid = 60;
    bool wizard = false, stillUp = false;
    int32_t movedTop = 0;
    QString shownName;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        f.RepNameText.SetText(QString());
        uitest::Type(f.RepNameText, QStringLiteral("Renamed"));
        // The record area's text moved lower by a key before the new style is made.
        uitest::ClickAt(f.ViewPic, 300, 600 + 100 - f.ViewTop);
        ASSERT_EQ(f.SelEl, 1);
        const int32_t top = f.CurArea.Elements[1].Top;
        uitest::PressKey(f.ViewPic, 40);
        ASSERT_GT(f.CurArea.Elements[1].Top, top);
        movedTop = f.CurArea.Elements[1].Top;
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shownWizard) {
            auto& wz = static_cast<WizardForm&>(shownWizard);
            ReportStylePage& p = wz.ReportStyle;
            uitest::Click(wz.UseWizOpt0);
            uitest::Click(wz.NextButt);
            ASSERT_TRUE(p.TmpEditCheck.Visible());
            p.tmpNamText.SetText(QString());
            uitest::Type(p.tmpNamText, QStringLiteral("Fresh"));
            uitest::Click(p.TmpEditCheck);
            wizard = true;
            // The program's error window, were it to come up, fails the test and goes.
            WhenShown(QStringLiteral("mErrHandlerForm"), [](ui::Window&) { FailOnErrorWindow(); });
            uitest::Click(wz.FinButt);
        });
        uitest::Click(*f.RSBar.Button(QStringLiteral("new")));
        uitest::Pump();
        stillUp = f.Visible();
        shownName = f.RepNameText.Text();
        uitest::Capture(f, QStringLiteral("style_designer_new_opened_in_it"));
        if (f.Visible())
            uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    uitest::Pump();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(shownName, QStringLiteral("Fresh"));
    EXPECT_FALSE(DesignerWindowShown());
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(StyleNames(), QStringList({"Renamed", "Visit list", "Plain", "Fresh"}));
    const ReportStyle* renamed = StyleNamed(QStringLiteral("Renamed"));
    ASSERT_TRUE(renamed);
    const ReportArea& record = ReportTables().Areas[size_t(*FindAreaIndex(renamed->AreaIDs[kRecordArea]))];
    ASSERT_EQ(record.ElementCount, 2);
    EXPECT_EQ(record.Elements[1].Top, movedTop);
}

// On a database without report styles the designer offers the wizard first; the style it
// makes shows in the designer once, which is not shown again after the user closed it.
TEST_F(StyleDesignerSession, TheFirstStyleOfADatabaseShowsInTheDesignerOnce)
{
    const QString path = CreateDatabase(QStringLiteral("nostyles.zym"));
    ResetReportTables();
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    ASSERT_EQ(ReportTables().StyleCount, 0);
    int shows = 0;
    QString shownName;
    std::function<void(ui::Window&)> closeIt = [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        ++shows;
        shownName = f.RepNameText.Text();
        uitest::Click(f.mnuExit);
        // Were it to come up again, it is counted and closed.
        if (shows < 3)
            WhenShown(QStringLiteral("AreaForm"), closeIt);
    };
    bool wizard = false;
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shownWizard) {
        auto& wz = static_cast<WizardForm&>(shownWizard);
        ReportStylePage& p = wz.ReportStyle;
        uitest::Click(wz.UseWizOpt0);
        uitest::Click(wz.NextButt);
        p.tmpNamText.SetText(QString());
        uitest::Type(p.tmpNamText, QStringLiteral("First"));
        // The user who is offered the designer takes it.
        if (p.TmpEditCheck.Visible())
            uitest::Click(p.TmpEditCheck);
        uitest::Capture(wz, QStringLiteral("style_wizard_first_style"));
        wizard = true;
        WhenShown(QStringLiteral("AreaForm"), closeIt);
        uitest::Click(wz.FinButt);
    });
    answers = {kMsgYes};
    uitest::Click(MainWindow().mnuDesigner(4));
    uitest::Pump(200);
    ASSERT_TRUE(wizard);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shownName, QStringLiteral("First"));
    ASSERT_EQ(messages.size(), 1u);
    messages.clear();
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(StyleNames(), QStringList({"First"}));
}

// Lengths typed into the designer's prompts and boxes, in centimetres: a place far out on the
// page and lengths of three decimals. After a restart each box shows what was typed and the
// file holds it in twips.
TEST_F(StyleDesignerSession, TypedPlacesAndMarginsShowAsTypedAfterARestart)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    Options().MeasureUnit = 0;
    const auto selectHeader = [](AreaForm& f) {
        ClickStyle(f, QStringLiteral("Grouped"));
        ASSERT_EQ(f.CurAreaSlot, kRecordArea);
        uitest::ClickAt(f.ViewPic, 300, 100 + 100 - f.ViewTop);
        ASSERT_EQ(f.SelEl, 0);
    };
    bool set = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        ElementPanel& p = *f.Panel;
        selectHeader(f);
        uitest::ClickCell(p.ElPropList2, 4, 3);
        ASSERT_TRUE(p.ElFixPosCheck.Visible());
        // The two prompts, across and down, answered in turn.
        AnswerInput(QStringLiteral("2000"), {QStringLiteral("0.229")});
        uitest::Click(p.ElFixPosCheck);
        ASSERT_EQ(p.ElFixPosCheck.Value(), ui::vbChecked);
        uitest::ClickCell(p.ElPropList2, 5, 3);
        ASSERT_TRUE(p.PubPFrame6.Visible());
        for (const auto& [box, typed] : {std::pair{0, "0.229"}, {1, "30.002"}}) {
            p.taMarText(box).SetText(QString());
            uitest::Type(p.taMarText(box), QString::fromLatin1(typed));
        }
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& shown) {
            auto& d = static_cast<OptionsForm&>(shown);
            d.Print().marText(0).SetText(QString());
            uitest::Type(d.Print().marText(0), QStringLiteral("0.229"));
            uitest::Click(d.OkButt);
            set = true;
        });
        uitest::Click(f.RepModButt0);
        uitest::Capture(f, QStringLiteral("style_designer_typed_lengths"));
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(set);

    ASSERT_TRUE(QuitAndStartAgain(path));
    Options().MeasureUnit = 0;
    const ReportStyle* style = StyleNamed(QStringLiteral("Grouped"));
    ASSERT_TRUE(style);
    const ReportArea& record = ReportTables().Areas[size_t(*FindAreaIndex(style->AreaIDs[kRecordArea]))];
    const QString& pars = record.Elements[0].Pars;
    EXPECT_EQ(ValD(GetPar(pars, QStringLiteral("absoluteposx"))), 2000.0 * 567);
    EXPECT_EQ(TwipsToUnitText(ValD(GetPar(pars, QStringLiteral("absoluteposx"))), false),
              QStringLiteral("2000"));
    EXPECT_EQ(TwipsToUnitText(ValD(GetPar(pars, QStringLiteral("absoluteposy"))), false),
              QStringLiteral("0.229"));
    QStringList shown;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        ElementPanel& p = *f.Panel;
        selectHeader(f);
        uitest::ClickCell(p.ElPropList2, 5, 3);
        shown << p.taMarText(0).Text() << p.taMarText(1).Text();
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& d) {
            shown << static_cast<OptionsForm&>(d).Print().marText(0).Text();
            uitest::Click(static_cast<OptionsForm&>(d).CancelButt);
        });
        uitest::Click(f.RepModButt0);
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    EXPECT_EQ(shown, QStringList({"0.229", "30.002", "0.229"}));
    ExpectQuietSession();
}

// Inner margins pasted into the boxes of a growing text on the example's cards: what the boxes
// take is what they show and what the element keeps, as for the page margins, and the cards
// print on a few pages each.
class StyleMarginSession : public PrintSession {
protected:
    int32_t CardsPreviewPages()
    {
        int32_t pages = -1;
        WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
            auto& d = static_cast<PrinterForm&>(window);
            for (int i = 0; i < d.TmpCombo.ListCount(); ++i)
                if (d.TmpCombo.List(i) == QLatin1String("Contact cards"))
                    uitest::ChooseItem(d.TmpCombo, i);
            EXPECT_EQ(d.TmpCombo.Text(), QStringLiteral("Contact cards"));
            pages = d.PageCount();
            firstPage = d.Pages()->Page(0).Dump();
            uitest::Capture(d, QStringLiteral("style_margins_preview_%1").arg(++previews));
            uitest::Click(d.CancelButt);
        });
        uitest::Click(MainWindow().mnuPrint);
        return pages;
    }
    // The cards' style clicked in the designer's list of styles.
    static void ClickCards(AreaForm& f)
    {
        for (const ReportStyle& style : ReportTables().Styles)
            if (style.Name == QLatin1String("Contact cards"))
                uitest::ClickNode(f.TmpList, QStringLiteral("temp") + QString::number(style.ID));
        uitest::Pump();
    }
    QString firstPage;  // what the preview's first page draws
    int previews = 0;
};

TEST_F(StyleMarginSession, InnerMarginsTakeWhatThePageMarginsTakeAndTheCardsPrintOnAFewPages)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("example.zym"))));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const int32_t before = CardsPreviewPages();
    ASSERT_GT(before, 0);
    const double most = UnitsToTwips(100);
    bool shown = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        ClickCards(f);
        shown = f.Panel != nullptr;
        ASSERT_TRUE(shown);
        ElementPanel& p = *f.Panel;
        ASSERT_EQ(f.RepNameText.Text(), QStringLiteral("Contact cards"));
        ASSERT_EQ(f.CurAreaSlot, kRecordArea);
        AnswerInput(QStringLiteral("Note"));
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("text")));
        ASSERT_EQ(f.SelEl, f.CurArea.ElementCount - 1);
        uitest::ClickCell(p.ElPropList2, 4, 3);
        ASSERT_TRUE(p.PubPFrame2.Visible());
        uitest::Click(p.VarYCheck);
        uitest::ClickCell(p.ElPropList2, 5, 3);
        ASSERT_TRUE(p.PubPFrame6.Visible());
        const struct {
            int box;
            const char* pasted;
            const char* shown;
            double twips;
        } cases[] = {
            {0, "-99999", "0", 0},
            {1, "2,5", "2.5", UnitsToTwips(2.5)},
            {2, "1e30", "1.30", UnitsToTwips(1.3)},
            {3, "99999999", "100", most},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.pasted);
            ui::TextBox& box = p.taMarText(c.box);
            uitest::Focus(box);
            box.SetText(QString::fromLatin1(c.pasted));
            uitest::Pump();
            EXPECT_EQ(box.Text(), QString::fromLatin1(c.shown));
            const ReportElement& e = f.CurArea.Elements[size_t(f.SelEl)];
            EXPECT_DOUBLE_EQ(ValD(GetPar(e.Pars, QStringLiteral("margin") + QString::number(c.box))),
                             c.twips);
        }
        const ReportElement& e = f.CurArea.Elements[size_t(f.SelEl)];
        // The text's height and its top and bottom margins.
        EXPECT_GE(e.Height, std::floor(most + UnitsToTwips(1.3)));
        EXPECT_LT(e.Height, most + UnitsToTwips(1.3) + 2000);
        uitest::Capture(f, QStringLiteral("style_margins_panel"));
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(shown);
    // Each card now runs over the pages its margin takes, and no further.
    const int32_t after = CardsPreviewPages();
    const int32_t cards = ReportRun().Run.RecordCount;
    ASSERT_GT(cards, 0);
    EXPECT_GT(after, before);
    EXPECT_LE(after, before + cards * int32_t(most / 5000 + 2));
    events.clear();
}

// Top and bottom page margins of 100 units, the most the page setup takes, are more than a
// sheet: the card still prints on its page, with the margins shrunk to leave it room.
TEST_F(StyleMarginSession, PageMarginsTallerThanTheSheetLeaveTheCardOnItsPage)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("example.zym"))));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const int32_t before = CardsPreviewPages();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(firstPage.contains(QLatin1String("Ann Baker")));
    bool set = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        ClickCards(f);
        ASSERT_EQ(f.RepNameText.Text(), QStringLiteral("Contact cards"));
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& shown) {
            auto& d = static_cast<OptionsForm&>(shown);
            for (int i : {2, 3})
                d.Print().marText(i).SetText(QStringLiteral("100"));
            uitest::Capture(d, QStringLiteral("style_margins_page_setup"));
            uitest::Click(d.OkButt);
            set = true;
        });
        uitest::Click(f.RepModButt0);
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(set);
    for (const ReportStyle& s : ReportTables().Styles)
        if (s.Name == QLatin1String("Contact cards"))
            EXPECT_EQ(ValD(GetPar(s.Pars, QStringLiteral("margin3"))), UnitsToTwips(100))
                << "the style keeps them";
    firstPage.clear();
    EXPECT_EQ(CardsPreviewPages(), before);
    EXPECT_TRUE(firstPage.contains(QLatin1String("Ann Baker")));
    events.clear();
}

}  // namespace
