#include "import_fixture.h"
#include "old_database_writer.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/model/icon_names.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "exchange/old_database.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/fault_vfs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <memory>

namespace {

// One form of every value kind: an image, a label, a text, a combo and a flag.
OldFormSpec People()
{
    OldFormSpec f;
    f.Name = QStringLiteral("People");
    f.Icon = QStringLiteral("people.ico");
    f.Kinds[0] = {{QStringLiteral("Photo")}};
    f.Kinds[1] = {{QStringLiteral("Caption"), QStringLiteral("a tip"), 0}};
    f.Kinds[2] = {{QStringLiteral("Name"), {}, 1}};
    f.Kinds[4] = {{QStringLiteral("City"), QStringLiteral("Berlin\r\nParis\r\nRome"), 0}};
    f.Kinds[5] = {{QStringLiteral("Member")}};
    return f;
}

OldRecordSpec Person(int16_t folder, const QString& name, const QString& photo, int city, bool member)
{
    OldRecordSpec r;
    r.Folder = folder;
    r.Values[0] = {photo};
    r.Values[2] = {name};
    r.Values[4] = {QString::number(city)};
    r.Values[5] = {member ? QStringLiteral("1") : QString()};
    return r;
}

class OldDatabaseTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        StartupHooks hooks = StartupCalls();
        hooks.InputText = [this](const QString& prompt, const QString&, bool masked, bool& ok) {
            prompts_ << prompt;
            EXPECT_TRUE(masked);
            ok = !password_.isEmpty();
            return password_;
        };
        hooks.ShowProgress = [](const QString&, const QString&, bool) {};
        InstallStartupHooks(hooks);
        MakeBoth([] {}, [] {});
        folder_ = Path(QStringLiteral("old"));
        QDir().mkpath(folder_ + QStringLiteral("/Pics"));
        Bitmap(folder_ + QStringLiteral("/Pics/Ann.bmp"), qRgb(1, 2, 3));
        QFile text(folder_ + QStringLiteral("/Pics/notes.bmp"));
        text.open(QIODevice::WriteOnly);
        text.write("no picture in here");
    }

    QString Write(const QByteArray& bytes)
    {
        const QString path = folder_ + QStringLiteral("/file.ovk");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    static RootData Folder(int32_t id)
    {
        RootData root;
        LoadRootEl(id, root, 0, true);
        return root;
    }

    // The sub-folder of parent named name; 0 when there is none.
    static int32_t Child(int32_t parent, const QString& name)
    {
        const RootData root = Folder(parent);
        for (int32_t i = 0; i < root.SubRootCount; ++i) {
            const int32_t id = root.SubRootID[static_cast<size_t>(i)];
            if (Folder(id).Name == name)
                return id;
        }
        return 0;
    }

    static RecordData OnlyRecord(int32_t folder)
    {
        const RootData root = Folder(folder);
        RecordData r;
        if (root.RecordCount == 1)
            neLoadZqRec(root.RecordIDs[0], r, true, true);
        return r;
    }

    QString ErrorText(const QString& where, bool password = false) const
    {
        QString text = GetText(500, 0) + QLatin1Char('\r') + ReplaceStar(GetText(500, 1), where);
        if (password)
            text += QLatin1Char('\r') + GetText(500, 2);
        return text;
    }

    QString folder_;
    QString password_;
};

