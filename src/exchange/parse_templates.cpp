/*
 * Cuts values out of free text by templates and puts them into record fields, script variables and
 * the test results. A template is one parameter string; Prepare reads it into a PreparedTemplate,
 * and ParseChunk applies that to one chunk of text. RunParseTemplate splits a text into chunks,
 * makes or fills records from them and commits the storage batch only if no save failed.
 * ParseTextAuto comes before it: it normalizes line breaks, then lets a fitting template run or
 * offers to make one. The test results in g_state outlive a run, while the templates are kept in
 * the database definition as slots with a separate count.
 */
#include "exchange/parse_templates.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/new_records.h"
#include "data/record_op_hooks.h"
#include "data/script_variables.h"
#include "engine/database/database_close.h"
#include "engine/engine_hooks.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/root_element.h"
#include "engine/model/model_types.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/users/users_login.h"
#include "exchange/import_sources.h"
#include "exchange/import_windows.h"
#include "formula/value_format.h"
#include "actions/action_executor.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/vb_text.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QElapsedTimer>
#include <QStringView>

#include <vector>

namespace {

constexpr int32_t kMaxParseTemplates = kFixedTableSlots;
// The wizard that makes a template from a sample text.
constexpr int kTextImportWizard = 19;

ParseTemplatesState g_state;

// Field numbers are zero-based and follow the word directly: "field_id" and 2 give "field_id2".
QString FieldKey(const char* word, int32_t i)
{
    return QLatin1String(word) + QString::number(i);
}

// One field of a template, read once for the whole run.
struct ParseField {
    QString Key;       // of its value in the test results
    QString ErrorKey;  // of its error there
    QString Left;
    QString Right;
    int32_t ElementID = 0;
    QString Variable;
    QString Format;
    // Which occurrence of Left to take; at zero or below ParseChunk does not search for Left.
    double Count = 1;
    bool FromStart = false;  // the value begins where the search begins
    bool ToEnd = false;      // the value runs to the end of the chunk
    // An earlier field of the template has the same ElementID, so this value is joined to the one
    // already there instead of replacing it.
    bool AppendsToEarlier = false;
};

struct PreparedTemplate {
    int32_t FormID = 0;
    // Negative when there is no form to index; ParseChunk then skips the conversion to the field's
    // type.
    int16_t FormIndex = -1;
    // 0 fills the record handed in and saves it at the end, 1 makes a record for each chunk, 2
    // leaves record fields alone, so that only variables and the action have an effect.
    int32_t NewRec = 0;
    // Each field is searched for after the end of the last one found; otherwise each search begins
    // at the start of the chunk.
    bool Dependent = false;
    bool ActionUse = false;
    QString Action;
    std::vector<ParseField> Fields;
};

// "[N=" + count + "]" in the left boundary asks for the count-th occurrence; the marker goes.
void ReadOccurrenceCount(ParseField& f)
{
    const qsizetype p = f.Left.indexOf(QLatin1String("[N="));
    if (p < 0)
        return;
    const qsizetype q = f.Left.indexOf(QLatin1Char(']'), p + 3);
    // Without its closing bracket the marker is plain text of the boundary.
    if (q < 0)
        return;
    // For "[N=3]Total:" p is 0 and q is 4, so the text between is "3": Count becomes 3 and Left
    // becomes "Total:".
    f.Count = ValD(f.Left.mid(p + 3, q - p - 3));
    ReplaceNoCase(f.Left, QLatin1String("[N=") + vb::CStr(f.Count) + QLatin1Char(']'), QString());
}

PreparedTemplate Prepare(const QString& t)
{
    PreparedTemplate pt;
    pt.FormID = ClampedInt32(ValD(GetPar(t, QStringLiteral("form_id"))));
    pt.FormIndex = static_cast<int16_t>(GetFormIndex(pt.FormID));
    pt.NewRec = GetParLong(t, QStringLiteral("new_rec"));
    pt.Dependent = GetParLong(t, QStringLiteral("parse_depend")) == 1;
    pt.ActionUse = GetParLong(t, QStringLiteral("act_use")) == 1;
    pt.Action = GetPar(t, QStringLiteral("act_value"));
    const int32_t n = GetParLong(t, QStringLiteral("field_n"));
    // A field costs a key each; a count beyond what the text can hold is damage.
    const int32_t count = std::clamp<int32_t>(n, 0, static_cast<int32_t>(t.size()));
    pt.Fields.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ParseField f;
        f.Key = QString::number(i);
        f.ErrorKey = f.Key + QLatin1Char('e');
        f.Left = ExpandLineBreakTag(GetPar(t, FieldKey("field_bl", i)));
        f.Right = ExpandLineBreakTag(GetPar(t, FieldKey("field_br", i)));
        f.ElementID = GetParLong(t, FieldKey("field_id", i));
        f.Variable = vb::Trim(GetPar(t, FieldKey("field_var", i)));
        f.Format = GetPar(t, FieldKey("field_format", i));
        // Must come before the test for an empty Left: a boundary that held nothing but the marker
        // is empty from here on and counts as FromStart.
        ReadOccurrenceCount(f);
        f.FromStart = f.Left.isEmpty() || f.Left.contains(QLatin1String("[BEGIN]"));
        // ParseChunk adds the length of Left to the position found, so a tag left here would cut
        // off the start of the value.
        if (f.FromStart)
            f.Left.clear();
        f.ToEnd = f.Right.isEmpty() || f.Right.contains(QLatin1String("[END]"));
        for (const ParseField& earlier : pt.Fields)
            f.AppendsToEarlier = f.AppendsToEarlier || earlier.ElementID == f.ElementID;
        pt.Fields.push_back(std::move(f));
    }
    return pt;
}

