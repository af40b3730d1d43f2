/*
 * Checks the text GetFieldText gives for stored, related, calculated and system fields, both for
 * display and as a value for calculations. The fixture builds form 7 with one element per kind of
 * field, and the tests pass it records made in memory, written to the test database or held as
 * handles into the record cache. The reads depend on module state, such as the guard against
 * endless relations, the password mask and the position hint, as well as on the calculation and
 * folder caches, so SetUp and several loops reset what they use. Several tests also check that the
 * guard count is back at zero after the reads.
 */
#include "data/field_text.h"

#include "engine/record_db_fixture.h"
#include "common/number_text_helpers.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/model/root_element.h"
#include "engine/records/math_value.h"
#include "formula/calc_fields.h"
#include "formula/formula_compiler.h"
#include "formula/formula_check.h"
#include "formula/formula_host.h"
#include "formula/function_table.h"
#include "data/formula_host.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "platform/vb/vb_number.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "support/param_pairs.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fields of form 7.
enum : int32_t {
    // SetUp adds the elements in this same order, so an ID is the element's position plus one. The
    // recursion test at the end writes 13 and 14 inside formula texts, so renumbering here would
    // break it.
    kName = 1,
    kRich = 2,
    kPassword = 3,
    kDate = 4,
    kTime = 5,
    kPrice = 6,
    kLink = 7,
    kFolder = 8,
    kFile = 9,
    kPicture = 10,
    kLookup = 11,
    kPlain = 12,
    kOwnFormula = 13,
    kRecordFormula = 14,
};

void AddElement(FormDef& form, int32_t id, int16_t kind, const QString& params, int16_t valueType = 0,
                const QString& format = QString())
{
    ElementDef el;
    el.ID = id;
    el.Kind = kind;
    el.Params = params;
    el.ValueType = valueType;
    el.ValueFormat = format;
    form.Elements.push_back(el);
    // The count is kept beside the vector and has to follow each addition, or the new element
    // would lie outside the counted range.
    form.ElementCount = static_cast<int16_t>(form.Elements.size());
}

class FieldTextTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ResetFieldTextState();
        ResetCalcFieldState();
        // Expected texts such as 2/29/2024 depend on the format settings, which an earlier test
        // may have changed.
        vb::ResetFormatSettings();
        ASSERT_TRUE(LoadEnglishTexts());
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = 7;
        AddElement(form, kName, 2, QString());
        AddElement(form, kRich, 13, QString());
        AddElement(form, kPassword, 2, QString(), 1);
        AddElement(form, kDate, 2, QString(), 3);
        AddElement(form, kTime, 2, QString(), 4);
        AddElement(form, kPrice, 2, QString(), 5, QStringLiteral("main:0.00"));
        // The relation shows field kLink of the linked record, which is the relation field itself.
        // That is what lets two records that point at each other form a cycle.
        AddElement(form, kLink, 3, Pars({{"doing", "3"}, {"rel_recfield", QString::number(kLink)}}));
        AddElement(form, kFolder, 3, Pars({{"doing", "6"}}));
        AddElement(form, kFile, 3, Pars({{"doing", "7"}}));
        AddElement(form, kPicture, 0, QString());
        // The look-up goes through the relation in kLink and shows the name of the record found
        // there.
        AddElement(form, kLookup, 3,
                   Pars({{"doing", "4"},
                         {"rel2_rel", QString::number(kLink)},
                         {"rel2_field", QString::number(kName)}}));
        AddElement(form, kPlain, 4, QString());
        AddElement(form, kOwnFormula, 2, QString(), 2);
        AddElement(form, kRecordFormula, 2, QString(), 2);
        FormDef& f = Model().Forms[0];
        // With 14 elements this is index 12, the element kOwnFormula. The reference is taken after
        // the last addition, because a push_back may move the elements and leave an earlier
        // reference dangling.
        ElementDef& withFormula = f.Elements[f.Elements.size() - 2];
        withFormula.StaticFormula = 1;
        NamedLong error;
        // The formula belongs to the element, so it gives 5 in any record, whatever that record
        // stores in the field.
        CompileFormula(QStringLiteral("2+3"), withFormula.Compiled, error);
    }

    // Makes a record of form 7 in folder 4 in memory alone; nothing is written to the database, so
    // a test that follows relations has to create the linked records itself.
    static RecordData Record(const std::vector<std::pair<int32_t, QString>>& fields, int32_t id = 500)
    {
        RecordData r;
        r.ID = id;
        r.FormID = 7;
        r.RootID = 4;
        for (const auto& [field, value] : fields)
            PutFieldData(r, field, value, -1);
        return r;
    }
};