TEST_F(OldDatabaseTest, FoldersComeLevelByLevelWithTheirRecordsAndValues)
{
    // Children stand before their parents in the file; two folders name each other.
    const std::vector<OldFolderSpec> folders = {
        {QStringLiteral("Grandchild"), 1, QStringLiteral("x.ico")},
        {QStringLiteral("Child"), 2, {}},
        {QStringLiteral("Top"), -1, {}},
        {QStringLiteral("Loop A"), 4, {}},
        {QStringLiteral("Loop B"), 3, {}},
    };
    const std::vector<OldRecordSpec> records = {
        Person(0, QStringLiteral("Ann"), QStringLiteral("\\pics\\ann.BMP"), 1, true),
        Person(2, QStringLiteral("Bob"), QStringLiteral("C:\\Pics\\Ann.bmp"), 2, false),
        Person(3, QStringLiteral("Cid"), QStringLiteral("Pics/notes.bmp"), 0, false),
        Person(9, QStringLiteral("Nobody's"), QString(), 0, false),
    };
    const QString path = Write(WriteOldFile(11, QString(), {People()}, records, folders));
    const int32_t formsBefore = FormCount();
    ImportOldDatabaseFile(path);
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(500, 8), QStringLiteral("2"))});
    OpenDatabase(target_);
    ASSERT_EQ(FormCount(), formsBefore + 1);
    const FormDef& form = Model().Forms[formsBefore];
    EXPECT_EQ(form.Name, QStringLiteral("People"));
    EXPECT_EQ(form.Icon, QStringLiteral("<ico>record"));
    // Five kept elements; the dropped record of each group took an ID too.
    ASSERT_EQ(form.ElementCount, 5);
    EXPECT_EQ(GetPar(form.Elements[1].Params, QStringLiteral("tip")), QStringLiteral("a tip"));
    EXPECT_EQ(GetPar(form.Elements[2].Params, QStringLiteral("ttype")), QStringLiteral("1"));
    EXPECT_EQ(form.Elements[1].ID, form.Elements[0].ID + 2);
    const int32_t top = Child(kTopRootID, QStringLiteral("Top"));
    const int32_t child = Child(top, QStringLiteral("Child"));
    const int32_t grandchild = Child(child, QStringLiteral("Grandchild"));
    ASSERT_GT(grandchild, 0);
    EXPECT_EQ(Folder(grandchild).Icon, QStringLiteral("<ico>root"));
    EXPECT_GT(Child(kTopRootID, QStringLiteral("Loop A")), 0);
    EXPECT_GT(Child(kTopRootID, QStringLiteral("Loop B")), 0);

    RecordData ann = OnlyRecord(grandchild);
    ASSERT_GT(ann.ID, 0);
    EXPECT_EQ(ann.FormID, form.ID);
    EXPECT_EQ(zqGetData(ann, form.Elements[2].ID), QStringLiteral("Ann"));
    EXPECT_EQ(zqGetData(ann, form.Elements[3].ID), QStringLiteral("Paris"));
    EXPECT_EQ(zqGetData(ann, form.Elements[4].ID), QStringLiteral("1"));
    EXPECT_TRUE(IsFileRecord(zqGetData(ann, form.Elements[0].ID)));
    RecordData bob = OnlyRecord(top);
    EXPECT_EQ(zqGetData(bob, form.Elements[3].ID), QStringLiteral("Rome"));
    EXPECT_EQ(zqGetData(bob, form.Elements[4].ID), QString());
    // A drive letter and a file that holds no picture give an empty field.
    EXPECT_EQ(zqGetData(bob, form.Elements[0].ID), QString());
    RecordData cid = OnlyRecord(Child(kTopRootID, QStringLiteral("Loop A")));
    EXPECT_EQ(zqGetData(cid, form.Elements[0].ID), QString());
}

struct ResolveCase {
    const char* stored;
    const char* expected;  // under the old file's folder; "" none
};

class ResolveOldPathTest : public OldDatabaseTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResolveOldPathTest, APathIsFoundUnderTheFilesFolderOrNotAtAll)
{
    const ResolveCase c = GetParam();
    const QString got = ResolveOldPath(QString::fromUtf8(c.stored), folder_ + QStringLiteral("/file.ovk"));
    const QString expected =
        *c.expected ? folder_ + QLatin1Char('/') + QString::fromUtf8(c.expected) : QString();
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, ResolveOldPathTest,
                         ::testing::Values(ResolveCase{"\\Pics\\Ann.bmp", "Pics/Ann.bmp"},
                                           ResolveCase{"pics/ann.BMP", "Pics/Ann.bmp"},
                                           ResolveCase{"/Pics/Ann.bmp", "Pics/Ann.bmp"},
                                           ResolveCase{"D:\\Pics\\Ann.bmp", ""},
                                           ResolveCase{"Pics\\..\\..\\secret", ""},
                                           ResolveCase{"Pics\\missing.bmp", ""}, ResolveCase{"", ""}));

