#pragma once
// A fresh database and a small catalogue of test actions whose arms note what they were
// given, so that the executor and the interpreter are tested without the real arms.
#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "actions/script_state.h"
#include "common/action_string.h"
#include "data/template_fill.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include "engine/record_db_fixture.h"
#include "support/action_text.h"
#include "support/english_texts.h"

#include <QRegularExpression>
#include <QStringList>

inline QString ActStr(const QString& code, const QStringList& pars = {})
{
    return Act(code, pars);
}

// needs record, code, title, parameters: one "type,caption,hint" line each.
inline QByteArray CatalogueEntry(int needsRecord, const char* code, const char* title,
                                 const QStringList& params = {})
{
    QByteArray e = QByteArray::number(needsRecord) + ",b,help_" + code + "," + code + ",\"" + title + "\"," +
                   QByteArray::number(params.size()) + "\r\n";
    for (const QString& p : params)
        e += p.toUtf8() + "\r\n";
    return e;
}

class ActionTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        QByteArray text = "test catalogue\r\n***\r\n";
        const QByteArray entries[] = {
            CatalogueEntry(0, "t_mark", "SCR: Mark", {"1,\"Text\",\"(none)\""}),
            CatalogueEntry(1, "t_need", "REC: Needs a record"),
            CatalogueEntry(0, "t_nest", "SCR: Nest"),
            CatalogueEntry(0, "t_var", "VAR: Set", {"150,\"Name\",\"\"", "1,\"Value\",\"\""}),
            CatalogueEntry(0, "t_hook", "SCR: Hook"),
            CatalogueEntry(0, "writefile", "FST: Write file", {"110,\"File\",\"\""}),
            CatalogueEntry(0, "ftp_up", "NET: Upload", {"1,\"File\",\"\"", "1,\"Login\",\"\""}),
            CatalogueEntry(0, "opendb", "SOF: Open database",
                           {"111,\"File\",\"\"", "1,\"User\",\"\"", "1,\"Password\",\"\""}),
        };
        for (size_t i = 0; i < std::size(entries); ++i)
            text += entries[i] + (i + 1 < std::size(entries) ? QByteArray("\r\n") : QByteArray());
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ActionArms() = {
            {QStringLiteral("t_mark"),
             [this](ArmCall& c) {
                 // Arms fill their own parameters.
                 c.Result = FillTemplateText(c.Pars[0], c.Rec, &c.Ctx, true);
                 marks_ << c.Result;
             }},
            {QStringLiteral("t_need"), [this](ArmCall&) { marks_ << QStringLiteral("need"); }},
            {QStringLiteral("t_nest"),
             [this](ArmCall& c) {
                 ++nestCalls_;
                 c.Result = ExecuteAction(c.Code, c.Pars, c.Rec, c.Host, c.Ctx, c.DebugMode, true);
             }},
            {QStringLiteral("t_var"), [](ArmCall& c) { SetVariable(c.Ctx, c.Pars[0], c.Pars[1]); }},
            {QStringLiteral("t_hook"), [this](ArmCall& c) { hook_(c); }},
            {QStringLiteral("writefile"), [this](ArmCall&) { marks_ << QStringLiteral("wrote"); }, true},
            {QStringLiteral("ftp_up"),
             [this](ArmCall&) { traces_ << BuildActionStr(ScriptRun().ActStack[0]); }},
            {QStringLiteral("opendb"),
             [this](ArmCall&) { traces_ << BuildActionStr(ScriptRun().ActStack[0]); }},
        };
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind + ": " + text;
        };
    }

    void TearDown() override
    {
        ResetEventReport();
        RecordDbTest::TearDown();
    }

    QString Run(const QString& action)
    {
        RecordData& rec = Model().RecordNow;
        return RunAction(action, rec, nullptr, ctx_, false, false);
    }

    QStringList Errors() const { return events_.filter(QRegularExpression("^error: ")); }

    ActionContext ctx_;
    QStringList marks_;
    QStringList events_;
    QStringList traces_;
    int nestCalls_ = 0;
    std::function<void(ArmCall&)> hook_ = [](ArmCall&) {};
};
