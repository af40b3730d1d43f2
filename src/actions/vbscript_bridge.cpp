// The host side of the "vbscript" action: the script's variables become the engine's globals,
// "DB" reads and writes a detached copy of the record, and the boxes are the program's own.
// What the code leaves in the variables and in the copy comes back only when it ran through.
#include "actions/script_bridges.h"

#include "actions/action_context.h"
#include "actions/vbscript/vbs_engine.h"
#include "actions/vbscript/vbs_run.h"
#include "data/field_text.h"
#include "engine/engine_notices.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "engine/records/system_fields.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

#include <memory>
#include <vector>

namespace {

struct BridgeState {
    std::unique_ptr<VbsEngine> engine;  // made at the first run of the open database
    int running = 0;
    bool resetPending = false;
};

BridgeState& Bridge()
{
    static BridgeState s;
    return s;
}

template <size_t N>
bool Is(const QString& member, const char (&name)[N])
{
    return member == QLatin1String(name, N - 1);
}

QString NotFound(const QString& name)
{
    return QStringLiteral("Field with name '") + name + QStringLiteral("' was not found.");
}

void ShowBridgeError(const QString& source, const QString& message)
{
    ShowMessage(QStringLiteral("Error in ") + source + QStringLiteral(": ") + message);
}

// "DB": field access on this run's copy of the record. Fields it wrote are noted, in order,
// so that only they go to the caller's record.
class DbObject : public VbsObject {
public:
    DbObject(RecordData& copy, int16_t formIndex) : copy_(copy), formIndex_(formIndex) {}
    QString TypeName() const override { return QStringLiteral("VBScriptToZYM"); }
    const std::vector<int32_t>& Written() const { return written_; }

    // A script asks for the same few fields over and over; the form does not change meanwhile.
    int32_t FieldId(const QString& name)
    {
        auto it = ids_.constFind(name);
        if (it == ids_.cend())
            it = ids_.insert(name, ParseSystemFieldName(formIndex_, name));
        return *it;
    }

    bool Invoke(VbsRun&, const QString& m, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        if (kind == VbsInvoke::Let || kind == VbsInvoke::Set)
            return false;
        if (Is(m, "getvalue")) {
            if (args.size() != 1)
                VbsRaise(450);
            const QString name = VbsToString(args[0]);
            // System fields ("_id") have ids below 0 and are read as the record computes them.
            const int32_t id = FieldId(name);
            if (id == -1 || id == 0) {
                ShowBridgeError(QStringLiteral("GetValue"), NotFound(name));
                result = VbsValue::Str(QString());
            } else {
                result = VbsValue::Str(GetFieldText(copy_, id, false, false, QString()));
            }
            return true;
        }
        if (Is(m, "setvalue")) {
            if (args.size() != 2)
                VbsRaise(450);
            const QString name = VbsToString(args[0]);
            QString value = VbsToString(args[1]);
            // Only the form's own fields are written: a system field is computed, or decides
            // who may see the record.
            const int32_t id = FieldId(name);
            if (id < 1) {
                ShowBridgeError(QStringLiteral("SetValue"), NotFound(name));
                result = VbsValue::Bool(false);
                return true;
            }
            ConvertToFieldType(Model().Forms[formIndex_], id, value);
            const bool stored = SetFieldData(copy_, id, value, true, false);
            if (stored && std::find(written_.begin(), written_.end(), id) == written_.end())
                written_.push_back(id);
            result = VbsValue::Bool(stored);
            return true;
        }
        if (Is(m, "onerror")) {
            if (args.size() != 2)
                VbsRaise(450);
            ShowBridgeError(VbsToString(args[0]), VbsToString(args[1]));
            result = VbsValue();
            return true;
        }
        return false;
    }

private:
    RecordData& copy_;
    int16_t formIndex_;
    std::vector<int32_t> written_;
    QHash<QString, int32_t> ids_;
};

// "zym_res": kept for scripts written for the old way of handing values back; its Text takes
// any value and hands nothing back (the variables come back by themselves now).
class ResultText : public VbsObject {
public:
    QString TypeName() const override { return QStringLiteral("TextBox"); }
    bool Invoke(VbsRun&, const QString& m, VbsInvoke kind, std::vector<VbsValue>&, VbsValue& result) override
    {
        if (!m.isEmpty() && !Is(m, "text"))
            return false;
        if (kind != VbsInvoke::Let)
            result = VbsValue::Str(QString());
        return kind != VbsInvoke::Set;
    }
};

class BridgeHost : public VbsHost {
public:
    explicit BridgeHost(std::shared_ptr<DbObject> db) : db_(std::move(db)) {}
    std::shared_ptr<VbsObject> NamedObject(const QString& name) override
    {
        if (name == QLatin1String("db"))
            return db_;
        if (name == QLatin1String("zym_res"))
            return result_;
        return nullptr;
    }
    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        return ShowMessage(prompt, buttons, title);
    }
    bool InputBox(const QString& prompt, const QString&, const QString& defaultText, QString& answer) override
    {
        bool ok = false;
        if (!StartupCalls().InputText)
            return false;
        answer = StartupCalls().InputText(prompt, defaultText, false, ok);
        return ok;
    }

private:
    std::shared_ptr<DbObject> db_;
    std::shared_ptr<ResultText> result_ = std::make_shared<ResultText>();
};

