// The style designer's property panel, relative placement, charts and record sources, driven
// through the panel's controls with the dialogs answered: what each control writes into the
// selected element or into every member of a multi-selection, what the panel shows for each
// kind and for damaged values, edges that follow other edges, automatic size, the chart
// settings of a new chart and the record source of a field element.
#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/model/element_kinds.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "platform/draw/recording.h"
#include "platform/uitest/ui_driver.h"
#include "reports/design_marks.h"
#include "reports/element_frame.h"
#include "reports/report_fixture.h"
#include "windows/reports/area_form.h"
#include "windows/reports/area_panel.h"
#include "windows/reports/picture_box_surface.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The value the clear-background button writes into bkcol. The panel disables the button for it,
// and the in-place editor shows it as white.
const QString kNoBack = QStringLiteral("-2147483633");

// Puts elements into the stored record area, opens the form on it and works its controls. Message
// boxes are replaced by a list of texts and dialogs by answers given beforehand, so that no test
// waits for a user. A test follows one order: Put the elements, Open, change f.CurArea where
// needed, select, then click.
class AreaPanelTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The replacement returns at once with 1 and keeps the text, so a test can check which
        // message came and how many there were.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return 1;
        };
        MessageBoxes().Beep = [] {};
        // Unit 0 measures in centimetres here: the distance prompts end in (cm), and a typed 1.5
        // is stored as 850.5 twips, at 567 twips to the centimetre.
        Options().MeasureUnit = 0;
        Options().ReportGridShown = false;
    }
    void TearDown() override
    {
        // The answerers and dialog hooks outlive a single test, and some hold references to a
        // test's local variables or to the fixture. They have to go before the next test runs.
        ResetInputAnswerer();
        ResetChartWizardShower();
        FontSettings().ColourDialog = nullptr;
        FontSettings().FontDialog = nullptr;
        // A test that never opened the form has nothing to unload. The form goes before the base
        // class takes down the report data it was showing.
        if (ui::FindForm(QStringLiteral("AreaForm")))
            AreaFormWindow().Unload();
        ReportTest::TearDown();
    }

    // Loads the record area into the form through the hidden command text, as the rest of the
    // program does. Elements have to be Put before this call. After a later Put the form is opened
    // again, and references set only in f.CurArea are then set afresh.
    AreaForm& Open()
    {
        AreaForm& f = AreaFormWindow();
        // The tag names the area and is in place before the text changes, since the text change is
        // what starts the loading.
        f.actText.SetTag(QString::number(Style().AreaIDs[kRecordArea]));
        // The counter makes each command differ from the one before (cmd1, cmd2), so a second Open
        // is a change of text again and not the same text set twice.
        f.actText.SetText(QStringLiteral("cmd") + QString::number(++token_));
        return f;
    }
    // The stored area of the style, which Put fills. What the form edits is f.CurArea, and the
    // expectations read that one.
    ReportArea& Record() { return StyleArea(kRecordArea); }
    // An element of the record area at a place; its index.
    int Put(int16_t kind, int32_t left, int32_t top, int32_t width, int32_t height, const Keys& keys = {})
    {
        // The index returned is the element's place in the area. The alignment keys hold the
        // element's ID instead, so the tests convert before they store a reference.
        const int i = AddTo(kRecordArea, kind, keys);
        ReportElement& e = Record().Elements[size_t(i)];
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = height;
        return i;
    }
    static ElementPanel& P(AreaForm& f) { return *f.Panel; }
    // Sets the index directly and lets RefreshSelection fill the panel from the element, as no
    // mouse click is involved.
    static void Select(AreaForm& f, int index)
    {
        f.SelEl = index;
        f.RefreshSelection(false);
    }
    // A multi-selection of the indexes shown with its frame, the first of them selected.
    static void SelectSeveral(AreaForm& f, std::initializer_list<int> indexes)
    {
        std::vector<int16_t>& flags = DesignMarks().SelectedElements;
        // One flag for each used element, -1 for a member and 0 for the rest, with at least one
        // entry even for an empty area. The indexes passed must lie below the used count, and the
        // list must not be empty because its first entry becomes the selected element.
        flags.assign(size_t(std::max(1, UsedElements(f.CurArea))), 0);
        for (int i : indexes)
            flags[size_t(i)] = -1;
        // The visible frame is what makes the selection count as a multi-selection. It has to be
        // shown before the refresh; several tests hide it to return to a single element.
        f.MultiSelLab.SetVisible(true);
        f.SelEl = *indexes.begin();
        f.RefreshSelection(false);
    }
    // Reads the form's working copy. Qt treats a null and an empty string as equal, so comparing
    // the result with QString() accepts a key that was emptied.
    static QString Key(const AreaForm& f, int index, const char* key)
    {
        return GetPar(f.CurArea.Elements[size_t(index)].Pars, QString::fromLatin1(key));
    }
    // Finds the page by the name in column 0 (prop4 for page 4) and not by its row number, so the
    // order of the rows does not matter. Rows count from 1. Without a matching row the current
    // page stays.
    static void ShowPage(AreaForm& f, int page)
    {
        ui::Grid& g = P(f).ElPropList2;
        for (int r = 1; r <= g.RowCount(); ++r)
            if (g.CellValue(r, 0).toString() == QStringLiteral("prop") + QString::number(page))
                g.SetCurrentRow(r);
    }
    // The field chooser answered with the row of the key, or cancelled.
    static void AnswerChooser(const QString& key)
    {
        // Has to be called before the click that opens the chooser: that click does not return
        // until the dialog is closed, and the queued answer runs meanwhile. The key is captured by
        // value because this function has returned by then.
        uitest::Later([key] {
            uitest::Pump();
            auto& c = ui::Default<SelectFieldForm>();
            if (key.isEmpty()) {
                uitest::Click(c.CancelButt);
                return;
            }
            for (int p = 0; p < c.lv2.PositionCount(); ++p) {
                // Positions follow the displayed order and IndexAt turns one into a row index.
                // Values of 0 or less are not data rows and are skipped. Element and field keys
                // have the form ffff followed by the ID.
                const int index = c.lv2.IndexAt(p);
                if (index > 0 && c.lv2.CellValue(index, 0).toString() == key)
                    c.lv2.SelectRow(index);
            }
            uitest::Click(c.OkButt);
        });
    }

    // Texts of the message boxes shown during the test, in order.
    QStringList messages_;
    // Number of the last command text sent by Open.
    int token_ = 0;
};

// ---- Relative placement and automatic size ----

TEST_F(AreaPanelTest, ElementsFollowTheEdgeOfTheirTargetDepthFirst)
{
    // The gaps are what has to survive: A ends at 2000 and B starts at 2200, B ends at 3000 and C
    // starts at 3100. C refers to B and not to A, so it moves only if the change is passed on from
    // follower to follower.
    const int a = Put(kReportField, 1000, 100, 1000, 300);
    const int b = Put(kReportText, 2200, 100, 800, 300);
    const int c = Put(kReportText, 3100, 100, 500, 300);
    const int below = Put(kReportText, 1000, 600, 500, 300);
    AreaForm& f = Open();
    const auto id = [&](int i) { return QString::number(f.CurArea.Elements[size_t(i)].ID); };
    SetPar(f.CurArea.Elements[size_t(b)].Pars, QStringLiteral("alignx"), id(a));
    SetPar(f.CurArea.Elements[size_t(c)].Pars, QStringLiteral("alignx"), id(b));
    SetPar(f.CurArea.Elements[size_t(below)].Pars, QStringLiteral("aligny"), id(a));
    // The cases build on each other, each starting from the place the last one left. In the
    // second, A's right edge goes from 2300 to 2200, so B goes from 2500 to 2400 and C from 3400
    // to 3300.
    struct Case {
        double left, width;
        int32_t b, c;
    } cases[] = {
        {1000, 1300, 2500, 3400},  // A 300 wider: B and C follow by 300
        {900, 1300, 2400, 3300},   // A 100 to the left
        {900, 1350, 2450, 3350},   // the right edge 50 further
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(f.SetElementX(a, k.left, k.width));
        EXPECT_EQ(f.CurArea.Elements[size_t(b)].Left, k.b);
        EXPECT_EQ(f.CurArea.Elements[size_t(c)].Left, k.c);
        // Followers are shifted and not stretched, so their widths stay.
        EXPECT_EQ(f.CurArea.Elements[size_t(b)].Width, 800);
        EXPECT_EQ(f.CurArea.Elements[size_t(c)].Width, 500);
    }
    // Vertical references follow bottom edges only.
    EXPECT_EQ(f.CurArea.Elements[size_t(below)].Top, 600);
    // The bottom edge moves from 400 to 600, and the element below goes down by the same 200, from
    // 600 to 800. The horizontal moves before this left it alone.
    EXPECT_TRUE(f.SetElementY(a, 100, 500));
    EXPECT_EQ(f.CurArea.Elements[size_t(below)].Top, 800);
}

