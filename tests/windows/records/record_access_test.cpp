/*
 * Checks what a user's access level does to a shown record: which controls are locked or disabled,
 * what the record bar says and which values the program may write or copy. Most tests make a form
 * and a record, show it and then read the controls or the record's data. Where the level matters,
 * Restart sets it before the form is made, with 3 for full control and 1 for reading only. Leave
 * ends a case before the next record is shown.
 */
#include "windows/records/record_show_fixture.h"

#include "platform/uitest/ui_driver.h"
#include "windows/render/element_fill.h"

#include "engine/model/form_lookups.h"
#include "windows/render/element_controls.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

using namespace recordtest;

namespace {

// Enabled and locked are separate states: a locked text box refuses typing but its text can still
// be selected, while a greyed one is disabled and not marked as locked.
struct LockCase {
    const char* what;
    int16_t groupLevel;
    int16_t textLockStyle;
    int32_t field;
    bool enabled;
    bool locked;  // text boxes only
};

TEST_F(RecordShowTest, AccessLevelAndRulesLockTheControls)
{
    // Reading only locks text boxes and disables combos, flags and lists. The calculated field is
    // locked even with full control, and the action button stays usable at level 1.
    const LockCase cases[] = {
        {"full control: text editable", 3, 0, kText, true, false},
        {"full control: calculated field kept", 3, 0, kCalc, true, true},
        {"read only: text locked, still selectable", 1, 0, kText, true, true},
        {"read only, greyed style: text disabled", 1, 1, kText, false, false},
        {"read only: combo disabled", 1, 0, kCombo, false, false},
        {"read only: flag disabled", 1, 0, kFlag, false, false},
        {"read only: list disabled", 1, 0, kList, false, false},
        {"read only: memo locked", 1, 0, kMemo, true, true},
        {"read only: action button stays usable", 1, 0, kAction, true, false},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(c.groupLevel);
        // Has to be set before the record is shown, because that is when the states are applied to
        // the controls.
        RecordAccessModule().TextLockStyle = c.textLockStyle;
        const int32_t formID = MakeForm();
        const int32_t id = NewRecord(folder_, {{kText, "a"}}, formID);
        ASSERT_TRUE(Show(id));
        FormHost& h = Host();
        ui::Control* control = GetElementControl(h, GetElementIndex(c.field, Model().Forms[formIndex_]));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Enabled(), c.enabled);
        // Only text boxes have a locked state to compare; for other controls the enabled state
        // says it all.
        if (auto* box = dynamic_cast<ui::TextBox*>(control)) {
            EXPECT_EQ(box->Locked(), c.locked);
        }
        // The form host keeps the level last applied under "al". A later refresh compares against
        // it.
        EXPECT_EQ(GetParLong(h.FormTabSetEditParSS, "al"), c.groupLevel);
        Leave();
    }
}

TEST_F(RecordShowTest, EditAndVisibilityRulesOfElements)
{
    std::vector<ElementDef> elements = {
        El(1, 2, "Never edited", 0, 0, 2000, 300, Pars({{"edit_i", "1"}})),
        El(2, 2, "Never shown", 0, 400, 2000, 300, Pars({{"visible_i", "1"}})),
        El(3, 8, "Button never edited", 0, 800, 2000, 300, Pars({{"edit_i", "1"}})),
        El(4, 2, "Free", 0, 1200, 2000, 300),
    };
    const int32_t formID = MakeForm(elements);
    const int32_t id = NewRecord(folder_, {{1, "a"}, {2, "b"}}, formID);
    ASSERT_TRUE(Show(id));
    FormHost& h = Host();
    // Controls are numbered within their own kind. Element 3 is a button and becomes SomeRB(0), so
    // element 4 is the third text box, SomeText(2).
    EXPECT_TRUE(h.SomeText(0).Locked());
    EXPECT_FALSE(h.SomeText(1).Visible());
    EXPECT_FALSE(h.SomeRB(0).Enabled());
    EXPECT_FALSE(h.SomeText(2).Locked());
    EXPECT_TRUE(h.SomeText(2).Visible());
    // A locked box stores nothing typed into it.
    uitest::Type(h.SomeText(0), QStringLiteral("x"));
    EXPECT_EQ(zqGetData(Model().RecordNow, 1), "a");
}

