/*
 * Checks how a button field gets its value from the user and how that value is opened, for mail,
 * web, relation, folder and file sub-kinds. The fixture replaces the dialogs and the openers with
 * hooks that answer from its members and note what they were given. A test shows a record through
 * ShowWith, calls ChooseFieldValue or OpenFieldValue on it, and then reads the field or the notes.
 * Leave ends each showing before the next record is shown.
 */
#include "windows/records/record_show_fixture.h"

#include "startup/message_box.h"
#include "common/openable_address.h"
#include "common/param_string.h"
#include "data/attachments.h"
#include "engine/model/form_lookups.h"
#include "engine/records/stored_files.h"
#include "windows/records/button_values.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

TEST(ButtonAddressTest, OnlyWebAndMailAddressesOpen)
{
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.org", true},  {"HTTPS://example.org", true},
        {"ftp://host/file", true},     {"mailto:a@b.c", true},
        {"www.example.org", true},     {"/bin/sh", false},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"~/run.sh", false},           {"", false},
        {"httpx://a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsOpenableAddress(QString::fromLatin1(c.address)), c.opens);
    }
}

// Stands in for the user: answer_, file_ and cancel_ are set before a call and say what the
// dialogs return, while the other members note what the dialogs and openers received. The hooks
// read the members when they are called, so a test can change an answer between two calls without
// installing anything again.
class ButtonValuesTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        NoteMessageBoxes(messages_);
        ButtonValueCalls& c = ButtonValueHooks();
        c.InputText = [this](const QString&, const QString& value, bool, bool& cancelled) {
            // The value offered as default is kept, and it also tells whether the dialog came up
            // at all for a field that holds text.
            shownDefault_ = value;
            cancelled = cancel_;
            return answer_;
        };
        c.PickRecord = [this](int32_t start, int32_t, int32_t, const QString& settings, bool& cancelled) {
            pickerStart_ = start;
            pickerSettings_ = settings;
            // The answer is returned even when cancelled, so a caller that ignores the flag would
            // store it and be caught by the test.
            cancelled = cancel_;
            return answer_;
        };
        c.PickFolder = [this](int32_t start, bool& cancelled) {
            cancelled = cancel_;
            // A cancelled folder picker hands back the folder it started from, unlike the two
            // hooks above, which return answer_ either way.
            return cancel_ ? start : answer_.toInt();
        };
        c.AskFile = [this](const QString&) { return file_; };
        // The address is noted twice: as text for simple comparisons, and as a QUrl for tests that
        // need its exact encoding, its query or its fragment.
        c.OpenAddress = [this](const QUrl& url) {
            opened_ << url.toString();
            urls_ << url;
            return true;
        };
        c.OpenRecordWindow = [this](ui::Window*, const std::vector<int32_t>& ids) { windows_ = ids; };
    }
    void TearDown() override
    {
        // The hooks hold this fixture's address, so they must be gone before it is destroyed.
        ResetButtonValueHooks();
        ResetMessageBoxHooks();
        RecordShowTest::TearDown();
    }
    // The form with the button field of the given sub-kind, a record holding value shown.
    int32_t ShowWith(int kind, const QString& value)
    {
        // The sub-kind is kept in the element's Params and not in the record, so a new form is
        // made for each call. Params is replaced as a whole: the button keeps no setting but
        // "doing".
        std::vector<ElementDef> els = EveryKind();
        for (ElementDef& e : els)
            if (e.ID == kButton)
                e.Params = Pars({{"doing", QString::number(kind)}});
        const int32_t formID = MakeForm(els);
        const int32_t id = NewRecord(folder_, {{kText, "a"}, {kButton, value}}, formID);
        EXPECT_TRUE(Show(id));
        return id;
    }
    // Gives the button's place in the Elements of the form now shown. It is looked up on each
    // call, since ShowWith makes a new form every time.
    int16_t ButtonIndex() const { return GetElementIndex(kButton, Model().Forms[formIndex_]); }
    QString Value() { return zqGetData(Model().RecordNow, kButton); }

    QStringList messages_, opened_;
    QList<QUrl> urls_;
    QString answer_, file_, shownDefault_, pickerSettings_;
    bool cancel_ = false;
    // Starts at -1 so that a picker that was never asked differs from one that was asked to start
    // at 0.
    int32_t pickerStart_ = -1;
    std::vector<int32_t> windows_;
};