TEST_F(OldDatabaseTest, ADefaultIconBecomesALibraryIconOnceForEveryFormNamingIt)
{
    QDir().mkpath(Globals().AppPath + QStringLiteral("icons/lib"));
    Bitmap(Globals().AppPath + QStringLiteral("icons/lib/star.gif"));
    OldFormSpec one = People();
    one.Icon = QStringLiteral("DEFAULT\\star.ico");
    OldFormSpec two = one;
    two.Name = QStringLiteral("Others");
    two.Icon = QStringLiteral("default\\STAR.ICO");
    const int32_t before = FormCount();
    const int32_t icons = Model().DatabaseNow.IconCount;
    ImportOldDatabaseFile(Write(WriteOldFile(21, QString(), {one, two}, {}, {})));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(FormCount(), before + 2);
    EXPECT_NE(Model().Forms[before].Icon, QStringLiteral("<ico>record"));
    EXPECT_EQ(Model().Forms[before + 1].Icon, Model().Forms[before].Icon);
    EXPECT_EQ(Model().DatabaseNow.IconCount, icons + 1);
}

struct DamageCase {
    const char* what;
    std::function<QByteArray()> bytes;
    OldReadPlace place;
};

class OldFileDamageTest : public OldDatabaseTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(OldFileDamageTest, DamageIsTheErrorExitAndTheDatabaseStaysAsItWas)
{
    const DamageCase& c = GetParam();
    const int32_t forms = FormCount();
    const int32_t topRecords = Folder(kTopRootID).SubRootCount;
    OldDatabaseFile file;
    OldReadPlace place = OldReadPlace::Lists;
    int index = -1;
    const QByteArray bytes = c.bytes();
    EXPECT_EQ(ReadOldDatabaseFile(bytes, QString(), file, place, index), OldReadStatus::Damaged);
    EXPECT_EQ(place, c.place);
    ImportOldDatabaseFile(Write(bytes));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(GetText(500, 0)));
    EXPECT_EQ(FormCount(), forms);
    OpenDatabase(target_);
    EXPECT_EQ(FormCount(), forms);
    EXPECT_EQ(Folder(kTopRootID).SubRootCount, topRecords);
}

QByteArray Valid(int32_t version = 11)
{
    return WriteOldFile(version, QString(), {People()},
                        {Person(0, QStringLiteral("Ann"), QString(), 0, true)},
                        {{QStringLiteral("Top"), -1, {}}});
}

INSTANTIATE_TEST_SUITE_P(
    Files, OldFileDamageTest,
    ::testing::Values(
        DamageCase{"an unknown version", [] { return WriteOldFile(13, QString(), {}, {}, {}); },
                   OldReadPlace::Version},
        DamageCase{"a file cut in the records", [] { return Valid().left(Valid().size() - 20); },
                   OldReadPlace::Record},
        DamageCase{"a file cut in a form", [] { return Valid().left(60); }, OldReadPlace::Form},
        DamageCase{"a text over 100,000 bytes",
                   [] {
                       OldFormSpec f = People();
                       f.Name = QString(100001, QLatin1Char('n'));
                       return WriteOldFile(11, QString(), {f}, {}, {});
                   },
                   OldReadPlace::Form},
        DamageCase{"a form number outside the forms",
                   [] {
                       OldRecordSpec r = Person(0, QStringLiteral("Ann"), QString(), 0, true);
                       r.Form = 1;
                       return WriteOldFile(11, QString(), {People()}, {r}, {{QStringLiteral("Top"), -1, {}}});
                   },
                   OldReadPlace::Record},
        DamageCase{"34 text values in a record",
                   [] {
                       OldFormSpec f;
                       f.Name = QStringLiteral("Wide");
                       for (int i = 0; i < 34; ++i)
                           f.Kinds[2].push_back({QStringLiteral("T%1").arg(i)});
                       OldRecordSpec r;
                       for (int i = 0; i < 34; ++i)
                           r.Values[2].push_back(QStringLiteral("v"));
                       return WriteOldFile(11, QString(), {f}, {r}, {{QStringLiteral("Top"), -1, {}}});
                   },
                   OldReadPlace::Record}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        QString name = QString::fromUtf8(info.param.what);
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        return name.toStdString();
    });

