/*
 * Keeps the main window's image list supplied with 16 by 16 pictures under their names.
 * LoadMenuIcon is the main path: it clears out icons of a former database, looks the name up in
 * the list, and otherwise draws the database's picture element into IcoPic and adds a copy, or
 * adds the fallback picture. The shared g_icons remembers which database file the list's icons
 * belong to and the name asked for last. ProgramIcon paints the built-in pictures without needing
 * a database or a window.
 */
#include "windows/mainwin/menu_icons.h"

#include "engine/model/icon_names.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/main_form.h"
#include "engine/database/storage_doors.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QPainter>
#include <QPolygon>
#include "platform/vb/module_reset.h"

namespace {

IconListState g_icons;

const char* const kProgramIcons[] = {"down",      "arsel", "open",  "net",    "filekrx", "doc_db", "doc_pdf",
                                     "doc_video", "help",  "noico", "attach", "link",    "dbnext"};

// The match is exact: "noico" is a program icon, while the database's "<ico>noico" is not and goes
// away with its database.
bool IsProgramIcon(const QString& key)
{
    for (const char* k : kProgramIcons)
        if (key == QLatin1String(k))
            return true;
    return false;
}

// A database's icons never outlive it: another database's icon of the same name must not
// be shown from the list.
void DropIconsOfOtherDatabase(ui::ImageList& list)
{
    const QString path = Model().DatabaseNow.FilePath;
    if (path == g_icons.IconsOfDatabase)
        return;
    // Runs from the last image to the first, since a removal moves the later ones down by one and
    // a forward loop would skip some.
    for (int i = list.Count(); i >= 1; --i)
        if (!IsProgramIcon(list.Key(i)))
            list.Remove(QString::number(i));
    g_icons.IconsOfDatabase = path;
    g_icons.LastIconName.clear();
}

}  // namespace

// A key without a drawing of its own, such as "filekrx", "doc_db" or an unknown one, gets a white
// page with a blue square, so the image is never blank.
QImage ProgramIcon(const QString& key)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(60, 80, 120);
    p.setPen(ink);
    if (key == QLatin1String("down")) {
        p.setBrush(ink);
        p.drawPolygon(QPolygon({QPoint(4, 6), QPoint(12, 6), QPoint(8, 11)}));
    } else if (key == QLatin1String("arsel")) {
        p.setBrush(ink);
        p.drawPolygon(QPolygon({QPoint(5, 4), QPoint(11, 8), QPoint(5, 12)}));
    } else if (key == QLatin1String("open")) {
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(1, 4, 14, 10);
    } else if (key == QLatin1String("net")) {
        p.setBrush(QColor(120, 170, 220));
        p.drawEllipse(2, 2, 12, 12);
        p.drawLine(2, 8, 14, 8);
    } else if (key == QLatin1String("help")) {
        p.setBrush(QColor(90, 140, 210));
        p.drawEllipse(1, 1, 14, 14);
        p.setPen(Qt::white);
        p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
    } else if (key == QLatin1String("attach")) {
        // A paper clip.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.4));
        p.drawRoundedRect(QRectF(5, 1.5, 6, 12), 3, 3);
        p.drawLine(QPointF(8, 4), QPointF(8, 11));
    } else if (key == QLatin1String("link")) {
        // Two chain links.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.6));
        p.drawRoundedRect(QRectF(1.5, 5, 8, 6), 3, 3);
        p.drawRoundedRect(QRectF(6.5, 5, 8, 6), 3, 3);
    } else if (key == QLatin1String("dbnext")) {
        // The pointer at the current record: an arrow to the right.
        p.setBrush(QColor(70, 150, 90));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(4, 3), QPoint(12, 8), QPoint(4, 13)}));
    } else if (key == QLatin1String("noico")) {
        // A blank tile: what a name with no picture shows.
        p.setBrush(QColor(235, 235, 235));
        p.setPen(QColor(190, 190, 190));
        p.drawRect(2, 2, 12, 12);
    } else {
        const QColor fill = key == QLatin1String("doc_pdf")     ? QColor(210, 80, 70)
                            : key == QLatin1String("doc_video") ? QColor(120, 90, 180)
                                                                : QColor(90, 140, 210);
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 14);
        p.setBrush(fill);
        p.drawRect(5, 6, 6, 6);
    }
    return image;
}

// Adds just the keys that are missing, so it can be called again without making duplicates.
void AddProgramIcons(ui::ImageList& list)
{
    for (const char* k : kProgramIcons)
        if (list.IndexOf(QLatin1String(k)) == 0)
            list.Add(QLatin1String(k), ProgramIcon(QLatin1String(k)));
}

IconListState& IconList()
{
    return g_icons;
}
// Forgets the names but leaves the images alone. With a database open, the next LoadMenuIcon finds
// another path and clears its icons out.
void ResetIconList()
{
    g_icons = IconListState{};
}

int32_t LoadMenuIcon(const QString& name)
{
    MainForm& main = MainWindow();
    ui::ImageList& list = main.MenuIm;
    // Must come before any lookup, or an icon of the former database could be returned for the
    // same name.
    DropIconsOfOtherDatabase(list);
    // IndexOf gives 0 for a missing name, so a remembered name counts only while its image is
    // still in the list.
    if (name == g_icons.LastIconName && list.IndexOf(name) != 0)
        return list.IndexOf(name);
    g_icons.LastIconName = name;
    if (const int at = list.IndexOf(name))
        return at;
    const int32_t element = FindIconNumber(name);
    if (element > 0) {
        // IcoPic is one drawing surface shared by all icons. Its side of 16 * 15 = 240 units holds
        // the 16 pixels copied below, and Cls wipes the previous icon, which would show through
        // transparent parts.
        main.IcoPic.SetAutoRedraw(true);
        main.IcoPic.Move(0, 0, 16 * 15, 16 * 15);
        main.IcoPic.Cls();
        DrawPictureEl(element, main.IcoPic.hDC());
        return list.Add(name, main.IcoPic.Image().copy(0, 0, 16, 16));
    }
    const QString fallback = QStringLiteral("<ico>noico");
    if (name != fallback) {
        // Loads the fallback first; the nested call stores its own name as the last one, so the
        // name is put back afterwards. The fallback itself does not come in here, which ends the
        // recursion after one step.
        LoadMenuIcon(fallback);
        g_icons.LastIconName = name;
    }
    // Without the database's own fallback a blank tile stands under its key.
    QImage picture = list.IndexOf(fallback) ? list.Picture(fallback) : ProgramIcon(QStringLiteral("noico"));
    return list.Add(name, picture);
}

// Fails for an unreadable file and also for a target that is not a picture box, with the same
// message; the target then keeps the picture it had.
bool LoadPictureToControl(ui::Control& target, const QString& path)
{
    const QImage picture(path);
    auto* box = dynamic_cast<ui::PictureBox*>(&target);
    if (picture.isNull() || !box) {
        ShowMessage(GetText(1471, 0) + path, kMsgOkOnly, QString());
        return false;
    }
    box->SetPicture(picture);
    return true;
}

ZYM_REGISTER_RESET(kResetWindows, ResetIconList)
