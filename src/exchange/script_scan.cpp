/*
 * Visits the script and action texts stored in the model, the engine settings and the folders, and
 * applies one named operation to them, such as listing, fetching, replacing or converting.
 * ForEachScript runs the area functions in a fixed order; they hand each text with a location name
 * to a Walk, which numbers repeated names and calls ApplyScriptOperation. The returned text takes
 * the place of the old one, so an operation that only reads must return what it was given.
 * Listing, fetching and replacing exchange their data with the caller through ScriptBuffer in the
 * shared walk state.
 */
#include "exchange/script_scan.h"
#include "exchange/import_state.h"

#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/database/database_open.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/model/root_walk.h"
#include "engine/model/rule_sets.h"
#include "engine/model/toolbar_def.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>

namespace {

// Shared by all walks and not cleared when one starts. "generate_list" only appends to
// ScriptBuffer, so a caller that wants a fresh list has to empty it first.
ScriptWalkState g_walk;

const QString kSep = QStringLiteral("::");

QString Num(int64_t n)
{
    return QString::number(n);
}

bool IsStoredScript(const ActionCall& call)
{
    // A place can hold a single action or a whole script. The script is itself an action with the
    // code "script", whose lines are packed as text in its first parameter.
    return call.Code == QLatin1String("script");
}

// Catalogue parameter type of a condition list.
constexpr int16_t kParamConditions = 161;

QString ConvertConditionText(const QString& text)
{
    // Reading the list and writing it again is the whole conversion: the writer produces the
    // current format.
    return ConditionsToString(ConditionsFromString(text, false));
}

// An action line's condition-list parameters in the current format; an action the
// catalogue does not list is left as it is.
QString ConvertActionRules(const QString& actionText)
{
    ActionCall call = ParseActionStr(actionText);
    const int16_t index = FindActionDef(call.Code);
    const ActionCatalogueState& cat = ActionCatalogue();
    // The index alone does not prove a hit, so the entry found must also carry the very code of
    // the line. An empty code is turned away even if an entry should match it.
    if (index < 0 || index >= static_cast<int>(cat.ActionDefs.size()) ||
        cat.ActionDefs[static_cast<size_t>(index)].Code != call.Code || call.Code.isEmpty())
        return actionText;
    const ActionDef& def = cat.ActionDefs[static_cast<size_t>(index)];
    for (int p = 0; p < 4; ++p)
        if (def.ParamType[static_cast<size_t>(p)] == kParamConditions)
            call.Params[static_cast<size_t>(p)] = ConvertConditionText(call.Params[static_cast<size_t>(p)]);
    return BuildActionStr(call);
}

// Conditions occur in two places: as the text of an If or ElseIf line, and as parameters of an
// action line. Lines of other kinds pass through unchanged, and a text that is a single action or
// cannot be read comes back exactly as stored.
QString ConvertScriptRules(const QString& stored)
{
    ActionCall call = ParseActionStr(stored);
    ScriptLines lines;
    if (!IsStoredScript(call) || !ParseScriptText(call.Params[0], lines))
        return stored;
    for (ScriptLine& line : lines) {
        if (line.Kind == kLineIf || line.Kind == kLineElseIf)
            line.ActionText = ConvertConditionText(line.ActionText);
        else if (line.Kind == kLineAction)
            line.ActionText = ConvertActionRules(line.ActionText);
    }
    call.Params[0] = BuildScriptText(static_cast<int32_t>(lines.size()), lines);
    return BuildActionStr(call);
}

// Each action line of a stored script, with its 1-based number; false when stored is no
// readable stored script.
template <typename Visit>
bool ForEachActionLine(const QString& stored, Visit visit)
{
    const ActionCall call = ParseActionStr(stored);
    ScriptLines lines;
    if (!IsStoredScript(call) || !ParseScriptText(call.Params[0], lines))
        return false;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].Kind == kLineAction)
            visit(lines[i].ActionText, static_cast<int32_t>(i + 1));
    return true;
}

