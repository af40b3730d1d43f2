#include <QFileInfo>
#include <QMainWindow>

#include <gtest/gtest.h>

// The build lays the program folder out beside the binary; everything that reads
// program files depends on that.
TEST(ProgramFolder, ResourcesAreCopiedBesideTheBinary)
{
    EXPECT_TRUE(QFileInfo(QString(ZYM_PROGRAM_DIR) + "/Texts").isDir());
}

TEST(ProgramFolder, AWindowShowsOffscreen)
{
    QMainWindow w;
    w.setWindowTitle("zym");
    w.show();
    EXPECT_TRUE(w.isVisible());
}
