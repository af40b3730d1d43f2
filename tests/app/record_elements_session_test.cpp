// A user works with a record's elements in the delivered demo, in the record pane and in a
// record window, and finds what she did there in the file after a restart.
#include "user_session.h"

#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "startup/text_table.h"
#include "windows/records/record_form.h"
#include "windows/render/element_controls.h"

namespace {

class RecordElementsSession : public UserSession {
protected:
    // Each case of a table is a session of its own.
    void Afresh()
    {
        ResetAll();
        messages.clear();
        events.clear();
    }
    // The demo started on its task folder, with records found by Edit > Find opening in their
    // own window, which may be left by Cancel, as the database's settings dialog sets it.
    QString StartDemoTasks()
    {
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        if (!Start(path) || !ClickFolder(QStringLiteral("Tasks")))
            return QString();
        SetPar(Model().DatabaseNow.Params, QStringLiteral("find_records_action"), QStringLiteral("1"));
        SetPar(Model().DatabaseNow.Params, QStringLiteral("popup_allow_cancel"), QStringLiteral("1"));
        return path;
    }
    // The control of the window's element with the name.
    static ui::Control* ControlIn(RecordForm& window, const QString& element)
    {
        return ControlOfElement(window.Host, element);
    }
    // Edit > Find for the text, its first find double-clicked: body runs in the record window
    // that opens, then the window is left by the button and the question answered; true once
    // the window went.
    bool InFoundRecordsWindow(const QString& text, const std::function<void(RecordForm&)>& body, bool ok,
                              int answer)
    {
        if (!FindWithDialog(text))
            return false;
        FindForm& find = FindDialog();
        bool shown = false, closed = false;
        WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
            auto& w = static_cast<RecordForm&>(window);
            shown = true;
            body(w);
            answers = {answer};
            uitest::Click(ok ? w.OkButt : w.CancelButt);
            closed = !w.Visible();
            if (!closed)
                CloseAsTheUser(w);
        });
        uitest::DblClickCell(find.FindGrid, find.FindGrid.HeaderRows(), 1);
        WaitFor([&] { return closed; });
        uitest::CloseBox(find);
        uitest::Pump();
        return shown && closed;
    }
    // A club whose form has, below the name, a text field of the value type with one setting
    // as the form designer would set it; started on Ann, whose field holds the value. The
    // file, empty when the way there failed; the name field's element name in nameElement.
    QString StartOnAnnWithField(const QString& field, int type, const QString& key, const QString& setting,
                                const QString& value, QString& nameElement)
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        const int32_t id = AddTextField(field, type);
        FormDef& form = Model().Forms[0];
        SetPar(form.Elements[1].Params, key, setting);
        nameElement = form.Elements[0].Name;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{form.Elements[0].ID, QStringLiteral("Ann")}, {id, value}}});
        CloseMadeDatabase();
        if (!Start(path) || !ClickFolder(QStringLiteral("Members")) ||
            !ShowRecordOf(QStringLiteral("Ann"), nameElement))
            return QString();
        return path;
    }
    static void TypeOverIn(RecordForm& window, const QString& element, const QString& text)
    {
        auto* box = dynamic_cast<ui::TextBox*>(ControlIn(window, element));
        ASSERT_TRUE(box) << element.toStdString();
        uitest::Focus(*box);
        uitest::PressKey(*box, 'A', kCtrl);
        uitest::Type(*box, text);
        uitest::PressKey(*box, kKeyTab);
        uitest::Pump();
    }
};

