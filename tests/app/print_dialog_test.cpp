// The print dialog's rules, on the program with a club to print: the style offered and
// chosen, the template fields, the preview's zoom, scroll range and place, the preparation's
// tags, the print run's progress and pages, and what happens when printing fails; the
// query-results window's caption, slides, kept records and size.
#include "print_session.h"

#include "reports/renderer_state.h"
#include "reports/report_run.h"
#include "windows/reports/slide_form.h"

#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace {

class PrintDialogTest : public PrintSession {
protected:
    // A style of the form (or another form) with keys; its ID.
    int32_t AddStyle(const QString& name, std::initializer_list<std::pair<const char*, const char*>> keys,
                     int32_t form = 0)
    {
        const int32_t s = MakeListStyle(form ? form : formID, nameField, name, 3000);
        ReportStyle& style = ReportTables().Styles[static_cast<size_t>(s)];
        for (const auto& [k, v] : keys)
            SetPar(style.Pars, QLatin1String(k), QLatin1String(v));
        return style.ID;
    }
    static QStringList Offered(const ui::ComboBox& combo)
    {
        QStringList names;
        for (int i = 0; i < combo.ListCount(); ++i)
            names << combo.List(i);
        return names;
    }
    // The dialog prepared as a print request does it, without showing it.
    PrinterForm& Prepared(const QString& source, int32_t style, bool printNow = false)
    {
        PrinterForm& d = Dialog();
        d.PrintRecord = Model().RecordNow;
        d.Prepare(source, style, printNow);
        return d;
    }
    // The dialog shown on the members, with a second style, "Dense", to choose.
    PrinterForm& ShownWithTwoStyles()
    {
        MakeListStyle(formID, nameField, QStringLiteral("Dense"), 1500);
        PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
        d.Show();
        uitest::Pump();
        return d;
    }
    // The part of the page's image on the screen where neither the scroll bars nor the
    // shadows lie over it, in the image's pixels.
    static QRect ShownPart(PrinterForm& d)
    {
        QWidget* canvas = d.PageImage.Canvas();
        QWidget* top = canvas->window();
        const auto origin = [top](const QWidget* w) { return w->mapTo(top, QPoint(0, 0)); };
        const QPoint at = origin(canvas);
        QRect area(origin(d.BackPic.Canvas()), d.BackPic.Canvas()->size());
        area.setRight(origin(d.VScroll1.Widget()).x() - 1);
        area.setBottom(origin(d.HScroll1.Widget()).y() - 1);
        return (QRect(at, canvas->size()) & area).adjusted(0, 0, -4, -4).translated(-at);
    }
    // Pixels of a and b that differ within the part.
    static int Differing(const QImage& a, const QImage& b, const QRect& part)
    {
        if (a.size() != b.size())
            return -1;
        int differ = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                differ += a.pixel(x, y) != b.pixel(x, y);
        return differ;
    }
    // Pixels of the page on the screen that differ from the page's image, where neither the
    // scroll bars nor the shadows lie over it.
    static int StalePixels(PrinterForm& d)
    {
        QWidget* canvas = d.PageImage.Canvas();
        QWidget* top = canvas->window();
        const QImage screen = top->screen()->grabWindow(top->winId()).toImage();
        if (screen.isNull())
            return -1;
        const QPoint at = canvas->mapTo(top, QPoint(0, 0));
        const QRect shown = ShownPart(d).translated(at);
        const QImage& image = d.PageImage.Image();
        int stale = 0;
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x)
                if (screen.pixel(x, y) != image.pixel(x - at.x(), y - at.y()))
                    ++stale;
        return stale;
    }
    // The window's client area made w × h twips.
    static void SizeClient(ui::Window& window, double w, double h)
    {
        window.Move(window.Left(), window.Top(), w + window.Width() - window.ScaleWidth(),
                    h + window.Height() - window.ScaleHeight());
        uitest::Pump();
        window.Form_Resize();
    }
};

