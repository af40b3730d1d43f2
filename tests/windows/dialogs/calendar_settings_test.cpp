// The calendar settings of a calendar folder in the folder properties: what is read and
// written back, the record type and fields picked from the first record of the source, and a
// folder saved without a record type.
#include "record_db_window_fixture.h"
#include "prepared_options.h"

#include "actions/action_hooks.h"
#include "actions/param_prompts.h"
#include "data/folder_commands.h"
#include "windows/dialogs/options/calendar_settings.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/model/element_kinds.h"
#include "engine/engine_hooks.h"

namespace {

// Form 7 "Meeting": a title, two dates and two times, a label; form 9 "Note": two plain
// texts; form 11 hidden.
class CalendarSettingsTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the forms and hooks below are laid over
        // the state it leaves.
        RecordDbWindowTest::SetUp();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 3;
        // One element of a form. The type is stored as the "ttype" parameter, where 3 marks the
        // date fields and 4 the time fields of these forms.
        struct Field {
            int32_t id;
            int16_t kind;
            int type;
            const char* name;
        };
        const std::vector<std::vector<Field>> fields = {
            {{1, kElementText, 0, "Title"},
             {2, kElementText, 3, "Day"},
             {3, kElementText, 4, "From"},
             {4, kElementText, 3, "Until"},
             {5, kElementText, 4, "To"},
             {6, kElementLabel, 0, "Heading"}},
            {{11, kElementText, 0, "Head"}, {12, kElementText, 0, "Body"}},
            {{21, kElementText, 3, "When"}}};
        const char* names[] = {"Meeting", "Note", "Secret"};
        for (int i = 0; i < 3; ++i) {
            FormDef& f = m.Forms[i];
            // The IDs become 7, 9 and 11, so an ID can never be mistaken for a position in Forms.
            f.ID = 7 + 2 * i;
            f.Name = QString::fromLatin1(names[i]);
            f.Elements.clear();
            for (const Field& d : fields[size_t(i)]) {
                ElementDef e;
                e.ID = d.id;
                e.Kind = d.kind;
                e.Name = QString::fromLatin1(d.name);
                SetPar(e.Params, QStringLiteral("ttype"), QString::number(d.type));
                f.Elements.push_back(e);
            }
            // ElementCount is kept beside the list and has to match its size, so it is set after
            // the last element is added.
            f.ElementCount = static_cast<int16_t>(f.Elements.size());
        }
        m.Forms[0].TitleFieldID = 1;
        // The title of "Note" is its second field, 12. A subject of 12 therefore shows that the
        // title field was used and not simply the first text.
        m.Forms[1].TitleFieldID = 12;
        // The hidden form does have a date field, 21, so when it is passed over, the reason is
        // that it is hidden and not that it lacks dates.
        m.Forms[2].Hidden = 1;
        // These hooks stand in for the folder tree and the main window. They note the names and
        // IDs they are called with, so a test can check what was refreshed after a save.
        FolderCommandCalls().UpdateFolderTreeNode = [this](const RootData& r) { treeNames << r.Name; };
        EngineCalls().frSetRoot = [this](int32_t id, int32_t, bool) { shownAgain << id; };
        ActionCalls().ApplyCurrentRecordAccess = [] {};
        m.RecordNow.ID = -1;
        answers_.clear();
        // Each message box notes its text and takes the next prepared answer from the front of
        // answers_. Once the answers run out it says No, so an unexpected question accepts nothing
        // and still shows up in messages_.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            if (answers_.empty())
                return static_cast<int32_t>(kMsgNo);
            const int32_t a = answers_.front();
            answers_.erase(answers_.begin());
            return a;
        };
    }
    void TearDown() override
    {
        // The hooks set by the tests capture this fixture or a test's local values, so they are
        // reset before the fixture goes away.
        ResetFolderCommandHooks();
        ResetParamPromptHooks();
        RecordDbWindowTest::TearDown();
    }

    static QString Params(const QString& listed)
    {
        // Turns "a=1;b=2" into a parameter string. Just the first equals sign separates key from
        // value, so a value may contain further ones, but it cannot contain a semicolon.
        QString params;
        for (const QString& part : listed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            SetPar(params, part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
        return params;
    }
    // A calendar folder made current with the keys; its ID.
    int32_t MakeCalendar(const QString& listed)
    {
        // The folder is stored first and then loaded into RootNow, the current folder whose
        // settings the options form takes up.
        const int32_t id = NewFolder(Params(QStringLiteral("root_content_type=3;") + listed));
        LoadRootEl(id, Model().RootNow, 0, true);
        return id;
    }
    static QString StoredKey(int32_t id, const char* key)
    {
        // Reads the folder as stored and not RootNow, so a change that never got written is not
        // mistaken for a saved one.
        return GetPar(StoredFolder(id).Params, QString::fromLatin1(key));
    }

    QStringList treeNames;
    QList<int32_t> shownAgain;
    // Answers for the coming message boxes, used up from the front.
    std::vector<int32_t> answers_;
};

using Keys = std::vector<std::pair<const char*, const char*>>;

TEST_F(CalendarSettingsTest, StoredSettingsAreWrittenBackAsLoaded)
{
    struct Case {
        const char* name;
        const char* stored;
        Keys after;
    };
    // In the second case form 9 has no date field, so the start date falls back to its first
    // field, 11. In the third, start date 99 is not a field of form 7 and becomes 1, the first
    // field, although that is no date. The unknown time 98 and subject 97 are kept, while a time
    // scale of 7 becomes 0.
    const std::vector<Case> cases = {
        {"every key as it was",
         "xcal_form=7;xcal_recs=9 F 4;xcal_date1=4;xcal_time1=3;xcal_date2=2;xcal_time2=0;xcal_subject=4;"
         "xcal_body=|1|;xcal_body2=b2;xcal_showdates=1;xcal_hideviewswitch=1;xcal_defview=3;xcal_dragmove=1;"
         "xcal_dragresize=0;xcal_create=1;xcal_create_root=5;xcal_actright=2;xcal_actdouble=1;xcal_actdrag=1;"
         "xcal_timescale=30;xcal_actright_s=r;xcal_actdouble_s=d;xcal_actdrag_s=g",
         {{"xcal_form", "7"},        {"xcal_recs", "9 F 4"},       {"xcal_date1", "4"},
          {"xcal_time1", "3"},       {"xcal_date2", "2"},          {"xcal_time2", "0"},
          {"xcal_subject", "4"},     {"xcal_body", "|1|"},         {"xcal_body2", "b2"},
          {"xcal_showdates", "1"},   {"xcal_hideviewswitch", "1"}, {"xcal_defview", "3"},
          {"xcal_dragmove", "1"},    {"xcal_dragresize", "0"},     {"xcal_create", "1"},
          {"xcal_create_root", "5"}, {"xcal_actright", "2"},       {"xcal_actdouble", "1"},
          {"xcal_actdrag", "1"},     {"xcal_timescale", "30"},     {"xcal_actright_s", "r"},
          {"xcal_actdouble_s", "d"}, {"xcal_actdrag_s", "g"}}},
        {"missing keys are written with their empty values",
         "xcal_form=9",
         {{"xcal_date1", "11"},
          {"xcal_time1", "0"},
          {"xcal_subject", "0"},
          {"xcal_defview", "0"},
          {"xcal_timescale", "0"},
          {"xcal_showdates", "0"},
          {"xcal_create_root", "0"},
          {"xcal_recs", ""}}},
        {"values outside the lists stay, a gone start date becomes the first field",
         "xcal_form=7;xcal_date1=99;xcal_time1=98;xcal_subject=97;xcal_defview=7;xcal_actdouble=5;"
         "xcal_actdrag=2;xcal_timescale=7;xcal_showdates=2",
         {{"xcal_date1", "1"},
          {"xcal_time1", "98"},
          {"xcal_subject", "97"},
          {"xcal_defview", "7"},
          {"xcal_actdouble", "5"},
          {"xcal_actdrag", "2"},
          {"xcal_timescale", "0"},
          {"xcal_showdates", "2"}}},
    };
    for (const Case& c : cases) {
        const int32_t id = MakeCalendar(QString::fromLatin1(c.stored));
        messages_.clear();
        OptionsForm* f = PreparedOptions(4);
        EXPECT_EQ(f->MainTab.Count(), 1) << c.name;
        // The cases store a listed record type, so preparing the form has nothing to pick and must
        // not save. A "root_rectype" key in the stored folder would show that a save took place.
        EXPECT_FALSE(StoredFolder(id).Params.contains(QLatin1String("root_rectype")))
            << c.name << ": written before OK";
        f->OkButt_Click();
        // A message here would mean that a record type was asked for or found missing, though one
        // is stored.
        EXPECT_TRUE(messages_.isEmpty()) << c.name << ": " << messages_.join('|').toStdString();
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(StoredKey(id, key), QString::fromLatin1(value)) << c.name << ": " << key;
        // The form is unloaded so that the next case starts with a freshly prepared one.
        f->Unload();
    }
}

TEST_F(CalendarSettingsTest, TheRecordTypeIsPickedFromTheFirstRecordOfTheSource)
{
    // Records: a meeting in folder A, a note in folder B, nothing in folder C.
    const int32_t a = NewFolder(), b = NewFolder(), empty = NewFolder();
    // The last argument is the form ID of the record, and it is this ID that the settings should
    // pick up as the record type.
    AddListedRecord(a, {{1, QStringLiteral("Talk")}}, 7);
    AddListedRecord(b, {{11, QStringLiteral("Memo")}}, 9);
    struct Case {
        const char* name;
        QString stored;
        std::vector<int32_t> answers;
        int questions;  // 0 none, 3120 or 3240
        // A null value stands for the ID of folder A, which is not known until the test runs.
        Keys after;
    };
    // Form 7 has the date fields 2 and 4 and the time fields 3 and 5. The pick takes the last of
    // each, so start and end both become date 4 and time 5. For the note there is no date to find:
    // the start date falls back to the first field, 11, and the subject is the title field, 12.
    const std::vector<Case> cases = {
        {"a meeting: the last date and time fields, the title, the record's folder",
         QStringLiteral("xcal_recs=9 F %1").arg(a),
         {},
         0,
         {{"xcal_form", "7"},
          {"xcal_date1", "4"},
          {"xcal_date2", "4"},
          {"xcal_time1", "5"},
          {"xcal_time2", "5"},
          {"xcal_subject", "1"},
          {"xcal_create_root", nullptr}}},
        {"a stored type no longer listed is replaced without a question",
         QStringLiteral("xcal_form=11;xcal_recs=9 F %1").arg(a),
         {},
         0,
         {{"xcal_form", "7"}, {"xcal_subject", "1"}}},
        {"a note has no date field: asked, and the type stays",
         QStringLiteral("xcal_recs=9 F %1").arg(b),
         {kMsgNo},
         3240,
         {{"xcal_form", "9"}, {"xcal_date1", "11"}, {"xcal_time1", "0"}, {"xcal_subject", "12"}}},
        {"an empty source offers the first type, refused: no type",
         QStringLiteral("xcal_recs=9 F %1").arg(empty),
         {kMsgNo},
         3120,
         {{"xcal_form", ""}, {"xcal_date1", ""}}},
        {"an empty source offers the first type, accepted",
         QStringLiteral("xcal_recs=9 F %1").arg(empty),
         {kMsgYes},
         3120,
         {{"xcal_form", "7"}, {"xcal_date1", "4"}, {"xcal_subject", "1"}}},
        {"a source that is not a folder or a query picks nothing",
         QStringLiteral("xcal_recs=5 - v"),
         {},
         0,
         {{"xcal_form", ""}}},
    };
    for (const Case& c : cases) {
        QString params = Params(QStringLiteral("root_content_type=3"));
        for (const QString& part : c.stored.split(QLatin1Char(';')))
            SetPar(params, part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
        const int32_t id = NewFolder(params);
        LoadRootEl(id, Model().RootNow, 0, true);
        messages_.clear();
        // The answers must be in place before PreparedOptions, because the questions come up while
        // the form is being prepared.
        answers_ = c.answers;
        OptionsForm* f = PreparedOptions(4);
        // The pick is saved before the dialog shows, the folder with it.
        EXPECT_EQ(StoredFolder(id).Params.contains(QLatin1String("root_rectype")), true) << c.name;
        if (c.questions == 0) {
            EXPECT_TRUE(messages_.isEmpty()) << c.name << ": " << messages_.join('|').toStdString();
        } else {
            ASSERT_EQ(messages_.size(), 1) << c.name;
            // Just the first twelve characters are compared, since the message shown can differ
            // from the table text further on, where it names the record type.
            EXPECT_TRUE(messages_[0].startsWith(GetText(c.questions, 0).left(12))) << c.name;
        }
        // The stored keys are read before any button is pressed, so what they hold comes from the
        // automatic save and not from OK.
        for (const auto& [key, value] : c.after) {
            if (value)
                EXPECT_EQ(StoredKey(id, key), QString::fromLatin1(value)) << c.name << ": " << key;
            else
                EXPECT_EQ(StoredKey(id, key), QString::number(a)) << c.name << ": " << key;
        }
        // Cancel ends the case without a second save.
        f->CancelButt_Click();
        f->Unload();
    }
}

TEST_F(CalendarSettingsTest, ANoteWithoutDatesCanTakeItsRecordsFromAnotherSource)
{
    const int32_t meetings = NewFolder(), notes = NewFolder();
    AddListedRecord(meetings, {{1, QStringLiteral("Talk")}}, 7);
    AddListedRecord(notes, {{11, QStringLiteral("Memo")}}, 9);
    const int32_t id = MakeCalendar(QStringLiteral("xcal_recs=9 F %1").arg(notes));
    // The list prompt picks "ffff9" if it is offered and otherwise nothing. If that entry were not
    // in the list, the test would fail instead of going down another path.
    ParamPrompts().ChooseListEntry = [](const QStringList& keys, const QStringList&, const QString&,
                                        const QString&, const QString&) {
        return keys.contains("ffff9") ? QString("ffff9") : QString();
    };
    // The folder prompt then answers with the folder of meetings as the new source.
    ParamPrompts().SelectRoot = [meetings](int32_t) { return meetings; };
    answers_ = {kMsgYes};
    OptionsForm* f = PreparedOptions(4);
    // One question in all: after the source is changed, the type is picked again from the meeting
    // found there, and as form 7 has date fields nothing more is asked.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QLatin1String("Note")));
    // The new source replaces the stored one, and type, start date and folder for new records
    // follow from it: form 7, its last date field 4, and the folder of meetings.
    EXPECT_EQ(StoredKey(id, "xcal_recs"), QStringLiteral("9 F %1").arg(meetings));
    EXPECT_EQ(StoredKey(id, "xcal_form"), QStringLiteral("7"));
    EXPECT_EQ(StoredKey(id, "xcal_date1"), QStringLiteral("4"));
    EXPECT_EQ(StoredKey(id, "xcal_create_root"), QString::number(meetings));
    f->CancelButt_Click();
    f->Unload();
}

TEST_F(CalendarSettingsTest, AFolderWithoutACalendarTypeIsSavedAndTheUserTold)
{
    // A hidden form is not listed, so no type is chosen; the source offers nothing.
    const int32_t id = MakeCalendar(QStringLiteral("xcal_form=11;xcal_date1=21;root_block_add=1"));
    messages_.clear();
    OptionsForm* f = PreparedOptions(4);
    // The automatic apply wrote the folder and said nothing.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_EQ(StoredKey(id, "root_content_type"), QStringLiteral("3"));
    f->RootNamText.SetText(QStringLiteral("Diary"));
    f->RootInfText.SetText(QStringLiteral("dates"));
    // The automatic apply may have called the hooks already. The lists are emptied so that they
    // hold just what OK causes.
    treeNames.clear();
    shownAgain.clear();
    f->OkButt_Click();
    // The message comes from OK and does not hold up the save: the form closes, and it counts as
    // accepted, not cancelled.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(3121, 0));
    EXPECT_FALSE(f->Visible());
    EXPECT_FALSE(OptionsCancelled(*f));
    const RootData r = StoredFolder(id);
    EXPECT_EQ(r.Name, QStringLiteral("Diary"));
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("info")), QStringLiteral("dates"));
    // Without a chosen type the calendar keys are left as they were. Type 11 and date 21 survive,
    // and no "xcal_subject" appears, whereas a save with a type writes missing keys with their
    // empty values.
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("xcal_form")), QStringLiteral("11"));
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("xcal_date1")), QStringLiteral("21"));
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("root_block_add")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(r.Params, QStringLiteral("xcal_subject")), QString());
    // The tree entry is renamed once and the folder is shown again once, even though its calendar
    // has no type.
    EXPECT_EQ(treeNames, QStringList{QStringLiteral("Diary")});
    EXPECT_EQ(shownAgain, QList<int32_t>{id});
    f->Unload();

    // With a type chosen the same folder saves quietly.
    LoadRootEl(id, Model().RootNow, 0, true);
    // The type is set in the current folder alone and not in the stored one, so the 7 read back at
    // the end must have been written by the form.
    SetPar(Model().RootNow.Params, QStringLiteral("xcal_form"), QStringLiteral("7"));
    messages_.clear();
    f = PreparedOptions(4);
    f->OkButt_Click();
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_EQ(StoredKey(id, "xcal_form"), QStringLiteral("7"));
    f->Unload();
}

}  // namespace
