/*
 * Supplies what stands around the script lines in the editor. The variable lists are gathered
 * first and then flattened into tree nodes, whose keys decide what the right-click menu offers.
 * The key prefixes are therefore a contract between the node builder and the menu functions and
 * must change together. Breakpoints are kept as a value in a line's options, and the page export
 * writes finished rows into one buffer whose size is worked out beforehand.
 */
#include "scripts/script_tools.h"

#include "common/param_string.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {

// The key is the prefix, a colon and the name, as in "varg:total". The loop honours both the
// list's own count and the real number of items, in case they differ.
void AddNodes(std::vector<ScriptVarNode>& nodes, const StringList& list, const char* scope,
              const char* prefix)
{
    for (int i = 0; i < list.Count && i < list.Items.size(); ++i)
        if (!list.Items[i].isEmpty())
            nodes.push_back({QString::fromLatin1(scope),
                             QString::fromLatin1(prefix) + QLatin1Char(':') + list.Items[i], list.Items[i]});
}

// Writes the page into a buffer sized beforehand for its longest form: the page of a long
// script is written once, without a text per row.
class PageWriter {
public:
    // The capacity must cover the whole page, because the writing methods neither check nor
    // enlarge the buffer. Any markup added to ScriptHtmlPage has to fit its size estimate.
    explicit PageWriter(qsizetype capacity) { m_page.resize(capacity); }
    void Add(const char* text, qsizetype n)
    {
        memcpy(m_page.data() + m_at, text, static_cast<size_t>(n));
        m_at += n;
    }
    // Takes the length of a literal from its type and leaves out the closing null character.
    template <size_t N>
    void Add(const char (&text)[N])
    {
        Add(text, N - 1);
    }
    void Add(char c) { m_page.data()[m_at++] = c; }
    // For zero and positive numbers. Digits are filled in from the right end, so 305 is stored as
    // 5, 0, 3 moving left and added as three bytes. The loop body runs at least once, which makes
    // 0 print as "0".
    void Number(qint64 n)
    {
        char digits[24];
        int at = 24;
        do {
            digits[--at] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0 && at > 0);
        Add(digits + at, 24 - at);
    }
    // Cuts off the unused rest and gives the buffer away, so it must be the last call on a writer.
    QByteArray Done()
    {
        m_page.truncate(m_at);
        return std::move(m_page);
    }

private:
    QByteArray m_page;
    qsizetype m_at = 0;
};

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

// Scope nodes are matched by their full key and offer a new variable. Nodes of defined names match
// no branch, so nothing is enabled and the menu does not pop up.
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
        // The tag joins prefix and name without the colon of the node key: "varg:total" yields
        // "vargtotal".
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

// The root offers a new function, and a function node offers editing and deleting under its own
// key. Other keys leave the menu empty.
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
    // Any value other than "1" counts as off, a missing one included, so the first toggle switches
    // the breakpoint on.
    const int b = GetPar(line.Options, QStringLiteral("break")) == QLatin1String("1") ? 1 : 0;
    SetPar(line.Options, QStringLiteral("break"), QString::number(1 - b));
    return true;
}

QByteArray ScriptHtmlPage(const QString& title, const std::vector<ScriptHtmlRow>& rows)
{
    const QByteArray head = title.toUtf8();
    // A UTF-16 unit is at most 3 UTF-8 bytes; an escaped one (ASCII) at most 5.
    qsizetype size = head.size() + 200;
    qsizetype longest = 0;
    for (const ScriptHtmlRow& row : rows) {
        // The worst case is a text made of "&" alone, where one character becomes the five bytes
        // of "&amp;". The 160 covers the fixed markup and the two numbers of a row, so longer row
        // markup needs a larger figure.
        size += 5 * row.Text.size() + 160;
        longest = std::max(longest, row.Text.size());
    }
    PageWriter page(size);
    page.Add("<HTML><HEAD><TITLE>");
    page.Add(head.constData(), head.size());
    page.Add("</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<table width=100% border=0 cellspacing=1 cellpadding=1>\r\n");
    static const char hex[] = "0123456789ABCDEF";
    QStringEncoder utf8(QStringEncoder::Utf8);
    // One buffer serves all rows, sized for the longest at three bytes per UTF-16 unit. It can
    // stay uninitialized because only the n bytes just written are read.
    QByteArray scratch(3 * longest + 4, Qt::Uninitialized);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The markup characters are ASCII, so they are found in the UTF-8 bytes as well.
        const char* d = scratch.constData();
        const qsizetype n = utf8.appendToBuffer(scratch.data(), rows[i].Text) - d;
        qsizetype blanks = 0;
        // Leading blanks are counted and turned into a margin, since HTML would collapse them.
        // Four blanks give a margin of 50, none gives 10.
        while (blanks < n && d[blanks] == ' ')
            ++blanks;
        const QRgb c = rows[i].Fore;
        page.Add("\r\n<tr><td valign=top width=30><b>");
        page.Number(static_cast<qint64>(i) + 1);
        page.Add("</b><td><p style='color:#");
        // Two hex digits per colour part, high half first: 240 becomes F0.
        for (int part : {qRed(c), qGreen(c), qBlue(c)}) {
            page.Add(hex[(part >> 4) & 15]);
            page.Add(hex[part & 15]);
        }
        page.Add(" ;margin-top:2; margin-bottom:2; margin-left:");
        page.Number(10 * static_cast<qint64>(blanks) + 10);
        page.Add("'>");
        // "&" is escaped with the rest, so that a typed "&lt;" shows as typed.
        qsizetype run = blanks;
        // Plain text is copied in runs: run marks the first byte not yet written. For "a<b" the
        // loop writes "a" and "&lt;", and the "b" is left for the call after it.
        for (qsizetype k = blanks; k < n; ++k) {
            const char ch = d[k];
            // Only the pair CR LF makes a break; a lone CR is copied like other text.
            const bool lineBreak = ch == '\r' && k + 1 < n && d[k + 1] == '\n';
            if (ch != '&' && ch != '<' && ch != '>' && !lineBreak)
                continue;
            page.Add(d + run, k - run);
            if (ch == '&')
                page.Add("&amp;");
            else if (ch == '<')
                page.Add("&lt;");
            else if (ch == '>')
                page.Add("&gt;");
            else
                page.Add("<BR>");
            // Steps over the LF as well, so that the next run begins after the pair.
            if (lineBreak)
                ++k;
            run = k + 1;
        }
        page.Add(d + run, n - run);
    }
    page.Add("\r\n</table></HTML>\r\n");
    return page.Done();
}
