// A user lays out a report style by mouse and prints it: the designer opened from the Editor
// menu on a club with a grouped style; the style cloned; in the clone's record area two
// fields, a text and a figure added, dragged, sized by a handle and by Shift+arrow; the text
// rewritten in the in-place editor and given a colour and a font in the property panel, the
// figure a fill colour and a border width; the fields band-selected and lined up by the
// panel's button, copied and pasted into the title area; the group lines dragged; the designer
// closed. A saved query is printed with the new style into a PDF file, whose pages show the
// elements where they were placed and as they were set; after a restart the file holds the
// style. An element pasted while a band selection is shown is what a delete then takes.
#include "print_session.h"

#include "common/param_string.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "reports/design_marks.h"
#include "windows/reports/area_form.h"
#include "windows/reports/area_panel.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"

#include <QCursor>
#include <QImage>

namespace {

constexpr int kKeyEscape = 27, kKeyRight = 39, kKeyDown = 40, kKeyA = 65, kShift = 1, kCtrl = 2;
// The colours the user picks in the system's colour dialog: the text's and the figure's fill.
constexpr uint32_t kTextColour = 0x0000C0, kFillColour = 0x00A000;
const QString kNewStyle = QStringLiteral("Members laid out");

class StyleEditingSession : public PrintSession {
protected:
    // The club of three members with its list style grouped by the name, and the query.
    QString MakeGroupedClub()
    {
        const QString path = CreateDatabase(QStringLiteral("laidout.zym"));
        const FormDef& form = Model().Forms[0];
        formID = form.ID;
        nameField = form.Elements[0].ID;
        const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
        AddRecords(members, formID,
                   {{{nameField, QStringLiteral("Ann")}},
                    {{nameField, QStringLiteral("Bob")}},
                    {{nameField, QStringLiteral("Cy")}}});
        ResetReportTables();
        styleIndex = MakeListStyle(formID, nameField, QStringLiteral("Members list"), 1500);
        ReportStyle& style = ReportTables().Styles[size_t(styleIndex)];
        SetPar(style.Pars, QStringLiteral("group_by"), QString::number(nameField));
        SetPar(style.Pars, QStringLiteral("group_line0"), QStringLiteral("450"));
        SetPar(style.Pars, QStringLiteral("group_line1"), QStringLiteral("1000"));
        AreaOf(style, kRecordArea).Elements[0].Width = 2500;
        AreaOf(style, kRecordArea).Elements[0].Height = 300;
        RuleCondition any;
        any.FieldID = nameField;
        any.Operator = 5;
        any.Value = QString();
        AddSavedQuery(602, QStringLiteral("Everyone"), formID, members, any, {nameField});
        CloseMadeDatabase();
        return path;
    }
    static const ReportStyle* StyleNamed(const QString& name)
    {
        for (int32_t s = 0; s < ReportTables().StyleCount; ++s)
            if (ReportTables().Styles[size_t(s)].Name == name)
                return &ReportTables().Styles[size_t(s)];
        return nullptr;
    }
    // The field chooser answered with its row at position when it comes up.
    static void ChooseRow(int position)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [position](ui::Window& w) {
            auto& c = static_cast<SelectFieldForm&>(w);
            c.lv2.SelectRow(c.lv2.IndexAt(position));
            uitest::Click(c.OkButt);
        });
    }
    // A press on the page at (x, y) view twips, moves to (x + dx, y + dy), the release there.
    static void DragOnPage(AreaForm& f, double x, double y, double dx, double dy)
    {
        uitest::MouseDown(f.ViewPic, ui::vbLeftButton, 0, x, y);
        uitest::MouseMove(f.ViewPic, ui::vbLeftButton, 0, x + dx / 2, y + dy / 2);
        uitest::MouseMove(f.ViewPic, ui::vbLeftButton, 0, x + dx, y + dy);
        uitest::MouseUp(f.ViewPic, ui::vbLeftButton, 0, x + dx, y + dy);
        uitest::Pump();
    }
    // A control pressed with the pointer over it, the pointer moved by (dx, dy) twips, let go.
    static void DragWithPointer(ui::Control& c, double dx, double dy)
    {
        const QPoint at = c.Widget()->mapToGlobal(QPoint(2, 2));
        QCursor::setPos(at);
        uitest::MouseDown(c, ui::vbLeftButton, 0, 30, 30);
        QCursor::setPos(at + QPoint(int(dx / 15), int(dy / 15)));
        uitest::MouseMove(c, ui::vbLeftButton, 0, 30 + dx, 30 + dy);
        uitest::MouseUp(c, ui::vbLeftButton, 0, 30 + dx, 30 + dy);
        uitest::Pump();
    }
    static const ReportElement& Last(const AreaForm& f)
    {
        return f.CurArea.Elements[size_t(f.CurArea.ElementCount - 1)];
    }
};

