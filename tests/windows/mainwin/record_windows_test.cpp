/*
 * Opens the record windows, works them as a user does and checks what the window, the record cache
 * and the file hold afterwards. An opening call returns only when its window has closed, so the
 * work on the window is queued with uitest::Later before the call and runs while the window is up.
 * RecordWindowsTest supplies a form, records and the answers of the save hooks; RecordInputTest
 * builds on it for input asked for by a script. The window pool, the hooks and the model are
 * global, so SetUp and TearDown reset what a test could leave behind. To see what was saved, a
 * test resets the record store and loads the record again.
 */
#include "windows/records/record_show_fixture.h"

#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/database/database_load.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "platform/uitest/ui_driver.h"
#include "windows/records/element_actions_fixture.h"
#include "windows/records/element_popup_fixture.h"
#include "windows/records/image_fields.h"
#include "windows/records/record_window_pool.h"
#include "windows/records/record_input.h"
#include "data/script_variables.h"
#include "common/id_list.h"
#include "windows/records/related_list_grids.h"
#include "windows/render/record_views.h"

#include "actions/script_state.h"
#include "data/attachments.h"
#include "windows/dialogs/main_window_links.h"
#include "engine/records/stored_files.h"
#include "windows/render/render_install.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "engine/users/users_login.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "windows/render/grid_cell_edit.h"
#include "platform/storage/storage_library.h"
#include "startup/product_definition.h"
#include "startup/record_window_calls.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

using namespace recordtest;

namespace {

// Lets the window's timers run for a while, or until done says so (at most two seconds).
void WaitMs(int ms, const std::function<bool()>& done = {})
{
    // When done is given, ms plays no part: the loop ends once done holds or 2000 ms have passed.
    // It does not report which, so the caller has to check the result itself.
    QElapsedTimer t;
    t.start();
    // The limit of 5 ms for one batch of events makes the loop look at its end condition often,
    // even when events keep coming.
    while (done ? !done() && t.elapsed() < 2000 : t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The hooks read confirmPasses_ and checksPass_ at the moment they are called, so a test can
// change the outcome of a save while the window is already up.
class RecordWindowsTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        // A fatal failure here ends SetUp and keeps the test's body from running, since the tests
        // compare captions and messages with these texts.
        ASSERT_TRUE(LoadEnglishTexts());
        // Pooled windows outlive a single opening, so one kept from an earlier test would still be
        // prepared for that test's form.
        ResetRecordWindowPool();
        ResetRecordForms();
        // The isOk text of each run is noted, which shows how a window was left: OK gives "1", the
        // close box "0".
        RecordFormCalls().RunOnConfirm = [this](RecordData&, FormHost&, const QString& isOk) {
            confirms_ << isOk;
            return confirmPasses_;
        };
        RecordFormCalls().CheckRecordBeforeSave = [this](FormHost&, RecordData&) { return checksPass_; };
        RecordFormCalls().FlushRefreshBatch = [] {};
        InstallRecordWindowLaunchers();
        formID_ = MakeForm({formtest::El(kText, 2, "Name", 100, 100, 2500, 400)});
    }
    void TearDown() override
    {
        ResetRecordWindowPool();
        // The hooks from SetUp capture this fixture. Left in place, a later call would reach an
        // object that no longer exists.
        ResetRecordFormHooks();
        ResetRecordWindowHooks();
        ResetTextTable();
        RecordShowTest::TearDown();
    }

    // Takes formID_ as it is at the call, so a test that needs other fields must assign its own
    // form to formID_ before it makes records.
    int32_t Rec(const QString& name) { return NewRecord(folder_, {{kText, name}}, formID_); }
    // A record named Ada whose image field holds the picture at path as the stored file
    // file; every question gets the answer.
    int32_t PictureRecord(const QString& path, int answer, int32_t& file)
    {
        // The form in formID_ must have an image field by now; the callers assign such a form
        // first.
        file = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, path, file, false));
        // The answer is copied into the hook, because the hook is called after this function has
        // returned.
        MessageBoxes().Show = [answer](const QString&, int32_t, const QString&) {
            return static_cast<int32_t>(answer);
        };
        return NewRecord(folder_, {{kText, "Ada"}, {kImage, SetFileRecordInfo(path, file)}}, formID_);
    }
    // A record of a form of its own whose related-record list shows the records given (of the
    // first form), with their Name column open to editing. A double click on the list runs its
    // own (empty) event, so it only opens the cell's editor and shows no record elsewhere.
    int32_t ListHost(const std::vector<int32_t>& linked, int32_t column = kText)
    {
        InstallRenderCalls();
        // The form made below stays in a local variable. formID_ goes on naming the form of the
        // listed records, so Rec still makes records that fit the list.
        const QString related = QString::number(formID_);
        const int32_t listForm =
            MakeForm({formtest::El(kText, 2, "Name", 100, 100, 2500, 400),
                      formtest::El(kRelated, 9, "Lines", 100, 700, 5000, 1500,
                                   formtest::Pars({{"rel_rectype", related},
                                                   {"ts_form_id", related},
                                                   {"ts_edit_allow", "1"},
                                                   {"ts_col_n", "1"},
                                                   {"ts_col_id0", QString::number(column)},
                                                   {"ts_sel_colb", "16769216"},
                                                   {"onevent_use3", "1"}}))});
        const int32_t host = NewRecord(folder_, {{kText, "Host"}}, listForm);
        RecordData record;
        neLoadZqRec(host, record, false, false);
        // The links are set on a loaded copy of the host record and saved, so the window finds
        // them when it loads the record itself.
        EXPECT_TRUE(SetRecRelation(true, record, static_cast<int32_t>(linked.size()), linked, kRelated));
        SaveRecord(record, true, true);
        return host;
    }

    // The window on screen.
    static RecordForm* Shown()
    {
        // The innermost one: windows are listed in the order they were loaded.
        RecordForm* found = nullptr;
        // The loop runs to the end and keeps the last match, so with one record window opened from
        // another the inner one is returned. The name check is what the cast relies on. Without a
        // modal record window the result is null.
        for (ui::Window* w : ui::Forms())
            if (w->Name() == QLatin1String("RecordForm") && w->IsModal())
                found = static_cast<RecordForm*>(w);
        return found;
    }
    // Opens the records and runs body while their window is up; a window still up after
    // body gets OK pressed, and one that refuses is hidden so that the test goes on.
    void OpenAndRun(const std::vector<int32_t>& ids, int32_t start, const QString& size,
                    const std::function<void(RecordForm&)>& body)
    {
        // This is queued before the window opens, as the call below does not return while the
        // window is up. For the same reason the captured references are still valid when the
        // lambda runs.
        uitest::Later([&] {
            RecordForm* w = Shown();
            // This leaves only the lambda. Without a window, body does not run, so a value that
            // body should set keeps what the test gave it.
            ASSERT_NE(w, nullptr);
            body(*w);
            if (w->Visible() && w->IsModal())
                uitest::Click(w->OkButt);
            // The window may have refused the OK, for example because checksPass_ is false. If it
            // stayed modal, OpenRecordsEditor would not return and the test would hang.
            if (w->Visible() && w->IsModal())
                w->Hide();
        });
        OpenRecordsEditor(nullptr, ids, start, size);
    }
    // The pool is indexed by form index, and a slot is null until a window was loaded for that
    // form.
    RecordForm* Pooled(int i) { return RecordWindowPool().RecordWindowPool[static_cast<size_t>(i)]; }

    // The form Rec gives to its records; several tests replace it with a form that has an image
    // field or a button.
    int32_t formID_ = 0;
    bool confirmPasses_ = true;
    bool checksPass_ = true;
    QStringList confirms_;
};

