/*
 * Loads, saves, caches and creates the folders ("roots") of the database. SerializeRoot defines
 * the body for both directions. Loads go through ReadRoot, which takes the cached copy or else
 * reads the file and fills the cache; SaveRootEl writes the file first, then the cache, then tells
 * the listeners. The open folder is also held in Model().RootNow, which loads and saves must keep
 * in step with the cache. While an import source is open, loads neither use nor fill the cache,
 * because the IDs then belong to another database.
 */
#include "engine/model/root_element.h"

#include "engine/engine_notices.h"
#include "engine/users/access_levels.h"
#include "engine/report_model/save_report.h"
#include "engine/model/element_lookups.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/product_definition.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QStringList>

#include <algorithm>
#include "platform/vb/module_reset.h"

namespace {

RootElementState& State()
{
    static RootElementState state;
    return state;
}

// The same value in all three channels, a light grey: 240 + 256 x 240 + 65536 x 240 = 15790320.
constexpr int32_t kNewRootColor = 240 | (240 << 8) | (240 << 16);
// Creation numbers start again at 1 on reaching this, 647 below the largest 32-bit signed value,
// so the counter cannot overflow.
constexpr int32_t kLastCreationNumber = 2147483000;

void Warn(const QString& text)
{
    ShowMessage(text, 0, QString());
}

// Repairs counts out of range; the repaired folder reaches the file only when saved.
void CheckCounts(RootData& root)
{
    // A count out of range becomes 0, not the nearest limit, since nothing tells how much of such
    // a list is real.
    if (root.SubRootCount > kMaxSubRoots || root.SubRootCount < 0) {
        Warn(QStringLiteral("ERROR: Incorrect number of subroots in the root: %1 - %2 - %3 - %4")
                 .arg(root.ID)
                 .arg(root.RecordCount)
                 .arg(root.SubRootCount)
                 .arg(root.ParentID));
        root.SubRootCount = 0;
    }
    if (root.RecordCount > kMaxRootRecords || root.RecordCount < 0) {
        root.RecordCount = 0;
        Warn(QStringLiteral("ERROR: Incorrect number of records in the root: %1").arg(root.ID));
    }
}

// The writer never stores a count that its list does not fill.
void CheckListHoldsCount(RootData& root)
{
    // A count of 12 over a list of 10 IDs is lowered to 10; without this the writer would run past
    // the end of the list.
    root.RecordCount = std::min<int32_t>(root.RecordCount, static_cast<int32_t>(root.RecordIDs.size()));
    root.SubRootCount = std::min<int32_t>(root.SubRootCount, static_cast<int32_t>(root.SubRootID.size()));
}

// Cuts the sub-folder list at the first ID that cannot be a folder (IDs 1..3 are fixed).
void CheckSubRootIDs(RootData& root)
{
    for (int32_t i = 0; i < root.SubRootCount; ++i) {
        const int32_t id = root.SubRootID[static_cast<size_t>(i)];
        // Everything from the bad ID on is dropped, good IDs included: 8, 2, 9 leaves a count of
        // 1.
        if (id < 4) {
            Warn(QStringLiteral("SubRoot has incorret ID: %1").arg(id) + GetText(535, 0));
            root.SubRootCount = i;
            return;
        }
    }
}

// A slot out of range, or one whose entry carries another ID, counts as a miss. The pointer leads
// into a vector, so it is good only until the next folder is added to the cache or the cache is
// reset.
RootData* CachedSlot(int32_t id)
{
    RootElementState& s = State();
    const int32_t slot = ElementSlotOf(id);
    if (slot < 0 || slot >= static_cast<int32_t>(s.RootCache.size()))
        return nullptr;
    RootData& r = s.RootCache[static_cast<size_t>(slot)];
    return r.ID == id ? &r : nullptr;
}

void MarkMissing(RootData& root, int32_t id)
{
    InitRootRec(root, QString::number(Model().UserIndexNow));
    root.ID = id;
    root.LoadState = 2;
}

}  // namespace

RootElementState& RootElementModule()
{
    return State();
}

void ResetRootCache()
{
    State() = RootElementState{};
}

