/*
 * Drives button and image fields the way a user does, by mouse, keys and the popup menu, and
 * checks what is enabled, opened, stored or run. Each test shows a record on a form that holds the
 * fields, acts on the control or calls the handler it would call, then reads the value and the
 * notes of the base fixture. Stored files are made through StoredFile, so that their content and
 * their existence in the database can be checked too.
 */
#include "windows/records/element_popup_fixture.h"

#include "engine/model/element_lookups.h"
#include "engine/records/stored_files.h"
#include "platform/uitest/ui_driver.h"
#include "windows/startup/file_dialogs.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace recordtest;

namespace {

// Adds stored files and key strokes to the popup fixture. Its helpers take a field ID and turn it
// into a control index themselves with C(), while the handlers called directly in the tests expect
// that index.
class ElementActionsTest : public ElementPopupTest {
protected:
    // A file stored in the database, and the value a file field holds for it.
    QString StoredFile(const char* name, const QByteArray& bytes, int32_t& fileID)
    {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file must be closed before it is stored, or buffered bytes might not be on disk yet
        // when it is read.
        f.close();
        // Fills in fileID, which the next call needs to build the field's value, so the two cannot
        // change places.
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, path, fileID, false));
        return SetFileRecordInfo(path, fileID);
    }
    ui::PictureBox& Face(int32_t id) { return Host().SomeButt(C(id)); }
    // A key pressed and released on a button field, as the control reports them.
    void Key(int32_t id, int down, int up)
    {
        // The press only notes the key and the release acts on it. Both halves are needed, because
        // a release that does not match the noted key does nothing.
        StoreButtonKey(Host(), Model().RecordNow, C(id), down, 0);
        ButtonElementAction(Host(), Model().RecordNow, C(id), up, 0);
    }
};