TEST_F(RecordWindowsTest, OneFormOpenedTwiceUsesItsPooledWindowPreparedOnce)
{
    const int32_t a = Rec("Ada");
    const int32_t b = Rec("Bob");
    RecordForm* first = nullptr;
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        first = &w;
        EXPECT_EQ(w.Record().ID, a);
        EXPECT_EQ(w.Host.SomeText(C(kText)).Text(), "Ada");
        // The count of open windows sits one place after the form's index. It is 1 while the
        // window is up and has to fall back to 0 when it closes.
        EXPECT_EQ(RecordForms().FormWindowOpen[static_cast<size_t>(formIndex_ + 1)], 1);
        EXPECT_FALSE(uitest::Capture(w, "record_window").isEmpty());
    });
    EXPECT_EQ(first, Pooled(formIndex_));
    EXPECT_EQ(RecordForms().FormWindowOpen[static_cast<size_t>(formIndex_ + 1)], 0);

    // Null serves as a marker here: preparing a window sets FormHostNow to that window's host, so
    // a null after the second opening shows that nothing was prepared again.
    Render().FormHostNow = nullptr;
    OpenAndRun({b}, b, QString(), [&](RecordForm& w) {
        EXPECT_EQ(&w, first);
        EXPECT_EQ(w.Host.SomeText(C(kText)).Text(), "Bob");
    });
    EXPECT_EQ(Render().FormHostNow, nullptr) << "the form was laid out again";
}

TEST_F(RecordWindowsTest, TheSameFormOpenedFromItsOwnWindowGetsAThrowAwayWindow)
{
    const int32_t a = Rec("Ada");
    const int32_t b = Rec("Bob");
    RecordForm* inner = nullptr;
    OpenAndRun({a}, a, QString(), [&](RecordForm& outer) {
        // A second task is queued from inside the outer window's body, because the inner opening
        // blocks just as the outer one does. When it runs, both windows are modal and Shown()
        // returns the inner one.
        uitest::Later([&] {
            inner = Shown();
            ASSERT_NE(inner, nullptr);
            EXPECT_EQ(inner->Record().ID, b);
            // IsStatic is false for a window that does not belong to the pool.
            EXPECT_FALSE(inner->IsStatic);
            uitest::Click(inner->OkButt);
        });
        OpenRecordsEditor(&outer, {b}, b, QString());
        EXPECT_NE(inner, &outer);
        // While the inner window was up it was the active one; closing it has to hand that role
        // back to the window it was opened from.
        EXPECT_EQ(RecordForms().ActiveRecordHost, &outer);
    });
    EXPECT_NE(inner, nullptr);
    EXPECT_EQ(RecordForms().FormWindowOpen[static_cast<size_t>(formIndex_ + 1)], 0);
}

TEST_F(RecordWindowsTest, AfterAnotherDatabaseEveryPooledWindowIsPreparedAgain)
{
    const int32_t a = Rec("Ada");
    OpenAndRun({a}, a, QString(), [](RecordForm&) {});
    // Setting the flag by hand takes the place of loading another database.
    DatabaseLoad().RecordWindowsStale = true;
    Render().FormHostNow = nullptr;
    OpenAndRun({a}, a, QString(), [](RecordForm&) {});
    // The marker set to null above now points to the pooled window's host, so the window was
    // prepared anew although it had been prepared for the same form before.
    EXPECT_EQ(Render().FormHostNow, &Pooled(formIndex_)->Host);
    EXPECT_FALSE(DatabaseLoad().RecordWindowsStale);
}

TEST_F(RecordWindowsTest, TheSizeTextSetsTheWindowsSizeInPixels)
{
    const int32_t a = Rec("Ada");
    // This first opening is needed to load the pooled window, whose size is then read as the one
    // to expect when the size text sets none.
    OpenAndRun({a}, a, QString(), [](RecordForm&) {});
    const double keptWidth = Pooled(formIndex_)->Width();
    const double keptHeight = Pooled(formIndex_)->Height();
    struct Case {
        const char* size;
        // Sizes are in twips, 15 to the pixel, so "800/600" gives 12000 by 9000. A value of -1
        // marks a text that sets no size, as "800" does without its second number.
        double width, height;
    } cases[] = {
        {"800/600", 800 * 15, 600 * 15},
        {"800\\600", 800 * 15, 600 * 15},
        {" 640 / 480 ", 640 * 15, 480 * 15},
        {"-5/600", 0, 600 * 15},  // the toolkit keeps a window one pixel wide at least
        {"800", -1, -1},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        double width = 0, height = 0;
        OpenAndRun({a}, a, QString::fromLatin1(c.size), [&](RecordForm& w) {
            width = w.Width();
            height = w.Height();
        });
        // A stored place puts the next window further on at the stored size.
        EXPECT_NEAR(width, c.width < 0 ? keptWidth : c.width, 15) << c.size;
        // The tolerance of 15 is one pixel. It also lets "-5/600" pass, which expects a width of 0
        // and gets a window one pixel wide.
        EXPECT_NEAR(height, c.height < 0 ? keptHeight : c.height, 15) << c.size;
        // The size text takes pixels, hence the division by 15. Cases without a size of their own
        // left the window as it was and need no second opening.
        if (c.width >= 0) {
            // Back to the kept size for the next case.
            OpenAndRun({a}, a, QStringLiteral("%1/%2").arg(keptWidth / 15).arg(keptHeight / 15),
                       [](RecordForm&) {});
        }
    }
}

TEST_F(RecordWindowsTest, NothingOpensForAnEmptyListOrAnUnavailableFirstRecord)
{
    OpenRecordsEditor(nullptr, {}, 0, QString());
    // The empty list is turned down before a window is loaded, so the slot of form index 0 is
    // still null. The next call differs in that it does load one.
    EXPECT_EQ(Pooled(0), nullptr);
    // The record 9999 does not exist: the window of form index 0 is asked, and refuses.
    OpenRecordsEditor(nullptr, {9999}, 9999, QString());
    // The slot is marked as in use and holds a window even though the record was refused; the
    // window just was not shown.
    EXPECT_TRUE(RecordWindowPool().RecordWindowInUse[0]);
    ASSERT_NE(Pooled(0), nullptr);
    EXPECT_FALSE(Pooled(0)->Visible());
}

