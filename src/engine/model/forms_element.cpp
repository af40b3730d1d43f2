/*
 * Moves the forms, with their table styles and parsers, between the database file and the model.
 * neLoadAllFR and SaveFormsEl begin and end the stored element around SerializeForms, which runs
 * one field sequence for both directions, so a step changed for reading changes writing too. The
 * layout version comes from the head, which must therefore be read first. On loading, the password
 * is checked before and during the body, then UpgradeOldForms converts older settings in memory.
 * The remaining functions handle the password hash and find or remove repeated table styles.
 */
#include "engine/model/forms_element.h"
#include "engine/database/database_defaults.h"
#include "engine/database/table_style_defaults.h"
#include "engine/records/record_fields.h"
#include "engine/model/element_kinds.h"

#include "common/number_text_helpers.h"
#include "common/action_string.h"
#include "startup/startup_hooks.h"
#include "engine/report_model/save_report.h"
#include "engine/model/head_element.h"
#include "engine/users/password_hash.h"
#include "engine/users/secret_store.h"
#include "engine/records/record_sort.h"
#include "engine/database/serializer.h"
#include "engine/database/versioned_stream.h"
#include "common/number_text.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model/report_model.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"

#include <QMap>

#include <algorithm>

namespace {

// A non-empty value under this key in the database's Params marks a password kept as a hash;
// without it the checksum verifiers are used.
const QString kPasswordHashKey = QStringLiteral("db_password_hash");
constexpr int kOldKindGroups = 7;  // kinds 0..6 in the oldest files

int32_t ToLong(const QString& s)
{
    return static_cast<int32_t>(ClampToLong(ValD(s)));
}

// The order of the calls is the stored layout, shared by current files and the oldest ones. A call
// added, dropped or moved here shifts everything after it when an existing file is read.
void SerializeElementFields(VersionedStream& h, ElementDef& e)
{
    h.B(e.ElementFlag2);
    h.I(e.Alignment);
    h.L(e.BackColor);
    h.I(e.BorderStyle);
    h.F(e.Font);
    h.L(e.ForeColor);
    h.L(e.Height);
    h.L(e.ID);
    h.S(e.Name);
    // These locals stand for stored values the model does not keep: reading discards them, and
    // writing puts false and 0 in their place so that the next fields stay in position.
    bool b = false;
    int16_t i = 0;
    int32_t l = 0;
    h.B(b);
    h.I(i);
    h.L(l);
    b = false;
    h.B(b);
    b = false;
    h.B(b);
    h.I(e.HorizontalFit);
    h.I(e.VerticalFit);
    h.B(e.ElementFlag1);
    h.B(e.Transparent);
    h.L(e.Width);
    h.L(e.Left);
    h.L(e.Top);
    // The font is stored a second time; on reading, this later copy replaces the one read above.
    h.F(e.Font);
}

// The oldest files keep the elements grouped by kind, with a few kind-specific values.
bool ReadOldElements(VersionedStream& h, FormDef& f)
{
    f.Elements.clear();
    // Eight counts are read for seven groups: kinds 0 to 6 each have their count in front of their
    // elements, and the eighth is read only to move past it.
    for (int kind = 0; kind <= kOldKindGroups; ++kind) {
        int16_t n = 0;
        h.I(n);
        if (kind == kOldKindGroups)
            break;  // the count after the last group ends the list
        // The limit shrinks by the elements already read, so it bounds the total over all groups
        // and not each group alone.
        if (!h.Count(n, kMaxOldElements - static_cast<int>(f.Elements.size())))
            return false;
        for (int k = 0; k < n; ++k) {
            ElementDef e;
            e.Kind = static_cast<int16_t>(kind);
            SerializeElementFields(h, e);
            e.Params.clear();
            int16_t a = 0, b = 0;
            QString s;
            auto setNum = [&e](const char* key, int16_t v) {
                SetPar(e.Params, QLatin1String(key), QString::number(v));
            };
            switch (kind) {
            case kElementImage:
                h.I(a);
                // No parameter receives b, but it must be read, or the next element would start at
                // the wrong place.
                h.I(b);
                setNum("imsize", a);
                break;
            case kElementLabel:
                h.S(s);
                SetPar(e.Params, QStringLiteral("tip"), s);
                break;
            case kElementText:
                h.I(a);
                setNum("ttype", a);
                break;
            case kElementButtonField:
                h.I(a);
                setNum("doing", a);
                break;
            case kElementCombo:
                h.S(s);
                h.I(a);
                SetPar(e.Params, QStringLiteral("liststr"), s);
                setNum("canedit", a);
                break;
            case kElementFlag:
                h.I(a);
                h.I(b);
                setNum("boxalign", a);
                setNum("fstyle", b);
                break;
            case kElementMultiText:
                h.I(a);
                setNum("tlimit", a);
                break;
            }
            f.Elements.push_back(e);
        }
    }
    f.ElementCount = static_cast<int16_t>(f.Elements.size());
    // SerializeForm has already read FormInt2, Width and Height by now. The addition is 75 units
    // each way, so a width of 3000 becomes 3075.
    if (f.FormInt2 == 1) {
        // Older forms were drawn five screen pixels smaller.
        f.Width += 5 * 15;
        f.Height += 5 * 15;
    }
    // SheetCount stays 0 although one blank sheet is allotted; UpgradeOldForms goes by the count
    // and fills this slot with Sheet A.
    f.Sheets.assign(1, SheetDef{});
    return !h.damaged;
}

// Returns false as soon as a count or an element kind is refused, which leaves the form partly
// filled, so the caller has to give up the whole load. The From tests pass over blocks that the
// file's version does not have.
bool SerializeForm(VersionedStream& h, FormDef& f)
{
    h.L(f.FormBackColor);
    h.S(f.BackPicture);
    h.L(f.TextListRecordID);
    if (h.From(kHeadV4)) {
        h.I(f.ListCount);
        // The count comes straight from the file, so it is checked before it sizes a table or
        // bounds a loop; the other counts below are treated the same way.
        if (!h.Count(f.ListCount, 32767))
            return false;
        SizeTable(h.reading, f.ListIDs, f.ListCount + 1);
        SizeTable(h.reading, f.ListTexts, f.ListCount + 1);
        for (int k = 0; k < f.ListCount; ++k) {
            h.L(f.ListIDs[static_cast<size_t>(k)]);
            h.S(f.ListTexts[static_cast<size_t>(k)]);
        }
    }
    h.L(f.NextElementID);
    h.I(f.LayoutMode);
    h.I(f.FormInt1);
    h.B(f.FormFlag1);
    h.L(f.Height);
    h.S(f.Icon);
    h.L(f.ID);
    h.I(f.ColumnCount);
    if (!h.Count(f.ColumnCount, kMaxColumns))
        return false;
    SizeTable(h.reading, f.ColumnKeys, f.ColumnCount);
    SizeTable(h.reading, f.ColumnValues, f.ColumnCount);
    for (int k = 0; k < f.ColumnCount; ++k) {
        h.S(f.ColumnKeys[static_cast<size_t>(k)]);
        h.L(f.ColumnValues[static_cast<size_t>(k)]);
    }
    h.L(f.TitleFieldID);
    h.S(f.Name);
    h.L(f.PrintLayoutOf);
    h.L(f.FormLong10);
    h.L(f.FormLong11);
    h.F(f.FormFont2);
    h.L(f.FormLong7);
    h.S(f.FormText4);
    h.F(f.FormFont3);
    h.L(f.FormLong12);
    h.L(f.FormLong8);
    h.L(f.FormLong9);
    h.B(f.FormFlag6);
    h.B(f.FormFlag7);
    h.B(f.FormFlag3);
    h.B(f.FormFlag5);
    h.B(f.FormFlag4);
    h.L(f.FormLong5);
    h.L(f.FormLong6);
    h.B(f.FormFlag2);
    h.S(f.FormText3);
    h.F(f.FormFont1);
    h.L(f.FormLong3);
    h.L(f.FormLong4);
    h.I(f.FormInt2);
    h.S(f.FormText1);
    h.S(f.FormText2);
    // FormInt2 has two places in the layout. Both calls are needed to keep the flags after it
    // aligned, and on reading the second value is the one that stays.
    h.I(f.FormInt2);
    h.B(f.FormFlag8);
    h.B(f.FormFlag9);
    h.I(f.FormInt3);
    h.L(f.Width);
    if (h.From(kHeadV3)) {
        h.I(f.SheetCount);
        h.L(f.NextSheetID);
        if (!h.Count(f.SheetCount, 32767))
            return false;
        SizeTable(h.reading, f.Sheets, f.SheetCount + 3);
        for (int k = 0; k < f.SheetCount; ++k) {
            SheetDef& s = f.Sheets[static_cast<size_t>(k)];
            h.S(s.Params);
            h.L(s.ID);
            h.S(s.Name);
        }
    } else {
        f.Sheets.clear();
        f.SheetCount = 0;
        f.NextSheetID = 5;
    }
    if (h.From(kHeadV5)) {
        h.I(f.TemplateCount);
        h.L(f.NextTemplateID);
        if (!h.Count(f.TemplateCount, 32767))
            return false;
        SizeTable(h.reading, f.Templates, f.TemplateCount);
        for (int k = 0; k < f.TemplateCount; ++k) {
            TextOutTemplate& t = f.Templates[static_cast<size_t>(k)];
            h.L(t.ID);
            h.S(t.Name);
            // A mail template's SMTP password is never kept in clear, in the file or in memory.
            if (!h.reading)
                t.Settings = SealedMailSettings(t.Settings);
            h.S(t.Settings);
            if (h.reading)
                t.Settings = SealedMailSettings(t.Settings);
            h.I(t.Kind);
            for (int a = 0; a < 5; ++a)
                h.S(t.Areas[static_cast<size_t>(a)]);
        }
    } else {
        f.Templates.clear();
        f.TemplateCount = 0;
        f.NextTemplateID = 1;
    }
    if (h.From(kHeadV6))
        h.S(f.Params);
    else
        f.Params.clear();
    if (h.From(kHeadV3)) {
        h.I(f.ElementCount);
        if (!h.Count(f.ElementCount, 32767))
            return false;
        SizeTable(h.reading, f.Elements, f.ElementCount);
        for (int k = 0; k < f.ElementCount; ++k) {
            ElementDef& e = f.Elements[static_cast<size_t>(k)];
            h.I(e.Kind);
            // Every later step looks the kind up in its tables: an unknown one is damage.
            if (h.reading && (e.Kind < 0 || e.Kind >= kElementKindSlots)) {
                h.damaged = true;
                return false;
            }
            SerializeElementFields(h, e);
            h.S(e.Params);
            h.L(e.SheetID);
        }
    } else if (!ReadOldElements(h, f)) {
        return false;
    }
    if (h.reading)
        f.LoadNote.clear();
    return !h.damaged;
}

void SerializeTextTable(VersionedStream& h, int32_t& nextID, int16_t& count, std::vector<QString>& table)
{
    // The reader takes at most the table's last slot as the count: a longer table is not
    // written, for it could not be read again.
    if (!h.reading &&
        (count < 0 || count > kFixedTableSlots - 1 || count >= static_cast<int>(table.size()))) {
        h.damaged = true;
        return;
    }
    h.L(nextID);
    h.I(count);
    // The entries 0..count are stored, so the table holds count + 1 of its 257 slots.
    if (!h.Count(count, kFixedTableSlots - 1))
        return;
    // The bound is inclusive: a count of 3 stores four strings. The table is not resized here, so
    // on reading it must already have a slot at index count.
    for (int k = 0; k <= count; ++k)
        h.S(table[static_cast<size_t>(k)]);
}

// The result is false in every case, so a caller can return it directly. The message appears even
// when quiet is set; quiet only skips ApplyUserRights.
bool RefuseOpen(bool quiet)
{
    CloseDBFile();
    if (!quiet)
        ApplyUserRights();
    ShowMessage(GetText(730, 0), kMsgCritical, QString());
    return false;
}

// The conversions that files of older versions need once their forms are read.
void UpgradeOldForms(int32_t v)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    for (int fi = 0; fi < db.FormCount; ++fi) {
        FormDef& f = m.Forms[fi];
        for (int k = 0; k < f.ElementCount && k < static_cast<int>(f.Elements.size()); ++k) {
            ElementDef& e = f.Elements[static_cast<size_t>(k)];
            if (v < kHeadV14 && GetParLong(e.Params, QStringLiteral("matheldisable")) == 1)
                SetPar(e.Params, QStringLiteral("edit_i"), QStringLiteral("1"));
            // This step has no version test, so it runs on each load, for current files too.
            if (e.Kind == kElementMultiRecord)
                CombineSortSetting(e.Params, QStringLiteral("ts_sort"),
                                   ToLong(GetPar(e.Params, QStringLiteral("ts_form_id"))),
                                   ToLong(GetPar(e.Params, QStringLiteral("ts_sort_id"))),
                                   ToLong(GetPar(e.Params, QStringLiteral("ts_sort_za"))) != 0);
        }
    }
    if (v < kHeadV9) {
        for (int q = 0; q < db.QueryCount; ++q) {
            SetPar(db.Queries[static_cast<size_t>(q)].Params, QStringLiteral("action"), QStringLiteral("0"));
            SetPar(db.Queries[static_cast<size_t>(q)].Params, QStringLiteral("actionss"),
                   ActionStrFromCode(QStringLiteral("addrec")));
        }
        // The two built-in styles belong to no form: the plain list (type 2) of folders that
        // name no style, and the find window's search results (type 3).
        db.TableStyleCount = 0;
        AddBuiltInTableStyles(db);
        // The loop leaves the table's last slot free, because SerializeTextTable also stores the
        // entry at index count and accepts no count beyond that slot. Forms past the limit get no
        // style of their own.
        for (int fi = 0; fi < db.FormCount && db.TableStyleCount < kFixedTableSlots - 1; ++fi) {
            FormDef& f = m.Forms[fi];
            QString& style = db.TableStyles[static_cast<size_t>(db.TableStyleCount)];
            style.clear();
            // A form's own style is of type 1, as every style added for a form.
            InitTableStyle(style, f.ID, db.NextTableStyleID++, kTableStyleOfForm, QStringLiteral("Table"));
            // n counts the columns kept, not the keys read, so a skipped key leaves no gap: the
            // keys main, other and frel12 become column 0 with kFieldTitle and column 1 with field
            // 12, and ts_col_n is 2.
            int n = 0;
            for (int c = 0; c < f.ColumnCount && c < static_cast<int>(f.ColumnKeys.size()) &&
                            c < static_cast<int>(f.ColumnValues.size());
                 ++c) {
                const QString key = f.ColumnKeys[static_cast<size_t>(c)];
                int32_t id = 0;
                if (key == QLatin1String("main"))
                    id = kFieldTitle;
                else if (key == QLatin1String("atta"))
                    id = kFieldFileCount;
                else if (key == QLatin1String("rlnk"))
                    id = kFieldLinkCount;
                else if (key.startsWith(QLatin1String("frel")))
                    id = ToLong(key.mid(4));
                else
                    continue;
                SetPar(style, QStringLiteral("ts_col_id") + QString::number(n), QString::number(id));
                SetPar(style, QStringLiteral("ts_col_width") + QString::number(n),
                       QString::number(f.ColumnValues[static_cast<size_t>(c)]));
                ++n;
            }
            SetPar(style, QStringLiteral("ts_col_n"), QString::number(n));
            ++db.TableStyleCount;
            // Lists embedded in the form are converted inside their own parameters and take no
            // slot in TableStyles.
            for (int k = 0; k < f.ElementCount && k < static_cast<int>(f.Elements.size()); ++k)
                if (f.Elements[static_cast<size_t>(k)].Kind == kElementMultiRecord)
                    ConvertRelationToTableStyle(f.Elements[static_cast<size_t>(k)].Params, f.ID);
        }
        // Labels in report areas are converted in the same way. Only areas present in the report
        // tables at this moment are reached, so those tables have to be filled before the forms
        // are loaded.
        ReportTablesState& rt = ReportTables();
        for (int a = 0; a < rt.AreaCount && a < static_cast<int>(rt.Areas.size()); ++a) {
            ReportArea& area = rt.Areas[static_cast<size_t>(a)];
            for (int e = 0; e < area.ElementCount && e < static_cast<int>(area.Elements.size()); ++e)
                if (area.Elements[static_cast<size_t>(e)].Kind == kElementLabel)
                    ConvertRelationToTableStyle(area.Elements[static_cast<size_t>(e)].Pars, area.FormID);
        }
    }
    if (v < kHeadVB) {
        for (int fi = 0; fi < db.FormCount; ++fi) {
            FormDef& f = m.Forms[fi];
            if (f.SheetCount > 0)
                continue;
            if (f.Sheets.empty())
                f.Sheets.resize(1);
            // A form read without a sheet list arrives with NextSheetID 5, so its Sheet A gets ID
            // 5 and the next sheet will get 6.
            f.Sheets[0] = SheetDef{f.NextSheetID++, QStringLiteral("Sheet A"), QString()};
            f.SheetCount = 1;
        }
        SetPar(db.Params, QStringLiteral("net_backup"), QStringLiteral("1"));
    }
    if (v < kHeadV14) {
        for (int p = 0; p < db.ParserCount; ++p) {
            QString& parser = db.Parsers[static_cast<size_t>(p)];
            if (GetParLong(parser, QStringLiteral("no_records")) == 2)
                SetPar(parser, QStringLiteral("new_rec"), QStringLiteral("2"));
        }
    }
}

}  // namespace