TEST_F(OldDatabaseTest, AGroupOfOneRecordGivesNoElement)
{
    OldFormSpec f;
    f.Name = QStringLiteral("Empty");
    OldFileWriter w;
    w.I4(11);
    w.I2(1);
    w.Form(11, f);
    QByteArray bytes = w.Bytes;
    // Kind 2 written by hand with U = 0: one record, read and dropped.
    OldFileWriter group;
    group.I2(0);
    group.Element(11, 2, OldElementSpec{QStringLiteral("gone"), {}, 0});
    const qsizetype kind2 = bytes.size() - 5 * 2;  // the groups of kinds 2 to 6 close the form
    bytes = bytes.left(kind2) + group.Bytes + bytes.mid(kind2 + 2);
    OldFileWriter tail;
    for (int i = 0; i < 3; ++i)
        tail.I2(0);
    tail.Font();
    tail.I2(0);
    tail.I2(0);
    bytes += tail.Bytes;
    OldDatabaseFile file;
    OldReadPlace place = OldReadPlace::Lists;
    int index = 0;
    ASSERT_EQ(ReadOldDatabaseFile(bytes, QString(), file, place, index), OldReadStatus::Read);
    ASSERT_EQ(file.Forms.size(), 1u);
    EXPECT_EQ(file.Forms[0].KindCounts[2], 0);
    EXPECT_EQ(file.Forms[0].Elements.size(), 1u);
    const int32_t before = FormCount();
    ImportOldDatabaseFile(Write(bytes));
    ASSERT_EQ(FormCount(), before + 1);
    EXPECT_EQ(Model().Forms[before].ElementCount, 0);
}

TEST_F(OldDatabaseTest, APasswordIsCheckedBeforeAnythingAndAnEmptyOneEndsQuietly)
{
    const QString path = Write(WriteOldFile(22, QStringLiteral("secret"), {People()}, {}, {}));
    const int32_t before = FormCount();
    ImportOldDatabaseFile(path);
    EXPECT_EQ(prompts_, QStringList{GetText(680, 0)});
    EXPECT_TRUE(messages_.isEmpty());
    password_ = QStringLiteral("wrong");
    ImportOldDatabaseFile(path);
    EXPECT_EQ(messages_, QStringList{ErrorText(GetText(500, 3), true)});
    EXPECT_EQ(FormCount(), before);
    messages_.clear();
    password_ = QStringLiteral("secret");
    ImportOldDatabaseFile(path);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(FormCount(), before + 1);
}

TEST_F(OldDatabaseTest, TooManyFormsAreRefusedBeforeAnyIsMade)
{
    std::vector<OldFormSpec> forms(255, People());
    const int32_t before = FormCount();
    ImportOldDatabaseFile(Write(WriteOldFile(11, QString(), forms, {}, {})));
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[0], GetText(349, 0));
    EXPECT_TRUE(messages_[1].startsWith(GetText(500, 0)));
    EXPECT_EQ(FormCount(), before);
}

TEST_F(OldDatabaseTest, AFailedWriteKeepsNothingAndSaysSo)
{
    // The layer serves the files opened after it is installed.
    faultvfs::Install();
    OpenDatabase(target_);
    const QString path = Write(Valid());
    const int32_t before = FormCount();
    {
        faultvfs::Armed full(faultvfs::Plan{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        ImportOldDatabaseFile(path);
    }
    EXPECT_TRUE(messages_.contains(GetText(1846, 0))) << messages_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FormCount(), before);
    OpenDatabase(target_);
    EXPECT_EQ(FormCount(), before);
    EXPECT_EQ(Child(kTopRootID, QStringLiteral("Top")), 0);
}

}  // namespace
