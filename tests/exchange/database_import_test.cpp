/*
 * Takes forms, icons, pictures and folder paths from a source database file into the open one and
 * checks what arrives and what stays. MakeBoth creates the two files, source_ and target_.
 * OpenImportSource puts the source into the global model, what is needed is noted in ImportNow(),
 * and CloseImportSource brings the target back. ImportForms goes through the whole of this and
 * puts its questions through the fixture, which holds prepared answers in choice_, answers_ and
 * chooseForm_ and collects the texts in messages_.
 */
#include "import_fixture.h"

#include "engine/engine_notices.h"
#include "engine/model/picture_library.h"
#include "engine/model/icon_names.h"
#include "engine/records/stored_files.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "common/param_string.h"
#include "common/number_text_helpers.h"
#include "grids/table_styles.h"

#include "support/fault_vfs.h"

#include <QFile>

#include <memory>

#include <stdexcept>

namespace {

using Elements = std::vector<std::tuple<int32_t, int16_t, QString>>;

// Each entry is a field's ID, kind and name; the tests that pair forms compare these layouts.
const Elements kContact = {{1, 2, QStringLiteral("Name")}, {2, 4, QStringLiteral("City")}};

TEST_F(ImportTest, TheSwitchServesTheSourceAndBringsTheOpenDatabaseBack)
{
    // The first function fills the source and the second the target, so the form's name tells
    // which database the model holds.
    MakeBoth([] { SetForm(0, 1, QStringLiteral("Source form"), kContact); },
             [] { SetForm(0, 1, QStringLiteral("Own form"), kContact); });
    const int32_t user = Model().UserIndexNow;
    ASSERT_TRUE(OpenImportSource(source_));
    EXPECT_TRUE(Model().ImportSourceOpen);
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Source form"));
    CloseImportSource();
    EXPECT_FALSE(Model().ImportSourceOpen);
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Own form"));
    EXPECT_EQ(Model().DatabaseNow.FilePath, target_);
    EXPECT_EQ(Model().UserIndexNow, user);
    // After the switch back no record is current, whatever was read from the source.
    EXPECT_EQ(Model().RecordNow.ID, -1);
}

TEST_F(ImportTest, AnErrorWhileTheSourceIsInStillSwitchesBack)
{
    MakeBoth([] { SetForm(0, 1, QStringLiteral("Source form"), kContact); },
             [] { SetForm(0, 1, QStringLiteral("Own form"), kContact); });
    // The switch back is done by the destructor of ImportSourceSwitch while the exception leaves
    // the block, so no call to CloseImportSource is needed here.
    try {
        ImportSourceSwitch source(source_);
        ASSERT_TRUE(source.Opened());
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(Model().ImportSourceOpen);
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Own form"));
    EXPECT_EQ(Model().DatabaseNow.FilePath, target_);
}

TEST_F(ImportTest, ASourceThatIsNoDatabaseIsRefusedAndTheOpenDatabaseStays)
{
    MakeBoth([] {}, [] { SetForm(0, 1, QStringLiteral("Own form"), kContact); });
    const QString junk = Path(QStringLiteral("junk.zym"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    // Closing writes the buffered bytes out before the file is opened as a source.
    f.close();
    // Drops what creating the two databases may have reported, so that the message found below
    // comes from the refused source.
    messages_.clear();
    EXPECT_FALSE(OpenImportSource(junk));
    EXPECT_TRUE(messages_.contains(GetText(1068, 0))) << messages_.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Model().ImportSourceOpen);
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Own form"));
    EXPECT_EQ(Model().DatabaseNow.FilePath, target_);
}

// Read while no database is open (as the new database wizard reads its templates), the source
// is let go as it came: still no database open, and the source not named as the open one.
TEST_F(ImportTest, ASourceReadWithNoDatabaseOpenLeavesNoneOpenAndNoneNamed)
{
    // Only the source is made, as a target would count as the open database.
    source_ = MakeDatabase(QStringLiteral("source.zym"),
                           [] { SetForm(0, 1, QStringLiteral("Source form"), kContact); });
    // MakeDatabase leaves its file open. Closing it, resetting the state, setting the flag and
    // clearing the path together give the state of a program without a database, so the path
    // checked at the end cannot be a leftover.
    CloseDBFile();
    ResetDBState();
    Globals().NoDatabase = true;
    Model().DatabaseNow.FilePath.clear();
    ASSERT_TRUE(OpenImportSource(source_));
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Source form"));
    CloseImportSource();
    EXPECT_FALSE(Model().ImportSourceOpen);
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, QString());
}

TEST_F(ImportTest, TheFolderPathsOfTheSourceAreTakenOnceAnImport)
{
    MakeBoth([] {});
    ASSERT_TRUE(OpenImportSource(source_));
    CloseImportSource();
    const QString first = ImportNow().ImportSourcePaths;
    EXPECT_FALSE(GetPar(first, QString::number(kSingleRootID)).isEmpty());
    // A marker no source folder would supply. It is still there after the second opening only if
    // the list of paths is kept for the whole import and not built again.
    SetPar(ImportNow().ImportSourcePaths, QStringLiteral("999"), QStringLiteral("kept"));
    ASSERT_TRUE(OpenImportSource(source_));
    CloseImportSource();
    EXPECT_EQ(GetPar(ImportNow().ImportSourcePaths, QStringLiteral("999")), QStringLiteral("kept"));
}

TEST_F(ImportTest, AnIconUsedTwiceIsNotedOnceAndItsTemporaryFileGoesOnceAdded)
{
    MakeBoth([this] {
        Bitmap(Path(QStringLiteral("logo.bmp")), qRgb(1, 2, 3));
        AddIconToLibrary(Path(QStringLiteral("logo.bmp")), QStringLiteral("logo"));
    });
    // The target must not have the icon yet, or its presence at the end would prove nothing.
    ASSERT_FALSE(IconExists(QStringLiteral("logo")));
    ASSERT_TRUE(OpenImportSource(source_));
    for (int i = 0; i < 300; ++i)
        ExportSourceIcon(QStringLiteral("logo"));
    // Neither an empty name nor one the source does not have is noted, so the list below holds
    // just "logo".
    ExportSourceIcon(QString());
    ExportSourceIcon(QStringLiteral("no such icon"));
    EXPECT_EQ(PendingImportIcons(), QStringList{QStringLiteral("logo")});
    // The first icon noted is written to the file with number 0. It has to exist until the target
    // is back, because the icon is added to the target from it.
    const QString temp = GetTempFolder() + QStringLiteral("imico0.bmp");
    EXPECT_TRUE(QFile::exists(temp));
    // The switch back also adds the noted icons, empties the list and removes the temporary files.
    CloseImportSource();
    EXPECT_TRUE(IconExists(QStringLiteral("logo")));
    EXPECT_TRUE(PendingImportIcons().isEmpty());
    EXPECT_FALSE(QFile::exists(temp));
}

TEST_F(ImportTest, APictureTheOpenDatabaseHasIsNotAddedAgain)
{
    const auto withLogo = [this] {
        Bitmap(Path(QStringLiteral("pic.bmp")), qRgb(9, 9, 9));
        AddPictureToLibrary(Path(QStringLiteral("pic.bmp")), QStringLiteral("logo"), QStringLiteral("Logo"));
    };
    MakeBoth(withLogo, withLogo);
    // The target already has the picture, so this count must not change.
    const int32_t before = Model().DatabaseNow.PictureCount;
    ASSERT_TRUE(OpenImportSource(source_));
    ExportSourcePicture(QStringLiteral("logo"));
    ExportSourcePicture(QStringLiteral("logo"));
    // The picture is noted although the target has it; whether it is needed is decided later, in
    // ImportPendingPictures.
    EXPECT_EQ(PendingImportPictures().size(), 1);
    CloseImportSource();
    // Has to run after the switch back, when the model holds the target again. The temporary file
    // goes even if the picture is not added.
    ImportPendingPictures();
    EXPECT_EQ(Model().DatabaseNow.PictureCount, before);
    EXPECT_FALSE(QFile::exists(GetTempFolder() + QStringLiteral("impic0.bmp")));
}

// MapImportedId: a pair first, an own folder as it is, the own folder of the same path, else
// the ID unchanged.
TEST_F(ImportTest, MapImportedIdLooksUpInItsOrder)
{
    MakeBoth([] {});
    ImportStateData& s = ImportNow();
    // The pair wins for 700, giving 41. 800 has the path "A/B", which the target knows as folder
    // 42. 801 has "A/C", which the target lacks, so it stays 801.
    SortedIdSetAdd(s.ImportRootMap, 700, 41);
    SetPar(s.ImportSourcePaths, QStringLiteral("800"), QStringLiteral("A/B"));
    SetPar(s.ImportTargetPaths, QStringLiteral("A/B"), QStringLiteral("42"));
    SetPar(s.ImportSourcePaths, QStringLiteral("801"), QStringLiteral("A/C"));
    // This path would lead to 42, but the folder is one the target has itself, so its ID has to
    // come back unchanged.
    SetPar(s.ImportSourcePaths, QString::number(kSingleRootID), QStringLiteral("A/B"));
    struct Case {
        int32_t id;
        int32_t want;
    };
    for (const Case& c : {Case{700, 41}, Case{kSingleRootID, kSingleRootID}, Case{800, 42}, Case{801, 801},
                          Case{900, 900}, Case{0, 0}})
        EXPECT_EQ(MapImportedId(c.id), c.want) << c.id;
}

TEST_F(ImportTest, FormsOfTheSameLayoutArePairedTheLastOwnOneWins)
{
    // Differs from kContact in the name of the second field alone, which is enough to keep two
    // forms from being paired.
    const Elements renamed = {{1, 2, QStringLiteral("Name")}, {2, 4, QStringLiteral("Town")}};
    MakeBoth(
        [&] {
            SetForm(0, 1, QStringLiteral("Contact"), kContact);
            SetForm(1, 6, QStringLiteral("Other"), renamed);
        },
        [] {
            SetForm(0, 1, QStringLiteral("A"), kContact);
            SetForm(1, 2, QStringLiteral("B"), {{9, 2, QStringLiteral("X")}});
            SetForm(2, 3, QStringLiteral("C"), kContact);
        });
    ASSERT_TRUE(MatchImportForms(source_));
    // The target's forms 1 and 3 both have the layout of source form 1; the later one, 3, is kept.
    // A result of -1 means there is no pair.
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportFormMap, 1, false), 3);
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportFormMap, 6, false), -1);
    EXPECT_FALSE(MatchImportForms(Path(QStringLiteral("missing.zym"))));
    // The failed call has cleared the pairs of the call before, so an old match cannot be used
    // with another source.
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportFormMap, 1, false), -1);
}

