// The main window with a record shown, at a small and a large size: the panes and the
// texts of their heads and bars stand whole inside the window, none over the status bar.
#include "folder_view_fixture.h"

#include <QFontMetrics>

namespace {

class MainWindowSizes : public FolderViewTest {};

TEST_F(MainWindowSizes, PanesAndBarsStandWholeAtEverySize)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    uitest::Pump();
    uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(),
                      w.MainGrid.ColumnNumber(QString::number(nameField)));
    uitest::Pump();
    ASSERT_TRUE(w.ReportPic.Visible()) << "the report list shows below the folder tree";
    const struct Size {
        int width, height;
    } sizes[] = {{800, 600}, {1600, 1000}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.width);
        w.Move(0, 0, s.width * Globals().TwipsX, s.height * Globals().TwipsY);
        uitest::Pump();
        uitest::Capture(w, QStringLiteral("main_window_%1x%2").arg(s.width).arg(s.height));
        const QRect window(QPoint(0, 0), w.Widget()->size());
        const QRect status = OnWindow(w.MainStatus);
        ASSERT_FALSE(status.isEmpty());
        for (const ui::Control* pane : std::initializer_list<const ui::Control*>{
                 &w.MainList, &w.DragPic(0), &w.DragPic(1), &w.ReportPic, &w.ReportList, &w.RootInfPic,
                 &w.MainGrid, &w.BackPic}) {
            const QRect r = OnWindow(*pane);
            EXPECT_FALSE(r.isEmpty()) << pane->Name().toStdString();
            EXPECT_FALSE(r.intersects(status)) << pane->Name().toStdString() << " covers the status bar";
        }
        // Texts at the right ends of the bars stand across their bars and inside the window.
        const std::pair<const ui::Control*, const ui::Control*> inBars[] = {
            {&w.RecNLab, &w.RootInfPic}, {&w.RecInfoLab, &w.RecordBarPic}, {&w.StatusLab(2), &w.MainStatus}};
        for (const auto& [text, bar] : inBars) {
            const QRect r = OnWindow(*text);
            EXPECT_FALSE(r.isEmpty()) << text->Name().toStdString();
            const QRect across = OnWindow(*bar);
            EXPECT_TRUE(r.left() >= across.left() && r.right() <= across.right())
                << text->Name().toStdString();
            EXPECT_TRUE(window.contains(r)) << text->Name().toStdString();
        }
        // The status bar's frame, drawn once as wide as the screen, runs the whole width of a
        // window that the screen holds.
        if (s.width <= ui::ScreenWidth() / Globals().TwipsX) {
            const QImage shot = w.Widget()->grab().toImage();
            const double ratio = shot.devicePixelRatio();
            const int edge = int(status.top() * ratio);
            EXPECT_EQ(shot.pixelColor(int((window.right() - 5) * ratio), edge),
                      shot.pixelColor(int(5 * ratio), edge));
        }
        // Every bar's frame runs to the window's right edge, also in a window grown wider than
        // the screen the bars were first drawn for: the top and bottom lines there match the
        // middle of the bar.
        {
            const QImage shot = w.Widget()->grab().toImage();
            const double ratio = shot.devicePixelRatio();
            const auto at = [&](int x, int y) { return shot.pixelColor(int(x * ratio), int(y * ratio)); };
            for (const ui::Control* bar : std::initializer_list<const ui::Control*>{
                     &w.MainStatus, &w.RootInfPic, &w.RecordBarPic, &w.ubPic(0)}) {
                const QRect r = OnWindow(*bar) & window;
                ASSERT_FALSE(r.isEmpty()) << bar->Name().toStdString();
                for (int y : {r.top(), r.bottom()})
                    EXPECT_EQ(at(r.right() - 5, y), at(r.center().x(), y))
                        << bar->Name().toStdString() << " at row " << y - r.top();
            }
        }
        // The report bar's inside holds its title's letters, in whatever font the machine
        // draws them (the bar's height is fixed; a font's line may be taller than its letters).
        QWidget* reportBar = w.ReportPic.Widget();
        const QFontMetrics title(w.ReportPic.Font());
        EXPECT_GE(reportBar->contentsRect().height(),
                  title.tightBoundingRect(QStringLiteral("Ag") + w.ReportPic.Tag()).height());
    }
}

}  // namespace
