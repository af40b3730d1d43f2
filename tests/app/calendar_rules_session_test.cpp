// What a calendar folder makes of its settings and its records: all-day events without a time
// field, end dates and times falling back to the start, the record title as the subject, one
// label per colour, a start that is no date stopping the fill with one warning; what a drag
// writes back, which drags are refused, and the view kept between showings.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "engine/database/database_builder.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_store.h"
#include "engine/users/access_levels.h"
#include "support/action_text.h"
#include "support/log_in.h"
#include "windows/mainwin/calendar_events.h"
#include "windows/mainwin/root_calendar.h"
#include "windows/records/record_form.h"

namespace {

struct DiaryFields {
    int32_t start = 0, end = 0, from = 0, to = 0, note = 0, done = 0;
};

class CalendarRulesSession : public UserSession {
protected:
    static constexpr int32_t kDoneBack = 0xC8C8C8, kDoneFore = 0x6E6E6E;
    // A diary: records of the first form in "Diary", the calendar folder "Cal" over them
    // with the settings given (field names stand for their IDs).
    QString MakeDiary(const std::vector<std::pair<QString, QString>>& settings,
                      const std::vector<FieldValues>& rows, DiaryFields& f, bool colourDone = false)
    {
        const QString path = CreateDatabase(QStringLiteral("diary.zym"));
        f.start = AddTextField(QStringLiteral("Start"), 3);
        f.end = AddTextField(QStringLiteral("End"), 3);
        f.from = AddTextField(QStringLiteral("From"), 0);
        f.to = AddTextField(QStringLiteral("To"), 0);
        f.note = AddTextField(QStringLiteral("Note"), 0);
        f.done = AddTextField(QStringLiteral("Done"), 0);
        const int32_t formID = Model().Forms[0].ID;
        const int32_t diary = AddFolder(kTopRootID, QStringLiteral("Diary"));
        std::vector<FieldValues> resolved;
        for (const FieldValues& row : rows) {
            FieldValues r;
            for (const auto& [field, value] : row)
                r.push_back({Resolve(field, f), value});
            resolved.push_back(r);
        }
        AddRecords(diary, formID, resolved);
        const int32_t cal = AddFolder(kTopRootID, QStringLiteral("Cal"));
        RootData root;
        LoadRootEl(cal, root, 0, true);
        SetPar(root.Params, QStringLiteral("root_content_type"), QStringLiteral("3"));
        SetPar(root.Params, QStringLiteral("xcal_form"), QString::number(formID));
        SetPar(root.Params, QStringLiteral("xcal_recs"), QStringLiteral("09 F %1").arg(diary));
        SetPar(root.Params, QStringLiteral("xcal_create_root"), QString::number(diary));
        for (const auto& [key, value] : settings)
            SetPar(root.Params, key, NameToId(value, f));
        if (colourDone) {
            // Records whose "Done" is 1 are coloured, as a list's colour rule of column 1.
            RuleSet rule;
            rule.FormID = formID;
            rule.Count = 2;
            rule.Conditions.resize(3);
            rule.Conditions[1].FieldID = f.done;
            rule.Conditions[1].Operator = 3;
            rule.Conditions[1].Value = QStringLiteral("11");
            SetPar(root.Params, QStringLiteral("cr_1_n"), QStringLiteral("1"));
            SetPar(root.Params, QStringLiteral("cr_1_rule0"), ConditionsToString(rule));
            SetPar(root.Params, QStringLiteral("cr_1_cola0"), QString::number(kDoneBack));
            SetPar(root.Params, QStringLiteral("cr_1_colb0"), QString::number(kDoneFore));
        }
        SaveRootEl(cal, root, false);
        CloseMadeDatabase();
        return path;
    }
    // Rows name their fields by small numbers: 1 the title, 2 start, 3 end, 4 from, 5 to, 6 done,
    // 7 the note.
    static int32_t Resolve(int32_t field, const DiaryFields& f)
    {
        switch (field) {
        case 2:
            return f.start;
        case 3:
            return f.end;
        case 4:
            return f.from;
        case 5:
            return f.to;
        case 6:
            return f.done;
        case 7:
            return f.note;
        default:
            return field;
        }
    }
    static QString NameToId(const QString& value, const DiaryFields& f)
    {
        const std::pair<const char*, int32_t> names[] = {{"Start", f.start}, {"End", f.end},
                                                         {"From", f.from},   {"To", f.to},
                                                         {"Note", f.note},   {"Done", f.done}};
        for (const auto& [name, id] : names)
            if (value == QLatin1String(name))
                return QString::number(id);
        return value;
    }
    static QDateTime At(int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
    }
    static ui::Calendar& Cal() { return MainWindow().xCal; }
    // The user takes the calendar's event under the one point and lets it go at the other.
    static void Drag(QPointF from, QPointF to)
    {
        ui::Calendar& cal = Cal();
        uitest::MouseDown(cal, ui::vbLeftButton, 0, from.x(), from.y());
        uitest::MouseMove(cal, ui::vbLeftButton, 0, to.x(), to.y());
        uitest::MouseUp(cal, ui::vbLeftButton, 0, to.x(), to.y());
        uitest::Pump();
    }
    // The diary's appointment on the 12th from nine to ten.
    static FieldValues DentistAtNine()
    {
        return {{1, QStringLiteral("Dentist")},
                {2, QStringLiteral("2025-03-12")},
                {4, QStringLiteral("09:00:00")},
                {5, QStringLiteral("10:00:00")}};
    }
    // The program started on the diary shows its calendar folder around the day.
    bool ShowCalendarAround(const QString& path, QDate day)
    {
        if (!Start(path) || !ClickFolder(QStringLiteral("Cal")))
            return false;
        Cal().SetShownDate(day);
        uitest::Pump();
        return true;
    }
    // Shown the days around the date, the user takes the calendar's one event by its middle
    // and lets it go on the time.
    static void DragTheEvent(QDate shown, const QDateTime& to)
    {
        ui::Calendar& cal = Cal();
        cal.SetShownDate(shown);
        uitest::Pump();
        const QRectF box = cal.EventBox(Only().ID);
        ASSERT_FALSE(box.isEmpty());
        Drag(box.center(), cal.SlotPoint(to));
    }
    static const ui::CalendarEvent& Only()
    {
        static ui::CalendarEvent none;
        return Cal().Events().empty() ? none : Cal().Events().front();
    }
    static QString Stored(int32_t recordID, int32_t field)
    {
        RecordData r;
        neLoadZqRec(recordID, r, false, false);
        return GetFieldText(r, field, false, true, QString());
    }
};

TEST_F(CalendarRulesSession, TheSettingsMakeTheEventsTheirShape)
{
    const FieldValues row = {{1, QStringLiteral("Dentist")},    {2, QStringLiteral("2025-03-12")},
                             {3, QStringLiteral("2025-03-14")}, {4, QStringLiteral("09:30:00")},
                             {5, QStringLiteral("11:00:00")},   {6, QStringLiteral("no")}};
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> settings;
        FieldValues row;
        bool allDay;
        QDateTime start, end;
        QString subject;
    } cases[] = {
        {"without a time field every event takes whole days",
         {{"xcal_date1", "Start"}, {"xcal_date2", "End"}},
         row,
         true,
         At(12),
         At(14),
         "Dentist"},
        {"without an end date the event ends on its start date",
         {{"xcal_date1", "Start"}, {"xcal_time1", "From"}},
         row,
         false,
         At(12, 9, 30),
         At(12, 9, 30),
         "Dentist"},
        {"both times",
         {{"xcal_date1", "Start"}, {"xcal_time1", "From"}, {"xcal_time2", "To"}, {"xcal_subject", "Done"}},
         row,
         false,
         At(12, 9, 30),
         At(12, 11),
         "no"},
        {"an empty start time is midnight",
         {{"xcal_date1", "Start"}, {"xcal_time1", "From"}},
         {{1, QStringLiteral("Dentist")}, {2, QStringLiteral("2025-03-12")}},
         false,
         At(12),
         At(12),
         "Dentist"},
        {"an end date that is no date falls back to the start",
         {{"xcal_date1", "Start"}, {"xcal_date2", "End"}},
         {{1, QStringLiteral("Dentist")}, {2, QStringLiteral("2025-03-12")}, {3, QStringLiteral("soon")}},
         true,
         At(12),
         At(12),
         "Dentist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiaryFields f;
        ASSERT_TRUE(Start(MakeDiary(c.settings, {c.row}, f)));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
        ASSERT_EQ(Cal().EventCount(), 1);
        EXPECT_EQ(Only().AllDay, c.allDay);
        EXPECT_EQ(Only().Start, c.start);
        EXPECT_EQ(Only().End, c.end);
        EXPECT_EQ(Only().Subject, c.subject);
        ExpectQuietSession();
        ResetAll();
        Hooks();
    }
}

TEST_F(CalendarRulesSession, AStartThatIsNoDateStopsTheFillWithOneWarning)
{
    // The note holds the dates: a good one, one that is none, and a good one after it; a
    // record without one is passed over.
    DiaryFields f;
    const QString path = MakeDiary({{"xcal_date1", "Note"}},
                                   {{{1, QStringLiteral("a")}, {7, QStringLiteral("2025-03-03")}},
                                    {{1, QStringLiteral("empty")}},
                                    {{1, QStringLiteral("b")}, {7, QStringLiteral("31.02.2020")}},
                                    {{1, QStringLiteral("c")}, {7, QStringLiteral("2025-03-05")}}},
                                   f);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(3080, 0), QStringLiteral("Note")));
    messages.clear();
    ASSERT_EQ(Cal().EventCount(), 1);
    EXPECT_EQ(Only().Subject, QStringLiteral("a"));
    ExpectQuietSession();
}