TEST_F(PrintDialogTest, TheStyleAskedForIsChosenWhenItBelongsToTheRecordType)
{
    ASSERT_TRUE(StartInMembers(4));
    const int32_t plain = AddStyle(QStringLiteral("Plain"), {});
    const int32_t first = AddStyle(QStringLiteral("Default 1"), {{"use_by_default", "1"}});
    const int32_t second = AddStyle(QStringLiteral("Default 2"), {{"use_by_default", "1"}});
    const int32_t system = AddStyle(QStringLiteral("System"), {{"is_system", "1"}});
    const int32_t other = AddStyle(QStringLiteral("Other form"), {}, formID + 1000);
    const QStringList usual = {"Members list", "Plain", "Default 1", "Default 2"};
    struct Case {
        const char* what;
        int32_t tag;
        const char* chosen;
        QStringList offered;
    };
    const Case cases[] = {
        {"no style asked: the first default", -1, "Default 1", usual},
        {"a plain style asked", plain, "Plain", usual},
        {"the second default asked", second, "Default 2", usual},
        {"a system style asked is offered",
         system,
         "System",
         {"Members list", "Plain", "Default 1", "Default 2", "System"}},
        {"a style of another record type", other, "Default 1", usual},
        {"a style that does not exist", 987654, "Default 1", usual},
    };
    for (const Case& c : cases) {
        PrinterForm& d = Prepared(QStringLiteral("2"), c.tag);
        EXPECT_EQ(d.TmpCombo.Text(), QLatin1String(c.chosen)) << c.what;
        EXPECT_EQ(Offered(d.TmpCombo), c.offered) << c.what;
        EXPECT_EQ(d.TmpCombo.Tag(), QStringLiteral("-1")) << c.what << ": the tag acts once";
        EXPECT_EQ(d.LastStyleId,
                  ReportTables().Styles[*FindRSIndex(d.TmpCombo.ItemData(d.TmpCombo.ListIndex()))].ID)
            << c.what;
    }
    // The system style built last stays offered when the record type is chosen again.
    PrinterForm& d = Prepared(QStringLiteral("2"), system);
    d.FormCombo_Click();
    EXPECT_EQ(d.TmpCombo.Text(), QStringLiteral("System"));
    EXPECT_EQ(ValD(GetPar(ReportTables().Styles[*FindRSIndex(first)].Pars, QStringLiteral("use_by_default"))),
              1);
}

TEST_F(PrintDialogTest, TemplateFieldsAreOfferedOnceEachAndScrollWhenTheyOverflow)
{
    ASSERT_TRUE(StartInMembers(3));
    ReportStyle& style = ReportTables().Styles[static_cast<size_t>(styleIndex)];
    // One area in two slots gives its fields once.
    style.AreaIDs[kSummaryArea] = style.AreaIDs[kTitleArea];
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    EXPECT_EQ(d.TemplateFieldCount(), 1);
    EXPECT_EQ(d.addText(0).Tag(), QStringLiteral("3   1")) << "slot, three blanks, position";
    EXPECT_TRUE(d.addUpdateButt.Visible());

    // Ten fields in a frame 4,000 twips high: overflow 3,475, the scroll bar's maximum 6.
    ReportArea& title = AreaOf(style, kTitleArea);
    for (int i = 0; i < 9; ++i)
        AddReportElement(title, kReportSpecial, 0, 800 + 300 * i, 3000,
                         {{"spec", QStringLiteral("0")}, {"specname", QStringLiteral("F%1").arg(i)}});
    d.Show();
    d.TmpCombo_Click();
    ASSERT_EQ(d.TemplateFieldCount(), 10);
    SizeClient(d, 13000, d.Frame3.Top() + 4000 + 100);
    d.Form_Resize();
    ASSERT_NEAR(d.Frame3.Height(), 4000, 15);
    ASSERT_DOUBLE_EQ(d.addUpdateButt.Height(), 375);
    EXPECT_TRUE(d.addScroll.Visible());
    EXPECT_EQ(d.addScroll.Max(), 6);
    d.addScroll.SetValue(2);
    EXPECT_DOUBLE_EQ(d.addText(3).Top(), 300 + 600 * 3 - 1200);
    uitest::Capture(d, QStringLiteral("print_dialog_fields"));

    // More than 256: the rest are not offered.
    for (int i = 0; i < 300; ++i)
        AddReportElement(title, kReportSpecial, 0, 0, 100, {{"spec", QStringLiteral("0")}});
    d.TmpCombo_Click();
    EXPECT_EQ(d.TemplateFieldCount(), PrinterForm::kMaxTemplateFields);
    d.Hide();
}

TEST_F(PrintDialogTest, ThePreviewZoomsScrollsAndCentresAsItsRulesSay)
{
    ASSERT_TRUE(StartInMembers(12));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    d.Show();
    uitest::Pump();
    ASSERT_GE(d.PageCount(), 2);
    const double pageWidth = d.PageImage.Width() * 5 / 3;
    EXPECT_EQ(d.ZoomLevel, 2) << "60 % after loading";
    // Zoom limits.
    d.ZoomLevel = 0;
    d.ApplyZoom();
    EXPECT_FALSE(d.ScMinusButt.Enabled());
    EXPECT_TRUE(d.ScPlusButt.Enabled());
    d.ZoomLevel = 4;
    d.ApplyZoom();
    EXPECT_TRUE(d.ScMinusButt.Enabled());
    EXPECT_FALSE(d.ScPlusButt.Enabled());
    EXPECT_NEAR(d.PageImage.Width(), pageWidth, 15);

    // At 100 % the page is 2,000 twips wider than the area: maximum 7, left 500 .. -3,000.
    struct Case {
        const char* what;
        double areaMinusPage;  // BackPic's width less the page's
        int value;
        int max;
        double left;  // NAN: centred
    };
    const Case cases[] = {
        {"2,000 wider, at the start", -2000, 0, 7, 500},
        {"2,000 wider, at the end", -2000, 7, 7, -3000},
        {"500 narrower (a pixel less)", 490, 0, 2, 500},
        {"3,000 narrower: centred", 3000, 0, 0, NAN},
    };
    for (const Case& c : cases) {
        SizeClient(d, d.PageImage.Width() + c.areaMinusPage + 3960 + 100, 9000);
        d.ApplyZoom();
        EXPECT_NEAR(d.BackPic.Width() - d.PageImage.Width(), c.areaMinusPage, 16) << c.what;
        EXPECT_EQ(d.HScroll1.Max(), c.max) << c.what;
        d.HScroll1.SetValue(c.value);
        const double left =
            std::isnan(c.left) ? (d.BackPic.Width() - d.PageImage.Width() - d.VScroll1.Width()) / 2 : c.left;
        EXPECT_NEAR(d.PageImage.Left(), left, 16) << c.what;
        // The shadows overlap the page by 20 and stand out 50.
        EXPECT_NEAR(d.ShadowX.Left(), d.PageImage.Left() + d.PageImage.Width() - 20, 16) << c.what;
        EXPECT_NEAR(d.ShadowX.Top(), d.PageImage.Top() + 50, 16) << c.what;
        EXPECT_NEAR(d.ShadowY.Top(), d.PageImage.Top() + d.PageImage.Height() - 20, 16) << c.what;
        EXPECT_NEAR(d.ShadowY.Width(), d.PageImage.Width(), 16) << c.what;
    }
    // Cancel keeps the zoom for the next request; the close box loads the dialog anew at 60 %.
    uitest::Click(d.CancelButt);
    EXPECT_EQ(Prepared(QStringLiteral("2"), styleID).ZoomLevel, 4);
    Dialog().Show();
    uitest::CloseBox(Dialog());
    uitest::Pump();
    EXPECT_EQ(Prepared(QStringLiteral("2"), styleID).ZoomLevel, 2);
}

