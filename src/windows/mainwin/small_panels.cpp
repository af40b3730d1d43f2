/*
 * Runs a small question panel on the main window and supplies the files dragged out of a picture
 * box. ReviewPause shows the panel and waits in a local event loop; a button click stores its
 * index in the panel's Tag and ends the loop, and the Tag becomes the result. A timer also ends
 * the wait when the database or the window goes away. The panel can be dragged by mouse, using the
 * offset kept in the form.
 */
#include "windows/mainwin/small_panels.h"

#include "engine/database/database_close.h"
#include "platform/ui/control.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "windows/mainwin/main_form.h"

#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace {

constexpr double kPanelWidth = 4800;
constexpr double kPanelHeight = 1500;

// The pause ends once answered, and also when nothing is left to answer for: the database it
// began on closed (another may be open by now) or the main window gone.
bool PauseOver(int32_t releases)
{
    // The window test stands first, since the last test reaches into the main window.
    return !MainWindowLoaded() || Globals().NoDatabase || DatabaseClose().ReleaseCount != releases ||
           !MainWindow().ReviewPausePic.Tag().isEmpty();
}

}  // namespace

ReviewPauseState& ReviewPauseModule()
{
    static ReviewPauseState state;
    return state;
}

void ResetReviewPause()
{
    // The loop is told to stop before the state is cleared, because clearing drops the only
    // pointer to it.
    if (QEventLoop* loop = ReviewPauseModule().Loop)
        loop->quit();
    ReviewPauseModule() = ReviewPauseState{};
}
ZYM_REGISTER_RESET(kResetWindows, ResetReviewPause)

void LayOutSmallPanels(MainForm& w)
{
    w.ReviewPausePic.SetVisible(false);
    w.ReviewPausePic.Move(100, 0, kPanelWidth, kPanelHeight);
    w.ReviewPauseLab.SetWordWrap(true);
    w.ReviewPauseLab.Move(120, 90, kPanelWidth - 240, kPanelHeight - 660);
    for (int i = 0; i <= 1; ++i) {
        if (!w.ReviewPauseButt.Exists(i))
            w.ReviewPauseButt.Load(i);
        // Places the buttons from the right edge: button 0 at 1620 and button 1 at 3180, each 1500
        // wide, with 60 between them and 120 left at the right.
        w.ReviewPauseButt(i).Move(kPanelWidth - 120 - (2 - i) * 1500 - (1 - i) * 60, kPanelHeight - 480, 1500,
                                  375);
        w.ReviewPauseButt(i).SetVisible(true);
    }
    w.qPic.SetVisible(false);
}

void WireSmallPanels(MainForm& w)
{
    w.ReviewPauseButt.On(&ui::Control::Click, [](int index) { ReviewPauseButtClick(index); });
    w.ReviewPausePic.MouseDown = ReviewPausePicMouseDown;
    w.ReviewPausePic.MouseMove = ReviewPausePicMouseMove;
    w.qPic.OLEStartDrag = [](ui::DataObject& data, int& allowedEffects) {
        data.Clear();
        data.SetFiles(DraggedProgramFiles());
        allowedEffects = ui::vbDropEffectCopy;
    };
}

QString ReviewPause(const QString& text)
{
    if (!MainWindowLoaded() || Globals().NoDatabase)
        return QString();
    {
        MainForm& w = MainWindow();
        ui::PictureBox& panel = w.ReviewPausePic;
        // Only a panel never answered is placed; after that it stays where the user put it.
        if (panel.Tag().isEmpty())
            panel.Move(100, w.ScaleHeight() - panel.Height() - 900);
        w.ReviewPauseLab.SetCaption(text);
        // The captions follow the language chosen since the window was made.
        for (int i = 0; i <= 1; ++i)
            w.ReviewPauseButt(i).SetCaption(GetText(9100, i));
        panel.SetVisible(true);
        panel.ZOrder(0);
        // Cleared after the placement test has read it and before the wait, as a leftover answer
        // would make PauseOver end the new pause at once.
        panel.SetTag(QString());
    }
    QEventLoop loop;
    QTimer poll;
    const int32_t releases = DatabaseClose().ReleaseCount;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, releases] {
        if (PauseOver(releases))
            loop.quit();
    });
    poll.start(20);
    ReviewPauseState& s = ReviewPauseModule();
    // Pauses can nest. The outer loop is put back afterwards, since the pointer must not outlive
    // this local loop.
    QEventLoop* outer = s.Loop;
    s.Loop = &loop;
    loop.exec();
    s.Loop = outer;
    // The window may have gone during the wait. An empty result means no answer; otherwise it is
    // "0" or "1".
    if (!MainWindowLoaded())
        return QString();
    MainForm& w = MainWindow();
    w.ReviewPausePic.SetVisible(false);
    return w.ReviewPausePic.Tag();
}

void ReviewPauseButtClick(int index)
{
    if (index != 0 && index != 1)
        return;
    MainWindow().ReviewPausePic.SetTag(QString::number(index));
    if (QEventLoop* loop = ReviewPauseModule().Loop)
        loop->quit();
}

void ReviewPausePicMouseDown(int, int, double x, double y)
{
    MainForm& w = MainWindow();
    w.DebugDragX = static_cast<int32_t>(std::lround(x));
    w.DebugDragY = static_cast<int32_t>(std::lround(y));
    w.ReviewPausePic.ZOrder(0);
}

void ReviewPausePicMouseMove(int button, int, double x, double y)
{
    if (button != ui::vbLeftButton)
        return;
    MainForm& w = MainWindow();
    ui::PictureBox& panel = w.ReviewPausePic;
    // The offset stays fixed during a drag because the panel moves along: pressed at 200 and now
    // at 260, it shifts by 60, which puts the pointer back at 200 within it.
    panel.Move(panel.Left() + x - w.DebugDragX, panel.Top() + y - w.DebugDragY);
}

QStringList DraggedProgramFiles()
{
    const QString folder = Globals().AppPath;
    // The names are joined without a separator, so AppPath has to end with one.
    return {folder + QStringLiteral("RemoteImagen.bmp"), folder + QStringLiteral("RemoteImagen2.bmp")};
}
