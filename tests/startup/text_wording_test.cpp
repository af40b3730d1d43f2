// Every text number the code asks for has its wording in the English language file.
#include "startup_fixture.h"

#include <QDirIterator>
#include <QMap>
#include <QRegularExpression>

namespace {
// These tests read the real language file and sources from the source tree; the fixture supplies
// clean module state and a scratch program folder.
class TextWording : public StartupFixture {};

TEST_F(TextWording, EveryGetTextInTheCodeHasEnglishWording)
{
    const QString root = QStringLiteral(ZYM_TESTS_SOURCE_DIR) + QStringLiteral("/..");
    ASSERT_TRUE(txtLoad(root + QStringLiteral("/resources/Texts/main_eng.txt"), 0));
    // Matches only calls with two literal numbers, also when broken over lines, since \s takes in
    // line breaks. GetText(12, i) is not matched and so not checked.
    const QRegularExpression call(QStringLiteral("GetText\\(\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*\\)"));
    int found = 0;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(code); m.hasNext();) {
            const auto match = m.next();
            const int group = match.captured(1).toInt();
            const int item = match.captured(2).toInt();
            ++found;
            // EXPECT rather than ASSERT, so that one run lists every call without wording.
            EXPECT_FALSE(GetText(group, item).isEmpty())
                << "GetText(" << group << ", " << item << ") in " << path.toStdString() << " has no wording";
        }
    }
    // An iterator over a folder that does not exist yields nothing, and the loop would then pass
    // without having checked a single call.
    EXPECT_GT(found, 0);
}

// A group written twice moves the group's start to the second one, so the items of the first
// read whatever follows the second.
TEST_F(TextWording, EachGroupIsWrittenOnce)
{
    // The file is read raw because the loaded table no longer shows that a group was written
    // twice.
    QFile file(QStringLiteral(ZYM_TESTS_SOURCE_DIR) + QStringLiteral("/../resources/Texts/main_eng.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // "00012  x" gives group 12 and "-0012" gives -12. The \s also accepts the CR that splitting
    // at "\n" leaves at the end of a line.
    const QRegularExpression head(QStringLiteral("^(-?\\d{4,5})(\\s|$)"));
    QMap<int, int> firstLine;
    for (int i = 0; i < lines.size(); ++i) {
        const auto match = head.match(lines[i]);
        if (!match.hasMatch())
            continue;
        const int group = match.captured(1).toInt();
        EXPECT_FALSE(firstLine.contains(group)) << "group " << group << " is written on line "
                                                << firstLine.value(group) << " and again on line " << i + 1;
        // insert replaces the earlier line number, so a third occurrence is reported against the
        // second.
        firstLine.insert(group, i + 1);
    }
    // Guards against a pattern that no longer fits the file, which would find no duplicates
    // because it finds no groups.
    EXPECT_GT(firstLine.size(), 100);
}

TEST_F(TextWording, EnglishFileNamesItsLanguage)
{
    const QString root = QStringLiteral(ZYM_TESTS_SOURCE_DIR) + QStringLiteral("/..");
    // SetUp made this folder empty, so rmdir can remove it. QFile::copy creates no folders, so the
    // first copy below fails, and the branch after "||" makes the folder again and copies into it.
    QDir().rmdir(prog + QStringLiteral("Texts"));
    ASSERT_TRUE(QFile::copy(root + QStringLiteral("/resources/Texts/main_eng.txt"),
                            prog + QStringLiteral("Texts/main_eng.txt")) ||
                (QDir().mkpath(prog + QStringLiteral("Texts")) &&
                 QFile::copy(root + QStringLiteral("/resources/Texts/main_eng.txt"),
                             prog + QStringLiteral("Texts/main_eng.txt"))));
    Options().LangCode = QStringLiteral("eng");
    LoadCurrentLang();
    ASSERT_EQ(TextTables().LanguageMenu.size(), 1u);
    EXPECT_EQ(TextTables().LanguageMenu[0].Caption, QStringLiteral("English"));
    // The menu entry is ticked because its tag equals the language code set above.
    EXPECT_TRUE(TextTables().LanguageMenu[0].Checked);
}
}  // namespace
