// What the user typed into the record pane and did not leave yet: a click on another record,
// another folder or File > Quit keeps it in the record she typed it into, and a field whose
// rule refuses the value keeps her on the record with her text.
#include "user_session.h"

#include "engine/records/record_fields.h"

namespace {

class TypedEditsSession : public UserSession {
protected:
    // The club, started, with its name field given the rule (key "sys_unique" or
    // "sys_mandatory") as the form designer's rules page would set it.
    bool StartRuledClub(QString& path, const char* rule, const char* value)
    {
        path = MakeClub(name, QStringLiteral("club.zym"));
        if (!Start(path))
            return false;
        ElementDef& field = Model().Forms[0].Elements[0];
        nameField = field.ID;
        if (rule)
            SetPar(field.Params, QString::fromLatin1(rule), QString::fromLatin1(value));
        return true;
    }
    // Clicks into the field and types after what it holds (over it, with Ctrl+A first),
    // staying in the field.
    bool TypeStaying(const QString& text, bool over = false)
    {
        auto* box = dynamic_cast<ui::TextBox*>(FieldControl(name));
        if (!box)
            return false;
        uitest::Focus(*box);
        uitest::PressKey(*box, over ? 'A' : kKeyEnd, over ? kCtrl : 0);
        if (text.isEmpty())
            uitest::PressKey(*box, 8);
        else
            uitest::Type(*box, text);
        uitest::Pump();
        return true;
    }
    QString name;
    int32_t nameField = 0;
};

TEST_F(TypedEditsSession, TextTypedAndNotLeftGoesWithTheRecordWhateverTheUserDoesNext)
{
    struct Case {
        const char* what;
        std::function<void()> next;
    };
    const Case cases[] = {
        {"another record", [] { ClickRowWith(MainWindow().MainGrid, QStringLiteral("Ann")); }},
        {"another folder", [] { ClickFolder(QStringLiteral("Former")); }},
        {"File > Quit", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        messages.clear();
        events.clear();
        QString path;
        ASSERT_TRUE(StartRuledClub(path, nullptr, nullptr));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
        ASSERT_TRUE(TypeStaying(QStringLiteral(" Jr")));
        c.next();
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Bob Jr"))) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Ann"))) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 3);
    }
}

TEST_F(TypedEditsSession, AValueTheRuleRefusesKeepsTheUserOnTheRecordWithHerText)
{
    struct Case {
        const char *rule, *value, *typed;
        bool toFolder;
    };
    const Case cases[] = {
        {"sys_unique", "1", "Ann", false},
        {"sys_unique", "1", "Ann", true},
        {"sys_mandatory", "2", "", false},
        {"sys_mandatory", "2", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + (c.toFolder ? " folder" : " record"));
        ResetAll();
        messages.clear();
        events.clear();
        QString path;
        ASSERT_TRUE(StartRuledClub(path, c.rule, c.value));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name));
        const int32_t bob = Model().RecordNow.ID;
        ASSERT_TRUE(TypeStaying(QString::fromLatin1(c.typed), true));
        if (c.toFolder)
            ClickFolder(QStringLiteral("Former"));
        else
            ClickRowWith(MainWindow().MainGrid, QStringLiteral("Cy"));
        EXPECT_FALSE(messages.empty()) << "the refusal says why";
        EXPECT_EQ(Model().RecordNow.ID, bob);
        EXPECT_EQ(FieldText(name), QString::fromLatin1(c.typed));
        EXPECT_EQ(zqGetData(Model().RecordNow, nameField), QString::fromLatin1(c.typed));
        Look(QStringLiteral("session_refused_") + QString::fromLatin1(c.rule));
        // Put right, the record goes and keeps the new value.
        messages.clear();
        ASSERT_TRUE(TypeStaying(QStringLiteral("Bobby"), true));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Former")));
        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
        ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Cy")); })) << Shown(ListRows());
        EXPECT_TRUE(Listed(QStringLiteral("Bobby"))) << Shown(ListRows());
        EXPECT_EQ(ListRows().size(), 3);
    }
}

}  // namespace