TEST_F(ElementActionsTest, ButtonMenuOffersWhatTheValueAllows)
{
    const int32_t other = NewRecord(folder_, {{kTitle, "other"}});
    struct Case {
        const char* what;
        int32_t field;
        QString value;
        bool locked;  // the element's edit rule says no
        bool useOn, useShown, copyOn, changeOn, deleteOn, changesShown;
    };
    // Buttons 0, 1, 3 and 4 use, copy, change and delete the value. A relation to a deleted record
    // cannot be used or copied but can still be deleted, so a dead ID can be cleared; a folder
    // that does not exist offers only a change. A lookup hides the use button and can only be
    // copied. A locked element hides the changing buttons yet keeps use and copy.
    const Case cases[] = {
        {"mail address", kMailB, "a@b.c", false, true, true, true, true, true, true},
        {"empty mail address", kMailB, "", false, false, true, false, true, false, true},
        {"relation to a record", kRelB, QString::number(other), false, true, true, true, true, true, true},
        {"relation whose record was deleted", kRelB, "999999", false, false, true, false, true, true, true},
        {"relation lookup", kLookupB, "Paris", false, false, false, true, false, false, true},
        {"record ID", kRecIdB, "12", false, true, false, true, true, true, true},
        {"folder", kFolderB, QString::number(folder_), false, true, true, true, true, true, true},
        {"no folder", kFolderB, "999999", false, false, true, false, true, false, true},
        {"element that may not be edited", kMailB, "a@b.c", true, true, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ElementDef> els = ActionForm();
        // The rule is set on every element, so the loop need not know which field the case is
        // about.
        if (c.locked)
            for (ElementDef& e : els)
                SetPar(e.Params, QStringLiteral("edit_i"), QStringLiteral("1"));
        ShowRecord({{c.field, c.value}}, els);
        // The buttons take their state from the shown record, so this has to follow ShowRecord.
        PrepareButton(c.field);
        EXPECT_EQ(Butt(0).Enabled(), c.useOn);
        EXPECT_EQ(Butt(0).Visible(), c.useShown);
        EXPECT_EQ(Butt(1).Enabled(), c.copyOn);
        EXPECT_EQ(Butt(3).Enabled(), c.changeOn);
        EXPECT_EQ(Butt(4).Enabled(), c.deleteOn);
        for (int i : {2, 3, 4})
            EXPECT_EQ(Butt(i).Visible(), c.changesShown) << i;
        EXPECT_FALSE(Combo(2).Visible());
        EXPECT_FALSE(menus_->mnuMrMove.Visible());
        Leave();
    }
}

TEST_F(ElementActionsTest, StoredFileButtonSaysFile)
{
    int32_t fileID = 0;
    const QString value = StoredFile("deal.txt", "deal", fileID);
    for (const QString& v : {QString(), value}) {
        SCOPED_TRACE(v.isEmpty() ? "empty" : "holding a file");
        ShowRecord({{kFileB, v}});
        PrepareButton(kFileB);
        // The change button has two captions: text 0 for an empty field, where a file is added,
        // and text 1 when one is already held.
        EXPECT_EQ(Butt(3).Caption(), GetText(803, v.isEmpty() ? 0 : 1));
        EXPECT_EQ(Butt(4).Caption(), GetText(803, 2));
        EXPECT_EQ(Butt(1).Caption(), GetText(802, 3));
        EXPECT_EQ(Butt(0).Caption(), GetText(801, 4));
        Leave();
    }
}

TEST_F(ElementActionsTest, LeftClickUsesOrChoosesTheValue)
{
    struct Case {
        const char* what;
        const char* value;
        bool ownAction;
        const char* opened;
        const char* stored;
    };
    // The three cases show the order of choice: the element's own action comes first, then opening
    // a value, and asking for one only when the field is empty. In the last case the address is
    // neither opened nor changed, and one mark is left.
    const Case cases[] = {
        {"an address is opened", "a@b.c", false, "mailto:a@b.c", "a@b.c"},
        {"an empty field asks for a value", "", false, "", "x@y.z"},
        {"the element's own action replaces both", "a@b.c", true, "", "a@b.c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened_.clear();
        marks_.clear();
        answer_ = QStringLiteral("x@y.z");
        std::vector<ElementDef> els = ActionForm();
        // The comma joins both calls into one statement, so the if covers both: the first switches
        // the event on and the second says what it runs.
        if (c.ownAction)
            SetPar(els[0].Params, QStringLiteral("onevent_use1"), QStringLiteral("1")),
                SetPar(els[0].Params, QStringLiteral("onevent1"), MarkAction(QStringLiteral("own")));
        ShowRecord({{kMailB, QString::fromLatin1(c.value)}}, els);
        uitest::Click(Face(kMailB));
        EXPECT_EQ(opened_.join(QLatin1Char(',')), QString::fromLatin1(c.opened));
        EXPECT_EQ(Value(kMailB), QString::fromLatin1(c.stored));
        EXPECT_EQ(marks_.size(), c.ownAction ? 1 : 0);
        Leave();
    }
}

TEST_F(ElementActionsTest, RightClickPopsTheMenuAndRunsTheChoice)
{
    ShowRecord({{kMailB, "a@b.c"}});
    {
        // Answers the menu with entry 4, the delete button. The block limits the answer's life, so
        // that the second menu below gets an answer of its own.
        uitest::PopupAnswers answers({{QStringLiteral("mnuButt"), 4}});
        uitest::ClickAt(Face(kMailB), 100, 100, ui::vbRightButton);
        ASSERT_EQ(answers.Shown().size(), 1u);
    }
    // Empty because the delete command ran, not just because the menu came up.
    EXPECT_EQ(Value(kMailB), QString());
    {
        // A dismissed menu runs nothing.
        SetFieldData(Model().RecordNow, kMailB, QStringLiteral("b@c.d"), false, true);
        uitest::PopupAnswers answers({{QString(), 0}});
        uitest::ClickAt(Face(kMailB), 100, 100, ui::vbRightButton);
        EXPECT_EQ(answers.Shown().size(), 1u);
    }
    // The field was filled again before the second menu, so a command run by mistake would show
    // here.
    EXPECT_EQ(Value(kMailB), QStringLiteral("b@c.d"));
    Leave();
}

TEST_F(ElementActionsTest, ButtonKeys)
{
    const int32_t other = NewRecord(folder_, {{kTitle, "other"}});
    struct Case {
        const char* what;
        int32_t field;
        QString value;
        int down, up;
        const char* opened;
        QString stored;
        // How often the user was asked for a value. It separates a key that does nothing from one
        // that asks and gets the old value back.
        int asked;
    };
    // Key 13 is Enter and 32 is Space; 69, 68 and 70 are the letters E, D and F. Enter on a dead
    // relation falls back to choosing, so the user is asked once and "x" is stored. In the case
    // with 9 and 68 the D is released after another key was pressed, so nothing is deleted. E on a
    // lookup does not even ask.
    const Case cases[] = {
        {"Enter uses an address", kWebB, "https://a.b/", 13, 13, "https://a.b/", "https://a.b/", 0},
        {"Space uses an address", kWebB, "https://a.b/", 32, 32, "https://a.b/", "https://a.b/", 0},
        {"Enter on a value that cannot be used chooses anew", kRelB, "999999", 13, 13, "", "x", 1},
        {"E chooses a new value", kMailB, "a@b.c", 69, 69, "", "x", 1},
        {"D deletes the value", kMailB, "a@b.c", 68, 68, "", "", 0},
        {"a release of another key than was pressed does nothing", kMailB, "a@b.c", 9, 68, "", "a@b.c", 0},
        {"other keys do nothing", kMailB, "a@b.c", 70, 70, "", "a@b.c", 0},
        {"a relation lookup is never changed", kLookupB, "Paris", 69, 69, "", "Paris", 0},
    };
    (void)other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened_.clear();
        asked_ = 0;
        answer_ = QStringLiteral("x");
        ShowRecord({{c.field, c.value}});
        Key(c.field, c.down, c.up);
        EXPECT_EQ(opened_.join(QLatin1Char(',')), QString::fromLatin1(c.opened));
        EXPECT_EQ(Value(c.field), c.stored);
        EXPECT_EQ(asked_, c.asked);
        Leave();
    }
}

TEST_F(ElementActionsTest, CopyPutsTheShownTextOnTheClipboard)
{
    ShowRecord({{kMailB, "a@b.c"}});
    // The clipboard is shared by the whole application, so a text left there earlier could make
    // the check pass without any copy.
    QGuiApplication::clipboard()->clear();
    Face(kMailB).SetTag(QStringLiteral("a@b.c"));
    Key(kMailB, 67, 67);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a@b.c"));
    Leave();
}

TEST_F(ElementActionsTest, StoredFileIsSavedToDiskOnlyWhenAPathIsChosen)
{
    int32_t fileID = 0;
    const QString value = StoredFile("deal.txt", "the deal", fileID);
    ShowRecord({{kFileB, value}});
    Face(kFileB).SetTag(QStringLiteral("deal.txt"));
    const QString target = dir_.filePath(QStringLiteral("saved.txt"));
    // The empty path plays a cancelled dialog and comes first, so that pass must get by without a
    // target; the second pass writes the file.
    for (const QString& answer : {QString(), target}) {
        FileDialogs().Save = [&](const QString&, const QString&, const QString&) { return answer; };
        RunButtonCommand(Host(), Model().RecordNow, 1, kDoingFile, formIndex_, Index(kFileB));
    }
    // The hook refers to a variable of the loop above, which is gone by now, so it must not be
    // called again.
    ResetFileDialogs();
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("the deal"));
    // The content came from the database and is saved as plain data, without the right to run it
    // as a program.
    EXPECT_FALSE(QFileInfo(target).isExecutable());
    Leave();
}