TEST_F(StyleEditingSession, AStyleLaidOutByMousePrintsAsPlacedAndStaysInTheFile)
{
    if (!HavePdfTools())
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    const QString path = MakeGroupedClub();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // The grid of 60 twips, shown, which is also the arrow keys' step, as the designer's
    // options set it; every drag ends on it.
    Options().ReportGrid = 60;
    Options().ReportGridShown = true;

    // The system's colour and font dialogs, answered as the user would.
    uint32_t colourAnswer = 0;
    FontSettings().ColourDialog = [&colourAnswer](uint32_t& colour) {
        colour = colourAnswer;
        return true;
    };
    FontSettings().FontDialog = [](FontDef& font) {
        font.Name = QStringLiteral("DejaVu Serif");
        font.Size = 11;
        font.Bold = true;
        return true;
    };

    int32_t figureLeft = 0, figureWidth = 0, figureHeight = 0;
    bool shown = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        shown = true;
        auto& f = static_cast<AreaForm&>(w);
        ASSERT_TRUE(f.Panel);
        ElementPanel& p = *f.Panel;
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Members list"));
        AnswerInput(kNewStyle);
        uitest::Click(*f.RSBar.Button(QStringLiteral("clone")));
        ASSERT_EQ(f.RepNameText.Text(), kNewStyle);
        ASSERT_EQ(f.CurAreaSlot, kRecordArea);
        ASSERT_EQ(f.CurArea.ElementCount, 1);

        // Two fields from the chooser; each new element comes in the middle of the page.
        ChooseRow(0);
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("field")));
        ASSERT_EQ(f.CurArea.ElementCount, 2);
        EXPECT_EQ(Last(f).Kind, kReportField);
        EXPECT_EQ(f.SelEl, 1);
        const ReportElement first = Last(f);
        // Dragged to the left edge, below the name.
        DragOnPage(f, first.Left + 300, first.Top + 150, 300 - first.Left, 780 - first.Top);
        EXPECT_EQ(Last(f).Left, 300);
        EXPECT_EQ(Last(f).Top, 780);
        ChooseRow(1);
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("field")));
        ASSERT_EQ(f.CurArea.ElementCount, 3);
        const ReportElement second = Last(f);
        DragOnPage(f, second.Left + 300, second.Top + 150, 3000 - second.Left, 1080 - second.Top);
        EXPECT_EQ(Last(f).Left, 3000);
        EXPECT_EQ(Last(f).Top, 1080);

        AnswerInput(QStringLiteral("Welcome"));
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("text")));
        ASSERT_EQ(f.CurArea.ElementCount, 4);
        EXPECT_EQ(GetPar(Last(f).Pars, QStringLiteral("text")), QStringLiteral("Welcome"));
        const ReportElement text = Last(f);
        DragOnPage(f, text.Left + 300, text.Top + 150, 6000 - text.Left, 120 - text.Top);
        // Widened by its bottom-right handle for the larger font.
        const int32_t narrow = Last(f).Width;
        DragWithPointer(f.SelPic(3), 1500, 0);
        EXPECT_GE(Last(f).Width, narrow + 1440);

        // Scrolled to bring the text into sight; a double click opens the in-place editor over
        // it, and the user types a new text.
        f.HScroll1.SetValue(std::min(f.HScroll1.Max(), int(Last(f).Left / 500)));
        uitest::DblClickAt(f.ViewPic, Last(f).Left + 150, Last(f).Top + 100 - f.ViewTop);
        ASSERT_TRUE(p.EditText.Visible());
        EXPECT_EQ(p.EditText.Text(), QStringLiteral("Welcome"));
        EXPECT_EQ(p.EditText.Left(), Last(f).Left);
        uitest::PressKey(p.EditText, kKeyA, kCtrl);
        uitest::Type(p.EditText, QStringLiteral("Hello all"));
        EXPECT_EQ(GetPar(Last(f).Pars, QStringLiteral("text")), QStringLiteral("Hello all"));
        EXPECT_EQ(p.taTextText.Text(), QStringLiteral("Hello all"));
        uitest::Capture(f, QStringLiteral("style_editing_session_in_place"));
        uitest::PressKey(p.EditText, kKeyEscape);
        EXPECT_FALSE(p.EditText.Visible());
        f.HScroll1.SetValue(0);

        // The text style page of the panel: a colour and a font from the system's dialogs.
        uitest::ClickCell(p.ElPropList2, 1, 3);
        ASSERT_TRUE(p.PubPFrame4.Visible());
        colourAnswer = kTextColour;
        uitest::Click(p.taColPic);
        uitest::Click(p.taFontButt);
        EXPECT_EQ(GetPar(Last(f).Pars, QStringLiteral("col")), QString::number(kTextColour));
        EXPECT_EQ(TextToFont(GetPar(Last(f).Pars, QStringLiteral("font"))).Name,
                  QStringLiteral("DejaVu Serif"));
        uitest::Capture(f, QStringLiteral("style_editing_session_text_style"));

        // A rectangle, dragged, sized by its bottom-right handle and by Shift+arrows.
        ChooseRow(1);
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("figure")));
        ASSERT_EQ(f.CurArea.ElementCount, 5);
        EXPECT_EQ(GetPar(Last(f).Pars, QStringLiteral("fig_i")), QStringLiteral("1"));
        const ReportElement figure = Last(f);
        DragOnPage(f, figure.Left + 300, figure.Top + 150, 7500 - figure.Left, 600 - figure.Top);
        EXPECT_EQ(Last(f).Left, 7500);
        EXPECT_EQ(Last(f).Top, 600);
        EXPECT_TRUE(f.SelPic(3).Visible());
        // 1,600 × 700 brought to the grid.
        DragWithPointer(f.SelPic(3), 600, 300);
        EXPECT_EQ(Last(f).Width, 1620);
        EXPECT_EQ(Last(f).Height, 720);
        uitest::PressKey(f.ViewPic, kKeyRight, kShift);
        uitest::PressKey(f.ViewPic, kKeyDown, kShift);
        EXPECT_EQ(Last(f).Width, 1680);
        EXPECT_EQ(Last(f).Height, 780);
        figureLeft = Last(f).Left;
        figureWidth = Last(f).Width;
        figureHeight = Last(f).Height;
        // Its fill on the background page, its border width by the slider's keys.
        uitest::ClickCell(p.ElPropList2, 2, 3);
        ASSERT_TRUE(p.PubPFrame3.Visible());
        colourAnswer = kFillColour;
        uitest::Click(p.taColBkPic);
        EXPECT_EQ(GetPar(Last(f).Pars, QStringLiteral("bkcol")), QString::number(kFillColour));
        uitest::ClickCell(p.ElPropList2, 3, 3);
        ASSERT_TRUE(p.PubPFrame5.Visible());
        uitest::PressKey(p.taLineWSlider, kKeyRight);
        uitest::PressKey(p.taLineWSlider, kKeyRight);
        EXPECT_EQ(GetPar(Last(f).Pars, QStringLiteral("linew")), QStringLiteral("3"));
        uitest::Capture(f, QStringLiteral("style_editing_session_border"));
        EXPECT_EQ(Last(f).Width, figureWidth);

        // The two fields in a band, lined up on their left edge.
        DragOnPage(f, 150, 690, 4500 - 150, 1500 - 690);
        ASSERT_TRUE(f.MultiSelShown());
        EXPECT_EQ(f.SelEl, 1);
        EXPECT_EQ(f.CollectReportSelection().size(), 2u);
        // The panel's content page holds the lining-up buttons while several are selected.
        uitest::ClickCell(p.ElPropList2, 0, 3);
        ASSERT_TRUE(p.MultiElFrame.Visible());
        uitest::Capture(f, QStringLiteral("style_editing_session_band"));
        EXPECT_EQ(p.AlignButt2(0).Caption(), QStringLiteral("Left"));
        uitest::Click(p.AlignButt2(0));
        EXPECT_EQ(f.CurArea.Elements[2].Left, f.CurArea.Elements[1].Left);

        // Copied, and pasted into the title area.
        uitest::Click(*f.ElOpBar.Button(QStringLiteral("copy")));
        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kTitleArea]), 9000, f.OverviewRowH + 100);
        ASSERT_EQ(f.CurAreaSlot, kTitleArea);
        const int titleBefore = f.CurArea.ElementCount;
        uitest::Click(*f.ElOpBar.Button(QStringLiteral("paste")));
        EXPECT_EQ(f.CurArea.ElementCount, titleBefore + 2);
        EXPECT_TRUE(f.MultiSelShown());

        // Back in the record area: the group lines.
        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kRecordArea]), 9000, f.OverviewRowH + 1400);
        ASSERT_EQ(f.CurAreaSlot, kRecordArea);
        ASSERT_TRUE(f.GroupPic(1).Visible());
        DragWithPointer(f.GroupPic(1), 0, 300);
        DragWithPointer(f.GroupPic(0), 0, 150);
        uitest::Capture(f, QStringLiteral("style_editing_session_record_area"));
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(shown);
    const ReportStyle* laidOut = StyleNamed(kNewStyle);
    ASSERT_TRUE(laidOut);
    EXPECT_EQ(GetPar(laidOut->Pars, QStringLiteral("group_line1")), QStringLiteral("1300"));
    EXPECT_EQ(GetPar(laidOut->Pars, QStringLiteral("group_line0")), QStringLiteral("600"));

    // Printed with the new style into a PDF file.
    MainForm& w = MainWindow();
    ui::Menu* query = nullptr;
    for (int i : w.mnuRep2.Indexes())
        if (w.mnuRep2(i).Caption() == QLatin1String("Everyone") && w.mnuRep2(i).Visible())
            query = &w.mnuRep2(i);
    ASSERT_NE(query, nullptr);
    uitest::Click(*query);
    ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() == 3; }));
    ASSERT_TRUE(ClickRowWith(w.ReportList, QStringLiteral("Ann")));
    const auto [last, column] = CellWith(w.ReportList, QStringLiteral("Cy"));
    ASSERT_GE(last, 0);
    uitest::ClickCell(w.ReportList, last, column, ui::vbLeftButton, 1);
    uitest::Pump();
    const QString pdf = dir.filePath(QStringLiteral("laidout.pdf"));
    bool printed = false;
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
        printed = true;
        auto& d = static_cast<PrinterForm&>(window);
        int chosen = -1;
        for (int i = 0; i < d.TmpCombo.ListCount(); ++i)
            if (d.TmpCombo.List(i) == kNewStyle)
                chosen = i;
        ASSERT_GE(chosen, 0);
        uitest::ChooseItem(d.TmpCombo, chosen);
        EXPECT_EQ(d.TmpCombo.Text(), kNewStyle);
        const QString page = d.Pages()->Page(0).Dump();
        // The text typed in place, in the font and colour of the panel, beside each member.
        EXPECT_EQ(page.count(QStringLiteral("\"Hello all\" DejaVu Serif 11 bold")), 3) << page.toStdString();
        EXPECT_EQ(page.count(QStringLiteral("Welcome")), 0);
        // The figure's fill, and its border of 3 screen pixels (45 twips, 22 dots of the
        // preview's 720 an inch).
        EXPECT_EQ(page.count(QStringLiteral("fill=00a000")), 3);
        EXPECT_EQ(page.count(QStringLiteral("fill=000000 frame=22")), 3);
        uitest::FileDialogAnswers save({pdf});
        uitest::Click(d.PdfButt);
        uitest::Click(d.CancelButt);
    });
    uitest::Click(w.mnuRepM(2));
    ASSERT_TRUE(printed);
    const QStringList pngs = PdfToPngs(pdf, QStringLiteral("style_editing_session_pdf"));
    ASSERT_FALSE(pngs.isEmpty());
    // The rectangle where it was placed: 50 pixels an inch, the left margin of 900 twips, in the
    // first record area below the title (title, header and sub-header above); the panel's green
    // fill inside the dark border.
    const QImage first(pngs.first());
    ASSERT_FALSE(first.isNull());
    const auto isGreen = [](QColor c) { return c.green() > 130 && c.red() < 60 && c.blue() < 60; };
    const auto isDark = [](QColor c) { return c.green() < 80 && c.red() < 80 && c.blue() < 80; };
    int green = 0, minX = first.width(), maxX = -1, row = -1;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (isGreen(first.pixelColor(x, y))) {
                ++green;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                if (row < 0)
                    row = y + 5;
            }
    ASSERT_GE(row, 0);
    // The border along a row through the first rectangle.
    int outerLeft = minX, outerRight = maxX;
    while (outerLeft > 0 && isDark(first.pixelColor(outerLeft - 1, row)))
        --outerLeft;
    while (outerRight + 1 < first.width() && isDark(first.pixelColor(outerRight + 1, row)))
        ++outerRight;
    // Three members, each with the rectangle: at least its inner area three times.
    const double px = 50.0 / 1440;
    EXPECT_GE(green, 3 * int((figureWidth * px - 6) * (figureHeight * px - 6)));
    EXPECT_NEAR(outerLeft, (900 + figureLeft) * px, 3);
    EXPECT_NEAR(outerRight - outerLeft, figureWidth * px, 3);

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportStyle* kept = StyleNamed(kNewStyle);
    ASSERT_TRUE(kept);
    const ReportArea& record = ReportTables().Areas[size_t(*FindAreaIndex(kept->AreaIDs[kRecordArea]))];
    ASSERT_EQ(record.ElementCount, 5);
    EXPECT_EQ(record.Elements[4].Left, figureLeft);
    EXPECT_EQ(record.Elements[4].Width, figureWidth);
    EXPECT_EQ(GetPar(record.Elements[4].Pars, QStringLiteral("bkcol")), QString::number(kFillColour));
    EXPECT_EQ(GetPar(record.Elements[4].Pars, QStringLiteral("linew")), QStringLiteral("3"));
    const QString& textPars = record.Elements[3].Pars;
    EXPECT_EQ(GetPar(textPars, QStringLiteral("text")), QStringLiteral("Hello all"));
    EXPECT_EQ(GetPar(textPars, QStringLiteral("col")), QString::number(kTextColour));
    const FontDef font = TextToFont(GetPar(textPars, QStringLiteral("font")));
    EXPECT_EQ(font.Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(font.Size, 11);
    EXPECT_TRUE(font.Bold);
    const ReportArea& title = ReportTables().Areas[size_t(*FindAreaIndex(kept->AreaIDs[kTitleArea]))];
    EXPECT_EQ(title.ElementCount, 4);
    const ReportStyle* source = StyleNamed(QStringLiteral("Members list"));
    ASSERT_TRUE(source);
    EXPECT_EQ(ReportTables().Areas[size_t(*FindAreaIndex(source->AreaIDs[kRecordArea]))].ElementCount, 1);
    ExpectQuietSession();
}