TEST_F(RecordWindowsTest, NavigationFollowsThePositionInTheList)
{
    const std::vector<int32_t> ids = {Rec("Ada"), Rec("Bob"), Rec("Cy")};
    // Button 2 goes one record on, from 0 to 1, and button 1 one back, from 2 to 1. Buttons 3 and
    // 0 reach the ends, here from 1 to 2 and from 1 to 0. Positions count from 0, the label from
    // 1, so position 1 of three reads "2/3".
    struct Step {
        int button;  // -1: the start
        int position;
        const char* label;
        bool back, forward;
    } steps[] = {
        {-1, 0, "1/3", false, true}, {2, 1, "2/3", true, true},  {3, 2, "3/3", true, false},
        {1, 1, "2/3", true, true},   {0, 0, "1/3", false, true},
    };
    // The start ID 0 is no record of the list either, so the window begins at position 0.
    OpenAndRun(ids, 0, QString(), [&](RecordForm& w) {
        EXPECT_TRUE(w.NavPic.Visible());
        for (const Step& s : steps) {
            if (s.button >= 0)
                uitest::Click(w.NavButt(s.button));
            EXPECT_EQ(w.Position(), s.position);
            EXPECT_EQ(w.Record().ID, ids[static_cast<size_t>(s.position)]);
            EXPECT_EQ(w.RecLab.Caption(), s.label);
            // The buttons are switched in pairs: both backward ones go off at the first record and
            // both forward ones at the last.
            EXPECT_EQ(w.NavButt(0).Enabled(), s.back);
            EXPECT_EQ(w.NavButt(1).Enabled(), s.back);
            EXPECT_EQ(w.NavButt(2).Enabled(), s.forward);
            EXPECT_EQ(w.NavButt(3).Enabled(), s.forward);
        }
    });
    // A start record that is not in the list starts at the first.
    OpenAndRun(ids, 424242, QString(), [&](RecordForm& w) { EXPECT_EQ(w.Position(), 0); });
    OpenAndRun(ids, ids[2], QString(), [&](RecordForm& w) { EXPECT_EQ(w.Position(), 2); });
}

TEST_F(RecordWindowsTest, ARecordHeldByAnotherRecordWindowIsPassedOver)
{
    const int32_t a = Rec("Ada");
    const int32_t b = Rec("Bob");
    const int32_t c = Rec("Cy");
    OpenAndRun({a}, a, QString(), [&](RecordForm& outer) {
        uitest::Later([&] {
            RecordForm* inner = Shown();
            ASSERT_NE(inner, nullptr);
            // The list starts at a, but the outer window holds that record, so the inner window
            // opens on b, the next one that is free.
            EXPECT_EQ(inner->Record().ID, b);
            // Going back to the held record shows the covering panel instead.
            uitest::Click(inner->NavButt(0));
            EXPECT_TRUE(inner->NoRecPic.Visible());
            // With the panel up the window holds no record at all: the ID is -1 and the caption a
            // bare dash.
            EXPECT_EQ(inner->Record().ID, -1);
            EXPECT_EQ(inner->Caption(), "-");
            // The text has a "[*]" in it that the window fills in, so only the part before it can
            // be compared.
            EXPECT_TRUE(inner->NoRecLab.Caption().startsWith(GetText(2995, 0).section("[*]", 0, 0)));
            uitest::Click(inner->OkButt);
        });
        OpenRecordsEditor(&outer, {a, b, c}, a, QString());
        // Messages from the opening above must not count in the comparison below. No task is
        // queued for the next call, since it returns without showing a window.
        messages_.clear();
        // Only held records: nothing opens, and the message says why.
        OpenRecordsEditor(&outer, {a}, a, QString());
        EXPECT_EQ(messages_, QStringList{GetText(2995, 1)});
    });
}

TEST_F(RecordWindowsTest, OkSavesWhatWasTypedAndAFailedCheckKeepsTheWindowOpen)
{
    const int32_t a = Rec("Ada");
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        ui::TextBox& box = w.Host.SomeText(C(kText));
        // The box is emptied first, so that the typed keys make up the whole value and are not
        // mixed with "Ada".
        box.SetText(QString());
        uitest::Type(box, "Ann");
        checksPass_ = false;
        uitest::Click(w.OkButt);
        EXPECT_TRUE(w.Visible()) << "a failing check keeps the window on the record";
        EXPECT_EQ(w.Record().ID, a);
        checksPass_ = true;
        uitest::Click(w.OkButt);
        EXPECT_FALSE(w.Visible());
    });
    // Two entries for two presses: the confirm event ran for the OK that was refused as well as
    // for the one that closed the window.
    EXPECT_EQ(confirms_, (QStringList{"1", "1"}));
    // A result of -1 means the record is no longer in the cache, so the window has let go of it.
    EXPECT_EQ(FindCachedRecord(a), -1);
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(a, back, true, false);
    EXPECT_EQ(zqGetData(back, kText), "Ann");
}

TEST_F(RecordWindowsTest, LeavingAChangedRecordWhereCancelIsOfferedAsksFirst)
{
    // This database setting makes the window offer Cancel for existing records and ask before a
    // change is dropped or saved.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("popup_allow_cancel"), QStringLiteral("1"));
    const int32_t a = Rec("Ada");
    const int32_t b = Rec("Bob");
    struct Case {
        int answer;
        bool leaves;
        const char* stored;  // what the file holds for a afterwards
    } cases[] = {
        {kMsgCancel, false, "Ada"},
        {kMsgNo, true, "Ada"},
        {kMsgYes, true, "Ann"},
    };
    // All cases use the same record, so the order matters: the two that expect "Ada" in the file
    // must run before Yes writes "Ann".
    for (const Case& c : cases) {
        int asked = 0;
        MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
            EXPECT_EQ(text, GetText(5410, 0));
            ++asked;
            return static_cast<int32_t>(c.answer);
        };
        OpenAndRun({a, b}, a, QString(), [&](RecordForm& w) {
            EXPECT_TRUE(w.CancelButt.Visible());
            ui::TextBox& box = w.Host.SomeText(C(kText));
            box.SetText(QString());
            uitest::Type(box, "Ann");
            // Moving on to b is what raises the question. No and Yes both go on to b and differ
            // only in what is written for a.
            uitest::Click(w.NavButt(2));
            EXPECT_EQ(w.Record().ID, c.leaves ? b : a) << c.answer;
            if (!c.leaves) {
                // Cancel stays on the record; No then closes without writing it.
                MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
                    return static_cast<int32_t>(kMsgNo);
                };
            }
            // After No or Yes the window is on b, which was not changed. After Cancel it is still
            // on the changed a, so the question comes again and the hook put in above answers No;
            // that hook does not add to asked.
            uitest::Click(w.CancelButt);
        });
        EXPECT_GE(asked, 1);
        EXPECT_EQ(FindCachedRecord(a), -1);
        ResetRecordStore();
        RecordData back;
        neLoadZqRec(a, back, true, false);
        EXPECT_EQ(zqGetData(back, kText), c.stored) << c.answer;
    }
}

