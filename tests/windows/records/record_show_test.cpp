/*
 * Shows records on a laid out form and checks that the controls, the record in the model, the
 * saved file and the history agree. Most tests make the form, create a record for it and call
 * Show, then read the controls through the host, where C turns a field ID into the index of its
 * control. Values also go the other way, from typing into the record and through the file. The
 * form must exist before its records, since they are created with its ID. The history and the
 * rendering state are shared by the program, so they are reset around each test.
 */
#include "windows/records/record_show_fixture.h"

#include "platform/uitest/ui_driver.h"
#include "data/field_text.h"
#include "windows/render/element_fill.h"
#include "data/condition_builders.h"
#include "data/script_variables.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_store.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace recordtest;

namespace {

TEST_F(RecordShowTest, EveryKindShowsTheRecordsValue)
{
    const int32_t formID = MakeForm();
    // Fields left out here, such as the password, must show as empty. The colour has a trailing
    // space on purpose: it has to match the entry "green" all the same.
    const int32_t id = NewRecord(folder_,
                                 {{kText, "Ada"},
                                  {kNumber, "42"},
                                  {kButton, "shown text"},
                                  {kCombo, "green "},
                                  {kFlag, "1"},
                                  {kMemo, "line one\r\nline two"},
                                  {kList, "x\r\nz"},
                                  {kRich, QStringLiteral("plain")}},
                                 formID);
    ASSERT_TRUE(Show(id));
    FormHost& h = Host();
    EXPECT_EQ(Model().RecordNow.ID, id);
    EXPECT_EQ(h.FormRecordID, id);
    EXPECT_EQ(h.FormFormI, formIndex_);

    // The controls are read while this table is built, so it has to stand after Show. Numbers and
    // selections are turned into text to share one comparison.
    struct Case {
        const char* what;
        QString shown;
        QString expected;
    } cases[] = {
        {"text", h.SomeText(C(kText)).Text(), "Ada"},
        {"number", h.SomeText(C(kNumber)).Text(), "42"},
        {"button", h.SomeButt(C(kButton)).Tag(), "shown text"},
        {"combo (trimmed match)", h.SomeCombo(C(kCombo)).Text(), "green"},
        {"flag", QString::number(h.SomeFlag(C(kFlag)).Value()), "1"},
        {"memo", h.SomeTextM(C(kMemo)).Text(), "line one\r\nline two"},
        {"list x", QString::number(h.SomeP(C(kList)).Selected(0)), "1"},
        {"list y", QString::number(h.SomeP(C(kList)).Selected(1)), "0"},
        {"list z", QString::number(h.SomeP(C(kList)).Selected(2)), "1"},
        {"rich text", h.SomeRTF(C(kRich)).Text().trimmed(), "plain"},
        {"empty password", h.SomeText(C(kPassword)).Text(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.what;
    // The combo found its entry: the list did not grow.
    EXPECT_EQ(h.SomeCombo(C(kCombo)).ListCount(), 3);
    // Every control of the form shows and, at full control, may be changed, except the
    // calculated field that is kept as it was calculated.
    struct State {
        int32_t field;
        ui::Control* control;
        bool editable;
    } states[] = {
        {kText, &h.SomeText(C(kText)), true},  {kCombo, &h.SomeCombo(C(kCombo)), true},
        {kFlag, &h.SomeFlag(C(kFlag)), true},  {kMemo, &h.SomeTextM(C(kMemo)), true},
        {kList, &h.SomeP(C(kList)), true},     {kAction, &h.SomeRB(C(kAction)), true},
        {kCalc, &h.SomeText(C(kCalc)), false},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.field);
        EXPECT_TRUE(s.control->Visible());
        EXPECT_TRUE(s.control->Enabled());
        // Only text boxes have a locked state to compare. The other controls are checked for being
        // visible and enabled alone.
        if (auto* box = dynamic_cast<ui::TextBox*>(s.control)) {
            EXPECT_EQ(box->Locked(), !s.editable);
        }
    }
    // The history holds the record; the folder remembers it.
    EXPECT_EQ(RecordShow().RecordHistory[static_cast<size_t>(RecordShow().RecordHistoryPos)], id);
    // Kept as parameter text with the folder's ID as the key and the record's ID as the value.
    EXPECT_EQ(GetPar(RecordShow().LastRecordByRoot, QString::number(folder_)), QString::number(id));
    uitest::Capture(*window_, QStringLiteral("record_every_kind"));
}

TEST_F(RecordShowTest, TypedValuesAreInTheRecordOnceItIsSavedAndReadAgain)
{
    const int32_t formID = MakeForm();
    const int32_t id = NewRecord(folder_, {{kText, "old"}, {kNumber, "1"}}, formID);
    ASSERT_TRUE(Show(id));
    FormHost& h = Host();
    uitest::Focus(h.SomeText(C(kText)));
    // The box is emptied first, so the typed text replaces "old" and is not added to it.
    h.SomeText(C(kText)).SetText(QString());
    uitest::Type(h.SomeText(C(kText)), QStringLiteral("new name"));
    uitest::Focus(h.SomeText(C(kNumber)));
    h.SomeText(C(kNumber)).SetText(QString());
    // Typed with a comma, and expected with a point both on the screen and in the file. The check
    // comes after the focus has moved on from the box.
    uitest::Type(h.SomeText(C(kNumber)), QStringLiteral("1,5"));
    uitest::Focus(h.SomeTextM(C(kMemo)));
    uitest::Type(h.SomeTextM(C(kMemo)), QStringLiteral("memo"));
    uitest::Click(h.SomeFlag(C(kFlag)));
    uitest::ChooseItem(h.SomeCombo(C(kCombo)), 2);
    // The entry's text is read from the control, so the test does not depend on how the list is
    // sorted.
    const QString chosen = h.SomeCombo(C(kCombo)).List(2);
    // Typing stores at once, in the shown record.
    EXPECT_EQ(zqGetData(Model().RecordNow, kText), "new name");
    EXPECT_EQ(h.SomeText(C(kNumber)).Text(), "1.5");
    // Lets the record go, which saves it, and resets the store before loading, so the values below
    // come from the file and not from memory.
    const RecordData back = SaveAndReadBack(id);
    RecordData r = back;
    EXPECT_EQ(zqGetData(r, kText), "new name");
    EXPECT_EQ(zqGetData(r, kNumber), "1.5");
    EXPECT_EQ(zqGetData(r, kMemo), "memo");
    EXPECT_EQ(zqGetData(r, kFlag), "1");
    EXPECT_EQ(zqGetData(r, kCombo), chosen);
}

TEST_F(RecordShowTest, FillingTheFormStoresNothing)
{
    const int32_t formID = MakeForm();
    const int32_t id = NewRecord(folder_, {{kText, "kept"}}, formID);
    ASSERT_TRUE(Show(id));
    // Filling the controls must not count as an edit, or merely looking at a record would save it.
    EXPECT_FALSE(IsRecordChanged(Model().RecordNow));
    // The program's own writes into the controls raise their change events; none stores.
    {
        // Marks the writes as the program's own until the block ends. Typing into the same
        // controls without it stores at once, as the test above shows.
        InternalChangeScope quiet;
        Host().SomeText(C(kText)).SetText(QStringLiteral("zz"));
        Host().SomeTextM(C(kMemo)).SetText(QStringLiteral("zz"));
        Host().SomeFlag(C(kFlag)).SetValue(1);
        Host().SomeCombo(C(kCombo)).SetListIndex(0);
    }
    // Only the text had a value before; the other three must still be empty, not "zz" or 1.
    for (const int32_t field : {kText, kMemo, kFlag, kCombo})
        EXPECT_EQ(zqGetData(Model().RecordNow, field), field == kText ? "kept" : "") << field;
}

TEST_F(RecordShowTest, RecordsThatCannotBeShown)
{
    const int32_t formID = MakeForm();
    const int32_t id = NewRecord(folder_, {{kText, "a"}}, formID);
    ASSERT_TRUE(Show(id));
    // Below 4 is no record: refused, nothing changes.
    EXPECT_FALSE(Show(3));
    // The record shown before stays current, and the refusal is silent, unlike the one for an ID
    // that merely cannot be found.
    EXPECT_EQ(Model().RecordNow.ID, id);
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(RecordShowTest, AnUnavailableRecordCountsAsShown)
{
    MakeForm();
    // Cleared so that the count below covers this one Show.
    messages_.clear();
    // The answer is true although no record appears: the request was dealt with by a message that
    // ends with the ID. Only an ID that can be no record gives false.
    EXPECT_TRUE(Show(9999));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].endsWith(QLatin1String("9999")));
    EXPECT_NE(Model().RecordNow.ID, 9999);
}

// A record shown for the first time is read once for both its values and whether it may be
// shown; an element that is no record (its folder) is still refused, not read as one.
TEST_F(RecordShowTest, AFirstShowReadsTheRecordAndRefusesAnElementThatIsNone)
{
    const int32_t formID = MakeForm();
    const int32_t id = NewRecord(folder_, {{kText, "Ada"}, {kMemo, "two\r\nlines"}}, formID);
    // Creating the record may leave its packed form and its visibility in memory. Both are
    // dropped, so Show has to read the record anew.
    ForgetPackedRecord(id);
    ClearRecordVisibility();
    ASSERT_TRUE(Show(id));
    EXPECT_EQ(Model().RecordNow.ID, id);
    EXPECT_EQ(Host().SomeText(C(kText)).Text(), "Ada");
    EXPECT_EQ(Host().SomeTextM(C(kMemo)).Text(), "two\r\nlines");
    // The reading also settled that this is a record that may be shown.
    EXPECT_EQ(RecordInfoOf(id), 1);
    messages_.clear();
    // A folder's ID is large enough to pass the first check, so it has to be refused by what the
    // element is. The user gets the same kind of message as for a missing record.
    EXPECT_TRUE(Show(folder_));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].endsWith(QString::number(folder_)));
    EXPECT_NE(Model().RecordNow.ID, folder_);
    EXPECT_NE(RecordInfoOf(folder_), 1);
}