TEST_F(ElementActionsTest, DeletingAStoredFileAsksThenClearsTheFieldBeforeTheFile)
{
    struct Case {
        const char* what;
        int32_t answer;
        bool changeAllowed;
        bool cleared;
    };
    // Only a Yes together with an accepted change deletes anything. In the last case the user says
    // Yes but the change is refused; the file has to stay then, or the field would name a file
    // that is gone.
    const Case cases[] = {
        {"Yes: field emptied and file deleted", kMsgYes, true, true},
        {"No: nothing changes", kMsgNo, true, false},
        {"Cancel: nothing changes", kMsgCancel, true, false},
        {"a refused change keeps the file the field names", kMsgYes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t fileID = 0;
        // Stored anew for each case, as the first one deletes its file.
        const QString value = StoredFile("deal.txt", "deal", fileID);
        ShowRecord({{kFileB, value}});
        MessageBoxes().Show = [&](const QString&, int32_t, const QString&) { return c.answer; };
        // The lock is set after the record is shown, so it stops the change itself and not the
        // showing.
        if (!c.changeAllowed)
            LockForAnotherUser(Model().RecordNow.ID);
        Key(kFileB, 68, 68);
        EXPECT_EQ(Value(kFileB), c.cleared ? QString() : value);
        // Field and file are checked as a pair: both gone or both kept, so no value is left
        // without its file.
        EXPECT_EQ(IsFileEl(fileID), !c.cleared);
        Leave();
    }
}

TEST_F(ElementActionsTest, FocusUnderlinesTheButton)
{
    ShowRecord({{kMailB, "a@b.c"}});
    UnderlineButtonElement(Host(), Model().RecordNow, C(kMailB));
    EXPECT_TRUE(Face(kMailB).FontUnderline());
    // Losing the focus has to undo what gaining it did, or underlines would pile up while the user
    // moves through the fields.
    ClearButtonElementUnderline(Host(), Model().RecordNow, C(kMailB));
    EXPECT_FALSE(Face(kMailB).FontUnderline());
    Leave();
}

TEST_F(ElementActionsTest, ImageFieldEventsRunTheirOwnActions)
{
    struct Case {
        const char* what;
        const char* event;  // the element's action that is switched on
        int button;         // 0: a click
        const char* ran;
    };
    // A click prefers event 3. If that is not switched on, it counts as a right press and runs
    // event 2. The mouse handler matches button 1 with event 1 and button 2 with event 2, and the
    // last case proves that there is no fallback from 2 to 1.
    const Case cases[] = {
        {"click runs event 3", "3", 0, "3"},
        {"click without event 3 is a right press: event 2", "2", 0, "2"},
        {"right button runs event 2", "2", 2, "2"},
        {"left button runs event 1", "1", 1, "1"},
        {"right button does not run event 1", "1", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks_.clear();
        std::vector<ElementDef> els = ActionForm();
        for (ElementDef& e : els)
            if (e.ID == kPhoto) {
                // The action is given the event's own number as text, so the mark tells which
                // event ran and not just that one did.
                SetPar(e.Params, QStringLiteral("onevent_use") + QLatin1String(c.event), QStringLiteral("1"));
                SetPar(e.Params, QStringLiteral("onevent") + QLatin1String(c.event),
                       MarkAction(QLatin1String(c.event)));
            }
        ShowRecord({}, els);
        // Button 0 stands for a click, which has a handler of its own without button or position;
        // other numbers go to the mouse handler.
        if (c.button == 0)
            ImageElementClick(C(kPhoto), Host(), Model().RecordNow);
        else
            ImageElementMouse(C(kPhoto), Host(), Model().RecordNow, c.button, 0, 10, 10);
        EXPECT_EQ(marks_.join(QLatin1Char(',')), QString::fromLatin1(c.ran));
        Leave();
    }
}

}  // namespace