void VarsToGlobal(const QString& stored)
{
    // Calls itself for each action line, so scripts nested in a line are opened too. False means a
    // single action, which is handled below, or an unreadable script, whose code "script" does not
    // begin with "var_" and so adds nothing.
    if (ForEachActionLine(stored, [](const QString& line, int32_t) { VarsToGlobal(line); }))
        return;
    const ActionCall call = ParseActionStr(stored);
    if (call.Code.startsWith(QLatin1String("var_")))
        AddGlobalVarName(call.Params[0]);
}

void FindWrongIDs(const QString& stored, const QString& location)
{
    // Each level of nesting adds its line number to the location, so the message leads to the
    // exact line, as in "Order::Print, script line: 3".
    if (ForEachActionLine(stored, [&location](const QString& line, int32_t n) {
            FindWrongIDs(line, location + QStringLiteral(", script line: ") + Num(n));
        }))
        return;
    const ActionCall call = ParseActionStr(stored);
    if (call.Code != QLatin1String("exportto"))
        return;
    const QString& ref = call.Params[0];
    // A reference whose numeric value is zero or less is passed over without a message; only a
    // positive one is checked.
    if (ValD(ref) <= 0 || IsValidFormItemRef(ref))
        return;
    ShowMessage(QStringLiteral("Bad custom export ID=") + ref + QStringLiteral(" in: ") + location,
                kMsgExclamation, QString());
}

// One walk: the location names given out so far, and the relation sets already visited.
class Walk {
public:
    Walk(const QString& operation, const QString& filter) : operation_(operation), filter_(filter) {}

    // The place's text after the operation.
    QString Visit(const QString& stored, const QString& location, const QString& inputNames = QString())
    {
        // The first text at a location keeps the plain name, the second gets "::2", the third
        // "::3". Only visited texts count, so the numbers depend on which places are filled. A
        // filter taken from an earlier list therefore finds its place only while the walk still
        // meets the same texts in the same order.
        const int n = ++seen_[location];
        const QString name = n == 1 ? location : location + kSep + Num(n);
        return ApplyScriptOperation(operation_, stored, name, filter_, inputNames);
    }

    // A key of a parameter string; skipped when empty unless always.
    bool VisitKey(QString& pars, const QString& key, const QString& location, bool always,
                  const QString& inputNames = QString())
    {
        const QString before = GetPar(pars, key);
        // Always lets an operation reach an empty place, which "set_script" needs to put a first
        // script there. Without it an empty key is neither visited nor counted in the numbering of
        // names.
        if (before.isEmpty() && !always)
            return false;
        const QString after = Visit(before, location, inputNames);
        // An unchanged text is not written back, and the answer tells the caller whether the
        // parameter string needs saving.
        if (after == before)
            return false;
        SetPar(pars, key, after);
        return true;
    }

    // For texts kept in a field of their own rather than under a key. An empty one is visited as
    // well.
    void VisitText(QString& text, const QString& location) { text = Visit(text, location); }

    // The relation scripts already handled in this walk, by their key in the form's parameters.
    bool RelationSetSeen(const QString& key) const { return relationSets_.contains(key); }
    void NoteRelationSet(const QString& key) { relationSets_.insert(key); }

private:
    QString operation_;
    QString filter_;
    QHash<QString, int> seen_;
    QSet<QString> relationSets_;
};

// Whether a restore visits the object of that ID; every other walk visits all.
bool Visits(const ScriptWalkStart& start, const std::set<int32_t>& ids, int32_t id)
{
    return !start.OnlyImported || ids.count(id) > 0;
}

