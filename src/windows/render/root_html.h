#pragma once
// Folder pages: a template of HTML with record placeholders and action markers made into
// a page in a web view. A click on an action link writes the action and its parameters into
// the page's hidden images, and the program's bridge, a script of a world of its own beside
// the page's, sends the link's command to a command address that only the page built here
// may send while the view still shows it. The page's own scripts never hold the bridge.
#include <QString>

#include <array>
#include <deque>
#include <vector>

namespace ui {
class WebView;
}
struct ActionContext;
struct RecordData;

void BuildRootHtml(ui::WebView& browser, const QString& templateText, const ActionContext* context);
// A form element's page, filled once for its own record; nothing reads its links.
void BuildRootHtmlForRecord(ui::WebView& browser, const QString& templateText, RecordData& record);

// One click or double-click part of a marker: the action name and three parameters.
struct HtmlLinkPart {
    QString Name;
    std::array<QString, 3> Params;
};
HtmlLinkPart ParseLinkPart(const QString& part);
// The handler script of a part (a script string for each value).
QString BuildLinkHandler(const QString& part);
// A text as the inside of a script string between apostrophes, inside an HTML attribute
// between double quotes.
QString ScriptStringText(const QString& text);

// The page for a template: markers are found in the template before anything is filled,
// the text around them is filled for the record with its values escaped as text, the
// placeholders of marker parameters are filled on their own and escaped as script strings;
// the hidden images come last.
QString BuildRootHtmlText(const QString& templateText, RecordData& record, const ActionContext* context,
                          const QString& token);
// The bridge script of that page: the page's links by number, each sent with the token for
// a click of the user's only.
QString BuildRootHtmlBridge(const QString& templateText, RecordData& record, const ActionContext* context,
                            const QString& token);

// A command a page sent: the action (trimmed, lower case) and its parameters.
struct RootHtmlCommand {
    QString Action;
    std::array<QString, 3> Params;
};

// What the bridge keeps of one web view: the token of the page built last and whether the
// view still shows it; the commands that came and wait for the main window's timer.
struct RootHtmlPage {
    ui::WebView* Browser = nullptr;
    QString Token;
    bool Shown = false;
    std::deque<RootHtmlCommand> Pending;
};
// The state of a browser (made on first use).
RootHtmlPage& RootHtmlPageOf(ui::WebView& browser);
void ResetRootHtmlPages();
// The address a page's link asks the program with; a navigation to it never loads anything.
inline constexpr const char* kRootHtmlCommandHost = "zym-page.invalid";
// Handles a navigation of the browser's main frame: a command address is never loaded, and
// runs only when it carries the token of the page built here and the view still shows
// that page; any other address leaves the page. True when the navigation is cancelled.
bool RootHtmlNavigation(ui::WebView& browser, const QString& url);
// The next command waiting for the browser; false when there is none.
bool TakeRootHtmlCommand(ui::WebView& browser, RootHtmlCommand& command);