TEST_F(CalendarRulesSession, ADragWritesDatesAndTimesWithoutSecondsAndRefusedDragsChangeNothing)
{
    DiaryFields f;
    const QString path = MakeDiary({{"xcal_date1", "Start"},
                                    {"xcal_date2", "End"},
                                    {"xcal_time1", "From"},
                                    {"xcal_time2", "To"},
                                    {"xcal_dragmove", "1"},
                                    {"xcal_defview", "1"}},
                                   {{{1, QStringLiteral("Dentist")},
                                     {2, QStringLiteral("2025-03-12")},
                                     {3, QStringLiteral("2025-03-12")},
                                     {4, QStringLiteral("09:00:00")},
                                     {5, QStringLiteral("10:00:00")}}},
                                   f);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    ui::Calendar& cal = Cal();
    EXPECT_EQ(cal.ViewType(), ui::calFullWeekView);
    cal.SetShownDate(QDate(2025, 3, 12));
    uitest::Pump();
    const int32_t id = Only().ID;
    const QPointF from = cal.SlotPoint(At(12, 9));
    const QPointF to = cal.SlotPoint(At(13, 14, 30));
    Drag(from, to);
    EXPECT_EQ(Stored(id, f.start), QStringLiteral("2025-03-13"));
    EXPECT_EQ(Stored(id, f.end), QStringLiteral("2025-03-13"));
    EXPECT_EQ(Stored(id, f.from), QStringLiteral("14:30:00"));
    EXPECT_EQ(Stored(id, f.to), QStringLiteral("15:30:00"));
    Look(QStringLiteral("calendar_week_after_drag"));

    // Resizing is not allowed by this folder; moving is.
    bool cancel = false;
    xCal_EditCheck(ui::calEditResizeEnd, cancel);
    EXPECT_TRUE(cancel);
    xCal_EditCheck(ui::calEditMove, cancel);
    EXPECT_FALSE(cancel);
    xCal_EditCheck(7, cancel);
    EXPECT_TRUE(cancel) << "an unknown operation";

    // In the month view an end on midnight, with an end time field, is the day before.
    cal.SetViewType(ui::calMonthView);
    ui::CalendarEvent moved = Only();
    moved.Start = At(20, 8);
    moved.End = At(22);
    xCal_EventDragged(moved);
    EXPECT_EQ(Stored(id, f.start), QStringLiteral("2025-03-20"));
    EXPECT_EQ(Stored(id, f.end), QStringLiteral("2025-03-21"));
    EXPECT_EQ(Stored(id, f.from), QStringLiteral("14:30:00")) << "the month view writes no times";
    ExpectQuietSession();
}

