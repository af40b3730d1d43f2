#include "data/library_query.h"

#include "data/record_select.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/storage_doors.h"
#include "platform/vb/module_reset.h"

#include <QSet>

#include <algorithm>

namespace {

LibraryQueryState g_library;

constexpr int32_t kProgramTestsUpTo = 10;

int32_t RecordsOf(const RootData& root)
{
    return std::clamp<int32_t>(root.RecordCount, 0, static_cast<int32_t>(root.RecordIDs.size()));
}

// The copy the library gets: conditions it cannot test on stored values count as passed.
// True when something is left for it to test.
bool LibraryCanTest(const RuleEvalState& state, RuleEvalState& copy)
{
    copy = state;
    for (int32_t g = 0; g < copy.GroupCount; ++g)
        for (RuleItem& item : copy.Groups[static_cast<size_t>(g)].Items)
            if (item.GroupRef == 0 && !item.EngineFlag)
                item.AlwaysTrue = true;
    SimplifyRuleGroups(copy);
    const RuleGroup& root = copy.Groups[0];
    return root.ItemCount > 0 && !root.Items.empty() && !root.Items[0].AlwaysTrue;
}

void UserOfQuery(QString& text, const QString& sep)
{
    const ModelState& m = Model();
    int32_t userID = 0, groupID = 0;
    if (m.UserIndexNow >= 0 && m.UserIndexNow < static_cast<int32_t>(m.Users.size())) {
        const UserDef& user = m.Users[static_cast<size_t>(m.UserIndexNow)];
        const bool full = user.GroupIndex >= 0 && user.GroupIndex < static_cast<int>(m.Groups.size()) &&
                          m.Groups[static_cast<size_t>(user.GroupIndex)].AccessLevel == 3;
        if (!full) {
            userID = user.ID;
            groupID = user.GroupID;
        }
    }
    text += QString::number(userID) + sep + QString::number(groupID) + sep;
}

// wanted: the fields whose values are read, null for all.
bool DecodeBody(int32_t id, const QByteArray& body, const std::vector<int32_t>* wanted, RecordData& record)
{
    return ReadRecordFromBody(id, body, wanted, record);
}

}  // namespace

LibraryQueryState& LibraryQueryModule()
{
    return g_library;
}
void ResetLibraryQueryState()
{
    g_library = LibraryQueryState{};
}
ZYM_REGISTER_RESET(kResetData, ResetLibraryQueryState)

QString BuildLibraryQueryText(const std::vector<int32_t>& folders, const RuleEvalState& state)
{
    const QString& sep = kStorageQuerySep;
    QString text;
    for (size_t f = 0; f < folders.size(); ++f)
        text += (f > 0 ? QStringLiteral(" ") : QString()) + QString::number(folders[f]);
    text += QLatin1Char(' ') + sep;
    const int32_t formID = state.FormIndex >= 0 ? Model().Forms[state.FormIndex].ID : 0;
    text += QString::number(formID) + sep + QString::number(state.GroupCount) + sep;
    UserOfQuery(text, sep);
    for (int32_t g = 0; g < state.GroupCount; ++g) {
        const RuleGroup& group = state.Groups[static_cast<size_t>(g)];
        text += QString::number(group.Mode) + sep + QString::number(group.ItemCount) + sep;
        for (int32_t i = 0; i < group.ItemCount && i < static_cast<int32_t>(group.Items.size()); ++i) {
            const RuleItem& item = group.Items[static_cast<size_t>(i)];
            for (int side = 0; side < 2; ++side)
                text += QString::number(item.FieldID[static_cast<size_t>(side)]) + sep +
                        item.Text[static_cast<size_t>(side)] + sep +
                        QString::number(item.Kind[static_cast<size_t>(side)]) + sep;
            text += QString::number(item.GroupRef) + sep + QString::number(item.Operator) + sep +
                    QString::number(item.CompareMode) + sep;
        }
    }
    return text + QLatin1Char(' ');
}

bool SelectThroughLibrary(const std::vector<int32_t>& folders, RuleEvalState& state,
                          const ActionContext* context, int32_t distinctField, int32_t& count,
                          std::vector<int32_t>& ids)
{
    if (g_library.Disabled || !DatabaseFileOpen())
        return false;
    std::vector<RootData> roots(folders.size());
    int64_t total = 0;
    for (size_t f = 0; f < folders.size(); ++f) {
        LoadRootEl(folders[f], roots[f], 0, false);
        total += RecordsOf(roots[f]);
    }
    RuleEvalState copy;
    if (total <= kProgramTestsUpTo || !LibraryCanTest(state, copy))
        return false;

    // The library meets every stored record of the folders; the program's evaluator judges
    // each, on the same terms as when it loads the records itself. When the conditions read
    // only stored values, only those and the values of the record's levels are turned into
    // text, and the conditions go first: they change nothing, and most records fail them
    // before their visibility needs working out.
    std::vector<int32_t> wanted;
    const bool plain = FieldsReadByConditions(state, wanted);
    AddRecordLevelFields(wanted);
    std::sort(wanted.begin(), wanted.end());
    RecordData record;
    FolderLevelMemo levels;
    const StorageRecordMatcher matcher = [&](int32_t id, const QByteArray& body) {
        if (!DecodeBody(id, body, plain ? &wanted : nullptr, record) || record.ID != id)
            return false;
        if (plain && !RecordMatchesFilter(record, state, context))
            return false;
        // The body in hand tells whether the user may see the record: no second read.
        NoteRecordAvailabilityFromBody(id, body, levels);
        return GetRecordAccessLevel(record, false, -1, levels.Level(GetRecordRootID(record))) >= 1 &&
               (plain || RecordMatchesFilter(record, state, context));
    };
    std::vector<int32_t> found;
    int32_t foundCount = -1;
    if (!QueryStoredRecords(BuildLibraryQueryText(folders, copy), found, kMaxSelectedRecords * 2, foundCount,
                            matcher) ||
        foundCount < 0)
        return false;
    ++g_library.Runs;

    // Back into the order of the folders' lists, which is the order the program collects in.
    const QSet<int32_t> matched(found.begin(), found.begin() + foundCount);
    QString distinctList;
    for (size_t f = 0; f < roots.size(); ++f) {
        for (int32_t j = 0; j < RecordsOf(roots[f]); ++j) {
            const int32_t id = roots[f].RecordIDs[static_cast<size_t>(j)];
            if (!matched.contains(id))
                continue;
            if (distinctField > 0) {
                RecordData record;
                neLoadZqRec(id, record, false, false);
                if (IsDistinctDuplicate(distinctList, record, distinctField))
                    continue;
            }
            if (count >= kMaxSelectedRecords)
                return true;
            if (static_cast<int64_t>(ids.size()) - 1 < static_cast<int64_t>(count) + 50)
                ids.resize(static_cast<size_t>(count) + 101);
            ids[static_cast<size_t>(count++)] = id;
        }
    }
    return true;
}