// The page is painted into the preview box itself: what it shows stays the page it names
// through page turns, zoom steps, a new size of the window, hiding and showing, a new build;
// and what reaches the screen is that image, also where the scroll bars came to lie over it.
TEST_F(PrintDialogTest, ThePreviewShowsThePageItNamesWhateverHappenedBefore)
{
    ASSERT_TRUE(StartInMembers(12));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    d.Show();
    uitest::Pump();
    ASSERT_GE(d.PageCount(), 2);
    const QImage first = d.PageImage.Image().copy();
    const QRect firstShown = ShownPart(d);
    ASSERT_FALSE(first.isNull());
    // Not a blank page.
    QImage blank(first.size(), first.format());
    blank.fill(Qt::white);
    EXPECT_GT(Differing(first, blank, firstShown), 0);
    EXPECT_EQ(StalePixels(d), 0);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool samePage;
    };
    const Step steps[] = {
        {"the next page", [&] { uitest::Click(d.PageButt3); }, false},
        {"back to the first", [&] { uitest::Click(d.PageButt1); }, true},
        {"zoom in and out",
         [&] {
             uitest::Click(d.ScPlusButt);
             uitest::Click(d.ScMinusButt);
         },
         true},
        {"the window made smaller", [&] { SizeClient(d, 9000, 6000); }, true},
        {"the window made larger", [&] { SizeClient(d, 14000, 10000); }, true},
        {"hidden and shown",
         [&] {
             d.Hide();
             uitest::Pump();
             d.Show();
         },
         true},
        {"built again", [&] { d.TmpCombo_Click(); }, true},
    };
    for (const Step& s : steps) {
        s.act();
        uitest::Pump();
        // Compared where the page is shown now and was shown at first: only that part of
        // the page need be painted.
        const QImage now = d.PageImage.Image();
        EXPECT_EQ(Differing(now, first, ShownPart(d) & firstShown) == 0, s.samePage) << s.what;
        EXPECT_EQ(StalePixels(d), 0) << s.what;
        EXPECT_EQ(d.PageLab.Caption(), QStringLiteral("%1/%2").arg(s.samePage ? 1 : 2).arg(d.PageCount()))
            << s.what;
    }
    d.Hide();
}

