/*
 * Tests the calls behind the field and record arms against real controls, with a record open in
 * the main window's pane. Each test changes the stored record or a control directly, makes one
 * call through ArmWindowCalls(), then reads the controls back through Host(). The calls take an
 * element's index in the form, so field IDs go through Index() first. The spelling test also
 * replaces shared hooks and folders, which it resets itself at its end.
 */
#include "windows/records/record_show_fixture.h"

#include "actions/arm_window_calls.h"
#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "net/spell_check.h"
#include "platform/uitest/ui_driver.h"
#include "startup/options_file.h"
#include "startup/program_folders.h"
#include "support/qt_printers.h"

#include <QApplication>

using namespace recordtest;

namespace {

// The window calls the program installs for the field and record arms, on a record shown in
// the main window's record pane.
class ArmWindows : public RecordShowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the form, the record and the window are built on it.
        // The window is shown and its events pumped because a widget in a hidden window cannot
        // take the focus.
        RecordShowTest::SetUp();
        const int32_t formID = MakeForm();
        id_ = NewRecord(folder_, {{kText, "Ada"}, {kCombo, "red"}}, formID);
        ASSERT_TRUE(Show(id_));
        window_->Show();
        uitest::Pump();
    }
    void TearDown() override
    {
        // Hidden first: a focused control must not take its leave while it is destroyed.
        window_->Hide();
        Leave();
        RecordShowTest::TearDown();
    }
    int16_t Index(int32_t field) const { return GetElementIndex(field, Model().Forms[formIndex_]); }
    int32_t id_ = 0;
};

TEST_F(ArmWindows, RefreshShowsTheStoredValueAndRefillsACombo)
{
    RecordData& rec = Model().RecordNow;
    FormHost& h = Host();
    // Stored without refreshing the views: the controls still show the old values.
    SetFieldData(rec, kText, "Bea", true, false);
    // "violet" joins the choices only now, after the combo was filled, so finding it in the list
    // later proves a refill and not just a new text.
    ElementDef& combo = Model().Forms[formIndex_].Elements[static_cast<size_t>(Index(kCombo))];
    SetPar(combo.Params, "liststr", "red\r\ngreen\r\nblue\r\nviolet");
    SetFieldData(rec, kCombo, "violet", true, false);
    // Guards the test's premise: if the control already showed "Bea", the refresh below would
    // prove nothing.
    ASSERT_EQ(h.SomeText(C(kText)).Text(), "Ada");
    ArmWindowCalls().RefreshField(nullptr, rec, Index(kText));
    ArmWindowCalls().RefreshField(nullptr, rec, Index(kCombo));
    EXPECT_EQ(h.SomeText(C(kText)).Text(), "Bea");
    ui::ComboBox& box = h.SomeCombo(C(kCombo));
    QStringList items;
    for (int i = 0; i < box.ListCount(); ++i)
        items << box.List(i);
    EXPECT_TRUE(items.contains("violet")) << items.join('|').toStdString();
    EXPECT_EQ(box.Text(), "violet");
}

TEST_F(ArmWindows, FocusGoesToTheFieldsControl)
{
    ArmWindowCalls().FocusField(nullptr, Model().RecordNow, Index(kMemo));
    uitest::Pump();
    QWidget* memo = Host().SomeTextM(C(kMemo)).Widget();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The focus may land on a child widget inside the memo control, so a descendant counts as well
    // as the memo itself.
    EXPECT_TRUE(focus == memo || memo->isAncestorOf(focus))
        << focus->metaObject()->className() << " " << focus->objectName().toStdString();
}

TEST_F(ArmWindows, SpellCheckingCorrectsTheFieldsControl)
{
    ProgramFolders().UserDataFolder = dir_.path() + QStringLiteral("/");
    Options().LangCode = QStringLiteral("eng");
    QStringList asked;
    // Stands in for the user's choice: the answer is "replace", a line break and the first
    // suggestion. It captures the local list by reference, so the hook must be reset before the
    // test ends.
    SpellCalls().ChooseWord = [&](const QString& suggestions, const QString& word) {
        asked << word;
        return QStringLiteral("replace\r\n") + suggestions.split(QStringLiteral("\r\n")).value(0);
    };
    struct Case {
        int32_t field;
        QStringList asked;
        QString shown;
    };
    const std::vector<Case> cases = {
        {kMemo, {"teh"}, "the cat"}, {kRich, {"teh"}, "the cat"}, {kCombo, {}, "red"},  // no words to check
    };
    FormHost& h = Host();
    h.SomeTextM(C(kMemo)).SetText("teh cat");
    h.SomeRTF(C(kRich)).SetText("teh cat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        asked.clear();
        ArmWindowCalls().CheckSpell(Index(c.field));
        EXPECT_EQ(asked, c.asked);
    }
    EXPECT_EQ(h.SomeTextM(C(kMemo)).Text(), "the cat");
    EXPECT_TRUE(h.SomeRTF(C(kRich)).Text().startsWith("the cat"));
    ResetSpellHooks();
    ResetProgramFolders();
}

TEST_F(ArmWindows, OnlyARecordWindowIsClosed)
{
    // Neither a null window nor the main window counts as a record window: both calls return
    // false, and the main window stays open.
    EXPECT_FALSE(ArmWindowCalls().CloseRecordWindowLater(nullptr, QStringLiteral("ok")));
    EXPECT_FALSE(ArmWindowCalls().CloseRecordWindowLater(window_->Widget(), QStringLiteral("ok")));
    EXPECT_TRUE(window_->Visible());
}

}  // namespace
