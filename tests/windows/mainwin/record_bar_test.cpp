#include "windows/records/record_show_fixture.h"

#include "common/id_list.h"
#include "engine/users/users_login.h"
#include "startup/product_definition.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_bar.h"
#include "platform/uitest/ui_driver.h"

using namespace recordtest;

namespace {

constexpr double kPx = 15;

class RecordBarTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        Product().EngineAbilities[2] = 1;
        Logins().GroupAbilities[2] = 1;
        InstallMainRecordShowHooks();
        MainForm& w = MainWindow();
        w.Show();
        w.DoFormResize();
        uitest::Pump();
    }
    void TearDown() override
    {
        DiscardMainWindow();
        ResetRecordBar();
        RecordShowTest::TearDown();
    }

    // A record of the test's form with the given number of attached files and of links to
    // records that exist.
    int32_t RecordWith(int files, int links)
    {
        QString att;
        SetPar(att, "filen", QString::number(files));
        for (int i = 0; i < files; ++i) {
            const QString key = QStringLiteral("file") + QString::number(i);
            SetPar(att, key + "addedfrom", QStringLiteral("/home/u/doc%1.txt").arg(i));
            SetPar(att, key + "size", QString::number(100 * (i + 1)));
        }
        std::vector<int32_t> ids;
        for (int i = 0; i < links; ++i)
            ids.push_back(NewRecord(folder_, {{kText, QStringLiteral("linked %1").arg(i)}}, formID_));
        return NewRecord(folder_,
                         {{kText, "owner"},
                          {kFieldAttachments, att},
                          {kFieldLinks, JoinIdList(ids, static_cast<int>(ids.size()))}},
                         formID_);
    }

    // The left edge (pixels) of the first dark pixel in a column band of the buttons.
    static int FirstInkColumn(const QImage& image, int from, int to)
    {
        for (int x = from; x < to && x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 60)
                    return x;
        return -1;
    }

    int32_t formID_ = 0;
};

TEST_F(RecordBarTest, PressingAndReleasingAButtonOpensItsMenu)
{
    struct Case {
        int files, links;
        double pressX, releaseX;  // pixels within the buttons
        double width;             // pixels of the buttons shown
        const char* menu;         // "" none
    } cases[] = {
        {3, 0, 10, 10, 40, "mnuAtts"},
        {0, 2, 10, 10, 40, "mnuRecLinks"},  // links only: the first position holds them
        {2, 2, 10, 10, 80, "mnuAtts"},
        {2, 2, 50, 50, 80, "mnuRecLinks"},
        {2, 2, 10, 200, 80, ""},  // pressed, moved off and released outside
        {1, 0, 50, 50, 40, ""},   // beyond the one button shown
    };
    for (const Case& c : cases) {
        formID_ = MakeForm();
        const int32_t id = RecordWith(c.files, c.links);
        ASSERT_TRUE(Show(id));
        MainForm& w = MainWindow();
        EXPECT_TRUE(w.RecLinkPic.Visible()) << c.files << "," << c.links;
        EXPECT_EQ(w.RecLinkPic.Width(), c.width * kPx) << c.files << "," << c.links;
        uitest::PopupAnswers popups({{QString(), 0}});
        uitest::MouseDown(w.RecLinkPic, ui::vbLeftButton, 0, c.pressX * kPx, 5 * kPx);
        uitest::MouseMove(w.RecLinkPic, ui::vbLeftButton, 0, c.releaseX * kPx, 5 * kPx);
        uitest::MouseUp(w.RecLinkPic, ui::vbLeftButton, 0, c.releaseX * kPx, 5 * kPx);
        const QStringList shown(popups.Shown().begin(), popups.Shown().end());
        EXPECT_EQ(shown, *c.menu ? QStringList{QString::fromLatin1(c.menu)} : QStringList())
            << c.files << "," << c.links << " at " << c.releaseX;
        // The bar is back in its normal look, nothing hovered.
        EXPECT_EQ(RecordBar().RecBarPressed, 0);
        Leave();
    }
}

TEST_F(RecordBarTest, ARecordWithoutFilesAndLinksHasNoButtons)
{
    formID_ = MakeForm();
    ASSERT_TRUE(Show(RecordWith(0, 0)));
    EXPECT_FALSE(MainWindow().RecLinkPic.Visible());
    EXPECT_FALSE(MainWindow().mnuAtts.Enabled());
    EXPECT_FALSE(MainWindow().mnuRecLinks.Enabled());
}