TEST_F(CalendarRulesSession, AReaderCannotMoveAnEventItSnapsBack)
{
    DiaryFields f;
    const QString path = MakeDiary({{"xcal_date1", "Start"}, {"xcal_dragmove", "1"}, {"xcal_defview", "2"}},
                                   {{{1, QStringLiteral("Dentist")}, {2, QStringLiteral("2025-03-12")}}}, f);
    ASSERT_TRUE(Start(path));
    // A user whose group may only read.
    LogInGroupUser(31, 1, 1);
    ResetAccessLevels();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    const int32_t id = Only().ID;
    DragTheEvent(QDate(2025, 3, 12), At(19));
    EXPECT_EQ(Only().Start, At(12)) << "back where the record has it";
    EXPECT_EQ(Stored(id, f.start), QStringLiteral("2025-03-12"));
    // Put back without a word: the user is not told that a write was refused.
    ExpectQuietSession();
}

TEST_F(CalendarRulesSession, ResizingAPointInTimeIsRefusedAndARecordOutOfTheSourceLeaves)
{
    DiaryFields f;
    const QString path =
        MakeDiary({{"xcal_date1", "Start"}, {"xcal_dragresize", "1"}, {"xcal_dragmove", "0"}},
                  {{{1, QStringLiteral("Dentist")}, {2, QStringLiteral("2025-03-12")}}}, f);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    bool cancel = false;
    xCal_EditCheck(ui::calEditResizeBegin, cancel);
    EXPECT_TRUE(cancel) << "start and end are the same fields";
    xCal_EditCheck(ui::calEditMove, cancel);
    EXPECT_TRUE(cancel);

    // A record of another folder is not in the calendar's source: checked, it leaves.
    ASSERT_EQ(Cal().EventCount(), 1);
    ui::CalendarEvent e = Only();
    RecordData stranger;
    stranger.ID = e.ID + 1000;
    stranger.FormID = Model().Forms[0].ID;
    SetCalendarEvent(stranger, e, nullptr, true, true);
    EXPECT_EQ(Cal().EventCount(), 0);
    ExpectQuietSession();
}