TEST_F(ImportTest, AFormOfAFreeIdKeepsItAndItsTableStylesComeAlong)
{
    MakeBoth([] {
        SetForm(1, 20, QStringLiteral("Cars"), kContact);
        ASSERT_TRUE(AddTableStyle(20, QStringLiteral("Cars list")));
        DatabaseDef& db = Model().DatabaseNow;
        // AddTableStyle appends, so the new style is the last one, at the count minus one.
        SetPar(db.TableStyles[static_cast<size_t>(db.TableStyleCount - 1)], QStringLiteral("ts_col_n"),
               QStringLiteral("2"));
    });
    // Taken from the target before the import, this count is also the index at which the first
    // imported style will stand.
    const int16_t styles = Model().DatabaseNow.TableStyleCount;
    EXPECT_TRUE(ImportForms(source_, 20, true, false, false, false));
    const ModelState& m = Model();
    // The target already has one form of its own, so one import makes two.
    ASSERT_EQ(FormCount(), 2);
    EXPECT_EQ(m.Forms[1].ID, 20);
    EXPECT_EQ(m.Forms[1].Name, QStringLiteral("Cars"));
    // The counter has to lie beyond the ID taken over, or a later form could be given 20 again.
    EXPECT_EQ(m.DatabaseNow.NextFormID, 22);
    ASSERT_EQ(m.DatabaseNow.TableStyleCount, styles + 1);
    const QString& style = m.DatabaseNow.TableStyles[static_cast<size_t>(styles)];
    // The style names its form by ID, so it has to carry the ID the form has in the target.
    EXPECT_EQ(GetParLong(style, QStringLiteral("ts_form_id")), 20);
    EXPECT_EQ(GetPar(style, QStringLiteral("ts_col_n")), QStringLiteral("2"));
    EXPECT_EQ(SortedIdSetFind(ImportNow().ImportFormMap, 20, false), 20);
    EXPECT_EQ(ImportNow().ImportFormsAdded, 1);
    // Again, not offered as an update: the copy takes a fresh ID.
    EXPECT_TRUE(ImportForms(source_, 20, false, false, false, false));
    ASSERT_EQ(FormCount(), 3);
    EXPECT_NE(m.Forms[2].ID, 20);
    // What was added is in the file.
    OpenDatabase(target_);
    EXPECT_EQ(FormCount(), 3);
}