// The record the pane shows opens in its own window as well (the pane holds it in no other
// record window): what the window keeps the pane shows, what it drops the pane does not,
// and the file holds the same after a restart.
TEST_F(RecordElementsSession, TheRecordInThePaneOpensInItsWindowAndThePaneShowsWhatTheWindowKept)
{
    const struct Case {
        const char* what;
        bool ok;
        int answer;
        const char* hours;  // shown and stored afterwards
    } cases[] = {
        {"OK", true, kMsgYes, "77"},
        {"Cancel and No", false, kMsgNo, "4"},
        {"Cancel and Yes", false, kMsgYes, "77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Afresh();
        const QString path = StartDemoTasks();
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 8"), QStringLiteral("Name")));
        ASSERT_EQ(FieldText(QStringLiteral("Hours")), QStringLiteral("4"));
        QString caption;
        ASSERT_TRUE(InFoundRecordsWindow(
            QStringLiteral("Task 8"),
            [&](RecordForm& w) {
                caption = w.Caption();
                EXPECT_FALSE(w.NoRecPic.Visible());
                TypeOverIn(w, QStringLiteral("Hours"), QStringLiteral("77"));
                uitest::Capture(w, QStringLiteral("record_window_of_the_pane_record"));
            },
            c.ok, c.answer));
        EXPECT_TRUE(caption.endsWith(QStringLiteral("Task 8"))) << caption.toStdString();
        const QStringList said = [&] {
            QStringList texts;
            for (const ShownMessage& m : messages)
                texts << m.Text;
            return texts;
        }();
        EXPECT_FALSE(said.contains(GetText(2995, 1))) << said.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(FieldText(QStringLiteral("Hours")), QString::fromLatin1(c.hours));
        messages.clear();
        ASSERT_TRUE(QuitAndStartAgain(path));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 8"), QStringLiteral("Name")));
        EXPECT_EQ(FieldText(QStringLiteral("Hours")), QString::fromLatin1(c.hours));
    }
}

// A code field whose mask takes two digits, a dash and two digits: a code typed whole is kept;
// one left unfinished stores nothing, and it stays in the box in red when the user leaves the
// field or presses Enter in it, so that she sees what is missing and can finish it.
TEST_F(RecordElementsSession, ACodeLeftShortOfItsMaskStaysInTheBoxInRed)
{
    const struct Case {
        const char* typed;
        bool enter;          // Enter pressed before the field is left
        const char* shown;   // once the field was left
        const char* stored;  // also after a restart
        bool red;
    } cases[] = {
        {"1234", false, "12-34", "12-34", false}, {"123", false, "12-3", "", true},
        {"12", false, "12-", "", true},           {"1234", true, "12-34", "12-34", false},
        {"123", true, "12-3", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.enter ? " and Enter" : ""));
        Afresh();
        QString name;
        const QString path = StartOnAnnWithField(QStringLiteral("Code"), 0, QStringLiteral("tformat"),
                                                 QStringLiteral("##-##"), QStringLiteral("11-22"), name);
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(TypeOverStaying(QStringLiteral("Code"), QString::fromLatin1(c.typed)));
        auto* box = dynamic_cast<ui::TextBox*>(FieldControl(QStringLiteral("Code")));
        ASSERT_TRUE(box);
        if (c.enter) {
            uitest::PressKey(*box, 13);
            uitest::Pump();
            EXPECT_EQ(box->Text(), QString::fromLatin1(c.shown)) << "after Enter";
        }
        uitest::PressKey(*box, kKeyTab);
        uitest::Pump();
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(box->ForeColor() == ui::RGB(255, 0, 0), c.red);
        Look(QStringLiteral("masked_code_left"));
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
        EXPECT_EQ(FieldText(QStringLiteral("Code")), QString::fromLatin1(c.stored));
    }
}

// In the demo's task "Due", a day that does not exist and Enter: the date picker comes up,
// and once it is closed unchosen the typed day is still there in red to be corrected, and
// nothing is stored.
TEST_F(RecordElementsSession, ADayThatDoesNotExistStaysTypedAfterTheDatePickerIsClosed)
{
    const QString path = StartDemoTasks();
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 8"), QStringLiteral("Name")));
    ASSERT_TRUE(TypeOverStaying(QStringLiteral("Due"), QStringLiteral("31.2.2024")));
    auto* box = dynamic_cast<ui::TextBox*>(FieldControl(QStringLiteral("Due")));
    ASSERT_TRUE(box);
    const QStringList shown = WindowsShownWhile([box] { uitest::PressKey(*box, 13); });
    EXPECT_EQ(shown, QStringList{QStringLiteral("DateForm")});
    EXPECT_EQ(box->Text(), QStringLiteral("31.2.2024"));
    EXPECT_EQ(box->ForeColor(), ui::RGB(255, 0, 0));
    uitest::PressKey(*box, kKeyTab);
    uitest::Pump();
    EXPECT_EQ(box->Text(), QStringLiteral("31.2.2024"));
    Look(QStringLiteral("due_day_not_existing"));
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Tasks")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 8"), QStringLiteral("Name")));
    EXPECT_EQ(FieldText(QStringLiteral("Due")), QString());
}

// A number field that takes calculations: a double click asks for one, and the field keeps
// the number the dialog worked out, also where the dialog writes it with an exponent.
TEST_F(RecordElementsSession, ACalculatedNumberIsKeptAsTheDialogWorkedItOut)
{
    const struct Case {
        const char* calculation;
        const char* kept;  // shown when the field is left, and after a restart
    } cases[] = {
        {"2+3*4", "14"},
        {"99999999999*99999999999", "9999999999800000000000"},
        {"1/100000000", "0.00000001"},
        {"-2/100000000", "-0.00000002"},
        {"123456789*1000000000", "123456789000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calculation);
        Afresh();
        QString name;
        const QString path = StartOnAnnWithField(QStringLiteral("Amount"), 5, QStringLiteral("mathexp"),
                                                 QStringLiteral("1"), QStringLiteral("5"), name);
        ASSERT_FALSE(path.isEmpty());
        auto* box = dynamic_cast<ui::TextBox*>(FieldControl(QStringLiteral("Amount")));
        ASSERT_TRUE(box);
        AnswerInput(QString::fromLatin1(c.calculation));
        uitest::Focus(*box);
        uitest::DblClick(*box);
        uitest::PressKey(*box, kKeyTab);
        uitest::Pump();
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.kept));
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), name));
        EXPECT_EQ(FieldText(QStringLiteral("Amount")), QString::fromLatin1(c.kept));
    }
}

}  // namespace
