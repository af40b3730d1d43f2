/*
 * Checks how files are stored as elements, extracted again under the various naming policies and
 * removed, and how the icon and picture libraries look up and add entries. StoreFileEl puts a file
 * in and yields its ID; ExtractFileEl and GetAttachedFile turn that ID and a stored name back into
 * a file on disk, either in a chosen folder or as a temporary copy. Several tests depend on that
 * copy being reused while it exists, so replacing, deleting and failed writes must keep it in step
 * with the element. The later tests feed in stored names that are paths, dots, links or overlong,
 * and check that what is written stays inside the folder.
 */
#include "engine/record_db_fixture.h"
#include "support/full_disk.h"
#include "support/temp_files.h"

#include "engine/model/element_lookups.h"
#include "engine/records/opened_files.h"
#include "engine/records/stored_files.h"
#include "startup/program_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRandomGenerator>

namespace {

class StoredFilesTest : public RecordDbTest {
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        return testfiles::WriteFile(dir_, name, bytes);
    }
    // Random values over the full range 0 to 255, so zero bytes and invalid UTF-8 turn up in the
    // larger files and any handling as text would change them.
    static QByteArray Bytes(int n)
    {
        QByteArray b(n, '\0');
        for (int i = 0; i < n; ++i)
            b[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
        return b;
    }
    // The path of the plain temporary copy, named by ID and not by the stored name: ID 12 with pdf
    // gives f12.pdf in the temp folder.
    static QString TempCopy(int32_t id, const QString& ext)
    {
        return QDir(GetTempFolder()).filePath(QStringLiteral("f%1.%2").arg(id).arg(ext));
    }
};

TEST_F(StoredFilesTest, StoredFilesComeBackByteIdentical)
{
    // Includes the empty file, which must still count as a stored file and come back as one.
    for (int size : {0, 1, 4096, 300000}) {
        const QByteArray bytes = Bytes(size);
        const QString src = WriteFile(QStringLiteral("in%1.bin").arg(size), bytes);
        int32_t id = 0;
        ASSERT_TRUE(StoreFileEl(kStoreFileAdd, src, id, false)) << size;
        EXPECT_TRUE(IsFileEl(id));
        const QString info = SetFileRecordInfo(src, id);
        EXPECT_TRUE(IsFileRecord(info));
        bool isFile = false;
        EXPECT_EQ(GetFileRecordBytes(info, &isFile), bytes) << size;
        EXPECT_TRUE(isFile);
        // With use_fname the second argument is the full target path and the folder stays empty.
        // The same target serves each round, so an existing file is replaced.
        const QString out = ExtractFileEl(id, dir_.filePath("out.bin"), QString(), "use_fname");
        EXPECT_EQ(ReadFileBytes(out), bytes) << size;
    }
}

TEST_F(StoredFilesTest, ReplacingRenewsTheTemporaryCopyUnlessKept)
{
    const QString first = WriteFile("a.pdf", "first");
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, first, id, false));
    // Without folder or policy the copy goes to the temp folder; only the extension of the given
    // name is used.
    const QString copy = ExtractFileEl(id, first, QString(), QString());
    EXPECT_EQ(copy, TempCopy(id, "pdf"));
    EXPECT_EQ(ReadFileBytes(copy), "first");

    OpenedFilesState& opened = OpenedFiles();
    // Enters the element by hand as the one opened file, to see whether a replacement drops it
    // from the table.
    opened.OpenedFileTable[0].ElementID = id;
    opened.OpenedFileCount = 1;
    opened.OpenedFileNext = 1;
    const QString second = WriteFile("b.pdf", "second");
    ASSERT_TRUE(StoreFileEl(kStoreFileReplace, second, id, true));
    EXPECT_EQ(ReadFileBytes(copy), "first");  // kept: copy and table untouched
    EXPECT_EQ(opened.OpenedFileCount, 1);
    // Without the keep flag the copy is rewritten during the replacement itself: it is read below
    // with no extraction in between. The entry in the opened files goes too, taking count and next
    // position back to 0.
    ASSERT_TRUE(StoreFileEl(kStoreFileReplace, second, id, false));
    EXPECT_EQ(ReadFileBytes(copy), "second");
    EXPECT_EQ(opened.OpenedFileCount, 0);
    EXPECT_EQ(opened.OpenedFileNext, 0);
    // The copy is reused while it exists: the element is not read again.
    ffDeleteEl(id);
    EXPECT_EQ(ReadFileBytes(ExtractFileEl(id, second, QString(), QString())), "second");
}

