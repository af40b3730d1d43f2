#include "windows/net/net_form.h"

#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "common/param_string.h"
#include "engine/engine_notices.h"
#include "engine/users/help_access.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "grids/list_grids.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "net/mail_queue.h"
#include "net/mail_send.h"
#include "net/net_clients.h"
#include "net/sharing.h"
#include "net/web_download.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QClipboard>
#include <QTime>

#include <deque>
#include <utility>

namespace {

// Not destroyed at exit: by then the application that its widgets need is gone.
NetForm*& Slot()
{
    static NetForm* form = nullptr;
    return form;
}

// Lines reported before the window is made: building it for a line would put its widgets on
// the start path. They enter its log, with the time they came, when it is made.
struct EarlyLine {
    QTime At;
    QString Text;
    QString Kind;
};
std::deque<EarlyLine>& EarlyLines()
{
    static std::deque<EarlyLine> lines;
    return lines;
}

QString Trimmed(QString t)
{
    t = t.trimmed();
    while (!t.isEmpty() && (t.front() == QLatin1Char('\r') || t.front() == QLatin1Char('\n')))
        t.remove(0, 1);
    while (!t.isEmpty() && (t.back() == QLatin1Char('\r') || t.back() == QLatin1Char('\n')))
        t.chop(1);
    return t.trimmed();
}

// The user and group names of a client; "???" until its user logged in.
void ClientNames(const ClientInfo& c, QString& user, QString& group)
{
    user = group = QStringLiteral("???");
    const ModelState& m = Model();
    if (c.UserIndex < 0 || c.UserIndex >= m.UserCount || c.UserIndex >= static_cast<int>(m.Users.size()))
        return;
    const UserDef& u = m.Users[static_cast<size_t>(c.UserIndex)];
    user = u.Login;
    if (u.GroupIndex >= 0 && u.GroupIndex < static_cast<int>(m.Groups.size()))
        group = m.Groups[static_cast<size_t>(u.GroupIndex)].Name;
}

}  // namespace

NetForm::NetForm() : ui::Window(QStringLiteral("NetForm"))
{
    SetCaption(GetText(2120, 2));
    CopyButt.SetCaption(GetText(2121, 0));
    CancelButt.SetCaption(GetText(8, 0));
    HelpButt.SetCaption(GetText(5, 0));
    PrepareListGrid(logList, 1.3f);
    // Lines are copied several at a time.
    logList.SetSelectionMode(ui::sgSelectMultiRows);
    logList.AddColumn(QStringLiteral("Time"), GetText(2124, 0));
    logList.AddColumn(QStringLiteral("Type"), GetText(2124, 1));
    logList.AddColumn(QStringLiteral("Desc"), GetText(2124, 2));
    for (int number : {1, 2}) {
        auto column = logList.Column(number);
        column.Width = 1200;
        logList.SetColumn(number, column);
    }
    InitListGrid(cList2, 1.3f, QStringLiteral("clist"));
    CList.SetView(3);
    for (int i = 0; i <= 4; ++i)
        CList.AddColumn(GetText(1856, i), i == 0 ? 1800 : 1400);
    ALogText.SetMultiLine(true);
    ALogText.SetScrollBars(3);
    ALogText.SetLocked(true);
    TabStrip1.Click = [this] { TabStrip1_Click(); };
    CopyButt.Click = [this] { CopyButt_Click(); };
    ALogButt.Click = [this] { ALogButt_Click(); };
    CancelButt.Click = [this] { Hide(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("net.htm")); };
    Move(1200, 1200, 9000, 6000);
    SetNetTabs();
    TabStrip1.SetSelectedItem(1);
    TabStrip1_Click();
}

void NetForm::SetNetTabs()
{
    TabStrip1.Clear();
    TabStrip1.Add(0, QStringLiteral("log"), GetText(2122, 0));
    if (Model().NetMode != kNetClient && Product().ShareAllowed)
        TabStrip1.Add(0, QStringLiteral("clist"), GetText(1854, 1));
    if (Model().NetMode != kNetClient)
        TabStrip1.Add(0, QStringLiteral("alog"), GetText(6200, 0));
    if (Mails.HasMails())
        TabStrip1.Add(0, QStringLiteral("mails"), GetText(7604, 4));
    ALogButt.SetCaption(GetText(6210, 0));
    UpdateClientsList(false);
}