TEST_F(AreaPanelTest, AnEdgeIsComparedRoundedAndStoredToTheNearestTwip)
{
    const int a = Put(kReportText, 1000, 100, 500, 300);
    AreaForm& f = Open();
    EXPECT_FALSE(f.SetElementX(a, 1000.4, 500.3));
    EXPECT_EQ(f.CurArea.Elements[size_t(a)].Width, 500);
    EXPECT_TRUE(f.SetElementX(a, 1000.4, 500.6));
    EXPECT_EQ(f.CurArea.Elements[size_t(a)].Left, 1000);
    EXPECT_EQ(f.CurArea.Elements[size_t(a)].Width, 501);
}

// Stored data can hold circles that the alignment box would refuse, so moving an element must come
// to an end on them. A test that hangs here means the walk through the followers no longer stops.
TEST_F(AreaPanelTest, ACircleOfStoredReferencesEndsAndAnElementNamingItselfIsNoFollower)
{
    const int a = Put(kReportText, 1000, 100, 500, 300);
    const int b = Put(kReportText, 1700, 100, 500, 300);
    const int self = Put(kReportText, 100, 900, 500, 300);
    AreaForm& f = Open();
    ReportArea& area = f.CurArea;
    SetPar(area.Elements[size_t(a)].Pars, QStringLiteral("alignx"),
           QString::number(area.Elements[size_t(b)].ID));
    SetPar(area.Elements[size_t(b)].Pars, QStringLiteral("alignx"),
           QString::number(area.Elements[size_t(a)].ID));
    SetPar(area.Elements[size_t(self)].Pars, QStringLiteral("alignx"),
           QString::number(area.Elements[size_t(self)].ID));
    // B follows A and A follows B. The change reaches B and must not come back to move or resize
    // A, whose width stays at the 600 asked for.
    EXPECT_TRUE(f.SetElementX(a, 1000, 600));
    EXPECT_EQ(area.Elements[size_t(a)].Width, 600);
    // The right edge moves by 100. Were the element counted as its own follower, it would be
    // shifted once more and end at 300 instead of 200.
    EXPECT_TRUE(f.SetElementX(self, 200, 500));
    EXPECT_EQ(area.Elements[size_t(self)].Left, 200);
    // The cycle check of a stored circle that does not pass the selected element ends too.
    const int c = Put(kReportText, 2500, 100, 500, 300);
    // C was put into the stored area, so the form has to load it again, and the references of A
    // and B are set anew on the loaded elements.
    AreaForm& g = Open();
    SetPar(g.CurArea.Elements[size_t(c)].Pars, QStringLiteral("alignx"),
           QString::number(g.CurArea.Elements[size_t(a)].ID));
    SetPar(g.CurArea.Elements[size_t(a)].Pars, QStringLiteral("alignx"),
           QString::number(g.CurArea.Elements[size_t(b)].ID));
    SetPar(g.CurArea.Elements[size_t(b)].Pars, QStringLiteral("alignx"),
           QString::number(g.CurArea.Elements[size_t(a)].ID));
    // The check starts at the selected element. From C the chain runs to A, B and A again without
    // ever meeting C, so C closes no circle: its reference stays and no message appears.
    g.SelEl = c;
    g.CheckAlignChain(QStringLiteral("alignx"));
    EXPECT_FALSE(Key(g, c, "alignx").isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
}

// Fields are used because the chooser lists only elements that show data. B already follows A and
// C follows B, which leaves A as the one element whose choice of C closes a circle.
TEST_F(AreaPanelTest, TheAlignmentBoxChoosesATargetAndRefusesACircle)
{
    const int a = Put(kReportField, 1000, 100, 500, 300, {{"field", QString::number(kName)}});
    const int b = Put(kReportField, 1700, 100, 500, 300, {{"field", QString::number(kGroup)}});
    const int c = Put(kReportField, 2400, 100, 500, 300, {{"field", QString::number(kCode)}});
    Put(kReportText, 100, 900, 500, 300);
    AreaForm& f = Open();
    const auto id = [&](int i) { return f.CurArea.Elements[size_t(i)].ID; };
    SetPar(f.CurArea.Elements[size_t(b)].Pars, QStringLiteral("alignx"), QString::number(id(a)));
    SetPar(f.CurArea.Elements[size_t(c)].Pars, QStringLiteral("alignx"), QString::number(id(b)));
    Select(f, a);
    ShowPage(f, 4);

    // A to C closes the circle A <- B <- C.
    AnswerChooser(QStringLiteral("ffff") + QString::number(id(c)));
    uitest::Click(P(f).ElAlignXCheck);
    // A refused target leaves three traces to check: no stored key, one message and a box that is
    // unticked again. The box must not stay ticked without a reference behind it.
    EXPECT_EQ(Key(f, a, "alignx"), QString());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1609, 0));
    EXPECT_EQ(P(f).ElAlignXCheck.Value(), ui::vbUnchecked);

    // The element itself stores nothing; a cancel leaves the box unticked.
    AnswerChooser(QStringLiteral("ffff") + QString::number(id(a)));
    uitest::Click(P(f).ElAlignXCheck);
    EXPECT_EQ(Key(f, a, "alignx"), QString());
    AnswerChooser(QString());
    uitest::Click(P(f).ElAlignYCheck);
    EXPECT_EQ(P(f).ElAlignYCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(Key(f, a, "aligny"), QString());

    // C follows B's bottom edge: the box names B.
    Select(f, c);
    AnswerChooser(QStringLiteral("ffff") + QString::number(id(b)));
    uitest::Click(P(f).ElAlignYCheck);
    EXPECT_EQ(Key(f, c, "aligny"), QString::number(id(b)));
    EXPECT_EQ(P(f).ElAlignYCheck.Value(), ui::vbChecked);
    // The caption is compared by its end only, since the box puts its own wording in front of the
    // target's name.
    EXPECT_TRUE(P(f).ElAlignYCheck.Caption().endsWith(GetElementCaption(b, f.CurArea, QString())));
}

// A text and a figure show no data and cannot be targets. No chooser answer is queued, because the
// message takes the place of the dialog.
TEST_F(AreaPanelTest, TheAlignChooserOffersOnlyDataElementsOrSaysThereAreNone)
{
    Put(kReportText, 100, 100, 500, 300);
    Put(kReportFigure, 100, 500, 500, 300);
    AreaForm& f = Open();
    Select(f, 0);
    ShowPage(f, 4);
    uitest::Click(P(f).ElAlignXCheck);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(1653, 3));
    EXPECT_EQ(P(f).ElAlignXCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(Key(f, 0, "alignx"), QString());
}