TEST_F(CalendarRulesSession, OneLabelPerColourAndTheViewKeptWhenShownAgain)
{
    DiaryFields f;
    const QString path =
        MakeDiary({{"xcal_date1", "Start"}, {"xcal_defview", "2"}},
                  {{{1, QStringLiteral("a")}, {2, QStringLiteral("2025-03-03")}, {6, QStringLiteral("1")}},
                   {{1, QStringLiteral("b")}, {2, QStringLiteral("2025-03-04")}, {6, QStringLiteral("1")}},
                   {{1, QStringLiteral("c")}, {2, QStringLiteral("2025-03-05")}}},
                  f, true);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    EXPECT_EQ(Cal().ViewType(), ui::calMonthView);
    ASSERT_EQ(Cal().EventCount(), 3);
    // The back and the fore colour of the one rule, each added once for both done records.
    EXPECT_EQ(Cal().LabelCount(), 2);
    for (const ui::CalendarEvent& e : Cal().Events())
        EXPECT_EQ(e.Label, e.Subject == QLatin1String("c") ? 0 : kDoneBack) << e.Subject.toStdString();
    Cal().SetShownDate(QDate(2025, 3, 3));
    Look(QStringLiteral("calendar_month_labels"));

    const QRectF day = Cal().ViewButtonBox(ui::calDayView);
    uitest::ClickAt(Cal(), day.center().x(), day.center().y());
    EXPECT_EQ(Cal().ViewType(), ui::calDayView);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Diary")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    EXPECT_EQ(Cal().ViewType(), ui::calDayView) << "the first view only at the first showing";
    EXPECT_EQ(Cal().LabelCount(), 2);
    ExpectQuietSession();
}

