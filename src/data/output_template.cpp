/*
 * Fills the square-bracket placeholders of a template with values for one record.
 * FillOutputTemplate walks the text from left to right, pairs the brackets, fills inner brackets
 * first by calling itself, and passes the finished content to PlaceholderValue. There
 * ParsePlaceholder sorts it into a class, TestValue or NormalValue supplies the text, and escaping
 * follows. Finished output is kept apart from the text still to be read. The calls share the
 * counter FillDepth, which limits nesting and tells an inner fill from the outermost.
 */
#include "data/output_template.h"

#include "common/number_text_helpers.h"
#include "data/field_text.h"
#include "engine/records/record_fields.h"
#include "data/script_variables.h"
#include "engine/model/element_lookups.h"
#include "formula/calc_fields.h"
#include "formula/formula_check.h"
#include "formula/formula_host.h"
#include "common/number_text.h"
#include "formula/value_format.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/vb_date.h"
#include "engine/model/form_lookups.h"
#include "startup/date_time_text.h"
#include "startup/event_report.h"
#include "common/param_string.h"
#include "engine/records/system_fields.h"
#include "startup/text_table.h"

#include <QDir>

#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

OutputTemplateState& State()
{
    static OutputTemplateState state;
    return state;
}

// Raised for the whole of one fill, also when it leaves early.
class FillDepthGuard {
public:
    FillDepthGuard() { ++State().FillDepth; }
    ~FillDepthGuard() { --State().FillDepth; }
    FillDepthGuard(const FillDepthGuard&) = delete;
    FillDepthGuard& operator=(const FillDepthGuard&) = delete;
};

enum class Placeholder { Field, Formula, Variable, Macro, LanguageText };

struct Parsed {
    Placeholder Class = Placeholder::Field;
    QString Name;    // formula, variable or macro name; the label of a field
    QString Format;  // the value format applied to the value
    int32_t FieldID = -1;
    int16_t Type = kTypeNone;
};

// Mostly references to the arguments of one fill, so it must not outlive that call. The form index
// and the settings are worked out once and then serve all its placeholders.
struct FillInputs {
    RecordData& Record;
    const QString& LinkFolder;
    const QString& DiskFolder;
    bool TestMode;
    bool CopyFiles;
    const ActionContext* Context;
    bool FilesAsText;
    int32_t FormIndex;
    bool HtmlRep;
    bool BrReturn;
    QString BrText;
};

// An index outside the range, the last slot included, gives an empty form. It is static, so the
// returned reference stays valid after the call.
const FormDef& FormOf(int32_t formIndex)
{
    static const FormDef none;
    return formIndex >= 0 && formIndex < kFormSlots - 1 ? Model().Forms[static_cast<size_t>(formIndex)]
                                                        : none;
}

int16_t FieldType(int32_t formIndex, int32_t fieldID)
{
    return GetFieldDataType(FormOf(formIndex), fieldID, false);
}