// Keeps the clear text in memory and puts its hash into Params. PasswordCheck can be zeroed
// because DatabasePasswordMatches looks at it only when no hash is present. An empty password
// clears PasswordSet, yet HashSecret still runs and its result is stored.
void SetDatabasePassword(DatabaseDef& db, const QString& clear)
{
    db.PasswordSet = !clear.isEmpty();
    db.Password = clear;
    db.PasswordCheck = 0;
    SetPar(db.Params, kPasswordHashKey, HashSecret(clear));
}

bool DatabasePasswordMatches(const DatabaseDef& db, const QString& typed)
{
    const QString hash = GetPar(db.Params, kPasswordHashKey);
    // When a hash is present its answer is final; a mismatch does not fall back to the checksum.
    if (!hash.isEmpty())
        return SecretMatches(hash, typed);
    // A file from before the hash: its checksum verifier.
    return TextChecksum(typed, 0) == db.PasswordCheck;
}

// Writes ts_ keys into the same parameter string that holds the rel_ keys. InitTableStyle runs
// first, so the values taken from the relation replace whatever it set under the same names.
void ConvertRelationToTableStyle(QString& params, int32_t formID)
{
    InitTableStyle(params, formID, 0, kTableStyleOfForm, QString::fromLatin1(kNewStyleName));
    SetPar(params, QStringLiteral("ts_sort_id"), GetPar(params, QStringLiteral("rel_sort")));
    const int32_t n = ToLong(GetPar(params, QStringLiteral("rel_fn")));
    SetPar(params, QStringLiteral("ts_col_n"), QString::number(n));
    // The old key says hide and the new one says show, so the value is turned round:
    // rel_hide_header 1 gives ts_header 0, and 0 gives 1.
    SetPar(params, QStringLiteral("ts_header"),
           QString::number(1 - ToLong(GetPar(params, QStringLiteral("rel_hide_header")))));
    for (int32_t c = 0; c < n; ++c) {
        const int32_t field = ToLong(GetPar(params, QStringLiteral("rel_f") + QString::number(c)));
        SetPar(params, QStringLiteral("ts_col_id") + QString::number(c), QString::number(field));
        SetTableColumnPars(params, field);
        SetPar(params, QStringLiteral("ts_col_width") + QString::number(c),
               QString::number(ToLong(GetPar(params, QStringLiteral("rel_fw") + QString::number(c)))));
    }
}

