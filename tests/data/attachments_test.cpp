/*
 * Adds files to a record, lists, opens, deletes and extracts them, and checks what counts as a
 * runnable file. The attachment list is one parameter string, with the count under "filen" and
 * numbered keys for each file. Files are written to the fixture's directory and added from there.
 * Opening goes through a hook that a test replaces, so no desktop program starts, and questions to
 * the user go through the message box hook.
 */
#include "relations_fixture.h"

#include "data/attachments.h"

#include "support/temp_files.h"
#include "data/record_operations.h"
#include "engine/engine_hooks.h"
#include "engine/records/opened_files.h"

#include <QFile>
#include <QFileInfo>

namespace {

class AttachmentsTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        FolderOf({"Ann"});
        record_ = Load(folderRecords_[0]);
    }
    void TearDown() override
    {
        // A test's hook captures its local variables by reference, so it must be gone before
        // anything else can call it.
        ResetAttachmentHooks();
        RelationsDbTest::TearDown();
    }
    QString FileWith(const QString& name, const QByteArray& content)
    {
        return testfiles::WriteFile(dir_, name, content);
    }
    RecordData record_;
};

TEST_F(AttachmentsTest, AddedFilesAreListedInOrderAndDeletedFromTheMiddle)
{
    // Each file's content is its own name, which is why the size checked below is 5, the length of
    // "c.txt".
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        ASSERT_TRUE(zqAddFileToRecord(record_, FileWith(QString::fromLatin1(name), name)));
    // The numbered keys count from 0: file0 is a.txt, file1 is b.txt and file2 is c.txt.
    QString list = zqGetData(record_, kFieldAttachments);
    EXPECT_EQ(GetParLong(list, "filen"), 3);
    EXPECT_TRUE(GetPar(list, "file1addedfrom").endsWith(QStringLiteral("b.txt")));
    EXPECT_EQ(GetPar(list, "file2size"), QStringLiteral("5"));
    // Both IDs are read before the deletion, because deleting entry 1 moves the entry of c.txt
    // from file2 to file1.
    const int32_t middle = GetParLong(list, "file1id");
    const int32_t last = GetParLong(list, "file2id");
    attDelete(list, 1);
    EXPECT_EQ(GetParLong(list, "filen"), 2);
    EXPECT_EQ(GetParLong(list, "file1id"), last);
    EXPECT_TRUE(GetPar(list, "file1addedfrom").endsWith(QStringLiteral("c.txt")));
    int32_t tag = 0;
    ffProGetElType(middle, tag);
    EXPECT_EQ(tag, 0);
    QString empty;
    // An empty list has nothing to delete and gives one message. The total of 1 also shows that
    // the deletion above gave none.
    attDelete(empty, 0);
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(AttachmentsTest, FileExtensions)
{
    // The extension follows the last dot of the last path part: the dot in "dir.d/file" belongs to
    // the directory, so the result is empty.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"report.pdf", "pdf"}, {"archive.tar.gz", "gz"}, {"noext", ""}, {"dir.d/file", ""}, {"trail.", ""}};
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(GetFileExt(QString::fromLatin1(name)), QString::fromLatin1(ext)) << name;
    EXPECT_EQ(TrimAtNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
}

TEST_F(AttachmentsTest, ADropAddsAtMostTwoHundredFiftySixFiles)
{
    EXPECT_TRUE(CanAttachFiles(record_, 256));
    EXPECT_FALSE(CanAttachFiles(record_, 257));
    ASSERT_TRUE(zqAddFileToRecord(record_, FileWith("one.txt", "1")));
    // A record with a list already takes one fewer.
    EXPECT_FALSE(CanAttachFiles(record_, 256));
    // One file is attached already, so 255 more reach the limit of 256 exactly.
    EXPECT_TRUE(CanAttachFiles(record_, 255));
}

TEST_F(AttachmentsTest, RunnableAttachmentsOpenOnlyAfterAsking)
{
    QStringList opened;
    // The hook records the file name instead of opening the file, and returns true to report
    // success.
    AttachmentCalls().OpenWithDesktop = [&](const QString& path) {
        opened << QFileInfo(path).fileName();
        return true;
    };
    const QString script = FileWith("tool.sh", "#!/bin/sh\n");
    const QString text = FileWith("notes.txt", "hello");
    // The box's answer here is not yes, so the script stays closed after one message. The text
    // file below opens without a question.
    OpenAttachment(40, script, record_.ID);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(messages_.size(), 1);
    OpenAttachment(41, text, record_.ID);
    EXPECT_EQ(opened, QStringList{"notes.txt"});
    EXPECT_EQ(OpenedFiles().OpenedFileCount, 1);
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
        return static_cast<int32_t>(kMsgYes);
    };
    OpenAttachment(40, script, record_.ID);
    EXPECT_EQ(opened, (QStringList{"notes.txt", "tool.sh"}));
}

TEST_F(AttachmentsTest, ProgramsAndScriptsAreKnownByNameAndByContent)
{
    struct Case {
        const char* name;
        // The ELF bytes are split into two literals because "E" is a hex digit and would otherwise
        // join the escape "\x7f". The "MZ" content ends at its zero byte, as it is built from a C
        // string, so three bytes are written.
        QByteArray content;
        bool runnable;
    } cases[] = {
        {"notes.txt", "hello", false},
        {"photo.jpg", "\xff\xd8\xff\xe0", false},
        {"tool.sh", "echo hi", true},
        {"Setup.EXE", "", true},
        {"start.desktop", "", true},
        {"renamed.jpg",
         "\x7f"
         "ELF\x02\x01",
         true},
        {"script.txt", "#!/bin/sh\nrm -rf ~\n", true},
        {"launcher.pdf", "\n[Desktop Entry]\nExec=sh\n", true},
        {"old.doc", "MZ\x90\x00", true},
        {"noext", "plain words", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRunnableFile(FileWith(c.name, c.content)), c.runnable) << c.name;
}

TEST_F(AttachmentsTest, ExtractedFilesAreNeverExecutable)
{
    const QString source = FileWith("run.sh", "#!/bin/sh\necho hi\n");
    QFile::setPermissions(source, QFile::permissions(source) | QFile::ExeOwner | QFile::ExeUser);
    int32_t id = 0;
    // ffOutFile takes the file at the path into the database and sets id; ffInFile below writes
    // that stored file out to a path.
    ASSERT_TRUE(ffOutFile(id, source));
    const QString target = dir_.filePath(QStringLiteral("out.sh"));
    // Even over a file that was executable.
    QFile::copy(source, target);
    ASSERT_TRUE(ffInFile(id, target));
    const QFile::Permissions p = QFile::permissions(target);
    EXPECT_FALSE(p & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther));
}

}  // namespace
