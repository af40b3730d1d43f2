/*
 * Checks what happens to a changed record before it is saved, and when an element's event runs.
 * CheckRecordBeforeSave answers whether saving may go on, shows its messages through the fixture's
 * list and leaves the failing element and record in module state. That state outlives a call, so
 * the fixture resets it around the tests.
 */
#include "render/field_events.h"

#include "common/number_text_helpers.h"
#include "data/field_checks.h"
#include "render/element_controls.h"
#include "render/form_fixture.h"
#include "startup/text_table.h"

#include <gtest/gtest.h>

using namespace formtest;

namespace {

QString ParsOf(const std::vector<std::pair<const char*, QString>>& pairs)
{
    // Like Pars, but usable with pairs held in a table; no pairs give an empty text.
    QString p;
    for (const auto& [k, v] : pairs)
        SetPar(p, QString::fromLatin1(k), v);
    return p;
}

struct RecordChecks : FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        ResetFieldCheckState();
        ResetRecordCheckState();
        ResetGridRowEditHooks();
        // The expected messages come from this table through GetText, so a failed load stops the
        // test before its body runs.
        ASSERT_TRUE(txtLoad(QString(ZYM_PROGRAM_DIR) + "/Texts/main_eng.txt", 0));
    }
    void TearDown() override
    {
        // The grid test's hook captures a local variable by reference. Left installed, it would
        // refer to a variable that no longer exists.
        ResetGridRowEditHooks();
        ResetFieldCheckState();
        FormTest::TearDown();
    }
    // A changed record of a form whose fields have the given options.
    RecordData Changed(int form)
    {
        RecordData r;
        // The same number is used for the unique mark, the host's record and the edited grid row
        // in the tests below.
        r.ID = 31;
        r.FormID = Model().Forms[form].ID;
        r.Changed = true;
        return r;
    }
    static QString Missing(const char* name)
    {
        return ReplaceStar(GetText(5330, 0), QString::fromLatin1(name));
    }
};

TEST_F(RecordChecks, MandatoryAndUniqueFieldsInListOrder)
{
    // The lists first and second hold the options of fields A and B; failed is the element ID
    // expected after the check, or -1 for none.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QString>> first, second;
        bool passes;
        QStringList messages;
        int32_t failed;
    };
    // A mandatory level of 1 only warns and lets the record pass, while 2 refuses it. The prefix
    // of each message shows which of the two happened.
    const QString warn = GetText(5320, 3) + " ";
    const QString fail = GetText(5320, 0) + " ";
    const std::vector<Case> cases = {
        {"two warnings",
         {{"sys_mandatory", "1"}},
         {{"sys_mandatory", "1"}},
         true,
         {warn + Missing("A"), warn + Missing("B")},
         -1},
        {"warning, then failure",
         {{"sys_mandatory", "1"}},
         {{"sys_mandatory", "2"}},
         false,
         {warn + Missing("A"), fail + Missing("B")},
         2},
        {"the first failure ends the check",
         {{"sys_mandatory", "2"}},
         {{"sys_mandatory", "1"}},
         false,
         {fail + Missing("A")},
         1},
        {"a marked duplicate",
         {{"sys_unique", "1"}},
         {},
         false,
         {fail + ReplaceStar(GetText(5330, 1), QStringLiteral("A"))},
         1},
        {"nothing asked", {}, {}, true, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty model and message list, or forms and messages of the case
        // before would mix in.
        ResetModelState();
        shown.clear();
        const int form = AddForm({El(1, 2, "A", 0, 0, 1200, 300, ParsOf(c.first)),
                                  El(2, 2, "B", 0, 400, 1200, 300, ParsOf(c.second))});
        // The mark for field 1 of record 31 is set in every case, so the cases without sys_unique
        // also show that a mark alone refuses nothing.
        SetPar(FieldCheckModule().UniqueViolations, UniqueMarkKey(31, 1), QStringLiteral("1"));
        HostWindow w;
        RecordData r = Changed(form);
        EXPECT_EQ(CheckRecordBeforeSave(w.Host, r), c.passes);
        EXPECT_EQ(QStringList(shown.begin(), shown.end()), c.messages);
        EXPECT_EQ(RecordCheckModule().FailedElementID, c.failed);
    }
}