namespace {

// A style's keys without the ones every generated copy has of its own.
QMap<QString, QString> StyleContent(const QString& style)
{
    QStringList names, values;
    int count = 0;
    SplitPars(style, names, values, count);
    // A map makes the comparison independent of the order of the keys in the text; a key that
    // occurs twice keeps its later value.
    QMap<QString, QString> content;
    for (int i = 0; i < count; ++i)
        if (names[i] != QLatin1String("ts_id") && names[i] != QLatin1String("ts_name") &&
            names[i] != QLatin1String("ts_new"))
            content.insert(names[i], values[i]);
    return content;
}

}  // namespace

// Reports only styles marked ts_new = 1 whose content already occurred in a lower slot; the first
// holder of a content stays, as do unmarked styles. With X unmarked in slot 0 and generated X, Y,
// Y in slots 1 to 3, the result is 1 and 3. The slots come out in ascending order, which
// RemoveTableStyleSlots relies on.
std::vector<int32_t> RepeatedTableStyleSlots()
{
    const DatabaseDef& db = Model().DatabaseNow;
    const int count = std::min<int>(db.TableStyleCount, static_cast<int>(db.TableStyles.size()));
    std::vector<QMap<QString, QString>> contents;
    std::vector<int32_t> copies;
    for (int i = 0; i < count; ++i) {
        const QString& style = db.TableStyles[static_cast<size_t>(i)];
        QMap<QString, QString> content = StyleContent(style);
        const bool generated = GetPar(style, QStringLiteral("ts_new")) == QLatin1String("1");
        const bool repeated =
            generated && std::find(contents.begin(), contents.end(), content) != contents.end();
        if (repeated)
            copies.push_back(i);
        else
            contents.push_back(std::move(content));
    }
    return copies;
}