void WalkQueries(Walk& walk, const ScriptWalkStart& start)
{
    DatabaseDef& db = Model().DatabaseNow;
    // The count is held apart from the table, so the loop is also bounded by the number of slots.
    for (int32_t q = 0; q < db.QueryCount && q < kQuerySlots; ++q) {
        QueryDef& query = db.Queries[static_cast<size_t>(q)];
        if (!Visits(start, start.Queries, query.ID))
            continue;
        const QString location = GetText(1799, 0) + kSep + query.Name;
        // The three keys share one location, so a query with all of them filled appears as its
        // plain name, then with "::2" and "::3". If "actionss" is empty, "actionssb" takes the
        // plain name.
        for (const char* key : {"actionss", "actionssb", "actionssq"})
            walk.VisitKey(query.Params, QLatin1String(key), location, false);
    }
}

void WalkElement(Walk& walk, FormDef& form, int32_t i, int32_t k)
{
    ElementDef& e = form.Elements[static_cast<size_t>(k)];
    // The tail holds the positions of form and element, not their IDs: element 5 of form 2 ends in
    // "::form_el::2::5". This keeps elements of the same name apart. When both "action" and
    // "onchange" are filled, the second adds a further "::2".
    const QString tail = QStringLiteral("::form_el::") + Num(i) + kSep + Num(k);
    const QString location = form.Name + kSep + e.Name + tail;
    walk.VisitKey(e.Params, QStringLiteral("action"), location, false);
    walk.VisitKey(e.Params, QStringLiteral("onchange"), location, false);
    // The event number stands before the tail, so the four events have names of their own and the
    // location still ends in the two positions.
    for (int ev = 1; ev <= 4; ++ev)
        walk.VisitKey(e.Params, QStringLiteral("onevent") + Num(ev),
                      form.Name + kSep + e.Name + QStringLiteral(": Event ") + Num(ev) + tail, false);
    // This script is stored with the form, not the element, and elements with the same link_id
    // point to the same key. It is noted before the visit and skipped afterwards, so an operation
    // that changes the text is not applied to its own result. The location names the first element
    // that led to it.
    const QString relKey =
        QStringLiteral("mmr_relset_onchange") + GetPar(e.Params, QStringLiteral("link_id"));
    if (GetPar(form.Params, relKey).isEmpty() || walk.RelationSetSeen(relKey))
        return;
    walk.NoteRelationSet(relKey);
    walk.VisitKey(form.Params, relKey, location + QStringLiteral(" (rel change)"), false);
}

void WalkForms(Walk& walk, const ScriptWalkStart& start)
{
    ModelState& m = Model();
    for (int32_t i = 0; i < m.DatabaseNow.FormCount && i < kFormSlots - 1; ++i) {
        FormDef& form = m.Forms[i];
        if (!Visits(start, start.Forms, form.ID))
            continue;
        const QString formEl = QStringLiteral("::form_el::") + Num(i) + kSep;
        const int32_t menuItems = GetParLong(form.Params, QStringLiteral("pmenu_n"));
        // Menu entries are visited even when empty, so a script can be set for an entry that has
        // none. The entry's position follows "::pmenu::", and "-1" fills the place of the element.
        for (int32_t j = 0; j < menuItems; ++j) {
            const QString prefix = QStringLiteral("pmenu_") + Num(j);
            walk.VisitKey(form.Params, prefix + QStringLiteral("_script"),
                          form.Name + kSep + QStringLiteral("Menu ") + GetPar(form.Params, prefix + "_name") +
                              QStringLiteral("::pmenu::") + Num(j) + QStringLiteral("::-1"),
                          true);
        }
        // Scripts of the form itself have a negative number where an element's position would
        // stand: -1 for "onsel", -2 for "onconfirm" and -4 for "onadd". Sheets use "-3" followed
        // directly by their position, so sheet 2 ends in "-32".
        walk.VisitKey(form.Params, QStringLiteral("onsel"),
                      form.Name + kSep + GetText(3957, 0) + formEl + QStringLiteral("-1"), false);
        walk.VisitKey(form.Params, QStringLiteral("onconfirm"),
                      form.Name + kSep + GetText(3957, 1) + formEl + QStringLiteral("-2"), false);
        walk.VisitKey(form.Params, QStringLiteral("onadd"),
                      form.Name + kSep + GetText(3957, 2) + formEl + QStringLiteral("-4"), false);
        for (int32_t k = 0; k < form.SheetCount && k < static_cast<int32_t>(form.Sheets.size()); ++k)
            walk.VisitKey(form.Params, QStringLiteral("sheet_script") + Num(k),
                          form.Name + kSep + GetText(6020, 2) + form.Sheets[static_cast<size_t>(k)].Name +
                              formEl + QStringLiteral("-3") + Num(k),
                          false);
        for (int32_t k = 0; k < form.ElementCount && k < static_cast<int32_t>(form.Elements.size()); ++k)
            WalkElement(walk, form, i, k);
    }
}