void NetForm::TabStrip1_Click()
{
    const int at = TabStrip1.SelectedItem();
    const QString key = at > 0 ? TabStrip1.Key(at) : QStringLiteral("log");
    ClientsFrame.SetVisible(key == QLatin1String("clist"));
    LogFrame.SetVisible(key == QLatin1String("log"));
    ALogFrame.SetVisible(key == QLatin1String("alog"));
    Mails.MailsFrame.SetVisible(key == QLatin1String("mails"));
    aLogTextRefresh();
}

void NetForm::MailQueueChanged()
{
    Mails.Refresh();
    if ((TabStrip1.IndexOf(QStringLiteral("mails")) > 0) == Mails.HasMails())
        return;
    const int at = TabStrip1.SelectedItem();
    const QString key = at > 0 ? TabStrip1.Key(at) : QString();
    SetNetTabs();
    const int again = TabStrip1.IndexOf(key);
    TabStrip1.SetSelectedItem(again > 0 ? again : 1);
    TabStrip1_Click();
}

void NetForm::AddLine(const QString& text, const QString& type)
{
    AddLineAt(QTime::currentTime(), text, type);
}

void NetForm::AddLineAt(const QTime& at, const QString& text, const QString& type)
{
    QString t = Trimmed(text);
    if (t.isEmpty())
        return;
    if (t.size() > kNetLogTextChars)
        t = t.left(kNetLogTextChars) + QStringLiteral("...");
    const QString kind = type.trimmed().toLower();
    // The oldest rows go first; the log file keeps every line.
    while (logList.RowCount() >= kNetLogRows)
        logList.RemoveRow(logList.RowAt(logList.HeaderRows()).index);
    const QChar sep(8);
    const int row =
        logList.AddRow(at.toString(QStringLiteral("HH:mm:ss")) + sep + kind + sep + t, QString(sep));
    if (kind.contains(QLatin1String("error")))
        logList.SetRowForeColor(row, static_cast<ui::Color>(0x0000FF));
    logList.SetCurrentRow(row);
}

void NetForm::UpdateClientsList(bool skip)
{
    if (skip)
        return;
    cList2.RemoveAllRows();
    CList.Clear();
    const ClientTableState& t = NetClients();
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i) {
        const ClientInfo& c = t.Clients[static_cast<size_t>(i)];
        QString user, group;
        ClientNames(c, user, group);
        const QString key = QStringLiteral("clie") + QString::number(c.ID);
        ui::ListItem* item = CList.Add(0, key, user);
        item->SetSubItem(1, group);
        item->SetSubItem(2, c.ConnectedAt);
        item->SetSubItem(3, c.LastMessageAt);
        item->SetSubItem(4, QString::number(c.MessageCount));
        AddListGridItem(cList2, key, user, QStringLiteral("act_net"),
                        group + QStringLiteral("\r\n") + c.ConnectedAt + QStringLiteral("\r\n") +
                            c.LastMessageAt + QStringLiteral("\r\n") + QString::number(c.MessageCount));
    }
}

void NetForm::aLogTextRefresh()
{
    ALogText.SetText(GetPar(Model().DatabaseNow.Params, QStringLiteral("alog")));
}

void NetForm::ALogButt_Click()
{
    if (ShowMessage(GetText(6210, 1), kMsgYesNoCancel | kMsgQuestion) != kMsgYes)
        return;
    SetPar(Model().DatabaseNow.Params, QStringLiteral("alog"), QString());
    aLogTextRefresh();
}

void NetForm::WB1_Navigate(const QString& address, const QByteArray* post)
{
    WB1Tag.clear();
    m_pageHtml.clear();
    const WebTextAnswer page =
        FetchWebText(address, post, WebDownload().TextLimits, [](int) { ui::DoEvents(); });
    if (page.Result != WebTextResult::Ok)
        return;
    m_pageHtml = page.Text;
    WB1_DocumentComplete();
}

void NetForm::WB1_DocumentComplete()
{
    WB1Tag = QStringLiteral("complete");
}

QString NetForm::wbHTML() const
{
    const qsizetype open = m_pageHtml.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return QString();
    const qsizetype from = m_pageHtml.indexOf(u'>', open);
    if (from < 0)
        return QString();
    const qsizetype close = m_pageHtml.indexOf(QLatin1String("</body"), from, Qt::CaseInsensitive);
    return close < 0 ? m_pageHtml.mid(from + 1) : m_pageHtml.mid(from + 1, close - from - 1);
}

void NetForm::CopyButt_Click()
{
    QString out;
    for (const auto& [first, last] : logList.SelectedRanges())
        for (int p = first; p <= last; ++p)
            out += QStringLiteral(">") + logList.CellText(p, 1) + QLatin1Char(' ') + logList.CellText(p, 2) +
                   QLatin1Char(' ') + logList.CellText(p, 3) + QStringLiteral("\r\n");
    QApplication::clipboard()->setText(out);
    QApplication::beep();
}

void NetForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode == 0) {
        cancel = 1;
        Hide();
    }
}

void NetForm::Form_Resize()
{
    LayOut();
}

void NetForm::LayOut()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    if (w < 2000 || h < 2000)
        return;
    // The tabs on top, the page of the chosen one below them, the buttons at the foot.
    TabStrip1.Move(60, 60, w - 120, 390);
    const double fw = w - 120;
    const double fh = h - 1080;
    for (ui::Frame* f : {&LogFrame, &ClientsFrame, &ALogFrame})
        f->Move(60, 480, fw, fh);
    logList.Move(0, 0, fw, fh - 480);
    CopyButt.Move(0, fh - 420, 1500, 375);
    CList.Move(0, 0, fw, fh / 2 - 60);
    cList2.Move(0, fh / 2, fw, fh / 2);
    ALogText.Move(0, 0, fw, fh - 480);
    ALogButt.Move(0, fh - 420, 2600, 375);
    Mails.LayOut(60, 480, fw, fh);
    CancelButt.Move(w - 3300, h - 480, 1500, 375);
    HelpButt.Move(w - 1680, h - 480, 1500, 375);
}

NetForm& NetWindow()
{
    if (!Slot()) {
        Slot() = new NetForm;
        for (const EarlyLine& line : std::exchange(EarlyLines(), {}))
            Slot()->AddLineAt(line.At, line.Text, line.Kind);
    }
    return *Slot();
}

bool NetWindowLoaded()
{
    return Slot() != nullptr;
}

void DiscardNetForm()
{
    delete std::exchange(Slot(), nullptr);
    EarlyLines().clear();
}
ZYM_REGISTER_RESET(kResetWindows, DiscardNetForm)

void InstallNetWindows()
{
    // Where no window can be made (a program without widgets) the lines go where they went.
    InstallEventLineSink([before = InstalledEventHooks().AddLine](const QString& text, const QString& kind) {
        if (NetWindowLoaded()) {
            NetWindow().AddLine(text, kind);
        } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            std::deque<EarlyLine>& early = EarlyLines();
            early.push_back({QTime::currentTime(), text, kind});
            while (early.size() > static_cast<size_t>(kNetLogRows))
                early.pop_front();
        } else if (before) {
            before(text, kind);
        }
    });
    LauncherHooks l = LauncherCalls();
    l.ShowNetForm = [] {
        NetForm& f = NetWindow();
        f.SetNetTabs();
        f.Show();
    };
    InstallLauncherHooks(l);
    ActionHooks a = ActionCalls();
    a.FtpUpload = [](const QString& target, const QString& login, const QString& password,
                     const QStringList& paths) {
        return FTPUploadFiles(target, login, password, static_cast<int32_t>(paths.size()), paths);
    };
    a.FtpDelete = FTPDeleteFile;
    a.ResendFailedMails = [] { NetWindow().Mails.ResendEmails(true); };
    a.DistListAddresses = [](const QString& title) {
        return OutlookGetDistListContacts(OutlookDistList(title));
    };
    InstallActionHooks(a);
    MailHooks m = MailCalls();
    m.ChooseEntries = [](const QStringList& names, const QStringList& keys, const QStringList& icons,
                         bool multiple, const QString& preselect, const QString& title, bool& cancelled) {
        // A check list is told by its names, each led by character 8 and its tick.
        QStringList shown = names;
        if (multiple)
            for (QString& name : shown)
                name = QChar(8) + QStringLiteral("0") + name;
        QStringList chooserKeys = keys;
        SetChooserCancelMark(QString());
        const QString chosen = ShowFieldChooser(shown, chooserKeys, icons, static_cast<int>(keys.size()),
                                                preselect, title, QString());
        cancelled = ChooserCancelMark() == u"1";
        return cancelled ? QString() : chosen;
    };
    InstallMailHooks(m);
    ClientListListeners().Subscribe([](bool skip) {
        if (NetWindowLoaded())
            NetWindow().UpdateClientsList(skip);
    });
    ActivityLogListeners().Subscribe([] {
        if (NetWindowLoaded())
            NetWindow().aLogTextRefresh();
    });
    MailQueueListeners().Subscribe([] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            NetWindow().MailQueueChanged();
    });
    // A copy that stands alone again has no network window to show.
    NetworkRoleListeners().Subscribe([] {
        if (NetWindowLoaded() && Model().NetMode == kNetStandAlone)
            NetWindow().Hide();
    });
}