// The source has lost the stored files of the form's icon and of its background picture: the
// form still comes, and the user is told which of its images did not.
TEST_F(ImportTest, AFormsIconAndPictureTheSourceCannotGiveAreNamedAfterTheImport)
{
    MakeBoth([this] {
        FormDef& form = SetForm(1, 20, QStringLiteral("Cars"), kContact);
        ElementDef stamp;
        stamp.ID = 3;
        stamp.Kind = 12;
        SetPar(stamp.Params, QStringLiteral("stim_pic"), QStringLiteral("stamp"));
        form.Elements.push_back(stamp);
        // The count is kept beside the vector and has to be raised with it, or the added element
        // would be missed by code that goes by the count.
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
        form.Icon = QStringLiteral("logo");
        form.BackPicture = QStringLiteral("back");
        Bitmap(Path(QStringLiteral("pic.bmp")), qRgb(9, 9, 9));
        AddIconToLibrary(Path(QStringLiteral("pic.bmp")), QStringLiteral("logo"));
        AddPictureToLibrary(Path(QStringLiteral("pic.bmp")), QStringLiteral("back"), QStringLiteral("Back"));
        AddPictureToLibrary(Path(QStringLiteral("pic.bmp")), QStringLiteral("stamp"),
                            QStringLiteral("Stamp"));
        // Deletes the stored file but leaves the name in the icon library, so the form still
        // refers to an icon that cannot be read. The ASSERTs leave only this function, not the
        // test.
        ASSERT_TRUE(ffDeleteEl(FindIconNumber(QStringLiteral("logo"))));
        const DatabaseDef& db = Model().DatabaseNow;
        ASSERT_TRUE(ffDeleteEl(db.PictureIds[static_cast<size_t>(FindPictureIndex(QStringLiteral("back")))]));
    });
    messages_.clear();
    EXPECT_TRUE(ImportForms(source_, 20, true, false, false, false));
    ASSERT_EQ(FormCount(), 2);
    // One message covers both images: the number goes in for the star, the names for "[*2]", with
    // the icon before the background picture. "stamp" is not among them, as its file is still
    // there.
    EXPECT_EQ(messages_, QStringList{ReplaceStar(GetText(2885, 6), QStringLiteral("2"))
                                         .replace(QStringLiteral("[*2]"), QStringLiteral("logo, back"))});
    EXPECT_TRUE(PictureExists(QStringLiteral("stamp")));
    EXPECT_FALSE(PictureExists(QStringLiteral("back")));
    EXPECT_FALSE(QFile::exists(GetTempFolder() + QStringLiteral("imico0.bmp")));
}