QString LeftTrimmed(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

// Two notations are read. When a # comes before any ^, the parts are prefix, name and format:
// F#1+2#0.00 is the formula 1+2 with format 0.00, and a numeric prefix is a field ID. Otherwise
// the first sign decides and ^ starts the format: $total^0.00 is the variable total, and a
// reference without a sign names a field.
Parsed ParsePlaceholder(const QString& content, int32_t formIndex)
{
    Parsed p;
    const qsizetype hash = content.indexOf(u'#');
    const qsizetype caret = content.indexOf(u'^');
    if (hash >= 0 && (caret < 0 || caret > hash)) {
        const QString prefix = content.left(hash).trimmed();
        const QString rest = content.mid(hash + 1);
        const qsizetype second = rest.indexOf(u'#');
        p.Name = second < 0 ? rest : rest.left(second);
        p.Format = second < 0 ? QString() : rest.mid(second + 1).trimmed();
        const QString upper = prefix.toUpper();
        if (upper == u"F") {
            p.Class = Placeholder::Formula;
        } else if (upper == u"V") {
            p.Class = Placeholder::Variable;
        } else if (upper == u"S") {
            // A macro is looked up through GetSystemValue just like a variable; the underscore and
            // small letters form its key, so S#Date asks for _date.
            p.Class = Placeholder::Macro;
            p.Name = QStringLiteral("_") + p.Name.toLower();
        } else {
            // An ID beyond 32 bits names no field.
            p.FieldID = CheckedInt32(std::nearbyint(ValD(prefix))).value_or(0);
            p.Type = FieldType(formIndex, p.FieldID);
            // A calculated field is computed from the formula written after its ID.
            if (p.Type == kTypeFormula)
                p.Class = Placeholder::Formula;
        }
        return p;
    }
    const QString left = LeftTrimmed(content);
    const qsizetype split = left.indexOf(u'^');
    const QString reference = (split < 0 ? left : left.left(split)).trimmed();
    if (split >= 0)
        p.Format = LeftTrimmed(left.mid(split + 1));
    const QChar lead = reference.isEmpty() ? QChar() : reference.at(0);
    p.Name = reference.mid(1).trimmed();
    if (lead == u'$') {
        p.Class = Placeholder::Variable;
    } else if (lead == u'%') {
        p.Class = Placeholder::Formula;
    } else if (lead == u'&') {
        p.Class = Placeholder::LanguageText;
    } else {
        p.Name = reference;
        p.FieldID = ParseSystemFieldName(static_cast<int16_t>(formIndex), reference);
        p.Type = FieldType(formIndex, p.FieldID);
        if (p.Type == kTypeFormula)
            p.Type = kTypeNumber;  // named this way it gives its stored value
    }
    return p;
}

// The whole part, negated, is the group and the digits after the point are the item: 12.3 gives
// group -12, item 3. The item is read as a number of its own, so 12.30 means item 30; without a
// point it is 0.
QString LanguageText(const QString& reference)
{
    // A number beyond 32 bits names no text.
    const std::optional<int32_t> group = CheckedInt32(-std::floor(ValD(reference)));
    const qsizetype point = reference.indexOf(u'.');
    const std::optional<int32_t> item = point < 0 ? 0 : CheckedInt32(ValD(reference.mid(point + 1)));
    if (!group || !item)
        return QString();
    return GetText(*group, *item);
}

QString Formatted(const QString& value, const QString& format)
{
    return format.isEmpty() ? value : FormatByFormatString(value, format);
}

// A Number of -1 from CheckFormula means that the formula compiled. With another number its
// message goes into the output in place of a value.
QString FormulaValue(const QString& formula, const FillInputs& in, const QString& format)
{
    CompiledFormula compiled;
    const NamedLong check = CheckFormula(formula, compiled);
    if (check.Number != -1)
        return QStringLiteral("Formula Incorrect (") + check.Text + QStringLiteral(")");
    return Formatted(CalcFieldValue(in.Record, -1, compiled, in.Context), format);
}

// Gives sample text by class and type without reading the record's field values. Formulas are
// checked but not calculated, so a template can be tried without real data.
QString TestValue(const Parsed& p, const FillInputs& in)
{
    QString value;
    switch (p.Class) {
    case Placeholder::Formula: {
        CompiledFormula compiled;
        const NamedLong check = CheckFormula(p.Name, compiled);
        value = check.Number == -1 ? QStringLiteral("Formula OK")
                                   : QStringLiteral("Formula Incorrect (") + check.Text + QStringLiteral(")");
        break;
    }
    case Placeholder::Variable:
        value = p.Name;
        break;
    case Placeholder::Macro:
        value = QStringLiteral("Test");
        break;
    case Placeholder::Field:
        if (p.Type == kTypeText) {
            value = QStringLiteral("Test Text");
        } else if (p.Type == kTypeDate) {
            const QDate d = vb::DatePartOf(vb::Now());
            value = FormatDateParts(QString::number(d.year()), QString::number(d.month()),
                                    QString::number(d.day()));
        } else if (p.Type == kTypeTime) {
            const QTime t = vb::TimePartOf(vb::Now());
            value = FormatTimeParts(QString::number(t.hour()), QString::number(t.minute()),
                                    QString::number(t.second()));
        } else if (p.Type == kTypeNumber) {
            value = QString::number(in.Record.ID);
        }
        break;
    case Placeholder::LanguageText:
        break;
    }
    // Language texts, file fields and other types without a sample arrive here empty and show the
    // element's name instead.
    if (value.isEmpty())
        return GetElementName(p.FieldID, in.Record.FormID);
    return FormatByFormatString(value, p.Format);
}

// The extension of the file a stored file was added from: letters and digits only, so the
// written name can never leave the disk folder.
QString StoredFileExtension(const QString& addedFrom)
{
    // The folder part is cut first, so a dot in a folder name is not taken for the extension:
    // C:\a.b\scan.PDF gives PDF and C:\a.b\scan gives nothing. Without a slash the position is -1
    // and the whole text is kept.
    const qsizetype slash = std::max(addedFrom.lastIndexOf(u'\\'), addedFrom.lastIndexOf(u'/'));
    const QString name = addedFrom.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    QString ext;
    if (dot >= 0)
        for (const QChar c : name.mid(dot + 1))
            if (c.isLetterOrNumber())
                ext += c;
    return ext;
}

// Gives an empty text when no stored file stands behind the field, a FILE tag when copying is off,
// or else a link to a copy written here. The copy is named by file ID, such as f57.pdf, so a file
// used twice shares one name.
QString StoredFileValue(const Parsed& p, const FillInputs& in)
{
    const QString stored = zqGetData(in.Record, p.FieldID);
    const int32_t fileID = GetParLong(stored, QStringLiteral("file_id"));
    if (stored.isEmpty() || !IsFileEl(fileID))
        return QString();
    if (!in.CopyFiles)
        return QStringLiteral("<FILE=") + stored + QStringLiteral(">");
    // Creates the last folder of the path only, so its parent must exist; an existing folder is
    // left as it is.
    QDir().mkdir(in.DiskFolder);
    const QString ext = StoredFileExtension(GetPar(stored, QStringLiteral("file_addedfrom")));
    const QString fileName =
        QStringLiteral("f") + QString::number(fileID) + (ext.isEmpty() ? QString() : u'.' + ext);
    const QString copy = QDir(in.DiskFolder).filePath(fileName);
    // The page still links the file: the user learns that it is missing.
    if (!ffInFile(fileID, copy))
        ReportEvent(ReplaceStar(GetText(523, 0), copy), QStringLiteral("warning"));
    return in.LinkFolder + u'/' + fileName;
}

// Sets fileTag only where StoredFileValue is asked for a tag and otherwise leaves it alone, so the
// caller must start it at false. PlaceholderValue relies on it to decide about escaping.
QString NormalValue(const Parsed& p, const FillInputs& in, bool& fileTag)
{
    switch (p.Class) {
    case Placeholder::Formula:
        return FormulaValue(p.Name, in, p.Format);
    case Placeholder::Variable:
    case Placeholder::Macro:
        return Formatted(GetSystemValue(in.Context, p.Name), p.Format);
    case Placeholder::LanguageText:
        return LanguageText(p.Name);
    case Placeholder::Field:
        break;
    }
    if (p.Type == kTypeFile) {
        if (in.FilesAsText || in.Record.ID == -1)
            return FormatByFormatString(GetFieldText(in.Record, p.FieldID, false, true, QString()), p.Format);
        fileTag = !in.CopyFiles;
        return StoredFileValue(p, in);
    }
    // With a record ID of -1 fields stay empty, while formulas, variables and language texts,
    // handled above, still give values.
    if (in.Record.ID == -1)
        return QString();
    if (!p.Format.isEmpty())
        return FormatByFormatString(GetFieldText(in.Record, p.FieldID, false, true, QString()), p.Format);
    return GetFieldText(in.Record, p.FieldID, false, false, QString());
}

// "[BR]" in any letter case, looked for only where a bracket opens.
void ReplaceLineBreakTags(QString& text)
{
    for (qsizetype at = text.indexOf(u'['); at >= 0; at = text.indexOf(u'[', at)) {
        if (QStringView(text).mid(at, 4).compare(QLatin1String("[BR]"), Qt::CaseInsensitive) == 0)
            text.replace(at, 4, QStringLiteral("\r\n"));
        else
            ++at;
    }
}

// Only the bracket is escaped, so the text keeps its letters as they were.
void EscapeFileTags(QString& value)
{
    if (!value.contains(u'<'))
        return;
    // The search resumes at the same place: once the bracket has become an entity, the tag no
    // longer matches there and the loop moves on.
    for (qsizetype at = value.indexOf(QLatin1String("<FILE="), 0, Qt::CaseInsensitive); at >= 0;
         at = value.indexOf(QLatin1String("<FILE="), at, Qt::CaseInsensitive))
        value.replace(at, 1, QStringLiteral("&lt;"));
}

QString PlaceholderValue(const QString& content, const FillInputs& in)
{
    const Parsed p = ParsePlaceholder(content, in.FormIndex);
    QString value;
    bool fileTag = false;
    if (in.TestMode) {
        value = TestValue(p, in);
    } else {
        // HTML escaping comes before the line breaks are replaced, so markup in BrText reaches the
        // output unescaped.
        value = NormalValue(p, in, fileTag);
        if (in.HtmlRep)
            value = HtmlEscape(value);
        if (in.BrReturn)
            value.replace(QStringLiteral("\r\n"), in.BrText);
    }
    // Only a stored file may attach a file: record text that looks like a tag stays text.
    if (!fileTag)
        EscapeFileTags(value);
    // A value from an inner fill becomes part of an outer placeholder, where its characters could
    // be read as format signs. The outermost fill makes the matching FormatEscape call with false
    // when its output is complete.
    if (State().FillDepth > 1)
        FormatEscape(value, true);
    return value;
}

}  // namespace