TEST_F(RecordShowTest, TheSameLevelIsNotAppliedTwice)
{
    const int32_t formID = MakeForm();
    const int32_t id = NewRecord(folder_, {{kText, "a"}}, formID);
    ASSERT_TRUE(Show(id));
    FormHost& h = Host();
    // A lock set from elsewhere survives an access refresh at the same level.
    h.SomeText(C(kText)).SetLocked(true);
    // The lock set by hand serves as a marker: applying the states again would remove it, so its
    // survival shows that the refresh did nothing.
    ApplyRecordAccess(Model().RecordNow, h);
    EXPECT_TRUE(h.SomeText(C(kText)).Locked());
    // A changed level applies the states again.
    SetPar(h.FormTabSetEditParSS, "al", "1");
    ApplyRecordAccess(Model().RecordNow, h);
    EXPECT_FALSE(h.SomeText(C(kText)).Locked());
}

TEST_F(RecordShowTest, AccessTextOfTheRecordBar)
{
    ASSERT_TRUE(LoadEnglishTexts());
    QString text;
    // No case expects -1, so a hook that is never called shows up in the first case.
    int32_t colour = -1;
    RecordShowCalls().ShowAccessText = [&](const QString& t, int32_t c) {
        text = t;
        colour = c;
    };
    // A record held for editing has a text and colour of its own at level 3. A creator mark on it
    // changes the text once more but not the colour.
    struct Case {
        int16_t level;
        bool held;
        QString creator;
        QString text;
        int32_t colour;
    } cases[] = {
        {1, false, {}, GetText(92, 0), 0x0000FF},
        {3, false, {}, GetText(92, 1), 0},
        {3, true, {}, GetText(92, 2), 0xFF0000},
        {3, true, "31", GetText(92, 5), 0xFF0000},
    };
    for (const Case& c : cases) {
        Restart(c.level);
        const int32_t formID = MakeForm();
        std::vector<std::pair<int32_t, QString>> fields = {{kText, "a"}};
        if (!c.creator.isEmpty())
            fields.push_back({kFieldCreatorMark, c.creator});
        const int32_t id = NewRecord(folder_, fields, formID);
        // The ID exists only once the record is made, and it must be on the list before Show,
        // which produces the text.
        if (c.held)
            IdListAddAll(EditLockModule().HeldForEdit, QString::number(id));
        ASSERT_TRUE(Show(id));
        EXPECT_EQ(text, c.text) << c.level << c.held;
        EXPECT_EQ(colour, c.colour) << c.level << c.held;
        Leave();
    }
    // The text table is shared, so the English texts are taken out again for the tests that
    // follow.
    ResetTextTable();
}

