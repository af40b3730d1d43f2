// A user edits a query's condition on the condition page, reached by a double click on the
// condition in the report dialog: another field, another operator, "not", compared with a
// field of the same record. After a restart the query selects what the new condition says;
// a cancelled page changes nothing.
#include "user_session.h"

#include "engine/model/rule_sets.h"
#include "platform/uitest/ui_driver.h"
#include "support/saved_query.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/reports/report_form.h"

namespace {

class ConditionPageSession : public UserSession {
protected:
    // "Members": Ann of Oslo, Bob of Rome and Nice of Nice; the query "Romans" over it: town
    // is Rome.
    QString MakeTowns()
    {
        const QString path = CreateDatabase();
        townField = AddTextField(QStringLiteral("Town"), 0);
        const FormDef& form = Model().Forms[0];
        nameField = form.Elements[0].ID;
        formID = form.ID;
        const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
        const auto person = [&](const char* name, const char* town) {
            return std::vector<std::pair<int32_t, QString>>{{nameField, QString::fromLatin1(name)},
                                                            {townField, QString::fromLatin1(town)}};
        };
        AddRecords(members, formID, {person("Ann", "Oslo"), person("Bob", "Rome"), person("Nice", "Nice")});
        RuleCondition rome;
        rome.FieldID = townField;
        rome.Operator = 3;
        rome.Value = QStringLiteral("1Rome");
        AddSavedQuery(501, QStringLiteral("Romans"), formID, members, rome, {nameField, townField});
        CloseMadeDatabase();
        return path;
    }
    static void Pick(ui::ComboBox& list, int32_t data)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.ItemData(i) == data) {
                uitest::ChooseItem(list, i);
                return;
            }
        ADD_FAILURE() << "no entry " << data;
    }
    // The report dialog on the query; the page opened from its first condition is worked by
    // page, then the dialog is left.
    void EditFirstCondition(std::function<void(WizardForm&)> page)
    {
        bool pageSeen = false;
        // The user looks until the dialog is there; a step failed in it closes it.
        LookFor<ReportForm> editor([&](ReportForm& shown) {
            ReportForm* f = &shown;
            uitest::ClickNode(f->RepList, QStringLiteral("repr1"));
            ui::Grid& grid = f->Rules.RulesGrid;
            int row = -1;
            for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p)
                if (grid.RowKey(grid.IndexAt(p)) == QLatin1String("rule1"))
                    row = p;
            ASSERT_GE(row, 0);
            WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& w) {
                pageSeen = true;
                page(static_cast<WizardForm&>(w));
            });
            uitest::ClickCell(grid, row, 1);
            uitest::DblClickCell(grid, row, 1);
            uitest::Pump();
            uitest::Capture(*f, QStringLiteral("condition_session_report_dialog"));
            uitest::Click(f->CancelButt);
        });
        uitest::Click(MainWindow().mnuRepM(4));
        EXPECT_TRUE(editor.Seen()) << "Reports > Reports... shows the dialog";
        EXPECT_TRUE(pageSeen);
    }
    // The query run from the Reports menu: the names of the records it lists.
    static QStringList RunRomans()
    {
        ui::Menu* entry = ReportsMenuItem(QStringLiteral("Romans"));
        if (!entry)
            return {QStringLiteral("no menu entry")};
        uitest::Click(*entry);
        MainForm& w = MainWindow();
        if (!WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() > 0; }))
            return {QStringLiteral("no list")};
        QStringList out;
        for (const QString& row : ListRows(w.ReportList))
            for (const char* name : {"Ann", "Bob", "Nice"})
                if (row.contains(QLatin1String(name)))
                    out << QLatin1String(name);
        return out;
    }

    int32_t nameField = 0, townField = 0, formID = 0;
};

TEST_F(ConditionPageSession, AConditionEditedOnThePageSelectsWhatItSaysAfterARestart)
{
    const QString path = MakeTowns();
    ASSERT_TRUE(Start(path));
    QString sentence;
    EditFirstCondition([&](WizardForm& w) {
        RulePage& p = w.Rule;
        Pick(p.RuleField0, nameField);
        Pick(p.RuleField1, 3);
        uitest::Click(p.RuleNotCheck);
        Pick(p.RuleField2, 3);
        Pick(p.Rule2FieldCombo0, townField);
        sentence = p.RuleLab5.Caption();
        uitest::Capture(w, QStringLiteral("condition_session_page"));
        uitest::Click(w.FinButt);
    });
    EXPECT_TRUE(sentence.contains(QStringLiteral("not"))) << sentence.toStdString();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const QStringList found = RunRomans();
    // Name not equal to town: Ann and Bob, not the record named after its town.
    EXPECT_EQ(found, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
    uitest::Capture(MainWindow(), QStringLiteral("condition_session_results"));
}

TEST_F(ConditionPageSession, ACancelledPageChangesNothing)
{
    const QString path = MakeTowns();
    ASSERT_TRUE(Start(path));
    EditFirstCondition([&](WizardForm& w) {
        Pick(w.Rule->RuleField0, nameField);
        uitest::Click(w.Rule->RuleNotCheck);
        uitest::Click(w.CancelButt);
    });
    ASSERT_TRUE(QuitAndStartAgain(path));
    const QStringList found = RunRomans();
    EXPECT_EQ(found, QStringList{QStringLiteral("Bob")});
}

}  // namespace