TEST_F(StoredFilesTest, DeletingRemovesElementAndCopy)
{
    const QString src = WriteFile("c.txt", "text");
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, src, id, false));
    const QString copy = ExtractFileEl(id, src, QString(), QString());
    ASSERT_TRUE(QFile::exists(copy));
    // Deleting works from the ID alone, so the path is empty.
    ASSERT_TRUE(StoreFileEl(kStoreFileDelete, QString(), id, false));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(IsFileEl(id));
    // A source that does not exist makes the store return false.
    int32_t none = 0;
    EXPECT_FALSE(StoreFileEl(kStoreFileAdd, dir_.filePath("missing.txt"), none, false));
}

TEST_F(StoredFilesTest, ExtractionPolicies)
{
    const QString src = WriteFile("report.txt", "stored");
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, src, id, false));
    QDir out(dir_.filePath("out"));
    out.mkpath(".");
    const QString folder = out.path() + "/";
    // A file already bears the name that the policies below want, with other content to tell the
    // two apart.
    const QString existing = folder + "report.txt";
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();

    // Answered No: the existing file stays and its path comes back.
    EXPECT_EQ(ExtractFileEl(id, src, folder, "save_old_names_or_cancel"), existing);
    EXPECT_EQ(ReadFileBytes(existing), "old");
    // One question for one clash: this policy asks before it replaces a file.
    ASSERT_EQ(messages_.size(), 1);
    // Answered Yes: replaced.
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgYes); };
    EXPECT_EQ(ExtractFileEl(id, src, folder, "save_old_names_or_cancel"), existing);
    EXPECT_EQ(ReadFileBytes(existing), "stored");
    // A free name beside the existing file.
    const QString free = ExtractFileEl(id, src, folder, "try_save_old_name");
    EXPECT_NE(free, existing);
    EXPECT_TRUE(free.startsWith(folder));
    EXPECT_EQ(ReadFileBytes(free), "stored");
    // Unknown policies extract nothing and give the folder.
    EXPECT_EQ(ExtractFileEl(id, src, folder, "other"), folder);
    // Attached file n of a record's text.
    QString pars;
    // For attachment n the number stands inside the key, as in file2id and file2addedfrom. A
    // single file record uses file_id and file_addedfrom, which GetAttachedFile reads when given
    // -1.
    SetPar(pars, "file2id", QString::number(id));
    SetPar(pars, "file2addedfrom", src);
    EXPECT_EQ(ReadFileBytes(GetAttachedFile(pars, 2, QString(), QString())), "stored");
}

TEST_F(StoredFilesTest, FileRecordTexts)
{
    QString onlyID;
    // An ID alone does not make a file record, and no bytes are fetched for it.
    SetPar(onlyID, "file_id", "5");
    EXPECT_FALSE(IsFileRecord(onlyID));
    bool isFile = true;
    EXPECT_TRUE(GetFileRecordBytes(onlyID, &isFile).isEmpty());
    EXPECT_FALSE(isFile);
    // The second argument is written as the day and the third as the month, so 3, 7 comes out as
    // 07-03.
    EXPECT_EQ(FormatFileTime(2026, 3, 7, 4, 5, 6), "2026-07-03 04:05:06");
    const QString src = WriteFile("t.txt", "x");
    const QString info = SetFileRecordInfo(src, 9);
    EXPECT_EQ(GetPar(info, "file_id"), "9");
    EXPECT_EQ(GetPar(info, "file_addedfrom"), src);
    // The length of a text such as 2026-07-03 04:05:06.
    EXPECT_EQ(GetPar(info, "file_modified").size(), 19);
    // A missing source still gives a record text, only with the time left empty.
    EXPECT_TRUE(GetPar(SetFileRecordInfo(dir_.filePath("gone.txt"), 9), "file_modified").isEmpty());
}