// The last template read, so that a chunk after chunk of one template reads it once.
const PreparedTemplate& Prepared(const QString& t)
{
    // One slot for all callers: the reference returned shows another template once this is called
    // with a different text.
    static QString text;
    static PreparedTemplate prepared;
    // An unset text equals an empty template, so the comparison alone could not tell that nothing
    // was read yet.
    static bool ready = false;
    if (!ready || text != t) {
        prepared = Prepare(t);
        text = t;
        ready = true;
    }
    return prepared;
}

// 1-based position of what in chunk from the 1-based start; 0 when absent.
qsizetype Find(QStringView chunk, const QString& what, qsizetype start)
{
    // A start just past the last character is still allowed, since a boundary may end exactly
    // where the chunk does.
    if (start < 1 || start > chunk.size() + 1)
        return 0;
    // A miss gives -1 from indexOf and so 0 here; "c" in "abc" gives 3.
    return chunk.indexOf(what, start - 1) + 1;
}

// What a chunk writes into the test results, in the order of writing.
struct ResultPair {
    // Points into the fields of the prepared template, which must outlive the pairs.
    const QString* Key;
    QString Value;
};

// The pairs (each key once) set one by one, as SetPar would; into empty results they are put
// down at once.
void WriteResults(QString& results, const std::vector<ResultPair>& pairs)
{
    // The layout written below must be the one SetPar and GetPar use. Key "0" with value "ab"
    // becomes 7, 6, "0", 7, "ab", 7: seven characters, which is 1 for the closing separator plus 3
    // + 1 + 2 for the pair.
    constexpr QChar kSep(7), kPairMark(6);
    bool plain = results.isEmpty();
    qsizetype size = 1;
    for (size_t i = 0; plain && i < pairs.size(); ++i) {
        const QString& v = pairs[i].Value;
        // SetPar refuses these with its message: leave that to it.
        plain = !v.contains(kSep) && !(v.size() > 0 && v.at(0) == kPairMark);
        size += 3 + pairs[i].Key->size() + v.size();
    }
    if (!plain) {
        for (const ResultPair& p : pairs)
            SetPar(results, *p.Key, p.Value);
        return;
    }
    if (pairs.empty())
        return;
    QString out;
    out.reserve(size);
    for (const ResultPair& p : pairs)
        out.append(kSep).append(kPairMark).append(*p.Key).append(kSep).append(p.Value);
    out.append(kSep);
    results = out;
}