// A right click on an event runs the folder's action on its record; an action that deletes the
// record takes its event off the calendar at once, and the file keeps the other record only.
TEST_F(CalendarRulesSession, AnEventWhoseRecordTheClickedActionDeletesLeavesTheCalendar)
{
    DiaryFields f;
    const QString path = MakeDiary({{"xcal_date1", "Start"},
                                    {"xcal_defview", "2"},
                                    {"xcal_actright", "1"},
                                    {"xcal_actright_s", ScriptOfActions({Act("delrec", {"del", "01"})})}},
                                   {{{1, QStringLiteral("Dentist")}, {2, QStringLiteral("2025-03-12")}},
                                    {{1, QStringLiteral("Gym")}, {2, QStringLiteral("2025-03-13")}}},
                                   f);
    // The database's scripts may run.
    answers = {kMsgYes};
    ASSERT_TRUE(Start(path));
    messages.clear();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    ui::Calendar& cal = Cal();
    cal.SetShownDate(QDate(2025, 3, 12));
    uitest::Pump();
    ASSERT_EQ(cal.EventCount(), 2);
    const ui::CalendarEvent& dentist = Only();
    ASSERT_EQ(dentist.Subject, QStringLiteral("Dentist"));
    const int32_t id = dentist.ID;
    const QPointF at = cal.EventBox(id).center();
    uitest::MouseDown(cal, ui::vbRightButton, 0, at.x(), at.y());
    uitest::MouseUp(cal, ui::vbRightButton, 0, at.x(), at.y());
    uitest::Pump();
    EXPECT_EQ(cal.EventCount(), 1);
    EXPECT_EQ(cal.Event(id), nullptr) << "no event of a record that is gone";
    Look(QStringLiteral("calendar_event_deleted_by_action"));
    ExpectQuietSession();

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Diary")));
    EXPECT_EQ(Model().RootNow.RecordCount, 1);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    ASSERT_EQ(Cal().EventCount(), 1);
    EXPECT_EQ(Only().Subject, QStringLiteral("Gym"));
}

// An appointment with a start time and no end is a short box in the week view: taken anywhere
// and dragged, it moves to the new day and hour, and the file keeps them.
TEST_F(CalendarRulesSession, AnEventWithoutAnEndTimeMovesWhereverItIsTaken)
{
    DiaryFields f;
    const QString path = MakeDiary({{"xcal_date1", "Start"},
                                    {"xcal_time1", "From"},
                                    {"xcal_dragmove", "1"},
                                    {"xcal_dragresize", "1"},
                                    {"xcal_defview", "1"}},
                                   {{{1, QStringLiteral("Dentist")},
                                     {2, QStringLiteral("2025-03-12")},
                                     {4, QStringLiteral("09:00:00")}}},
                                   f);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    const int32_t id = Only().ID;
    DragTheEvent(QDate(2025, 3, 12), At(13, 14, 30));
    EXPECT_EQ(Only().Start, At(13, 14, 30));
    EXPECT_EQ(Stored(id, f.start), QStringLiteral("2025-03-13"));
    EXPECT_EQ(Stored(id, f.from), QStringLiteral("14:30:00"));
    Look(QStringLiteral("calendar_week_point_moved"));
    ExpectQuietSession();

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    ASSERT_EQ(Cal().EventCount(), 1);
    EXPECT_EQ(Only().Start, At(13, 14, 30));
}

