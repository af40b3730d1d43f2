/*
 * Brings a first-version file into the open database in two stages. The file is first parsed from
 * memory into plain structs, and a fault found there ends the import before the model is touched.
 * Then the forms are made, and after them the folders level by level, each with its records. Forms
 * come first in both stages, because a record block holds no layout of its own and new records
 * need the IDs of the new forms. The icon map is shared by the form and folder steps and starts
 * empty for each import, and the writes run inside one batch that is abandoned when a step fails.
 */
#include "exchange/old_database.h"

#include "common/md5.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/string_list.h"
#include "data/new_records.h"
#include "data/record_operations.h"
#include "engine/database/database_defaults.h"
#include "engine/engine_hooks.h"
#include "engine/model/form_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/model/picture_library.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "exchange/import_step_batch.h"
#include "exchange/import_windows.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <map>

namespace {

// The check in ImportOldDatabaseFile keeps two places spare: with 250 forms present, a file with 4
// is taken (250 + 4 + 2 = 256) and one with 5 is refused.
constexpr int kMaxFormsHere = 256;
// Counts only names that found a library icon; names that fall back to the default take no place
// in the map.
constexpr int kMaxMappedIcons = 257;
// Colours as red + 256 green + 65536 blue.
constexpr int32_t kPureBlue = 255 << 16;
// Far above any first-version file; a bigger one is not read at all.
constexpr qint64 kMaxOldFileSize = qint64(256) * 1024 * 1024;

// Value kinds in the order a record block holds them; labels (1) have none.
constexpr std::array<int16_t, 6> kValueKinds = {0, 2, 3, 4, 5, 6};

// Lives for one import. Each pair holds the file's icon name and the library name used here, so an
// icon shared by many forms and folders is added to the library once.
struct OldImportState {
    std::vector<std::pair<QString, QString>> OldIconMap;
    bool IconMapFull = false;  // more icons than the map holds: the file counts as damaged
};
OldImportState& OldImport()
{
    // Built on the first call, so a reset that runs before any import still finds a whole object.
    static OldImportState state;
    return state;
}
void ResetOldImport()
{
    OldImport() = OldImportState();
}
ZYM_REGISTER_RESET(kResetData, ResetOldImport)

bool ReadElement(OldFileReader& in, int32_t version, int16_t kind, OldElement& e)
{
    // The kind is not part of the element record; it comes from the group being read. The order of
    // the reads below is the file layout, so a read moved or left out shifts every later value.
    e.Kind = kind;
    e.Height = in.In2();
    e.Width = in.In2();
    e.Left = in.In2();
    e.Top = in.In2();
    e.Name = in.InputOldString();
    e.Style = in.In2();
    e.ForeColor = in.In4();
    e.BackColor = in.In4();
    e.Flag = in.InputOldFlag();
    e.FlagNext = in.In2();
    // Eight bytes more in versions 21 and 22. Their values are not kept, but they must be consumed
    // or the font would be read from the wrong place.
    if (version > 12) {
        in.In4();
        in.InputOldFlag();
        in.In2();
    }
    ReadOldFontRec(in, e.Font);
    // The tail differs in length by kind, so kinds whose values are not kept still read them: four
    // bytes for 0 and 5, two for 6.
    switch (kind) {
    case 0:
    case 5:
        in.In2();
        in.In2();
        break;
    case 1:
    case 4:
        e.Text = in.InputOldString();
        break;
    case 2:
        // The first of the two numbers is passed over; the second is the value type.
        in.In2();
        e.Number = in.In2();
        break;
    case 3:
        e.Number = in.In2();
        break;
    default:
        in.In2();
        break;
    }
    // One test at the end is enough: after a fault the reader answers 0 or empty text, so the
    // reads in between do no harm. On false, e is partly filled and must not be used.
    return !in.Failed();
}

bool ReadForm(OldFileReader& in, int32_t version, OldForm& f)
{
    // Appends the elements group by group, so they end up sorted by kind. MakeOldRecord relies on
    // that order within a kind to match values to elements.
    in.In2();
    f.BackColor = in.In4();
    f.Setting = in.In2();
    f.Height = in.In2();
    f.Icon = in.InputOldString();
    f.Name = in.InputOldString();
    f.Width = in.In2();
    f.Long1 = in.In4();
    f.Long2 = in.In4();
    f.Pair1 = in.In2();
    if (version > 12)
        in.In2();
    for (int16_t kind = 0; kind < kOldElementKinds; ++kind) {
        const int16_t u = in.In2();
        if (in.Failed())
            return false;
        // u is the highest index, not a count. With u = 2 three records are read, the third is
        // marked as dropped and the kind counts 2; u = 0 reads one record and keeps none; u = -1
        // reads nothing.
        for (int32_t k = 0; k <= u; ++k) {
            OldElement e;
            if (!ReadElement(in, version, kind, e))
                return false;
            e.Dropped = k == u;
            // Only kept elements count, because ReadRecord reads exactly this many values for the
            // kind; counting a dropped one would put the rest of the file out of step.
            if (!e.Dropped)
                ++f.KindCounts[static_cast<size_t>(kind)];
            f.Elements.push_back(std::move(e));
        }
    }
    return !in.Failed();
}

bool ReadRecord(OldFileReader& in, const std::vector<OldForm>& forms, OldRecord& r)
{
    // The block does not say how many values follow. The counts come from the record's form, so
    // the forms must have been read before.
    r.Form = in.In2();
    r.Folder = in.In2();
    // The form number is tested before it is used as an index. The folder number is not tested
    // here, since the folders stand later in the file; MakeOldFolders deals with it.
    if (in.Failed() || r.Form < 0 || r.Form >= static_cast<int>(forms.size()))
        return false;
    const OldForm& form = forms[static_cast<size_t>(r.Form)];
    for (const int16_t kind : kValueKinds) {
        // A form with more than 33 kept elements of one valued kind is accepted by itself, but the
        // first record that uses it makes the file count as damaged.
        const int n = form.KindCounts[static_cast<size_t>(kind)];
        if (n > kOldValuesPerKind)
            return false;
        std::vector<QString>& values = r.Values[static_cast<size_t>(kind)];
        for (int k = 0; k < n; ++k) {
            // Values are held as text for all kinds. A list line such as 3 becomes "3" and
            // MakeOldRecord turns it back into a number; a flag becomes "1" or empty text.
            if (kind == 4)
                values.push_back(QString::number(in.In2()));
            else if (kind == 5)
                values.push_back(in.InputOldFlag() ? QStringLiteral("1") : QString());
            else
                values.push_back(in.InputOldString());
        }
    }
    return !in.Failed();
}

void ShowErrorExit(bool passwordAsked, const QString& where)
{
    // The place text is put into the second line of the message by ReplaceStar. The third line is
    // added only for files that asked for a password.
    QString text = GetText(500, 0) + QLatin1Char('\r') + ReplaceStar(GetText(500, 1), where);
    if (passwordAsked)
        text += QLatin1Char('\r') + GetText(500, 2);
    ShowMessage(text, kMsgExclamation);
}

QString PlaceText(OldReadPlace place, int index)
{
    // Indexes count from 0 and the user sees them from 1: a fault with index 0 in the form blocks
    // is reported as form 1. Lists has no index and uses the closing text.
    switch (place) {
    case OldReadPlace::Version:
        return GetText(500, 3);
    case OldReadPlace::Form:
        return ReplaceStar(GetText(500, 4), QString::number(index + 1));
    case OldReadPlace::Record:
        return ReplaceStar(GetText(500, 5), QString::number(index + 1));
    case OldReadPlace::Folder:
        return ReplaceStar(GetText(500, 6), QString::number(index + 1));
    case OldReadPlace::Lists:
        break;
    }
    return GetText(500, 7);
}

// The entry of the folder whose name matches without letter case; empty when none does.
QString FindNoCase(const QString& folder, const QString& name)
{
    // The exact spelling is tried first. It spares the folder listing and decides which entry wins
    // where two names differ only in letter case.
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    }
    return QString();
}

