#if ZYM_TEST_WHOLE_PROGRAM
#include "app/install_hooks.h"
#include "app/program_start.h"
#include "formula/formula_host.h"
#endif
#if ZYM_TEST_KEPT_HOOKS
#include "common/hook_table.h"

#include <functional>
#include <vector>
#endif

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if ZYM_TEST_APPLICATION == 2
#include <QApplication>
using TestApplication = QApplication;
#elif ZYM_TEST_APPLICATION == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

namespace {

const char* const kTestFonts = "/usr/share/fonts/truetype/dejavu";

// Only the DejaVu families; any other family asked by name falls back to DejaVu Sans, as it
// would on a machine without it. The cache is shared by the test programs of one build.
QString TestFontConfig()
{
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
               "<fontconfig>\n"
               "  <dir>%1</dir>\n"
               "  <cachedir>%2</cachedir>\n"
               "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
               "  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
               "  <alias><family>monospace</family><prefer><family>DejaVu Sans "
               "Mono</family></prefer></alias>\n"
               "  <match target=\"pattern\"><edit name=\"family\" mode=\"append_last\">"
               "<string>DejaVu Sans</string></edit></match>\n"
               // Drawn as a desktop draws them by default: slight hinting, grey smoothing.
               "  <match target=\"font\">"
               "<edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
               "<edit name=\"hinting\" mode=\"assign\"><bool>true</bool></edit>"
               "<edit name=\"hintstyle\" mode=\"assign\"><const>hintslight</const></edit>"
               "<edit name=\"rgba\" mode=\"assign\"><const>none</const></edit>"
               "<edit name=\"lcdfilter\" mode=\"assign\"><const>lcddefault</const></edit>"
               "</match>\n"
               "</fontconfig>\n")
        .arg(QString::fromLatin1(kTestFonts), QStringLiteral(ZYM_TEST_OUTPUT_DIR "/fontconfig-cache"));
}

#if ZYM_TEST_KEPT_HOOKS
// Each test starts from the hook tables as the program's start left them: a test that installs
// a layer's calls over entries its fixture replaced (lambdas that hold the fixture) would
// otherwise leave them installed for the tests after it, which a reset brings back.
class KeptHookTables : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        saved_.clear();
        for (HookTableBase* table : AllHookTables())
            saved_.push_back(table->Saved());
        known_ = AllHookTables().size();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const std::function<void()>& restore : saved_)
            restore();
        // A table first made during the test held its defaults before it.
        for (size_t i = known_; i < AllHookTables().size(); ++i)
            AllHookTables()[i]->RestoreDefaults();
        saved_.clear();
    }

private:
    std::vector<std::function<void()>> saved_;
    size_t known_ = 0;
};
#endif

}  // namespace

// Tests of logic start a core (or, where they draw, a GUI) application; only the tests of
// windows start a widgets application.
int main(int argc, char** argv)
{
    // Tests never need a display; windows still lay out and paint offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests run as root (CI), where the web view's browser refuses to start with its sandbox;
    // the sandbox stays on outside the tests.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Each test program gets user folders of its own: tests run side by side, and one that
    // writes the user's options, recent files or the per-user socket must not reach another.
    QTemporaryDir user(QDir::tempPath() + QStringLiteral("/zym-test-user-XXXXXX"));
    if (user.isValid()) {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = user.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv(name, QFile::encodeName(folder));
        }
    }
    // Tests see one font set on every machine, whatever else it has installed: the fonts that
    // scripts/install-deps brings, through a font configuration of their own. The programs the
    // tests start inherit it.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") && user.isValid() &&
        QDir(QString::fromLatin1(kTestFonts)).exists()) {
        const QString config = user.filePath(QStringLiteral("fonts.conf"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            file.write(TestFontConfig().toUtf8());
            file.close();
            qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
        }
    }
    // The web view's engine shares its GL contexts; it must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TestApplication app(argc, argv);
#if ZYM_TEST_WHOLE_PROGRAM
    InstallAllHooks();
    // The formula language's services are installed by the tests that use them.
    ResetFormulaHooks();
#endif
    ::testing::InitGoogleTest(&argc, argv);
#if ZYM_TEST_KEPT_HOOKS
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeptHookTables);
#endif
    return RUN_ALL_TESTS();
}