TEST_F(ButtonValuesTest, ChosenValueStoredOnlyWhenConfirmed)
{
    struct Case {
        const char* what;
        int kind;
        const char* before;
        const char* answer;
        bool cancel;
        const char* after;
    };
    // The cancelled cases give an answer that differs from the stored value wherever a wrong store
    // should show. With an empty relation the picker returns "0", and the field has to stay empty
    // and not become "0".
    const Case cases[] = {
        {"mail address typed", kDoingMail, "old@x.y", "new@x.y", false, "new@x.y"},
        {"mail dialog cancelled", kDoingMail, "old@x.y", "other", true, "old@x.y"},
        {"web address typed", kDoingUrl, "", "https://a.b", false, "https://a.b"},
        {"record ID typed", kDoingRecordId, "4", "12", false, "12"},
        {"record ID cancelled", kDoingRecordId, "4", "", true, "4"},
        {"relation picked", kDoingRelation, "", "77", false, "77"},
        {"relation picker cancelled on an empty field", kDoingRelation, "", "0", true, ""},
        {"relation picker cancelled keeps the relation", kDoingRelation, "55", "55", true, "55"},
        {"folder picked", kDoingFolderId, "", "9", false, "9"},
        {"folder picker cancelled", kDoingFolderId, "3", "", true, "3"},
        {"lookup sub-kind chooses nothing", kDoingRelationLookup, "x", "y", false, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWith(c.kind, QString::fromLatin1(c.before));
        answer_ = QString::fromLatin1(c.answer);
        cancel_ = c.cancel;
        // The kind given here must be the one ShowWith put into the form, as the call takes it as
        // an argument of its own.
        ChooseFieldValue(Host(), Model().RecordNow, static_cast<int16_t>(c.kind), ButtonIndex());
        EXPECT_EQ(Value(), QString::fromLatin1(c.after));
        Leave();
    }
}

TEST_F(ButtonValuesTest, PickerStartsAtAnExistingRelatedRecord)
{
    const int32_t other = NewRecord(folder_, {{kText, "b"}});
    ShowWith(kDoingRelation, QString::number(other));
    answer_ = QString::number(other);
    ChooseFieldValue(Host(), Model().RecordNow, kDoingRelation, ButtonIndex());
    EXPECT_EQ(pickerStart_, other);
    // The button's record input settings set the picker up.
    EXPECT_EQ(pickerSettings_, Model().Forms[formIndex_].Elements[static_cast<size_t>(ButtonIndex())].Params);
    Leave();

    // No record has this ID, so the picker gets 0 as its start and not the dead ID from the field.
    ShowWith(kDoingRelation, "999999");
    ChooseFieldValue(Host(), Model().RecordNow, kDoingRelation, ButtonIndex());
    EXPECT_EQ(pickerStart_, 0);
    Leave();
}

TEST_F(ButtonValuesTest, ReadOnlyUserChoosesNothing)
{
    Restart(1);
    ShowWith(kDoingMail, "a@b.c");
    answer_ = "x@y.z";
    ChooseFieldValue(Host(), Model().RecordNow, kDoingMail, ButtonIndex());
    EXPECT_EQ(Value(), "a@b.c");
    EXPECT_TRUE(shownDefault_.isEmpty());
    Leave();
}

TEST_F(ButtonValuesTest, OpeningAddresses)
{
    struct Case {
        const char* what;
        int kind;
        const char* value;
        const char* opened;  // empty: refused with a message
    };
    // An empty last entry means refusal: nothing reaches the opener and exactly one message is
    // shown. The mail case with a line break still opens under mailto:, so the "file:" in its
    // second line does not become the scheme.
    const Case cases[] = {
        {"mail address right after mailto:", kDoingMail, "a@b.c", "mailto:a@b.c"},
        {"web address", kDoingUrl, "https://example.org/x", "https://example.org/x"},
        {"www address gets its scheme", kDoingUrl2, "www.example.org", "http://www.example.org"},
        {"local program refused", kDoingUrl, "/usr/bin/xterm", ""},
        {"file address refused", kDoingUrl, "file:///etc/passwd", ""},
        {"mail value cannot smuggle a scheme", kDoingMail, "x\nfile:///a", "mailto:x\nfile:///a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened_.clear();
        messages_.clear();
        ShowWith(c.kind, QString::fromLatin1(c.value));
        int16_t mode = 0;
        OpenFieldValue(Host(), Model().RecordNow, static_cast<int16_t>(c.kind), ButtonIndex(), mode);
        if (QString::fromLatin1(c.opened).isEmpty()) {
            EXPECT_TRUE(opened_.isEmpty());
            EXPECT_EQ(messages_.size(), 1);
        } else {
            ASSERT_EQ(opened_.size(), 1);
            EXPECT_TRUE(opened_[0].startsWith(QString::fromLatin1(c.opened).left(7)));
            EXPECT_TRUE(messages_.isEmpty());
        }
        Leave();
    }
}

// A mail field opens its value as the address alone: what would start headers or a part of
// the address stays in the address, so no mail program is asked to attach a local file.
TEST_F(ButtonValuesTest, AMailValueOpensAsAnAddressOnly)
{
    struct Case {
        const char* value;
        const char* encoded;
    };
    // The characters that would end the address are encoded: ? becomes %3F, & becomes %26 and #
    // becomes %23. A percent sign becomes %25, so a typed "%3F" turns into "%253F" and cannot
    // decode to a question mark that starts headers. The comma stays, which leaves two recipients
    // possible.
    const Case cases[] = {
        {"ann@example.org", "mailto:ann@example.org"},
        {"ann@example.org?attach=/etc/passwd", "mailto:ann@example.org%3Fattach=/etc/passwd"},
        {"a@b.c?subject=x&body=y", "mailto:a@b.c%3Fsubject=x%26body=y"},
        {"a@b.c#part", "mailto:a@b.c%23part"},
        {"a@b.c%3Fattach=/x", "mailto:a@b.c%253Fattach=/x"},
        {"a@b.c,d@e.f", "mailto:a@b.c,d@e.f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        urls_.clear();
        ShowWith(kDoingMail, QString::fromLatin1(c.value));
        int16_t mode = 0;
        OpenFieldValue(Host(), Model().RecordNow, kDoingMail, ButtonIndex(), mode);
        ASSERT_EQ(urls_.size(), 1);
        // The encoded form is compared because the readable text of a URL may show encoded
        // characters decoded, which would hide the difference under test.
        EXPECT_EQ(urls_[0].toEncoded(), QByteArray(c.encoded));
        EXPECT_FALSE(urls_[0].hasQuery());
        EXPECT_FALSE(urls_[0].hasFragment());
        Leave();
    }
}

// A stored file that cannot be written out to be opened is told to the user; nothing opens.
TEST_F(ButtonValuesTest, AFileThatCannotBeWrittenOutIsToldAndNotOpened)
{
    QString value;
    // The ID names no stored file, so writing it out fails, while the path it was added from still
    // supplies the name "plan.txt" for the message.
    SetPar(value, "file_id", "987654");
    SetPar(value, "file_addedfrom", "/home/ann/plan.txt");
    ShowWith(kDoingFile, value);
    QStringList desktop;
    AttachmentCalls().OpenWithDesktop = [&](const QString& path) {
        desktop << path;
        return true;
    };
    messages_.clear();
    int16_t mode = 0;
    OpenFieldValue(Host(), Model().RecordNow, kDoingFile, ButtonIndex(), mode);
    EXPECT_TRUE(desktop.isEmpty());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QStringLiteral("plan.txt"))) << messages_[0].toStdString();
    // The hook refers to the local list desktop, so it must not outlive this function.
    ResetAttachmentHooks();
    Leave();
}

TEST_F(ButtonValuesTest, EngineCommandWordIsNotOpened)
{
    ShowWith(kDoingUrl, "opendb_not_a_command");
    int16_t mode = 0;
    OpenFieldValue(Host(), Model().RecordNow, kDoingUrl, ButtonIndex(), mode);
    EXPECT_TRUE(opened_.isEmpty());  // no scheme: refused
    Leave();
    // Drops what the refused word above may have reported. The word "help" then opens no address
    // and gives no message either, which sets it apart from a refused address.
    messages_.clear();
    ShowWith(kDoingUrl, "help");
    OpenFieldValue(Host(), Model().RecordNow, kDoingUrl, ButtonIndex(), mode);
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
    Leave();
}

TEST_F(ButtonValuesTest, OpeningARelation)
{
    const int32_t other = NewRecord(folder_, {{kText, "b"}});
    struct Case {
        const char* what;
        int16_t mode;
        bool inMainWindow;
    };
    // With mode 0 the related record takes the place of the shown one, so RecordNow itself
    // changes. With mode 1 the ID goes to the record window hook instead, as a list of one.
    const Case cases[] = {
        {"main window, normal open: shown there", 0, true},
        {"main window, other mode: record window", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        windows_.clear();
        ShowWith(kDoingRelation, QString::number(other));
        int16_t mode = c.mode;
        OpenFieldValue(Host(), Model().RecordNow, kDoingRelation, ButtonIndex(), mode);
        if (c.inMainWindow) {
            EXPECT_EQ(Model().RecordNow.ID, other);
            EXPECT_TRUE(windows_.empty());
        } else {
            EXPECT_EQ(windows_, std::vector<int32_t>{other});
        }
        Leave();
    }
}

TEST_F(ButtonValuesTest, ChoosingAFileAddsThenReplacesTheStoredFile)
{
    auto write = [this](const char* name, const QByteArray& bytes) {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        // The QFile is closed when the lambda returns, so the bytes are on disk before the path is
        // used.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    ShowWith(kDoingFile, "");
    file_ = write("first.txt", "one");
    ChooseFieldValue(Host(), Model().RecordNow, kDoingFile, ButtonIndex());
    const int32_t id = GetParLong(Value(), "file_id");
    ASSERT_GT(id, 0);

    file_ = write("second.txt", "two two");
    ChooseFieldValue(Host(), Model().RecordNow, kDoingFile, ButtonIndex());
    // The second choice keeps the ID from the first, so the stored file is replaced in place and
    // no second one is added. Reading it back below proves that the content did change.
    EXPECT_EQ(GetParLong(Value(), "file_id"), id);
    const QString out = dir_.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    QFile back(GetAttachedFile(Value(), -1, out, QString()));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("two two"));

    // The whole value is compared, not just the ID: neither the answer "cancel" nor a path with no
    // file behind it may alter any part of it.
    const QString before = Value();
    file_ = "cancel";
    ChooseFieldValue(Host(), Model().RecordNow, kDoingFile, ButtonIndex());
    file_ = dir_.filePath("missing.txt");
    ChooseFieldValue(Host(), Model().RecordNow, kDoingFile, ButtonIndex());
    EXPECT_EQ(Value(), before);
    Leave();
}

}  // namespace
