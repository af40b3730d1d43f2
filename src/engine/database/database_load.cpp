/*
 * Prepares the loaded database for use: the script variables, the icon list, the table styles and
 * the decision whether scripts run. The functions read the database definition from Model(), so it
 * must be filled before they are called. What they work out goes into the one g_load record, which
 * other code reaches through DatabaseLoad(). The saved variables are read once and then kept until
 * the record is reset, while the global variables start empty again at each PrepareGlobalVars
 * call.
 */
#include "engine/database/database_load.h"

#include "startup/startup_hooks.h"
#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "common/system_helpers.h"
#include "common/url_helpers.h"
#include "engine/report_model/save_report.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_open.h"
#include "engine/database/database_optimize.h"
#include "engine/users/script_consent.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/database/old_upgrades.h"
#include "engine/records/record_sort.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/users/users_login.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model/report_model.h"
#include "startup/event_report.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <optional>
#include "platform/vb/module_reset.h"

namespace {

DatabaseLoadState g_load;

// Names match without regard to case and the first spelling stays: setting "Total" to 1 and then
// "total" to 2 leaves one entry, "Total" with 2. A new name goes to the end, so the list keeps the
// order of first appearance.
void SetVariable(VariableList& context, const QString& name, const QString& value)
{
    for (auto& [n, v] : context)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    context.emplace_back(name, value);
}

}  // namespace

// Earlier starts could add a copy of a form's table style at every open, until the forms
// element no longer read. The copies that no folder shows go; the list is saved without them.
void RemoveRepeatedTableStyles()
{
    // A database without copies ends here and is spared the walk over its elements.
    const std::vector<int32_t> copies = RepeatedTableStyleSlots();
    if (copies.empty())
        return;
    QSet<int32_t> shown;
    int32_t elements = 0;
    ffProGetElN(elements);
    // Read from the catalogue: the database does not count as open yet.
    for (int32_t id = kTopRootID; id < elements; ++id) {
        int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0, tag = 0;
        ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
        if (present == 0 || freeSlot != 0)
            continue;
        // Folders under the old tag count as well as those under the current one. Were they left
        // out, a style that only such a folder shows would be missing from the set and be taken
        // for unused.
        ffProGetElType(id, tag);
        RootData root;
        if ((tag == kRootTag || tag == kRootTagOld) && LoadRootData(id, root))
            shown.insert(root.TableStyleID);
    }
    // The forms element is written only when a style really went, so a database whose copies are
    // all in use is left as it is.
    if (RemoveTableStyleSlots(copies, shown) > 0)
        SaveFormsEl();
}

// The loop stops at the smaller of the stored count and kFixedTableSlots, so a count larger than
// the fixed table does not lead past its end. For the record icon the stored file is replaced
// first and the icon loaded afterwards, so that the list gets the new picture.
void BringIconsIntoPlace(int32_t headVersion)
{
    DatabaseDef& db = Model().DatabaseNow;
    for (int32_t i = 0; i < db.IconCount && i < kFixedTableSlots; ++i) {
        const QString& name = db.IconNames[static_cast<size_t>(i)];
        if (name == QLatin1String("<ico>record") && headVersion < kHeadV9)
            CheckSaved(ffUpdateFile(db.IconIDs[static_cast<size_t>(i)],
                                    Globals().AppPath + QStringLiteral("icons/default/record.bmp")));
        LoadIconToList(name);
    }
}

DatabaseLoadState& DatabaseLoad()
{
    return g_load;
}
void ResetDatabaseLoadState()
{
    g_load = DatabaseLoadState{};
}
QString RunOnceMarkerPath()
{
    return GetUserDataFolder() + QStringLiteral("/runn.txt");
}

// Each end is handled by itself, so a path with only an opening or only a closing quote is cleaned
// too. At most one quote goes from each end. A text that is a single quote becomes empty, because
// the second test looks at the already shortened copy.
QString UnquotedPath(const QString& given)
{
    QString path = given;
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    return path;
}

// A nonzero "dontdisablescripts" in the database only makes the command line switch ineffective;
// the user's consent still counts. The consent is asked for only while scripts are not disabled
// yet, and it can turn them off but never on again.
void DecideScriptsDisabled()
{
    ModelState& m = Model();
    if (GetParLong(m.DatabaseNow.Params, QStringLiteral("dontdisablescripts")) == 0) {
        // The index is checked at both ends first: without a valid current group the switch has no
        // effect.
        const bool fullGroup = m.GroupIndexNow >= 0 &&
                               m.GroupIndexNow < static_cast<int32_t>(m.Groups.size()) &&
                               m.Groups[static_cast<size_t>(m.GroupIndexNow)].AccessLevel == 3;
        // The space is part of the search text, so the switch is found only when a space follows
        // it.
        g_load.ScriptsDisabled = Globals().CommandLine.contains(QLatin1String("-noscripts ")) && fullGroup;
    } else {
        g_load.ScriptsDisabled = false;
    }
    if (!g_load.ScriptsDisabled && !UserAllowsDatabaseScripts())
        g_load.ScriptsDisabled = true;
}

QString TakeRunOnceSetupScript()
{
    const QString setup = GetPar(Product().EngineSettings, QStringLiteral("sdk_soft_setup_script"));
    // Only the marker's existence counts, not what is in it.
    if (setup.isEmpty() || QFileInfo::exists(RunOnceMarkerPath()))
        return QString();
    // The marker is written before the caller gets the script, so a script that fails or ends the
    // program does not come back at the next start once the marker exists.
    QFile marker(RunOnceMarkerPath());
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.write("\"1\"\r\n");
    marker.close();
    return setup;
}

// Empty lines are skipped and every name starts with an empty value. Calling this again discards
// the values that scripts have set since.
void PrepareGlobalVars()
{
    g_load.GlobalVars.clear();
    for (const QString& name :
         Model().DatabaseNow.GlobalVarNames.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        SetVariable(g_load.GlobalVars, name, QString());
}

// The flag makes later calls return at once, so values changed in memory are not overwritten by
// the stored ones. A variable "count" takes its value from the database parameter "svar_count".
void LoadSavedVars()
{
    if (g_load.SavedVarsLoaded)
        return;
    g_load.SavedVarValues.clear();
    const DatabaseDef& db = Model().DatabaseNow;
    for (const QString& name : db.SavedVars.split(QStringLiteral("\r\n")))
        SetVariable(g_load.SavedVarValues, name, GetPar(db.Params, QStringLiteral("svar_") + name));
    g_load.SavedVarsLoaded = true;
}

ZYM_REGISTER_RESET(kResetEngine, ResetDatabaseLoadState)