TEST_F(RecordWindowsTest, ANewRecordIsOwnedByItsUserAndCancelAsksForItsRemoval)
{
    struct Case {
        bool cancel;
        bool cancelled;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        const int32_t id = Rec(QString());
        // OpenAndRun cannot be used here, because a new record is opened by a call of its own.
        // That call blocks in the same way, so the task is queued first.
        uitest::Later([&] {
            RecordForm* w = Shown();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->CurrentMode(), RecordForm::kNewRecord);
            EXPECT_TRUE(w->CancelButt.Visible());
            EXPECT_FALSE(w->NavPic.Visible());
            EXPECT_EQ(zqGetData(w->Record(), -300000), "31");
            uitest::Click(c.cancel ? w->CancelButt : w->OkButt);
            // This keeps the opening call from waiting for ever should the button have left the
            // window up.
            if (w->Visible())
                w->Hide();
        });
        ShowNewRecordWindow(id, formIndex_);
        // The caller learns from this flag whether the user gave up the new record. The record is
        // let go of in both cases.
        EXPECT_EQ(RecordForms().RecordWindowCancelled, c.cancelled);
        EXPECT_EQ(FindCachedRecord(id), -1);
    }
}

TEST_F(RecordWindowsTest, ClosingTheWindowFromOutsideAlwaysLetsGoOfItsRecord)
{
    const int32_t a = Rec("Ada");
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        // With the check failing, OK would keep the window open. Closing from outside does not
        // wait for a passing check, as the next two lines show.
        checksPass_ = false;
        w.CloseWindow();
        EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(FindCachedRecord(a), -1);
    EXPECT_EQ(RecordForms().FormWindowOpen[static_cast<size_t>(formIndex_ + 1)], 0);
    // So the pooled window serves the next request.
    checksPass_ = true;
    // If the count had stayed at 1 or the record had stayed held, this opening would get another
    // window or pass the record over.
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) { EXPECT_EQ(&w, Pooled(formIndex_)); });
}

TEST_F(RecordWindowsTest, TheCloseBoxAnswersAsTheButtonsDo)
{
    const int32_t a = Rec("Ada");
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        uitest::CloseBox(w);
        EXPECT_FALSE(w.Visible());
        // A window that is hidden but loaded can serve the next opening; unloading it would cost
        // the pool its prepared window.
        EXPECT_TRUE(w.IsLoaded()) << "the close box only hides the window";
    });
    EXPECT_EQ(confirms_, QStringList{"0"});
}

TEST_F(RecordWindowsTest, AReadOnlyRecordSaysSoInTheCaption)
{
    const int32_t a = Rec("Ada");
    Model().Groups[0].AccessLevel = 1;
    // The access level was changed behind the window's back, so the levels are reset for the new
    // value to count.
    ResetAccessLevels();
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        EXPECT_TRUE(w.Caption().startsWith(GetText(92, 0) + ": ")) << w.Caption().toStdString();
        EXPECT_TRUE(w.Caption().contains(Model().Forms[formIndex_].Name + ": ")) << w.Caption().toStdString();
    });
}

TEST_F(RecordWindowsTest, TheLaunchersReachTheLayersBelowThroughTheirHooks)
{
    const int32_t a = Rec("Ada");
    bool shown = false;
    // The hook below opens a modal window like the direct call does, so its OK has to be queued
    // beforehand or the test would not go on.
    uitest::Later([&] {
        RecordForm* w = Shown();
        shown = w && w->Record().ID == a;
        if (w)
            uitest::Click(w->OkButt);
    });
    RecordWindowCalls().OpenRecordsEditor({a}, a, QString());
    EXPECT_TRUE(shown);

    QString prompt;
    // The answerer replies in place of the input dialog. The text "2*3" comes back as it was
    // entered and is not worked out here.
    SetInputAnswerer([&](const QString& p, QString& answer) {
        prompt = p;
        answer = QStringLiteral("2*3");
        return true;
    });
    EXPECT_EQ(RecordWindowCalls().InputMathValue(QStringLiteral("1")), "2*3");
    EXPECT_EQ(prompt, GetText(144, 1));
    // The answerer refers to the local prompt, so it must be taken out before this test returns.
    ResetInputAnswerer();
}

TEST_F(RecordWindowsTest, FilesTakenOutDuringAnEditGoOnlyWithTheSavedRecord)
{
    SetPar(Model().DatabaseNow.Params, QStringLiteral("popup_allow_cancel"), QStringLiteral("1"));
    // PictureRecord builds its record on formID_, so the form with the image field has to be in
    // place before the loop.
    formID_ = MakeForm({formtest::El(kText, 2, "Name", 100, 100, 2500, 400),
                        formtest::El(kImage, 0, "Photo", 100, 700, 2500, 2000)});
    QTemporaryDir dir;
    auto picture = [&](const char* name) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    };
    // The test for a positive ID covers a field without a file and a window that never came up,
    // where added is still 0.
    auto stored = [](int32_t id) {
        QByteArray content;
        return id > 0 && StorageReadStoredFile(id, content);
    };
    struct Case {
        int answer;
        bool firstKept;  // the file the record held before
        bool addedKept;  // the file put in during the edit
    } cases[] = {{kMsgNo, true, false}, {kMsgYes, false, true}};
    // With No the record keeps its first file and the added one is removed; with Yes the first
    // goes and the added one stays. In both cases exactly one of the two files is left in the
    // storage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        int32_t first = 0;
        const int32_t id = PictureRecord(picture("first.bmp"), c.answer, first);
        int32_t added = 0;
        OpenAndRun({id}, id, QString(), [&](RecordForm& w) {
            // Taking the file out empties the field in the window's record at once, while the
            // stored file stays until it is known how the edit ends.
            DeleteFieldFile(GetElementIndex(kImage, Model().Forms[formIndex_]), w.Host, w.Record());
            EXPECT_TRUE(zqGetData(w.Record(), kImage).isEmpty());
            EXPECT_TRUE(stored(first)) << "kept until the record is saved";
            uitest::DropFiles(w.Host.SomeImage(C(kImage)), {picture("added.bmp")}, 100, 100);
            // The field holds a parameter text, not a bare number; the ID of the stored file is
            // its "file_id" entry.
            added = GetParLong(zqGetData(w.Record(), kImage), "file_id");
            EXPECT_GT(added, 0);
            uitest::Capture(w, "record_window_image");
            // The record was changed, so Cancel asks, and the hook set by PictureRecord gives this
            // case's answer.
            uitest::Click(w.CancelButt);
        });
        EXPECT_EQ(stored(first), c.firstKept);
        EXPECT_EQ(stored(added), c.addedKept);
        ResetRecordStore();
        RecordData back;
        neLoadZqRec(id, back, true, false);
        EXPECT_EQ(GetParLong(zqGetData(back, kImage), "file_id"), c.firstKept ? first : added);
    }
}