TEST(RecordHistory, KeepsTheLast64AndDropsTheForwardHistory)
{
    // This test has no fixture, so it resets the shared history itself, here and again at its end.
    ResetRecordShow();
    // The 63 IDs from 100 to 162 fill positions 1 to 63, since the first push goes to position 1.
    // Position 0 keeps its 0 and is used only once the list is full.
    for (int32_t id = 100; id < 163; ++id)
        PushRecordHistory(id);
    RecordShowState& s = RecordShow();
    EXPECT_EQ(s.RecordHistoryPos, 63);
    EXPECT_EQ(s.RecordHistory[63], 162);
    EXPECT_EQ(s.RecordHistory[0], 0);
    // The same record again is no new entry.
    PushRecordHistory(162);
    EXPECT_EQ(s.RecordHistory[0], 0);
    // Full: the oldest goes, the position stays at the end.
    PushRecordHistory(500);
    // Everything moved down by one: 100 went from position 1 to 0, 162 from 63 to 62, and 500 took
    // the end.
    EXPECT_EQ(s.RecordHistoryPos, 63);
    EXPECT_EQ(s.RecordHistory[63], 500);
    EXPECT_EQ(s.RecordHistory[0], 100);
    EXPECT_EQ(s.RecordHistory[62], 162);
    // Stepping back and showing another drops what lay ahead.
    s.RecordHistoryPos = 10;
    // From position 10 the new record goes to 11, and positions 12 to 63 are set to 0. The first
    // and the last of them are checked, so a clearing that stops early is noticed.
    PushRecordHistory(700);
    EXPECT_EQ(s.RecordHistoryPos, 11);
    EXPECT_EQ(s.RecordHistory[11], 700);
    EXPECT_EQ(s.RecordHistory[12], 0);
    EXPECT_EQ(s.RecordHistory[63], 0);
    ResetRecordShow();
}

