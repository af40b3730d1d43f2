/*
 * Reads the catalogue of actions from a text file into one shared table and answers lookups by
 * action code and by title prefix. A load picks the file for the language, empties the table,
 * skips to the "***" line and then reads entry after entry through a single cursor, so each read
 * must take exactly what the format holds at that point. Lookups return indexes into the table,
 * which hold only until the next load or reset. Group icons and names come from a fixed list and
 * need no loaded catalogue.
 */
#include "actions/action_catalogue.h"

#include "common/number_text.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

ActionCatalogueState g_catalogue;

// The catalogue file mixes comma-separated items with whole lines (a result caption, the
// separator after an entry), so one cursor serves both.
class CatalogueReader {
public:
    explicit CatalogueReader(QString text) : text_(std::move(text)) {}

    // Trailing blanks and empty lines count as the end, so they do not start one more, empty
    // entry. The cursor does not move.
    bool AtEnd() const
    {
        for (qsizetype i = pos_; i < text_.size(); ++i)
            if (!text_[i].isSpace())
                return false;
        return true;
    }

    // Takes the rest of the current line and steps over its end; CR, LF and the pair CR LF each
    // count as one line end.
    QString Line()
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != u'\r' && text_[pos_] != u'\n')
            ++pos_;
        const QString line = text_.mid(start, pos_ - start);
        SkipLineEnd();
        return line;
    }

    // Leading blanks and line ends are skipped, so an entry may run over several lines. "a,,b"
    // gives "a", an empty item and "b", but a comma at the end of a line gives no empty item: the
    // next one comes from the following line. An empty item there has to be written as "".
    QString Item()
    {
        while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t' || IsLineEnd(text_[pos_])))
            ++pos_;
        QString item;
        if (pos_ < text_.size() && text_[pos_] == u'"') {
            ++pos_;
            // Commas and line ends inside quotes belong to the item. There is no escape for a
            // quote, and without a closing one the item runs to the end of the text.
            while (pos_ < text_.size() && text_[pos_] != u'"')
                item += text_[pos_++];
            if (pos_ < text_.size())
                ++pos_;
            while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t'))
                ++pos_;
        } else {
            const qsizetype start = pos_;
            while (pos_ < text_.size() && text_[pos_] != u',' && !IsLineEnd(text_[pos_]))
                ++pos_;
            item = text_.mid(start, pos_ - start).trimmed();
        }
        // Takes one comma or one line end, never both. After the last item of a line the cursor
        // therefore stands at the start of the next line, where Line() can read it whole.
        if (pos_ < text_.size() && text_[pos_] == u',')
            ++pos_;
        else
            SkipLineEnd();
        return item;
    }

    // A value outside the 16-bit range becomes 0, so 40000 reads as 0; a fraction is cut off. The
    // check precedes the cast because converting a double that does not fit is undefined.
    int16_t Number()
    {
        const double v = ValD(Item());
        return v < -32768 || v > 32767 ? int16_t(0) : static_cast<int16_t>(v);
    }

private:
    static bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
    void SkipLineEnd()
    {
        if (pos_ < text_.size() && text_[pos_] == u'\r')
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'\n')
            ++pos_;
    }

    QString text_;
    qsizetype pos_ = 0;
};

struct GroupRow {
    const char* Code;
    const char* Name;
    const char* Icon;
};
// The array size must follow the rows: with too few rows the remaining ones would hold null
// pointers. An empty name makes ActionGroupName answer as it does for an unknown group.
constexpr std::array<GroupRow, 18> kGroups{{{"FLD", "Field", "act_field"},
                                            {"FLS", "", "act_field_set"},
                                            {"FOR", "ForEach", "cycle"},
                                            {"FOL", "Folder", "rooticon"},
                                            {"COM", "Operation", "dbnext"},
                                            {"REC", "Record", "rec"},
                                            {"DES", "Design", "design"},
                                            {"SOF", "", "act_soft"},
                                            {"NAV", "Browse", "act_nav"},
                                            {"FST", "Files", "fst"},
                                            {"DBS", "Database", "act_dbs"},
                                            {"DBI", "Database", "act_dbi"},
                                            {"DBX", "Database", "act_dbx"},
                                            {"DBO", "Database", "act_dbo"},
                                            {"NET", "Network", "act_net"},
                                            {"VAR", "Variable", "var"},
                                            {"SCR", "Script", "act2"},
                                            {"ATT", "Attachments", "att"}}};

// Compares the first three characters exactly, case included, so the title must already be without
// its marks, as ReadEntry leaves it.
const GroupRow* GroupOf(const QString& title)
{
    const QString code = title.left(3);
    for (const GroupRow& g : kGroups)
        if (code == QLatin1String(g.Code))
            return &g;
    return nullptr;
}

// Removes one mark at most and tells whether it was there.
bool StripMark(QString& text, QChar mark)
{
    if (!text.startsWith(mark))
        return false;
    text.remove(0, 1);
    return true;
}