TEST_F(RecordWindowsTest, APictureReplacedDuringAnEditComesBackWhenTheEditIsDropped)
{
    SetPar(Model().DatabaseNow.Params, QStringLiteral("popup_allow_cancel"), QStringLiteral("1"));
    formID_ = MakeForm({formtest::El(kText, 2, "Name", 100, 100, 2500, 400),
                        formtest::El(kImage, 0, "Photo", 100, 700, 2500, 2000)});
    QTemporaryDir dir;
    auto picture = [&](const char* name, Qt::GlobalColor colour) {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    };
    // The stored picture's colour; "" when the file is gone. Stored pictures may be JPEG.
    auto colour = [](int32_t id) {
        QByteArray bytes;
        if (id <= 0 || !StorageReadStoredFile(id, bytes))
            return QString();
        // One pixel well inside the 30 by 20 picture is enough. Comparing green with red, and not
        // with an exact colour, allows for the small shifts of JPEG.
        const QColor c = QImage::fromData(bytes).pixelColor(5, 5);
        return c.green() > c.red() ? QStringLiteral("green") : QStringLiteral("red");
    };
    const QString oldPath = picture("old.bmp", Qt::green);
    const QString newPath = picture("new.bmp", Qt::red);
    struct Case {
        int answer;
        bool oldKept;
    } cases[] = {{kMsgNo, true}, {kMsgYes, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        int32_t first = 0;
        const int32_t id = PictureRecord(oldPath, c.answer, first);
        int32_t replacement = 0;
        OpenAndRun({id}, id, QString(), [&](RecordForm& w) {
            // The new picture is dropped on a field that is already filled, so the replacing
            // itself has to spare the old file until the edit ends.
            uitest::DropFiles(w.Host.SomeImage(C(kImage)), {newPath}, 100, 100);
            replacement = GetParLong(zqGetData(w.Record(), kImage), "file_id");
            EXPECT_EQ(colour(first), "green") << "the old picture stays until the record is saved";
            uitest::Click(w.CancelButt);
        });
        ResetRecordStore();
        RecordData back;
        neLoadZqRec(id, back, true, false);
        const int32_t held = GetParLong(zqGetData(back, kImage), "file_id");
        // With No the record points to the old file again and the replacement is gone, so its
        // colour is "". With Yes the record holds the red picture and the old file is gone.
        EXPECT_EQ(colour(held), c.oldKept ? "green" : "red");
        EXPECT_EQ(colour(first), c.oldKept ? "green" : "");
        EXPECT_EQ(colour(replacement), c.oldKept ? "" : "red");
    }
}

TEST_F(RecordWindowsTest, AFileTakenOutOfARecordSavedWithoutAskingGoesOnOk)
{
    formID_ = MakeForm({formtest::El(kText, 2, "Name", 100, 100, 2500, 400),
                        formtest::El(kImage, 0, "Photo", 100, 700, 2500, 2000)});
    QTemporaryDir dir;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir.filePath("pic.bmp");
    ASSERT_TRUE(image.save(path));
    int32_t file = 0;
    ASSERT_TRUE(StoreFileEl(kStoreFileAdd, path, file, false));
    // PictureRecord is not used, because Cancel is not offered with these settings and no question
    // needs an answer. OK alone decides that the file goes.
    const int32_t id = NewRecord(folder_, {{kImage, SetFileRecordInfo(path, file)}}, formID_);
    OpenAndRun({id}, id, QString(), [&](RecordForm& w) {
        DeleteFieldFile(GetElementIndex(kImage, Model().Forms[formIndex_]), w.Host, w.Record());
        uitest::Click(w.OkButt);
    });
    QByteArray content;
    EXPECT_FALSE(StorageReadStoredFile(file, content));
}

TEST_F(RecordWindowsTest, AScriptsCloseWaitsUntilNoActionRuns)
{
    const int32_t a = Rec("Ada");
    // It starts as true, so the test fails if the body never runs.
    bool closedEarly = true;
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        ActionRun().ActionRunning = true;
        w.CloseMeByScript = QStringLiteral("ok");
        // The 80 ms give the window's timer time to act on the request. It must leave the window
        // open as long as ActionRunning is set.
        WaitMs(80);
        closedEarly = !w.Visible();
        ActionRun().ActionRunning = false;
        // Now the wait ends as soon as the window is hidden and gives up after two seconds, so a
        // slow machine does not fail the test.
        WaitMs(0, [&] { return !w.Visible(); });
        EXPECT_FALSE(w.Visible());
        // The request is cleared once it is carried out; left standing, it could close the window
        // again at its next opening.
        EXPECT_TRUE(w.CloseMeByScript.isEmpty());
    });
    EXPECT_FALSE(closedEarly);
    EXPECT_EQ(confirms_, QStringList{"1"}) << "OK was pressed";
}

TEST_F(RecordWindowsTest, AUserOperationRunsAfterItsMenuClosed)
{
    QStringList marks;
    InstallMarkAction(marks);
    // The menu is described in the form's own parameters, a count and then a name and a script per
    // entry, so it must be set before the window is opened.
    QString& params = Model().Forms[formIndex_].Params;
    SetPar(params, "pmenu_n", "1");
    SetPar(params, "pmenu_0_name", "Stamp");
    SetPar(params, "pmenu_0_script", MarkAction("stamped"));
    const int32_t a = Rec("Ada");
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        EXPECT_TRUE(w.mnuRecUserOpMenu.Visible());
        EXPECT_EQ(w.mnuRecUserOp(0).Caption(), "Stamp");
        // The entry after the last operation is a separator; with one operation that is index 1.
        EXPECT_TRUE(w.mnuRecUserOp(1).IsSeparator());
        // The click merely notes the index 0 in PendingUserOp. The script runs later from the
        // window's own events, and PendingUserOp then goes back to -1, which means that nothing
        // waits.
        w.mnuRecUserOp.Click(0);
        EXPECT_EQ(w.PendingUserOp, 0);
        EXPECT_TRUE(marks.isEmpty()) << "not inside the menu's own call";
        WaitMs(0, [&] { return !marks.isEmpty(); });
        EXPECT_EQ(marks, QStringList{"stamped"});
        EXPECT_EQ(w.PendingUserOp, -1);
    });
    // The mark action writes to the local list marks, so it has to be taken out before the list is
    // gone.
    ResetActionArms();
}