TEST_F(RecordChecks, AnUnchangedRecordPassesWithoutAnyCheck)
{
    const int form = AddForm({El(1, 2, "A", 0, 0, 1200, 300, Pars({{"sys_mandatory", "2"}}))});
    HostWindow w;
    RecordData r = Changed(form);
    // The empty mandatory field would refuse this record if it were still marked as changed.
    r.Changed = false;
    EXPECT_TRUE(CheckRecordBeforeSave(w.Host, r));
    EXPECT_TRUE(shown.empty());
}

TEST_F(RecordChecks, TheFailingFieldGetsTheFocusWhenTheHostShowsTheRecord)
{
    const int form = AddForm({El(1, 2, "A", 0, 0, 1200, 300, Pars({{"sys_mandatory", "2"}}))});
    HostWindow w;
    w.Host.FormFormI = static_cast<int16_t>(form);
    w.Host.FormRecordID = 31;
    RecordData r = Changed(form);
    EXPECT_FALSE(CheckRecordBeforeSave(w.Host, r));
    EXPECT_EQ(RecordCheckModule().CheckFailedRecordID, 31);

    // Without this reset the 31 from the first check would still be there and hide whether the
    // second one set it.
    ResetRecordCheckState();
    // The host now shows another record, so the check still fails but no record is noted for the
    // focus.
    w.Host.FormRecordID = 32;
    EXPECT_FALSE(CheckRecordBeforeSave(w.Host, r));
    EXPECT_EQ(RecordCheckModule().CheckFailedRecordID, 0);
}

TEST_F(RecordChecks, AGridRowStopsOnlyOnTheFieldsItShows)
{
    const int form = AddForm({El(1, 2, "A", 0, 0, 1200, 300, Pars({{"sys_mandatory", "2"}}))});
    HostWindow w;
    w.Host.FormFormI = static_cast<int16_t>(form);
    w.Host.FormRecordID = 31;
    bool shows = false;
    GridRowEditCalls().EditedRecordID = [] { return 31; };
    // Captures shows by reference, so setting it to true later changes the answer without
    // installing the hook again. While it is false, the empty mandatory field 1 does not stop the
    // row.
    GridRowEditCalls().GridShowsField = [&](int32_t field) { return shows && field == 1; };
    RecordData r = Changed(form);
    EXPECT_TRUE(CheckRecordBeforeSave(w.Host, r));
    shows = true;
    EXPECT_FALSE(CheckRecordBeforeSave(w.Host, r));
    // The grid keeps the focus: none is moved to the form.
    EXPECT_EQ(RecordCheckModule().CheckFailedRecordID, 0);
}

TEST_F(RecordChecks, ElementEventsRunForOneAndMinusOne)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1", true}, {"-1", true}, {"2", false}, {"", false}};
    for (const auto& [use, runs] : cases) {
        SCOPED_TRACE(use);
        ResetModelState();
        const int form =
            AddForm({El(4, 8, "B", 0, 0, 1200, 300,
                        Pars({{"onevent_use3", QString::fromLatin1(use)}, {"onevent3", "no action"}}))});
        HostWindow w;
        w.Host.FormFormI = static_cast<int16_t>(form);
        RecordData r = Changed(form);
        EXPECT_EQ(RunElementOnEvent(w.Host, r, 4, 3, QString()), runs);
        // Event 2 has no keys on this element, so it does not run whatever event 3 is set to.
        EXPECT_FALSE(RunElementOnEvent(w.Host, r, 4, 2, QString()));
    }
}

}  // namespace
