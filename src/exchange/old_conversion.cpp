// The two conversions of older databases that run while such a file opens: records of the
// oldest layout rewritten field by field, then access options and relation texts moved into
// the pseudo-fields the access and relation code read, and the file optimised at the end.
#include "engine/model/element_kinds.h"
#include "exchange/database_import.h"

#include "common/id_list.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_relations.h"
#include "engine/database/database_optimize.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/database/old_upgrades.h"
#include "engine/model/forms_element.h"
#include "engine/users/users_login.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "exchange/old_values.h"
#include "exchange/script_scan.h"
#include "platform/storage/storage_library.h"
#include "startup/date_time_text.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <vector>

namespace {

const QChar k8(8);

// Fields of the older layouts that the second conversion moves away.
constexpr int32_t kFieldOldAccess = -25;
constexpr int32_t kFieldOldRelations = -30;  // minus the relation set 0 .. 9

int32_t Long(const QString& text)
{
    return static_cast<int32_t>(ClampToLong(ValD(text)));
}

bool IsFolderTag(int32_t tag)
{
    return tag == kRootTagOld || tag == kRootTag;
}

// Every folder element of the file, read as stored: a conversion must reach the folders and
// records the logged-in user may not see as well, or it would write them back emptied.
template <typename Visit>
bool ForEachStoredFolder(Visit visit)
{
    bool ok = true;
    int32_t catalogue = 0;
    ffProGetElN(catalogue);
    for (int32_t id = 1; id < catalogue; ++id) {
        int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
        ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
        if (present == 0 || freeSlot != 0)
            continue;
        int32_t tag = 0;
        ffProGetElType(id, tag);
        if (!IsFolderTag(tag))
            continue;
        RootData root;
        if (!LoadRootData(id, root))
            continue;
        ok &= visit(root);
    }
    return ok;
}

void ShowRecordProgress(const RootData& root, int32_t i)
{
    if (i % 50 == 1)
        ShowConversionText(QStringLiteral("Converting: ") + root.Name + QLatin1Char(' ') +
                           QString::number(i + 1) + QLatin1Char('/') + QString::number(root.RecordCount) +
                           QStringLiteral(". Please wait..."));
}

template <typename Visit>
bool ForEachRecordOf(const RootData& root, Visit visit)
{
    bool ok = true;
    for (int32_t i = 0; i < root.RecordCount && i < static_cast<int32_t>(root.RecordIDs.size()); ++i) {
        ShowRecordProgress(root, i);
        ok &= visit(root.RecordIDs[static_cast<size_t>(i)]);
    }
    return ok;
}

// ---- To version 6 ----

void ConvertFolderAccess(QString& pars)
{
    if (GetParLong(pars, QStringLiteral("access0")) >= 1) {
        SetPar(pars, QStringLiteral("!c"), QStringLiteral("1"));
        SetPar(pars, QStringLiteral("!g2"), QStringLiteral("0"));
    } else if (GetParLong(pars, QStringLiteral("access1")) > 0) {
        SetPar(pars, QStringLiteral("!c"), QStringLiteral("1"));
        SetPar(pars, QStringLiteral("!g2"), QStringLiteral("1"));
    }
}

struct NewRecordParts {
    QString Attached;  // parameter string of attached files
    QString Links;     // id list
};

void AddOldLink(const QString& value, NewRecordParts& parts)
{
    QString v = value;
    ReplaceNoCase(v, QString(k8) + QStringLiteral("*recid:"), QString());
    ReplaceNoCase(v, QStringLiteral("*realid:"), QString(k8));
    if (!v.isEmpty())
        IdListAdd(parts.Links, Long(v.section(k8, 0, 0)));
}

void AddOldAttachment(const QString& value, NewRecordParts& parts)
{
    const auto file = SplitOldFileValue(value);
    int32_t size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
    ffProGetLayoutEl(Long(file[2]), size, spare, freeSlot, freeKind, present);
    if (size < 1)
        return;
    QString& a = parts.Attached;
    const int32_t n = GetParLong(a, QStringLiteral("filen"));
    const QString key = QStringLiteral("file") + QString::number(n);
    SetPar(a, key + QStringLiteral("id"), file[2]);
    SetPar(a, key + QStringLiteral("addedfrom"), file[1]);
    SetPar(a, key + QStringLiteral("modified"), file[3]);
    SetPar(a, key + QStringLiteral("size"), QString::number(size));
    SetPar(a, QStringLiteral("filen"), QString::number(n + 1));
}

// The current form of a value of a form's field; false when the field is dropped.
bool ConvertElementValue(const ElementDef& e, QString& value)
{
    const auto ttype = ClampedInt32(ValD(GetPar(e.Params, QStringLiteral("ttype"))));
    const auto doing = ClampedInt32(ValD(GetPar(e.Params, QStringLiteral("doing"))));
    if (e.Kind == kElementButtonField && doing == kDoingRelation) {
        const int32_t linked = ParseOldRecordLink(value);
        if (linked < 1)
            return false;
        value = QString::number(linked);
    } else if (e.Kind == kElementText && ttype == 3) {
        const OldDateParts d = ParseOldDate(value);
        if (d.Day < 1)
            return false;
        value = FormatDateParts(QString::number(d.Year), QString::number(d.Month), QString::number(d.Day));
    } else if (e.Kind == kElementText && ttype == 4) {
        const OldTimeParts t = ParseOldTime(value);
        if (t.Hour < 0)
            return false;
        value =
            FormatTimeParts(QString::number(t.Hour), QString::number(t.Minute), QString::number(t.Second));
    }
    return true;
}

bool ConvertRecordTo6(int32_t id)
{
    RecordData old;
    // Written back it would land on another element, or on none.
    if (!LoadOldRecord(id, old))
        return true;
    RecordData fresh;
    InitRecordData(fresh);
    fresh.ID = old.ID;
    fresh.RootID = old.RootID;
    fresh.FormID = old.FormID;
    NewRecordParts parts;
    const int32_t formIndex = GetFormIndex(old.FormID);
    for (int32_t f = 0; f < old.FieldCount; ++f) {
        const int32_t field = old.FieldIDs[static_cast<size_t>(f)];
        QString value = old.Value(static_cast<size_t>(f));
        if (field == kFieldLinks) {
            AddOldLink(value, parts);
            continue;
        }
        if (field == kFieldAttachments) {
            AddOldAttachment(value, parts);
            continue;
        }
        if (field == 0)
            continue;
        if (IsOldFileValue(value)) {
            const auto file = SplitOldFileValue(value);
            value = SetFileRecordInfo(file[1], Long(file[2]));
        } else if (field > 0) {
            if (formIndex < 0)
                continue;
            const FormDef& form = Model().Forms[formIndex];
            const int16_t e = GetElementIndex(field, form);
            if (e < 0 || e >= static_cast<int16_t>(form.Elements.size()) ||
                !ConvertElementValue(form.Elements[static_cast<size_t>(e)], value))
                continue;
        }
        PutFieldData(fresh, field, value, -2);
    }
    QString owner;
    SetPar(owner, QStringLiteral("!o"), QStringLiteral("1"));
    PutFieldData(fresh, kFieldOldAccess, owner, -2);
    if (!parts.Attached.isEmpty())
        PutFieldData(fresh, kFieldAttachments, parts.Attached, -2);
    if (!parts.Links.isEmpty())
        PutFieldData(fresh, kFieldLinks, parts.Links, -2);
    return SaveRecEl(fresh, -1);
}

void ConvertElementRules()
{
    ModelState& m = Model();
    for (int32_t i = 0; i < m.DatabaseNow.FormCount && i < kFormSlots - 1; ++i) {
        FormDef& form = m.Forms[i];
        for (int32_t k = 0; k < form.ElementCount && k < static_cast<int32_t>(form.Elements.size()); ++k) {
            QString& pars = form.Elements[static_cast<size_t>(k)].Params;
            const QString visible = GetPar(pars, QStringLiteral("rule_visible"));
            if (!visible.isEmpty()) {
                SetPar(pars, QStringLiteral("visible_rule"), visible);
                SetPar(pars, QStringLiteral("visible_i"), QStringLiteral("2"));
            }
            const QString edit = GetPar(pars, QStringLiteral("rule_edit"));
            if (!edit.isEmpty()) {
                SetPar(pars, QStringLiteral("edit_rule"), edit);
                SetPar(pars, QStringLiteral("edit_i"), QStringLiteral("2"));
            }
            if (GetParLong(pars, QStringLiteral("block_edit")) == 1)
                SetPar(pars, QStringLiteral("edit_i"), QStringLiteral("1"));
        }
    }
}

// The database-wide password of old files becomes every user's own.
void SpreadDatabasePassword()
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    if (!db.PasswordSet || db.Password.isEmpty())
        return;
    // Stored as each user's one-way hash, never as the text itself.
    for (int32_t u = 0; u < m.UserCount && u < static_cast<int32_t>(m.Users.size()); ++u)
        SetUserPassword(m.Users[static_cast<size_t>(u)], db.Password);
    SetDatabasePassword(db, QString());
}