// The value of an image field: the picture stored in the database, or "".
QString StoreOldImage(const QString& stored, const QString& oldFilePath)
{
    // Each refusal below answers empty text rather than a failure, so a record whose picture can't
    // be found or read is still imported, with that field empty.
    if (stored.isEmpty())
        return QString();
    const QString path = ResolveOldPath(stored, oldFilePath);
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // Only a picture: the path came from the file and could name anything.
    if (!info.isFile() || !QImageReader(path).canRead())
        return QString();
    // ffOutFile fills in the ID of the stored copy, and the field value is then built from the
    // path and that ID.
    int32_t id = 0;
    if (!ffOutFile(id, path))
        return QString();
    return SetFileRecordInfo(path, id);
}

// Gives a new form of this database the values of a form block; false when an icon could
// not be mapped.
bool MakeOldForm(int32_t index, const OldForm& old)
{
    // Starts from a default form and overwrites it with the file's values. The caller has already
    // counted the form, so index is its final place. A false answer does not stop the work here:
    // the form is still completed, with the default icon.
    ModelState& m = Model();
    CreateDefaultForms(index);
    FormDef& f = m.Forms[index];
    f.FormInt3 = 0;
    f.FormBackColor = old.BackColor;
    f.FormInt1 = old.Setting;
    f.Height = old.Height;
    // Must start as true, because ImportOldIcon only ever turns it to false.
    bool ok = true;
    f.Icon = ImportOldIcon(old.Icon, QStringLiteral("<ico>record"), ok);
    f.Name = old.Name;
    f.Width = old.Width;
    f.FormLong3 = old.Long1;
    f.FormLong4 = old.Long2;
    f.FormInt2 = old.Pair1;
    // The default form's own elements go, so that the file's first element gets place 0.
    f.Elements.clear();
    f.ElementCount = 0;
    for (const OldElement& e : old.Elements) {
        // Every record read takes an element ID, the dropped ones too.
        InitFormFields(index, f.ElementCount, e.Kind);
        // Elements was emptied above, so the entry at this place exists only after InitFormFields
        // has run. The reference is therefore taken anew in each turn and must not be kept across
        // that call.
        ElementDef& el = m.Forms[index].Elements[static_cast<size_t>(f.ElementCount)];
        el.Height = e.Height;
        el.Width = e.Width;
        el.Left = e.Left;
        el.Top = e.Top;
        el.Name = e.Name;
        el.BorderStyle = e.Style;
        el.ForeColor = e.ForeColor;
        el.BackColor = e.BackColor;
        el.Transparent = e.Flag;
        el.Alignment = e.FlagNext;
        // Buttons get a fixed look: transparency, alignment and text colour from the file are
        // replaced.
        if (e.Kind == 3) {
            el.Transparent = true;
            el.Alignment = 2;
            el.ForeColor = kPureBlue;
        }
        el.Font = e.Font;
        switch (e.Kind) {
        case 0:
            // Takes the form's colour in place of the one just copied from the element.
            el.BackColor = f.FormBackColor;
            break;
        case 1:
            SetPar(el.Params, QStringLiteral("tip"), e.Text);
            break;
        case 2:
            // Only value type 1 is carried over; any other number becomes "0".
            SetPar(el.Params, QStringLiteral("ttype"),
                   e.Number == 1 ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case 3:
            // Positive actions are folded into 1 while zero and negative ones keep their number: 5
            // gives "1", 0 gives "0" and -1 gives "-1".
            SetPar(el.Params, QStringLiteral("doing"), QString::number(e.Number > 0 ? 1 : e.Number));
            break;
        case 4:
            SetPar(el.Params, QStringLiteral("liststr"), e.Text);
            break;
        default:
            break;
        }
        // A dropped element leaves the count as it is, so the next element is set up in the same
        // place and replaces it. Example: one kept and one dropped record of kind 0 use places 0
        // and 1, and the first record of kind 1 uses place 1 again.
        if (!e.Dropped)
            ++f.ElementCount;
    }
    // Cuts off a dropped element still standing behind the last kept one. Without this the vector
    // would be longer than ElementCount.
    f.Elements.resize(static_cast<size_t>(f.ElementCount));
    // The first kept element gives the title field. Because the groups come by kind, that is an
    // element of the lowest kind the form has.
    if (f.ElementCount > 0)
        f.TitleFieldID = f.Elements[0].ID;
    return ok;
}

bool MakeOldRecord(const OldRecord& old, int32_t rootID, int32_t formID, const QString& oldFilePath)
{
    ModelState& m = Model();
    // Success is told by the module's flag and a positive ID together; without both, nothing is
    // filled in and the caller ends the import.
    RecordData record = NewRecord(rootID, formID, m.UserIndexNow, true, false, QString(), false);
    if (!NewRecordModule().NewRecordDone || record.ID <= 0)
        return false;
    const int16_t formIndex = static_cast<int16_t>(GetFormIndex(formID));
    const FormDef& form = m.Forms[formIndex];
    // Running number per kind. In a form with the kinds 0, 2, 2, 4 the second element of kind 2
    // takes Values[2][1] and the element of kind 4 takes Values[4][0], whatever stands between
    // them.
    std::array<int, kOldElementKinds> seen{};
    for (int16_t e = 0; e < form.ElementCount; ++e) {
        const ElementDef& el = form.Elements[static_cast<size_t>(e)];
        // The range test guards the index into Values. Labels are passed over because the file
        // holds no value for them.
        if (el.Kind < 0 || el.Kind >= kOldElementKinds || el.Kind == 1)
            continue;
        const std::vector<QString>& values = old.Values[static_cast<size_t>(el.Kind)];
        const int k = seen[static_cast<size_t>(el.Kind)]++;
        // An element without a matching value is set to empty text.
        const QString value =
            k < static_cast<int>(values.size()) ? values[static_cast<size_t>(k)] : QString();
        QString field;
        switch (el.Kind) {
        case 0:
            field = StoreOldImage(value, oldFilePath);
            break;
        case 4:
            // The file holds a line number while the new field holds the text of that line, looked
            // up in the list that MakeOldForm stored with the element.
            field = GetTextLine(GetPar(el.Params, QStringLiteral("liststr")), value.toInt());
            break;
        default:
            field = value;
            break;
        }
        SetFieldData(record, el.ID, field, true, false);
    }
    record.Changed = true;
    return SaveRecEl(record, -1);
}

// Filled by MakeOldFolders and used after the commit: LastFolder is the folder to open, with 0
// meaning none was made.
struct OldImportCounts {
    int32_t LastFolder = 0;
    int32_t LeftOver = 0;  // folders made under the top folder because their parent never came
};

// The folders level by level, each with its records; false when a write was refused.
bool MakeOldFolders(const OldDatabaseFile& file, const std::vector<int32_t>& formIDs,
                    const QString& oldFilePath, OldImportCounts& counts)
{
    ModelState& m = Model();
    const size_t n = file.Folders.size();
    // The new ID of each folder by its number in the file; 0 means not made yet. This works as a
    // mark because makeFolder treats an ID of 0 or less as a failure.
    std::vector<int32_t> made(n, 0);
    // The records of each folder, in file order.
    std::vector<std::vector<size_t>> records(n);
    for (size_t r = 0; r < file.Records.size(); ++r) {
        const int16_t folder = file.Records[r].Folder;
        // A record whose folder number is negative or not below n is entered in no list and so is
        // not made.
        if (folder >= 0 && static_cast<size_t>(folder) < n)
            records[static_cast<size_t>(folder)].push_back(r);
    }
    size_t total = 0;
    size_t done = 0;
    for (const auto& list : records)
        total += list.size();
    // Makes one folder and at once its records. The parent must be an existing ID here, not a
    // folder number from the file.
    const auto makeFolder = [&](size_t i, int32_t parent) {
        const OldFolder& folder = file.Folders[i];
        bool ok = true;
        QString name = folder.Name;
        QString icon = ImportOldIcon(folder.Icon, QStringLiteral("<ico>root"), ok);
        bool noShow = true;
        // The icon is settled before NewRoot, so a full icon map stops the import without one more
        // folder being made.
        if (!ok)
            return false;
        const int32_t id = NewRoot(parent, m.UserIndexNow, 0, name, noShow, icon);
        if (id <= 0)
            return false;
        made[i] = id;
        counts.LastFolder = id;
        for (const size_t r : records[i]) {
            // Reports at every hundredth record: with 250 records the calls come at 0, 100 and 200
            // done and show 0, 40 and 80. The total can't be 0 inside this loop, as the record at
            // hand is part of it.
            if (done % 100 == 0)
                StartupCalls().ShowProgress(QString::number(static_cast<int32_t>(100.0 * done / total)),
                                            GetText(825, 0), false);
            ++done;
            const OldRecord& record = file.Records[r];
            // The form number indexes formIDs directly: ReadRecord checked it against the file's
            // forms, and the caller adds one ID per form in the same order.
            if (!MakeOldRecord(record, id, formIDs[static_cast<size_t>(record.Form)], oldFilePath))
                return false;
        }
        return true;
    };
    size_t left = n;
    // Each pass makes at least one folder or ends the loop, so it always finishes. Folders 0, 1
    // and 2 with the parents -1, 0 and 1 take three passes; a child may stand before its parent in
    // the file.
    while (left > 0) {
        // A folder whose parent is made in this pass waits for the next one.
        std::vector<size_t> now;
        for (size_t i = 0; i < n; ++i) {
            if (made[i] != 0)
                continue;
            const int16_t p = file.Folders[i].Parent;
            // Any negative parent means the top folder. A parent number of n or more never becomes
            // ready, so such a folder is left for the branch below.
            if (p < 0 || (static_cast<size_t>(p) < n && made[static_cast<size_t>(p)] != 0))
                now.push_back(i);
        }
        if (now.empty()) {
            // A loop or a missing parent: what is left goes under the top folder, records kept.
            for (size_t i = 0; i < n; ++i) {
                if (made[i] != 0)
                    continue;
                // Nesting among the left-over folders is not kept: if folder 3 names 4 as its
                // parent and 4 names 3, both land directly under the top folder and LeftOver
                // becomes 2.
                if (!makeFolder(i, kTopRootID))
                    return false;
                ++counts.LeftOver;
            }
            break;
        }
        for (const size_t i : now) {
            const int16_t p = file.Folders[i].Parent;
            if (!makeFolder(i, p < 0 ? kTopRootID : made[static_cast<size_t>(p)]))
                return false;
            --left;
        }
    }
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    return true;
}

}  // namespace

