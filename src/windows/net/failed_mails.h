#pragma once
// The "mails" page of the network window: the mails the SMTP path could not send, to be sent
// again or removed.
#include "platform/ui/components.h"
#include "platform/ui/controls.h"

#include <cstdint>
#include <vector>

class FailedMailsPage {
public:
    explicit FailedMailsPage(ui::Container* form);
    // Lists the queue anew, keeping the selection.
    void Refresh();
    void UpdateMailButts();
    void ResendEmails(bool allFailed);
    void RemoveButt_Click();
    void LayOut(double left, double top, double width, double height);
    bool HasMails() const;

    ui::Frame MailsFrame;
    ui::ListView MailsList{&MailsFrame, "MailsList"};
    ui::CommandButton ResendAllButt{&MailsFrame, "ResendAllButt"};
    ui::CommandButton ResendButt{&MailsFrame, "ResendButt"};
    ui::CommandButton RemoveButt{&MailsFrame, "RemoveButt"};
    ui::Frame PWFrame;
    ui::Label PWLabel{&PWFrame, "PWLabel"};

private:
    // The entry numbers of the list's items from the last to the first, each when chosen.
    std::vector<int32_t> ChosenFromLast(bool allFailed) const;
};