TEST_F(RecordWindowsTest, TheRecordsFilesAndLinksAreInTheWindowsMenus)
{
    // Both abilities are switched on for the user's group and for the product, and are switched
    // off again at the end of the test.
    for (int right : {2, 3}) {
        Logins().GroupAbilities[static_cast<size_t>(right)] = 1;
        Product().EngineAbilities[static_cast<size_t>(right)] = 1;
    }
    const int32_t other = Rec("Bob");
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    f.close();
    // The main window's image list, which takes each file type's icon.
    ui::ImageList images(nullptr);
    QImage textIcon(16, 16, QImage::Format_ARGB32);
    textIcon.fill(qRgb(20, 90, 200));
    // Put back as it was, whatever the test's end: nothing may keep pointing at the list.
    struct Restore {
        // The hook is saved when restore is created, so restore has to stand before the line that
        // replaces the hook. Being declared after images, it is also destroyed first, which puts
        // the old hook back while the list still exists.
        std::function<const ui::ImageList*()> images = DialogMainWindowCalls().MenuImages;
        ~Restore() { DialogMainWindowCalls().MenuImages = images; }
    } restore;
    DialogMainWindowCalls().MenuImages = [&images]() -> const ui::ImageList* { return &images; };
    AttachmentCalls().GetFileTypeIcon = [&](const QString& name) {
        // An index of 0 means that the list has no such key yet, so each file type gets its icon
        // once.
        if (images.IndexOf(FileTypeIconKey(name)) == 0)
            images.Add(FileTypeIconKey(name), textIcon);
    };
    const int32_t a = Rec("Ada");
    {
        RecordData r;
        neLoadZqRec(a, r, false, false);
        // The record is held in the cache while the file and the link are added, and let go of
        // before the window opens, so that the window can take it.
        RecordCacheGet(r, nullptr);
        ASSERT_TRUE(zqAddFileToRecord(r, path));
        SetFieldData(r, kFieldLinks, QString::number(other), true, false);
        RecordCacheRelease(r, false, false);
    }
    OpenAndRun({a}, a, QString(), [&](RecordForm& w) {
        EXPECT_TRUE(w.mnuAtts.Visible());
        EXPECT_TRUE(w.mnuRecLinks.Visible());
        ASSERT_TRUE(w.mnuAtt2.Exists(0));
        EXPECT_TRUE(w.mnuAtt2(0).Visible());
        EXPECT_TRUE(w.mnuAtt2(0).Caption().startsWith("notes.txt")) << w.mnuAtt2(0).Caption().toStdString();
        // The middle pixel of the entry's icon is compared, which shows that the menu took its
        // picture from the list above.
        EXPECT_EQ(w.mnuAtt2(0).Icon().pixmap(16, 16).toImage().pixel(8, 8), textIcon.pixel(8, 8));
        EXPECT_EQ(w.mnuRecLinks2(0).Tag(), QString::number(other));
        EXPECT_EQ(w.mnuRecLinks2(0).Caption(), GetRecordTitleByID(other));
    });
    // A new record's window offers neither.
    const int32_t fresh = Rec(QString());
    // A new record is opened by its own call, so the checks are queued directly, as OpenAndRun
    // would open an existing record.
    uitest::Later([&] {
        RecordForm* w = Shown();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->mnuAtts.Visible());
        EXPECT_FALSE(w->mnuRecLinks.Visible());
        uitest::Click(w->OkButt);
    });
    ShowNewRecordWindow(fresh, formIndex_);
    for (int right : {2, 3}) {
        Logins().GroupAbilities[static_cast<size_t>(right)] = 0;
        Product().EngineAbilities[static_cast<size_t>(right)] = 0;
    }
}

TEST_F(RecordWindowsTest, TheInputDialogGivesBackWhatWasEnteredOnlyWhenConfirmed)
{
    struct Case {
        bool ok;
        const char* kept;
    } cases[] = {{true, "typed"}, {false, "before"}};
    for (const Case& c : cases) {
        // This shared record carries the data both ways: the caller fills it before the window
        // opens and reads it when the window has closed.
        RecordData& edit = RecordForms().RecordEdit;
        edit = RecordData();
        // The record has the ID set aside for input and is not made with NewRecord, so there is
        // nothing to load for it.
        edit.ID = kInputRecordID;
        edit.FormID = formID_;
        PutFieldData(edit, kText, "before", -1);
        bool confirmed = !c.ok;
        uitest::Later([&] {
            RecordForm* w = Shown();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->Caption(), "Enter it");
            EXPECT_TRUE(w->CancelButt.Visible());
            EXPECT_FALSE(w->mnuAtts.Visible());
            ui::TextBox& box = w->Host.SomeText(C(kText));
            box.SetText(QString());
            uitest::Type(box, "typed");
            uitest::Click(c.ok ? w->OkButt : w->CancelButt);
        });
        confirmed = ShowRecordInputWindow(QStringLiteral("Enter it"), QString());
        EXPECT_EQ(confirmed, c.ok);
        // What was typed reaches RecordEdit through OK alone: after Cancel it still holds
        // "before".
        EXPECT_EQ(zqGetData(RecordForms().RecordEdit, kText), c.kept);
        EXPECT_EQ(FindCachedRecord(kInputRecordID), -1);
    }
}

// A script's record input: presets from the variables, links preset by id lists, and after
// OK the fields' texts, the linked records in the list's order and the selected ones.
class RecordInputTest : public RecordWindowsTest {
protected:
    void SetUp() override
    {
        // The base comes first, since formID_, the form of the linked records, is made there and
        // is needed for the list below.
        RecordWindowsTest::SetUp();
        InstallRenderCalls();
        const QString related = QString::number(formID_);
        // The three elements cover the three ways a field is treated: a text gives one variable, a
        // label none and a list two. The list is sorted by name, which fixes the order in which
        // its records come back.
        inputForm_ =
            MakeForm({formtest::El(kText, 2, "Name", 100, 100, 2500, 400),
                      formtest::El(kLabel, 1, "Caption", 100, 500, 2500, 300),
                      formtest::El(kRelated, 9, "Lines", 100, 900, 5000, 1500,
                                   formtest::Pars({{"rel_rectype", related},
                                                   {"ts_form_id", related},
                                                   {"ts_sort", related + ";" + QString::number(kText)},
                                                   {"ts_col_n", "1"},
                                                   {"ts_col_id0", QString::number(kText)}}))});
    }
    QString Var(const QString& name) const
    {
        // A variable that was never set must be told apart from one set to an empty text, hence
        // the special result.
        const QString* v = FindContextValue(ctx_, name);
        return v ? *v : QStringLiteral("<unset>");
    }
    // Runs the input with body driving the window; OK or Cancel after it.
    void Input(bool ok, const std::function<void(RecordForm&)>& body = {})
    {
        // The input window blocks its caller, so the button press is queued first. The references
        // to body and this function's other locals stay valid because Input is still waiting at
        // that time.
        uitest::Later([&, ok] {
            RecordForm* w = Shown();
            ASSERT_NE(w, nullptr);
            if (body)
                body(*w);
            uitest::Click(ok ? w->OkButt : w->CancelButt);
        });
        InputRecordByAction(inputForm_, QStringLiteral("p_"), ctx_, QStringLiteral("Enter it"));
    }
    ui::TextBox& NameBox(RecordForm& w) const
    {
        // The index is worked out from inputForm_, so the box is found whatever form the fixture's
        // formIndex_ points to.
        return w.Host.SomeText(GetElementControlIndex(GetFormIndex(inputForm_), kElementText, 0));
    }
    int32_t inputForm_ = 0;
    ActionContext ctx_;
};

TEST_F(RecordInputTest, WithoutVariablesEveryDataFieldGetsOneAfterOk)
{
    Input(true, [](RecordForm& w) { EXPECT_EQ(w.Caption(), "Enter it"); });
    // The bare prefix tells the script the outcome, "1" after OK. The other names are the prefix
    // and the field's name in small letters, so "Name" comes back as p_name.
    EXPECT_EQ(Var("p_"), "1");
    EXPECT_EQ(Var("p_name"), "");
    EXPECT_EQ(Var("p_lines"), "");
    EXPECT_EQ(Var("p_lines_sel"), "");
    EXPECT_EQ(Var("p_caption"), "<unset>") << "a label holds no data";
}

