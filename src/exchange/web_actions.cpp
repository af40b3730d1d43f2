/*
 * Runs the web actions of scripts: it expands the templates in the parameters, sends the request,
 * then stores or imports the answer. One action code returns early with its answer; the others
 * share one fetch and part only at the end.
 */
#include "exchange/web_actions.h"

#include "actions/action_executor.h"
#include "common/strip_tags.h"
#include "data/template_fill.h"
#include "exchange/import_sources.h"
#include "exchange/parse_templates.h"

namespace {

// Option parameters count by their first three characters only.
bool Begins(const QString& par, const char* option)
{
    return par.left(3) == QLatin1String(option);
}

QString Expanded(ArmCall& call, size_t index, FilledPart part)
{
    return FillPartsTemplate(call.Pars[index], call.Rec, &call.Ctx, part);
}

}  // namespace

void RunWebActions(ArmCall& call)
{
    if (call.Code == QLatin1String("http_request")) {
        call.Result = HttpImportRequest(Expanded(call, 0, FilledPart::Address), true,
                                        Expanded(call, 1, FilledPart::FormData));
        return;
    }
    // "get_web" and "import_web": a GET, on the browser route with "wb1".
    QString text =
        HttpImportRequest(Expanded(call, 0, FilledPart::Address), Begins(call.Pars[2], "wb1"), QString());
    // An empty answer imports nothing and leaves call.Result as it was.
    if (text.isEmpty())
        return;
    // Stripped before the branch, so an import also works on the plain text.
    if (Begins(call.Pars[1], "txt"))
        text = StripTags(text);
    if (call.Code == QLatin1String("import_web"))
        ParseTextAuto(text, call.Rec);
    else
        call.Result = text;
}