// A page larger than the area is painted where it is shown, and the rest as it comes into
// view: the pixels are those of the whole page painted at once.
TEST_F(PrintDialogTest, APageLargerThanTheAreaIsPaintedAsItComesIntoView)
{
    ASSERT_TRUE(StartInMembers(12));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    d.Show();
    uitest::Pump();
    ASSERT_GE(d.PageCount(), 2);
    uitest::Click(d.ScPlusButt);
    uitest::Click(d.ScPlusButt);
    ASSERT_EQ(d.ZoomLevel, 4);
    SizeClient(d, 9000, 6000);
    // A small area: less than the page is painted. Each view is compared with the whole page
    // at the end: painted whole first, the page would be shown from it.
    ASSERT_GT(d.VScroll1.Max(), 0);
    ASSERT_GT(d.HScroll1.Max(), 0);
    EXPECT_EQ(StalePixels(d), 0);
    struct Seen {
        const char* what;
        QImage image;
        QRect shown;
    };
    std::vector<Seen> seen{{"the part shown first", d.PageImage.Image().copy(), ShownPart(d)}};
    // Scrolled down, then right, to the end: what comes into view is the whole page's.
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a step down", [&] { d.VScroll1.SetValue(1); }},
        {"to the bottom", [&] { d.VScroll1.SetValue(d.VScroll1.Max()); }},
        {"to the right end", [&] { d.HScroll1.SetValue(d.HScroll1.Max()); }},
        {"back to the top", [&] { d.VScroll1.SetValue(0); }},
    };
    for (const Step& s : steps) {
        s.act();
        uitest::Pump();
        seen.push_back({s.what, d.PageImage.Image().copy(), ShownPart(d)});
        EXPECT_EQ(StalePixels(d), 0) << s.what;
    }

    // An area that holds the whole page at 100 %: the whole page is painted.
    SizeClient(d, d.PageImage.Width() + 3960 + 3000, d.PageImage.Height() + 4000);
    uitest::Click(d.PageButt3);
    uitest::Click(d.PageButt1);
    uitest::Pump();
    ASSERT_EQ(d.VScroll1.Max(), 0);
    const QImage whole = d.PageImage.Image().copy();
    QImage blank(whole.size(), whole.format());
    blank.fill(Qt::white);
    EXPECT_GT(Differing(whole, blank, whole.rect()), 0);
    EXPECT_EQ(StalePixels(d), 0);
    EXPECT_GT(Differing(seen.front().image, whole, whole.rect()), 0) << "the first view painted only a part";
    for (const Seen& s : seen)
        EXPECT_EQ(Differing(s.image, whole, s.shown), 0) << s.what;
    d.Hide();
}

// Choosing a style builds the report once: the wait panel is painted while it is built, and
// the page once it is, not once for each step of the build.
TEST_F(PrintDialogTest, AStyleChosenPaintsThePanelAndThenThePageOnce)
{
    ASSERT_TRUE(StartInMembers(12));
    PrinterForm& d = ShownWithTwoStyles();
    ASSERT_GE(d.TmpCombo.ListCount(), 2);
    struct Paints : QObject {
        std::map<const QObject*, int> count;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++count[o];
            return false;
        }
    };
    for (const int pick : {1, 0, 1}) {
        Paints paints;
        QWidget* page = d.PageImage.Canvas();
        page->installEventFilter(&paints);
        d.PWPic.Widget()->installEventFilter(&paints);
        const QImage before = d.PageImage.Image().copy();
        uitest::ChooseItem(d.TmpCombo, pick);
        uitest::Pump();
        EXPECT_EQ(paints.count[page], 1) << d.TmpCombo.Text().toStdString();
        EXPECT_EQ(paints.count[d.PWPic.Widget()], 1) << d.TmpCombo.Text().toStdString();
        EXPECT_FALSE(d.PWPic.Visible());
        EXPECT_TRUE(d.TmpCombo.Enabled());
        EXPECT_NE(d.PageImage.Image(), before) << d.TmpCombo.Text().toStdString();
        page->removeEventFilter(&paints);
        d.PWPic.Widget()->removeEventFilter(&paints);
    }
    d.Hide();
}

// A page that comes back as it was painted before (the same report built again, a style
// chosen again, a zoom step back) is shown as it was painted; a page that changed in
// anything it shows is painted anew.
TEST_F(PrintDialogTest, APageShownBeforeIsKeptAndAChangedPageIsPaintedAgain)
{
    ASSERT_TRUE(StartInMembers(12));
    PrinterForm& d = ShownWithTwoStyles();
    ASSERT_GE(d.TmpCombo.ListCount(), 2);
    ASSERT_EQ(d.TmpCombo.Text(), QStringLiteral("Members list"));
    const QImage first = d.PageImage.Image().copy();
    const QRect shown = ShownPart(d);
    const QString painted = uitest::Capture(d, QStringLiteral("print_dialog_painted"));
    struct Step {
        const char* what;
        std::function<void()> act;
        bool painted;
        bool asFirst;  // the page shows as at first
    };
    const Step steps[] = {
        {"built again", [&] { d.TmpCombo_Click(); }, false, true},
        {"another style", [&] { uitest::ChooseItem(d.TmpCombo, 1); }, true, false},
        {"the first style again", [&] { uitest::ChooseItem(d.TmpCombo, 0); }, false, true},
        {"zoomed in", [&] { uitest::Click(d.ScPlusButt); }, true, false},
        {"zoomed out again", [&] { uitest::Click(d.ScMinusButt); }, false, true},
        {"the next page and back",
         [&] {
             uitest::Click(d.PageButt3);
             uitest::Click(d.PageButt1);
         },
         true, true},
        {"the template field typed and applied",
         [&] {
             uitest::Focus(d.addText(0));
             uitest::PressKey(d.addText(0), 'A', kCtrl);
             uitest::Type(d.addText(0), QStringLiteral("final"));
             uitest::Click(d.addUpdateButt);
         },
         true, false},
        {"the template field back as it was",
         [&] {
             uitest::PressKey(d.addText(0), 'A', kCtrl);
             uitest::Type(d.addText(0), QStringLiteral("draft"));
             uitest::Click(d.addUpdateButt);
         },
         false, true},
    };
    for (const Step& s : steps) {
        const int64_t before = d.PagesPainted();
        s.act();
        uitest::Pump();
        // The next page was painted, the first one only shown again.
        EXPECT_EQ(d.PagesPainted() - before, s.painted ? 1 : 0) << s.what;
        EXPECT_EQ(Differing(d.PageImage.Image(), first, ShownPart(d) & shown) == 0, s.asFirst) << s.what;
        EXPECT_EQ(StalePixels(d), 0) << s.what;
    }
    // The preview showing the kept page looks as it did with the page painted (the text
    // cursor stands in the template field now).
    const QString kept = uitest::Capture(d, QStringLiteral("print_dialog_kept"));
    QWidget* area = d.BackPic.Canvas();
    const QRect preview(area->mapTo(area->window(), QPoint(0, 0)), area->size());
    ASSERT_FALSE(preview.isEmpty());
    EXPECT_EQ(QImage(kept).copy(preview), QImage(painted).copy(preview));
    d.Hide();

    // A record of the page changed by the user: the page is painted with the new name.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Member 1"), nameElement));
    ASSERT_TRUE(TypeOver(nameElement, QStringLiteral("Member One")));
    const int64_t before = d.PagesPainted();
    Prepared(QStringLiteral("2"), styleID).Show();
    uitest::Pump();
    ASSERT_EQ(d.TmpCombo.Text(), QStringLiteral("Members list"));
    EXPECT_TRUE(d.Pages()->Page(0).FindText(QStringLiteral("Member One")));
    EXPECT_EQ(d.PagesPainted() - before, 1);
    EXPECT_GT(Differing(d.PageImage.Image(), first, ShownPart(d) & shown), 0);
    EXPECT_EQ(StalePixels(d), 0);
    d.Hide();
}