bool OldFileReader::Take(int n)
{
    // Only tests; the callers move pos_ themselves. Comparing what remains with n, instead of
    // adding n to pos_, avoids an overflow. The fault is permanent, so one bad length can't be
    // followed by reads from a wrong place.
    if (failed_ || n < 0 || bytes_.size() - pos_ < n) {
        failed_ = true;
        return false;
    }
    return true;
}

int16_t OldFileReader::In2()
{
    if (!Take(2))
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes_.constData() + pos_);
    pos_ += 2;
    // Put together low byte first, whatever the byte order of the machine. The bytes FF FF give
    // 65535 and, as a signed value, -1.
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t OldFileReader::In4()
{
    if (!Take(4))
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes_.constData() + pos_);
    pos_ += 4;
    // Each byte is widened to unsigned before the shift; a top byte of 80 or more shifted as a
    // signed int would run into the sign bit.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

bool OldFileReader::InputOldFlag()
{
    return In2() != 0;
}

QString OldFileReader::InputOldString()
{
    const int32_t n = In4();
    // The length is tested before any bytes are taken. A length of 0 is valid and gives empty
    // text, so callers must ask Failed() to tell it from a fault.
    if (n < 0 || n > kOldTextLimit) {
        failed_ = true;
        return QString();
    }
    return vb::FromAnsi(InBytes(n));
}

