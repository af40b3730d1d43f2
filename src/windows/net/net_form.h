#pragma once
// The network window: the program's event log, the clients connected to a shared database
// and the database's activity log. Made on first use; closing it only hides it.
#include "windows/net/failed_mails.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>

// The rows the log keeps, and the characters of a text it shows (the log file keeps all).
inline constexpr int kNetLogRows = 5000;
inline constexpr int kNetLogTextChars = 4000;

class NetForm : public ui::Window {
public:
    NetForm();
    // Appends a line to the log; a text of blanks and line breaks only adds none.
    void AddLine(const QString& text, const QString& type);
    void AddLineAt(const QTime& at, const QString& text, const QString& type);
    // Rebuilds both lists of clients; with skip nothing changes.
    void UpdateClientsList(bool skip);
    void aLogTextRefresh();
    void SetNetTabs();
    void TabStrip1_Click();
    void CopyButt_Click();
    void ALogButt_Click();
    // The failed-mail page follows the queue; its tab is there while the queue holds a mail.
    void MailQueueChanged();
    // The hidden browser: loads the page at address (a form POST of post when given); its
    // tag reads "complete" once the page has loaded. No script of the page runs.
    void WB1_Navigate(const QString& address, const QByteArray* post = nullptr);
    void WB1_DocumentComplete();
    // The content of the loaded page's body; empty before a page, or for one without a body.
    QString wbHTML() const;
    QString WB1Tag;

    ui::TabStrip TabStrip1{this, "TabStrip1"};
    ui::Frame LogFrame{this, "LogFrame"};
    ui::Grid logList{&LogFrame, "logList"};
    ui::CommandButton CopyButt{&LogFrame, "CopyButt"};
    ui::Frame ClientsFrame{this, "ClientsFrame"};
    ui::ListView CList{&ClientsFrame, "CList"};
    ui::Grid cList2{&ClientsFrame, "cList2"};
    ui::Frame ALogFrame{this, "ALogFrame"};
    ui::TextBox ALogText{&ALogFrame, "ALogText"};
    ui::CommandButton ALogButt{&ALogFrame, "ALogButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    FailedMailsPage Mails{this};

protected:
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Resize() override;

private:
    void LayOut();
    QString m_pageHtml;
};

NetForm& NetWindow();
bool NetWindowLoaded();
// Removes it without further ado (a test's fresh start).
void DiscardNetForm();
// The window takes the event log, the lists, the launcher and the FTP of the actions (the
// program's installer).
void InstallNetWindows();

// FTP through the network window's client: uploads the files to target ("ftp://" host and
// folder), answering how many went; deletes one file there.
int32_t FTPUploadFiles(const QString& target, const QString& login, const QString& password, int32_t count,
                       const QStringList& paths);
void FTPDeleteFile(const QString& target, const QString& login, const QString& password, const QString& name);
// Multiplies the FTP waits (a test's server that never answers).
void SetFtpTimeScale(double scale);