TEST_F(PrintDialogTest, AOnePageReportHasNoPagingAndNoRecordsShowTheMessage)
{
    ASSERT_TRUE(StartInMembers(1));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    EXPECT_EQ(d.PageLab.Caption(), QStringLiteral("1/1"));
    for (ui::CommandButton* b : {&d.PageButt1, &d.PageButt2, &d.PageButt3, &d.PageButt4})
        EXPECT_FALSE(b->Enabled()) << b->Name().toStdString();
    EXPECT_TRUE(d.PrintButt(0).Enabled());
    // A folder without records: the message, nothing to page, zoom or print.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    d.Prepare(QStringLiteral("2"), styleID, false);
    EXPECT_EQ(d.PageCount(), 0);
    EXPECT_TRUE(d.AlertLab.Visible());
    EXPECT_EQ(d.AlertLab.Caption(), GetText(1515, 0));
    EXPECT_FALSE(d.PrintButt(0).Enabled());
    EXPECT_FALSE(d.PdfButt.Enabled());
    EXPECT_FALSE(d.PageButt3.Enabled());
    EXPECT_FALSE(d.ScPlusButt.Enabled());
    d.Show();
    uitest::Pump();
    for (ui::CommandButton* b : {&d.PageButt1, &d.PageButt2, &d.PageButt3, &d.PageButt4, &d.PrintButt(0)})
        EXPECT_FALSE(b->Button()->isEnabled()) << b->Name().toStdString();
    uitest::Capture(d, QStringLiteral("print_dialog_message"));
    d.Hide();
}

