// Message boxes, common dialogs and the clipboard.
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

// A style is a sum of a button set, an icon and a default button. vbYesNo + vbCritical +
// vbDefaultButton2 gives Yes and No with No as the default; the icon changes neither result.
TEST(MessageBoxes, ButtonSetsAndDefaultAnswersFollowTheStyleNumbers)
{
    struct Case {
        int style;
        std::vector<int> buttons;
        int defaultAnswer;
    };
    const std::vector<Case> cases = {
        {ui::vbOKOnly, {ui::vbOK}, ui::vbOK},
        {ui::vbOKCancel, {ui::vbOK, ui::vbCancel}, ui::vbOK},
        {ui::vbOKCancel + ui::vbDefaultButton2, {ui::vbOK, ui::vbCancel}, ui::vbCancel},
        {ui::vbAbortRetryIgnore + ui::vbDefaultButton3,
         {ui::vbAbort, ui::vbRetry, ui::vbIgnore},
         ui::vbIgnore},
        {ui::vbYesNoCancel + ui::vbQuestion, {ui::vbYes, ui::vbNo, ui::vbCancel}, ui::vbYes},
        {ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2, {ui::vbYes, ui::vbNo}, ui::vbNo},
        {ui::vbRetryCancel + ui::vbExclamation, {ui::vbRetry, ui::vbCancel}, ui::vbRetry},
        // A default button past the set falls back to the last button.
        {ui::vbOKOnly + ui::vbInformation + ui::vbDefaultButton3, {ui::vbOK}, ui::vbOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(ui::MsgBoxButtons(c.style), c.buttons);
        EXPECT_EQ(ui::MsgBoxDefaultAnswer(c.style), c.defaultAnswer);
        // Unanswered offscreen, a box takes its default answer instead of hanging.
        EXPECT_EQ(ui::MsgBox("text", c.style), c.defaultAnswer);
    }
}

// Two answers are queued for three boxes. The third finds none left and takes its default, the
// second button, Cancel. All three are recorded, answered or not.
TEST(MessageBoxes, TestAnswersComeInOrderAndEveryBoxIsKept)
{
    uitest::MessageBoxAnswers answers({ui::vbNo, ui::vbRetry});
    EXPECT_EQ(ui::MsgBox("Delete?", ui::vbYesNo + ui::vbQuestion, "Title"), ui::vbNo);
    EXPECT_EQ(ui::MsgBox("Again?", ui::vbRetryCancel), ui::vbRetry);
    EXPECT_EQ(ui::MsgBox("Done", ui::vbOKCancel + ui::vbDefaultButton2), ui::vbCancel);
    // Ends the test on a wrong count, before the entries are read by index.
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[0].prompt, "Delete?");
    EXPECT_EQ(answers.Asked()[0].style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(answers.Asked()[0].title, "Title");
}

TEST(MessageBoxes, ARealBoxShowsItsButtonsAndAnswersTheOneClicked)
{
    // Through Qt's own box: the test presses one of its buttons once it is up.
    struct Case {
        int style;
        QMessageBox::StandardButton button;  // the button the user presses
        int answer;
    };
    const std::vector<Case> cases = {{ui::vbYesNoCancel, QMessageBox::No, ui::vbNo},
                                     {ui::vbAbortRetryIgnore, QMessageBox::Ignore, ui::vbIgnore},
                                     {ui::vbOKCancel, QMessageBox::Ok, ui::vbOK},
                                     {ui::vbRetryCancel, QMessageBox::Cancel, ui::vbCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QStringList seen;
        // Queued before the box opens, because the call that shows it does not return until a
        // button is pressed. The lambda runs while that call waits, so the locals it refers to are
        // still alive.
        uitest::Later([&] {
            // The test has no pointer to the box, so it looks through the top-level windows for a
            // visible message box.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible())
                    continue;
                for (QAbstractButton* b : box->buttons())
                    seen << b->text();
                // The button must be one the case's style offers; otherwise Qt returns null here.
                box->button(c.button)->click();
            }
        });
        // Offscreen, MsgBox answers by default; the real box is shown through its seam.
        const int answer = ui::detail::ShowQtMessageBox({"Real?", c.style, "Box"});
        EXPECT_EQ(answer, c.answer);
        // Compares the number of buttons and not their captions.
        EXPECT_EQ(seen.size(), int(ui::MsgBoxButtons(c.style).size()));
    }
}

// The filter is a row of name and pattern pairs split by "|". Patterns within a pair change from
// ";" to spaces, and pairs are joined with ";;". Round brackets in a name become square, since Qt
// reads the patterns from round ones.
TEST(FileDialogs, FiltersBecomeQtFilters)
{
    struct Case {
        QString filter, qt;
    };
    const std::vector<Case> cases = {
        {"Pictures|*.bmp;*.jpg|All|*.*", "Pictures (*.bmp *.jpg);;All (*.*)"},
        {"Database (*.zym)|*.zym", "Database [*.zym] (*.zym)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::QtFilterFromFilter(c.filter), c.qt);
}

TEST(FileDialogs, AnswersAndCancelGiveThePathOrTheTextCancel)
{
    // Used up in order, one for each dialog, whatever its kind. "cancel" stands for a dialog the
    // user cancels, and "|" parts the paths of a multiple choice.
    uitest::FileDialogAnswers answers({"/tmp/a.zym", "cancel", "/tmp/out", "/tmp/x|/tmp/y"});
    EXPECT_EQ(ui::ShowOpen("Database|*.zym", "Open", "/tmp"), "/tmp/a.zym");
    EXPECT_EQ(ui::ShowOpen("Database|*.zym"), "cancel");
    // The answer "/tmp/out" has no extension, so the default one, "txt", is added.
    EXPECT_EQ(ui::ShowSave("Text|*.txt", "Save", "", "out", "txt"), "/tmp/out.txt");
    ui::FileDialogRequest multi;
    multi.multiSelect = true;
    EXPECT_EQ(ui::ShowFileDialog(multi).files, (QStringList{"/tmp/x", "/tmp/y"}));
    ASSERT_EQ(answers.Asked().size(), 4u);
    EXPECT_EQ(answers.Asked()[0].initDir, "/tmp");
    // Requests are kept in the order asked, so index 2 is the save dialog.
    EXPECT_EQ(answers.Asked()[2].kind, ui::SaveFileDialog);
    EXPECT_EQ(answers.Asked()[2].fileName, "out");
    // Past the answers, and offscreen without answers, a dialog is cancelled.
    EXPECT_EQ(ui::ShowOpen("All|*.*"), "cancel");
}

TEST(FileDialogs, FontColourAndPrintDialogsAreCancelledOffscreenUnlessAnswered)
{
    QFont f("DejaVu Sans", 10);
    EXPECT_FALSE(ui::ShowFontDialog(f));
    ui::Color c = ui::RGB(1, 2, 3);
    EXPECT_FALSE(ui::ShowColorDialog(c));
    // A cancelled dialog leaves the caller's colour as it was.
    EXPECT_EQ(c, ui::RGB(1, 2, 3));
    ui::PrintDialogRequest p;
    EXPECT_FALSE(ui::ShowPrintDialog(p));
    // Stands in for the user: it writes the chosen colour through the reference and returns true
    // for accepted.
    ui::SetColorDialogAnswerer([](ui::Color& col) {
        col = ui::RGB(9, 8, 7);
        return true;
    });
    EXPECT_TRUE(ui::ShowColorDialog(c));
    EXPECT_EQ(c, ui::RGB(9, 8, 7));
    // Takes the answerer away again, so the next dialog is cancelled as at the start and later
    // tests do not inherit it.
    ui::ResetUiState();
    EXPECT_FALSE(ui::ShowColorDialog(c));
}

// Follows one clipboard through text, a format of the program's own and a picture, each step
// building on what the one before left there.
TEST(Clipboard, TextPicturesAndTheProgramsOwnFormats)
{
    // The clipboard is shared by the whole process, so it is emptied before anything is checked.
    ui::clipboard::Clear();
    ui::clipboard::SetText("hello");
    EXPECT_TRUE(ui::clipboard::HasText());
    EXPECT_EQ(ui::clipboard::GetText(), "hello");
    ui::clipboard::SetData("zym_records", QByteArray("12 13"));
    EXPECT_TRUE(ui::clipboard::HasFormat("zym_records"));
    EXPECT_EQ(ui::clipboard::GetData("zym_records"), QByteArray("12 13"));
    EXPECT_EQ(ui::clipboard::GetText(), "hello");  // added beside, not instead
    EXPECT_FALSE(ui::clipboard::HasFormat("other"));
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    ui::clipboard::SetImage(img);
    EXPECT_TRUE(ui::clipboard::HasImage());
    // Reads the middle pixel of the 3 by 3 picture, to see that the content came through and not
    // just the format.
    EXPECT_EQ(ui::clipboard::GetImage().pixelColor(1, 1), QColor(Qt::red));
    // Clearing must drop the program's own formats as well as text and pictures.
    ui::clipboard::Clear();
    EXPECT_FALSE(ui::clipboard::HasFormat("zym_records"));
}

}  // namespace