TEST_F(StoredFilesTest, IconAndPictureLibraries)
{
    DatabaseDef& d = Model().DatabaseNow;
    d.PictureCount = 2;
    d.PictureIds[0] = 70;
    d.PictureNames[0] = "logo";
    d.PictureIds[1] = 71;
    d.PictureNames[1] = "Back";
    EXPECT_EQ(GetLibraryPictureID("Back", true), 71);
    // Names are matched with case, so back does not find Back.
    EXPECT_EQ(GetLibraryPictureID("back", true), -1);
    // With the flag false an unknown name falls back to the first picture, 70; with true it gives
    // -1.
    EXPECT_EQ(GetLibraryPictureID("none", false), 70);

    const QString icon = WriteFile("i.png", "png");
    // The name x is not kept: a made name takes its place, starting with <ico> and longer than 22
    // characters. The name given to the next icon is stored as it stands.
    StorePictureFile(icon, "x");
    ASSERT_EQ(d.IconCount, 1);
    EXPECT_TRUE(d.IconNames[0].startsWith("<ico>"));
    EXPECT_GT(d.IconNames[0].size(), 5 + 17);
    StorePictureFile(icon, "named");
    ASSERT_EQ(d.IconCount, 2);
    EXPECT_EQ(d.IconNames[1], "named");
    // Noted before the deletion, to check afterwards that the stored file went together with the
    // library entry.
    const int32_t second = d.IconIDs[1];
    DeleteIcon(1);  // the last one: only the count drops
    EXPECT_EQ(d.IconCount, 1);
    EXPECT_FALSE(IsFileEl(second));
    // The count is raised by hand to the point where no further icon is taken. The next store must
    // leave it at 254 and give one message.
    d.IconCount = 254;
    messages_.clear();
    StorePictureFile(icon, "full");
    EXPECT_EQ(d.IconCount, 254);
    EXPECT_EQ(messages_.size(), 1);
}

}  // namespace

TEST(SafeAttachmentNameTest, NamesThatCouldLeaveOrBreakTheFolderAreMended)
{
    const QString longName = QString(4000, QLatin1Char('x')) + QStringLiteral(".pdf");
    // Here separators are dropped and the parts joined, so a/b\c becomes abc. Extraction goes by
    // the last part of a path instead, as the cases with folders further down show.
    struct Case {
        const char* what;
        QString stored;
        QString made;
    } cases[] = {
        {"a plain name", "report.pdf", "report.pdf"},
        {"empty", "", "attachment"},
        {"one dot", ".", "attachment"},
        {"two dots", "..", "attachment"},
        {"control characters go",
         QStringLiteral("a\tb\x01"
                        "c.txt"),
         "abc.txt"},
        {"only control characters", QStringLiteral("\x01\x02"), "attachment"},
        {"a NUL", QStringLiteral("evil") + QChar(0) + QStringLiteral(".txt"), "evil.txt"},
        {"separators never pass", "a/b\\c", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeAttachmentName(c.stored), c.made) << c.what;
    // The length is measured in encoded bytes, not characters, and the cut must spare the
    // extension.
    const QString cut = SafeAttachmentName(longName);
    EXPECT_LE(QFile::encodeName(cut).size(), 240);
    EXPECT_TRUE(cut.endsWith(".pdf"));
}

TEST_F(StoredFilesTest, HostileStoredNamesAreWrittenInsideTheChosenFolderOnly)
{
    const QString src = WriteFile("in.txt", "secret");
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, src, id, false));
    QTemporaryDir target;
    // This file is never created, so the link to it dangles. QFile::exists follows links and would
    // call the name free, and writing there would then create the file outside the folder.
    const QString outside = dir_.filePath("outside.txt");
    // A link waiting under the name the attachment would take.
    ASSERT_TRUE(QFile::link(outside, target.filePath("link.txt")));
    // A Windows path whose last part is far longer than file systems accept for one name.
    const QString longName =
        QStringLiteral("C:\\x\\") + QString(4000, QLatin1Char('y')) + QStringLiteral(".txt");
    for (const QString& stored :
         {QStringLiteral("../../escape.txt"), QStringLiteral("..\\..\\escape.txt"), QStringLiteral("/etc/.."),
          QStringLiteral("dir/.."), QStringLiteral("a/link.txt"),
          QStringLiteral("bad") + QChar(0) + QStringLiteral("name"), longName}) {
        QString info;
        SetPar(info, "file_id", QString::number(id));
        SetPar(info, "file_addedfrom", stored);
        // A name that cannot be used is mended here, so each of the cases must yield a file.
        const QString path = GetAttachedFile(info, -1, target.path(), QStringLiteral("try_save_old_name"));
        ASSERT_FALSE(path.isEmpty()) << stored.left(40).toStdString();
        // Compares the parent folder exactly, so a file in a subfolder would fail as much as one
        // above the target.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(target.path()).absoluteFilePath())
            << stored.left(40).toStdString();
        EXPECT_EQ(ReadFileBytes(path), "secret");
    }
    EXPECT_FALSE(QFile::exists(outside)) << "nothing was written through the link";
    // The dangling link counts as a taken name, so the attachment got the next numbered one.
    EXPECT_TRUE(QFileInfo(target.filePath("link (2).txt")).exists());
    EXPECT_FALSE(QFile::exists(QDir(target.path()).filePath("../escape.txt")));
}