TEST_F(RecordBarTest, TheCountMovesWithTheHeldButton)
{
    formID_ = MakeForm();
    Model().Forms[formIndex_].TitleFieldID = kText;
    ASSERT_TRUE(Show(RecordWith(3, 0)));
    MainForm& w = MainWindow();
    uitest::Pump();
    // The count starts 12 px from the button's left (the icon and arrow lie outside 11..20).
    const int normal = FirstInkColumn(w.RecLinkPic.Image(), 11, 21);
    ASSERT_GE(normal, 12);
    uitest::MouseDown(w.RecLinkPic, ui::vbLeftButton, 0, 10 * kPx, 5 * kPx);
    EXPECT_EQ(FirstInkColumn(w.RecLinkPic.Image(), 11, 21), normal + 1);
    uitest::MouseMove(w.RecLinkPic, 0, 0, 10 * kPx, 5 * kPx);
    EXPECT_EQ(FirstInkColumn(w.RecLinkPic.Image(), 11, 21), normal);
    uitest::Capture(w, QStringLiteral("record_bar"));
    // The window as a user sees it, and the bar alone.
    uitest::CaptureTo(w.RecordBarPic.Widget(), QStringLiteral(ZYM_TEST_OUTPUT_DIR "/record_bar_alone.png"));
}

TEST_F(RecordBarTest, NothingIsDrawnWhileNoRecordIsCurrent)
{
    Model().RecordNow.ID = -1;
    MainForm& w = MainWindow();
    const QImage before = w.RecLinkPic.Image();
    RecordBar().RecBarHover = 5;
    UpdateRecordBarButtons(10 * kPx, 5 * kPx, 1);
    EXPECT_EQ(RecordBar().RecBarHover, 5);
    EXPECT_EQ(RecordBar().RecBarPressed, 0);
    EXPECT_EQ(w.RecLinkPic.Image(), before);
}

// The menus list the files with their sizes and the links by title; a record with fewer
// hides the items left over from the one before.
TEST_F(RecordBarTest, TheMenusListTheFilesAndLinksOfTheShownRecord)
{
    formID_ = MakeForm();
    Model().Forms[formIndex_].TitleFieldID = kText;
    ASSERT_TRUE(Show(RecordWith(3, 2)));
    MainForm& w = MainWindow();
    EXPECT_TRUE(w.mnuAtts.Enabled());
    EXPECT_TRUE(w.mnuLine34555.Visible());
    EXPECT_TRUE(w.mnuLine345.Visible());
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files << (w.mnuAtt2(i).Visible() ? w.mnuAtt2(i).Caption() : QString());
    EXPECT_EQ(files, (QStringList{"doc0.txt (100 Bytes)", "doc1.txt (0.1 Kb)", "doc2.txt (0.2 Kb)"}));
    EXPECT_EQ(w.mnuRecLinks2(0).Caption(), "linked 0");
    EXPECT_EQ(w.mnuRecLinks2(1).Caption(), "linked 1");
    const std::vector<int32_t> links = SplitIdList(zqGetData(Model().RecordNow, kFieldLinks));
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(w.mnuRecLinks2(1).Tag(), QString::number(links[1]));
    Leave();
    formID_ = MakeForm();
    ASSERT_TRUE(Show(RecordWith(1, 0)));
    EXPECT_TRUE(w.mnuAtt2(0).Visible());
    EXPECT_FALSE(w.mnuAtt2(1).Visible());
    EXPECT_FALSE(w.mnuAtt2(2).Visible());
    EXPECT_FALSE(w.mnuRecLinks2(0).Visible());
    EXPECT_FALSE(w.mnuLine345.Visible());
    EXPECT_FALSE(w.mnuRecLinks.Enabled());
}

// Without the right to see attachments only the links button is there, and the file
// count is not drawn over it.
TEST_F(RecordBarTest, FilesStayHiddenWithoutTheRightToSeeThem)
{
    Logins().GroupAbilities[2] = 0;
    formID_ = MakeForm();
    ASSERT_TRUE(Show(RecordWith(2, 1)));
    MainForm& w = MainWindow();
    EXPECT_EQ(w.RecLinkPic.Width(), 40 * kPx);
    EXPECT_EQ(RecordBar().LinkOffset, RecBarButtonWidth());
    uitest::PopupAnswers popups({{QString(), 0}});
    uitest::MouseDown(w.RecLinkPic, ui::vbLeftButton, 0, 10 * kPx, 5 * kPx);
    uitest::MouseUp(w.RecLinkPic, ui::vbLeftButton, 0, 10 * kPx, 5 * kPx);
    ASSERT_EQ(popups.Shown().size(), 1u);
    EXPECT_EQ(popups.Shown()[0], "mnuRecLinks");
}

}  // namespace