// The order of the fields is the stored format, and RootName reads its beginning separately, so a
// change up to Name must be made in both. The tag is not part of this: callers write it before a
// save and read it before a load. storedTag matters only when reading.
void SerializeRoot(bool reading, RootData& root, int32_t storedTag)
{
    BeginSerialize(reading);
    if (!reading) {
        // Checked before the counts are written, so the blocks always match them.
        CheckCounts(root);
        CheckListHoldsCount(root);
        CheckSubRootIDs(root);
    }
    // Bodies with a tag below kRootTag have no Params and begin with Color; reading a string there
    // would shift every later field.
    if (!reading || storedTag >= kRootTag)
        SerializeStr(root.Params);
    else
        root.Params.clear();
    SerializeLong(root.Color);
    SerializeStr(root.Icon);
    SerializeLong(root.ID);
    SerializeStr(root.Name);
    SerializeLong(root.CreationNumber);
    SerializeLong(root.RecordCount);
    SerializeLong(root.SubRootCount);
    SerializeLong(root.ParentID);
    SerializeLong(root.TableStyleID);
    // The counts just read become block sizes below, so they are checked before use. Each ID takes
    // 4 bytes: 3 sub-folders make a block of 12.
    if (reading)
        CheckCounts(root);
    if (root.SubRootCount > 0)
        SerializeBytes(root.SubRootID.data(), root.SubRootCount * 4);
    // Checked only after the whole block has been read. Cutting the count earlier would leave
    // sub-folder IDs in the stream to be taken for record IDs.
    if (reading)
        CheckSubRootIDs(root);
    // The list must have its room before the block is read into it. With 20 records it gets 25
    // entries, of which the first 20 are filled.
    if (reading)
        root.RecordIDs.resize(static_cast<size_t>(root.RecordCount + 5));
    if (root.RecordCount > 0)
        SerializeBytes(root.RecordIDs.data(), root.RecordCount * 4);
}

// Equal counts are established first, so one bound serves both lists in the loops. Entries past
// the counts are not compared, nor is LoadState, which is not stored.
bool RootsEqual(const RootData& a, const RootData& b)
{
    if (a.Icon != b.Icon || a.Color != b.Color || a.ID != b.ID || a.Name != b.Name || a.Params != b.Params ||
        a.CreationNumber != b.CreationNumber || a.RecordCount != b.RecordCount ||
        a.SubRootCount != b.SubRootCount || a.ParentID != b.ParentID || a.TableStyleID != b.TableStyleID)
        return false;
    for (int32_t i = 0; i < a.RecordCount; ++i)
        if (a.RecordIDs[static_cast<size_t>(i)] != b.RecordIDs[static_cast<size_t>(i)])
            return false;
    for (int32_t i = 0; i < a.SubRootCount; ++i)
        if (a.SubRootID[static_cast<size_t>(i)] != b.SubRootID[static_cast<size_t>(i)])
            return false;
    return true;
}

// Returns whether the cache was written. With compare set, an equal record is left alone and gives
// false; without it the answer is always true.
bool UpdateRootCache(const RootData& root, bool compare)
{
    RootData* cached = CachedSlot(root.ID);
    if (cached == nullptr) {
        RootElementState& s = State();
        s.RootCache.push_back(root);
        SetElementSlot(root.ID, static_cast<int32_t>(s.RootCache.size()) - 1);
        return true;
    }
    if (compare && RootsEqual(*cached, root))
        return false;
    *cached = root;
    return true;
}

const RootData* CachedRoot(int32_t id)
{
    return CachedSlot(id);
}

