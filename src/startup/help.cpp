#include "startup/help.h"

#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QDesktopServices>
#include <QFileInfo>

#include "platform/vb/module_reset.h"

#include "common/number_text_helpers.h"

namespace {
std::function<bool(const QUrl&)> SystemOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
void ResetOpenUrlCall()
{
    OpenUrlCall() = SystemOpener();
}
}  // namespace

std::function<bool(const QUrl& url)>& OpenUrlCall()
{
    static std::function<bool(const QUrl&)> call = SystemOpener();
    return call;
}

QString HelpFolder()
{
    return Globals().AppPath + QStringLiteral("help/");
}

bool OpenHelpPage(const QString& page)
{
    // A topic names a page inside the help folder, never a path out of it; an anchor stays.
    const QString name = QFileInfo(page.section(QLatin1Char('#'), 0, 0)).fileName();
    QString path = HelpFolder() + name;
    if (name.isEmpty() || !QFileInfo(path).isFile())
        path = HelpFolder() + QStringLiteral("index.html");
    if (!QFileInfo(path).isFile()) {
        ShowMessage(ReplaceStar(GetText(4945, 0), HelpFolder()), kMsgInformation, QString());
        return false;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (path.endsWith(name) && page.contains(QLatin1Char('#')))
        url.setFragment(page.section(QLatin1Char('#'), 1));
    if (OpenUrlCall()(url))
        return true;
    ReportEvent(ReplaceStar(GetText(4947, 0), path), QStringLiteral("warning"));
    return false;
}

ZYM_REGISTER_RESET(kResetStartup, ResetOpenUrlCall)