QString Serial(int y, int m, int d)
{
    // The day number as text, calculated so that the expected value of a date stays readable as
    // year, month and day.
    return vb::CStr(vb::DateSerial(y, m, d));
}

TEST_F(FieldTextTest, StoredValuesInBothForms)
{
    const QString file = Pars({{"file_addedfrom", "C:\\docs\\report.pdf"}, {"file_id", "44"}});
    // The rich text holds its plain text before character 8 and its markup after it. Field 99 has
    // no element in the form, yet its stored text must still be shown.
    RecordData r = Record({
        {kName, "Smith 42"},
        {kRich, QStringLiteral("plain") + QChar(8) + "{\\rtf1}"},
        {kPassword, "secret"},
        {kDate, "2024-02-29"},
        {kTime, "12:30:00"},
        {kPrice, "3.14159"},
        {kFile, file},
        {kPicture, "not a file"},
        {kPlain, "1E200"},
        {99, "orphan"},
        {-250, "2024-03-01 10:00:00"},
    });
    struct Case {
        int32_t field;
        // True asks for the text a calculation would use, false for the one shown to the user.
        bool valueForm;
        bool noFormat;
        QString expected;
    };
    // The same stored text reads differently by form. The time 12:30 is shown as stored but counts
    // as 12.5 hours, the price is rounded to 3.14 for display alone, and a date becomes its day
    // number. As a value, 1E200 is capped at 1E+100. For -250 the display keeps the time of day,
    // while the value is the day without it. The file field shows the last part of its path.
    const std::vector<Case> cases = {
        {kName, false, false, "Smith 42"},
        {kRich, false, false, "plain"},
        {kPassword, false, false, "secret"},
        {kDate, false, false, "2/29/2024"},
        {kDate, false, true, "2024-02-29"},
        {kDate, true, false, Serial(2024, 2, 29)},
        {kTime, true, false, "12.5"},
        {kTime, false, false, "12:30:00"},
        {kPrice, false, false, "3.14"},
        {kPrice, false, true, "3.14159"},
        {kPrice, true, false, "3.14159"},
        {kFile, false, false, "report.pdf"},
        {kPicture, false, false, "not a file"},
        {kPlain, true, false, "1E+100"},
        {99, false, false, "orphan"},
        {-7, false, false, "500"},
        {-8, false, false, "4"},
        {-60, false, false, ""},
        {-99, false, false, ""},
        {-250, false, false, "2024-03-01 10:00:00"},
        {-250, true, false, Serial(2024, 3, 1)},
        {-51, false, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " value " << c.valueForm << " noFormat " << c.noFormat);
        EXPECT_EQ(GetFieldText(r, c.field, c.valueForm, c.noFormat, QString()), c.expected);
    }
    // Reads that enter the guard have to leave it again, or later reads would start as if already
    // nested.
    EXPECT_EQ(FieldTextModule().DisplayGuardCount, 0);
}

