// The chooser of parse templates: the templates of one source type (or all), the current one
// preselected, the entry that asks for the text-import wizard where the main window offers the
// parser designer, and a message when there is nothing to choose.
#include "dialog_fixture.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "startup/event_report.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/wizard/wizard_form.h"

namespace {

class ParseTemplateChooserTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        DatabaseDef& db = Model().DatabaseNow;
        db.ParserCount = 0;
        for (const auto& [id, name, type] : {std::tuple{4, "Orders", 0}, std::tuple{7, "Prices", 1},
                                             std::tuple{9, "Stock", 1}, std::tuple{12, "Notes", 2}}) {
            QString t;
            SetPar(t, QStringLiteral("id"), QString::number(id));
            SetPar(t, QStringLiteral("name"), QString::fromLatin1(name));
            SetPar(t, QStringLiteral("src_type"), QString::number(type));
            db.Parsers[static_cast<size_t>(db.ParserCount++)] = t;
        }
        EventHooks().AddLine = [this](const QString& text, const QString&) { events_ << text; };
    }
    void TearDown() override
    {
        ResetEventReport();
        ResetModelState();
        DialogTest::TearDown();
    }
    // The chooser as it comes up: its rows, then the row named answered (none: Cancel).
    int32_t Choose(int32_t type, int32_t current, const QString& answer, QStringList& rows)
    {
        While<SelectFieldForm>(QStringLiteral("SelectFieldForm"), [&](SelectFieldForm& f) {
            for (int r = f.lv2.HeaderRows(); r < f.lv2.PositionCount(); ++r)
                rows << uitest::CellText(f.lv2, r, 3);
            hint_ = f.Label1.Caption();
            if (answer.isEmpty()) {
                uitest::Click(f.CancelButt);
                return;
            }
            for (int r = f.lv2.HeaderRows(); r < f.lv2.PositionCount(); ++r)
                if (uitest::CellText(f.lv2, r, 3) == answer)
                    uitest::ClickCell(f.lv2, r, 3);
            uitest::Click(f.OkButt);
        });
        return ChooseParseTemplate(type, current, QStringLiteral("Which one?"));
    }

    QStringList events_;
    QString hint_;
};

TEST_F(ParseTemplateChooserTest, TheTemplatesOfASourceTypeOrAll)
{
    struct Case {
        const char* what;
        int32_t type;
        int32_t current;
        QString answer;
        QStringList rows;
        int32_t result;
    };
    const std::vector<Case> cases = {
        {"the web templates",
         1,
         0,
         QStringLiteral("Stock"),
         {QStringLiteral("Prices"), QStringLiteral("Stock")},
         9},
        {"every template",
         -1,
         0,
         QStringLiteral("Notes"),
         {QStringLiteral("Orders"), QStringLiteral("Prices"), QStringLiteral("Stock"),
          QStringLiteral("Notes")},
         12},
        {"a cancel gives the current one back",
         -1,
         7,
         QString(),
         {QStringLiteral("Orders"), QStringLiteral("Prices"), QStringLiteral("Stock"),
          QStringLiteral("Notes")},
         7},
    };
    for (const Case& c : cases) {
        QStringList rows;
        EXPECT_EQ(Choose(c.type, c.current, c.answer, rows), c.result) << c.what;
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_EQ(hint_, QStringLiteral("Which one?")) << c.what;
    }
    EXPECT_EQ(ui::Default<SelectFieldForm>().Caption(), GetText(2072, 0));
}

TEST_F(ParseTemplateChooserTest, NothingToChooseIsToldAndTheWizardEntryOpensTheWizard)
{
    EXPECT_EQ(ChooseParseTemplate(3, 0, QString()), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, GetText(1841, 3));
    EXPECT_FALSE(ui::Default<SelectFieldForm>().Visible());

    // Where the main window offers the parser designer, a new template may be asked for: the
    // text-import wizard opens for the source type; cancelled, the answer is still -1.
    const DialogMainWindowHooks before = DialogMainWindowCalls();
    DialogMainWindowHooks h = before;
    h.OffersParserDesigner = [] { return true; };
    InstallDialogMainWindowHooks(h);
    QStringList rows;
    int16_t kind = -1, sourceType = -1;
    int tries = 0;
    std::function<void()> look = [&] {
        if (++tries > 500)
            return;
        for (ui::Window* f : ui::Forms())
            if (f->Name() == QLatin1String("WizardForm") && f->Visible() && f->IsModal()) {
                auto* w = static_cast<WizardForm*>(f);
                kind = w->Steps.WizKind;
                sourceType = w->NewPSSourceType;
                uitest::Click(w->CancelButt);
                return;
            }
        uitest::Later(look, 20);
    };
    uitest::Later(look, 20);
    EXPECT_EQ(Choose(3, 0, GetText(2085, 0), rows), -1);
    EXPECT_EQ(rows, QStringList{GetText(2085, 0)});
    EXPECT_EQ(kind, 19);
    EXPECT_EQ(sourceType, 3);
    EXPECT_TRUE(events_.filter(QStringLiteral("not available yet")).isEmpty())
        << events_.join(u'\n').toStdString();
    InstallDialogMainWindowHooks(before);
}

}  // namespace
