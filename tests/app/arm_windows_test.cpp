#include "records/record_show_fixture.h"

#include "actions/arm_window_calls.h"
#include "common/param_string.h"
#include "engine/form_lookups.h"
#include "engine/record_fields.h"
#include "platform/uitest/ui_driver.h"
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
        RecordShowTest::SetUp();
        const int32_t formID = MakeForm();
        id_ = NewRecord(folder_, {{kText, "Ada"}, {kCombo, "red"}}, formID);
        ASSERT_TRUE(Show(id_));
        window_->Show();
        uitest::Pump();
    }
    void TearDown() override
    {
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
    ElementDef& combo = Model().Forms[formIndex_].Elements[static_cast<size_t>(Index(kCombo))];
    SetPar(combo.Params, "liststr", "red\r\ngreen\r\nblue\r\nviolet");
    SetFieldData(rec, kCombo, "violet", true, false);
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
    EXPECT_TRUE(focus == memo || memo->isAncestorOf(focus))
        << focus->metaObject()->className() << " " << focus->objectName().toStdString();
}

TEST_F(ArmWindows, OnlyARecordWindowIsClosed)
{
    EXPECT_FALSE(ArmWindowCalls().CloseRecordWindow(nullptr));
    EXPECT_FALSE(ArmWindowCalls().CloseRecordWindow(window_->Widget()));
    EXPECT_TRUE(window_->Visible());
}

}  // namespace