TEST_F(FieldTextTest, EdgesOfStoredTexts)
{
    struct Case {
        int32_t field;
        QString stored;
        bool valueForm;
        QString expected;
    };
    // Rich text without character 8 shows nothing, even when it holds text. The cap on large
    // numbers keeps the sign, so -5E300 becomes -1E+100. In a value that is no plain number,
    // letters turn into dots and spaces stay, which makes ab 7 cd into .. 7 .. here. The date with
    // one digit too many is shown as stored rather than as some other day.
    const std::vector<Case> cases = {
        {kRich, QChar(8) + QStringLiteral("{\\rtf1}"), false, ""},
        {kRich, "no mark", false, ""},
        {kPlain, "-5E300", true, "-1E+100"},
        {kPlain, "ab 7 cd", true, ".. 7 .."},
        {kPlain, "12.5", true, "12.5"},
        {kTime, "9:30", false, "9:30"},
        {kDate, "2024-02-290", false, "2024-02-290"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        RecordData r = Record({{c.field, c.stored}});
        EXPECT_EQ(GetFieldText(r, c.field, c.valueForm, false, QString()), c.expected);
    }
}

TEST_F(FieldTextTest, DatesKeepStoredFormWhileConditionsAreEvaluated)
{
    RecordData r = Record({{kDate, "2024-02-29"}});
    // The switch is module state, not an argument, so code that sets it has to put it back, as the
    // second half shows.
    FieldTextModule().ConditionEvaluation = true;
    EXPECT_EQ(GetFieldText(r, kDate, false, false, QString()), QStringLiteral("2024-02-29"));
    FieldTextModule().ConditionEvaluation = false;
    EXPECT_EQ(GetFieldText(r, kDate, false, false, QString()), QStringLiteral("2/29/2024"));
}

TEST_F(FieldTextTest, PasswordMaskedExactlyOnce)
{
    RecordData r = Record({{kPassword, "secret"}});
    FieldTextModule().MaskNextPassword = true;
    // While the mask is pending, an ordinary field reads as empty and does not use the mask up; it
    // still applies to the password on the next line.
    EXPECT_EQ(GetFieldText(r, kName, false, false, QString()), QString());
    // One star per character, six for secret. This read clears the switch, so the one after it
    // shows the real text.
    EXPECT_EQ(GetFieldText(r, kPassword, false, false, QString()), QStringLiteral("******"));
    EXPECT_FALSE(FieldTextModule().MaskNextPassword);
    EXPECT_EQ(GetFieldText(r, kPassword, false, false, QString()), QStringLiteral("secret"));
}

TEST_F(FieldTextTest, HiddenRecordShowsNothing)
{
    RecordData r = Record({{kName, "Smith"}});
    // Hiding covers the system fields too: even the record ID and the folder ID come back empty.
    r.Hidden = true;
    // The enumerator is converted first because the elements of a braced list in a range-for must
    // share one type.
    for (const int32_t field : {int32_t{kName}, -7, -8})
        EXPECT_EQ(GetFieldText(r, field, false, false, QString()), QString()) << field;
}

TEST_F(FieldTextTest, PictureMarkerOnlyWithOutputTemplate)
{
    RecordData r = Record({{kPicture, "pic"}});
    // A given output template turns the picture into a marker followed by the encoded stored text;
    // without a template the stored text comes back as it is.
    EXPECT_EQ(GetFieldText(r, kPicture, false, false, QStringLiteral("[x]")),
              QStringLiteral("{IMAGE}") + EncodeText("pic"));
    EXPECT_EQ(GetFieldText(r, kPicture, false, false, QString()), QStringLiteral("pic"));
}

TEST_F(FieldTextTest, RelationsFollowTheLinkedRecord)
{
    const int32_t other = NewRecord(4, {{kName, "Jones"}});
    const int32_t self = NewRecord(4, {{kLink, QString::number(other)}});
    // Look-up through the relation field to the linked record's name.
    RecordData r = Record({{kLink, QString::number(other)}}, self);
    EXPECT_EQ(GetFieldText(r, kLookup, false, false, QString()), QStringLiteral("Jones"));
    // The relation points at a record that does not exist, so both the relation and the look-up
    // through it give an empty text instead of the number.
    RecordData missing = Record({{kLink, "987654"}});
    EXPECT_EQ(GetFieldText(missing, kLink, false, false, QString()), QString());
    EXPECT_EQ(GetFieldText(missing, kLookup, false, false, QString()), QString());
}

TEST_F(FieldTextTest, RelationCycleEndsWithItsMarker)
{
    // Two records whose relation fields show each other's relation field.
    int32_t a = 0;
    int32_t b = 0;
    // Both IDs have to exist before either body is written, since each record stores the ID of the
    // other.
    CreateEl(a, kRecordTag);
    CreateEl(b, kRecordTag);
    for (const auto& [id, to] : {std::pair{a, b}, std::pair{b, a}}) {
        RecordData r = Record({{kLink, QString::number(to)}}, id);
        WriteRecordBody(r);
    }
    RecordData first = Record({{kLink, QString::number(b)}}, a);
    // The read goes from a to b and back to a, where the guard ends it with a text of its own. The
    // value form gives an empty text instead, so no words get into a calculation.
    EXPECT_EQ(GetFieldText(first, kLink, false, false, QString()), GetText(1062, 2));
    EXPECT_FALSE(GetText(1062, 2).isEmpty());
    EXPECT_EQ(GetFieldText(first, kLink, true, false, QString()), QString());
    // The guard has to unwind even when the chain was cut off in the middle.
    EXPECT_EQ(FieldTextModule().DisplayGuardCount, 0);
}

TEST_F(FieldTextTest, FolderFieldNamesTheFolder)
{
    const int32_t folder = NewFolder();
    struct Case {
        QString stored;
        bool valueForm;
        QString expected;
    };
    // For display the folder's name is shown, as a value its ID. An unknown folder and an empty
    // field both show a dash.
    const std::vector<Case> cases = {
        {QString::number(folder), false, QStringLiteral("Folder %1").arg(folder)},
        {QString::number(folder), true, QString::number(folder)},
        {"987654", false, "-"},
        {"", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        RecordData r = Record({{kFolder, c.stored}});
        EXPECT_EQ(GetFieldText(r, kFolder, c.valueForm, false, QString()), c.expected);
    }
}

// A shown record is held as a handle into the record cache: every field reads the cached
// copy, whatever the handle itself still holds.
TEST_F(FieldTextTest, AHandleReadsTheCachedCopy)
{
    const int32_t folder = NewFolder();
    ResetRecordCache();
    RecordData shown = Record({{kName, "cached"}, {kDate, "2024-02-29"}}, 700);
    // Set before the record goes into the cache, because the cached copy takes the folder the
    // record has at that moment. The change to 4 further down must not reach it.
    shown.RootID = folder;
    RecordCacheGet(shown, SplashHost());
    // What the handle holds of its own is stale: another folder, other values.
    shown.RootID = 4;
    // Overwrites each value slot the handle has, so a read that used the handle's own data would
    // give stale and fail the comparison.
    for (size_t i = 0; i < shown.ValueRoom(); ++i)
        shown.SetValue(i, QStringLiteral("stale"));
    struct Case {
        int32_t field;
        bool valueForm;
        QString expected;
    };
    const std::vector<Case> cases = {
        {kName, false, "cached"},
        {kDate, true, Serial(2024, 2, 29)},
        {kFieldFolderId, false, QString::number(folder)},
        {kFieldFolder, false, QStringLiteral("Folder %1").arg(folder)},
        {kFieldRecordId, false, "700"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(GetFieldText(shown, c.field, c.valueForm, false, QString()), c.expected);
    }
    RecordCacheRelease(shown, false, true);
}

// Every kind of field and every system field gives the same text through a handle as from
// the record it stands for: no part of the read may take the handle's own (stale) values.
TEST_F(FieldTextTest, EveryKindReadsTheSameThroughAHandle)
{
    // The owner, creator and updater fields hold user 31, whose login name can be shown once this
    // user is logged in.
    LogInUser(31, 2, 3);
    const int32_t folder = NewFolder();
    const int32_t linked = NewRecord(4, {{kName, "Jones"}});
    Model().Forms[0].TitleFieldID = kName;
    RootData& current = Model().RootNow;
    current.ID = folder;
    current.Name = QStringLiteral("Folder %1").arg(folder);
    // The position field looks the record up in this list: 700 is second, so the expected text is
    // 2.
    current.RecordIDs = {690, 700};
    current.RecordCount = 2;
    CompiledFormula compiled;
    NamedLong error;
    CompileFormula(QStringLiteral("4*2"), compiled, error);
    const std::vector<std::pair<int32_t, QString>> values = {
        {kName, "Smith 42"},
        {kRich, QStringLiteral("plain") + QChar(8) + "{\\rtf1}"},
        {kPassword, "secret"},
        {kDate, "2024-02-29"},
        {kTime, "12:30:00"},
        {kPrice, "3.14159"},
        {kLink, QString::number(linked)},
        {kFolder, QString::number(folder)},
        {kFile, Pars({{"file_addedfrom", "C:\\docs\\report.pdf"}, {"file_id", "44"}})},
        {kPicture, "picture.png"},
        {kPlain, "1E200"},
        {kRecordFormula, MakeMathValue(QStringLiteral("4*2"), compiled)},
        {kFieldAttachments, Pars({{"filen", "2"}})},
        {kFieldLinks, "1 2 3"},
        {kFieldOwner, "31"},
        {kFieldCreated, "2024-03-01 10:00:00"},
        {kFieldCreatedBy, "31"},
        {kFieldUpdated, "2024-03-02 11:00:00"},
        {kFieldUpdatedBy, "31"},
    };
    // Holds the same content as the handle but is not in the cache, so it gives the reference text
    // to compare with.
    RecordData plain = Record(values, 700);
    plain.RootID = folder;
    ResetRecordCache();
    RecordData shown = Record(values, 700);
    shown.RootID = folder;
    RecordCacheGet(shown, SplashHost());
    // What the handle holds of its own is stale: another folder, other values.
    shown.RootID = 4;
    for (size_t i = 0; i < shown.ValueRoom(); ++i)
        shown.SetValue(i, QStringLiteral("stale"));
    const std::vector<int32_t> fields = {
        kName,           kRich,           kPassword,
        kDate,           kTime,           kPrice,
        kLink,           kFolder,         kFile,
        kPicture,        kLookup,         kPlain,
        kOwnFormula,     kRecordFormula,  kFieldTitle,
        kFieldIcon,      kFieldFolder,    kFieldRecordId,
        kFieldFolderId,  kFieldAccess,    kFieldOwnerLogin,
        kFieldFileCount, kFieldLinkCount, kFieldCreated,
        kFieldCreatedBy, kFieldUpdated,   kFieldUpdatedBy,
        kFieldPosition,
    };
    for (const int32_t field : fields) {
        for (const bool valueForm : {false, true}) {
            SCOPED_TRACE(testing::Message() << field << " value " << valueForm);
            // The expected text is read, not written out, so a mistake shared by both reads would
            // go unnoticed here; the spot checks after the loop cover that for a few fields.
            const QString expected = GetFieldText(plain, field, valueForm, false, QString());
            EXPECT_EQ(GetFieldText(shown, field, valueForm, false, QString()), expected);
        }
    }
    // Spot checks that the plain record was read as it should be.
    EXPECT_EQ(GetFieldText(plain, kLookup, false, false, QString()), QStringLiteral("Jones"));
    EXPECT_EQ(GetFieldText(plain, kFieldTitle, false, false, QString()), QStringLiteral("Smith 42"));
    EXPECT_EQ(GetFieldText(plain, kFieldPosition, false, false, QString()), QStringLiteral("2"));
    EXPECT_EQ(GetFieldText(plain, kFieldUpdatedBy, false, false, QString()), QStringLiteral("tester"));
    EXPECT_EQ(FieldTextModule().DisplayGuardCount, 0);
    RecordCacheRelease(shown, false, true);
}

// The access-level field is read for display: with nobody logged in it shows the lowest
// level and no message box (the level check itself would show one).
TEST_F(FieldTextTest, AccessLevelOfNobodyShowsNoMessage)
{
    RecordData r = Record({{kName, "Smith"}});
    EXPECT_EQ(GetFieldText(r, kFieldAccess, false, false, QString()), GetText(2472, 0));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
}

// What a reader may hand GetFieldText instead of the whole record: the field's value alone
// (and whether records with the same value share the text).
TEST_F(FieldTextTest, WhatATextReadsBesidesItsOwnValue)
{
    AddElement(Model().Forms[0], 30, 9, Pars({{"rel_rectype", "7"}}));
    struct Case {
        int32_t form;
        int32_t field;
        bool ownValueOnly;
        bool valueAlone;
    };
    // The first answer says that the text depends on no other stored field of the record, the
    // second that the value alone also settles the text. A relation, folder or file field passes
    // the first but not the second. Look-ups and formulas fail both, since they need more than
    // their own value. A field or form unknown to the model counts as plain stored text.
    const std::vector<Case> cases = {
        {7, kName, true, true},
        {7, kRich, true, true},
        {7, kPassword, true, true},
        {7, kDate, true, true},
        {7, kPrice, true, true},
        {7, kPicture, true, true},
        {7, kPlain, true, true},
        {7, 99, true, true},
        {8, kName, true, true},
        {7, kLink, true, false},
        {7, kFolder, true, false},
        {7, kFile, true, false},
        {7, kLookup, false, false},
        {7, kOwnFormula, false, false},
        {7, kRecordFormula, false, false},
        {7, 30, false, false},
        {7, kFieldRecordId, false, false},
        {7, kFieldFolder, false, false},
        {7, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " field " << c.field);
        EXPECT_EQ(FieldTextReadsOwnValueOnly(c.form, c.field), c.ownValueOnly);
        EXPECT_EQ(FieldTextOfValueAlone(c.form, c.field), c.valueAlone);
    }
}

// A grid reads folder names row by row: the read takes the name alone. It neither loads the
// folder into the run's folder cache nor says anything about a folder it cannot read.
TEST_F(FieldTextTest, FolderNamesAreReadWithoutLoadingTheFolder)
{
    const int32_t folder = NewFolder();
    int32_t unfinished = 0;
    CreateEl(unfinished, kRootTag);  // a folder element whose body was never written
    struct Case {
        int32_t rootID;
        int32_t field;
        QString stored;
        QString expected;
    };
    // The folder is reached in two ways: through the record's own folder and through a folder
    // field that stores an ID. The unfinished folder must give an empty text either way, without a
    // message.
    const std::vector<Case> cases = {
        {folder, kFieldFolder, QString(), QStringLiteral("Folder %1").arg(folder)},
        {4, kFolder, QString::number(folder), QStringLiteral("Folder %1").arg(folder)},
        {unfinished, kFieldFolder, QString(), QString()},
        {4, kFolder, QString::number(unfinished), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rootID << " field " << c.field);
        // Emptied for each case, so a folder found in the cache afterwards could have come from
        // this read alone.
        ResetRootCache();
        RecordData r = Record({{kFolder, c.stored}});
        r.RootID = c.rootID;
        EXPECT_EQ(GetFieldText(r, c.field, false, false, QString()), c.expected);
        EXPECT_EQ(CachedRoot(folder), nullptr);
        EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(FieldTextTest, SystemFieldsOfUsersLinksAndFiles)
{
    LogInUser(31, 2, 3);
    // User 77 is not the one logged in, and the expected text for the updater is empty rather than
    // the number.
    RecordData r = Record({{kFieldOwner, "31"},
                           {kFieldCreatedBy, "31"},
                           {kFieldUpdatedBy, "77"},
                           {kFieldLinks, "1 2 3"},
                           {kFieldAttachments, Pars({{"filen", "2"}})}});
    struct Case {
        int32_t field;
        QString expected;
    };
    // Links are counted from the list, so 1 2 3 gives 3, while the number of files comes from the
    // filen parameter. The access text is worked out with the level function, so it follows
    // whatever level the logged-in user has.
    const std::vector<Case> cases = {
        {-26, "tester"}, {-251, "tester"}, {-253, ""},
        {-51, "3"},      {-41, "2"},       {-25, GetText(2472, GetRecordAccessLevel(r, false, 0, -1))},
        {-5, "Fixed 4"}, {-3, "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFieldText(r, c.field, false, false, QString()), c.expected) << c.field;
}

TEST_F(FieldTextTest, CalculatedValuesComeFromTheCache)
{
    RecordData r = Record({{kPrice, "1"}});
    CalcFieldState& calc = CalcFields();
    // The cached result takes precedence over the stored value, which is 1 here, and still goes
    // through the element's format: 2.5 is displayed as 2.50.
    calc.CalcCache[0] = CalcCacheEntry{r.ID, kPrice, 2.5, false};
    // The last member marks the number as a date, so it is shown as one. The half day added to it
    // does not appear in the text.
    calc.CalcCache[1] = CalcCacheEntry{r.ID, kName, vb::DateSerial(2024, 5, 6) + 0.5, true};
    calc.CalcCacheCount = 2;
    const auto key = [](int32_t rec, int32_t field) {
        // The record ID fills the upper 32 bits and the field ID the lower. Going through uint32_t
        // matters for system fields: a negative field ID widened directly would set the upper bits
        // as well and wipe out the record part.
        return (static_cast<quint64>(static_cast<uint32_t>(rec)) << 32) | static_cast<uint32_t>(field);
    };
    // The index maps a key to a slot in CalcCache, so both have to be filled in step; the slots
    // here are 0 and 1, and the count is 2.
    calc.CacheIndex.insert(key(r.ID, kPrice), 0);
    calc.CacheIndex.insert(key(r.ID, kName), 1);
    EXPECT_EQ(GetFieldText(r, kPrice, false, false, QString()), QStringLiteral("2.50"));
    EXPECT_EQ(GetFieldText(r, kPrice, true, false, QString()), QStringLiteral("2.5"));
    EXPECT_EQ(GetFieldText(r, kName, false, false, QString()), QStringLiteral("5/6/2024"));
}

TEST_F(FieldTextTest, FormulasOfTheElementAndOfTheRecord)
{
    CompiledFormula compiled;
    NamedLong error;
    CompileFormula(QStringLiteral("4*2"), compiled, error);
    // One field has its formula in the element, the other carries its compiled formula inside the
    // stored value. The text ignored must not show, because the element's own formula comes first.
    RecordData r =
        Record({{kOwnFormula, "ignored"}, {kRecordFormula, MakeMathValue(QStringLiteral("4*2"), compiled)}});
    EXPECT_EQ(GetFieldText(r, kOwnFormula, false, false, QString()), QStringLiteral("5"));
    EXPECT_EQ(GetFieldText(r, kRecordFormula, false, false, QString()), QStringLiteral("8"));
    EXPECT_EQ(GetFieldText(r, kRecordFormula, true, false, QString()), QStringLiteral("8"));
    // The same field without a formula in its value is read as ordinary text, so the stored date
    // is shown in the display format.
    RecordData plain = Record({{kRecordFormula, "2024-02-29"}});
    EXPECT_EQ(GetFieldText(plain, kRecordFormula, false, false, QString()), QStringLiteral("2/29/2024"));
}

TEST_F(FieldTextTest, ParsedDatesNeedAYear)
{
    // Fixes today in 2026, so the results do not depend on the day the test runs.
    vb::SetClock([] { return QDateTime(QDate(2026, 6, 1), QTime(9, 0)); });
    struct Case {
        QString stored;
        QString expected;
    };
    // A date counts as one when it names a year, and two digits are enough: 1-Mar-26 is taken as
    // 2026. Mar 1 has none, so its number is extracted instead of the year being filled in from
    // the clock. The leading minus of -12.5 is a sign, not a date separator.
    const std::vector<Case> cases = {
        {"3/1/2024", Serial(2024, 3, 1)},
        {"1 March 2026", Serial(2026, 3, 1)},
        {"1-Mar-26", Serial(2026, 3, 1)},
        {"Mar 1", ExtractNumber(QStringLiteral("Mar 1"), false)},
        {"-12.5", "-12.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        RecordData r = Record({{kName, c.stored}});
        EXPECT_EQ(GetFieldText(r, kName, true, false, QString()), c.expected);
    }
    // Back to the real clock, since the setting would otherwise carry over into later tests.
    vb::SetClock(nullptr);
}

TEST_F(FieldTextTest, PositionInTheCurrentFolder)
{
    RootData& root = Model().RootNow;
    root.ID = 4;
    root.RecordIDs = {10, 20, 30, 40};
    root.RecordCount = 4;
    // In order, backwards and at random: each found wherever the hint stands.
    const std::vector<std::pair<int32_t, int32_t>> asks = {
        {10, 1}, {20, 2}, {30, 3}, {40, 4}, {30, 3}, {10, 1}, {40, 4}, {20, 2}, {99, 0},
    };
    for (const auto& [id, expected] : asks) {
        RecordData r = Record({}, id);
        EXPECT_EQ(GetRecordPosition(r), expected) << id;
    }
    // Record 20 is in the list, but this one claims folder 5 while the list belongs to folder 4,
    // so it has no position.
    RecordData elsewhere = Record({}, 20);
    elsewhere.RootID = 5;
    EXPECT_EQ(GetRecordPosition(elsewhere), 0);
    EXPECT_EQ(GetFieldText(elsewhere, -256, false, false, QString()), QStringLiteral("0"));
    // The list still holds four IDs; the count alone makes the folder empty, so the search has to
    // go by the count.
    root.RecordCount = 0;
    RecordData inEmpty = Record({}, 20);
    EXPECT_EQ(GetRecordPosition(inEmpty), 0);
    // A hint far outside the list must not be used as an index; the search still has to find
    // record 20 in second place.
    FieldTextModule().PositionHint = 1000;
    root.RecordCount = 4;
    EXPECT_EQ(GetRecordPosition(inEmpty), 2);
}

}  // namespace

namespace {

// A calculated field that reads itself, directly or through another one, is reported as a
// recursion, whether it is shown or read as a value, instead of reading an empty value for
// itself and passing for a number.
TEST_F(FieldTextTest, AFormulaThatReadsItselfIsReported)
{
    struct Case {
        const char* own;
        const char* ofRecord;
        int32_t asked;
    };
    // In the first case field 13 reads itself directly. In the other two, fields 13 and 14 read
    // each other, and the chain is entered once from each side.
    const Case cases[] = {
        {"Field(13)+1", "7", kOwnFormula},
        {"Field(14)+1", "Field(13)*2", kOwnFormula},
        {"Field(14)+1", "Field(13)*2", kRecordFormula},
    };
    // The formulas call Field, so the host and the function table have to be in place before
    // CheckFormula compiles them.
    InstallFormulaHost();
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
    std::vector<QString> messages;
    FormulaSeams().ShowMessage = [&](const QString& text, int) { messages.push_back(text); };
    for (const Case& c : cases) {
        for (const bool valueForm : {false, true}) {
            SCOPED_TRACE(std::string(c.own) + " / " + c.ofRecord + " / " + std::to_string(c.asked) +
                         (valueForm ? " value" : " display"));
            // Clears the pending error and cached results, so the checks below cannot be satisfied
            // by the pass before.
            ResetCalcFieldState();
            messages.clear();
            FormDef& f = Model().Forms[0];
            ElementDef& own = f.Elements[f.Elements.size() - 2];
            // Compiles straight into the element and replaces the 2+3 from SetUp. A Number of -1
            // means no error: a formula that reads itself passes this check, and the recursion
            // comes to light when it is evaluated.
            ASSERT_EQ(CheckFormula(QString::fromLatin1(c.own), own.Compiled).Number, -1);
            CompiledFormula compiled;
            ASSERT_EQ(CheckFormula(QString::fromLatin1(c.ofRecord), compiled).Number, -1);
            RecordData r =
                Record({{kRecordFormula, MakeMathValue(QString::fromLatin1(c.ofRecord), compiled)}});
            const QString text = GetFieldText(r, c.asked, valueForm, false, QString());
            if (!valueForm)
                EXPECT_EQ(text, GetText(1160, 3));
            EXPECT_TRUE(CalcFields().CalcErrorPending);
            // One message is expected, even where the chain runs through two fields. It is an
            // ASSERT because the next line reads messages[0].
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].startsWith(GetText(1160, 0))) << messages[0].toStdString();
            EXPECT_EQ(FieldTextModule().DisplayGuardCount, 0);
        }
    }
}

}  // namespace
