#include "scripts/script_tools.h"

#include "common/param_string.h"

namespace {

void AddNodes(std::vector<ScriptVarNode>& nodes, const StringList& list, const char* scope,
              const char* prefix)
{
    for (int i = 0; i < list.Count && i < list.Items.size(); ++i)
        if (!list.Items[i].isEmpty())
            nodes.push_back({QString::fromLatin1(scope),
                             QString::fromLatin1(prefix) + QLatin1Char(':') + list.Items[i], list.Items[i]});
}

// A decimal number appended without a text of its own: the page has two on every row.
void AppendNumber(QString& page, qint64 n)
{
    char16_t digits[24];
    int at = 24;
    do {
        digits[--at] = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n > 0 && at > 0);
    page += QStringView(digits + at, 24 - at);
}

}  // namespace

ScriptArrays ScriptVarLists(const ScriptLines& lines, int32_t ufId, const QString& declaredVars)
{
    ScriptArrays lists;
    GetGlobalVarNames(lists.GlobalNames);
    GetSavedVarNames(lists.SavedNames);
    CollectScriptVars(lines, static_cast<int32_t>(lines.size()), lists.ScriptVars);
    // Runs of blanks separate words; they name no variable.
    const QString declared = declaredVars.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    CollectFunctionParams(lists.FunctionParams, ufId, declared);
    return lists;
}

std::vector<ScriptVarNode> ScriptVarNodes(const ScriptArrays& lists)
{
    std::vector<ScriptVarNode> nodes;
    AddNodes(nodes, lists.GlobalNames, "glob", "varg");
    AddNodes(nodes, lists.SavedNames, "stat", "vars");
    AddNodes(nodes, lists.ScriptVars, "locl", "varl");
    AddNodes(nodes, lists.FunctionParams, "defn", "vard");
    return nodes;
}

TreeMenuOffer VarTreeMenu(const QString& nodeKey, const QString& nodeText)
{
    TreeMenuOffer m;
    if (nodeKey == QLatin1String("glob") || nodeKey == QLatin1String("stat") ||
        nodeKey == QLatin1String("locl")) {
        m.NewEnabled = true;
        m.NewTag = nodeKey;
    } else if (nodeKey.startsWith(QLatin1String("varg"))) {
        m.StatVisible = true;
        m.DelEnabled = true;
        m.DelTag = QStringLiteral("varg") + nodeText;
    } else if (nodeKey.startsWith(QLatin1String("vars"))) {
        m.GlobVisible = true;
        m.DelEnabled = true;
        m.DelTag = QStringLiteral("vars") + nodeText;
    } else if (nodeKey.startsWith(QLatin1String("varl"))) {
        m.GlobVisible = m.StatVisible = true;
        m.EditVisible = m.DelVisible = m.NewVisible = false;
    }
    return m;
}

TreeMenuOffer FunctionTreeMenu(const QString& nodeKey)
{
    TreeMenuOffer m;
    if (nodeKey == QLatin1String("ufncs")) {
        m.NewEnabled = true;
        m.NewTag = nodeKey;
    } else if (nodeKey.startsWith(QLatin1String("ufun"))) {
        m.DelEnabled = m.EditEnabled = true;
        m.DelTag = m.EditTag = nodeKey;
    }
    return m;
}

bool ToggleBreakpoint(ScriptLine& line)
{
    if (line.Kind != kLineAction)
        return false;
    const int b = GetPar(line.Options, QStringLiteral("break")) == QLatin1String("1") ? 1 : 0;
    SetPar(line.Options, QStringLiteral("break"), QString::number(1 - b));
    return true;
}

QString ScriptHtmlPage(const QString& title, const std::vector<ScriptHtmlRow>& rows)
{
    const QLatin1String crlf("\r\n");
    QString page;
    qsizetype size = 200;
    for (const ScriptHtmlRow& row : rows)
        size += row.Text.size() + 140;
    page.reserve(size);
    page += QLatin1String("<HTML><HEAD><TITLE>") + title + QLatin1String("</TITLE>") + crlf +
            QLatin1String("</HEAD>") + crlf + QLatin1String("<BODY>") + crlf +
            QLatin1String("<table width=100% border=0 cellspacing=1 cellpadding=1>") + crlf;
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString& text = rows[i].Text;
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
            ++blanks;
        const QRgb c = rows[i].Fore;
        page += crlf;
        page += QLatin1String("<tr><td valign=top width=30><b>");
        AppendNumber(page, static_cast<qint64>(i) + 1);
        page += QLatin1String("</b><td><p style='color:#");
        for (int part : {qRed(c), qGreen(c), qBlue(c)}) {
            page += QLatin1Char(hex[(part >> 4) & 15]);
            page += QLatin1Char(hex[part & 15]);
        }
        page += QLatin1String(" ;margin-top:2; margin-bottom:2; margin-left:");
        AppendNumber(page, 10 * static_cast<qint64>(blanks) + 10);
        page += QLatin1String("'>");
        // "&" is escaped with the rest, so that a typed "&lt;" shows as typed.
        const QChar* d = text.constData();
        qsizetype run = blanks;
        for (qsizetype k = blanks; k < text.size(); ++k) {
            const char16_t ch = d[k].unicode();
            const bool lineBreak = ch == u'\r' && k + 1 < text.size() && d[k + 1] == QLatin1Char('\n');
            if (ch != u'&' && ch != u'<' && ch != u'>' && !lineBreak)
                continue;
            page += QStringView(d + run, k - run);
            page += ch == u'&'   ? QLatin1String("&amp;")
                    : ch == u'<' ? QLatin1String("&lt;")
                    : ch == u'>' ? QLatin1String("&gt;")
                                 : QLatin1String("<BR>");
            if (lineBreak)
                ++k;
            run = k + 1;
        }
        page += QStringView(d + run, text.size() - run);
    }
    page += crlf + QLatin1String("</table></HTML>") + crlf;
    return page;
}