// ---- Older records ----

void MoveAccessOptions(RecordData& r)
{
    const ModelState& m = Model();
    // A record without old options keeps the owner it has.
    if (FindFieldIndex(r, kFieldOldAccess) >= 0) {
        const QString o = zqGetData(r, kFieldOldAccess);
        PutFieldData(r, kFieldOwner, QString::number(GetParLong(o, QStringLiteral("!o"))), -2);
        if (GetParLong(o, QStringLiteral("!c")) == 1)
            PutFieldData(r, kFieldOwnLevels, QStringLiteral("1"), -2);
        for (int32_t g = 0; g < m.GroupCount && g < static_cast<int32_t>(m.Groups.size()); ++g) {
            const int32_t groupID = m.Groups[static_cast<size_t>(g)].ID;
            const int32_t v = GetParLong(o, QStringLiteral("!g") + QString::number(groupID));
            if (v > 0)
                PutFieldData(r, kFieldGroupLevelBase - groupID, QString::number(v), -2);
        }
    }
    if (GetFieldDataLong(r, kFieldOwner) == 0 && m.UserCount > 0 && !m.Users.empty())
        PutFieldData(r, kFieldOwner, QString::number(m.Users[0].ID), -2);
    RemoveFieldData(r, kFieldOldAccess);
}