// A form taken without questions (a record type made from the program's templates) names no
// image its source could not give either; the form still comes with those it could.
TEST_F(ImportTest, ASilentFormImportNamesNoImageTheSourceCannotGive)
{
    MakeBoth([this] {
        FormDef& form = SetForm(1, 20, QStringLiteral("Cars"), kContact);
        form.Icon = QStringLiteral("logo");
        form.BackPicture = QStringLiteral("back");
        Bitmap(Path(QStringLiteral("pic.bmp")), qRgb(9, 9, 9));
        AddIconToLibrary(Path(QStringLiteral("pic.bmp")), QStringLiteral("logo"));
        AddPictureToLibrary(Path(QStringLiteral("pic.bmp")), QStringLiteral("back"), QStringLiteral("Back"));
        // Only the icon loses its file; the picture stays readable and has to arrive.
        ASSERT_TRUE(ffDeleteEl(FindIconNumber(QStringLiteral("logo"))));
    });
    messages_.clear();
    // The fourth argument makes the import silent, so the lost icon must not lead to a message.
    EXPECT_TRUE(ImportForms(source_, 20, false, true, false, false));
    ASSERT_EQ(FormCount(), 2);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(PictureExists(QStringLiteral("back")));
}

TEST_F(ImportTest, TheFormChooserCancelledImportsNothing)
{
    MakeBoth([] { SetForm(1, 20, QStringLiteral("Cars"), kContact); });
    // With -1 as the form ID the import asks the chooser. An answer of -1 cancels, while 20 takes
    // that form.
    chooseForm_ = [](int32_t) { return -1; };
    EXPECT_FALSE(ImportForms(source_, -1, true, false, false, false));
    EXPECT_EQ(FormCount(), 1);
    chooseForm_ = [](int32_t) { return 20; };
    EXPECT_TRUE(ImportForms(source_, -1, true, false, false, false));
    EXPECT_EQ(FormCount(), 2);
}