// A fixed position and a reference to another element exclude each other: turning the first on
// clears the alignment keys and disables their boxes.
TEST_F(AreaPanelTest, AnAbsolutePositionAsksBothDistancesAndReleasesTheAlignments)
{
    const int a = Put(kReportField, 1000, 100, 500, 300);
    const int b = Put(kReportField, 1700, 100, 500, 300);
    AreaForm& f = Open();
    SetPar(f.CurArea.Elements[size_t(b)].Pars, QStringLiteral("alignx"),
           QString::number(f.CurArea.Elements[size_t(a)].ID));
    Select(f, b);
    ShowPage(f, 4);
    // The first answer is the horizontal distance. A negative one is raised to 0, and 2 cm become
    // 2 * 567 = 1134 twips.
    QStringList answers{QStringLiteral("-5"), QStringLiteral("2")};
    QStringList prompts;
    // The answers are used up in the order of the prompts. The list holds exactly two, so a third
    // prompt would find it empty.
    SetInputAnswerer([&](const QString& prompt, QString& answer) {
        prompts << prompt;
        answer = answers.takeFirst();
        return true;
    });
    uitest::Click(P(f).ElFixPosCheck);
    EXPECT_EQ(prompts, QStringList({GetText(1667, 0) + QStringLiteral(" (cm):"),
                                    GetText(1667, 1) + QStringLiteral(" (cm):")}));
    EXPECT_EQ(Key(f, b, "absolutepos"), QStringLiteral("1"));
    EXPECT_EQ(Key(f, b, "absoluteposx"), QStringLiteral("0"));
    EXPECT_EQ(Key(f, b, "absoluteposy"), QStringLiteral("1134"));
    EXPECT_EQ(Key(f, b, "alignx"), QString());
    EXPECT_FALSE(P(f).ElAlignXCheck.Enabled());
    EXPECT_FALSE(P(f).ElAlignYCheck.Enabled());
    // Turning the fixed position off enables the alignment boxes again but does not bring the old
    // reference back. Only the flag is written as 0.
    uitest::Click(P(f).ElFixPosCheck);
    EXPECT_EQ(Key(f, b, "absolutepos"), QStringLiteral("0"));
    EXPECT_TRUE(P(f).ElAlignXCheck.Enabled());
    EXPECT_EQ(Key(f, b, "alignx"), QString());

    // A cancelled distance leaves the box unticked.
    SetInputAnswerer([](const QString&, QString&) { return false; });
    uitest::Click(P(f).ElFixPosCheck);
    EXPECT_EQ(P(f).ElFixPosCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(Key(f, b, "absolutepos"), QStringLiteral("0"));
}

// B starts 200 to the right of A's edge at 4000. If the content measured 900, A would become 900 +
// 60 + 60 = 1020 wide and B would go to 4200 + 1020 - 3000 = 2220.
TEST_F(AreaPanelTest, AnAutoSizedElementTakesItsContentPlusMarginsAndItsFollowersGo)
{
    const int a = Put(kReportText, 1000, 100, 3000, 300,
                      {{"text", QStringLiteral("Some words")},
                       {"margin0", QStringLiteral("60")},
                       {"margin1", QStringLiteral("60")}});
    const int b = Put(kReportText, 4200, 100, 800, 300);
    AreaForm& f = Open();
    SetPar(f.CurArea.Elements[size_t(b)].Pars, QStringLiteral("alignx"),
           QString::number(f.CurArea.Elements[size_t(a)].ID));
    PictureBoxSurface surface(f.ViewPic);
    // Measures the text with the painter the form uses, so the expected width depends on the fonts
    // of the machine and not on a fixed number. The check that follows makes sure that something
    // was measured.
    const ElementSize content = DrawElement(surface, f.CurArea, a, 0, 0, 3000, 300, QString(), true, true);
    ASSERT_GT(content.Width, 0);
    Select(f, a);
    ShowPage(f, 4);
    uitest::Click(P(f).VarXCheck);
    EXPECT_EQ(Key(f, a, "varx"), QStringLiteral("1"));
    EXPECT_EQ(f.CurArea.Elements[size_t(a)].Width, content.Width + 120);
    EXPECT_EQ(f.CurArea.Elements[size_t(b)].Left, 4200 + content.Width + 120 - 3000);
}

// ---- The property panel ----

TEST_F(AreaPanelTest, AnElementOfNegativeSizeIsShownAndGrowsToItsContent)
{
    // Stored sizes can be negative. The editor's width is cut to 0 for display. Typing a text then
    // gives the element a real width because varx is on, while the height stays at -50 because
    // vary is not.
    const int i = Put(kReportText, 300, 200, -200, -50,
                      {{"varx", QStringLiteral("1")}, {"text", QStringLiteral("Hi")}});
    AreaForm& f = Open();
    Select(f, i);
    EXPECT_EQ(P(f).EditText.Width(), 0);
    EXPECT_EQ(P(f).VarXCheck.Value(), ui::vbChecked);
    P(f).taTextText.SetText(QStringLiteral("Hello there"));
    EXPECT_GT(f.CurArea.Elements[size_t(i)].Width, 0);
    EXPECT_EQ(f.CurArea.Elements[size_t(i)].Height, -50);
}

// A new element comes with default settings already written, so they are emptied after loading to
// reach the case of no settings at all.
TEST_F(AreaPanelTest, AnElementWithoutSettingsShowsTheDefaults)
{
    const int i = Put(kReportText, 100, 100, 1000, 300);
    AreaForm& f = Open();
    f.CurArea.Elements[size_t(i)].Pars.clear();
    Select(f, i);
    ElementPanel& p = P(f);
    EXPECT_EQ(p.taLineWSlider.Value(), 0);
    EXPECT_FALSE(p.taPicCheck.Enabled());
    EXPECT_FALSE(p.taPicXButt.Enabled());
    EXPECT_FALSE(p.taBkXButt.Enabled());
    EXPECT_EQ(p.taAlignCombo.ListIndex(), 0);
    for (int m = 0; m < 4; ++m)
        EXPECT_EQ(p.taMarText(m).Text(), QStringLiteral("0"));
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(p.BorderLine[size_t(s)]->BorderColor(), ui::RGB(0, 0, 0));
        EXPECT_EQ(p.BorderLine[size_t(s)]->BorderWidth(), 3);
    }
    // Filling wrote nothing.
    EXPECT_EQ(f.CurArea.Elements[size_t(i)].Pars, QString());
}

// Colour, font, line width, border sides and margins go to each flagged element, while the text
// belongs to one element. The fourth element is outside the selection and shows that the area as a
// whole is not touched.
TEST_F(AreaPanelTest, StyleValuesGoToEveryMemberAndContentOnlyToTheSelectedElement)
{
    const int a = Put(kReportText, 100, 100, 1000, 300, {{"text", QStringLiteral("A")}});
    const int b = Put(kReportText, 100, 500, 1000, 300, {{"text", QStringLiteral("B")}});
    const int c = Put(kReportText, 100, 900, 1000, 300, {{"text", QStringLiteral("C")}});
    const int other = Put(kReportText, 2000, 900, 1000, 300);
    AreaForm& f = Open();
    SelectSeveral(f, {a, b, c});
    ElementPanel& p = P(f);
    // The hook stands for the dialog: it changes the value it is given and returns true for OK.
    FontSettings().ColourDialog = [](uint32_t& colour) {
        colour = 255;
        return true;
    };
    FontSettings().FontDialog = [](FontDef& font) {
        font.Name = QStringLiteral("DejaVu Serif");
        font.Size = 14;
        font.Bold = true;
        return true;
    };
    ShowPage(f, 1);
    uitest::Click(p.taColPic);
    uitest::Click(p.taFontButt);
    ShowPage(f, 3);
    p.taLineWSlider.SetValue(2);
    // The stored key marks a side as left out, so clicking a side that is drawn writes 1.
    uitest::Click(p.BorderPartPic(1));
    ShowPage(f, 5);
    // 1.5 cm are 1.5 * 567 = 850.5 twips. The fraction is kept in the text of the key and not
    // rounded.
    p.taMarText(2).SetText(QStringLiteral("1.5"));
    for (int i : {a, b, c}) {
        EXPECT_EQ(Key(f, i, "col"), QStringLiteral("255")) << i;
        EXPECT_EQ(TextToFont(Key(f, i, "font")).Name, QStringLiteral("DejaVu Serif")) << i;
        EXPECT_EQ(Key(f, i, "linew"), QStringLiteral("2")) << i;
        EXPECT_EQ(Key(f, i, "border_skip_part1"), QStringLiteral("1")) << i;
        EXPECT_EQ(Key(f, i, "margin2"), QStringLiteral("850.5")) << i;
    }
    // Both zeros are the defaults of a new element, not values written by the controls.
    EXPECT_EQ(Key(f, other, "col"), QStringLiteral("0"));
    EXPECT_EQ(Key(f, other, "linew"), QStringLiteral("0"));
    // The text is the selected element's only.
    f.MultiSelLab.SetVisible(false);
    Select(f, a);
    ShowPage(f, 0);
    p.taTextText.SetText(QStringLiteral("Changed"));
    f.MultiSelLab.SetVisible(true);
    EXPECT_EQ(Key(f, a, "text"), QStringLiteral("Changed"));
    EXPECT_EQ(Key(f, b, "text"), QStringLiteral("B"));
}