// Work lists of the relation texts, one per slot of the forms table, reused for every text.
using RelationLists = std::vector<std::vector<int32_t>>;

void MoveRelationSets(RecordData& r, RelationLists& lists)
{
    const ModelState& m = Model();
    for (int32_t k = 0; k < 10; ++k) {
        const int32_t oldField = kFieldOldRelations - k;
        const QString text = zqGetData(r, oldField);
        if (text.isEmpty())
            continue;
        for (auto& list : lists)
            list.clear();
        for (const QString& piece : text.split(QLatin1Char('*'))) {
            const qsizetype dash = piece.indexOf(QLatin1Char('-'));
            if (dash < 0)
                continue;
            const int32_t formIndex = GetFormIndex(Long(piece.mid(dash + 1)));
            if (formIndex >= 0 && formIndex < static_cast<int32_t>(lists.size()))
                lists[static_cast<size_t>(formIndex)].push_back(Long(piece.left(dash)));
        }
        for (int32_t f = 0; f < static_cast<int32_t>(lists.size()); ++f) {
            const auto& list = lists[static_cast<size_t>(f)];
            if (!list.empty())
                PutFieldData(r, LinkFieldID(k, m.Forms[f].ID),
                             EncodeLinks(list, static_cast<int32_t>(list.size())), -2);
        }
        RemoveFieldData(r, oldField);
    }
}

}  // namespace

bool ConvertToVersion6()
{
    ForEachScript(QStringLiteral("convert_rules_to_6"));
    const bool ok = ForEachStoredFolder([](RootData& root) {
        ConvertFolderAccess(root.Params);
        const bool records = ForEachRecordOf(root, ConvertRecordTo6);
        SaveRootEl(root.ID, root, true);
        return records;
    });
    ConvertElementRules();
    SpreadDatabasePassword();
    ShowMessage(GetText(2610, 0), kMsgInformation, QString());
    return ok;
}

bool ConvertOldRecords()
{
    RelationLists lists(static_cast<size_t>(kFormSlots - 1));
    for (auto& list : lists)
        list.reserve(101);
    const bool converted = ForEachStoredFolder([&lists](RootData& root) {
        return ForEachRecordOf(root, [&lists](int32_t id) {
            RecordData r;
            // A body that cannot be read whole is left as it is rather than written emptied.
            if (!ReadRecordAsStored(id, r))
                return true;
            MoveAccessOptions(r);
            MoveRelationSets(r, lists);
            return SaveRecEl(r, -1);
        });
    });
    if (converted)
        OptimizeDB(true);
    return converted;
}
