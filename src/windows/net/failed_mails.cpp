#include "windows/net/failed_mails.h"

#include "net/mail_queue.h"
#include "platform/ui/ui_core.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QSet>

namespace {

int32_t EntryOf(const ui::ListItem* item)
{
    return item->Key().mid(4).toInt();
}

}  // namespace

FailedMailsPage::FailedMailsPage(ui::Container* form)
    : MailsFrame(form, "MailsFrame"), PWFrame(form, "PWFrame")
{
    MailsList.SetView(3);
    MailsList.SetMultiSelect(true);
    const double widths[] = {1500, 1500, 1800, 1800, 600, 1500};
    for (int i = 0; i < 6; ++i)
        MailsList.AddColumn(GetText(7603, i), widths[i]);
    ResendAllButt.SetCaption(GetText(7604, 0));
    ResendButt.SetCaption(GetText(7604, 1));
    RemoveButt.SetCaption(GetText(7604, 2));
    PWLabel.SetCaption(GetText(7604, 3));
    PWFrame.SetVisible(false);
    ResendAllButt.Click = [this] { ResendEmails(true); };
    ResendButt.Click = [this] { ResendEmails(false); };
    RemoveButt.Click = [this] { RemoveButt_Click(); };
    Refresh();
}

bool FailedMailsPage::HasMails() const
{
    return MailsList.Count() > 0;
}

void FailedMailsPage::Refresh()
{
    QSet<QString> selected;
    for (int i = 1; i <= MailsList.Count(); ++i)
        if (MailsList.Item(i)->Selected())
            selected.insert(MailsList.Item(i)->Key());
    MailsList.Clear();
    for (const MailQueueEntry& e : MailQueue().Entries) {
        const QString key = QStringLiteral("mail") + QString::number(e.ID);
        ui::ListItem* item = MailsList.Add(0, key, e.Host);
        item->SetSubItem(1, e.FailedAt);
        item->SetSubItem(2, e.aTo);
        item->SetSubItem(3, e.Subj);
        item->SetSubItem(4, QString::number(e.Atts.size()));
        item->SetSubItem(5, e.LastError);
        if (selected.contains(key))
            item->SetSelected(true);
    }
    UpdateMailButts();
}

void FailedMailsPage::UpdateMailButts()
{
    const bool any = HasMails();
    ResendAllButt.SetEnabled(any);
    ResendButt.SetEnabled(any);
    RemoveButt.SetEnabled(any);
}

std::vector<int32_t> FailedMailsPage::ChosenFromLast(bool allFailed) const
{
    std::vector<int32_t> ids;
    for (int i = MailsList.Count(); i >= 1; --i) {
        const ui::ListItem* item = MailsList.Item(i);
        if (item->Selected() || (allFailed && !item->SubItem(5).isEmpty()))
            ids.push_back(EntryOf(item));
    }
    return ids;
}

void FailedMailsPage::ResendEmails(bool allFailed)
{
    // One resend at a time.
    if (PWFrame.Tag() == QLatin1String("1")) {
        QApplication::beep();
        return;
    }
    PWFrame.ZOrder(0);
    PWFrame.SetVisible(true);
    PWFrame.SetTag(QStringLiteral("1"));
    ResendMails(ChosenFromLast(allFailed));
    PWFrame.SetTag(QString());
    PWFrame.SetVisible(false);
    Refresh();
}

void FailedMailsPage::RemoveButt_Click()
{
    if (PWFrame.Tag() == QLatin1String("1")) {
        QApplication::beep();
        return;
    }
    for (const int32_t id : ChosenFromLast(false))
        RemoveMailMessage(id);
    Refresh();
}

void FailedMailsPage::LayOut(double left, double top, double width, double height)
{
    MailsFrame.Move(left, top, width, height);
    MailsList.Move(0, 0, width, height - 480);
    ResendAllButt.Move(0, height - 420, 1700, 375);
    ResendButt.Move(1800, height - 420, 2000, 375);
    RemoveButt.Move(3900, height - 420, 2900, 375);
    PWFrame.Move(left + width / 2 - 1500, top + height / 2 - 400, 3000, 800);
    PWLabel.Move(200, 250, 2600, 300);
}