namespace {

// Steps shared by both loads: the cached copy, else the file. False when missing.
bool ReadRoot(int32_t id, RootData& root, bool reload, bool foreign)
{
    // A reload must see the file itself, and a folder of an import source must not be mistaken for
    // a cached one with the same ID.
    const RootData* cached = (!reload && !foreign) ? CachedSlot(id) : nullptr;
    if (cached != nullptr) {
        root = *cached;
        return true;
    }
    int32_t found = 0;
    ffReadElBegin(id, found);
    if (found == 0) {
        ffReadElEnd();
        return false;
    }
    int32_t tag = 0;
    ffIn4(tag);
    root = RootData{};
    SerializeRoot(true, root, tag);
    // A body shorter than it says is damaged: it is neither cached nor shown.
    const bool whole = !SerializeDamaged() && root.ID == id;
    // IDs past the count belong to no list the folder shows: the folder keeps what its count
    // says and is written back without them.
    const bool longer = whole && StorageReadRemaining() > 0;
    ffReadElEnd();
    if (!whole)
        return false;
    if (longer && !foreign) {
        Warn(QStringLiteral("ERROR: The root %1 lists more records than it counts; the list was cut at %2")
                 .arg(id)
                 .arg(root.RecordCount));
        // A client does not write the file; it only goes on with the shortened list in memory.
        if (Model().NetMode != kNetClient) {
            ffUpdateElBegin();
            int32_t rootTag = kRootTag;
            ffOut4(rootTag);
            SerializeRoot(false, root);
            CheckSaved(ffUpdateElEnd(id));
        }
    }
    if (!foreign)
        UpdateRootCache(root, false);
    return true;
}

}  // namespace

// The plain load: unlike LoadRootEl it shows no message of its own for a missing folder and
// applies no access level, so the lists come back in full.
bool LoadRootData(int32_t id, RootData& root)
{
    if (id <= 0 || !ReadRoot(id, root, false, Model().ImportSourceOpen)) {
        root = RootData{};
        root.ID = id;
        root.LoadState = 2;
        return false;
    }
    // New folders get the top folder as parent, and the top folder cannot be its own. With -1 a
    // walk up the parents has an end.
    if (id == kTopRootID)
        root.ParentID = -1;
    return true;
}

QString RootName(int32_t id)
{
    if (id <= 0)
        return QString();
    const ModelState& m = Model();
    if (!m.ImportSourceOpen) {
        // The cheapest source comes first: the open folder, then the cache, then the file. A name
        // read from the file is not cached, since only the head of the folder is known.
        if (id == m.RootNow.ID)
            return m.RootNow.Name;
        if (const RootData* cached = CachedSlot(id))
            return cached->Name;
    }
    int32_t found = 0;
    ffReadElBegin(id, found);
    if (found == 0) {
        ffReadElEnd();
        return QString();
    }
    int32_t tag = 0;
    ffIn4(tag);
    // The head of the body as SerializeRoot reads it, up to the name.
    RootData head;
    BeginSerialize(true);
    if (tag >= kRootTag)
        SerializeStr(head.Params);
    SerializeLong(head.Color);
    SerializeStr(head.Icon);
    SerializeLong(head.ID);
    SerializeStr(head.Name);
    const bool whole = !SerializeDamaged() && head.ID == id;
    ffReadElEnd();
    return whole ? head.Name : QString();
}

void LoadRootEl(int32_t id, RootData& root, int32_t /*ignored*/, bool reload)
{
    if (id <= 0) {
        MarkMissing(root, id);
        return;
    }
    ModelState& m = Model();
    const bool foreign = m.ImportSourceOpen;
    // The open folder is answered from RootNow, including any lists emptied for lack of access; a
    // reload goes past it.
    if (!reload && !foreign && id == m.RootNow.ID) {
        root = m.RootNow;
        return;
    }
    if (!ReadRoot(id, root, reload, foreign)) {
        MarkMissing(root, id);
        Warn(QStringLiteral("ERROR: Database Root with ID:%1is damaged").arg(id));
        return;
    }
    root.LoadState = 0;
    // Done after ReadRoot has cached the full folder, so only the caller's copy loses its lists.
    // State 1 makes SaveRootEl skip this copy; otherwise a save would write the empty lists over
    // the real ones.
    if (GetRootAccessLevel(root, -1, 0) < 1) {
        root.RecordCount = 0;
        root.SubRootCount = 0;
        root.LoadState = 1;
    }
    if (id == kTopRootID)
        root.ParentID = -1;
    if (reload && !foreign && id == m.RootNow.ID)
        m.RootNow = root;
}

// Picks out the options that decide access and joins them, name and value each closed by character
// 7, for comparison as one string. Options "!o" = 5 and "x" = 1 give only the "!o" pair. The order
// counts: the same options in another order compare as different.
QString RootAccessOptions(const QString& params)
{
    QStringList names;
    QStringList values;
    int count = 0;
    SplitPars(params, names, values, count);
    QString out;
    for (int i = 0; i < count; ++i) {
        const QString& name = names[i];
        if (name == QLatin1String("!o") || name == QLatin1String("!c") ||
            name.startsWith(QLatin1String("!g")))
            out += name + QChar(7) + values[i] + QChar(7);
    }
    return out;
}