int32_t RemoveTableStyleSlots(const std::vector<int32_t>& copies, const QSet<int32_t>& keptIDs)
{
    DatabaseDef& db = Model().DatabaseNow;
    int32_t removed = 0;
    // Going from the highest slot down keeps the remaining slot numbers valid, since an erase
    // moves only the entries behind it. Starting with slot 1 of 1 and 3 would turn the old slot 3
    // into slot 2.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        const int32_t slot = *it;
        if (slot < 0 || slot >= db.TableStyleCount || slot >= static_cast<int32_t>(db.TableStyles.size()))
            continue;
        // A style whose ID the caller wants kept stays, even though its content is repeated.
        if (keptIDs.contains(
                ToLong(GetPar(db.TableStyles[static_cast<size_t>(slot)], QStringLiteral("ts_id")))))
            continue;
        db.TableStyles.erase(db.TableStyles.begin() + slot);
        // A blank entry at the end keeps the table at its full size, which SerializeTextTable
        // needs because it also stores the entry at index count. Later styles have moved down one
        // slot, so they must be found by ts_id and not by a remembered slot.
        db.TableStyles.emplace_back();
        --db.TableStyleCount;
        ++removed;
    }
    return removed;
}

bool SerializeForms(bool reading, bool quiet)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    BeginSerialize(reading);
    // Reading follows the version found in the head, while writing uses kHeadTag whatever version
    // the file had.
    VersionedStream h{reading, reading ? HeadElement().HeadVersion : kHeadTag};

    // Checked before anyone is asked for the password: its cost is the file's to give.
    if (reading && !PasswordHashCostAcceptable(GetPar(db.Params, kPasswordHashKey)))
        return false;
    const bool hashed = !GetPar(db.Params, kPasswordHashKey).isEmpty();
    if (db.PasswordSet && db.Password.isEmpty()) {
        // A save asks nothing: with the hash stored the body needs no password, and a cancelled
        // question would have closed the file in the middle of the work. Without the hash the
        // verifier cannot be written, so nothing is.
        if (!reading && !hashed)
            return false;
        if (reading) {
            bool ok = false;
            const QString entry = StartupCalls().InputText(GetText(680, 0), QString(), true, ok);
            // The entry is compared before it is stored, so a cancelled or wrong answer never
            // reaches db.Password.
            if (!ok || !DatabasePasswordMatches(db, entry))
                return RefuseOpen(quiet);
            db.Password = entry;
        }
    }
    // A password given beforehand (the command line, a reopen) is checked like a typed one.
    if (reading && db.PasswordSet && hashed && !DatabasePasswordMatches(db, db.Password))
        return RefuseOpen(quiet);

    QString unused;
    h.S(unused);
    int32_t formCount = db.FormCount;
    h.L(formCount);  // the head's count holds
    // With a hash the body stores 0. Without one it stores a checksum made with 1, while
    // db.PasswordCheck is compared with a checksum made with 0, so the two values are not
    // interchangeable.
    int32_t verifier = hashed ? 0 : TextChecksum(db.Password, 1);
    h.L(verifier);
    // On reading, h.L has replaced verifier with the file's value, so this compares the stored
    // checksum with that of the password at hand.
    if (reading && db.PasswordSet && !hashed && verifier != TextChecksum(db.Password, 1))
        return RefuseOpen(quiet);
    if (h.From(kHeadVD)) {
        bool b = false;
        int32_t l1 = 0, l2 = 0;
        h.B(b);
        h.L(l1);
        h.L(l2);
    }
    if (db.FormCount < 0 || db.FormCount > kFormSlots - 1)
        return false;
    // Every slot is cleared, not just the first FormCount, so slots past the new count keep
    // nothing buffered from forms loaded before.
    if (reading)
        for (FormDef& form : m.Forms.Slots)
            form.TSBuffer.clear();
    for (int fi = 0; fi < db.FormCount; ++fi)
        if (!SerializeForm(h, m.Forms[fi]))
            return false;

    // No else branch is needed: for a file older than this, UpgradeOldForms resets TableStyleCount
    // and builds the styles from the forms.
    if (h.From(kHeadV9)) {
        SerializeTextTable(h, db.NextTableStyleID, db.TableStyleCount, db.TableStyles);
    }
    if (h.From(kHeadVB)) {
        SerializeTextTable(h, db.NextParserID, db.ParserCount, db.Parsers);
    } else {
        db.ParserCount = 0;
        db.NextParserID = 1;
    }
    // A save writes this string empty; it keeps its place because the reader expects it after the
    // tables.
    QString last;
    h.S(last);
    if (h.damaged || (reading && SerializeDamaged()))
        return false;
    // Files of older versions kept the database password here in plain text.
    if (reading && db.PasswordSet && !last.isEmpty() && last != db.Password)
        return RefuseOpen(quiet);
    // The conversions start only once the checks above have passed, and before the caller sees the
    // forms.
    if (reading) {
        UpgradeOldForms(h.v);
        // hashed still holds the state found at the start of the load, so the flag records a file
        // without a hash even though SetDatabasePassword adds one to Params just below.
        HeadElement().StoredFormsHoldPassword = db.PasswordSet && !hashed;
        // The checksum verifier of an older file gives way to the hash from now on.
        if (db.PasswordSet && !hashed && !db.Password.isEmpty())
            SetDatabasePassword(db, db.Password);
    }
    return true;
}