void WalkToolbar(Walk& walk)
{
    ToolbarDef& bar = Model().DatabaseNow.Toolbar;
    for (int b = 0; b < bar.ButtonCount && b < static_cast<int>(bar.Buttons.size()); ++b) {
        ToolbarButton& button = bar.Buttons[static_cast<size_t>(b)];
        // The name counts buttons from 1: the first button with the caption Print ends in "::1 -
        // Print".
        QString location = GetText(1799, 1) + kSep + Num(b + 1);
        if (!button.Caption.isEmpty())
            location += QStringLiteral(" - ") + button.Caption;
        walk.VisitText(button.ActionText, location);
    }
}

void WalkDatabaseScripts(Walk& walk)
{
    QString& pars = Model().DatabaseNow.Params;
    // The last argument of these three calls lists the names of the script's inputs. Only
    // "get_script" makes use of it, and the other operations ignore it. Being visited even when
    // empty, the three places can receive a first script.
    walk.VisitKey(pars, QStringLiteral("notify_script"), GetText(4930, 0) + kSep + GetText(4930, 1), true,
                  QStringLiteral("text btext pars"));
    walk.VisitKey(pars, QStringLiteral("ipcmsg_script"), GetText(5200, 0) + kSep + GetText(5200, 1), true,
                  QStringLiteral("wparam lparam dwdata lpdata"));
    walk.VisitKey(pars, QStringLiteral("netmsg_script"), GetText(5200, 0) + kSep + GetText(5200, 2), true,
                  QStringLiteral("text from cancel"));
}

void WalkTables(Walk& walk, const ScriptWalkStart& start)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    for (int32_t p = 0; p < db.ParserCount && p < kFixedTableSlots; ++p) {
        // A reference into the model, so VisitKey changes the stored parameter string directly.
        QString& parser = db.Parsers[static_cast<size_t>(p)];
        if (!Visits(start, start.Parsers, GetParLong(parser, QStringLiteral("id"))))
            continue;
        walk.VisitKey(parser, QStringLiteral("act_value"),
                      GetText(1799, 2) + kSep + GetPar(parser, QStringLiteral("name")), true);
    }
    for (int32_t t = 0; t < m.TimerCount && t < static_cast<int32_t>(m.Timers.size()); ++t) {
        TimerDef& timer = m.Timers[static_cast<size_t>(t)];
        if (!Visits(start, start.Timers, timer.ID))
            continue;
        walk.VisitText(timer.Script, GetText(1799, 3) + kSep + timer.Title);
    }
    for (int32_t f = 0; f < m.UserFunctionCount && f < static_cast<int32_t>(m.UserFunctions.size()); ++f) {
        UserFunction& fn = m.UserFunctions[static_cast<size_t>(f)];
        if (!Visits(start, start.UserFunctions, fn.ID))
            continue;
        // The ID in the tail keeps two functions of the same name apart. Timers have no such tail,
        // so a second timer with the same title is told apart only by the number the walk adds.
        walk.VisitText(fn.Script, GetText(1799, 4) + kSep + fn.Name + QStringLiteral("::uf::") + Num(fn.ID));
    }
    for (int32_t d = 0; d < db.ImExCount && d < kFixedTableSlots; ++d) {
        QString& def = db.ImExDefs[static_cast<size_t>(d)];
        if (!Visits(start, start.ImExDefs, GetParLong(def, QStringLiteral("id"))))
            continue;
        walk.VisitKey(def, QStringLiteral("script"),
                      GetText(1799, 5) + kSep + GetPar(def, QStringLiteral("name")), true);
    }
}

