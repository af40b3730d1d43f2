#include "windows/render/root_html.h"
#include "startup/event_report.h"

#include "data/template_fill.h"
#include "engine/model/model_types.h"
#include "platform/ui/web_view.h"
#include "startup/globals.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <vector>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kOpen = QStringLiteral("<!");
const QString kClose = QStringLiteral("!>");

// A deque: the states handed out stay where they are as others are added.
std::deque<RootHtmlPage>& Pages()
{
    static std::deque<RootHtmlPage> pages;
    return pages;
}

QString HandlerScript(const HtmlLinkPart& p)
{
    QString script = QStringLiteral("zymact.alt='") + ScriptStringText(p.Name) + QStringLiteral("'; ");
    for (int i = 0; i < 3; ++i)
        script += QStringLiteral("zympar") + QString::number(i + 1) + QStringLiteral(".alt='") +
                  ScriptStringText(p.Params[static_cast<size_t>(i)]) + QStringLiteral("'; ");
    return script + QStringLiteral("zymSend(); return false;");
}

QString NewToken()
{
    QString token;
    for (int i = 0; i < 4; ++i)
        token +=
            QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, QLatin1Char('0'));
    return token;
}

// The hidden images the links write. The page's own function that the links call hands
// nothing on: the program's bridge lives in a script world of its own beside the page.
QString PageTail()
{
    return QStringLiteral("<img name='zymact'  id='zymact'  src='' width='1' height='1' alt='' border=0>"
                          "<img name='zympar1' id='zympar1' src='' width='1' height='1' alt='' border=0>"
                          "<img name='zympar2' id='zympar2' src='' width='1' height='1' alt='' border=0>"
                          "<img name='zympar3' id='zympar3' src='' width='1' height='1' alt='' border=0>"
                          "<script>function zymSend(){}</script>");
}

QJsonArray PartJson(const HtmlLinkPart& part)
{
    QJsonArray a;
    a.append(part.Name);
    for (const QString& p : part.Params)
        a.append(p);
    return a;
}

// The bridge: it knows the page's links by their numbers and the token, and it sends a
// link's command only for a click the user made on it. Scripts of the page cannot reach it,
// and a click they fake (not trusted) sends nothing.
QString BridgeScript(const std::vector<std::array<HtmlLinkPart, 2>>& links, const QString& token)
{
    QJsonArray table;
    for (const auto& [click, dbl] : links)
        table.append(QJsonArray{PartJson(click), PartJson(dbl)});
    const QString json = QString::fromUtf8(QJsonDocument(table).toJson(QJsonDocument::Compact));
    return QStringLiteral(
               "(function(){var links=%1;var base='https://%2/%3';"
               "function send(p){if(!p||!p[0])return;var e=encodeURIComponent;"
               "window.location.href=base+'?a='+e(p[0])+'&p1='+e(p[1])+'&p2='+e(p[2])+'&p3='+e(p[3]);}"
               "function on(kind){return function(ev){if(!ev.isTrusted)return;"
               "var t=ev.target&&ev.target.closest?ev.target.closest('a[data-zym]'):null;if(!t)return;"
               "var l=links[parseInt(t.getAttribute('data-zym'),10)];if(l)send(l[kind]);};}"
               "document.addEventListener('click',on(0),true);"
               "document.addEventListener('dblclick',on(1),true);"
               // A folder page takes no keys, and its context menu is the double click of the
               // link under the pointer, else of the focused one.
               "document.addEventListener('keydown',function(ev){ev.preventDefault();ev.stopPropagation();},"
               "true);"
               "document.addEventListener('keypress',function(ev){ev.preventDefault();ev.stopPropagation();},"
               "true);"
               "document.addEventListener('contextmenu',function(ev){ev.preventDefault();if(!ev.isTrusted)"
               "return;"
               "var pick=function(e){return e&&e.closest?e.closest('a[data-zym]'):null;};"
               "var t=pick(ev.target)||pick(document.activeElement);if(!t)return;"
               "var l=links[parseInt(t.getAttribute('data-zym'),10)];if(l)send(l[1]);},true);"
               "window.zymBridgeReady=true;})();")
        .arg(json, QLatin1String(kRootHtmlCommandHost), token);
}

// One marker's link tag from its text between "<!" and "!>"; parameters are filled for the
// record on their own, so that their values stay inside their script strings. The link
// carries its number among the page's links for the bridge.
QString LinkTag(const QString& inner, RecordData& record, const ActionContext* context, bool filesAsText,
                std::vector<std::array<HtmlLinkPart, 2>>& links)
{
    const auto part = [&](const QString& partText) {
        HtmlLinkPart p = ParseLinkPart(partText.trimmed());
        for (QString& v : p.Params)
            if (v.contains(QLatin1Char('[')))
                v = FillTemplateText(v, record, context, filesAsText);
        return p;
    };
    const qsizetype slash = inner.indexOf(QLatin1Char('/'));
    const HtmlLinkPart click = part(slash < 0 ? inner : inner.left(slash));
    const HtmlLinkPart dbl = slash < 0 ? HtmlLinkPart{} : part(inner.mid(slash + 1));
    const QString number = QString::number(links.size());
    links.push_back({click, dbl});
    return QStringLiteral("<a href=\"\"  onclick=\"") + HandlerScript(click) +
           QStringLiteral("\" ondblclick=\"") +
           (slash < 0 ? QStringLiteral("return false;") : HandlerScript(dbl)) +
           QStringLiteral("\" data-zym=\"") + number + QStringLiteral("\">");
}

struct BuiltPage {
    QString Page;
    QString Bridge;
};