TEST_F(ImportTest, The257thFormIsRefusedWithTheMessage)
{
    // ID 300 is free in the target, so the refusal comes from the number of forms and not from a
    // clash of IDs.
    MakeBoth([] { SetForm(1, 300, QStringLiteral("Cars"), kContact); },
             [] {
                 // Slots 1 to 255 are added to the form in slot 0, which makes 256, the most the
                 // target takes.
                 for (int32_t i = 1; i < 256; ++i)
                     SetForm(i, i + 1, QStringLiteral("F%1").arg(i), {});
             });
    messages_.clear();
    EXPECT_FALSE(ImportForms(source_, 300, true, false, false, false));
    EXPECT_EQ(FormCount(), 256);
    EXPECT_TRUE(messages_.contains(GetText(810, 0) + QStringLiteral("256") + GetText(810, 1)));
}

// The update road: the same ID here offers to update; each answer and its outcome.
struct UpdateCase {
    // Becomes part of the generated test name, so it may hold letters and digits only and has to
    // be unique.
    const char* name;
    bool silent;
    // -1 cancels, 0 adds the form as a new one and 1 updates the form that is there.
    int32_t choice;             // the two-choice answer
    std::deque<int32_t> boxes;  // answers of the message boxes
    int16_t ownSecondKind;      // kind of the own form's second field (0: image)
    int32_t wantForms;
    QString wantName;  // of the first form afterwards
    // The value ImportForms has to return. It is false after an update as well, since no form was
    // added; wantName tells an update from a cancelled import.
    bool wantAdded;
};

class ImportUpdateTest : public ImportTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(ImportUpdateTest, TheAnswerDecides)
{
    const UpdateCase& c = GetParam();
    MakeBoth([] { SetForm(0, 1, QStringLiteral("New look"), kContact); },
             [&] {
                 SetForm(0, 1, QStringLiteral("Old look"),
                         {{1, 2, QStringLiteral("Name")},
                          {2, c.ownSecondKind, QStringLiteral("City")},
                          {3, 2, QStringLiteral("Gone")}});
             });
    choice_ = c.choice;
    answers_ = c.boxes;
    // The source form has ID 1, which the target uses too; that clash is what raises the question.
    EXPECT_EQ(ImportForms(source_, 1, true, c.silent, false, true), c.wantAdded);
    EXPECT_EQ(FormCount(), c.wantForms);
    EXPECT_EQ(Model().Forms[0].Name, c.wantName);
}

