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

QString Hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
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
    const QString crlf = QStringLiteral("\r\n");
    QString page = QStringLiteral("<HTML><HEAD><TITLE>") + title + QStringLiteral("</TITLE>") + crlf +
                   QStringLiteral("</HEAD>") + crlf + QStringLiteral("<BODY>") + crlf +
                   QStringLiteral("<table width=100% border=0 cellspacing=1 cellpadding=1>") + crlf;
    for (size_t i = 0; i < rows.size(); ++i) {
        QString text = rows[i].Text;
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
            ++blanks;
        text.remove(0, blanks);
        // "&" first, so that a typed "&lt;" shows as typed.
        text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
        text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
        text.replace(crlf, QStringLiteral("<BR>"));
        const QRgb c = rows[i].Fore;
        page += crlf + QStringLiteral("<tr><td valign=top width=30><b>") + QString::number(i + 1) +
                QStringLiteral("</b><td><p style='color:#") + Hex2(qRed(c)) + Hex2(qGreen(c)) +
                Hex2(qBlue(c)) + QStringLiteral(" ;margin-top:2; margin-bottom:2; margin-left:") +
                QString::number(10 * blanks + 10) + QStringLiteral("'>") + text;
    }
    return page + crlf + QStringLiteral("</table></HTML>") + crlf;
}
