/*
 * Keeps the variables of scripts and of the open database, and finds their values by name or by
 * formula key. SetVariable sends a name on the database's global or saved list to that shared
 * context and stores others in the caller's. Follow rebuilds a shared context whenever the
 * engine's list differs from the copy last seen, so the two contexts should be reached through
 * GlobalVarContext and SavedVarContext. Saved values also travel between server and clients, with
 * ReceiveSavedVariable as the receiving end.
 */
#include "data/script_variables.h"

#include "common/name_digest.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/data_hooks.h"
#include "data/system_values.h"
#include "engine/database/database_load.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_notices.h"
#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kSep8(8);

// The open database's global and saved values. The engine fills its own lists at open and
// empties them at reset; these contexts follow them and write every change back, so a
// difference between the lists and the copy last seen means the engine started over.
struct VariablesState {
    // These two contexts are recognised by their address in IsShared and EngineListOf, so a copy
    // of one behaves as a local context.
    ActionContext Global;
    ActionContext Saved;
    VariableList GlobalSeen;
    VariableList SavedSeen;
};
VariablesState g_vars;

// Stored names and searched names both pass through here, which lets the comparisons elsewhere be
// exact: " Total " becomes "total".
QString NameKey(const QString& name)
{
    return name.trimmed().toLower();
}

// The engine's names may be in mixed case, so the match ignores case and an existing entry keeps
// its spelling.
void StoreInEngineList(VariableList& list, const QString& name, const QString& value)
{
    for (auto& [n, v] : list)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    list.emplace_back(name, value);
}

void AddEntry(ActionContext& context, const QString& name, const QString& value)
{
    // Spare slots, so that adding one variable after another does not copy every time.
    if (static_cast<int32_t>(context.Entries.size()) <= context.Count)
        context.Entries.resize(static_cast<size_t>(context.Count) + 6);
    ContextEntry& e = context.Entries[static_cast<size_t>(context.Count)];
    e.Name = name;
    e.Digits = HashNameDigits(name);
    e.Bytes = HashNameBytes(name);
    e.Value = value;
    ++context.Count;
}

void StoreLocal(ActionContext& context, const QString& name, const QString& value)
{
    for (int32_t i = 0; i < context.Count; ++i) {
        ContextEntry& e = context.Entries[static_cast<size_t>(i)];
        if (e.Name == name) {
            e.Value = value;
            return;
        }
    }
    AddEntry(context, name, value);
}

void Follow(ActionContext& context, VariableList& seen, const VariableList& engine)
{
    // Equal lists mean nothing happened behind the context, so it stays as it is.
    if (seen == engine)
        return;
    ClearContext(context);
    // Engine names that differ only in case or outer spaces fall together and the last value wins:
    // "Total" = 1 followed by "total" = 2 leaves total = 2.
    for (const auto& [name, value] : engine) {
        const QString key = NameKey(name);
        if (!key.isEmpty())
            StoreLocal(context, key, value);
    }
    seen = engine;
}

VariableList& EngineListOf(const ActionContext& context)
{
    // Every context other than Saved is answered with the global list, so call this only after
    // IsShared.
    return &context == &g_vars.Saved ? DatabaseLoad().SavedVarValues : DatabaseLoad().GlobalVars;
}

// A store into one of the two database contexts also lands in the engine's list.
void StoreShared(ActionContext& context, const QString& name, const QString& value)
{
    VariableList& engine = EngineListOf(context);
    VariableList& seen = &context == &g_vars.Saved ? g_vars.SavedSeen : g_vars.GlobalSeen;
    // Following comes first, so that a store after the engine started over does not land among the
    // old entries. Updating seen at the end keeps the next Follow from taking this store for such
    // a restart.
    Follow(context, seen, engine);
    StoreLocal(context, name, value);
    StoreInEngineList(engine, name, value);
    seen = engine;
}

bool IsShared(const ActionContext& context)
{
    return &context == &g_vars.Global || &context == &g_vars.Saved;
}

bool ListHolds(const QString& list, const QString& name)
{
    if (name.isEmpty() || list.isEmpty())
        return false;
    // The line ends around both texts make only whole names match: "total" is not found in
    // "subtotal" or "totals". Case counts, so name must be a key from NameKey.
    return (kCrLf + list + kCrLf).contains(kCrLf + name + kCrLf);
}