TEST_F(RecordInputTest, PresetsAreShownAndTheTypedTextComesBack)
{
    // The preset "0" makes sure that a zero is shown as a text and not taken for an empty value.
    for (const char* preset : {"0", "Ada"}) {
        SCOPED_TRACE(preset);
        // ctx_ is kept from one round to the next and p_name holds "typed" after the first, so the
        // preset is set anew.
        SetVariable(ctx_, "p_name", QString::fromLatin1(preset));
        QString shown;
        Input(true, [&](RecordForm& w) {
            ui::TextBox& box = NameBox(w);
            shown = box.Text();
            box.SetText(QString());
            uitest::Type(box, "typed");
        });
        EXPECT_EQ(shown, QString::fromLatin1(preset));
        EXPECT_EQ(Var("p_name"), "typed");
    }
}

TEST_F(RecordInputTest, PresetLinksComeBackInTheListsOrderWithTheSelection)
{
    const int32_t zoe = Rec("Zoe");
    const int32_t ada = Rec("Ada");
    const int32_t bob = Rec("Bob");
    SetVariable(ctx_, "p_lines", QStringLiteral("%1 %2 %3").arg(zoe).arg(ada).arg(bob));
    // Bob is in the list and 999999 is not. The unknown ID must neither select a row nor turn up
    // in the result.
    SetVariable(ctx_, "p_lines_sel", QStringLiteral("%1 999999").arg(bob));
    QString selectedAtStart;
    Input(true, [&](RecordForm& w) {
        ui::Grid& grid = w.Host.SomeMR2(0);
        EXPECT_GT(FindGridRowByRecordId(grid, zoe), 0) << "linked before the window opened";
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetSelectedRecordIds(grid, count, ids, false);
        // The selection is read before anything is clicked, so it can come only from the
        // p_lines_sel variable.
        selectedAtStart = JoinIdList(ids, count);
        EXPECT_FALSE(uitest::Capture(w, "record_input").isEmpty());
    });
    EXPECT_EQ(selectedAtStart, QString::number(bob)) << "an ID outside the list selects nothing";
    // The IDs went in as Zoe, Ada, Bob and come back as Ada, Bob, Zoe: the list's sorting decides,
    // not the order of the preset.
    EXPECT_EQ(Var("p_lines"), QStringLiteral("%1 %2 %3").arg(ada).arg(bob).arg(zoe)) << "sorted by name";
    EXPECT_EQ(Var("p_lines_sel"), QString::number(bob));
}

TEST_F(RecordInputTest, ACancelChangesOnlyThePrefix)
{
    SetVariable(ctx_, "p_", "1");
    SetVariable(ctx_, "p_name", "Ann");
    Input(false, [this](RecordForm& w) {
        ui::TextBox& box = NameBox(w);
        box.SetText(QString());
        uitest::Type(box, "typed");
    });
    // The "1" of an earlier input must not survive, or the script would take the Cancel for an OK.
    // The preset name stays and p_lines is not created.
    EXPECT_EQ(Var("p_"), "");
    EXPECT_EQ(Var("p_name"), "Ann");
    EXPECT_EQ(Var("p_lines"), "<unset>");
}

TEST_F(RecordWindowsTest, AListInTheWindowReachesTheRecordGridsHandlersWithItsWindow)
{
    const int32_t a = Rec("Ada");
    const int32_t host = ListHost({a});
    std::vector<std::pair<FormHost*, int>> commands;
    int validated = 0;
    RelatedListGridCalls().CellCommand = [&](FormHost* h, ui::Grid&, int code) {
        commands.push_back({h, code});
    };
    RelatedListGridCalls().Validate = [&](ui::Grid&, bool& cancel) {
        // Setting cancel here lets the test see that the answer of the handler travels back
        // through the list's own Validate event.
        ++validated;
        cancel = true;
    };
    FormHost* windowHost = nullptr;
    OpenAndRun({host}, host, QString(), [&](RecordForm& w) {
        windowHost = &w.Host;
        ui::Grid& grid = w.Host.SomeMR2(C(kRelated));
        ASSERT_GT(FindGridRowByRecordId(grid, a), 0) << "the window filled its list";
        grid.CellButtonClick(1, kFirstStyleColumn);
        bool cancel = false;
        grid.Validate(cancel);
        EXPECT_TRUE(cancel) << "a failed end of the cell edit keeps the user in the list";
    });
    // The hooks write to locals of this test, so they are reset right after the window closed and
    // before an ASSERT could leave the test early.
    ResetRelatedListGridHooks();
    ASSERT_EQ(commands.size(), 1u);
    // The handler must be given the host of the window that owns the list, which is why the
    // address is compared.
    EXPECT_EQ(commands[0].first, windowHost);
    EXPECT_EQ(commands[0].second, -1) << "the window's list opens its menu below the cell";
    EXPECT_EQ(validated, 1);
}

// The rows of a long list in the window are filled as they are scrolled into view.
TEST_F(RecordWindowsTest, AListInTheWindowFillsTheRowsScrolledIntoView)
{
    // Forty rows are more than the low list can show at once, so the last one starts below the
    // visible part.
    std::vector<int32_t> linked;
    for (int i = 0; i < 40; ++i)
        linked.push_back(Rec(QStringLiteral("R%1").arg(i)));
    const int32_t host = ListHost(linked);
    OpenAndRun({host}, host, QString(), [&](RecordForm& w) {
        ui::Grid& grid = w.Host.SomeMR2(C(kRelated));
        const int column = grid.ColumnNumber(QString::number(kText));
        const int last = grid.PositionOfIndex(FindGridRowByRecordId(grid, linked.back()));
        ASSERT_GT(last, grid.BottomVisiblePosition()) << "the last row starts out of view";
        // The row is already there with its record ID, which is how it was found above, but its
        // cells are empty until it comes into view.
        EXPECT_EQ(uitest::CellText(grid, last, column), "");
        uitest::ScrollGridTo(grid, last);
        EXPECT_EQ(uitest::CellText(grid, last, column), "R39");
    });
}

// The command of a list's cell in the window opens the cell's menu just below the cell.
TEST_F(RecordWindowsTest, TheCellCommandOfAListInTheWindowOpensItsMenuBelowTheCell)
{
    PopupMenuWindow popups;
    // The form with the button replaces formID_ before the record and the list are made, since
    // both are built on it.
    formID_ =
        MakeForm({formtest::El(kText, 2, "Name", 100, 100, 2500, 400),
                  formtest::El(kButton, 3, "Ref", 100, 600, 2500, 400, formtest::Pars({{"doing", "5"}}))});
    const int32_t a = Rec("Ada");
    const int32_t host = ListHost({a}, kButton);
    QString shown;
    QPoint shownAt, expected;
    // The chooser notes which menu was asked for and where. Returning null means that nothing was
    // picked, so no command runs.
    ui::SetPopupChooser([&](ui::Menu& menu, const QPoint& at) -> ui::Menu* {
        shown = menu.Name();
        shownAt = at;
        return nullptr;
    });
    OpenAndRun({host}, host, QString(), [&](RecordForm& w) {
        ui::Grid& grid = w.Host.SomeMR2(C(kRelated));
        const int column = grid.ColumnNumber(QString::number(kButton));
        const int row = FindGridRowByRecordId(grid, a);
        ASSERT_GT(column, 0);
        const int position = grid.PositionOfIndex(row);
        uitest::ClickCell(grid, position, column);
        // The user presses the button at the right end of the cell.
        QTableView* view = grid.View();
        // The grid counts its columns from 1 and the view's model from 0, hence the column less
        // one. The row needs a conversion as well, from display position to the view's row.
        const QRect cell =
            view->visualRect(view->model()->index(grid.ViewRowOfPosition(position), column - 1));
        // The menu is expected one pixel below the cell's lower left corner, in screen
        // coordinates, because that is what the chooser receives.
        expected = view->viewport()->mapToGlobal(cell.bottomLeft() + QPoint(0, 1));
        // The point lies 5 pixels in from the right edge. It is moved from the viewport to the
        // whole view, as headers shift the two against each other, and then turned into twips for
        // the click.
        const QPoint at = view->viewport()->mapTo(view, QPoint(cell.right() - 5, cell.center().y()));
        uitest::ClickAt(grid, ui::PixelsToTwipsX(at.x()), ui::PixelsToTwipsY(at.y()));
    });
    // The chooser refers to this test's locals, so it is removed before the results are looked at.
    ui::SetPopupChooser(nullptr);
    EXPECT_EQ(shown, "mnuElPopup");
    EXPECT_LE((shownAt - expected).manhattanLength(), 2)
        << shownAt.x() << "," << shownAt.y() << " for " << expected.x() << "," << expected.y();
}