bool neLoadAllFR(bool quiet)
{
    WriteLog(QStringLiteral("neLoadAllFR - begin"), QString());
    int32_t found = 0;
    ffReadElBegin(kFormsElementID, found);
    WriteLog(QStringLiteral("neLoadAllFR - Read Ok: ") + QString::number(found), QString());
    if (!found) {
        ShowMessage(QStringLiteral("ERROR: Database Forms is damaged."), 0, QString());
        return false;
    }
    int32_t tag = 0;
    ffIn4(tag);
    // The tag is only recorded here; SerializeForms chooses the layout by HeadVersion, not by this
    // value.
    HeadElement().LastElementVersion = tag;
    WriteLog(QStringLiteral("Somever readed"), QString());
    const bool ok = SerializeForms(true, quiet);
    WriteLog(QStringLiteral("All forms readed"), QString());
    // A refused password has already closed the file and shown its own message through RefuseOpen.
    // Both tests of DBFileOpen are there for that case: there is no element left to end and no
    // damage to report.
    if (Serializer().DBFileOpen)
        ffReadElEnd();
    if (!ok) {
        if (Serializer().DBFileOpen)
            ShowMessage(QStringLiteral("ERROR: Database Forms is damaged."), 0, QString());
        return false;
    }
    WriteLog(QStringLiteral("neLoadAllFR - done"), QString());
    return true;
}

void SaveFormsEl()
{
    // A network client leaves here silently, so its changes to the forms in memory are not stored
    // by this call.
    if (Model().NetMode == kNetClient)
        return;
    ffUpdateElBegin();
    ffOut4(kFormsTag);
    // A body the reader would refuse is not written: the file keeps the forms it had.
    if (!SerializeForms(false, false)) {
        ReportEvent(GetText(536, 0) + QStringLiteral(" Forms"), QStringLiteral("error"));
        // Leaving before ffUpdateElEnd is what discards the half-built body.
        return;
    }
    // The flag drops only after a confirmed save, because the new body has an empty string where
    // older files kept the password. If the save fails, the flag keeps its value, as the earlier
    // body may still be in the file.
    if (CheckSaved(ffUpdateElEnd(kFormsElementID)))
        HeadElement().StoredFormsHoldPassword = false;
}