// Saving under the stored name writes a plain name of the chosen folder; a name that is no
// file name there is refused without a question.
TEST_F(StoredFilesTest, SavingUnderTheStoredNameKeepsToAPlainNameInTheFolder)
{
    const QString src = WriteFile("in.txt", "secret");
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, src, id, false));
    QTemporaryDir target;
    const QString folder = target.path() + QLatin1Char('/');
    struct Case {
        QString stored;
        QString written;  // the file name in the folder, empty when refused
    };
    // This policy refuses where GetAttachedFile mends: dir/.. gets a file in the test above but an
    // empty path here. Only the last part of the stored path matters, with either kind of
    // separator, and it is refused when it is empty, a dot name or holds a control character.
    const std::vector<Case> cases = {
        {QStringLiteral("../../escape.txt"), QStringLiteral("escape.txt")},
        {QStringLiteral("C:\\docs\\plan.txt"), QStringLiteral("plan.txt")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("dir/.."), QString()},
        {QStringLiteral("/etc/"), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral("line\nbreak.txt"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        messages_.clear();
        const QString path = ExtractFileEl(id, c.stored, folder, "save_old_names_or_cancel");
        if (c.written.isEmpty()) {
            EXPECT_EQ(path, QString());
        } else {
            EXPECT_EQ(path, folder + c.written);
            EXPECT_EQ(ReadFileBytes(path), "secret");
        }
        // Each usable name is still free in the folder, so even the successful cases have nothing
        // to ask.
        EXPECT_TRUE(messages_.empty());
    }
    // Lists the folder once after all cases, hidden entries and subfolders included, so anything a
    // refused name left behind would show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{QStringLiteral("escape.txt"), QStringLiteral("plan.txt")}));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("../escape.txt")));
}

TEST_F(StoredFilesTest, CopiesInTheTempFolderAreTheUsersAlone)
{
    const QString src = WriteFile("private.txt", "mine");
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, src, id, false));
    const QString info = SetFileRecordInfo(src, id);
    // No folder but a naming policy: the copy goes to the temp folder under its stored name. The
    // second request does not reuse or overwrite the first file but takes a numbered name.
    const QString first = GetAttachedFile(info, -1, QString(), QStringLiteral("try_save_old_name"));
    const QString second = GetAttachedFile(info, -1, QString(), QStringLiteral("try_save_old_name"));
    EXPECT_EQ(QFileInfo(first).fileName(), "private.txt");
    EXPECT_EQ(QFileInfo(second).fileName(), "private (2).txt");
    // Masks out the owner's read and write bits; any bit left over, for group, others or
    // execution, fails the check.
    for (const QString& path : {first, second})
        EXPECT_EQ(QFileInfo(path).permissions() &
                      ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                  QFileDevice::Permissions())
            << path.toStdString();
    // The owner's execute bit is not tested, since a folder needs it to be entered.
    EXPECT_EQ(QFileInfo(GetTempFolder()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                   QFile::WriteOther | QFile::ExeOther),
              QFileDevice::Permissions());
}

// A copy that cannot be written whole (a full disk) is not left behind: it would be taken for
// the stored file, and the temporary copy would be reused as it is.
TEST_F(StoredFilesTest, ACopyThatCannotBeWrittenWholeIsNotLeftBehind)
{
    const QByteArray bytes = Bytes(1000);
    const QString src = WriteFile("scan.bin", bytes);
    int32_t id = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, src, id, false));
    const QString target = dir_.filePath("saved.bin");
    const QString folder = dir_.filePath("out") + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The disk counts as full only while this object lives. The block ends before the checks,
        // so the later extraction has room again.
        testfiles::FullDisk full;
        EXPECT_EQ(ExtractFileEl(id, target, QString(), "use_fname"), QString());
        EXPECT_EQ(ExtractFileEl(id, src, folder, "try_save_old_name"), QString());
        // The result is not looked at; what matters is that no partial copy stays, which is
        // checked below.
        ExtractFileEl(id, src, QString(), QString());
    }
    EXPECT_FALSE(QFileInfo::exists(target));
    // Hidden files are listed too, so a partial file under a dot name would be noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFileInfo::exists(TempCopy(id, "bin")));
    // With room again, the temporary copy is written whole.
    EXPECT_EQ(ReadFileBytes(ExtractFileEl(id, src, QString(), QString())), bytes);
    // A device that refuses the bytes is named a failure and stays.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        // The target existed before and is no ordinary file, so the clean-up after a failed write
        // must not remove it.
        EXPECT_EQ(ExtractFileEl(id, QStringLiteral("/dev/full"), QString(), "use_fname"), QString());
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/full")));
    }
}
