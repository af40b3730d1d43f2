/*
 * Checks the bookkeeping for stored files opened outside the program: the temporary copies named
 * after an element's id, and the table of opened files. The first tests work on real files in a
 * temporary folder; the last fills the global table by hand and removes one entry.
 */
#include "engine/records/opened_files.h"

#include "startup/program_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The ASSERT returns from this helper only, which is why it has to return void.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

class TempCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp_.isValid());
        ASSERT_TRUE(source_.isValid());
        ProgramFolders().TempFolder = temp_.path() + QLatin1Char('/');
        // Only the first two names are copies of element 57 with an extension. The others differ
        // by a missing dot, a longer number or another prefix, and must survive a refresh of 57.
        for (const char* name : {"f57.pdf", "f57.txt", "f57", "f570.pdf", "g57.pdf", "af57.pdf"})
            WriteFile(temp_.filePath(QString::fromLatin1(name)), "old");
    }
    // The folder setting is global and must not outlive the temporary folder it points to.
    void TearDown() override { ResetProgramFolders(); }

    QStringList Names() const { return QDir(temp_.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir temp_;
    QTemporaryDir source_;
};

TEST_F(TempCopies, ReplacingTheContentRenewsOnlyThatElementsCopies)
{
    // The extension runs from the last dot and keeps its case, so the copy is called f57.DOC.
    const QString src = source_.filePath(QStringLiteral("report.final.DOC"));
    WriteFile(src, "new content");
    RefreshTempCopy(57, src);
    EXPECT_EQ(Names(), QStringList({"af57.pdf", "f57", "f57.DOC", "f570.pdf", "g57.pdf"}));
    QFile copy(temp_.filePath(QStringLiteral("f57.DOC")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("new content"));
}

TEST_F(TempCopies, DeletingTheElementOnlyRemovesItsCopies)
{
    // An empty source means the copies are deleted and no new one is made.
    RefreshTempCopy(57, QString());
    EXPECT_EQ(Names(), QStringList({"af57.pdf", "f57", "f570.pdf", "g57.pdf"}));
    // A source that cannot be read is ignored.
    RefreshTempCopy(570, source_.filePath(QStringLiteral("missing.pdf")));
    // f570.pdf is gone although its source is missing: removing the old copies does not depend on
    // the new one.
    EXPECT_EQ(Names(), QStringList({"af57.pdf", "f57", "g57.pdf"}));
}

struct RemoveCase {
    const char* name;
    std::vector<int32_t> ids;  // element IDs of the entries, in order
    int16_t nextWrite;
    int32_t remove;
    std::vector<int32_t> expectIds;
    int16_t expectNextWrite;
};

TEST(OpenedFiles, RemoveOpenedFileDropsTheFirstEntryOfTheElement)
{
    // The write position goes down only when it stood at the old end: 4 of 4 entries becomes 3,
    // while 1 of 3 stays 1. An unknown id leaves both count and position alone.
    const std::vector<RemoveCase> cases = {
        {"the only entry", {57}, 1, 57, {}, 0},
        {"an ID met twice loses its first entry", {5, 57, 8, 57}, 4, 57, {5, 8, 57}, 3},
        {"next-write position below the count stays", {5, 57, 8}, 1, 5, {57, 8}, 1},
        {"an ID not in the table changes nothing", {5, 8}, 2, 57, {5, 8}, 2},
        {"the last entry", {5, 8, 57}, 0, 57, {5, 8}, 0},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetOpenedFiles();
        OpenedFilesState& t = OpenedFiles();
        for (size_t i = 0; i < c.ids.size(); ++i) {
            t.OpenedFileTable[i].ElementID = c.ids[i];
            t.OpenedFileTable[i].FilePath = QStringLiteral("/tmp/file%1").arg(i);
        }
        t.OpenedFileCount = static_cast<int32_t>(c.ids.size());
        t.OpenedFileNext = c.nextWrite;
        RemoveOpenedFile(c.remove);
        ASSERT_EQ(t.OpenedFileCount, static_cast<int32_t>(c.expectIds.size()));
        EXPECT_EQ(t.OpenedFileNext, c.expectNextWrite);
        for (size_t i = 0; i < c.expectIds.size(); ++i) {
            EXPECT_EQ(t.OpenedFileTable[i].ElementID, c.expectIds[i]);
            // The entries move whole: each path stays with its element.
            if (c.expectIds[i] != 57) {
                const auto from = std::find(c.ids.begin(), c.ids.end(), c.expectIds[i]) - c.ids.begin();
                EXPECT_EQ(t.OpenedFileTable[i].FilePath, QStringLiteral("/tmp/file%1").arg(from));
            }
        }
    }
    ResetOpenedFiles();
}

}  // namespace