// A chooser may have changed the value it was given before the user cancels. Colour 0 and size 30
// are set here and must be dropped because the hook returns false.
TEST_F(AreaPanelTest, ACancelledChooserWritesNothing)
{
    const int i = Put(kReportText, 100, 100, 1000, 300,
                      {{"col", QStringLiteral("128")},
                       {"font", QStringLiteral("False\rFalse\rDejaVu Sans\r9")},
                       {"pic", QStringLiteral("logo")}});
    const int image = Put(kReportImage, 100, 500, 1000, 300, {{"static_image", QStringLiteral("photo")}});
    AreaForm& f = Open();
    FontSettings().ColourDialog = [](uint32_t& colour) {
        colour = 0;
        return false;
    };
    FontSettings().FontDialog = [](FontDef& font) {
        font.Size = 30;
        return false;
    };
    Select(f, i);
    ShowPage(f, 1);
    uitest::Click(P(f).taColPic);
    uitest::Click(P(f).taFontButt);
    EXPECT_EQ(Key(f, i, "col"), QStringLiteral("128"));
    EXPECT_EQ(Key(f, i, "font"), QStringLiteral("False\rFalse\rDejaVu Sans\r9"));
    // The picture chooser cancelled keeps the background picture and the image's picture.
    const auto cancelPictures = [] {
        uitest::Later([] {
            uitest::Pump();
            for (ui::Window* w : ui::Forms())
                if (w->Visible() && w->Name() == QLatin1String("InputIcoForm"))
                    uitest::CloseBox(*w);
        });
    };
    ShowPage(f, 2);
    cancelPictures();
    uitest::Click(P(f).taPicButt);
    EXPECT_EQ(Key(f, i, "pic"), QStringLiteral("logo"));
    Select(f, image);
    ShowPage(f, 0);
    cancelPictures();
    uitest::Click(P(f).StatIButt);
    EXPECT_EQ(Key(f, image, "static_image"), QStringLiteral("photo"));
}

// The button is enabled for 255 and 16777215 and disabled for 0 and the two negative values, so it
// is offered only when the stored number is above zero in these cases.
TEST_F(AreaPanelTest, TheClearBackgroundButtonIsForColoursAndClearsEveryMember)
{
    struct Case {
        const char* bkcol;
        bool enabled;
    } cases[] = {
        {"-2147483633", false}, {"-2147483640", false}, {"0", false}, {"255", true}, {"16777215", true}};
    for (const Case& c : cases) {
        // Each turn adds one more element to the same area, and Open loads the area again so that
        // the new index exists in the form.
        const int i = Put(kReportText, 100, 100, 1000, 300, {{"bkcol", QString::fromLatin1(c.bkcol)}});
        AreaForm& f = Open();
        Select(f, i);
        EXPECT_EQ(P(f).taBkXButt.Enabled(), c.enabled) << c.bkcol;
    }
    const int a = Put(kReportText, 100, 100, 1000, 300, {{"bkcol", QStringLiteral("255")}});
    const int b = Put(kReportText, 100, 500, 1000, 300, {{"bkcol", QStringLiteral("65280")}});
    AreaForm& f = Open();
    SelectSeveral(f, {a, b});
    ShowPage(f, 2);
    uitest::Click(P(f).taBkXButt);
    EXPECT_EQ(Key(f, a, "bkcol"), kNoBack);
    EXPECT_EQ(Key(f, b, "bkcol"), kNoBack);
}

// Starts from stored values that differ from the defaults, so that each control has something to
// undo.
TEST_F(AreaPanelTest, ABorderSideToggleAndPictureSizingResetTheirKeys)
{
    const int i = Put(kReportText, 100, 100, 1000, 300,
                      {{"border_skip_part2", QStringLiteral("1")},
                       {"pic", QStringLiteral("logo")},
                       {"picscx", QStringLiteral("250")},
                       {"picscy", QStringLiteral("40")}});
    AreaForm& f = Open();
    Select(f, i);
    ElementPanel& p = P(f);
    ShowPage(f, 3);
    // Side 2 is stored as left out and is shown thin and grey. One click writes 0 and turns the
    // line black and 3 wide. The key is set to 0 and not removed.
    EXPECT_EQ(p.BorderLine[2]->BorderWidth(), 1);
    EXPECT_EQ(p.BorderLine[2]->BorderColor(), ui::RGB(150, 150, 150));
    uitest::Click(p.BorderPartPic(2));
    EXPECT_EQ(Key(f, i, "border_skip_part2"), QStringLiteral("0"));
    EXPECT_EQ(p.BorderLine[2]->BorderWidth(), 3);
    EXPECT_EQ(p.BorderLine[2]->BorderColor(), ui::RGB(0, 0, 0));
    ShowPage(f, 2);
    // The sizing box needs a picture and the scale sliders need the ticked box, so at first only
    // the box is enabled.
    EXPECT_TRUE(p.taPicCheck.Enabled());
    EXPECT_FALSE(p.taPicXSl.Enabled());
    // Ticking the box sets both scales to 100. The stored 250 and 40 are lost and do not come back
    // as the starting values.
    uitest::Click(p.taPicCheck);
    EXPECT_EQ(Key(f, i, "picsize"), QStringLiteral("1"));
    EXPECT_EQ(Key(f, i, "picscx"), QStringLiteral("100"));
    EXPECT_EQ(Key(f, i, "picscy"), QStringLiteral("100"));
    EXPECT_TRUE(p.taPicXSl.Enabled());
    // Removing the picture empties its key and disables the sizing box, which has nothing left to
    // act on.
    uitest::Click(p.taPicXButt);
    EXPECT_EQ(Key(f, i, "pic"), QString());
    EXPECT_FALSE(p.taPicCheck.Enabled());
}