bool SaveRootEl(int32_t id, RootData& root, bool noNotice)
{
    // True here means that nothing failed, not that something was written: locked saving, and
    // folders that are missing or barred, end here too.
    if (id < 1 || root.LoadState != 0 || Product().ProductLockSaving)
        return true;
    ModelState& m = Model();
    // Record visibility and folder levels follow the access options: forget them on change.
    const RootData* before = CachedSlot(root.ID);
    if (before != nullptr && RootsEqual(*before, root))
        return true;
    const bool wasCached = before != nullptr;
    // Must be worked out before UpdateRootCache, because before points at the cached entry which
    // that call overwrites with the new options.
    const bool accessChanged =
        !wasCached || RootAccessOptions(before->Params) != RootAccessOptions(root.Params);
    ElementSaved done;
    done.ID = id;
    done.Changed = true;
    done.NoNotice = noNotice;
    // Only the other copies read the notice; a stand-alone copy skips making it.
    if (m.NetMode != kNetStandAlone) {
        const QChar sep(8);
        done.Notice = QStringLiteral("root_changed") + sep + QString::number(id) + sep + root.Name + sep +
                      QString::number(root.Color) + sep + root.Icon + sep + EncodeText(root.Params);
    }
    // A client leaves the file alone but still updates its cache and passes the notice to the
    // listeners.
    if (m.NetMode != kNetClient) {
        ffUpdateElBegin();
        int32_t tag = kRootTag;
        ffOut4(tag);
        SerializeRoot(false, root);
        // The cache says what the file holds: a folder the file refused stays as it was there,
        // so that saving the same change again writes it.
        if (!CheckSaved(ffUpdateElEnd(id)))
            return false;
    }
    // SerializeRoot may have lowered the counts in root, so the cache receives the folder as it
    // was written.
    UpdateRootCache(root, false);
    // Cleared ahead of the listeners, so that none of them works with visibility settled under the
    // old options.
    if (accessChanged && wasCached)
        ClearRecordVisibility();
    ElementSavedListeners().Notify(done);
    if (accessChanged && wasCached)
        ResetRootAccess(id);
    // RootNow is a copy of its own; without this LoadRootEl would go on returning the folder as it
    // was before the save.
    if (id == m.RootNow.ID && !m.ImportSourceOpen) {
        m.RootNow = root;
        FolderLayoutListeners().Notify();
    }
    return true;
}

void InitRootRec(RootData& root, const QString& userIndex)
{
    ModelState& m = Model();
    root = RootData{};
    root.ParentID = kTopRootID;
    root.Name = GetText(12, 1);
    root.Icon = QStringLiteral("<ico>root");
    root.TableStyleID = -2;
    root.Color = kNewRootColor;
    // Text that is not a number converts to 0 and so names the first user. An index outside the
    // user list gives an empty owner.
    const int index = userIndex.toInt();
    const QString owner = (index >= 0 && index < static_cast<int>(m.Users.size()))
                              ? QString::number(m.Users[static_cast<size_t>(index)].ID)
                              : QString();
    SetPar(root.Params, QStringLiteral("!o"), owner);
    // The folder takes the current number and the counter moves on: after 2147482999 is handed out
    // the next one is 1.
    root.CreationNumber = m.DatabaseNow.NextRootID;
    ++m.DatabaseNow.NextRootID;
    if (m.DatabaseNow.NextRootID >= kLastCreationNumber)
        m.DatabaseNow.NextRootID = 1;
}

// Creates an element holding the tag and a string of 32 blanks, and returns its ID in newID. This
// is no folder body; the real content has to be saved under that ID afterwards.
void CreateEl(int32_t& newID, int32_t tag)
{
    ffCreateElBegin();
    ffOut4(tag);
    QString blanks(32, QLatin1Char(' '));
    BeginSerialize(false);
    SerializeStr(blanks);
    FinishCreateEl(newID);
}

ZYM_REGISTER_RESET(kResetEngine, ResetRootCache)