TEST_F(RecordShowTest, ValuesByKindAndSettings)
{
    // A case is a form with a single element, so its control has index 0. The value is stored
    // under field 20, the ID that all these elements share, and shown reads the control after
    // Show.
    struct Case {
        const char* what;
        ElementDef element;
        QString value;
        std::function<QString(FormHost&)> shown;
        QString expected;
    };
    // The combo results join the text and the number of entries: "a2" is the first entry of an
    // unchanged list of two, while "zz3" means the unknown value was added as a third.
    const std::vector<Case> cases = {
        {"combo with base_on takes the first entry",
         El(20, 4, "C", 0, 0, 2000, 300, Pars({{"liststr", "a\r\nb"}, {"list_sort", "2"}, {"base_on", "1"}})),
         "zz",
         [](FormHost& h) { return h.SomeCombo(0).Text() + QString::number(h.SomeCombo(0).ListCount()); },
         "a2"},
        {"combo without base_on appends the value",
         El(20, 4, "C", 0, 0, 2000, 300, Pars({{"liststr", "a\r\nb"}, {"list_sort", "2"}})), "zz",
         [](FormHost& h) { return h.SomeCombo(0).Text() + QString::number(h.SomeCombo(0).ListCount()); },
         "zz3"},
        {"flag -1 is clear", El(20, 5, "F"), "-1",
         [](FormHost& h) { return QString::number(h.SomeFlag(0).Value()); }, "0"},
        {"flag true is clear", El(20, 5, "F"), "true",
         [](FormHost& h) { return QString::number(h.SomeFlag(0).Value()); }, "0"},
        {"rich text after character 8", El(20, 13, "R"),
         QStringLiteral("hidden") + QChar(8) + "{\\rtf1 shown}",
         [](FormHost& h) { return h.SomeRTF(0).Text().trimmed(); }, "shown"},
        {"a rich part that cannot be read shows the plain part", El(20, 13, "R"),
         QStringLiteral("plain") + QChar(8) + "not rtf",
         [](FormHost& h) { return h.SomeRTF(0).Text().trimmed(); }, "plain"},
        {"stray table cells, each a table in the one before, show the plain part", El(20, 13, "R"),
         QStringLiteral("plain") + QChar(8) + "<html>" + QStringLiteral("<td>cell</tr>").repeated(24),
         [](FormHost& h) { return h.SomeRTF(0).Text().trimmed(); }, "plain"},
        {"button doing 6 without value",
         El(20, 3, "B", 0, 0, 2000, 300, Pars({{"doing", "6"}, {"noval_text", "-"}})), "0",
         [](FormHost& h) { return h.SomeButt(0).Tag(); }, "-"},
        {"button doing 6 with value",
         El(20, 3, "B", 0, 0, 2000, 300, Pars({{"doing", "6"}, {"noval_text", "-"}})), "2",
         [](FormHost& h) {
             // The expected text depends on the field's own formatting, so a match is turned into
             // a fixed word. On a mismatch the tag itself is returned and appears in the failure.
             return h.SomeButt(0).Tag() == GetFieldText(Model().RecordNow, 20, false, false, QString())
                        ? QStringLiteral("display text")
                        : h.SomeButt(0).Tag();
         },
         "display text"},
        {"button doing 7 empty", El(20, 3, "B", 0, 0, 2000, 300, Pars({{"doing", "7"}, {"noval_text", "-"}})),
         "", [](FormHost& h) { return h.SomeButt(0).Tag(); }, "-"},
        {"list line matching nothing",
         El(20, 7, "L", 0, 0, 2000, 900, Pars({{"liststr", "a\r\nb"}, {"list_sort", "2"}})), "q\r\nb",
         [](FormHost& h) {
             // One digit for each line: "q" matches nothing and is passed over, "b" selects the
             // second line, which gives "01".
             return QString::number(h.SomeP(0).Selected(0)) + QString::number(h.SomeP(0).Selected(1));
         },
         "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty model, so forms and records of earlier cases cannot
        // affect the control's index or the value.
        Restart(3);
        const int32_t formID = MakeForm({c.element});
        const int32_t id = NewRecord(folder_, {{20, c.value}}, formID);
        ASSERT_TRUE(Show(id));
        EXPECT_EQ(c.shown(Host()), c.expected);
        // The record and the window are let go before the next Restart clears the model they
        // belong to.
        Leave();
    }
}

TEST_F(RecordShowTest, ElementsOfMixedKindsInAnyOrderEachShowTheirOwnValue)
{
    // Kinds alternate, with a picture between them.
    const int32_t formID = MakeForm({
        El(31, 2, "T1", 0, 0),
        El(32, 5, "F1", 0, 400),
        El(33, 2, "T2", 0, 800),
        El(34, 4, "C1", 0, 1200, 2000, 300, Pars({{"liststr", "a\r\nb"}, {"list_sort", "2"}})),
        El(35, 0, "P1", 0, 1600),
        El(36, 2, "T3", 0, 2400),
        El(37, 5, "F2", 0, 2800),
        El(38, 6, "M1", 0, 3200),
        El(39, 2, "T4", 0, 3600),
    });
    // The two records fill different fields: the first leaves the flag 37 empty, the second leaves
    // 32, 36 and 38 empty. A value put into the wrong control, or left there, changes the joined
    // text.
    const int32_t first = NewRecord(
        folder_, {{31, "one"}, {32, "1"}, {33, "two"}, {34, "b"}, {36, "three"}, {38, "memo"}, {39, "four"}},
        formID);
    const int32_t second =
        NewRecord(folder_, {{31, "uno"}, {33, "dos"}, {34, "a"}, {37, "1"}, {39, "cuatro"}}, formID);
    struct Case {
        int32_t record;
        QString shown;
    };
    // Joins the controls in the order of the fields. The picture, field 35, has no text and is
    // left out, so eight parts remain.
    auto shown = [this] {
        FormHost& h = Host();
        return QStringList{h.SomeText(C(31)).Text(),  QString::number(h.SomeFlag(C(32)).Value()),
                           h.SomeText(C(33)).Text(),  h.SomeCombo(C(34)).Text(),
                           h.SomeText(C(36)).Text(),  QString::number(h.SomeFlag(C(37)).Value()),
                           h.SomeTextM(C(38)).Text(), h.SomeText(C(39)).Text()}
            .join(QLatin1Char('|'));
    };
    // The first record comes back at the end, so blanks have to clear in both directions: "three"
    // and "memo" must vanish for the second record and return, and the flag 37 must go off again.
    const Case cases[] = {
        {first, "one|1|two|b|three|0|memo|four"},
        {second, "uno|0|dos|a||1||cuatro"},
        {first, "one|1|two|b|three|0|memo|four"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        ASSERT_TRUE(Show(c.record));
        EXPECT_EQ(shown(), c.shown);
    }
    uitest::Capture(*window_, QStringLiteral("record_mixed_kinds"));
}

TEST_F(RecordShowTest, AHostShowingAnotherRecordIsNotFilled)
{
    const int32_t formID = MakeForm();
    const int32_t id = NewRecord(folder_, {{kText, "one"}}, formID);
    const int32_t other = NewRecord(folder_, {{kText, "two"}}, formID);
    ASSERT_TRUE(Show(id));
    // Loaded beside the shown record, without becoming the current one.
    RecordData r;
    neLoadZqRec(other, r, false, true);
    // The host still names the first record as the one it shows, so values of another must not
    // reach its controls, even though both use the same form.
    SetControlsFromRecord(Host(), r, static_cast<int16_t>(formIndex_), kText);
    EXPECT_EQ(Host().SomeText(C(kText)).Text(), "one");
}

TEST_F(RecordShowTest, ShowingTheRecordAgainAppliesTheElementRulesAgain)
{
    // The name box shows while the script variable "mode" is "on".
    RuleCondition byVariable = Cond(kCondVariableField, 3, "1on");
    // The condition finds its variable by this name, which must be the one declared in
    // GlobalVarNames.
    byVariable.FieldText = QStringLiteral("mode");
    // A global variable, so that the record's rules read it without a script's context.
    Model().DatabaseNow.GlobalVarNames = QStringLiteral("mode");
    ActionContext script;
    SetVariable(script, QStringLiteral("mode"), QStringLiteral("off"));
    // The form is made first because the rule's conditions are built with its ID. The rule is put
    // on the element before any record is shown, so the first Show already applies it.
    const int32_t formID = MakeForm();
    Def(kText).Params =
        Pars({{"visible_i", "2"}, {"visible_rule", ConditionsToString(ListOfForm(formID, {byVariable}))}});
    const int32_t id = NewRecord(folder_, {{kText, "Ada"}}, formID);
    ASSERT_TRUE(Show(id));
    EXPECT_FALSE(Host().SomeText(C(kText)).Visible());
    // A script changes the variable and shows the current record again.
    SetVariable(script, QStringLiteral("mode"), QStringLiteral("on"));
    // The record has not changed, only the variable. Showing the same ID again must still work out
    // the visibility anew.
    ASSERT_TRUE(frSetRecord(id, true, false, true));
    EXPECT_TRUE(Host().SomeText(C(kText)).Visible());
    // Back to off, to prove that showing again can hide the box as well as bring it up.
    SetVariable(script, QStringLiteral("mode"), QStringLiteral("off"));
    ASSERT_TRUE(frSetRecord(id, true, false, true));
    EXPECT_FALSE(Host().SomeText(C(kText)).Visible());
}

}  // namespace