// The characters a variable name may hold that a script name may not.
QString SafeName(const QString& name)
{
    static const QString replaced = QStringLiteral(" .,-+*/\\!;:&()[]{}'`");
    QString safe = name;
    for (QChar& c : safe)
        if (replaced.contains(c))
            c = QLatin1Char('_');
    return safe;
}

struct Binding {
    int32_t entry = 0;
    QString name;
};

// The variables that can be bound: a name whose safe form is no valid script name, or the
// same as another's, keeps its value rather than take another variable's.
std::vector<Binding> Bindings(const ActionContext& context)
{
    std::vector<Binding> all;
    QHash<QString, int> uses;
    for (int32_t i = 0; i < context.Count; ++i) {
        const QString safe = SafeName(context.Entries[static_cast<size_t>(i)].Name).toLower();
        if (!VbsEngine::IsBindableName(safe))
            continue;
        all.push_back({i, safe});
        ++uses[safe];
    }
    std::vector<Binding> bound;
    for (const Binding& b : all)
        if (uses.value(b.name) == 1)
            bound.push_back(b);
    return bound;
}

void ShowRunError(const QString& code, const VbsError& error)
{
    QStringList lines = code.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    const int line = std::clamp(error.line, 1, static_cast<int>(lines.size()));
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    QString text = QStringLiteral("Error during execution VBScript.") + crlf2 +
                   QStringLiteral("Line Number: ") + QString::number(line);
    if (error.column > 0)
        text += crlf2 + QStringLiteral("Column: ") + QString::number(error.column);
    text += crlf2 + QStringLiteral("Error: ") + error.description + crlf2 + QStringLiteral("Line Content: ") +
            lines[line - 1];
    ShowMessage(text, kMsgExclamation);
}

void ResetVBScriptEngine()
{
    BridgeState& s = Bridge();
    // A box of a running script lets the program go on: the engine goes when the run ends.
    if (s.running > 0) {
        s.resetPending = true;
        return;
    }
    s.engine.reset();
    s.resetPending = false;
}

void ResetVBScriptBridge()
{
    Bridge().engine.reset();
    Bridge().running = 0;
    Bridge().resetPending = false;
}

}  // namespace

void InstallVBScriptBridge()
{
    DatabaseStateResetListeners().Subscribe(ResetVBScriptEngine);
}

QString RunVBScript(const QString& code, ActionContext& context, RecordData& record)
{
    BridgeState& s = Bridge();
    if (!s.engine)
        s.engine = std::make_unique<VbsEngine>();
    VbsEngine& engine = *s.engine;

    // The copy has its own values and stands for no cache entry: nothing it takes reaches the
    // record before the run has ended well.
    RecordData copy = RecordTarget(record);
    copy.CacheIndex = -1;
    copy.CacheSlot = -1;
    auto db = std::make_shared<DbObject>(copy, static_cast<int16_t>(GetFormIndex(copy.FormID)));
    BridgeHost host(db);

    const std::vector<Binding> bound = Bindings(context);
    for (const Binding& b : bound)
        engine.SetGlobal(b.name, VbsValue::Str(context.Entries[static_cast<size_t>(b.entry)].Value));

    ++s.running;
    VbsError error = engine.Execute(code, host);
    --s.running;

    std::vector<QString> values(bound.size());
    if (error.Ok()) {
        for (size_t i = 0; i < bound.size(); ++i) {
            VbsValue v;
            if (engine.GetGlobal(bound[i].name, v) && !VbsTextOf(v, values[i])) {
                error.number = 13;
                error.description =
                    VbsErrorText(13) + QStringLiteral(": '") + bound[i].name + QLatin1Char('\'');
                break;
            }
        }
    }
    if (error.Ok()) {
        // Only changed values are stored: each store looks its name up in the context.
        for (size_t i = 0; i < bound.size(); ++i) {
            const ContextEntry& entry = context.Entries[static_cast<size_t>(bound[i].entry)];
            if (entry.Value != values[i]) {
                const QString name = entry.Name;
                SetVariable(context, name, values[i], true);
            }
        }
        for (int32_t id : db->Written())
            SetFieldData(record, id, zqGetData(copy, id), false, true);
    } else {
        ShowRunError(code, error);
    }
    if (s.resetPending && s.running == 0)
        ResetVBScriptEngine();
    return QString();
}

ZYM_REGISTER_RESET(kResetActions, ResetVBScriptBridge)