BuiltPage BuildPage(const QString& templateText, RecordData& record, const ActionContext* context,
                    const QString& token, bool filesAsText)
{
    // The markers are taken from the template as written: a value filled in later can never
    // make one, and a marker's parameters are filled inside their own script strings. The
    // values in the page's text are escaped: a record's text shows as text, never as markup
    // or script of the page.
    BuiltPage built;
    std::vector<std::array<HtmlLinkPart, 2>> links;
    QString& page = built.Page;
    qsizetype p = 0;
    const auto fillText = [&](const QString& text) {
        if (!text.isEmpty())
            page += FillTemplateHtml(text, record, context, filesAsText);
    };
    for (;;) {
        const qsizetype a = templateText.indexOf(kOpen, p);
        const qsizetype b = a < 0 ? -1 : templateText.indexOf(kClose, a + kOpen.size());
        if (a < 0 || b < 0) {
            fillText(templateText.mid(p));
            break;
        }
        fillText(templateText.mid(p, a - p));
        page += LinkTag(templateText.mid(a + kOpen.size(), b - a - kOpen.size()), record, context,
                        filesAsText, links);
        p = b + kClose.size();
    }
    page += PageTail();
    if (!token.isEmpty())
        built.Bridge = BridgeScript(links, token);
    return built;
}

}  // namespace

QString ScriptStringText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\'':
            out += QStringLiteral("\\'");
            break;
        // Written as escapes so that the attribute around the script can neither end nor
        // have an entity turned into a quote.
        case '"':
            out += QStringLiteral("\\x22");
            break;
        case '&':
            out += QStringLiteral("\\x26");
            break;
        case '<':
            out += QStringLiteral("\\x3C");
            break;
        case '>':
            out += QStringLiteral("\\x3E");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case 0x2028:
            out += QStringLiteral("\\u2028");
            break;
        case 0x2029:
            out += QStringLiteral("\\u2029");
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

HtmlLinkPart ParseLinkPart(const QString& part)
{
    HtmlLinkPart result;
    const qsizetype brace = part.indexOf(QLatin1Char('{'));
    if (brace < 0) {
        result.Name = part.trimmed();
        return result;
    }
    result.Name = part.left(brace).trimmed();
    QString rest = part.mid(brace + 1);
    rest.replace(QStringLiteral("} "), QStringLiteral("}"));
    rest.replace(QStringLiteral(" {"), QStringLiteral("{"));
    QStringList pieces = rest.split(QStringLiteral("},{"));
    if (!pieces.isEmpty())
        pieces.last().chop(1);
    for (int i = 0; i < 3 && i < pieces.size(); ++i)
        result.Params[static_cast<size_t>(i)] = pieces[i];
    return result;
}

QString BuildLinkHandler(const QString& part)
{
    return HandlerScript(ParseLinkPart(part));
}

QString BuildRootHtmlText(const QString& templateText, RecordData& record, const ActionContext* context,
                          const QString& token)
{
    return BuildPage(templateText, record, context, token, true).Page;
}

QString BuildRootHtmlBridge(const QString& templateText, RecordData& record, const ActionContext* context,
                            const QString& token)
{
    return BuildPage(templateText, record, context, token, true).Bridge;
}

void BuildRootHtml(ui::WebView& browser, const QString& templateText, const ActionContext* context)
{
    RootHtmlPage& state = RootHtmlPageOf(browser);
    state.Token = NewToken();
    state.Pending.clear();
    const BuiltPage page = BuildPage(templateText, Model().RecordNow, context, state.Token, true);
    const QString engine = Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/empty.html");
    const QString blank =
        QFileInfo::exists(engine) ? engine : Globals().AppPath + QStringLiteral("Data/empty.html");
    state.Shown = true;
    try {
        browser.SetHtml(page.Page, QUrl::fromLocalFile(blank), page.Bridge);
    } catch (...) {
        // A browser that cannot take the page keeps what it showed.
        ReportCaughtError(QStringLiteral("root html"));
    }
}

void BuildRootHtmlForRecord(ui::WebView& browser, const QString& templateText, RecordData& record)
{
    // A form element's page: filled once, for its own record; its links lead nowhere.
    try {
        browser.SetHtml(BuildPage(templateText, record, nullptr, QString(), false).Page);
    } catch (...) {
        ReportCaughtError(QStringLiteral("root html"));
    }
}

RootHtmlPage& RootHtmlPageOf(ui::WebView& browser)
{
    for (RootHtmlPage& p : Pages())
        if (p.Browser == &browser)
            return p;
    Pages().push_back(RootHtmlPage{});
    Pages().back().Browser = &browser;
    return Pages().back();
}

void ResetRootHtmlPages()
{
    Pages().clear();
}

bool RootHtmlNavigation(ui::WebView& browser, const QString& address)
{
    RootHtmlPage& state = RootHtmlPageOf(browser);
    const QUrl url(address);
    if (url.host() == QLatin1String(kRootHtmlCommandHost)) {
        if (state.Shown && !state.Token.isEmpty() && url.path() == QLatin1Char('/') + state.Token) {
            const QUrlQuery query(url);
            RootHtmlCommand command;
            const auto value = [&](const char* key) {
                return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
            };
            command.Action = value("a").trimmed().toLower();
            command.Params = {value("p1"), value("p2"), value("p3")};
            if (!command.Action.isEmpty())
                state.Pending.push_back(command);
        }
        return true;
    }
    // The page built here is loaded as data; any other address leaves it.
    if (url.scheme() != QLatin1String("data"))
        state.Shown = false;
    return false;
}

bool TakeRootHtmlCommand(ui::WebView& browser, RootHtmlCommand& command)
{
    RootHtmlPage& state = RootHtmlPageOf(browser);
    if (state.Pending.empty())
        return false;
    command = state.Pending.front();
    state.Pending.pop_front();
    return true;
}