TEST_F(PrintDialogTest, APreparationReadsItsTagsAndPrintsAtOnceOnlyWhenAsked)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    ASSERT_TRUE(StartInMembers(5, 7000));
    PrinterForm& d = Dialog();
    // Tags that are not numbers: the default record source and style.
    d.PrintRecord = Model().RecordNow;
    d.WhereCombo.SetTag(QStringLiteral("x;y"));
    d.TmpCombo.SetTag(QStringLiteral("abc"));
    d.PrintButt(0).SetTag(QStringLiteral("no"));
    d.actText.SetText(QStringLiteral("token 1"));
    bool has3 = false;
    for (int i = 0; i < d.WhereCombo.ListCount(); ++i)
        has3 = has3 || d.WhereCombo.ItemData(i) == 3;
    EXPECT_EQ(d.WhereCombo.ItemData(d.WhereCombo.ListIndex()), has3 ? 3 : d.WhereCombo.ItemData(0));
    EXPECT_EQ(d.RecordSourceText, QStringLiteral("y"));

    // Print at once: all pages, progress by the page, the tag emptied.
    const QString out = dir.filePath(QStringLiteral("at_once.pdf"));
    draw::ThePrinter().SetOutputFile(out);
    std::vector<int32_t> progress;
    auto shown = ReportPagesCalls().ShowPrintProgress;
    ReportPagesCalls().ShowPrintProgress = [&](int32_t p) {
        progress.push_back(p);
        return shown(p);
    };
    int64_t clock = 0;
    ReportPagesCalls().MonotonicMs = [&] { return clock += 1000; };
    PrinterForm& at = Prepared(QStringLiteral("2"), styleID, false);
    const int32_t pages = at.PageCount();
    ASSERT_GE(pages, 2);
    progress.clear();
    at.Prepare(QStringLiteral("2"), styleID, true);
    std::vector<int32_t> opened;
    for (int32_t p : progress)
        if (p < 100)
            opened.push_back(p);
    // The build shows 0, 25 and 50 (the run its own steps between) and 99; then the print
    // shows each page's share before it is drawn.
    std::vector<int32_t> printing;
    for (int32_t p = 0; p < pages; ++p)
        printing.push_back(int32_t(std::nearbyint(double(p) / pages * 100)));
    ASSERT_GE(opened.size(), printing.size() + 4);
    EXPECT_EQ(std::vector<int32_t>(opened.begin(), opened.begin() + 3), (std::vector<int32_t>{0, 25, 50}));
    EXPECT_EQ(std::vector<int32_t>(opened.end() - pages, opened.end()), printing);
    EXPECT_EQ(*(opened.end() - pages - 1), 99);
    EXPECT_EQ(printing, (std::vector<int32_t>{0, 33, 67}));
    EXPECT_EQ(PdfPages(out), pages) << "a new page between the pages, none after the last";
    EXPECT_TRUE(at.PrintButt(0).Tag().isEmpty());
    EXPECT_FALSE(at.Visible());
    EXPECT_EQ(at.CurrentPage(), 0) << "the preview stays on its page";

    // The page shown: that page alone.
    QFile::remove(out);
    at.PrintOpt(1).SetValue(true);
    at.PageButt_Click(3);
    at.PrintButt_Click(0);
    EXPECT_EQ(PdfPages(out), 1);
    EXPECT_EQ(at.CurrentPage(), 1);
    at.PrintOpt(0).SetValue(true);

    // The three lists hidden for one request.
    at.HideChoiceFrame = true;
    at.Prepare(QStringLiteral("2"), styleID, false);
    EXPECT_FALSE(at.Frame1.Visible());
    EXPECT_DOUBLE_EQ(at.Frame2.Top(), 120);
    EXPECT_FALSE(at.HideChoiceFrame);
    at.Prepare(QStringLiteral("2"), styleID, false);
    EXPECT_TRUE(at.Frame1.Visible()) << "the next request shows them again";
    EXPECT_GT(at.Frame2.Top(), at.Frame1.Top() + at.Frame1.Height() - 1);
}

TEST_F(PrintDialogTest, APreparationKeepsTheCopiesOfTheStylesAndCountsItsOwn)
{
    ASSERT_TRUE(StartInMembers(2));
    QString& pars = ReportTables().Styles[static_cast<size_t>(styleIndex)].Pars;
    SetPar(pars, QStringLiteral("prn_copies"), QStringLiteral("3"));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    EXPECT_EQ(GetPar(pars, QStringLiteral("prn_copies")), QStringLiteral("3"));
    EXPECT_EQ(d.Copies, 1);
}

TEST_F(PrintDialogTest, APrinterFailingMidJobAbortsItAndSaysSo)
{
    ASSERT_TRUE(StartInMembers(9, 7000));
    draw::ThePrinter().SetOutputFile(dir.filePath(QStringLiteral("fails.pdf")));
    int newPages = 0;
    // The printer takes the first page and refuses the next one.
    PrintPagesSeam() = [&](ReportPages& pages, int32_t first, int32_t last) {
        for (int32_t p = first; p <= last; ++p) {
            pages.Page(p);
            if (p > first && ++newPages == 1)
                return false;
        }
        return true;
    };
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    messages.clear();
    d.PrintButt_Click(0);
    EXPECT_EQ(newPages, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(767, 0));
    EXPECT_TRUE(Troubles().contains(QStringLiteral("not printed"))) << Troubles().toStdString();
    EXPECT_FALSE(ReportBusy());
    EXPECT_FALSE(d.Working()) << "the wait panel is gone";
    events.clear();
}

TEST_F(PrintDialogTest, ARequestWhileAReportIsBusyIsRefused)
{
    ASSERT_TRUE(StartInMembers(2));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    const QString shown = d.actText.Text();
    {
        ReportBusyScope busy;
        ActionContext context;
        PrintAutomatic(context, Model().RecordNow, QStringLiteral("2"), styleID, 1);
        QString source = QStringLiteral("2"), title;
        EXPECT_FALSE(SlideFormWindow().InitPrint(styleID, QStringLiteral("summary"), source, title));
    }
    EXPECT_EQ(d.actText.Text(), shown) << "no new preparation";
    EXPECT_EQ(Troubles().count(QStringLiteral("refused")), 2) << Troubles().toStdString();
    events.clear();
}

TEST_F(PrintDialogTest, WhatWasTypedIsWhatIsPrinted)
{
    ASSERT_TRUE(StartInMembers(3));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    ASSERT_EQ(d.TemplateFieldCount(), 1);
    d.addText(0).SetText(QStringLiteral("Typed, no Enter"));
    // The preview waits for Enter or the update button ...
    EXPECT_FALSE(d.Pages()->Page(0).Dump().contains(QStringLiteral("Typed, no Enter")));
    // ... the PDF does not.
    const QString pdf = dir.filePath(QStringLiteral("typed.pdf"));
    uitest::FileDialogAnswers save({pdf});
    d.PdfButt_Click();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(d.Pages()->Page(0).Dump().contains(QStringLiteral("Typed, no Enter")));
}

