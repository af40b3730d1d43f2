#include "exchange/import_sources.h"

#include "actions/action_executor.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/output_template.h"
#include "data/script_variables.h"
#include "data/template_fill.h"
#include "exchange/mail_import.h"
#include "exchange/import_windows.h"
#include "exchange/parse_templates.h"
#include "exchange/word_document.h"
#include "net/web_download.h"
#include "platform/vb/vb_codepage.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFileInfo>
#include <QUrl>

#include <cmath>

namespace {

enum SourceType {
    kSourceHandedIn = 0,
    kSourceWeb = 1,
    kSourceFile = 2,
    kSourceDocument = 3,
    kSourceMail = 4
};

void ReportFetchFailure(WebTextResult result, const QString& address)
{
    QString text;
    switch (result) {
    case WebTextResult::Ok:
        return;
    case WebTextResult::TimedOut:
        text = QStringLiteral("Import HTML Request Timeout: ") + address;
        break;
    case WebTextResult::BadAddress:
        text = ReplaceStar(GetText(3706, 0), address);
        break;
    case WebTextResult::TooLarge:
        text = ReplaceStar(GetText(3706, 2), address);
        break;
    case WebTextResult::BadRedirect:
        text = ReplaceStar(GetText(3706, 3), address);
        break;
    case WebTextResult::Failed:
        text = ReplaceStar(GetText(3706, 1), address);
        break;
    }
    ReportEvent(text, QStringLiteral("error"));
}

}  // namespace

QString NormalizeLineBreaks(const QString& text)
{
    static const QString kMarker = QStringLiteral("[*751*]");
    QString out = text;
    out.remove(QChar(7));
    ReplaceNoCase(out, QStringLiteral("\r\n"), kMarker);
    ReplaceNoCase(out, QStringLiteral("\n"), kMarker);
    ReplaceNoCase(out, QStringLiteral("\r"), kMarker);
    ReplaceNoCase(out, kMarker, QStringLiteral("\r\n"));
    return out;
}

QString PageBodyText(const QString& html)
{
    const qsizetype open = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return html;
    const qsizetype from = html.indexOf(QLatin1Char('>'), open);
    const qsizetype close = html.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
    if (from < 0 || close <= from)
        return from < 0 ? QString() : html.mid(from + 1);
    return html.mid(from + 1, close - from - 1);
}

QString HttpImportRequest(const QString& address, bool browser, const QString& formData)
{
    std::function<void(int)> waiting;
    if (browser)
        waiting = [](int elapsedMs) {
            StartupCalls().ShowProgress(QString::number(elapsedMs * 4 / 1000), QStringLiteral("..."), false);
        };
    else
        StartupCalls().ShowProgress(QStringLiteral("10"), address, false);
    // The form data alone is the body, in the ANSI code page; empty data is a plain GET.
    const QByteArray body = vb::ToAnsi(formData);
    const QByteArray* posted = browser && !formData.isEmpty() ? &body : nullptr;
    const WebTextLimits& limits = WebDownload().TextLimits;
    RenderedPage got;
    if (!browser)
        got.Page = FetchWebText(address, nullptr, limits, waiting);
    else if (WebTextAddress(address).isEmpty())
        got.Page.Result = WebTextResult::BadAddress;
    else
        got = ImportWindowCalls().FetchRenderedPage(WebTextAddress(address), posted, limits, waiting);
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    if (got.DownloadRefused)
        ReportEvent(ReplaceStar(GetText(8500, 0), address), got.Page.Result == WebTextResult::Ok
                                                                ? QStringLiteral("warning")
                                                                : QStringLiteral("error"));
    if (got.Page.Result != WebTextResult::Ok) {
        if (!got.DownloadRefused)
            ReportFetchFailure(got.Page.Result, address);
        return QString();
    }
    return got.Page.Text;
}

bool ImportSourceAllowed(int32_t sourceType, const QString& address)
{
    if (sourceType == kSourceWeb) {
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
    }
    if (sourceType == kSourceFile || sourceType == kSourceDocument) {
        if (address.contains(QStringLiteral("://")))
            return false;
        // isFile follows links and is false for devices, sockets and pipes.
        const QFileInfo info(address);
        return info.isFile();
    }
    return true;
}

QString GetImportSourceText(const QString& templateText, RecordData& record, ActionContext& context)
{
    const int32_t type = GetParLong(templateText, QStringLiteral("src_type"));
    QString address;
    if (GetParLong(templateText, QStringLiteral("src_ask")) != 0) {
        if (type == kSourceWeb) {
            bool ok = false;
            address = StartupCalls().InputText(GetText(3705, 0), QString(), false, ok);
            if (!ok)
                address.clear();
        } else if (type == kSourceFile || type == kSourceDocument) {
            address = StartupCalls().AskOpenFile(GetText(3705, type == kSourceFile ? 2 : 3), QString(), false,
                                                 QString());
            if (address == QLatin1String("cancel"))
                address.clear();
        }
    } else if (type == kSourceWeb) {
        address = FillPartsTemplate(GetPar(templateText, QStringLiteral("src_url")), record, &context,
                                    FilledPart::Address);
    } else {
        address = FillOutputTemplate(GetPar(templateText, QStringLiteral("src_url")), record, QString(),
                                     QString(), QString(), false, false, &context, true);
    }
    QString text;
    if (!address.isEmpty() && (type == kSourceFile || type == kSourceDocument)) {
        // A source filled from variables or fields must still be a plain file; web addresses
        // are held to http and https by the request itself.
        if (!ImportSourceAllowed(type, address)) {
            ReportEvent(GetText(3705, 4).replace(QStringLiteral("[*]"), address), QStringLiteral("warning"));
            return QString();
        }
        ReportEvent(QStringLiteral("Import source: ") + address, QStringLiteral("log"));
    }
    if (!address.isEmpty() || type == kSourceMail) {
        switch (type) {
        case kSourceWeb:
            text = HttpImportRequest(address, false, QString());
            break;
        case kSourceFile: {
            ActionParams pars;
            pars[0] = address;
            bool debug = false;
            text = ExecuteAction(QStringLiteral("readfile"), pars, record, nullptr, context, debug, true);
            break;
        }
        case kSourceDocument:
            text = ReadWordDocumentText(address);
            break;
        case kSourceMail:
            text = ImportOutlookMails(record, context, templateText, true);
            break;
        default:
            break;
        }
    }
    return NormalizeLineBreaks(text);
}

bool RunImportSource(ActionContext& context, RecordData& record, QString& templateText)
{
    if (GetParLong(templateText, QStringLiteral("src_type")) == kSourceMail) {
        ImportOutlookMails(record, context, templateText, false);
        return false;
    }
    QString text = GetImportSourceText(templateText, record, context);
    return RunParseTemplate(text, record, templateText, context);
}
