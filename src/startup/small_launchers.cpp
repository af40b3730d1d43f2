#include "startup/small_launchers.h"

#include "common/hook_table.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "platform/vb/module_reset.h"

#include <QStringList>
#include <optional>

namespace {
HookTable<LauncherHooks>& Table()
{
    static HookTable<LauncherHooks> table("LauncherHooks",
                                          LauncherHooks{[] { ReportMissingHook("ShowNetForm"); }},
                                          {ZYM_HOOK(LauncherHooks, ShowNetForm)});
    return table;
}
}  // namespace
ZYM_HOOK_TABLE_AT_START(Table)

namespace {
std::optional<InputControlTextSet>& InputTexts()
{
    static std::optional<InputControlTextSet> texts;
    return texts;
}

QString JoinTexts(int16_t group, int16_t last)
{
    QStringList lines;
    for (int16_t i = 0; i <= last; ++i)
        lines << GetText(group, i);
    return lines.join(QStringLiteral("\r\n"));
}
}  // namespace

void SetInputControlTexts(const QString& text)
{
    InputControlTextSet t;
    const QString last = text.isEmpty() ? GetText(112, 2) : text;
    t.DateTexts = GetText(112, 0) + QStringLiteral("\r\n") + GetText(112, 1) + QStringLiteral("\r\n") + last;
    t.ColourTexts = JoinTexts(110, 6);
    t.WordTexts = JoinTexts(114, 10);
    InputTexts() = t;
}

const InputControlTextSet& InputControlTexts()
{
    if (!InputTexts())
        SetInputControlTexts(QString());
    return *InputTexts();
}

void ResetInputControlTexts()
{
    InputTexts().reset();
}
ZYM_REGISTER_RESET(kResetStartup, ResetInputControlTexts)

QString InputDatePrompt()
{
    const QString& t = InputControlTexts().DateTexts;
    return t.mid(t.lastIndexOf(QLatin1Char('\n')) + 1);
}

LauncherHooks& LauncherCalls()
{
    return Table().Calls();
}

void InstallLauncherHooks(const LauncherHooks& calls)
{
    Table().Install(calls);
}

void ShowNetForm()
{
    LauncherCalls().ShowNetForm();
}
