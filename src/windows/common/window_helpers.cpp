#include "windows/common/window_helpers.h"

#include "common/number_text.h"
#include "common/system_helpers.h"
#include "platform/draw/picture.h"
#include "platform/ui/control.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "startup/globals.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <cerrno>

namespace {
struct TopMostState {
    bool On = false;
};

TopMostState& TopMost()
{
    static TopMostState state;
    return state;
}

}  // namespace

void SetWindowIcon(QWidget* window, const QString& name, bool alsoOwner)
{
    if (!window)
        return;
    const QString path = Globals().AppPath + QStringLiteral("icons/") + name + QStringLiteral(".png");
    QIcon icon;
    // Read as the program reads its pictures: Qt's icon reader asks every image plugin
    // first, and so loads them all at the first start.
    if (QFileInfo::exists(path))
        if (const QImage picture = draw::LoadPicture(path); !picture.isNull())
            icon = QIcon(QPixmap::fromImage(picture));
    if (icon.isNull()) {
        // Shown directly: the message wrapper may be silenced, a missing icon must be seen.
        ui::MsgBox(QStringLiteral("Error in SetIcon calling LoadImage for large icon, ") +
                       LastDllErrorText(ENOENT),
                   ui::vbExclamation);
    }
    window->setWindowIcon(icon);
    if (alsoOwner && window->window() != window)
        window->window()->setWindowIcon(icon);
}

bool SetTopMost(QWidget* window, bool forceOff, bool forceOn)
{
    TopMostState& s = TopMost();
    s.On = !s.On;
    if (forceOff)
        s.On = false;
    if (forceOn)
        s.On = true;
    if (!window)
        return false;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, s.On);
    // Changing the flags hides a window; it comes back where it was.
    if (visible)
        window->show();
    return true;
}

void PopupMenuUnderControl(ui::Window& host, ui::Menu& menu, const ui::Control& control)
{
    const ui::Control* back = host.FindControl(QStringLiteral("BackPic"));
    const ui::Control* main = host.FindControl(QStringLiteral("MainPic"));
    const double x =
        (back ? back->Left() : 0) + (main ? main->Left() : 0) + control.Left() + 5 * Globals().TwipsX;
    const double y =
        (back ? back->Top() : 0) + (main ? main->Top() : 0) + control.Top() + 5 * Globals().TwipsY;
    host.PopupMenu(menu, x, y);
}

void PopupMenuAt(ui::Window& form, ui::Menu& menu, const QString& position)
{
    const qsizetype blank = position.indexOf(QLatin1Char(' '));
    if (blank <= 0) {
        form.PopupMenu(menu);
        return;
    }
    const QStringList pieces = position.split(QLatin1Char(' '));
    form.PopupMenu(menu, ValD(pieces.value(0)), ValD(pieces.value(1)));
}