// Positions are 1-based here and 0 means not found. The record is changed in memory; saving it is
// left to the caller.
void ParseChunk(QStringView chunk, RecordData& record, const PreparedTemplate& pt, ActionContext& context,
                bool testMode)
{
    const bool noRecord = pt.NewRec == 2;
    std::vector<ResultPair> results;
    results.reserve(pt.Fields.size() * 2);
    qsizetype start = 1;
    for (size_t i = 0; i < pt.Fields.size(); ++i) {
        const ParseField& f = pt.Fields[i];
        qsizetype p = start;
        if (!f.FromStart && f.Count > 0) {
            p = Find(chunk, f.Left, start);
            // Each further search begins one character after the last hit, so overlapping
            // occurrences count: the second "aa" in "aaa" is at 2.
            for (double k = 1; p > 0 && k < f.Count; ++k)
                p = Find(chunk, f.Left, p + 1);
        }
        // In "Name: Ann;" with the boundaries "Name: " and ";", p is 1, from is 7 and q is 10, so
        // the value is the three characters "Ann". With p at 0 the result is thrown away below,
        // and the maximum merely keeps the position valid.
        const qsizetype from = std::max<qsizetype>(p, 1) + f.Left.size();
        const qsizetype q = f.ToEnd ? chunk.size() + 1 : Find(chunk, f.Right, from);
        if (p == 0 || q == 0) {
            results.push_back({&f.Key, QString()});
            if (testMode) {
                // A missing left boundary is the message that stays.
                results.push_back({&f.ErrorKey, p == 0 ? ReplaceStar(GetText(2064, 0), f.Left)
                                                       : ReplaceStar(GetText(2064, 1), f.Right)});
            }
            // A field not found leaves its variable, its record field and the start of the next
            // search as they were.
            continue;
        }
        QString value = chunk.mid(from - 1, q - from).toString();
        if (!f.Format.isEmpty())
            value = FormatByFormatString(value, f.Format);
        if (testMode) {
            results.push_back({&f.Key, value});
            results.push_back({&f.ErrorKey, QString()});
        } else {
            results.push_back({&f.Key, QString()});
        }
        // Set in test mode too, and before the conversion below, so the variable gets the
        // formatted text and not the form of the field type.
        if (!f.Variable.isEmpty())
            SetVariable(context, f.Variable, value);
        if (!testMode && !noRecord) {
            ModelState& m = Model();
            if (pt.FormIndex >= 0)
                ConvertToFieldType(m.Forms[pt.FormIndex], f.ElementID, value);
            // The first field of an element replaces what the record held, and later ones add to
            // it: fields giving "Ann" and " Lee" for one element leave "Ann Lee".
            if (f.AppendsToEarlier)
                SetFieldData(record, f.ElementID, zqGetData(record, f.ElementID) + value, false, false);
            else
                SetFieldData(record, f.ElementID, value, false, true);
        }
        // The next search begins right after the right boundary: with q at 10 and ";" as the
        // boundary, at 11. After a field that ran to the end this lies past the chunk, so a later
        // left boundary is not found.
        if (pt.Dependent)
            start = q + f.Right.size();
    }
    // Outside test mode every chunk empties the same keys: after the first nothing changes.
    QString& kept = g_state.ParseTestResults;
    // A string not written to since still shares its buffer with the copy in ResultsAfterRun, and
    // a write parts the two. The check is therefore cheap for every chunk, however long the
    // results are.
    if (testMode || kept.isNull() || !kept.isSharedWith(g_state.ResultsAfterRun)) {
        WriteResults(kept, results);
        // The copy has to be taken after the write, or the two would not share a buffer at the
        // next chunk.
        if (!testMode)
            g_state.ResultsAfterRun = kept;
    }
    // Runs once per chunk, after all its fields are in the record, and also when none of them was
    // found.
    if (pt.ActionUse && !testMode) {
        // The action may read the folder: it lists the records made so far.
        NewRecordBatch::Flush();
        RunAction(pt.Action, record, nullptr, context, false, false);
    }
}

}  // namespace