QByteArray OldFileReader::InBytes(int n)
{
    // Answers all n bytes or none; a short rest is not handed out in part.
    if (!Take(n))
        return QByteArray();
    QByteArray out = bytes_.mid(pos_, n);
    pos_ += n;
    return out;
}

void ReadOldFontRec(OldFileReader& in, FontDef& font)
{
    font.Name = in.InputOldString();
    font.Bold = in.InputOldFlag();
    font.Italic = in.InputOldFlag();
    font.Size = in.In2();
}

int32_t OldFileVersion(const QByteArray& bytes)
{
    OldFileReader in(bytes);
    const int32_t v = in.In4();
    return in.Failed() ? 0 : v;
}

bool OldVersionKnown(int32_t version)
{
    // 11 and 12 share the shorter layout, 21 and 22 the longer one that the tests for versions
    // above 12 select.
    return version == 11 || version == 12 || version == 21 || version == 22;
}

bool OldVersionHasPassword(int32_t version)
{
    return version == 12 || version == 22;
}

OldReadStatus ReadOldDatabaseFile(const QByteArray& bytes, const QString& password, OldDatabaseFile& file,
                                  OldReadPlace& place, int& index)
{
    // Clears what the caller passed in, so a file object used before keeps nothing. After a fault
    // it still holds the blocks read so far and must not be imported.
    file = OldDatabaseFile();
    place = OldReadPlace::Version;
    index = 0;
    OldFileReader in(bytes);
    file.Version = in.In4();
    if (in.Failed() || !OldVersionKnown(file.Version))
        return OldReadStatus::Damaged;
    if (OldVersionHasPassword(file.Version)) {
        const QByteArray digest = in.InBytes(16);
        if (in.Failed())
            return OldReadStatus::Damaged;
        // MD5String answers hex text, which is decoded to compare with the 16 raw bytes. Testing
        // before the first block keeps a wrong password apart from a damaged file.
        if (digest != QByteArray::fromHex(MD5String(password).toLatin1()))
            return OldReadStatus::WrongPassword;
    }
    place = OldReadPlace::Form;
    const int16_t forms = in.In2();
    if (in.Failed() || forms < 0)
        return OldReadStatus::Damaged;
    // The caller's index is the loop variable itself, so an early return leaves it on the block
    // that failed: a fault in the third form gives 2, shown as 3.
    for (index = 0; index < forms; ++index) {
        OldForm form;
        if (!ReadForm(in, file.Version, form))
            return OldReadStatus::Damaged;
        file.Forms.push_back(std::move(form));
    }
    place = OldReadPlace::Lists;
    index = 0;
    in.In2();
    in.In2();
    in.In2();
    // Read only to move past it to the two counts.
    FontDef unused;
    ReadOldFontRec(in, unused);
    const int16_t records = in.In2();
    const int16_t folders = in.In2();
    // Counts are at most 32767 and no room is set aside for them in advance, so one that is too
    // high simply ends at the reader's fault when the bytes run out.
    if (in.Failed() || records < 0 || folders < 0)
        return OldReadStatus::Damaged;
    place = OldReadPlace::Record;
    for (index = 0; index < records; ++index) {
        OldRecord record;
        if (!ReadRecord(in, file.Forms, record))
            return OldReadStatus::Damaged;
        file.Records.push_back(std::move(record));
    }
    place = OldReadPlace::Folder;
    for (index = 0; index < folders; ++index) {
        OldFolder folder;
        folder.Name = in.InputOldString();
        folder.Parent = in.In2();
        folder.Icon = in.InputOldString();
        in.In2();
        if (in.Failed())
            return OldReadStatus::Damaged;
        file.Folders.push_back(std::move(folder));
    }
    return OldReadStatus::Read;
}