void WalkEngineSettings(Walk& walk)
{
    QString& settings = Product().EngineSettings;
    // The visits below include empty keys, so without this return an operation that sets a text
    // could write script keys into settings that hold nothing.
    if (settings.isEmpty())
        return;
    for (int set = 0; set < 3; ++set) {
        // The first set of menu keys has no prefix, the other two begin with their number:
        // "mymenu_n", "1mymenu_n", "2mymenu_n". The location does not name the set, so equal
        // entries in two sets are told apart by the walk's numbering.
        const QString prefix = set == 0 ? QString() : Num(set);
        const int32_t items = GetParLong(settings, prefix + QStringLiteral("mymenu_n"));
        for (int32_t j = 0; j < items; ++j)
            walk.VisitKey(settings, prefix + QStringLiteral("mymenu_script") + Num(j),
                          QStringLiteral("My Menu::") + Num(j + 1) + QStringLiteral(". ") +
                              GetPar(settings, prefix + QStringLiteral("mymenu_name") + Num(j)),
                          true);
    }
    walk.VisitKey(settings, QStringLiteral("sdk_soft_setup_script"),
                  GetText(5200, 0) + QStringLiteral("::On First Load"), true);
}

void WalkFolder(Walk& walk, RootData& root)
{
    // The order matters: the position of a key also picks its caption in text 3955, so a key moved
    // or inserted here needs its caption at the same position.
    static const char* const kKeys[] = {"root_script", "xcal_actright_s", "xcal_actdouble_s",
                                        "xcal_actdrag_s", "root_script_reorder_sc"};
    const QString folder = GetText(1799, 6) + kSep + root.Name;
    const QString idTail = kSep + Num(root.ID);
    bool changed = false;
    // The |= evaluates the visit every time. Written with ||, the first changed key would keep the
    // remaining ones from being visited.
    for (int n = 0; n < 5; ++n)
        changed |= walk.VisitKey(root.Params, QLatin1String(kKeys[n]),
                                 folder + QStringLiteral(" - ") + GetText(3955, n) + idTail, true);
    const QString barText = GetPar(root.Params, QStringLiteral("root_toolbar"));
    if (!barText.isEmpty()) {
        // The folder's toolbar is packed as text in one parameter, so it is unpacked, visited and
        // packed again only when a button changed. Packing is the last step: an exception before
        // it leaves the stored bar as it was, while changes to the keys above are still saved.
        try {
            ToolbarDef bar = ToolbarFromText(barText);
            bool barChanged = false;
            for (int b = 0; b < bar.ButtonCount && b < static_cast<int>(bar.Buttons.size()); ++b) {
                ToolbarButton& button = bar.Buttons[static_cast<size_t>(b)];
                const QString before = button.ActionText;
                // Buttons are counted from 0 here, whereas the names of the main toolbar count
                // from 1.
                walk.VisitText(button.ActionText, folder + QStringLiteral(": ") + Num(b) +
                                                      QStringLiteral(" - ") + button.Caption + idTail);
                barChanged |= button.ActionText != before;
            }
            if (barChanged) {
                SetPar(root.Params, QStringLiteral("root_toolbar"), ToolbarToText(bar));
                changed = true;
            }
        } catch (const std::exception&) {
            // A bar that cannot be read is left as it is stored.
        }
    }
    // One save per folder, after all its texts, and none when nothing changed. Walks that only
    // list or check therefore do not write to the folders.
    if (changed)
        SaveRootEl(root.ID, root, false);
}

void WalkFolders(Walk& walk, const ScriptWalkStart& given)
{
    ForEachFolderBelowTop([&](const RootData& found) {
        // The folder handed in is read-only, so the visits change a copy, and WalkFolder has to
        // save it for the change to last.
        RootData root = found;
        if (Visits(given, given.Roots, root.ID))
            WalkFolder(walk, root);
    });
}

}  // namespace