ParseTemplatesState& ParseTemplates()
{
    return g_state;
}
void ResetParseTemplates()
{
    g_state = ParseTemplatesState{};
}
ZYM_REGISTER_RESET(kResetData, ResetParseTemplates)

void InitParseTemplate(QString& templateText, int32_t formID)
{
    templateText.clear();
    SetPar(templateText, QStringLiteral("form_id"), QString::number(formID));
    // Stored as the tag and expanded at each run. The text is not split until "sep" is set above
    // zero, which is not done here.
    SetPar(templateText, QStringLiteral("sep_text"), QStringLiteral("[BR]"));
    SetPar(templateText, QStringLiteral("name"), GetText(12, 0));
}

// A text passed in is stored as the new template, and formID then has no effect; an empty one gets
// the defaults. On success templateText returns what was stored, with its new ID; when the list is
// full it stays as it was.
bool AddParseTemplate(int32_t formID, QString& templateText)
{
    DatabaseDef& db = Model().DatabaseNow;
    ++db.NextParserID;
    if (db.ParserCount < 0 || db.ParserCount >= kMaxParseTemplates)
        return false;
    // The vector is sized to the full table, so ParserCount and not size() tells how many slots
    // are in use.
    if (db.Parsers.size() < static_cast<size_t>(kMaxParseTemplates))
        db.Parsers.resize(static_cast<size_t>(kMaxParseTemplates));
    QString slot;
    InitParseTemplate(slot, formID);
    if (!templateText.isEmpty())
        slot = templateText;
    // Set after the text is taken over, so that a copied template does not keep the ID of its
    // source, which FindParseTemplate would then find first.
    SetPar(slot, QStringLiteral("id"), QString::number(db.NextParserID));
    db.Parsers[static_cast<size_t>(db.ParserCount)] = slot;
    ++db.ParserCount;
    templateText = slot;
    return true;
}

void AddParseField(QString& templateText, int32_t elementID, const QString& leftBoundary,
                   const QString& rightBoundary)
{
    const int32_t n = ClampedInt32(ValD(GetPar(templateText, QStringLiteral("field_n"))));
    SetPar(templateText, FieldKey("field_id", n), QString::number(elementID));
    SetPar(templateText, FieldKey("field_bl", n), leftBoundary);
    SetPar(templateText, FieldKey("field_br", n), rightBoundary);
    // Written even though empty: DeleteParseField lowers field_n but leaves the keys of the last
    // field, and their old values would come back with the new one.
    SetPar(templateText, FieldKey("field_var", n), QString());
    SetPar(templateText, FieldKey("field_format", n), QString());
    SetPar(templateText, QStringLiteral("field_n"), QString::number(n + 1));
}

void DeleteParseField(QString& templateText, int32_t fieldIndex)
{
    const int32_t n = ClampedInt32(ValD(GetPar(templateText, QStringLiteral("field_n"))));
    if (fieldIndex < 0 || fieldIndex >= n)
        return;
    // Every key that belongs to one field must be listed, or its value would stay behind at the
    // old number and go to the next field.
    static const char* const kWords[] = {"field_id", "field_bl", "field_br", "field_var", "field_format"};
    // With four fields and fieldIndex 1, field 2 moves to 1 and field 3 to 2. The old keys of
    // field 3 remain, but field_n is then 3 and Prepare does not read them.
    for (int32_t j = fieldIndex; j <= n - 2; ++j)
        for (const char* word : kWords)
            SetPar(templateText, FieldKey(word, j), GetPar(templateText, FieldKey(word, j + 1)));
    SetPar(templateText, QStringLiteral("field_n"), QString::number(n - 1));
}