void RemoveFromList(QString& list, const QString& name)
{
    // Wrapping lets the first and last name match like the others, and the two added line ends are
    // cut off again. Removing the only name leaves a single line end, shorter than 4, which
    // becomes the empty list.
    QString text = kCrLf + list + kCrLf;
    ReplaceNoCase(text, kCrLf + name + kCrLf, kCrLf);
    list = text.size() >= 4 ? text.mid(2, text.size() - 4) : QString();
}

bool AddToList(QString& list, const QString& name)
{
    const QString key = NameKey(name);
    // An empty name, the word "cancel" and a name already listed are refused, and the list stays
    // as it is.
    if (key.isEmpty() || key == QLatin1String("cancel") || ListHolds(list, key))
        return false;
    if (!list.isEmpty())
        list += kCrLf;
    list += key;
    return true;
}

void SplitNames(const QString& names, StringList& list)
{
    // Splitting an empty text would give one empty name, so it is handled apart.
    list.Items = names.isEmpty() ? QStringList() : names.split(kCrLf);
    list.Count = static_cast<int32_t>(list.Items.size());
}

// A value read as a number: a date (not a plain number) as its serial day, else its number.
QString AsNumberText(const QString& value)
{
    // The number test comes first, so a plain number that could also be read as a date stays a
    // number. A date keeps only its day; a time of day with it is dropped.
    if (!IsNumberText(value.trimmed(), false) && vb::IsDate(value)) {
        const double d = vb::DateValue(value);
        return QString::number(MakeDateValue(vb::Year(d), vb::Month(d), vb::Day(d)), 'f', 0);
    }
    return ExtractNumber(value, true);
}

void SendSavedChange(const QString& name, const QString& value)
{
    // Character 8 separates the parts, with the value last, as ReceiveSavedVariable expects.
    // Outside client and server mode nothing is sent.
    const QString body = QStringLiteral("stat") + kSep8 + name + kSep8 + value;
    const int16_t mode = Model().NetMode;
    if (mode == kNetClient)
        ServerNoticeListeners().Notify(QStringLiteral("DBCH"), body);
    else if (mode == kNetServer)
        ClientNoticeListeners().Notify(-1, QStringLiteral("DBCH"), body);
}

}  // namespace

ActionContext& GlobalVarContext()
{
    Follow(g_vars.Global, g_vars.GlobalSeen, DatabaseLoad().GlobalVars);
    return g_vars.Global;
}

ActionContext& SavedVarContext()
{
    Follow(g_vars.Saved, g_vars.SavedSeen, DatabaseLoad().SavedVarValues);
    return g_vars.Saved;
}

// Entries keep their old contents as spare slots, so loops must stop at Count and not at the size
// of the vector.
void ClearContext(ActionContext& context)
{
    context.Count = 0;
}

bool EntryMatches(const ContextEntry& entry, const QString& key, bool byKey)
{
    if (!byKey)
        return key == entry.Name;
    // The length tells the two kinds of key apart: 13 characters are compared with Bytes, any
    // other length with Digits.
    return key.size() == 13 ? key == entry.Bytes : key == entry.Digits;
}

// The name must already be trimmed and in lower case. The pointer holds only until the context
// grows, because adding an entry can move them all.
const QString* FindContextValue(const ActionContext& context, const QString& name)
{
    for (int32_t i = 0; i < context.Count; ++i)
        if (context.Entries[static_cast<size_t>(i)].Name == name)
            return &context.Entries[static_cast<size_t>(i)].Value;
    return nullptr;
}

void SetVariable(ActionContext& context, const QString& givenName, const QString& value, bool noRoute)
{
    const QString name = NameKey(givenName);
    // These three names have an effect of their own and are afterwards stored like other
    // variables.
    if (name == QLatin1String("test_error")) {
        QString& errors = Globals().TestResultText;
        if (!errors.isEmpty())
            errors += QStringLiteral(", ");
        errors += value;
    } else if (name == QLatin1String("_calendar header text")) {
        DatabaseLoad().CalendarHeaderText = value;
    } else if (name == QLatin1String("_clipboard")) {
        DataCalls().SetClipboardText(value);
    }
    if (!noRoute) {
        if (IsGlobalVar(name)) {
            // Passing noRoute as true ends the routing; otherwise the call would find the name on
            // the list again and recurse without end.
            SetVariable(GlobalVarContext(), name, value, true);
            return;
        }
        if (IsSavedVar(name)) {
            // A saved value goes to its context and the engine's list, then to the other copies,
            // and last into the database settings under "svar_" and the name.
            SetVariable(SavedVarContext(), name, value, true);
            SendSavedChange(name, value);
            SetPar(Model().DatabaseNow.Params, QStringLiteral("svar_") + name, value);
            return;
        }
    }
    if (name.isEmpty())
        return;
    if (IsShared(context))
        StoreShared(context, name, value);
    else
        StoreLocal(context, name, value);
}

