#pragma once
// Folder pages: a template of HTML with record placeholders and action markers made into
// a page in a web view.
namespace ui {
class WebView;
}
class QString;
struct ActionContext;

void BuildRootHtml(ui::WebView& browser, const QString& templateText, const ActionContext* context);