QString ImportOldIcon(const QString& name, const QString& defaultName, bool& ok)
{
    // Answers the library name for an icon of the file, adding the picture on first sight, or
    // defaultName when there is none. The map is searched first and without letter case, so the
    // same icon is not added twice in an import.
    OldImportState& s = OldImport();
    for (const auto& [from, to] : s.OldIconMap) {
        if (from.compare(name, Qt::CaseInsensitive) == 0)
            return to;
    }
    QString result = defaultName;
    // Drops the first 8 characters and the last 3, then adds "gif". "default\star.ico" becomes
    // "star.ico", then "star.", then "star.gif". More than 11 characters means that at least one
    // is left in between.
    if (name.startsWith(QLatin1String("default"), Qt::CaseInsensitive) && name.size() > 11) {
        QString file = name.mid(8);
        file.chop(3);
        file += QStringLiteral("gif");
        const QString path = FindNoCase(Globals().AppPath + QStringLiteral("icons/lib"), file);
        // A name that still holds a separator is refused, which limits the choice to entries
        // directly in the icon folder.
        if (!path.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'))) {
            const QString added = AddIconToLibrary(path, QFileInfo(file).completeBaseName());
            if (!added.isEmpty())
                result = added;
        }
    }
    // Names that gave the default are not remembered and go through the search again next time.
    if (result != defaultName) {
        // The map takes 257 names; the next new one sets both the flag, which later selects the
        // message, and ok, which ends the import.
        if (static_cast<int>(s.OldIconMap.size()) >= kMaxMappedIcons) {
            s.IconMapFull = true;
            ok = false;
            return defaultName;
        }
        s.OldIconMap.emplace_back(name, result);
    }
    return result;
}