QString GetSystemValue(const ActionContext* context, const QString& givenName, bool byKey, bool asNumber,
                       bool quiet)
{
    QString name = NameKey(givenName);
    if (name.isEmpty())
        return QString();
    QString value;
    if (SystemValue(name, byKey, asNumber, value))
        return value;
    if (byKey)
        name = ExtractNumber(name, false);
    if (!name.isEmpty()) {
        // The shared contexts are searched before the caller's, so a local variable cannot hide a
        // global or saved one of the same name. A variable found with an empty value is returned
        // and not reported as missing.
        const ActionContext* contexts[] = {&GlobalVarContext(), &SavedVarContext(), context};
        for (const ActionContext* c : contexts) {
            if (!c)
                continue;
            for (int32_t i = 0; i < c->Count; ++i) {
                const ContextEntry& e = c->Entries[static_cast<size_t>(i)];
                if (EntryMatches(e, name, byKey))
                    return asNumber ? AsNumberText(e.Value) : e.Value;
            }
        }
    }
    if (!quiet)
        ReportEvent(ReplaceStar(GetText(byKey ? 2151 : 2150, 0), name), QStringLiteral("Error"));
    return QString();
}

void GetGlobalVarNames(StringList& list)
{
    SplitNames(Model().DatabaseNow.GlobalVarNames, list);
}

void GetSavedVarNames(StringList& list)
{
    SplitNames(Model().DatabaseNow.SavedVars, list);
}

bool IsGlobalVar(const QString& name)
{
    return ListHolds(Model().DatabaseNow.GlobalVarNames, name);
}

bool IsSavedVar(const QString& name)
{
    return ListHolds(Model().DatabaseNow.SavedVars, name);
}

bool AddGlobalVarName(const QString& name)
{
    // The name leaves the saved list first, even when AddToList then refuses it.
    RemoveSavedVarName(name);
    return AddToList(Model().DatabaseNow.GlobalVarNames, name);
}

bool AddSavedVarName(const QString& name)
{
    RemoveGlobalVarName(name);
    return AddToList(Model().DatabaseNow.SavedVars, name);
}

void RemoveGlobalVarName(const QString& name)
{
    RemoveFromList(Model().DatabaseNow.GlobalVarNames, name);
}

void RemoveSavedVarName(const QString& name)
{
    RemoveFromList(Model().DatabaseNow.SavedVars, name);
}

bool ReceiveSavedVariable(const QString& message, int32_t fromClient)
{
    const QStringList f = message.split(kSep8);
    if (f.size() < 3 || f[0] != QLatin1String("stat"))
        return false;
    const QString name = NameKey(f[1]);
    // The value may itself contain character 8, so the remaining parts are joined again: "x" and
    // "y" after the name give back one value with the separator between them.
    const QString value = f.mid(2).join(kSep8);
    if (!IsSavedVar(name) || value.size() > kMaxSavedValueLength) {
        ReportEvent(QStringLiteral("A saved variable from the network was refused: ") + name.left(64),
                    QStringLiteral("warning"));
        return false;
    }
    // Storing without routing keeps the change from being announced again; a server forwards it
    // itself below, passing on which client it came from.
    SetVariable(SavedVarContext(), name, value, true);
    if (Model().NetMode == kNetServer) {
        SetPar(Model().DatabaseNow.Params, QStringLiteral("svar_") + name, value);
        ClientNoticeListeners().Notify(fromClient, QStringLiteral("DBCH"),
                                       QStringLiteral("stat") + kSep8 + name + kSep8 + value);
    }
    return true;
}

int32_t ResolveFolderId(const QString& folderText, const ActionContext* context, bool& fallback)
{
    const QString number = folderText.startsWith(QLatin1String("vari"))
                               ? GetSystemValue(context, folderText.mid(4))
                               : folderText;
    int32_t id = DoubleToLong(ValD(number));
    // Without fallback the number is returned even when it names no root folder, so the caller
    // must check it.
    if (fallback && !IsRootEl(id))
        id = Model().RootNow.ID;
    return id;
}

void ResetScriptVariables()
{
    // The seen copies are emptied together with the contexts. The next access then finds any
    // filled engine list different and reads it anew.
    g_vars = VariablesState{};
}

ZYM_REGISTER_RESET(kResetData, ResetScriptVariables)