// An image value names a stored file when either mark is there; a broken one is removed,
// but only by a user who may edit the record.
TEST_F(RecordShowTest, BrokenImageValuesAreRemovedOnlyWhenEditable)
{
    struct Case {
        const char* what;
        QString value;
        int16_t level;
        QString kept;
    } cases[] = {
        {"file id alone", Pars({{"file_id", "7"}}), 3, Pars({{"file_id", "7"}})},
        {"added-from alone", Pars({{"file_addedfrom", "/a.png"}}), 3, Pars({{"file_addedfrom", "/a.png"}})},
        {"broken, editable", "junk", 3, ""},
        {"broken, read only", "junk", 1, "junk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(c.level);
        const int32_t formID = MakeForm();
        const int32_t id = NewRecord(folder_, {{kImage, c.value}}, formID);
        ASSERT_TRUE(Show(id));
        // Showing the record is enough to trigger the removal. "junk" has neither mark, so it is
        // emptied at level 3 and kept at level 1.
        EXPECT_EQ(zqGetData(Model().RecordNow, kImage), c.kept);
        Leave();
    }
}

TEST_F(RecordShowTest, ASpecButtonWritesItsNameOnlyWhenEditable)
{
    for (const int16_t level : {int16_t(3), int16_t(1)}) {
        SCOPED_TRACE(level);
        Restart(level);
        const int32_t formID = MakeForm({El(20, 3, "SPECversion", 0, 0, 2000, 300, Pars({{"doing", "0"}}))});
        // The record gets a value for field 21 only, so a name found in field 20 was written by
        // showing the form.
        const int32_t id = NewRecord(folder_, {{21, "x"}}, formID);
        ASSERT_TRUE(Show(id));
        EXPECT_EQ(zqGetData(Model().RecordNow, 20), level >= 2 ? QStringLiteral("SPECversion") : QString());
        Leave();
    }
}

TEST_F(RecordShowTest, AddressesOfHtmlElementsKeepTheirScheme)
{
    RecordData r;
    r.ID = 40;
    PutFieldData(r, 1, QStringLiteral("a b&c=d/../x"), -1);
    struct Case {
        QString urlTemplate;
        bool opened;
    } cases[] = {
        {"https://example.org/find", true},
        {"http://example.org/", true},
        {"ftp://example.org/pub", true},
        {"mailto:someone@example.org", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"vbscript:x", false},
        {"", false},
    };
    // An address that may not be opened comes back empty. Of the schemes tried https, http, ftp
    // and mailto pass, and an empty template gives no address either.
    for (const Case& c : cases)
        EXPECT_EQ(!BuildElementAddress(c.urlTemplate, r).isEmpty(), c.opened) << c.urlTemplate.toStdString();
}

TEST_F(RecordShowTest, CopyingAPasswordNeedsTheRightToEditAndIsClearedAgain)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    for (const int16_t level : {int16_t(3), int16_t(1)}) {
        SCOPED_TRACE(level);
        ResetElementBehaviour();
        // Long enough that a busy machine never clears it before the copy is looked at.
        ElementBehaviour().PasswordClipboardMs = 1000;
        Restart(level);
        const int32_t formID = MakeForm();
        const int32_t id = NewRecord(folder_, {{kPassword, "s3cret"}}, formID);
        ASSERT_TRUE(Show(id));
        // A known text to start from: at level 1 it must still be there after the double click,
        // which shows that nothing was copied.
        clipboard->setText(QStringLiteral("before"));
        uitest::DblClick(Host().SomeText(C(kPassword)));
        EXPECT_EQ(clipboard->text(), level >= 2 ? QStringLiteral("s3cret") : QStringLiteral("before"));
        QElapsedTimer waited;
        waited.start();
        // Pumping lets the clearing timer run. The loop ends as soon as the password is gone, at
        // once when it was never copied, and gives up after five seconds.
        while (waited.elapsed() < 5000 && clipboard->text() == QLatin1String("s3cret"))
            uitest::Pump();
        EXPECT_NE(clipboard->text(), QStringLiteral("s3cret"));
        Leave();
    }
    // What the user copied in the meantime stays.
    ElementBehaviour().PasswordClipboardMs = 1000;
    Restart(3);
    const int32_t id = NewRecord(folder_, {{kPassword, "s3cret"}}, MakeForm());
    ASSERT_TRUE(Show(id));
    uitest::DblClick(Host().SomeText(C(kPassword)));
    // Without a real copy no clearing would be due, and the check at the end would pass without
    // proving anything.
    ASSERT_EQ(clipboard->text(), QStringLiteral("s3cret"));
    clipboard->setText(QStringLiteral("mine"));
    QElapsedTimer waited;
    waited.start();
    // Waits past the 1000 ms delay, so the clearing has come due by then. It may take away only
    // the password, not the text that replaced it.
    while (waited.elapsed() < 1300)
        uitest::Pump();
    EXPECT_EQ(clipboard->text(), QStringLiteral("mine"));
    Leave();
}

}  // namespace