TEST_F(PrintDialogTest, BadPathsAndVanishedStylesAreTold)
{
    ASSERT_TRUE(StartInMembers(3));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    // A PDF path that cannot be written: the message, nothing written.
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    {
        uitest::FileDialogAnswers save({bad});
        messages.clear();
        d.PdfButt_Click();
    }
    EXPECT_FALSE(QFile::exists(bad));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("out.pdf"))) << messages[0].Text.toStdString();
    // The style deleted between the runs.
    DeleteRS(styleIndex);
    messages.clear();
    d.TmpCombo_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(558, 0));
    EXPECT_EQ(d.PageCount(), 0);
    EXPECT_FALSE(d.PrintButt(0).Enabled());
    EXPECT_FALSE(d.Working());
}

// --- the query-results window ---

TEST_F(PrintDialogTest, TheResultsWindowIsCaptionedByTheKindOfItsSource)
{
    ASSERT_TRUE(StartInMembers(2));
    const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    Model().RecordNow.ID = -1;
    struct Case {
        const char* source;
        QString caption;  // empty: the time
    };
    const Case cases[] = {
        {"1 ", QString()},
        {"2 ", QStringLiteral("Members")},
        {"3", GetText(3990, 3)},
        {"4", QStringLiteral("Query Results")},
        {"6", QStringLiteral("Query Results")},
        {"5 - members_var", QStringLiteral("members_var")},
        {"9", QString()},
        {"x", QString()},
    };
    for (const Case& c : cases) {
        const QString title = ResultsTitle(QLatin1String(c.source));
        if (c.caption.isEmpty())
            EXPECT_TRUE(time.match(title).hasMatch()) << c.source << ": " << title.toStdString();
        else
            EXPECT_EQ(title, c.caption) << c.source;
    }
}

TEST_F(PrintDialogTest, SlidesWrapAroundAndRefreshesKeepTheFirstRunsRecords)
{
    ASSERT_TRUE(StartInMembers(9, 7000));
    SlideForm& r = SlideFormWindow();
    QString source = QStringLiteral("2");
    QString title;
    ASSERT_TRUE(r.InitPrint(styleID, QStringLiteral("slide"), source, title));
    EXPECT_EQ(r.Caption(), QStringLiteral("Members"));
    const int32_t pages = ReportRun().Run.PageCount;
    ASSERT_GE(pages, 2);
    ASSERT_TRUE(r.ShowResultsPage(pages, false));
    EXPECT_EQ(r.SlidePage, 0) << "past the last: the first";
    ASSERT_TRUE(r.ShowResultsPage(-1, false));
    EXPECT_EQ(r.SlidePage, pages - 1) << "before the first: the last";
    EXPECT_EQ(r.KeptRecordCount, 9);
    // Records added later are not shown by a refresh.
    AddRecords(Model().RootNow.ID, formID, {{{nameField, QStringLiteral("Late")}}});
    r.mnuRefresh_Click();
    EXPECT_EQ(ReportRun().Run.RecordCount, 9);
    r.Unload();
}

TEST_F(PrintDialogTest, TheSummaryWindowIsSizedToItsArea)
{
    ASSERT_TRUE(StartInMembers(3));
    SlideForm& r = SlideFormWindow();
    QString source = QStringLiteral("2");
    QString title = QStringLiteral("Sums");
    ASSERT_TRUE(r.InitPrint(styleID, QStringLiteral("summary"), source, title));
    EXPECT_EQ(r.Caption(), QStringLiteral("Sums"));
    const double expected = std::min(r.PageHeight + r.BorderHeight + 10 * 15, 0.8 * ui::ScreenHeight());
    EXPECT_NEAR(r.Height(), expected, 16);
    EXPECT_NEAR(r.PageHeight, r.OutPic.Height(), 1);
    // A missing style: the message, not shown.
    DeleteRS(styleIndex);
    messages.clear();
    EXPECT_FALSE(r.ShowResultsPage(0, false));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(558, 0));
    r.Unload();
}

TEST_F(PrintDialogTest, TheLongSheetScrollsToItsEnd)
{
    ASSERT_TRUE(StartInMembers(400, 600));
    SlideForm& r = SlideFormWindow();
    QString source = QStringLiteral("2");
    QString title;
    ASSERT_TRUE(r.InitPrint(styleID, QStringLiteral("report"), source, title));
    // 400 records of 600 twips: far more than 100 steps of 600.
    EXPECT_GT(r.SheetHeight, 400 * 600 - 1);
    EXPECT_GT(r.VScroll1.Max(), 100);
    r.VScroll1.SetValue(r.VScroll1.Max());
    EXPECT_LT(r.OutPic.Height(), 20000) << "the view, not a picture of the whole sheet";
    r.Show();
    uitest::Pump();
    uitest::Capture(r, QStringLiteral("results_report_end"));
    r.Unload();
}