// The folder's day-view step of two hours, one the calendar settings offer: an empty slot
// double-clicked in the week view makes a record of those two hours.
TEST_F(CalendarRulesSession, TheTimeScaleOfTheFolderGivesTheSlotsTheirLength)
{
    DiaryFields f;
    const QString path = MakeDiary({{"xcal_date1", "Start"},
                                    {"xcal_time1", "From"},
                                    {"xcal_time2", "To"},
                                    {"xcal_create", "1"},
                                    {"xcal_timescale", "120"},
                                    {"xcal_defview", "1"}},
                                   {DentistAtNine()}, f);
    ASSERT_TRUE(ShowCalendarAround(path, QDate(2025, 3, 12)));
    ui::Calendar& cal = Cal();
    const QPointF slot = cal.SlotPoint(At(13, 10));
    ASSERT_EQ(cal.HitTest(slot.x(), slot.y()).EventID, 0);
    uitest::DblClickAt(cal, slot.x(), slot.y());
    ASSERT_EQ(cal.EventCount(), 2);
    const ui::CalendarEvent& made = cal.Events().back();
    EXPECT_EQ(made.Start, At(13, 10));
    EXPECT_EQ(made.End, At(13, 12));
    EXPECT_EQ(Stored(made.ID, f.from), QStringLiteral("10:00:00"));
    EXPECT_EQ(Stored(made.ID, f.to), QStringLiteral("12:00:00"));
    Look(QStringLiteral("calendar_week_two_hour_rows"));
    ExpectQuietSession();
}

// A double click opens the event's record in its window: what the user keeps there the
// calendar shows at once, on the day typed, and the file holds it after a restart.
TEST_F(CalendarRulesSession, WhatTheRecordWindowKeepsTheEventShowsAtOnce)
{
    DiaryFields f;
    const QString path = MakeDiary({{"xcal_date1", "Start"}, {"xcal_defview", "2"}, {"xcal_actdouble", "2"}},
                                   {{{1, QStringLiteral("Dentist")}, {2, QStringLiteral("2025-03-12")}}}, f);
    ASSERT_TRUE(ShowCalendarAround(path, QDate(2025, 3, 12)));
    const QString title = Model().Forms[0].Elements[0].Name;
    ui::Calendar& cal = Cal();
    ASSERT_EQ(cal.EventCount(), 1);
    const int32_t id = Only().ID;
    bool shown = false;
    WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
        auto& w = static_cast<RecordForm&>(window);
        shown = true;
        for (const auto& [element, text] :
             {std::pair<QString, QString>{title, QStringLiteral("Dentist, moved")},
              {QStringLiteral("Start"), QStringLiteral("2025-03-14")}}) {
            auto* box = dynamic_cast<ui::TextBox*>(ControlOfElement(w.Host, element));
            ASSERT_TRUE(box) << element.toStdString();
            uitest::Focus(*box);
            uitest::PressKey(*box, 'A', kCtrl);
            uitest::Type(*box, text);
            uitest::PressKey(*box, kKeyTab);
        }
        uitest::Click(w.OkButt);
    });
    const QPointF at = cal.EventBox(id).center();
    uitest::DblClickAt(cal, at.x(), at.y());
    ASSERT_TRUE(WaitFor([&] {
        const ui::Window* w = ui::FindForm(QStringLiteral("RecordForm"));
        return shown && !(w && w->Visible());
    })) << "the record window opened and was left";
    uitest::Pump();
    ASSERT_EQ(cal.EventCount(), 1);
    EXPECT_EQ(Only().Subject, QStringLiteral("Dentist, moved"));
    EXPECT_EQ(Only().Start, At(14));
    Look(QStringLiteral("calendar_event_after_its_record_window"));
    ExpectQuietSession();

    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Stored(id, f.start), QStringLiteral("2025-03-14"));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Cal")));
    ASSERT_EQ(Cal().EventCount(), 1);
    EXPECT_EQ(Only().Subject, QStringLiteral("Dentist, moved"));
}

}  // namespace
