/*
 * Loads the output kinds and preset templates from a text data file into one shared set of tables,
 * and appends new templates to a form. LoadOutputTemplates picks the file and hands its bytes to
 * LoadOutputTemplatesFrom, which clears the tables and reads the kinds before the presets, because
 * each preset is checked against the kinds already read. A fault is reported as a warning and ends
 * the load, while entries finished before it stay. The functions for new templates do not use
 * these tables; they work on the form in the model, its ID counter and its template count.
 */
#include "exchange/text_outputs.h"

#include "exchange/text_output_kinds.h"

#include "engine/model/model_types.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "common/param_string.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include "platform/vb/module_reset.h"

namespace {

TextOutTables& Tables()
{
    static TextOutTables tables;
    return tables;
}

// The file read as whole lines and as free-format items: an item ends at a comma or at the
// end of its line, leading blanks are skipped, a quoted item may hold commas, and reading
// the last item of a line also takes that line's end.
class ItemReader {
public:
    explicit ItemReader(const QString& text)
    {
        // Splitting at the line feed and dropping one trailing carriage return makes files with
        // either line end read alike.
        m_lines = text.split(u'\n');
        for (QString& l : m_lines)
            if (l.endsWith(u'\r'))
                l.chop(1);
        // A final line end leaves no line after it.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }

    bool AtEnd() const { return m_line >= m_lines.size(); }

    // The rest of the current line.
    bool Line(QString& out)
    {
        if (AtEnd())
            return false;
        out = m_lines[m_line].mid(m_col);
        NextLine();
        return true;
    }

    bool Item(QString& out)
    {
        for (;;) {
            if (AtEnd())
                return false;
            const QString& l = m_lines[m_line];
            while (m_col < l.size() && (l[m_col] == u' ' || l[m_col] == u'\t'))
                ++m_col;
            if (m_col < l.size())
                break;
            NextLine();
        }
        const QString& l = m_lines[m_line];
        if (l[m_col] == u'"') {
            const qsizetype close = l.indexOf(u'"', m_col + 1);
            // A quote that is never closed takes the rest of its line, not the lines after it.
            const qsizetype end = close < 0 ? l.size() : close;
            out = l.mid(m_col + 1, end - m_col - 1);
            m_col = close < 0 ? l.size() : close + 1;
            // Whatever stands between the closing quote and the next comma is dropped.
            while (m_col < l.size() && l[m_col] != u',')
                ++m_col;
        } else {
            qsizetype comma = l.indexOf(u',', m_col);
            if (comma < 0)
                comma = l.size();
            out = l.mid(m_col, comma - m_col).trimmed();
            m_col = comma;
        }
        if (m_col < l.size())
            ++m_col;  // the comma
        else
            NextLine();
        return true;
    }

    bool Number(int32_t& out)
    {
        QString item;
        if (!Item(item))
            return false;
        // toInt gives 0 for text that is no number, so only the end of the file makes this method
        // return false.
        out = item.toInt();
        return true;
    }

private:
    void NextLine()
    {
        ++m_line;
        m_col = 0;
    }

    QStringList m_lines;
    qsizetype m_line = 0;
    qsizetype m_col = 0;
};

bool Fault(const QString& what)
{
    ReportEvent(QStringLiteral("The text-output data file is damaged: ") + what, QStringLiteral("warning"));
    return false;
}

bool ReadKinds(ItemReader& r, std::vector<TextOutKind>& kinds)
{
    int32_t count = 0;
    if (!r.Number(count))
        return Fault(QStringLiteral("no kinds"));
    for (int32_t k = 0; k < count; ++k) {
        TextOutKind kind;
        QString name;
        int32_t areas = 0, fieldArea = 0;
        if (!r.Item(name) || !r.Number(areas) || !r.Number(fieldArea))
            return Fault(QStringLiteral("kind ") + QString::number(k));
        // Tested before the names are read because the count indexes the fixed array AreaNames: 11
        // areas fit, 12 are refused.
        if (areas > kMaxKindAreas || areas < 0)
            return Fault(QStringLiteral("too many areas in kind ") + QString::number(k));
        kind.Name = name;
        kind.AreaCount = static_cast<int16_t>(areas);
        kind.FieldArea = fieldArea;
        for (int32_t a = 0; a < areas; ++a)
            if (!r.Item(kind.AreaNames[static_cast<size_t>(a)]))
                return Fault(QStringLiteral("kind ") + QString::number(k));
        // A kind is added only once it is complete, so a fault leaves whole kinds in the list.
        kinds.push_back(kind);
    }
    return true;
}

// One preset; false when the file stops the load. An area that runs to the end of the file
// keeps its lines, and the load ends there.
bool ReadPreset(ItemReader& r, const std::vector<TextOutKind>& kinds, std::vector<TextOutFormat>& formats,
                bool& ended)
{
    QString number, name, skipped;
    int32_t kind = 0;
    if (!r.Item(number) || !r.Item(name) || !r.Number(kind))
        return Fault(QStringLiteral("preset ") + QString::number(formats.size()));
    // The number indexes kinds, and the kind's area count indexes Areas below. A kind may name up
    // to 11 areas but a preset holds 9, so a preset of a kind with 10 or 11 is refused.
    if (kind < 0 || kind >= static_cast<int32_t>(kinds.size()) ||
        kinds[static_cast<size_t>(kind)].AreaCount > kTemplateAreas)
        return Fault(QStringLiteral("kind of preset ") + name);
    TextOutFormat format;
    format.Name = name;
    format.Kind = static_cast<int16_t>(kind);
    // When the kind number ends its line, reading it has already taken that line end, so this
    // skips the whole line after it and the first area starts one line further on.
    r.Line(skipped);
    for (int a = 0; a < kinds[static_cast<size_t>(kind)].AreaCount; ++a) {
        QStringList lines;
        QString line;
        bool closed = false;
        while (r.Line(line)) {
            // Only the first five characters are compared, so a longer row of asterisks closes an
            // area too.
            if (line.left(5) == QLatin1String("*****")) {
                closed = true;
                break;
            }
            lines << line;
        }
        // The line ends stand between the lines only; an area closed at once becomes an empty
        // text.
        format.Areas[static_cast<size_t>(a)] = lines.join(QStringLiteral("\r\n"));
        if (!closed) {
            // Stops the caller's loop without a fault. The preset is still added, with its
            // remaining areas empty.
            ended = true;
            break;
        }
    }
    formats.push_back(format);
    return true;
}

}  // namespace

TextOutTables& TextOutputs()
{
    return Tables();
}

void ResetTextOutTables()
{
    // Assigning to the one object keeps references handed out by TextOutputs valid, but references
    // to single kinds or presets are not.
    Tables() = TextOutTables();
}

bool LoadOutputTemplatesFrom(const QByteArray& bytes)
{
    TextOutTables& t = Tables();
    // Cleared first, so a second load replaces the tables instead of adding to them.
    t = TextOutTables();
    ItemReader r(QString::fromUtf8(bytes));
    QString header;
    r.Line(header);
    if (!ReadKinds(r, t.Kinds))
        return false;
    r.Line(header);
    int32_t count = 0;
    if (!r.Number(count))
        return Fault(QStringLiteral("no presets"));
    bool ended = false;
    // A fault in a later preset returns false but keeps the presets read before it.
    for (int32_t i = 0; i < count && !ended; ++i)
        if (!ReadPreset(r, t.Kinds, t.Formats, ended))
            return false;
    return true;
}

void LoadOutputTemplates()
{
    const QString folder = Globals().AppPath + QStringLiteral("data/");
    QFile file(folder + QStringLiteral("textout_") + Options().LangCode + QStringLiteral(".dat"));
    if (!file.open(QIODevice::ReadOnly)) {
        file.setFileName(folder + QStringLiteral("textout.dat"));
        if (!file.open(QIODevice::ReadOnly)) {
            ResetTextOutTables();
            ReportEvent(QStringLiteral("The text-output data file cannot be read: ") + file.fileName(),
                        QStringLiteral("warning"));
            return;
        }
    }
    LoadOutputTemplatesFrom(file.readAll());
}

// Fills the entry and uses up one ID of the form with each call, even if the caller then drops the
// entry. The form's list and TemplateCount are left to the caller.
void NewTemplateDefaults(int16_t formIndex, TextOutTemplate& entry)
{
    FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    // A counter still at 0 is moved to 1, so 0 is not given out from a fresh form.
    if (form.NextTemplateID == 0)
        form.NextTemplateID = 1;
    entry.ID = form.NextTemplateID;
    entry.Name = QStringLiteral("mTextOut Template ") + QString::number(entry.ID);
    entry.Settings.clear();
    SetPar(entry.Settings, QStringLiteral("wordcreate"), QStringLiteral("1"));
    entry.Kind = kOutHtmlFile;
    entry.Areas = {};
    ++form.NextTemplateID;
}

void AddOutputTemplate(int16_t formIndex, int16_t kind)
{
    FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    // The length follows TemplateCount, not the old length of the list: with a count of 3 the list
    // becomes 4 long and the new template is at index 3.
    form.Templates.resize(static_cast<size_t>(std::max<int16_t>(form.TemplateCount, 0)) + 1);
    TextOutTemplate& entry = form.Templates.back();
    NewTemplateDefaults(formIndex, entry);
    // Must follow NewTemplateDefaults, which sets the kind to kOutHtmlFile.
    entry.Kind = kind;
    if (kind == 0 || kind == 1) {
        SetPar(entry.Settings, QStringLiteral("brreturn"), QStringLiteral("1"));
        SetPar(entry.Settings, QStringLiteral("ext"), QStringLiteral("html"));
        SetPar(entry.Settings, QStringLiteral("brtext"), QStringLiteral("<BR>"));
        SetPar(entry.Settings, QStringLiteral("htmlrep"), QStringLiteral("1"));
    } else {
        SetPar(entry.Settings, QStringLiteral("ext"), QStringLiteral("txt"));
    }
    ++form.TemplateCount;
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetTextOutTables)
