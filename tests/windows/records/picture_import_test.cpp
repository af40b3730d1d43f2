/*
 * Checks how a picture file is prepared and stored in an image field: the sizes offered, the
 * scaling, the change to JPEG and the temporary names. The first tests call the helpers alone with
 * numbers and paths. PictureImportTest goes through StoreFieldPicture on a shown record, with both
 * questions and the storing replaced by hooks that record their calls. Answers for the hooks are
 * set before Store runs, and collected results are cleared between cases. The last test puts the
 * real calls back and reads the stored file's ID from the field.
 */
#include "windows/records/record_show_fixture.h"

#include "startup/message_box.h"
#include "common/param_string.h"
#include "engine/records/record_fields.h"
#include "windows/records/picture_import.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

TEST(PictureSizeListTest, OffersTheSizesWorthStoring)
{
    struct Case {
        const char* what;
        int w, h;
        int count;
        const char* first;
        const char* last;
        const char* preselected;
    };
    // Sizes go in steps of 5%. For 1000x800 the 5% step is dropped, which leaves 10% to 100%, or
    // 19 entries. For 3000x2000, 40% has 960,000 pixels and 45% has 1,215,000, so 45% is the last
    // of 9. The preselected step is the largest whose width stays below 400: 35% of 1000 is 350,
    // while 40% is exactly 400 and no longer counts.
    const Case cases[] = {
        {"tiny picture: nothing to offer", 40, 40, 0, "", "", "rrrr5"},
        {"5% too small, 40% gives exactly 400", 1000, 800, 19, "100x80 (10%)", "1000x800 (100%)", "rrrr35"},
        {"list ends after the first size above a million pixels", 3000, 2000, 9, "150x100 (5%)",
         "1350x900 (45%)", "rrrr10"},
        {"fractions are dropped from the caption", 333, 333, 17, "66x66 (20%)", "333x333 (100%)", "rrrr100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureSizeList list = BuildPictureSizeList(c.w, c.h);
        ASSERT_EQ(list.Keys.size(), c.count);
        EXPECT_EQ(list.Captions.size(), c.count);
        EXPECT_EQ(list.Icons.size(), c.count);
        EXPECT_EQ(list.Preselected, QString::fromLatin1(c.preselected));
        // An empty list has no first or last entry to ask for, so the tiny picture is checked by
        // its counts and its preselected key alone.
        if (c.count > 0) {
            EXPECT_EQ(list.Captions.first(), QString::fromLatin1(c.first));
            EXPECT_EQ(list.Captions.last(), QString::fromLatin1(c.last));
            EXPECT_EQ(list.Icons.first(), QStringLiteral("dbnext"));
        }
    }
}

TEST(PictureSizeListTest, FitFactorNeverEnlargesAndUsesTheLongerSide)
{
    struct Case {
        const char* what;
        double target;
        int w, h;
        double factor;
    };
    // The factor is the target divided by the longer side, at most 1: 300 for a 200x600 picture
    // gives 300/600 = 0.5, while 800/600 is cut to 1. There is no lower bound, so a target of zero
    // or less comes through and has to be refused by the caller.
    const Case cases[] = {
        {"smaller picture is not enlarged", 800, 600, 400, 1.0},
        {"square uses the height", 800, 1600, 1600, 0.5},
        {"wide picture uses the width", 500, 1000, 200, 0.5},
        {"tall picture uses the height", 300, 200, 600, 0.5},
        {"zero target", 0, 600, 400, 0.0},
        {"negative target", -10, 600, 400, -10.0 / 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(FitPictureFactor(c.target, c.w, c.h), c.factor);
    }
}

TEST(PictureSizeListTest, OutputKindByNameThenRule)
{
    struct Case {
        const char* path;
        const char* rule;
        PictureOutput output;
    };
    // The name decides first, in any letter case: a .png becomes a JPEG under every rule tried and
    // a .jpg stays as it is. For other names an empty rule or 0 asks, 2 converts, and 1 or the
    // unknown 7 leaves the file unchanged.
    const Case cases[] = {
        {"/p/a.png", "1", PictureOutput::Jpeg},      {"/p/a.PnG", "", PictureOutput::Jpeg},
        {"/p/a.JPG", "2", PictureOutput::Unchanged}, {"/p/a.bmp", "2", PictureOutput::Jpeg},
        {"/p/a.bmp", "1", PictureOutput::Unchanged}, {"/p/a.bmp", "", PictureOutput::Ask},
        {"/p/a.bmp", "0", PictureOutput::Ask},       {"/p/a.bmp", "7", PictureOutput::Unchanged},
        {"/p/photo.jpeg", "0", PictureOutput::Ask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PictureOutputFor(QString::fromLatin1(c.path), QString::fromLatin1(c.rule)), c.output);
    }
}

TEST(PictureSizeListTest, TempNames)
{
    const QString t = GetTempFolder();
    struct Case {
        const char* path;
        QString jpeg;
        QString bitmap;
    };
    // The last four characters of the file name are cut, whatever they are: "holiday.bmp" gives
    // "holiday", "photo.jpeg" gives "photo." with its dot, and "abcd" gives nothing, so "image" is
    // used. The JPEG name also gets a "c" in front.
    const Case cases[] = {
        {"/p/holiday.bmp", t + "choliday.jpg", t + "holiday.bmp"},
        {"/p/abcd", t + "cimage.jpg", t + "image.bmp"},
        {"/p/photo.jpeg", t + "cphoto..jpg", t + "photo..bmp"},
        {"/p/x.png", t + "cx.jpg", t + "x.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeJpegTempName(QString::fromLatin1(c.path)), c.jpeg);
        EXPECT_EQ(ScaledBitmapTempName(QString::fromLatin1(c.path)), c.bitmap);
    }
}

// An image element with the given rules on a shown record; the stored files are captured.
class PictureImportTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        // Message boxes are collected here instead of waiting for a user, and a refusal is then
        // checked by their number.
        NoteMessageBoxes(messages_);
        // The choice comes back as a key of the offered list. A set cancelled flag outweighs it:
        // the refusal test returns a key as well and still expects nothing to be stored.
        PictureImportCalls().ChooseSize = [this](const PictureSizeList& list, bool& cancelled) {
            offered_ = list;
            ++sizeQuestions_;
            cancelled = cancelSize_;
            return sizeAnswer_;
        };
        PictureImportCalls().ConvertToJpeg = [this] {
            ++jpegQuestions_;
            return jpegAnswer_;
        };
        // Notes the path and the check flag and reports success without storing. A false result in
        // the tests using this hook so comes from a step before it.
        PictureImportCalls().StoreFile = [this](FormHost&, RecordData&, int16_t, const QString& path,
                                                bool check) {
            stored_ << path;
            checked_ << check;
            return true;
        };
    }
    void TearDown() override
    {
        ResetPictureImportCalls();
        ResetMessageBoxHooks();
        RecordShowTest::TearDown();
    }
    QString Picture(const char* name, int w, int h, const char* format)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir_.filePath(QString::fromLatin1(name));
        // The format is passed explicitly because the name alone does not always settle it: "abcd"
        // has no extension and still has to hold a BMP.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    bool Store(const QString& params, const QString& path, const QString& mode = QString())
    {
        std::vector<ElementDef> els = EveryKind();
        // Element 0 of the form is the image element, and its parameters are the rules under test.
        els[0].Params = params;
        const int32_t formID = MakeForm(els);
        const int32_t id = NewRecord(folder_, {{kText, "a"}}, formID);
        EXPECT_TRUE(Show(id));
        // The result is kept until after Leave, so each call ends with no record shown and the
        // next can build its own form.
        const bool ok = StoreFieldPicture(C(kImage), Host(), Model().RecordNow, path, mode);
        Leave();
        return ok;
    }
    // Reads the size from the file on disk, so the test judges the picture written and not a
    // calculated factor.
    static QSize SizeOf(const QString& path) { return QImageReader(path).size(); }

    QStringList messages_;
    QStringList stored_;
    QList<bool> checked_;
    PictureSizeList offered_;
    int sizeQuestions_ = 0, jpegQuestions_ = 0;
    bool cancelSize_ = false, jpegAnswer_ = false;
    // Key of the 50% step, which turns a 400x300 picture into 200x150.
    QString sizeAnswer_ = QStringLiteral("rrrr50");
};

TEST_F(PictureImportTest, RulesDecideWhatIsStored)
{
    struct Case {
        const char* what;
        const char* file;
        int w, h;
        const char* format;
        QString params;
        bool jpegAnswer;
        QString storedName;  // file name in the temp folder; empty: the source itself
        QSize storedSize;
        int sizeQuestions, jpegQuestions;
    };
    // Without imresize the user is asked for a size, 1 keeps the size and 2 fits the picture to
    // imresizeto. Then imjpeg is the rule for the output kind. A 160x160 picture fitted to 80 is
    // halved and stored as a bitmap in the temp folder; 60x40 fitted to 800 is not enlarged, so
    // the source itself is stored.
    const Case cases[] = {
        {"tiny picture, no rules: nothing asked about size, JPEG declined", "tiny.bmp", 40, 40, "BMP",
         Pars({}), false, "", QSize(40, 40), 0, 1},
        {"no rules: size list, then JPEG question", "big.bmp", 400, 300, "BMP", Pars({}), true, "cbig.jpg",
         QSize(200, 150), 1, 1},
        {"a JPEG gets only the size list", "big.jpg", 400, 300, "JPG", Pars({}), true, "cbig.jpg",
         QSize(200, 150), 1, 0},
        {"png always converted", "shot.png", 100, 80, "PNG", Pars({{"imresize", "1"}, {"imjpeg", "1"}}),
         false, "cshot.jpg", QSize(100, 80), 0, 0},
        {"upper-case JPG kept as it is", "cam.JPG", 100, 80, "JPG", Pars({{"imresize", "1"}}), false, "",
         QSize(100, 80), 0, 0},
        {"fit halves a square, kept as bitmap", "sq.bmp", 160, 160, "BMP",
         Pars({{"imresize", "2"}, {"imresizeto", "80"}, {"imjpeg", "1"}}), false, "sq.bmp", QSize(80, 80), 0,
         0},
        {"fit never enlarges", "small.bmp", 60, 40, "BMP",
         Pars({{"imresize", "2"}, {"imresizeto", "800"}, {"imjpeg", "1"}}), false, "", QSize(60, 40), 0, 0},
        {"no extension converted", "abcd", 50, 50, "BMP", Pars({{"imresize", "1"}, {"imjpeg", "2"}}), false,
         "cimage.jpg", QSize(50, 50), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored_.clear();
        checked_.clear();
        sizeQuestions_ = jpegQuestions_ = 0;
        jpegAnswer_ = c.jpegAnswer;
        const QString source = Picture(c.file, c.w, c.h, c.format);
        EXPECT_TRUE(Store(c.params, source));
        // Exactly one file must have arrived, as the checks below read entry 0.
        ASSERT_EQ(stored_.size(), 1);
        const QString expected = QString(c.storedName).isEmpty() ? source : GetTempFolder() + c.storedName;
        EXPECT_EQ(stored_[0], expected);
        // On this path the storing step is told not to check the file; the "no_questions" mode
        // further down passes true.
        EXPECT_FALSE(checked_[0]);
        EXPECT_EQ(SizeOf(stored_[0]), c.storedSize);
        EXPECT_EQ(sizeQuestions_, c.sizeQuestions);
        EXPECT_EQ(jpegQuestions_, c.jpegQuestions);
        EXPECT_TRUE(messages_.isEmpty());
    }
}

TEST_F(PictureImportTest, RefusalsStoreNothing)
{
    struct Case {
        const char* what;
        QString params;
        bool cancel;
        bool noPicture;
        bool message;
    };
    // Cancelling ends without a message. A fit size that is missing, zero or negative, or a file
    // without a picture, gives exactly one.
    const Case cases[] = {
        {"cancelled size choice, no message", Pars({{"imjpeg", "1"}}), true, false, false},
        {"fit size zero refused", Pars({{"imresize", "2"}, {"imresizeto", "0"}}), false, false, true},
        {"fit size empty refused", Pars({{"imresize", "2"}}), false, false, true},
        {"fit size negative refused", Pars({{"imresize", "2"}, {"imresizeto", "-5"}}), false, false, true},
        {"no picture in the file", Pars({{"imresize", "1"}}), false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stored_.clear();
        messages_.clear();
        cancelSize_ = c.cancel;
        QString path = Picture("refused.bmp", 400, 300, "BMP");
        if (c.noPicture) {
            // The file keeps its name and extension, so only reading its content shows that it is
            // no picture. Leaving the block closes it, which puts the text on disk before Store
            // reads it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("not a picture at all");
        }
        EXPECT_FALSE(Store(c.params, path));
        EXPECT_TRUE(stored_.isEmpty());
        EXPECT_EQ(messages_.size(), c.message ? 1 : 0);
    }
}

TEST_F(PictureImportTest, ModesOtherThanTheRules)
{
    const QString path = Picture("any.png", 400, 300, "PNG");
    // This mode passes over the rules: with the same empty parameters a 400x300 picture would
    // bring up the size list, and a PNG would be converted. Here the source goes to the storing
    // step untouched.
    EXPECT_TRUE(Store(Pars({}), path, "no_questions"));
    ASSERT_EQ(stored_.size(), 1);
    EXPECT_EQ(stored_[0], path);
    EXPECT_TRUE(checked_[0]);
    EXPECT_EQ(sizeQuestions_ + jpegQuestions_, 0);

    stored_.clear();
    // A mode that is not known is refused and does not fall back to the rules.
    EXPECT_FALSE(Store(Pars({}), path, "other"));
    EXPECT_TRUE(stored_.isEmpty());
}

TEST_F(PictureImportTest, ReadOnlyUserStoresNothing)
{
    // Level 1 may only read. The rules given ask nothing and change nothing, so the missing right
    // is the one thing that stops the storing.
    Restart(1);
    const QString path = Picture("ro.bmp", 40, 40, "BMP");
    EXPECT_FALSE(Store(Pars({{"imresize", "1"}, {"imjpeg", "1"}}), path));
    EXPECT_TRUE(stored_.isEmpty());
}

TEST_F(PictureImportTest, StoredIntoTheFieldAsAStoredFile)
{
    ResetPictureImportCalls();
    std::vector<ElementDef> els = EveryKind();
    // The real calls are back in place, so the rules are chosen to need no question: the size is
    // kept and a BMP stays a BMP.
    els[0].Params = Pars({{"imresize", "1"}, {"imjpeg", "1"}});
    const int32_t formID = MakeForm(els);
    const int32_t id = NewRecord(folder_, {{kText, "a"}}, formID);
    ASSERT_TRUE(Show(id));
    RecordData& record = Model().RecordNow;

    // A refused file leaves the field empty: no file, and no picture where one is required.
    EXPECT_FALSE(StoreFieldPicture(C(kImage), Host(), record, dir_.filePath("missing.bmp"), ""));
    QFile text(dir_.filePath("text.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    // Closing writes the text out; until then the file on disk could still be empty.
    text.close();
    EXPECT_FALSE(StoreFieldPicture(C(kImage), Host(), record, text.fileName(), "no_questions"));
    EXPECT_FALSE(StoreFieldPicture(C(kImage), Host(), record, "https://example.org/a.png", "no_questions"));
    EXPECT_TRUE(zqGetData(record, kImage).isEmpty());

    EXPECT_TRUE(StoreFieldPicture(C(kImage), Host(), record, Picture("p.bmp", 40, 40, "BMP"), ""));
    // The field does not hold the picture but a parameter text, in which file_id names the stored
    // file.
    const int32_t fileID = GetParLong(zqGetData(record, kImage), "file_id");
    EXPECT_GT(fileID, 0);
    // A second picture replaces the content of the same stored file.
    EXPECT_TRUE(StoreFieldPicture(C(kImage), Host(), record, Picture("q.bmp", 50, 50, "BMP"), ""));
    EXPECT_EQ(GetParLong(zqGetData(record, kImage), "file_id"), fileID);
    Leave();
}

}  // namespace
