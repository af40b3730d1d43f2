// The install as a user runs it (`cmake --install build --prefix ~/.local`), into a temporary
// prefix: the program folder, the command, the desktop entry naming the installed program, the
// file types of databases and link files, and the icon at each of the desktop's sizes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

TEST(DesktopInstall, TheInstallPutsTheEntryTheFileTypesAndTheIconsWhereTheDesktopLooks)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString build = QFileInfo(QStringLiteral(ZYM_TEST_OUTPUT_DIR)).absolutePath();
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    const QDir root(prefix.path());

    const QString program = root.filePath(QStringLiteral("lib/zym/zym"));
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("lib/zym/KRX_QV_ENGINE/example.zym"))));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("lib/zym/zym_controlled"))))
        << "the driven test program is not installed";
    EXPECT_EQ(QFileInfo(root.filePath(QStringLiteral("bin/zym"))).canonicalFilePath(),
              QFileInfo(program).canonicalFilePath());

    // The entry: the installed program with the file clicked, its icon, its file types.
    QFile entry(root.filePath(QStringLiteral("share/applications/zym.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=") + program + QStringLiteral(" %f")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=zym")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=application/x-zym;application/x-zym-link;")));

    QFile types(root.filePath(QStringLiteral("share/mime/packages/zym.xml")));
    ASSERT_TRUE(types.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(types.readAll());
    EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"application/x-zym\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*.zym\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"application/x-zym-link\">")));

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString folder = QStringLiteral("share/icons/hicolor/%1x%1/").arg(size);
        for (const QString& icon : {folder + QStringLiteral("apps/zym.png"),
                                    folder + QStringLiteral("mimetypes/application-x-zym.png")}) {
            const QImage image(root.filePath(icon));
            ASSERT_FALSE(image.isNull()) << icon.toStdString();
            EXPECT_EQ(image.size(), QSize(size, size));
        }
    }
}

}  // namespace