// Values outside a control's range are shown at the nearest end: a rotation of 999 as 360, an
// alignment of -2 as entry 0. Looking at an element must not change the report, so the stored text
// stays as it was.
TEST_F(AreaPanelTest, DamagedValuesShowTheirNearestEntryAndAreNotStored)
{
    struct Case {
        int16_t kind;
        const char* key;
        const char* value;
        const char* control;
        int shown;
    } cases[] = {
        {kReportText, "talign", "7", "taAlignCombo", 3},
        {kReportText, "talign", "-2", "taAlignCombo", 0},
        {kReportSpecial, "spec", "20", "taSpecCombo", 14},
        {kReportField, "rec_source", "-1", "taRecCombo", 0},
        {kReportFigure, "fig_i", "9", "taFigCombo", 4},
        {kReportFigure, "fig_rot", "999", "RotSlider", 360},
        {kReportFigure, "fig_star", "-3", "StarSlider", 1},
        {kReportText, "linew", "12", "taLineWSlider", 3},
        {kReportText, "picscx", "1000", "taPicXSl", 300},
    };
    for (const Case& c : cases) {
        const int i = Put(c.kind, 100, 100, 1000, 300, {{c.key, QString::fromLatin1(c.value)}});
        AreaForm& f = Open();
        Select(f, i);
        ui::Control* control = f.FindControl(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        // No case expects -100, so a control that is neither a list nor a slider fails the
        // comparison.
        int shown = -100;
        if (auto* list = dynamic_cast<ui::ComboBox*>(control))
            shown = list->ListIndex();
        else if (auto* slider = dynamic_cast<ui::Slider*>(control))
            shown = slider->Value();
        EXPECT_EQ(shown, c.shown) << c.key << " " << c.value;
        EXPECT_EQ(Key(f, i, c.key), QString::fromLatin1(c.value)) << c.key;
    }
}

// Unlike the damaged values above, a corner count of 0 is corrected in the element itself as soon
// as it is selected, and both the key and the slider show 3.
TEST_F(AreaPanelTest, AFigureWithoutCornersKeepsThreeAndTheLineTurnsRound)
{
    const int i = Put(kReportFigure, 100, 100, 1000, 300,
                      {{"fig_vertex", QStringLiteral("0")}, {"fig_i", QStringLiteral("3")}});
    AreaForm& f = Open();
    Select(f, i);
    ElementPanel& p = P(f);
    EXPECT_EQ(Key(f, i, "fig_vertex"), QStringLiteral("3"));
    EXPECT_EQ(p.VertexSlider.Value(), 3);
    // The page was not opened here, so the picture is required only if the frame that holds it is
    // showing.
    EXPECT_TRUE(p.taFigPic.Visible() || !p.PubPFrame.Visible());
    EXPECT_FALSE(p.StarSlider.Visible());
    uitest::ChooseItem(p.taFigCombo, 2);
    EXPECT_EQ(Key(f, i, "fig_i"), QStringLiteral("2"));
    QStringList seen;
    // Each click goes one step on and the step after 3 is 0. The fourth click is needed to see the
    // turn, and the caption then is that of position 0.
    for (int k = 0; k < 4; ++k) {
        uitest::Click(p.LinePosButt);
        seen << Key(f, i, "fig_line_pos");
    }
    EXPECT_EQ(seen, QStringList({"1", "2", "3", "0"}));
    EXPECT_EQ(p.LinePosButt.Caption(), GetText(1657, 0));
}

// The editor is placed relative to the visible part of the page: an element at 1500 in a view
// scrolled to 1000 gets an editor at 500. The left edge is not scrolled and stays at 300.
TEST_F(AreaPanelTest, TheInPlaceEditorLiesOverTheTextInTheScrolledView)
{
    const int i = Put(kReportText, 300, 1500, 2000, 400,
                      {{"talign", QStringLiteral("3")}, {"bkcol", kNoBack}, {"text", QStringLiteral("Hi")}});
    AreaForm& f = Open();
    // The scroll position is set before the selection, because selecting the element is what
    // places the editor.
    f.ViewTop = 1000;
    Select(f, i);
    ElementPanel& p = P(f);
    EXPECT_EQ(p.EditText.Tag(), QStringLiteral("1"));
    EXPECT_EQ(p.taAlignCombo.ListIndex(), 3);
    // The list has an entry 3 that the editor shows as its alignment 0, while the list itself
    // keeps showing 3.
    EXPECT_EQ(p.EditText.Alignment(), 0);
    EXPECT_EQ(p.EditText.Top(), 500);
    EXPECT_EQ(p.EditText.Left(), 300);
    EXPECT_EQ(p.EditText.BackColor(), ui::RGB(255, 255, 255));
    // The window has to be on screen before editing starts, since the editor's visibility and its
    // key presses are checked below.
    f.Show();
    uitest::Pump();
    f.ChangeText();
    EXPECT_TRUE(p.EditText.Visible());
    EXPECT_FALSE(f.mnuEdit.Enabled());
    // Typing writes into the element straight away, before the editor is closed. Key 27 is Escape.
    // It hides the editor and gives back the edit menu, which is disabled during editing.
    uitest::Type(p.EditText, QStringLiteral("!"));
    EXPECT_TRUE(Key(f, i, "text").contains(QLatin1Char('!')));
    uitest::PressKey(p.EditText, 27);
    EXPECT_FALSE(p.EditText.Visible());
    EXPECT_TRUE(f.mnuEdit.Enabled());
}

// Selecting an element is enough to bring varx and vary in line with what its kind allows; no
// control is clicked. A related list is given automatic height, an image loses both flags, and the
// special value is left exactly as it was.
TEST_F(AreaPanelTest, WhatAnElementsClassAllowsOfAutoSizeIsStoredWhenItIsShown)
{
    AddRelatedList(20);
    const int list = Put(kReportField, 100, 100, 3000, 900, {{"field", QStringLiteral("20")}});
    const int image = Put(kReportImage, 100, 1200, 1000, 900,
                          {{"varx", QStringLiteral("1")}, {"vary", QStringLiteral("1")}});
    const int special = Put(kReportSpecial, 100, 2200, 1000, 300, {{"spec", QStringLiteral("2")}});
    AreaForm& f = Open();
    Select(f, list);
    EXPECT_EQ(Key(f, list, "vary"), QStringLiteral("1"));
    EXPECT_TRUE(P(f).MRConfig.Visible() || !P(f).PubPFrame.Visible());
    EXPECT_EQ(P(f).MRConfig.Tag(), QStringLiteral("3"));
    Select(f, image);
    EXPECT_EQ(Key(f, image, "varx"), QStringLiteral("0"));
    EXPECT_EQ(Key(f, image, "vary"), QStringLiteral("0"));
    // The whole settings text is compared, so that a key added without need would be noticed as
    // well as a changed one.
    const QString before = f.CurArea.Elements[size_t(special)].Pars;
    Select(f, special);
    EXPECT_EQ(f.CurArea.Elements[size_t(special)].Pars, before);
}

// The test first checks the panel with an element selected, so that the later checks show a change
// and not a state that was there from the start.
TEST_F(AreaPanelTest, WithoutASelectionThePanelGivesWayToTheStyleOptions)
{
    Put(kReportText, 100, 100, 1000, 300);
    AreaForm& f = Open();
    f.Show();
    uitest::Pump();
    Select(f, 0);
    EXPECT_TRUE(P(f).ElPropList2.Visible());
    EXPECT_FALSE(f.RepOptPic.Visible());
    EXPECT_TRUE(f.mnuEdit2(0).Enabled());
    // A click on the grey around the page lets go of the element.
    uitest::ClickAt(f.BackPic, 400, f.BackPic.Height() - 900);
    EXPECT_EQ(f.SelEl, -1);
    EXPECT_FALSE(P(f).ElPropList2.Visible());
    EXPECT_FALSE(P(f).ArPropLab.Visible());
    EXPECT_TRUE(f.RepOptPic.Visible());
    for (const char* key : {"delete", "cut", "copy", "front", "back"})
        EXPECT_FALSE(f.ElOpBar.Button(QLatin1String(key))->Enabled()) << key;
    for (int item : {0, 2, 3, 5})
        EXPECT_FALSE(f.mnuEdit2(item).Enabled()) << item;
    // Each page frame is checked, since one that stayed open would lie beside the style options
    // with no element behind it.
    for (ui::PictureBox* frame : P(f).Frames())
        EXPECT_FALSE(frame->Visible()) << frame->Name().toStdString();
}

// Each case lists controls that must be visible and some that must not. The second list matters as
// much, because all kinds share one frame and a control left over from the kind shown before would
// write a key that does not belong to the element.
TEST_F(AreaPanelTest, EachKindShowsItsOwnContentControls)
{
    struct Case {
        int16_t kind;
        Keys keys;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    } cases[] = {
        {kReportText, {}, {"taTextText"}, {"taFieldButt", "taSpecCombo", "taLabel3f", "StatIButt"}},
        {kReportField,
         {{"field", QString::number(kName)}},
         {"taFieldButt", "taRecCombo", "taFormatText"},
         {"taTextText"}},
        {kReportField, {{"field", QString::number(kPhoto)}}, {"taFieldButt", "taLabel3f"}, {"taFormatText"}},
        {kReportFormula, {}, {"taMathButt", "taFormatText"}, {"taFieldButt"}},
        {kReportSpecial, {{"spec", "0"}}, {"taSpecCombo", "taSpecText", "taSpecName"}, {"taVarText"}},
        {kReportSpecial, {{"spec", "8"}}, {"taSpecName"}, {"taSpecText", "taVarText"}},
        {kReportSpecial,
         {{"spec", "11"}},
         {"taSpecCombo"},
         {"taSpecText", "taSpecName", "taLabel3b", "taVarText"}},
        {kReportSpecial,
         {{"spec", "14"}},
         {"taVarText", "taVarButt", "taLabel3b"},
         {"taSpecName", "taSpecText"}},
        {kReportImage, {}, {"StatIButt"}, {"taFormatText", "taLabel3f"}},
        {kReportFigure, {{"fig_i", "4"}}, {"taFigCombo", "taFigPic", "StarSlider"}, {"LinePic"}},
        {kReportFigure, {{"fig_i", "2"}}, {"LinePic"}, {"taFigPic"}},
        {kReportChart, {}, {"ChartPic"}, {"taFigCombo"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const int i = Put(c.kind, 100, 100, 1000, 300, c.keys);
        AreaForm& f = Open();
        // The form must be shown and page 0 opened, because these checks ask for real visibility.
        // The events are then processed before the controls are looked at.
        f.Show();
        Select(f, i);
        ShowPage(f, 0);
        uitest::Pump();
        for (const char* name : c.shown)
            EXPECT_TRUE(f.FindControl(QLatin1String(name))->Visible()) << n << " " << name;
        for (const char* name : c.hidden)
            EXPECT_FALSE(f.FindControl(QLatin1String(name))->Visible()) << n << " " << name;
        // The kind's number is also the item number of its heading in text 1500.
        EXPECT_EQ(P(f).taLabel3.Caption(), GetText(1500, c.kind));
        // Saves one picture of the form for each case, numbered in the order of the table.
        uitest::Capture(f, QStringLiteral("style_panel_kind") + QString::number(n));
        ++n;
    }
    // The name of a program setting and the default text have their own captions.
    const int s = Put(kReportSpecial, 100, 100, 1000, 300, {{"spec", QStringLiteral("8")}});
    AreaForm& f = Open();
    Select(f, s);
    EXPECT_EQ(P(f).taLabel3b.Caption(), GetText(1613, 2));
}

// Elements without text have no use for the text style page, and a related list has no border page
// either. A shared frame with an explanation takes the page's place. An image keeps its border
// page, as the sixth case shows.
TEST_F(AreaPanelTest, ThePagesOfStyleAndBorderGiveWayForElementsWithout)
{
    AddRelatedList(20);
    struct Case {
        int16_t kind;
        Keys keys;
        int page;
        const char* frame;
        int text;  // the no-text label's item, -1 none
    } cases[] = {
        {kReportText, {}, 1, "PubPFrame4", -1},
        {kReportImage, {}, 1, "NoTextFrame", 0},
        {kReportField, {{"field", QString::number(kNotes)}}, 1, "NoTextFrame", 2},
        {kReportField, {{"field", QStringLiteral("20")}}, 1, "NoTextFrame", 1},
        {kReportField, {{"field", QStringLiteral("20")}}, 3, "NoTextFrame", 1},
        {kReportImage, {}, 3, "PubPFrame5", -1},
        {kReportText, {}, 4, "PubPFrame2", -1},
        {kReportText, {}, 5, "PubPFrame6", -1},
    };
    for (const Case& c : cases) {
        const int i = Put(c.kind, 100, 100, 1000, 300, c.keys);
        AreaForm& f = Open();
        Select(f, i);
        ShowPage(f, c.page);
        // The comparison runs over all frames, so it demands that the named one is visible and at
        // the same time that the others are not.
        for (ui::PictureBox* frame : P(f).Frames())
            EXPECT_EQ(frame->Visible(), frame->Name() == QLatin1String(c.frame))
                << c.kind << " page " << c.page << " " << frame->Name().toStdString();
        if (c.text >= 0) {
            EXPECT_EQ(P(f).NoTextLab.Caption(), GetText(1654, c.text));
            // Only the explanation for a related list comes with a button.
            EXPECT_EQ(P(f).NoTextButt.Visible(), c.text == 1);
        }
    }
}

// ---- Record source and content ----

TEST_F(AreaPanelTest, ARecordSetSourceWithoutAVariableKeepsTheOldSource)
{
    // The prompt is confirmed with OK but left empty. That counts as no variable: the source stays
    // 0, and the list goes back to entry 0 so that it does not show a source that was not stored.
    const int i = Put(kReportField, 100, 100, 1000, 300, {{"field", QString::number(kName)}});
    AreaForm& f = Open();
    Select(f, i);
    SetInputAnswerer([](const QString&, QString& answer) {
        answer.clear();
        return true;
    });
    uitest::ChooseItem(P(f).taRecCombo, 2);
    EXPECT_EQ(Key(f, i, "rec_source"), QStringLiteral("0"));
    EXPECT_EQ(P(f).taRecCombo.ListIndex(), 0);
}

TEST_F(AreaPanelTest, AFixedRecordOfAnotherFormGivesTheFieldChooserThatFormsFields)
{
    // The record belongs to the items form while the element still names a field of the orders
    // form. After the record is taken, the form key has to follow the record, and the field has to
    // be chosen from that form.
    const int32_t bolt = NewRecord(kSingleRootID, {{kName, QStringLiteral("Bolt")}}, kItemsForm);
    const int i = Put(kReportField, 100, 100, 1000, 300,
                      {{"field", QString::number(kAmount)}, {"rec_source_id", QString::number(bolt)}});
    AreaForm& f = Open();
    Select(f, i);
    // The record chooser opens on the element's record: the user takes it; then the field.
    uitest::Later([] {
        uitest::Pump();
        for (ui::Window* w : ui::Forms())
            if (w->Visible() && w->Name() == QLatin1String("SelectRootForm")) {
                auto* chooser = static_cast<SelectRootForm*>(w);
                uitest::Click(chooser->OkButt);
                // Without a row of the list current, the chooser keeps the record it opened on.
                if (chooser->Visible())
                    uitest::Click(chooser->CancelButt);
            }
        // The answer for the field chooser is queued only after the record chooser is closed.
        // Queued earlier, it could run while the wrong dialog is open.
        AnswerChooser(QStringLiteral("ffff") + QString::number(kName));
    });
    uitest::ChooseItem(P(f).taRecCombo, 1);
    EXPECT_EQ(Key(f, i, "rec_source"), QStringLiteral("1"));
    EXPECT_EQ(Key(f, i, "rec_source_id"), QString::number(bolt));
    EXPECT_EQ(Key(f, i, "rec_source_form"), QString::number(kItemsForm));
    EXPECT_EQ(Key(f, i, "field"), QString::number(kName));
    // The caption comes from the items form, where this field is called Item.
    EXPECT_EQ(P(f).taFieldButt.Caption(), QStringLiteral("Item"));
}

// Three questions follow each other: the variable through the input hook, then the form, then the
// field, the last two in the same chooser window. The answers must be queued in that order.
TEST_F(AreaPanelTest, ARecordSetSourceTakesTheVariableTheFormAndAFieldOfThatForm)
{
    const int i = Put(kReportField, 100, 100, 1000, 300, {{"field", QString::number(kName)}});
    AreaForm& f = Open();
    Select(f, i);
    SetInputAnswerer([](const QString&, QString& answer) {
        answer = QStringLiteral("[orders]");
        return true;
    });
    // The form chooser, then the field chooser on the chosen form.
    uitest::Later([] {
        uitest::Pump();
        auto& c = ui::Default<SelectFieldForm>();
        for (int p = 0; p < c.lv2.PositionCount(); ++p)
            if (c.lv2.IndexAt(p) > 0 &&
                c.lv2.CellValue(c.lv2.IndexAt(p), 0).toString() == QStringLiteral("ffff8"))
                c.lv2.SelectRow(c.lv2.IndexAt(p));
        uitest::Click(c.OkButt);
        AnswerChooser(QStringLiteral("ffff") + QString::number(kName));
    });
    uitest::ChooseItem(P(f).taRecCombo, 2);
    EXPECT_EQ(Key(f, i, "rec_source"), QStringLiteral("2"));
    EXPECT_EQ(Key(f, i, "rec_source_var"), QStringLiteral("[orders]"));
    EXPECT_EQ(Key(f, i, "rec_source_form"), QString::number(kItemsForm));
    EXPECT_EQ(P(f).taFieldButt.Caption(), QStringLiteral("Item"));

    // Asked without the field button: no field chosen leaves the source incomplete.
    QString pars;
    // The function is called on loose settings that belong to no element. The input answerer set
    // above is still in force and supplies the variable.
    SetPar(pars, QStringLiteral("rec_source"), QStringLiteral("2"));
    SetPar(pars, QStringLiteral("rec_source_form"), QString::number(kItemsForm));
    uitest::Later([] {
        uitest::Pump();
        auto& c = ui::Default<SelectFieldForm>();
        uitest::Click(c.OkButt);
        // The empty key cancels the field chooser. The call then returns false and field holds 0,
        // so the caller can tell that the source has no field yet.
        AnswerChooser(QString());
    });
    EXPECT_FALSE(f.ChangeRecSource(pars, false));
    EXPECT_EQ(GetPar(pars, QStringLiteral("field")), QStringLiteral("0"));
}

// The standard font is set to a recognisable value first, so that the font key written along with
// the picture field can only have come from the options.
TEST_F(AreaPanelTest, AnImageFieldTakesTheStandardFontAndACancelledFieldKeepsEverything)
{
    Options().DefaultFont = TextToFont(QStringLiteral("False\rTrue\rDejaVu Serif\r11"));
    const int i = Put(kReportField, 100, 100, 1000, 300, {{"field", QString::number(kName)}});
    AreaForm& f = Open();
    Select(f, i);
    // A cancelled chooser must leave the whole settings text alone, not just the field key.
    const QString before = f.CurArea.Elements[size_t(i)].Pars;
    AnswerChooser(QString());
    uitest::Click(P(f).taFieldButt);
    EXPECT_EQ(f.CurArea.Elements[size_t(i)].Pars, before);
    AnswerChooser(QStringLiteral("ffff") + QString::number(kPhoto));
    uitest::Click(P(f).taFieldButt);
    EXPECT_EQ(Key(f, i, "field"), QString::number(kPhoto));
    EXPECT_EQ(Key(f, i, "font"), FontToText(Options().DefaultFont));
    EXPECT_EQ(P(f).taFieldButt.Caption(), QStringLiteral("Photo"));
}

// The frame is visible while the texts are typed, yet only A, the selected element, takes them. B
// keeps its own name and value kind.
TEST_F(AreaPanelTest, SpecialValueTextsAreStoredInTheSelectedElementOnly)
{
    const int a = Put(kReportSpecial, 100, 100, 1000, 300, {{"spec", QStringLiteral("0")}});
    const int b = Put(kReportSpecial, 100, 500, 1000, 300, {{"spec", QStringLiteral("0")}});
    AreaForm& f = Open();
    SelectSeveral(f, {a, b});
    f.MultiSelLab.SetVisible(false);
    Select(f, a);
    f.MultiSelLab.SetVisible(true);
    P(f).taSpecName.SetText(QStringLiteral("greeting"));
    P(f).taSpecText.SetText(QStringLiteral("Dear reader"));
    // The variable's box is shown for entry 14, so the kind is switched before the variable is
    // typed. The name and text typed for the earlier kind stay stored.
    uitest::ChooseItem(P(f).taSpecCombo, 14);
    P(f).taVarText.SetText(QStringLiteral("[v]"));
    EXPECT_EQ(Key(f, a, "specname"), QStringLiteral("greeting"));
    EXPECT_EQ(Key(f, a, "spectext"), QStringLiteral("Dear reader"));
    EXPECT_EQ(Key(f, a, "spec"), QStringLiteral("14"));
    EXPECT_EQ(Key(f, a, "specvar"), QStringLiteral("[v]"));
    EXPECT_EQ(Key(f, b, "specname"), QString());
    EXPECT_EQ(Key(f, b, "spec"), QStringLiteral("0"));
}

// The number passed to the format editor decides what it offers, so it is read from the opened
// form. For a field it has to agree with the format class of that field on its form.
TEST_F(AreaPanelTest, TheFormatEditorGetsTheKindOfTheElementsValue)
{
    struct Case {
        int16_t kind;
        Keys keys;
        int16_t formatKind;
    } cases[] = {
        {kReportFormula, {}, 2},
        {kReportSpecial, {{"spec", "2"}}, 1},
        {kReportField, {{"field", QString::number(kAmount)}}, GetFieldFormatClass(kOrdersForm, kAmount)},
    };
    for (const Case& c : cases) {
        const int i = Put(c.kind, 100, 100, 1000, 300, c.keys);
        AreaForm& f = Open();
        Select(f, i);
        // -1 remains if the options form never opened, and the comparison then fails.
        int16_t seen = -1;
        // The reference to the local variable is valid because the queued code runs during the
        // click below, while this turn of the loop is still active. The kind is read before the
        // form is closed.
        uitest::Later([&seen] {
            uitest::Pump();
            for (ui::Window* w : ui::Forms())
                if (w->Visible() && w->Name() == QLatin1String("OptionsForm")) {
                    seen = static_cast<OptionsForm*>(w)->FormatKind;
                    uitest::CloseBox(*w);
                }
        });
        uitest::Click(P(f).taFormatButt);
        EXPECT_EQ(seen, c.formatKind) << c.kind;
    }
}

// The name is part of what the page shows, so each change has to be drawn. The default text does
// not appear there and is stored without the cost of a redraw.
TEST_F(AreaPanelTest, TypingTheNameRedrawsThePageAndTypingTheDefaultTextDoesNot)
{
    const int i = Put(kReportSpecial, 100, 100, 2000, 300, {{"spec", QStringLiteral("0")}});
    AreaForm& f = Open();
    Select(f, i);
    // Counts the texts drawn into the view while the body runs. The recording is a local object,
    // so the view must let go of it before the function returns.
    const auto drawsWhile = [&f](const std::function<void()>& body) {
        draw::Recording rec;
        f.ViewPic.hDC().SetRecording(&rec);
        body();
        f.ViewPic.hDC().SetRecording(nullptr);
        return rec.Texts().size();
    };
    EXPECT_GT(drawsWhile([&] { P(f).taSpecName.SetText(QStringLiteral("n")); }), 0u);
    EXPECT_EQ(drawsWhile([&] { P(f).taSpecText.SetText(QStringLiteral("t")); }), 0u);
    EXPECT_EQ(Key(f, i, "spectext"), QStringLiteral("t"));
}

// The list follows the order of the elements in the area, not their place on the page, and leaves
// out the text. C itself is offered too; choosing it would store nothing.
TEST_F(AreaPanelTest, TheAlignChooserListsTheDataElementsInStoredOrder)
{
    const int a = Put(kReportField, 100, 100, 1000, 300, {{"field", QString::number(kName)}});
    Put(kReportText, 100, 500, 1000, 300);
    const int b = Put(kReportFormula, 100, 900, 1000, 300);
    const int c = Put(kReportField, 1500, 100, 1000, 300, {{"field", QString::number(kGroup)}});
    AreaForm& f = Open();
    SetPar(f.CurArea.Elements[size_t(c)].Pars, QStringLiteral("alignx"),
           QString::number(f.CurArea.Elements[size_t(b)].ID));
    Select(f, c);
    ShowPage(f, 4);
    // The box is ticked already (the stored reference): unticking clears it, ticking asks.
    uitest::Click(P(f).ElAlignXCheck);
    QStringList keys, names;
    // Collects keys and captions while the chooser is open and then cancels it. The captured lists
    // still exist because the click below waits for the dialog.
    uitest::Later([&] {
        uitest::Pump();
        auto& chooser = ui::Default<SelectFieldForm>();
        for (int p = 0; p < chooser.lv2.PositionCount(); ++p) {
            const int index = chooser.lv2.IndexAt(p);
            if (index <= 0)
                continue;
            keys << chooser.lv2.CellValue(index, 0).toString();
            names << uitest::CellText(chooser.lv2, p, 3);
        }
        uitest::Click(chooser.CancelButt);
    });
    uitest::Click(P(f).ElAlignXCheck);
    const auto key = [&](int i) {
        return QStringLiteral("ffff") + QString::number(f.CurArea.Elements[size_t(i)].ID);
    };
    EXPECT_EQ(keys, QStringList({key(a), key(b), key(c)}));
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], GetElementCaption(a, f.CurArea, QStringLiteral("tip")));
    // The first click had already removed the reference, so cancelling the second leaves the key
    // empty and does not restore B.
    EXPECT_EQ(Key(f, c, "alignx"), QString());
    EXPECT_EQ(P(f).ElAlignXCheck.Value(), ui::vbUnchecked);
}

// ---- Charts ----

class ChartElementTest : public AreaPanelTest {
protected:
    // Points the program's folder to a temporary one, so that the chart defaults are read from
    // data/chart.txt there and not from the real installation. The file itself is absent until a
    // test writes it.
    void SetUp() override
    {
        AreaPanelTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        QDir().mkpath(dir_.path() + QStringLiteral("/data"));
        oldPath_ = Globals().AppPath;
        Globals().AppPath = dir_.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // The path is put back while the temporary folder still exists; the folder is deleted with
        // the fixture object.
        Globals().AppPath = oldPath_;
        AreaPanelTest::TearDown();
    }
    // Opening for writing empties the file, so a second call replaces the defaults. The file is
    // closed when the function ends and can then be read in full.
    void WriteDefaults(const QByteArray& bytes)
    {
        QFile file(dir_.path() + QStringLiteral("/data/chart.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The wizard answered with the settings, or cancelled.
    void Wizard(const QString& result, bool finish)
    {
        // The settings the wizard would start with are noted before they are replaced. When
        // cancelled, the hook returns false and leaves the wizard's settings alone, and the result
        // text is not used.
        SetChartWizardShower([this, result, finish](int kind) {
            kinds_.push_back(kind);
            startPars_ << ChartWizard().Pars;
            if (finish)
                ChartWizard().Pars = result;
            return finish;
        });
    }
    QTemporaryDir dir_;
    QString oldPath_;
    // The kind passed at each opening of the wizard: 12 for a new chart, 11 from the data button.
    std::vector<int> kinds_;
    // The settings the wizard held at each opening, in the same order as kinds_.
    QStringList startPars_;
};

// The defaults come in two spellings that must give the same chart. The wizard's settings are then
// merged with them into the formula, and the expectations in the loop hold for both files.
TEST_F(ChartElementTest, ANewChartTakesTheFirstLineOfTheDefaultsInEitherForm)
{
    QString wizard;
    SetPar(wizard, QStringLiteral("chart_type"), QStringLiteral("bar"));
    SetPar(wizard, QStringLiteral("chart_bar_orient"), QStringLiteral("1"));
    SetPar(wizard, QStringLiteral("chart_val0"), QString::number(kAmount));
    SetPar(wizard, QStringLiteral("chart_val2"), QStringLiteral("1"));  // a field of Items only
    wizard.replace(QStringLiteral("chart_val2\x07") + QStringLiteral("1"),
                   QStringLiteral("chart_val2\x07") + QStringLiteral("1"));
    QString current;
    SetPar(current, QStringLiteral("cd_3d"), QStringLiteral("1"));
    SetPar(current, QStringLiteral("cd_maxval"), QStringLiteral("20"));
    // The older spelling uses character 7 both between key and value and between pairs. The
    // literals are split because a hex escape takes in all hex digits that follow, so a 1 written
    // directly after \x07 would become part of the escape.
    const QByteArray older = QByteArray("cd_3d\x07") + "1\x07" + "cd_maxval\x07" + "20";
    // The first file has a second line that must not reach the chart. The second ends with a
    // carriage return and line feed, which must not stick to the last value: cd_maxval has to be
    // exactly 20.
    const QByteArray forms[] = {current.toUtf8() + "\nsecond line\x07x", older + "\r\n"};
    for (const QByteArray& form : forms) {
        WriteDefaults(form);
        Wizard(wizard, true);
        AreaForm& f = Open();
        QString settings;
        ASSERT_TRUE(f.AskChartWizard(settings));
        EXPECT_EQ(ChartWizard().FormId, QString::number(kOrdersForm));
        EXPECT_EQ(startPars_.back(), QString());
        ReportElement e;
        f.WriteChartContent(e, settings);
        EXPECT_FALSE(e.Formula.contains(QChar(6)));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("cd_3d")), QStringLiteral("1"));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("cd_maxval")), QStringLiteral("20"));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("x")), QString());
        // The wizard's keys enter the formula without their chart_ prefix: chart_type becomes type
        // and chart_bar_orient becomes bar_orient.
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("type")), QStringLiteral("bar"));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("bar_orient")), QStringLiteral("1"));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("ser0_text")), QStringLiteral("Amount"));
        // No value was chosen for series 1, so it gets the general caption from the text table
        // instead of a field's name.
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("ser1_text")), GetText(1875, 3));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("ser2_text")), QStringLiteral("Name"));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("leg_custom")), QStringLiteral("SerName"));
        EXPECT_EQ(GetPar(e.Formula, QStringLiteral("leg")), QString());
        // The element's settings keep the wizard's keys under their full names, so the wizard can
        // start from them again. The formula holds the translated form.
        EXPECT_EQ(GetPar(e.Pars, QStringLiteral("chart_val0")), QString::number(kAmount));
        // The element had no size of its own; writing the chart content gives it these dimensions.
        EXPECT_EQ(e.Width, 6000);
        EXPECT_EQ(e.Height, 4000);
    }
    EXPECT_EQ(kinds_, std::vector<int>({12, 12}));
}

