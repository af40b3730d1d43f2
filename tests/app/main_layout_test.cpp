// Where the main window's smaller controls stand as the user moves through the folders: the
// record pane's scroll bars, the result list's refresh button and the window's hidden text
// box never lie over the button bar, the folder tree or the report pane.
#include "folder_view_fixture.h"

namespace {

class MainLayout : public FolderViewTest {};

TEST_F(MainLayout, SmallControlsStayInTheirOwnPanes)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    struct Case {
        const char* folder;  // "" for the folder the database opens on
        bool scrollBar;      // a form taller than the pane is shown
    };
    const Case cases[] = {{"", false}, {"Customers", true}, {"Empty", false}, {"Page", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        if (*c.folder)
            ASSERT_TRUE(ClickFolder(QString::fromLatin1(c.folder)));
        uitest::Pump();
        const QRect window(QPoint(0, 0), w.Widget()->size());
        const QRect bar = OnWindow(w.ubPic(0));
        const QRect pane = OnWindow(w.BackPic);
        const QRect scroll = OnWindow(w.VScroll1);
        EXPECT_EQ(!scroll.isEmpty(), c.scrollBar);
        if (!scroll.isEmpty()) {
            EXPECT_TRUE(pane.contains(scroll)) << "the scroll bar runs down the record pane";
            EXPECT_TRUE(window.contains(scroll));
            EXPECT_LE(scroll.width(), 20) << "a scroll bar, not a panel";
        }
        for (const ui::Control* loose : std::initializer_list<const ui::Control*>{
                 &w.VScroll1, &w.HScroll1, &w.Pane.CornerPic, &w.RefreshRepButt(0), &w.IPCText(0)}) {
            const QRect r = OnWindow(*loose);
            EXPECT_FALSE(r.intersects(bar)) << loose->Name().toStdString() << " lies over the button bar";
            EXPECT_FALSE(r.intersects(OnWindow(w.MainList))) << loose->Name().toStdString();
            EXPECT_FALSE(r.intersects(OnWindow(w.ReportPic))) << loose->Name().toStdString();
        }
        EXPECT_TRUE(OnWindow(w.IPCText(0)).isEmpty());
        uitest::Capture(w, QStringLiteral("main_layout_") +
                               QString::fromLatin1(*c.folder ? c.folder : "opened"));
    }
}

}  // namespace
