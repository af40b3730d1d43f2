#include "engine/users/script_consent.h"

#include "common/action_string.h"
#include "common/param_string.h"
#include "common/number_text_helpers.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace {

QString KeyFor(const char* kind, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(absolute.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(kind) + QString::fromLatin1(digest.left(24));
}

QString& UserSettings()
{
    return OptionsModule().OptionsParams;
}

// An action that does something: any code but an empty script (which the program itself puts
// into every database for its message events).
bool HoldsAction(const QString& text)
{
    if (!text.contains(QStringLiteral("\bACT")))
        return false;
    const ActionCall call = ParseActionStr(text);
    if (call.Code != QLatin1String("script"))
        return true;
    return call.Params[0].count(QChar(5)) >= 3;
}

bool AnyValueHoldsAction(const QString& params)
{
    QStringList names, values;
    int count = 0;
    SplitPars(params, names, values, count);
    for (int i = 0; i < count; ++i)
        if (HoldsAction(values[i]))
            return true;
    return false;
}

// The settings under which forms, their sheets and their elements keep actions that run on
// their own (events, field changes, selections); buttons wait for the user's click.
bool HoldsEventAction(const QString& params)
{
    for (const char* key : {"onchange", "onevent", "onsel", "sheet_script"})
        if (HoldsAction(GetPar(params, QString::fromLatin1(key))))
            return true;
    return false;
}

bool FoldersCarryScripts()
{
    // Every folder once, also in a tree that leads back into itself.
    QSet<int32_t> seen;
    std::vector<int32_t> todo{kTopRootID};
    while (!todo.empty()) {
        const int32_t id = todo.back();
        todo.pop_back();
        if (id <= 0 || seen.contains(id))
            continue;
        seen.insert(id);
        RootData root;
        LoadRootEl(id, root, 0, false);
        // A folder's button bar runs only when the user clicks one of its buttons.
        QString params = root.Params;
        SetPar(params, QStringLiteral("root_toolbar"), QString());
        if (AnyValueHoldsAction(params))
            return true;
        for (int32_t i = 0; i < root.SubRootCount && i < static_cast<int32_t>(root.SubRootID.size()); ++i)
            todo.push_back(root.SubRootID[static_cast<size_t>(i)]);
    }
    return false;
}

}  // namespace

bool DatabaseCarriesScripts()
{
    const ModelState& m = Model();
    // A timer that is switched off runs nothing until the user switches it on.
    for (int i = 0; i < m.TimerCount && i < static_cast<int>(m.Timers.size()); ++i)
        if (m.Timers[static_cast<size_t>(i)].Enabled && !m.Timers[static_cast<size_t>(i)].Script.isEmpty())
            return true;
    if (m.UserFunctionCount > 0 || AnyValueHoldsAction(m.DatabaseNow.Params))
        return true;
    for (int f = 0; f < m.DatabaseNow.FormCount; ++f) {
        const FormDef& form = m.Forms[f];
        if (HoldsEventAction(form.Params))
            return true;
        for (int e = 0; e < form.SheetCount && e < static_cast<int>(form.Sheets.size()); ++e)
            if (HoldsEventAction(form.Sheets[static_cast<size_t>(e)].Params))
                return true;
        for (int e = 0; e < form.ElementCount && e < static_cast<int>(form.Elements.size()); ++e)
            if (HoldsEventAction(form.Elements[static_cast<size_t>(e)].Params))
                return true;
    }
    return FoldersCarryScripts();
}

bool UserAllowsDatabaseScripts()
{
    // The databases that come with the program are as trusted as the program itself.
    const QString program = QFileInfo(Globals().AppPath).canonicalFilePath();
    const QString file = QFileInfo(Model().DatabaseNow.FilePath).canonicalFilePath();
    if (!program.isEmpty() && file.startsWith(program + QLatin1Char('/')))
        return true;
    const QString key = KeyFor("scripts_allow_", Model().DatabaseNow.FilePath);
    const QString answer = GetPar(UserSettings(), key);
    if (answer == QLatin1String("1"))
        return true;
    if (answer == QLatin1String("0"))
        return false;
    if (!DatabaseCarriesScripts())
        return true;
    const bool yes =
        ShowMessage(ReplaceStar(GetText(514, 1), QFileInfo(Model().DatabaseNow.FilePath).fileName()),
                    kMsgYesNo | kMsgQuestion, QString(), true) == kMsgYes;
    SetPar(UserSettings(), key, yes ? QStringLiteral("1") : QStringLiteral("0"));
    return yes;
}

void TrustDatabaseScripts(const QString& path)
{
    SetPar(UserSettings(), KeyFor("scripts_allow_", path), QStringLiteral("1"));
}

bool AutomaticScriptsAllowed()
{
    if (Globals().NoDatabase || !DatabaseLoad().ScriptsDisabled)
        return true;
    ReportEvent(QStringLiteral("Scripts of this database are switched off."), QStringLiteral("log"));
    return false;
}

bool AskDatabaseConsent(const char* kind, const QString& question)
{
    const QString key = KeyFor(kind, Model().DatabaseNow.FilePath);
    if (GetPar(UserSettings(), key) == QLatin1String("1"))
        return true;
    if (ShowMessage(question, kMsgYesNoCancel | kMsgQuestion, QString()) != kMsgYes)
        return false;
    SetPar(UserSettings(), key, QStringLiteral("1"));
    return true;
}

bool AskFileSystemConsent(const QString& code)
{
    return AskDatabaseConsent("filesystem_act_allow_", ReplaceStar(GetText(514, 0), code));
}
