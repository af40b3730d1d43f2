// The share wizard: its rules, and the page of the wizard window that shares the open
// database.
#include "windows/dialogs/wizard/wizard_share.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/database/storage_doors.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/network_state.h"
#include "session/database_session.h"
#include "windows/dialogs/database/database_properties.h"
#include "net/net_clients.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "startup/file_paths.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_connect.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"

#include <QCoreApplication>
#include <QFileInfo>

// Splitting yields at least one part, so an empty string gives a single blank line under heading
// 1. "a| b" becomes two lines, "a" and "b", under heading 0.
ComputerAddressList ListComputerAddresses(const QString& joined)
{
    ComputerAddressList list;
    QStringList lines;
    for (const QString& a : joined.trimmed().split(QLatin1Char('|')))
        lines << a.trimmed();
    list.Lines = lines.join(QStringLiteral("\r\n"));
    list.Heading = GetText(1862, lines.size() > 1 ? 0 : 1);
    return list;
}

QString ShareBackupPath(const QString& databasePath)
{
    return MakeFreeFileName(InsertBeforeExtension(databasePath, QStringLiteral("_backup")));
}

QString MonitorProgramPath()
{
    return Globals().AppPath + Globals().EngineDir + QStringLiteral("zym_server_monitor");
}

// The port text goes through PortFromText first, so the monitor receives a plain number and not
// the characters typed on the page.
MonitorStart MakeMonitorStart(const QString& programPath, const QString& databasePath,
                              const QString& portText, const QString& userName)
{
    MonitorStart start;
    start.Program = MonitorProgramPath();
    start.Arguments = {programPath, databasePath, QString::number(PortFromText(portText))};
    start.Input = userName;
    return start;
}

// --- the page ---

namespace {

// PortFromText serves here only to read a number: a setting that reads as 0 leaves the box
// unticked, any other value ticks it. FinishShare stores "0" and "1".
int CheckValue(const QString& setting)
{
    return PortFromText(setting) == 0 ? ui::vbUnchecked : ui::vbChecked;
}

// Gives an empty login when the index points at no user. Both bounds are tested before the cast,
// since a negative index would turn into a huge unsigned one.
QString CurrentUserName()
{
    const ModelState& m = Model();
    if (m.UserIndexNow < 0 || m.UserIndexNow >= static_cast<int32_t>(m.Users.size()))
        return QString();
    return m.Users[static_cast<size_t>(m.UserIndexNow)].Login;
}

}  // namespace

// The two boxes start from the database's own settings, which FinishShare writes back under the
// same keys.
void WizardForm::SetUpShare()
{
    PrepareNetPages();
    const QString& pars = Model().DatabaseNow.Params;
    netSCheck0.SetValue(CheckValue(GetPar(pars, QStringLiteral("net_backup"))));
    netSCheck1.SetValue(CheckValue(GetPar(pars, QStringLiteral("net_monitor"))));
    // Sharing under the monitor is offered only where the monitor is.
    const bool monitor = QFileInfo::exists(MonitorProgramPath());
    // A saved net_monitor of "1" is overridden here when the program is absent, and finishing the
    // page then stores "0".
    if (!monitor)
        netSCheck1.SetValue(ui::vbUnchecked);
    netSCheck1.SetVisible(monitor);
    const ComputerAddressList addresses = ListComputerAddresses(WizardWindowHooks().ComputerAddresses());
    netSIPsLab0.SetCaption(addresses.Heading);
    netSIPsLab1.SetCaption(addresses.Lines);
}

// True means the wizard is done, false keeps the page open. The backup and the saved settings come
// first, then the database goes either to the monitor or to sharing from this program.
bool WizardForm::FinishShare()
{
    DatabaseDef& db = Model().DatabaseNow;
    const bool backup = netSCheck0.Value() == ui::vbChecked;
    const bool monitor = netSCheck1.Visible() && netSCheck1.Value() == ui::vbChecked;
    if (backup && IsNotNetworked(false)) {
        const QString target = ShareBackupPath(db.FilePath);
        const bool copied = CopyDatabaseFile(target, [](int32_t percent) {
            StartupCalls().ShowProgress(QString::number(percent), GetText(511, 2), false);
        });
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
        // A failed copy only warns; the settings are still saved and sharing goes on.
        if (!copied)
            ShowMessage(ReplaceStar(GetText(511, 3), target), kMsgExclamation);
    }
    SetPar(db.Params, QStringLiteral("net_backup"), backup ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(db.Params, QStringLiteral("net_monitor"), monitor ? QStringLiteral("1") : QStringLiteral("0"));
    // The settings are written while the database is still open, since the monitor branch closes
    // it. They therefore stay saved even when the user declines the question below.
    SaveHeadEl(db);
    if (monitor) {
        const QString question = ReplaceStar(GetText(4240, 0), QCoreApplication::applicationName());
        // No and Cancel both lead back to the page; only Yes goes on.
        if (ShowMessage(question, kMsgYesNoCancel + kMsgQuestion) != kMsgYes)
            return false;
        // The path is copied because db refers to the open database in the model, and the path is
        // needed again after that database has been closed.
        const QString path = db.FilePath;
        const MonitorStart start = MakeMonitorStart(QCoreApplication::applicationFilePath(), path,
                                                    netSPort.Text(), CurrentUserName());
        // A database that stays open is not handed over: the page stays.
        if (!WizardCalls().TryCloseDatabase())
            return false;
        // If the monitor does not start, the database just closed is opened again from the saved
        // path. The wizard still ends, without sharing.
        if (!WizardWindowHooks().StartDetached(start.Program, start.Arguments, start.Input)) {
            ShowMessage(GetText(1864, 1), kMsgExclamation);
            OpenDatabase(path, false, QString(), QString());
            Hide();
            return true;
        }
        Hide();
        WizardCalls().UnloadMainWindow();
        return true;
    }
    // The count starts from zero before sharing begins, so no clients of an earlier session are
    // carried over.
    NetClients().ClientCount = 0;
    Hide();
    ShareDatabase(PortFromText(netSPort.Text()));
    return true;
}

void WizardForm::NetSLinkLab_Click(int index)
{
    if (index == 0)
        ShowDBPropsWindow(1);
    else
        WizardWindowHooks().ShowHelp(QStringLiteral("net.htm"));
}
