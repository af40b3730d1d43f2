/*
 * Lets another process drive the program's windows over the local socket named by the environment
 * variable ZYM_CONTROL. ReadCommands cuts the received bytes into lines, and Answer turns each
 * tab-separated line into one "ok" or "err" reply. Clicks, keys and menu choices are posted
 * through Act, so their reply says that the action was accepted, not that it has finished. Message
 * boxes and file dialogs take their answers from queues that earlier commands filled. All of this
 * shares the single ChannelState.
 */
#include "app/control_channel.h"

#include "engine/records/edit_locks.h"
#include "engine/database/database_close.h"
#include "engine/model/model_types.h"
#include "startup/globals.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <deque>
#include <functional>

namespace {

struct ChannelState {
    // Null until StartControlChannel begins to connect, and null again if that fails; qApp is its
    // parent and deletes it.
    QLocalSocket* Socket = nullptr;
    // Bytes not answered yet. The end may be half a line or half a UTF-8 character, so decoding
    // waits for the newline.
    QByteArray Pending;
    int Acting = 0;  // actions under way, the outermost first
    // One entry for each file dialog, oldest first: "cancel", or file paths joined by '|'.
    std::deque<QString> FileAnswers;
    // One entry for each message box, oldest first; a box that finds none takes its default
    // answer.
    std::deque<int> MessageAnswers;
    // Prompts gathered since the start. Reading them with "messages" does not clear them, so a
    // later read returns the earlier ones too.
    QStringList Messages;
};

ChannelState& Channel()
{
    static ChannelState state;
    return state;
}

// The tab is there even when the value is empty, so a reader can split at the first tab in every
// case.
QString Ok(const QString& value = QString())
{
    return QStringLiteral("ok\t") + value;
}

QString Err(const QString& why)
{
    return QStringLiteral("err\t") + why;
}

// Later, from the event loop: an action may open a modal window that runs its own loop.
void Act(std::function<void()> action)
{
    QTimer::singleShot(0, qApp, [action = std::move(action)] {
        // A count and not a flag, because a modal window's loop can start a second action inside
        // the first: it goes 1, 2, 1, 0, and the outer action still counts when the inner one
        // ends.
        ++Channel().Acting;
        action();
        --Channel().Acting;
    });
}

// A user does the next thing once the program took the last one, or in the modal window it
// opened. An action may wait in a loop of its own, as a keystroke waits for the server's
// lock: a command that came meanwhile would click or read in the middle of it.
bool HoldCommands()
{
    // An action that opened a modal window keeps Acting at 1 until the window closes. Commands
    // must pass then, or none could reach the window to close it.
    return Channel().Acting > 0 && QApplication::activeModalWidget() == nullptr;
}

ui::Control* FindNamedControl(ui::Window& w, const QString& name, const QString& index)
{
    // An empty index means a control outside an array and becomes -1; text that is not a number
    // becomes index 0.
    return w.FindControl(name, index.isEmpty() ? -1 : index.toInt());
}

bool Shown(const ui::Control& c)
{
    return c.Widget() && c.Widget()->isVisible();
}

// A control of another kind gives an empty string, which the reply cannot tell from an empty
// caption or text box.
QString ControlText(ui::Control& c)
{
    if (auto* t = dynamic_cast<ui::TextBox*>(&c))
        return t->Text();
    if (auto* l = dynamic_cast<ui::Label*>(&c))
        return l->Caption();
    if (auto* b = dynamic_cast<ui::ComboBox*>(&c))
        return b->Text();
    if (auto* b = dynamic_cast<ui::CommandButton*>(&c))
        return b->Caption();
    return QString();
}

// Whether the user may not change the control's value: locked, or not enabled, itself or
// the window around it (while the work is blocked).
bool ReadOnly(ui::Control& c)
{
    if (c.Widget() && !c.Widget()->isEnabled())
        return true;
    if (auto* t = dynamic_cast<ui::TextBox*>(&c))
        return t->Locked() || !c.Enabled();
    if (auto* b = dynamic_cast<ui::ComboBox*>(&c))
        return b->Locked() || !c.Enabled();
    return !c.Enabled();
}

// The menu item's action under the window's menu bar; its object name is its name and index.
QAction* FindMenuAction(ui::Window& w, const QString& name)
{
    if (!w.HasMenuBar())
        return nullptr;
    // findChildren searches recursively, so items in submenus are found too.
    for (QAction* a : w.MenuBar()->findChildren<QAction*>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Opens the menus above the item as the user does (their Click builds their items), then
// chooses it; an item the user cannot reach is left alone.
void ChooseMenu(QAction* item)
{
    std::vector<QMenu*> chain;
    // Climbs while the parent is a QMenu, so it stops at the menu bar. Inserting in front puts the
    // outermost menu first: an item in Export under File gives File, Export.
    for (QObject* p = item->parent(); auto* m = qobject_cast<QMenu*>(p); p = p->parent())
        chain.insert(chain.begin(), m);
    for (QMenu* m : chain) {
        if (!m->menuAction()->isEnabled())
            return;
        // The signal lets handlers fill or change the menu without showing it. The item's own
        // state is therefore tested only after the loop, when each menu above it has been
        // prepared.
        emit m->aboutToShow();
    }
    if (item->isEnabled() && item->isVisible())
        item->trigger();
}

// Cells are joined by '|' and rows by tabs. Grid positions and combo box entries count from 0, but
// list view items and grid columns from 1. A list view with 3 columns gives Text, SubItem(1),
// SubItem(2). Other controls give an empty string.
QString ListRows(ui::Control& c)
{
    QStringList rows;
    if (auto* g = dynamic_cast<ui::Grid*>(&c)) {
        for (int p = 0; p < g->PositionCount(); ++p) {
            QStringList cells;
            for (int col = 1; col <= g->ColumnCount(); ++col)
                cells << g->CellText(p, col);
            rows << cells.join(QLatin1Char('|'));
        }
    } else if (auto* l = dynamic_cast<ui::ListView*>(&c)) {
        for (int i = 1; i <= l->Count(); ++i) {
            QStringList cells{l->Item(i)->Text()};
            for (int col = 1; col < l->ColumnCount(); ++col)
                cells << l->Item(i)->SubItem(col);
            rows << cells.join(QLatin1Char('|'));
        }
    } else if (auto* b = dynamic_cast<ui::ComboBox*>(&c)) {
        for (int i = 0; i < b->ListCount(); ++i)
            rows << b->List(i);
    }
    return rows.join(QLatin1Char('\t'));
}

// Hidden members are left out, so the indexes may have gaps: with 0 and 2 shown the result is
// "0=first", a tab, "2=third".
QString ArrayTexts(ui::Window& w, const QString& name)
{
    QStringList members;
    for (ui::Control* c : w.Controls())
        if (c->Name() == name && c->Index() >= 0 && Shown(*c))
            members << QString::number(c->Index()) + QLatin1Char('=') + ControlText(*c);
    return members.join(QLatin1Char('\t'));
}

// The order of the tests matters: verbs that need no window come first, then those that need only
// a window, then those that read a control, and last those that act on one. A new verb belongs
// after the lookups and checks it relies on.
QString Answer(const QStringList& f)
{
    const QString verb = f.value(0);
    // QStringList::value gives an empty string for a field that is not there, so a short command
    // cannot index past the end.
    const auto arg = [&f](int i) { return f.value(i); };
    if (verb == QLatin1String("file-answer")) {
        Channel().FileAnswers.push_back(arg(1));
        return Ok();
    }
    if (verb == QLatin1String("answer")) {
        Channel().MessageAnswers.push_back(arg(1).toInt());
        return Ok();
    }
    if (verb == QLatin1String("messages"))
        return Ok(Channel().Messages.join(QLatin1Char('\t')));
    if (verb == QLatin1String("state")) {
        const ModelState& m = Model();
        return Ok(OpenDatabasePath() + QLatin1Char('\t') + QString::number(m.RootNow.ID) + QLatin1Char('\t') +
                  QString::number(m.RecordNow.ID));
    }
    if (verb == QLatin1String("locks")) {
        const EditLockState& locks = EditLockModule();
        QStringList list;
        for (int32_t k = 0; k < locks.RecordLockCount && k < static_cast<int32_t>(locks.RecordLocks.size());
             ++k)
            list << QString::number(locks.RecordLocks[static_cast<size_t>(k)].RecordID) + QLatin1Char('=') +
                        QString::number(locks.RecordLocks[static_cast<size_t>(k)].OwnerID);
        return Ok(list.join(QLatin1Char('\t')));
    }
    // The missing window is not an error yet, because "visible" answers "0" for it just as for a
    // hidden one.
    ui::Window* w = ui::FindForm(arg(1));
    if (verb == QLatin1String("visible"))
        return Ok(w && w->Visible() ? QStringLiteral("1") : QStringLiteral("0"));
    if (!w)
        return Err(QStringLiteral("no window ") + arg(1));
    if (verb == QLatin1String("caption"))
        return Ok(w->Caption());
    if (verb == QLatin1String("capture")) {
        const QString path = uitest::CaptureTo(*w, arg(2));
        return path.isEmpty() ? Err(QStringLiteral("no picture")) : Ok(path);
    }
    if (verb == QLatin1String("close")) {
        Act([w] { uitest::CloseBox(*w); });
        return Ok();
    }
    if (verb == QLatin1String("menu")) {
        // Name and index are joined without a separator, as in the object name: "Sort" and "3"
        // look for "Sort3".
        QAction* a = FindMenuAction(*w, arg(2) + arg(3));
        if (!a)
            return Err(QStringLiteral("no menu ") + arg(2) + arg(3));
        // The menu may be rebuilt between the reply and the timer; QPointer turns null if the
        // action was deleted, and the choice is then dropped.
        Act([a = QPointer<QAction>(a)] {
            if (a)
                ChooseMenu(a);
        });
        return Ok();
    }
    if (verb == QLatin1String("array"))
        return Ok(ArrayTexts(*w, arg(2)));
    // For the other verbs field 3 is a node key, a tab key or a row number, so it must not be used
    // as a control index.
    const bool hasIndex = verb == QLatin1String("click") || verb == QLatin1String("text") ||
                          verb == QLatin1String("type") || verb == QLatin1String("key") ||
                          verb == QLatin1String("readonly");
    ui::Control* c = FindNamedControl(*w, arg(2), hasIndex ? arg(3) : QString());
    if (!c)
        return Err(QStringLiteral("no control ") + arg(2) + QLatin1Char(' ') + arg(3));
    if (verb == QLatin1String("text"))
        return Ok(ControlText(*c));
    if (verb == QLatin1String("rows"))
        return Ok(ListRows(*c));
    if (verb == QLatin1String("readonly"))
        return Ok(ReadOnly(*c) ? QStringLiteral("1") : QStringLiteral("0"));
    if (verb == QLatin1String("tree")) {
        auto* t = dynamic_cast<ui::TreeView*>(c);
        if (!t)
            return Err(QStringLiteral("not a tree"));
        QStringList nodes;
        for (ui::TreeNode* n : t->Nodes())
            nodes << n->Key() + QLatin1Char('=') + n->Text();
        return Ok(nodes.join(QLatin1Char('\t')));
    }
    // The reading verbs above also work on hidden or disabled controls; from here on the control
    // must be one the user could reach.
    if (!Shown(*c) || !c->Enabled())
        return Err(QStringLiteral("the user cannot reach ") + arg(2));
    if (verb == QLatin1String("click")) {
        Act([c] { uitest::Click(*c); });
        return Ok();
    }
    if (verb == QLatin1String("type")) {
        const QString text = arg(4);
        Act([c, text] {
            uitest::Focus(*c);
            // Puts the caret at the end so that typing appends: "ab" with "c" typed becomes "abc".
            if (auto* t = dynamic_cast<ui::TextBox*>(c))
                t->SetSelStart(static_cast<int>(t->Text().size()));
            uitest::Type(*c, text);
        });
        return Ok();
    }
    if (verb == QLatin1String("key")) {
        bool ok = false;
        // The ok flag tells a real 0 from text that is no number; the shift field below has no
        // such test, so a missing one counts as 0.
        const int code = arg(4).toInt(&ok);
        if (!ok)
            return Err(QStringLiteral("no key code ") + arg(4));
        Act([c, code, shift = arg(5).toInt()] {
            uitest::Focus(*c);
            uitest::PressKey(*c, code, shift);
        });
        return Ok();
    }
    if (verb == QLatin1String("node")) {
        auto* t = dynamic_cast<ui::TreeView*>(c);
        if (!t || !t->Node(arg(3)))
            return Err(QStringLiteral("no node ") + arg(3));
        Act([t, key = arg(3)] { uitest::ClickNode(*t, key); });
        return Ok();
    }
    if (verb == QLatin1String("tab")) {
        auto* t = dynamic_cast<ui::TabStrip*>(c);
        // A control that is no tab strip gives 0, so it ends in the same error as an unknown key.
        const int at = t ? t->IndexOf(arg(3)) : 0;
        if (at <= 0)
            return Err(QStringLiteral("no tab ") + arg(3));
        Act([t, at] { t->SetSelectedItem(at); });
        return Ok();
    }
    if (verb == QLatin1String("row")) {
        const int position = arg(3).toInt();
        if (auto* g = dynamic_cast<ui::Grid*>(c)) {
            Act([g, position] {
                // Where the user can click: the first column shown (the record list's first
                // columns hold its hidden keys).
                int column = 1;
                // With columns 1 and 2 of 4 hidden this stops at 3; if all are hidden it stops at
                // the last, never beyond ColumnCount.
                while (column < g->ColumnCount() && g->Column(column).Hidden)
                    ++column;
                uitest::ClickCell(*g, position, column);
            });
            return Ok();
        }
        if (auto* l = dynamic_cast<ui::ListView*>(c)) {
            // Rows in commands count from 0 for both kinds of list, list view items from 1: row 0
            // is item 1.
            Act([l, position] { uitest::ClickItem(*l, position + 1); });
            return Ok();
        }
        return Err(QStringLiteral("not a list"));
    }
    // Reached only when the window and control were found and the control can be used; otherwise a
    // misspelt verb gets one of the earlier errors.
    return Err(QStringLiteral("unknown command ") + verb);
}

void ReadCommands()
{
    ChannelState& s = Channel();
    s.Pending += s.Socket->readAll();
    if (HoldCommands()) {
        // The bytes have already left the socket, so readyRead will not announce them again; a
        // timer retries every 10 ms. Half a line needs no retry, since its remainder brings a new
        // signal.
        if (s.Pending.contains('\n'))
            QTimer::singleShot(10, s.Socket, ReadCommands);
        return;
    }
    for (qsizetype end = s.Pending.indexOf('\n'); end >= 0; end = s.Pending.indexOf('\n')) {
        const QString line = QString::fromUtf8(s.Pending.left(end));
        // Removed before it is answered, so a nested call of ReadCommands could not answer the
        // same line twice. From "a\nb\nc" the loop answers a and b and keeps c.
        s.Pending.remove(0, end + 1);
        s.Socket->write((AnswerControlCommand(line) + QLatin1Char('\n')).toUtf8());
        s.Socket->flush();
    }
}

void AnswerDialogsFromChannel()
{
    ui::SetMessageBoxAnswerer([](const ui::MessageBoxRequest& r) {
        ChannelState& s = Channel();
        // Recorded before an answer is chosen, so boxes that fall back to their default are listed
        // as well.
        s.Messages << r.prompt;
        if (s.MessageAnswers.empty())
            return ui::MsgBoxDefaultAnswer(r.style);
        const int answer = s.MessageAnswers.front();
        s.MessageAnswers.pop_front();
        return answer;
    });
    ui::SetFileDialogAnswerer([](const ui::FileDialogRequest& r) {
        ui::FileDialogResult result;
        result.filterIndex = r.filterIndex;
        std::deque<QString>& answers = Channel().FileAnswers;
        // An empty queue cancels the dialog just as "cancel" does, but only "cancel" uses up an
        // entry.
        if (answers.empty() || answers.front() == QLatin1String("cancel")) {
            if (!answers.empty())
                answers.pop_front();
            return result;
        }
        result.cancelled = false;
        result.files = answers.front().split(QLatin1Char('|'));
        answers.pop_front();
        return result;
    });
}

}  // namespace

// Works without a socket. Since tabs separate the fields, no argument can contain one.
QString AnswerControlCommand(const QString& line)
{
    return Answer(line.split(QLatin1Char('\t')));
}

// Returns true when ZYM_CONTROL is unset or empty, as no channel was asked for; false means only
// that the connection failed.
bool StartControlChannel()
{
    const QString name = qEnvironmentVariable("ZYM_CONTROL");
    if (name.isEmpty())
        return true;
    ChannelState& s = Channel();
    s.Socket = new QLocalSocket(qApp);
    s.Socket->connectToServer(name);
    // Blocks the start for at most 5 seconds.
    if (!s.Socket->waitForConnected(5000)) {
        delete s.Socket;
        s.Socket = nullptr;
        return false;
    }
    QObject::connect(s.Socket, &QLocalSocket::readyRead, s.Socket, ReadCommands);
    // Done only once connected, so a run without the channel keeps its usual dialogs.
    AnswerDialogsFromChannel();
    return true;
}