TEST_F(PrintDialogTest, TheQuickPrintCutsTheLongSheetIntoPages)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    ASSERT_TRUE(StartInMembers(60, 600));
    SlideForm& r = SlideFormWindow();
    QString source = QStringLiteral("2");
    QString title = QStringLiteral("All members");
    ASSERT_TRUE(r.InitPrint(styleID, QStringLiteral("report"), source, title));
    // Without a printer: the message, nothing printed.
    messages.clear();
    r.mnuPrint_Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(767, 0));
    // Into a file: 60 records of 600 twips and the caption do not fit one page.
    const QString out = dir.filePath(QStringLiteral("quick.pdf"));
    draw::ThePrinter().SetOutputFile(out);
    messages.clear();
    r.mnuPrint_Click();
    EXPECT_TRUE(messages.empty());
    const int pages = PdfPages(out);
    EXPECT_GE(pages, 3);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    text.waitForFinished(20000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("All members")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Member 60"))) << "the last record is printed";
    EXPECT_TRUE(printed.contains(QStringLiteral("End of the list")));
    // The window shows its own run again.
    EXPECT_EQ(ReportRun().Run.RecordCount, 60);
    r.Unload();
}

TEST_F(PrintDialogTest, AnEmptyQuickPrintSaysThereIsNothingToPrint)
{
    ASSERT_TRUE(StartInMembers(3));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
    for (const char* mode : {"slide", "print"}) {
        SlideForm& r = SlideFormWindow();
        QString source = QStringLiteral("2");
        QString title = QStringLiteral("Nobody");
        ASSERT_TRUE(r.InitPrint(styleID, QLatin1String(mode), source, title)) << mode;
        ASSERT_EQ(ReportRun().Run.RecordCount, 0) << mode;
        const QString out = dir.filePath(QStringLiteral("empty-%1.pdf").arg(QLatin1String(mode)));
        draw::ThePrinter().SetOutputFile(out);
        messages.clear();
        uitest::Click(r.mnuPrint);
        ASSERT_EQ(messages.size(), 1u) << mode;
        EXPECT_EQ(messages[0].Text.toStdString(), GetText(1515, 0).toStdString()) << mode;
        EXPECT_FALSE(QFile::exists(out)) << mode;
        EXPECT_FALSE(Troubles().contains(QStringLiteral("not printed"))) << mode << Troubles().toStdString();
        r.Unload();
    }
}

TEST_F(PrintDialogTest, TheQuickPrintCarriesARecordTallerThanThePageOnToTheNext)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Records of 40,000 twips: more than two sheets of paper each.
    const int32_t tall = 40000;
    ASSERT_TRUE(StartInMembers(2, tall));
    ReportArea& records = AreaOf(ReportTables().Styles[static_cast<size_t>(styleIndex)], kRecordArea);
    AddReportElement(records, kReportText, 0, tall / 2, 4000,
                     {{"text", QStringLiteral("Middle of the record")}});
    AddReportElement(records, kReportText, 0, tall - 400, 4000,
                     {{"text", QStringLiteral("Foot of the record")}});
    SlideForm& r = SlideFormWindow();
    QString source = QStringLiteral("2");
    QString title = QStringLiteral("Tall members");
    ASSERT_TRUE(r.InitPrint(styleID, QStringLiteral("report"), source, title));
    const QString out = dir.filePath(QStringLiteral("tall.pdf"));
    draw::ThePrinter().SetOutputFile(out);
    messages.clear();
    uitest::Click(r.mnuPrint);
    EXPECT_TRUE(messages.empty());
    EXPECT_GE(PdfPages(out), 6) << "each record over three pages";
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
    text.waitForFinished(20000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(printed.count(QStringLiteral("Member 1")), 1) << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("Member 2")), 1) << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("Middle of the record")), 2) << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("Foot of the record")), 2) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("End of the list")));
    // The last record's foot comes before the summary, on a later sheet than its name.
    const QStringList sheets = printed.split(QChar(12));
    int nameSheet = -1, footSheet = -1, endSheet = -1;
    for (int i = 0; i < sheets.size(); ++i) {
        if (sheets[i].contains(QStringLiteral("Member 2")))
            nameSheet = i;
        if (sheets[i].contains(QStringLiteral("Foot of the record")))
            footSheet = i;
        if (sheets[i].contains(QStringLiteral("End of the list")))
            endSheet = i;
    }
    EXPECT_GT(footSheet, nameSheet);
    EXPECT_GE(endSheet, footSheet);
    PdfToPngs(out, QStringLiteral("quick_print_tall"));
    r.Unload();
}

TEST_F(PrintDialogTest, ThePreviewOfMembersTallerThanThePageShowsEachName)
{
    ASSERT_TRUE(StartInMembers(2, 40000));
    PrinterForm& d = Prepared(QStringLiteral("2"), styleID);
    ASSERT_GE(d.PageCount(), 6);
    QStringList texts;
    for (int p = 0; p < d.PageCount(); ++p)
        texts << d.Pages()->Page(p).Texts();
    EXPECT_EQ(texts.count(QStringLiteral("Member 1")), 1) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("Member 2")), 1) << texts.join(QLatin1Char('|')).toStdString();
}

}  // namespace