ScriptWalkState& ScriptWalk()
{
    return g_walk;
}

void ResetScriptWalkState()
{
    // Puts the whole state back to its initial values, the buffer and both callbacks included.
    g_walk = ScriptWalkState{};
}

void ShowConversionText(const QString& text)
{
    // A callback set by the caller receives the progress text; without one it goes to the caption.
    if (g_walk.ShowConversionText)
        g_walk.ShowConversionText(text);
    else
        OpenCalls().SetCaption(text);
}

QString ApplyScriptOperation(const QString& operation, const QString& stored, const QString& location,
                             const QString& filter, const QString& inputNames)
{
    // The filter must equal the complete location, with any number the walk added. An empty filter
    // lets every visited place through.
    if (!filter.isEmpty() && filter != location)
        return stored;
    // The empty result replaces the stored text, so without a filter this clears each place the
    // walk visits.
    if (operation == QLatin1String("delete_script"))
        return QString();
    if (operation == QLatin1String("generate_list")) {
        // Lists stored scripts only, not single actions or empty places. The separator follows
        // each name, the last one included.
        if (!stored.isEmpty() && IsStoredScript(ParseActionStr(stored)))
            g_walk.ScriptBuffer += location + QChar(5);
        return stored;
    }
    if (operation == QLatin1String("get_script")) {
        ActionCall call = ParseActionStr(stored);
        // Brings the input names in the script's second parameter up to date, but only in the copy
        // placed in the buffer; the stored text stays as it was. An empty place or a single action
        // is copied unchanged. Without a filter, the last place visited decides what the buffer
        // holds.
        if (!inputNames.isEmpty() && IsStoredScript(call)) {
            call.Params[1] = inputNames;
            g_walk.ScriptBuffer = BuildActionStr(call);
        } else {
            g_walk.ScriptBuffer = stored;
        }
        return stored;
    }
    // The caller has to fill the buffer before the walk and name one place as the filter, since
    // otherwise all visited places receive the same text.
    if (operation == QLatin1String("set_script"))
        return g_walk.ScriptBuffer;
    if (operation == QLatin1String("restore_relations"))
        return g_walk.RestoreAction ? g_walk.RestoreAction(stored) : zymImportRestoreAction(stored);
    if (operation == QLatin1String("vars_to_global")) {
        VarsToGlobal(stored);
        return stored;
    }
    if (operation == QLatin1String("convert_rules_to_6")) {
        ShowConversionText(QStringLiteral("Converting script: ") + location +
                           QStringLiteral(". Please wait..."));
        return ConvertScriptRules(stored);
    }
    if (operation == QLatin1String("find_wrong_ids"))
        FindWrongIDs(stored, location);
    // An unknown operation also ends here and changes nothing.
    return stored;
}

void ForEachScript(const QString& operation, const QString& filter, const ScriptWalkStart& given)
{
    // Only the restore of an import keeps to what the import brought; what was here before,
    // the database's message scripts and the engine's menus among it, keeps its IDs.
    const ScriptWalkStart start = operation == QLatin1String("restore_relations") ? given : ScriptWalkStart{};
    // A new Walk for each call starts the numbering of names again. Together with the fixed order
    // of the areas below, this makes a name from "generate_list" lead to the same place in a later
    // "get_script" or "set_script".
    Walk walk(operation, filter);
    WalkQueries(walk, start);
    WalkForms(walk, start);
    // The toolbar has no ID to look up among the imported ones, so a single flag decides whether a
    // restore visits it.
    if (!start.OnlyImported || start.ToolbarDone)
        WalkToolbar(walk);
    if (!start.OnlyImported)
        WalkDatabaseScripts(walk);
    WalkTables(walk, start);
    if (!start.OnlyImported)
        WalkEngineSettings(walk);
    WalkFolders(walk, start);
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetScriptWalkState)