void ReadEntry(CatalogueReader& in, ActionDef& def)
{
    def.NeedsRecord = in.Number();
    def.ChooserClass = in.Item();
    def.HelpTopic = in.Item();
    def.Code = in.Item();
    def.Title = in.Item();
    // The count ends the title's line, so it must be read before the result caption, which has a
    // line of its own.
    const int16_t count = in.Number();
    // The "-" is looked for before the "*": "-*Title" sets both flags, while "*-Title" keeps its
    // "-" in the title.
    def.Hidden = StripMark(def.Title, u'-');
    def.ReturnsResult = 0;
    if (StripMark(def.Title, u'*')) {
        def.ReturnsResult = 1;
        def.ResultCaption = in.Line().trimmed();
        def.ResultRequired = StripMark(def.ResultCaption, u'!') ? 1 : 0;
    }
    if (count > kActionParamSlots)
        ReportEvent(QStringLiteral("Action catalogue: \"%1\" has %2 parameters; the first %3 are kept")
                        .arg(def.Code)
                        .arg(count)
                        .arg(kActionParamSlots),
                    QStringLiteral("warning"));
    def.ParamCount = static_cast<int16_t>(std::clamp<int>(count, 0, kActionParamSlots));
    // Runs to the count in the file, not to the clamped ParamCount; otherwise the parameters
    // beyond the slots would be read as the next entry. A negative count reads none.
    for (int i = 0; i < count; ++i) {
        const int16_t type = in.Number();
        QString caption = in.Item();
        const QString hint = in.Item();
        // Only type 200 has a fourth item; reading one for another type would shift everything
        // after it.
        const QString choices = type == 200 ? in.Item() : QString();
        if (i >= kActionParamSlots)
            continue;  // read to keep the place in the file, then dropped
        const auto k = static_cast<size_t>(i);
        def.ParamType[k] = type;
        // Must come before the caption is stored, because StripMark takes the "!" off it.
        def.ParamRequired[k] = StripMark(caption, u'!') ? 1 : 0;
        def.ParamCaption[k] = caption;
        def.ParamHint[k] = hint;
        def.ParamChoices[k] = choices;
    }
}

}  // namespace

ActionCatalogueState& ActionCatalogue()
{
    return g_catalogue;
}

void ResetActionCatalogue()
{
    g_catalogue = ActionCatalogueState{};
}

// Empties the table first, so the previous catalogue is gone even when this returns false. The
// result is true only if at least one entry was read.
bool LoadActionCatalogueText(const QByteArray& bytes)
{
    ResetActionCatalogue();
    CatalogueReader in(QString::fromUtf8(bytes));
    bool marker = false;
    while (!in.AtEnd())
        if (in.Line() == QLatin1String("***")) {
            marker = true;
            break;
        }
    if (!marker || in.AtEnd())
        return false;
    int16_t& count = g_catalogue.ActionDefCount;
    while (!in.AtEnd()) {
        if (count >= kActionDefSlots) {
            ReportEvent(QStringLiteral("Action catalogue: more than %1 entries; the rest is left out")
                            .arg(kActionDefSlots),
                        QStringLiteral("warning"));
            break;
        }
        ReadEntry(in, g_catalogue.ActionDefs[static_cast<size_t>(count)]);
        // Raised only after the entry is filled, so the count never takes in a half-read one.
        ++count;
        if (in.AtEnd())
            break;
        // Dropped whatever it holds, so each entry but the last must be followed by such a line,
        // or the next entry loses its first one.
        in.Line();  // the separator line between entries
    }
    return count > 0;
}

void LoadActionCatalogue()
{
    const QString folder = Globals().AppPath;
    QString path = folder + QStringLiteral("data/ubact_") + Options().LangCode + QStringLiteral(".dat");
    // An empty language code or an unreadable language file falls back to the common catalogue.
    if (Options().LangCode.isEmpty() || !QFileInfo(path).isReadable())
        path = folder + QStringLiteral("data/ubact.dat");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // LoadActionCatalogueText is not reached on this path, so the old entries have to be
        // cleared here.
        ResetActionCatalogue();
        ReportEvent(QStringLiteral("Action catalogue missing: ") + path, QStringLiteral("error"));
        return;
    }
    if (!LoadActionCatalogueText(file.readAll()))
        ReportEvent(QStringLiteral("Action catalogue holds no entry: ") + path, QStringLiteral("error"));
}

// Case matters, and the first of several equal codes wins. A code that is not found gives 0, which
// is also the index of the first entry.
int16_t FindActionDef(const QString& code)
{
    for (int16_t i = 0; i < g_catalogue.ActionDefCount; ++i)
        if (g_catalogue.ActionDefs[static_cast<size_t>(i)].Code == code)
            return i;
    return 0;
}

// Ignores case and, unlike FindActionDef, gives -1 when nothing matches, so the result must be
// checked before it is used as an index.
int16_t FindActionDefNoCase(const QString& code)
{
    const QString lower = code.toLower();
    for (int16_t i = 0; i < g_catalogue.ActionDefCount; ++i)
        if (g_catalogue.ActionDefs[static_cast<size_t>(i)].Code.toLower() == lower)
            return i;
    return -1;
}

QString ActionGroupIcon(const QString& title)
{
    const GroupRow* g = GroupOf(title);
    return g ? QString::fromLatin1(g->Icon) : QString();
}

QString ActionGroupName(const QString& title)
{
    const GroupRow* g = GroupOf(title);
    return g ? QString::fromLatin1(g->Name) : QString();
}

// Registers the clearing with the module reset, after which the catalogue has to be loaded again.
ZYM_REGISTER_RESET(kResetActions, ResetActionCatalogue)