// A text copied in the title, both title elements then taken in a band, the copy pasted and
// deleted at once: the pasted copy is the selection, so the delete takes it and the two
// elements before it stay, also after a restart.
TEST_F(StyleEditingSession, AnElementPastedOverABandIsTheOneADeleteTakes)
{
    const QString path = MakeGroupedClub();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    bool shown = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        shown = true;
        auto& f = static_cast<AreaForm&>(w);
        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kTitleArea]), 9000, f.OverviewRowH + 100);
        ASSERT_EQ(f.CurAreaSlot, kTitleArea);
        ASSERT_EQ(f.CurArea.ElementCount, 2);
        const ReportElement title = f.CurArea.Elements[0];
        uitest::ClickAt(f.ViewPic, title.Left + 50, title.Top + 50 - f.ViewTop);
        ASSERT_EQ(f.SelEl, 0);
        uitest::Click(*f.ElOpBar.Button(QStringLiteral("copy")));
        DragOnPage(f, 7000, 1500, -6990, -1490);
        ASSERT_TRUE(f.MultiSelShown());
        ASSERT_EQ(f.CollectReportSelection().size(), 2u);

        uitest::Click(*f.ElOpBar.Button(QStringLiteral("paste")));
        ASSERT_EQ(f.CurArea.ElementCount, 3);
        EXPECT_FALSE(f.MultiSelShown());
        EXPECT_EQ(f.SelEl, 2);
        const std::vector<ReportElement> selection = f.CollectReportSelection();
        ASSERT_EQ(selection.size(), 1u);
        EXPECT_EQ(selection[0].ID, f.CurArea.Elements[2].ID);
        uitest::Capture(f, QStringLiteral("style_editing_session_pasted_over_band"));

        uitest::Click(*f.ElOpBar.Button(QStringLiteral("delete")));
        ASSERT_EQ(f.CurArea.ElementCount, 2);
        EXPECT_EQ(GetPar(f.CurArea.Elements[0].Pars, QStringLiteral("text")), QStringLiteral("The club"));
        EXPECT_EQ(f.CurArea.Elements[1].Kind, kReportSpecial);
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(shown);

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportStyle* kept = StyleNamed(QStringLiteral("Members list"));
    ASSERT_TRUE(kept);
    const ReportArea& title = ReportTables().Areas[size_t(*FindAreaIndex(kept->AreaIDs[kTitleArea]))];
    ASSERT_EQ(title.ElementCount, 2);
    EXPECT_EQ(GetPar(title.Elements[0].Pars, QStringLiteral("text")), QStringLiteral("The club"));
    EXPECT_EQ(title.Elements[1].Kind, kReportSpecial);
    ExpectQuietSession();
}

}  // namespace