// A name typed into a related record's cell goes into that record; leaving the window
// confirms it, and a check it fails keeps the window open on the cell.
TEST_F(RecordWindowsTest, ARelatedRecordEditedInItsCellIsStoredWhenTheWindowIsLeft)
{
    QStringList messages;
    const int32_t answer = kMsgOk;
    NoteMessageBoxes(messages, answer);
    const int32_t a = Rec("Ada");
    const int32_t b = Rec("Bob");
    // Noted before ListHost makes a second form, because the mandatory mark set below belongs on
    // the Name field of the related records' form.
    const int32_t relatedForm = formIndex_;
    const int32_t host = ListHost({a, b});
    Model().Forms[relatedForm].Elements[0].Params = formtest::Pars({{"sys_mandatory", "2"}});
    struct Case {
        const char* typed;
        bool leaves;  // the window closes on OK
    } cases[] = {{"", false}, {"Adele", true}};
    // Both cases run in one window, so the refused one has to come first: the empty name keeps the
    // window open, then "Adele" lets OK close it.
    OpenAndRun({host}, host, QString(), [&](RecordForm& w) {
        ui::Grid& grid = w.Host.SomeMR2(C(kRelated));
        const int column = grid.ColumnNumber(QString::number(kText));
        ASSERT_GT(column, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            const int p = grid.PositionOfIndex(FindGridRowByRecordId(grid, a));
            ASSERT_TRUE(uitest::TypeIntoCell(grid, p, column, QString::fromLatin1(c.typed)));
            EXPECT_EQ(GridEdit().GridEditRecord.ID, a);
            uitest::Click(w.OkButt);
            EXPECT_EQ(w.Visible(), !c.leaves);
            // The check put the editor back on the failing cell.
            uitest::Pump();
            // The events are handled first, so that a reopened editor is there to be closed;
            // otherwise it could still be open when the next case starts typing.
            grid.SetEditMode(false);
        }
    });
    EXPECT_EQ(messages.size(), 1) << "the mandatory field was named once";
    EXPECT_EQ(GridEdit().GridEditRecord.ID, 0);
    EXPECT_EQ(FindCachedRecord(a), -1);
    ResetRecordStore();
    // Bob was listed but not edited, and is read back to show that the edit touched no other
    // record.
    for (const auto& [id, name] : {std::pair{a, "Adele"}, {b, "Bob"}}) {
        RecordData back;
        neLoadZqRec(id, back, true, false);
        EXPECT_EQ(zqGetData(back, kText), name);
    }
}

// Moving the focus out of the list ends its cell edit: the related record is confirmed and let
// go, and one that fails its check keeps the focus in the list and stays in its edit.
TEST_F(RecordWindowsTest, LeavingTheListEndsItsCellEditUnlessTheRecordFailsItsCheck)
{
    QStringList messages;
    const int32_t answer = kMsgOk;
    NoteMessageBoxes(messages, answer);
    const int32_t a = Rec("Ada");
    const int32_t relatedForm = formIndex_;
    const int32_t host = ListHost({a});
    Model().Forms[relatedForm].Elements[0].Params = formtest::Pars({{"sys_mandatory", "2"}});
    struct Case {
        const char* typed;
        bool ended;
    } cases[] = {{"", false}, {"Adele", true}};
    OpenAndRun({host}, host, QString(), [&](RecordForm& w) {
        ui::Grid& grid = w.Host.SomeMR2(C(kRelated));
        const int column = grid.ColumnNumber(QString::number(kText));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // Each round counts its own messages: one for the empty name, none for "Adele".
            messages.clear();
            const int p = grid.PositionOfIndex(FindGridRowByRecordId(grid, a));
            ASSERT_TRUE(uitest::TypeIntoCell(grid, p, column, QString::fromLatin1(c.typed)));
            // The Name box of the window's own record takes the focus, so the list loses it
            // without a button being pressed.
            uitest::Focus(w.Host.SomeText(C(kText)));
            uitest::Pump();
            // When the check fails, the edit keeps holding record a, so the typed value can still
            // be corrected in the cell. When it passes, the ID goes back to 0.
            EXPECT_EQ(GridEdit().GridEditRecord.ID, c.ended ? 0 : a);
            EXPECT_EQ(messages.size(), c.ended ? 0 : 1);
            grid.SetEditMode(false);
        }
        EXPECT_FALSE(uitest::Capture(w, "record_window_list_cell").isEmpty());
    });
    ResetRecordStore();
    RecordData back;
    neLoadZqRec(a, back, true, false);
    EXPECT_EQ(zqGetData(back, kText), "Adele");
}

// A window unloaded while a cell edit of its list is pending leaves nothing behind.
TEST_F(RecordWindowsTest, AnUnloadedWindowLetsGoOfTheCellEditOfItsList)
{
    const int32_t a = Rec("Ada");
    const int32_t host = ListHost({a});
    OpenAndRun({host}, host, QString(), [&](RecordForm& w) {
        ui::Grid& grid = w.Host.SomeMR2(C(kRelated));
        const int p = grid.PositionOfIndex(FindGridRowByRecordId(grid, a));
        ASSERT_TRUE(uitest::TypeIntoCell(grid, p, grid.ColumnNumber(QString::number(kText)), "Adele"));
        // The pending edit keeps the address of a grid that belongs to the window. Once the window
        // is unloaded, that address would point to nothing.
        ASSERT_EQ(GridEdit().GridEditGrid, &grid);
        // The window goes while the edit is still open, with neither OK nor a change of focus to
        // end it first, so the unloading has to clear the edit and let go of the record.
        w.Unload();
    });
    EXPECT_EQ(GridEdit().GridEditGrid, nullptr);
    EXPECT_EQ(GridEdit().GridEditRecord.ID, 0);
    EXPECT_EQ(FindCachedRecord(a), -1);
}

}  // namespace