OutputTemplateState& OutputTemplates()
{
    return State();
}

// Must not run during a fill: FillDepth would become 0 here and drop below it when the guard ends.
void ResetOutputTemplateState()
{
    State() = OutputTemplateState();
}

QString FillOutputTemplate(const QString& text, RecordData& record, const QString& linkFolder,
                           const QString& diskFolder, const QString& settings, bool testMode, bool copyFiles,
                           const ActionContext* context, bool filesAsText)
{
    // The guard counts this call before the test, so exactly kMaxFillDepth levels are filled and a
    // deeper one gives an empty text. The early return lowers the count again.
    FillDepthGuard depth;
    if (State().FillDepth > kMaxFillDepth)
        return QString();
    const FillInputs in{record,
                        linkFolder,
                        diskFolder,
                        testMode,
                        copyFiles,
                        context,
                        filesAsText,
                        GetFormIndex(record.FormID),
                        GetPar(settings, QStringLiteral("htmlrep")) == u"1",
                        GetPar(settings, QStringLiteral("brreturn")) == u"1",
                        GetPar(settings, QStringLiteral("brtext"))};
    QString t = text;
    // Has to run before the bracket scan, which would otherwise take [BR] for a placeholder.
    ReplaceLineBreakTags(t);
    // The text before from is done and goes to out once; only what follows is still read.
    QString out;
    out.reserve(t.size() + t.size() / 2);
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = t.indexOf(u'[', from);
        if (open < 0)
            break;
        qsizetype close = -1;
        bool nested = false;
        // Counts open brackets to find the partner of the first. In [a[b]c] the level goes to 2 at
        // the inner opening, 1 at its close and 0 at the last bracket.
        int level = 1;
        for (qsizetype j = open + 1; j < t.size(); ++j) {
            if (t.at(j) == u'[') {
                ++level;
                nested = true;
            } else if (t.at(j) == u']' && --level == 0) {
                close = j;
                break;
            }
        }
        // A bracket that is not closed ends the search, and the text from there on is copied as it
        // stands.
        if (close < 0)
            break;
        QString content = t.mid(open + 1, close - open - 1);
        if (nested) {
            const QString filled = FillOutputTemplate(content, record, linkFolder, diskFolder, settings,
                                                      testMode, copyFiles, context, filesAsText);
            // Text before this bracket was filled already and is never touched again.
            QString rest = t.mid(open);
            ReplaceNoCase(rest, content, filled);
            t.replace(open, t.size() - open, rest);
            // The closing bracket moves with the change in length. In [F#[12]+1] it stands at 9
            // and the content has 8 characters; if the inner placeholder gives 40, the content
            // becomes F#40+1 with 6, and close becomes 7.
            close += filled.size() - content.size();
            content = filled;
        }
        out += QStringView(t).mid(from, open - from);
        out += PlaceholderValue(content, in);
        // Reading goes on behind the bracket, so brackets inside an inserted value are not taken
        // for placeholders.
        from = close + 1;
    }
    out += QStringView(t).mid(from);
    if (State().FillDepth == 1)
        FormatEscape(out, false);
    return out;
}

// filesAsText is true, so a file field gives its text and StoredFileValue, with its tags, copies
// and folders, is not reached.
QString FillTemplateForCurrentRecord(const QString& text)
{
    const ActionContext context;
    return FillOutputTemplate(text, Model().RecordNow, QString(), QString(), QString(), false, false,
                              &context, true);
}

// Quotes are replaced before the image element is built around the text: a quote in the value then
// cannot end the src attribute, and the element itself is not escaped. Kind 0 with flag false asks
// for the image; HtmlEscape passes -1 and true to get the text alone.
QString HtmlEscapeValue(const QString& text, int kind, bool flag)
{
    QString out = text;
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    out.replace(u'\'', QStringLiteral("&#39;"));
    if (kind == 0 && !flag)
        out = QStringLiteral("<img src='") + out + QStringLiteral("'>");
    return out;
}

QString HtmlEscape(const QString& text)
{
    return HtmlEscapeValue(text, -1, true);
}

ZYM_REGISTER_RESET(kResetData, ResetOutputTemplateState)
