// The connect wizard: its rules, and the page of the wizard window that connects to a shared
// database.
#include "windows/dialogs/wizard/wizard_connect.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/recent_files.h"
#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_new_database.h"
#include "windows/startup/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>

// The value goes through a double first, so that the range can be tested before the conversion.
int32_t PortFromText(const QString& text)
{
    const double v = std::round(ValD(text));
    // Converting a double outside the int32_t range is undefined in C++, so it has to be caught
    // here. "3000000000" is above 2147483647 and gives 0, and so does an infinite or NaN value.
    if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(v);
}

NetworkLink ParseNetworkLink(const QString& line)
{
    // An early return hands this back as it stands, with Valid false and both texts empty. Callers
    // have to look at Valid before they use them.
    NetworkLink link;
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() < 3)
        return link;
    link.Valid = true;
    link.Address = fields[1];
    const int32_t port = PortFromText(fields[2]);
    // "network|host|7000" gives "7000", while "network|host|0" gives "6420". Fields after the
    // third are ignored.
    link.Port = QString::number(port == 0 ? kDefaultNetPort : port);
    return link;
}

// The port is written as PortFromText reads it, not as typed. A text that is no number is stored
// as 0, which ParseNetworkLink turns into the default port when the link is read.
QString NetworkLinkLine(const QString& address, const QString& portText)
{
    return QStringLiteral("network|") + address + QLatin1Char('|') + QString::number(PortFromText(portText)) +
           QStringLiteral("\r\n");
}

QStringList RememberedNetAddresses(const NetOptions& net)
{
    QStringList list;
    // The count comes from the options, so it is forced into 0 to kNetAddressesKept before it
    // limits the index below.
    const int n = std::clamp<int>(net.NetAddressCount, 0, kNetAddressesKept);
    for (int i = 0; i < n; ++i)
        list << net.NetAddresses[static_cast<size_t>(i)];
    return list;
}

void RememberNetAddress(NetOptions& net, const QString& address)
{
    QStringList list = RememberedNetAddresses(net);
    // Removing before prepending keeps an address in the list once: with A, B, C stored,
    // remembering C gives C, A, B. The comparison is exact, so a different case counts as another
    // address.
    list.removeAll(address);
    list.prepend(address);
    while (list.size() > kNetAddressesKept)
        list.removeLast();
    // The loop covers every slot of the array, not just the list's length, so that slots past the
    // end are emptied and keep no old address.
    for (size_t i = 0; i < net.NetAddresses.size(); ++i)
        net.NetAddresses[i] =
            static_cast<qsizetype>(i) < list.size() ? list[static_cast<qsizetype>(i)] : QString();
    net.NetAddressCount = static_cast<int16_t>(list.size());
}

// --- the page ---

void WizardForm::SetNetAddressList()
{
    const QStringList list = RememberedNetAddresses(OptionsModule().Net);
    netCCombo0.Clear();
    for (const QString& a : list)
        netCCombo0.AddItem(a);
    netCCombo0.SetText(list.isEmpty() ? QString() : list.first());
}

void WizardForm::SetUpConnect()
{
    // Has to come first: on the first use it sets the combo styles and fills the port list that
    // the texts below go into.
    PrepareNetPages();
    NetCText1.SetText(OptionsModule().Net.NetUser);
    SetNetAddressList();
    // WizPic's Tag carries the link line. When it is empty, the page waits for the user's own
    // input.
    const QString line = WizPic.Tag();
    if (line.isEmpty())
        return;
    // A file named the server: a password typed for another server is never sent to it.
    NetCText0.SetText(QString());
    const NetworkLink link = ParseNetworkLink(line);
    if (!link.Valid)
        return;
    netCCombo0.SetText(link.Address);
    netCCombo1.SetText(link.Port);
    // Makes Form_Activate press Finish, so a valid link connects without a click. actText_Change
    // clears the flag before it calls this method, so setting it here lasts.
    AutoFinish = true;
}

bool WizardForm::FinishConnect()
{
    const QString address = netCCombo0.Text();
    NetOptions& net = OptionsModule().Net;
    // Address and user name are remembered before the attempt, so a failed connection keeps them
    // for the next try.
    RememberNetAddress(net, address);
    net.NetUser = NetCText1.Text();
    SetNetAddressList();
    netCCombo0.SetText(address);
    // Disabled before DoEvents below, which handles waiting input and could otherwise deliver a
    // second click on Finish.
    FinButt.SetEnabled(false);
    NetCLogLab.SetCaption(GetText(2550, 0));
    NetCLogLab.SetVisible(true);
    Refresh();
    // Lets the window paint the message before ConnectToServer takes over the thread.
    ui::DoEvents();
    const int32_t port = PortFromText(netCCombo1.Text());
    const bool connected = ConnectToServer(address, port, NetCText1.Text(), NetCText0.Text(), false);
    NetCLogLab.SetVisible(false);
    FinButt.SetEnabled(true);
    if (!connected)
        return false;
    // The recent entry joins address and port with a double colon, as in "host::6420".
    AddRecentFile(address + QStringLiteral("::") + QString::number(port));
    Hide();
    Globals().ActivateMainPending = true;
    return true;
}

void WizardForm::netSaveButt_Click()
{
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                              .filePath(QStringLiteral("Remote DB"));
    const QString path = AskSaveFile(Globals().OpenFileFilter, GetText(1866, 2), start, false);
    if (path.isEmpty() || path == QLatin1String("cancel"))
        return;
    // Writing the link over the open database would lose it while it is still in use.
    if (IsOpenDatabaseFile(path)) {
        ShowMessage(ReplaceStar(GetText(1864, 2), path), kMsgExclamation);
        return;
    }
    QFile file(path);
    const QByteArray line = NetworkLinkLine(netCCombo0.Text(), netCCombo1.Text()).toUtf8();
    // A short write counts as a failure, and flush brings out a disk error here, before the
    // success message could be shown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(line) != line.size() ||
        !file.flush()) {
        ShowMessage(ReplaceStar(GetText(1864, 0), path), kMsgExclamation);
        return;
    }
    file.close();
    ShowMessage(GetText(1857, 3), kMsgInformation);
}

void WizardForm::NetCHelpLab_Click()
{
    WizardWindowHooks().ShowHelp(QStringLiteral("net.htm"));
}