// "UpdateDeclined" answers the confirmation with No and gets a second form instead. In the two
// "ImageTurnsText" rows the own field 2 is an image (kind 0) and the source's is kind 4, so no
// update is made, silent or not, and the form is added as new.
INSTANTIATE_TEST_SUITE_P(
    Road, ImportUpdateTest,
    ::testing::Values(
        UpdateCase{"Cancelled", false, -1, {}, 4, 1, QStringLiteral("Old look"), false},
        UpdateCase{"AddAsNew", false, 0, {}, 4, 2, QStringLiteral("Old look"), true},
        UpdateCase{"UpdateConfirmed", false, 1, {kMsgYes}, 4, 1, QStringLiteral("New look"), false},
        UpdateCase{"UpdateDeclined", false, 1, {kMsgNo}, 4, 2, QStringLiteral("Old look"), true},
        UpdateCase{"Silent", true, -1, {}, 4, 1, QStringLiteral("New look"), false},
        UpdateCase{"ImageTurnsText", false, 1, {}, 0, 2, QStringLiteral("Old look"), true},
        UpdateCase{"SilentImageTurnsText", true, -1, {}, 0, 2, QStringLiteral("Old look"), true}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

TEST_F(ImportTest, TheUpdateReportNamesKeptAddedAndRemovedFields)
{
    MakeBoth(
        [] {
            SetForm(0, 1, QStringLiteral("New"),
                    {{1, 2, QStringLiteral("Name")}, {5, 2, QStringLiteral("Mail")}});
        },
        [] {
            SetForm(0, 1, QStringLiteral("Old"),
                    {{1, 2, QStringLiteral("Name")}, {3, 2, QStringLiteral("Fax")}});
        });
    choice_ = 1;
    // Declines the update after the report has been shown; the report is what this test reads.
    answers_ = {kMsgNo};
    messages_.clear();
    ImportForms(source_, 1, true, false, false, false);
    ASSERT_FALSE(messages_.isEmpty());
    const QString report = messages_.front();
    EXPECT_TRUE(report.startsWith(GetText(1812, 0)));
    // Fields are paired by ID: 1 is on both sides and is kept, 3 (Fax) is in the own form alone
    // and is removed, 5 (Mail) is in the source alone and is added.
    EXPECT_TRUE(report.contains(QStringLiteral("Name >> Name") + GetText(1811, 0)));
    EXPECT_TRUE(report.contains(QStringLiteral("Fax") + GetText(1811, 2)));
    EXPECT_TRUE(report.contains(QStringLiteral("Mail") + GetText(1811, 1)));
    EXPECT_EQ(prompts_, QStringList{ReplaceStar(GetText(1810, 0), QStringLiteral("Old"))});
}

}  // namespace

namespace {

// The step is rolled back with the database still open: so what keeps things for the open
// database (the find results, a script's loaded libraries) is not told that it was let go.
TEST_F(ImportTest, AFormWhoseWriteFailsIsNotAddedAndTheUserIsTold)
{
    // Comes before MakeBoth because the layer acts on connections opened after it is installed.
    faultvfs::Install();
    MakeBoth([] {
        FormDef& f = SetForm(1, 20, QStringLiteral("Cars"), kContact);
        f.Templates.resize(1);
        f.TemplateCount = 1;
    });
    const int32_t next = Model().DatabaseNow.NextFormID;
    // The disk fills up while the text-output question is open, after the switch back.
    std::unique_ptr<faultvfs::Armed> full;
    int letGoAfterSwitchBack = 0;
    // Counts a reset only while the fault is armed. The resets that belong to opening and closing
    // the source come earlier and are left out.
    DatabaseStateResetListeners().Add([&] {
        if (full)
            ++letGoAfterSwitchBack;
    });
    // Replaces the fixture's own hook, so it has to record the texts itself.
    MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
        messages_ << text;
        // This question is the sign that the target is back; from here on writes fail with
        // SQLITE_FULL.
        if (text == GetText(1813, 0))
            full = std::make_unique<faultvfs::Armed>(
                faultvfs::Plan{faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
        return static_cast<int32_t>(kMsgYes);
    };
    EXPECT_FALSE(ImportForms(source_, 20, true, false, false, false));
    // The fault has to end before the target is opened again below.
    full.reset();
    EXPECT_TRUE(messages_.contains(GetText(1813, 1))) << messages_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FormCount(), 1);
    // The rollback covers the counters as well: the ID set aside for the form is free again and
    // nothing is counted as added.
    EXPECT_EQ(Model().DatabaseNow.NextFormID, next);
    EXPECT_EQ(ImportNow().ImportFormsAdded, 0);
    EXPECT_EQ(letGoAfterSwitchBack, 0);
    OpenDatabase(target_);
    EXPECT_EQ(FormCount(), 1);
}

}  // namespace