// No defaults file is written here, and the wizard must still succeed. The pie type brings its own
// legend and label keys, which the bar chart above did not have.
TEST_F(ChartElementTest, APieChartGetsItsLegendKeysAndAMissingDefaultsFileGivesNone)
{
    QString wizard;
    SetPar(wizard, QStringLiteral("chart_type"), QStringLiteral("pie"));
    // The orders form has no field 99, so series 2 falls back to the general caption, just like a
    // series without a value.
    SetPar(wizard, QStringLiteral("chart_val2"), QStringLiteral("99"));
    Wizard(wizard, true);
    AreaForm& f = Open();
    QString settings;
    ASSERT_TRUE(f.AskChartWizard(settings));
    ReportElement e;
    f.WriteChartContent(e, settings);
    EXPECT_EQ(GetPar(e.Formula, QStringLiteral("leg_custom")), QStringLiteral("DataName, ValYPercS"));
    EXPECT_EQ(GetPar(e.Formula, QStringLiteral("leg")), QStringLiteral("0"));
    EXPECT_EQ(GetPar(e.Formula, QStringLiteral("labd")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(e.Formula, QStringLiteral("internalback")), QStringLiteral("0"));
    EXPECT_EQ(GetPar(e.Formula, QStringLiteral("ser2_text")), GetText(1875, 3));
    // A cancelled wizard: nothing to add.
    Wizard(QStringLiteral("ignored"), false);
    EXPECT_FALSE(f.AskChartWizard(settings));
}

// A cancel keeps the data settings, but the series captions are written again all the same, from
// the fields the element already names.
TEST_F(ChartElementTest, TheDataButtonCancelledKeepsTheSettingsAndWritesTheCaptionsAgain)
{
    QString pars;
    SetPar(pars, QStringLiteral("chart_val0"), QString::number(kAmount));
    const int i = Put(kReportChart, 100, 100, 6000, 4000, {{"chart_val0", QString::number(kAmount)}});
    // The formula goes into the stored area before the form opens, so that it is loaded with the
    // element. It holds one drawing option that has to survive the rewriting of the captions.
    Record().Elements[size_t(i)].Formula = FlattenPars(QStringLiteral("\x07\x06"
                                                                      "cd_3d\x07"
                                                                      "1\x07"));
    AreaForm& f = Open();
    Select(f, i);
    const QString before = f.CurArea.Elements[size_t(i)].Pars;
    Wizard(QStringLiteral("whatever"), false);
    uitest::Click(P(f).ChartButt(1));
    EXPECT_EQ(kinds_, std::vector<int>({11}));
    // For an existing chart the wizard starts with the element's own settings, where a new chart
    // starts with none.
    EXPECT_EQ(startPars_[0], before);
    EXPECT_EQ(f.CurArea.Elements[size_t(i)].Pars, before);
    const QString formula = f.CurArea.Elements[size_t(i)].Formula;
    // Series 0 takes the name of its field and series 3, which has none, the general caption.
    // cd_3d is still 1, so the captions were added to the formula and did not replace it.
    EXPECT_EQ(GetPar(formula, QStringLiteral("ser0_text")), QStringLiteral("Amount"));
    EXPECT_EQ(GetPar(formula, QStringLiteral("ser3_text")), GetText(1875, 3));
    EXPECT_EQ(GetPar(formula, QStringLiteral("cd_3d")), QStringLiteral("1"));
    EXPECT_FALSE(formula.contains(QChar(6)));
}

}  // namespace
