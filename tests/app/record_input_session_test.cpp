// A user answers a script's record input window, whose record is never stored and always has
// the same number: what one answer typed does not follow into the next.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "engine/model/form_lookups.h"
#include "startup/text_table.h"
#include "support/action_text.h"
#include "windows/records/record_form.h"
#include "windows/render/element_controls.h"

namespace {

class RecordInputSession : public UserSession {
protected:
    // Ann and Bob in "Members"; the name asks for values unique in the database, and the button
    // "Ask" asks for a member in an input window, as the action editor would write it.
    QString MakeAskingClub()
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        town = AddTextField(QStringLiteral("Town"), 0);
        FormDef& form = Model().Forms[0];
        nameField = form.Elements[0].ID;
        name = form.Elements[0].Name;
        SetPar(form.Elements[0].Params, QStringLiteral("sys_unique"), QStringLiteral("2"));
        AddButton(
            0, QStringLiteral("Ask"),
            ScriptOfActions({Act(QStringLiteral("var_form"), {QStringLiteral("who"), QString::number(form.ID),
                                                              QStringLiteral("Who?")})}));
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
        CloseMadeDatabase();
        return path;
    }
    // The box of the field in the input window.
    static ui::TextBox* BoxOf(RecordForm& window, int32_t field)
    {
        return dynamic_cast<ui::TextBox*>(
            GetElementControl(window.Host, GetElementIndex(field, Model().Forms[0])));
    }
    static void TypeOverIn(ui::TextBox& box, const QString& text)
    {
        uitest::Focus(box);
        uitest::PressKey(box, 'A', kCtrl);
        uitest::Type(box, text);
        uitest::PressKey(box, kKeyTab);
        uitest::Pump();
    }

    // The button "Ask" pressed: in the input window the field gets the text and the button
    // is clicked; true once the window went.
    bool AnswerWith(int32_t field, const QString& text, bool ok)
    {
        bool gone = false;
        WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& shown) {
            auto& window = static_cast<RecordForm&>(shown);
            ui::TextBox* box = BoxOf(window, field);
            ASSERT_TRUE(box);
            TypeOverIn(*box, text);
            uitest::Capture(window, QStringLiteral("record_input_answer"));
            uitest::Click(ok ? window.OkButt : window.CancelButt);
            gone = !window.Visible();
            if (!gone)
                CloseAsTheUser(window);
        });
        return Press(QStringLiteral("Ask")) && gone;
    }

    int32_t nameField = 0, town = 0;
    QString name;
};

// A name another member has, typed into the input window and cancelled, does not refuse the
// next answer, which leaves the name as it comes and gives only a town.
TEST_F(RecordInputSession, ADuplicateCancelledInTheInputWindowRefusesNoLaterAnswer)
{
    const QString path = MakeAskingClub();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
    ASSERT_TRUE(AnswerWith(nameField, QStringLiteral("Ann"), false));
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const ShownMessage& m) {
        return m.Text == ReplaceStar(GetText(5330, 2), name);
    })) << "the duplicate is told as it is typed";
    messages.clear();
    EXPECT_TRUE(AnswerWith(town, QStringLiteral("Bury"), true))
        << (messages.empty() ? std::string() : messages[0].Text.toStdString());
    ExpectQuietSession();
}

}  // namespace