QString ResolveOldPath(const QString& stored, const QString& oldFilePath)
{
    QString path = stored;
    // Both separators are brought to one form first, so the tests below need to know only the
    // slash.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return QString();
    // A path from the root is read as one below the file's folder: "\Pics\a.gif" looks for Pics
    // and then a.gif beside the imported file.
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QString at = QFileInfo(oldFilePath).absolutePath();
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    for (const QString& part : parts) {
        // The path came from the file: it stays inside the file's folder.
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return QString();
        // Searched one level at a time, because the letter case can differ in each folder name as
        // well as in the file name. The first part without a match ends the search.
        at = FindNoCase(at, part);
        if (at.isEmpty())
            return QString();
    }
    return at;
}

void ImportOldDatabase()
{
    const QString path = StartupCalls().AskOpenFile(
        QStringLiteral("Vantrel Database v1.0 - 1.18 files (*.ovk)|*.ovk"), QString(), false, QString());
    // Both answers mean that no file was chosen, and the import ends without a message.
    if (path.isEmpty() || path == QLatin1String("cancel"))
        return;
    ImportOldDatabaseFile(path);
}

void ImportOldDatabaseFile(const QString& path)
{
    // Checks come first and changes after: up to the batch below, each return leaves the model
    // untouched.
    ModelState& m = Model();
    QByteArray bytes;
    {
        QFile f(path);
        // The size is tested before readAll, as the whole file is held in memory. The inner block
        // closes the file before the import goes on.
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxOldFileSize) {
            ShowErrorExit(false, GetText(500, 3));
            return;
        }
        bytes = f.readAll();
    }
    // Looked at ahead of the full read, to know whether a password must be asked for at all.
    const int32_t version = OldFileVersion(bytes);
    if (!OldVersionKnown(version)) {
        ShowErrorExit(false, GetText(500, 3));
        return;
    }
    QString password;
    const bool passwordAsked = OldVersionHasPassword(version);
    if (passwordAsked) {
        bool ok = false;
        password = StartupCalls().InputText(GetText(680, 0), QString(), true, ok);
        // Cancelling and an empty password both end the import silently.
        if (!ok || password.isEmpty())
            return;
    }
    OldDatabaseFile file;
    OldReadPlace place = OldReadPlace::Version;
    int index = 0;
    switch (ReadOldDatabaseFile(bytes, password, file, place, index)) {
    case OldReadStatus::Read:
        break;
    case OldReadStatus::WrongPassword:
        ShowErrorExit(true, GetText(500, 3));
        return;
    case OldReadStatus::Damaged:
        ShowErrorExit(passwordAsked, PlaceText(place, index));
        return;
    }
    ReportEvent(QStringLiteral("Importing a first-version database: ") + path, QStringLiteral("debug"));
    // A reference, so counting up FormCount below changes the open database at once.
    DatabaseDef& db = m.DatabaseNow;
    if (db.FormCount + static_cast<int>(file.Forms.size()) + 2 > kMaxFormsHere) {
        ShowMessage(GetText(349, 0), kMsgCritical);
        ShowErrorExit(passwordAsked, PlaceText(OldReadPlace::Form, static_cast<int>(file.Forms.size()) - 1));
        return;
    }
    // Names mapped by an earlier import must not answer for this one, and a full flag left behind
    // would select the wrong message.
    OldImport() = OldImportState();
    // Opened before the first form is made, so that giving up later covers forms, folders and
    // records alike.
    ImportStepBatch batch;
    // The form IDs the new forms got, by the file's form number.
    std::vector<int32_t> formIDs;
    bool made = true;
    for (const OldForm& form : file.Forms) {
        const int32_t formIndex = db.FormCount;
        ++db.FormCount;
        // The call stands left of the &&, so it runs for each form even after a failure, and
        // formIDs gets an entry for each form of the file.
        made = MakeOldForm(formIndex, form) && made;
        formIDs.push_back(m.Forms[formIndex].ID);
    }
    ImportWindowCalls().BuildNewRecordMenu();
    SaveFormsEl();
    SaveHeadEl(db);
    OldImportCounts counts;
    // Folders and records are not started when a form failed.
    made = made && MakeOldFolders(file, formIDs, path, counts);
    if (!made) {
        // Everything made so far goes: the database stays as it was.
        batch.Abandon();
        // Two causes lead here: a full icon map, reported like a damaged file, and a refused
        // write, which has its own text.
        if (OldImport().IconMapFull)
            ShowErrorExit(passwordAsked, PlaceText(OldReadPlace::Lists, 0));
        else
            ShowMessage(GetText(1846, 0), kMsgExclamation);
        return;
    }
    // The messages and the jump to the last folder wait for the commit, so they never speak of
    // folders that were not kept.
    if (!batch.Commit())
        return;
    if (counts.LeftOver > 0)
        ShowMessage(ReplaceStar(GetText(500, 8), QString::number(counts.LeftOver)), kMsgExclamation);
    if (counts.LastFolder > 0)
        EngineCalls().frSetRoot(counts.LastFolder, 0, false);
}