// Returns the slot in Parsers, not an ID, or -1 when there is none; the slot holds good until the
// list changes.
int32_t FindParseTemplate(int32_t templateID)
{
    const DatabaseDef& db = Model().DatabaseNow;
    const int32_t n = std::min<int32_t>(db.ParserCount, static_cast<int32_t>(db.Parsers.size()));
    for (int32_t i = 0; i < n; ++i)
        if (ValD(GetPar(db.Parsers[static_cast<size_t>(i)], QStringLiteral("id"))) == templateID)
            return i;
    return -1;
}

QString ExpandLineBreakTag(const QString& text)
{
    QString out = text;
    ReplaceNoCase(out, QStringLiteral("[BR]"), QStringLiteral("\r\n"));
    return out;
}

// Takes the chunk as it is: no splitting, no storage batch and no saving of the record, unlike
// RunParseTemplate.
void ParseChunkToRecord(const QString& chunk, RecordData& record, const QString& templateText,
                        ActionContext& context, bool testMode)
{
    ParseChunk(chunk, record, Prepared(templateText), context, testMode);
}

// False means that the text was empty. A run that could not be saved shows its message and still
// returns true, so the result does not tell whether the data was kept. The text must not change
// during the run, because the chunks are views into it.
bool RunParseTemplate(QString& text, RecordData& record, const QString& templateText, ActionContext& context)
{
    if (text.isEmpty())
        return false;
    ModelState& m = Model();
    // The template is read once; the action may change the list meanwhile.
    const PreparedTemplate pt = Prepare(templateText);
    const bool newRecords = pt.NewRec == 1;
    const int32_t rootID = GetParLong(templateText, QStringLiteral("root_id"));
    // The folder of the template counts only when root_set is 1 and the ID passes IsRootEl;
    // otherwise new records go to the current folder.
    const int32_t folder =
        GetParLong(templateText, QStringLiteral("root_set")) == 1 && IsRootEl(rootID) ? rootID : m.RootNow.ID;
    const QString sep = ExpandLineBreakTag(GetPar(templateText, QStringLiteral("sep_text")));
    // An empty separator must be ruled out: it would match at the same place again and again, and
    // the loop below would not end.
    const bool split =
        !sep.isEmpty() && ValD(GetPar(templateText, QStringLiteral("sep"))) > 0 && text.contains(sep);

    // The pieces as views into the text: it is split once and never copied per chunk.
    std::vector<QStringView> pieces;
    if (split) {
        const QStringView all(text);
        qsizetype from = 0;
        for (qsizetype at = all.indexOf(sep); at >= 0; at = all.indexOf(sep, from)) {
            pieces.push_back(all.mid(from, at - from));
            from = at + sep.size();
        }
        // The rest after the last separator, which is empty when the text ends with one: "a;b;"
        // gives "a", "b" and an empty piece, parsed like the others.
        pieces.push_back(all.mid(from));
    } else {
        pieces.push_back(QStringView(text));
    }
    const size_t first = split && GetParLong(templateText, QStringLiteral("skip_first")) != 0 ? 1 : 0;

    // Kept for finish, which puts the current folder back when the run cannot be committed.
    const RootData rootBefore = m.RootNow;
    StorageBatch batch;
    NewRecordBatch listing;
    RecordData made;
    int32_t lastMade = 0;
    bool failed = false;
    // A made record is saved as an edit is: written, released and told to the other copies.
    const auto keepMade = [&] {
        // Nothing made yet, or already kept: made is emptied at the end, so a second call does
        // nothing.
        if (made.ID <= 0)
            return;
        if (IsHeldForEdit(made.ID)) {
            SaveRecord(made, false, true);
            // The outcome of SaveRecord is read from the record: a Changed flag still set means it
            // was not written.
            failed = failed || made.Changed;
        } else if (made.Changed && !SaveRecEl(made, -1)) {
            // A chunk that filled nothing leaves its record as it was made.
            failed = true;
        }
        made = RecordData{};
    };
    const auto finish = [&] {
        // Only a NewRec of 0 writes the record handed in, and only if it has an ID; one without an
        // ID is filled in memory.
        if (!newRecords && pt.NewRec == 0 && record.ID > 0 && !SaveRecEl(record, -1))
            failed = true;
        // Has to come before the commit, so that the listing of the new records and any failure in
        // it are part of the decision.
        if (!NewRecordBatch::Flush() || NewRecordModule().BatchWriteFailed)
            failed = true;
        if (!failed && batch.Commit())
            return true;
        // The caches may hold what the file no longer does.
        DropDatabaseCaches();
        m.RootNow = rootBefore;
        if (m.RootNow.ID > 0)
            LoadRootEl(m.RootNow.ID, m.RootNow, 0, true);
        ShowMessage(GetText(3706, 4), kMsgExclamation);
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    try {
        for (size_t k = first; k < pieces.size() && !failed; ++k) {
            RecordData* target = &record;
            if (newRecords) {
                // Saves the record of the previous chunk before the next is made, so one made
                // record is open at a time; the last is saved after the loop.
                keepMade();
                if (failed)
                    break;
                made = NewRecord(folder, pt.FormID, m.UserIndexNow, true, true, QString(), false);
                if (!NewRecordModule().NewRecordDone || made.ID <= 0) {
                    // A refused record ends the run without marking it as failed: the records made
                    // before are still committed, and the emptied made gives keepMade nothing to
                    // save.
                    made = RecordData{};
                    break;
                }
                lastMade = made.ID;
                target = &made;
            }
            ParseChunk(pieces[k], *target, pt, context, false);
            // Shown once the run has lasted half a second. The value stays below 95: chunk 50 of
            // 100 gives 47.5.
            if (split && clock.elapsed() > 500)
                StartupCalls().ShowProgress(
                    QString::number(static_cast<double>(k) * 95.0 / static_cast<double>(pieces.size())),
                    GetText(2082, 0), false);
        }
        keepMade();
    } catch (...) {
        // What came before the error stays, as if the run had ended there.
        keepMade();
        // The result is not needed, since the error goes on to the caller either way.
        finish();
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
        throw;
    }
    const bool kept = finish();
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    // After a failed commit the list is not moved to lastMade, as that record was not kept.
    if (kept && lastMade > 0) {
        // The new records join the list, and the last of them is the current one.
        if (folder == m.RootNow.ID)
            EngineCalls().frSetRoot(folder, lastMade, false);
        else
            RecordOpCalls().ShowRecord(lastMade);
    }
    return true;
}

// All words of kw_good must occur in the text and none of kw_bad, with case respected. A template
// without words fits every text; one with a src_type other than 0 fits none.
bool ParseTemplateFits(const QString& templateText, const QString& text)
{
    if (GetParLong(templateText, QStringLiteral("src_type")) != 0)
        return false;
    const auto lines = [&](const char* key) {
        QStringList out;
        for (const QString& line : GetPar(templateText, QLatin1String(key)).split(QStringLiteral("\r\n"))) {
            // Expanded after the split into lines, so that a word with "[BR]" in it can span a
            // line break of the text.
            const QString word = ExpandLineBreakTag(vb::Trim(line));
            // Any text contains the empty string, so a blank line in kw_bad would rule out every
            // text.
            if (!word.isEmpty())
                out.push_back(word);
        }
        return out;
    };
    for (const QString& word : lines("kw_good"))
        if (!text.contains(word))
            return false;
    for (const QString& word : lines("kw_bad"))
        if (text.contains(word))
            return false;
    return true;
}

// False means that no template fits. Closing the choice without an entry returns true: the text
// counts as dealt with.
bool RunFittingTemplate(QString& text, RecordData& record)
{
    const DatabaseDef& db = Model().DatabaseNow;
    QStringList names, keys, icons;
    std::vector<int32_t> fitting;
    const int32_t n = std::min<int32_t>(db.ParserCount, static_cast<int32_t>(db.Parsers.size()));
    for (int32_t i = 0; i < n; ++i) {
        const QString& t = db.Parsers[static_cast<size_t>(i)];
        if (!ParseTemplateFits(t, text))
            continue;
        fitting.push_back(i);
        // The number after the four letters is the slot in Parsers, not the place in the shown
        // list: "ffff12" leads back to slot 12 below.
        keys.push_back(QStringLiteral("ffff") + QString::number(i));
        names.push_back(GetPar(t, QStringLiteral("name")));
        icons.push_back(QStringLiteral("dbnext"));
    }
    if (fitting.empty())
        return false;
    int32_t chosen = fitting.front();
    if (fitting.size() > 1) {
        const QString key = ImportWindowCalls().ChooseListEntry(names, keys, icons, QString(),
                                                                GetText(3795, 0), GetText(3795, 1));
        // A key of four characters or fewer holds no slot number, so nothing was chosen.
        if (key.size() <= 4)
            return true;
        chosen = ClampedInt32(ValD(key.mid(4)));
        if (chosen < 0 || chosen >= n)
            return true;
    }
    // A copy: the template's action may change the list while it runs.
    const QString templateText = db.Parsers[static_cast<size_t>(chosen)];
    ActionContext context;
    return RunParseTemplate(text, record, templateText, context);
}

namespace {

bool AnyTemplateFits(const QString& text)
{
    const DatabaseDef& db = Model().DatabaseNow;
    const int32_t n = std::min<int32_t>(db.ParserCount, static_cast<int32_t>(db.Parsers.size()));
    for (int32_t i = 0; i < n; ++i)
        if (ParseTemplateFits(db.Parsers[static_cast<size_t>(i)], text))
            return true;
    return false;
}

// No template fits: a user who may change the database may make one from the text, which then
// takes the text.
bool OfferTemplateForText(QString& text, RecordData& record)
{
    // The rights are checked first, so a user without them is not asked.
    if (!CheckFullAccess(false) || ShowMessage(GetText(8100, 2), kMsgYesNo + kMsgQuestion) != kMsgYes)
        return false;
    const DatabaseDef& db = Model().DatabaseNow;
    const int32_t before = db.ParserCount;
    // The count must have grown as well: a wizard that ends without a new template would otherwise
    // have an older one run on the text.
    if (!StartupCalls().ShowWizard(kTextImportWizard, QStringLiteral("0"), text) || db.ParserCount <= before)
        return false;
    // AddParseTemplate appends, so the new template is in the last used slot. It is copied because
    // its action may change the list.
    const QString templateText = db.Parsers[static_cast<size_t>(db.ParserCount - 1)];
    ActionContext context;
    return RunParseTemplate(text, record, templateText, context);
}

}  // namespace

// True means that the text was taken by a template or that the user closed the choice; false
// leaves it to the caller.
bool ParseTextAuto(const QString& text, RecordData& record)
{
    if (vb::Trim(text).isEmpty())
        return false;
    try {
        // Texts from other programs here end their lines with LF alone: read like CR LF.
        QString copy = NormalizeLineBreaks(text);
        if (!AnyTemplateFits(copy))
            return OfferTemplateForText(copy, record);
        return RunFittingTemplate(copy, record);
    } catch (...) {
        // Errors passed on by RunParseTemplate end here, after it has tried to keep the records
        // made before them.
        ReportCaughtError(QStringLiteral("text import"));
        return false;
    }
}
