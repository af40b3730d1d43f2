#include "windows/dialogs/choosers/icon_chooser.h"

#include "engine/model/head_element.h"
#include "engine/model/root_element.h"
#include "engine/model/root_walk.h"
#include "engine/model/picture_library.h"
#include "engine/records/stored_files.h"
#include "windows/dialogs/main_window_links.h"
#include "platform/ui/components.h"
#include "engine/network_state.h"
#include "platform/ui/ui_core.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/small_launchers.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "common/number_text_helpers.h"

#include <set>

#include <QDir>

#include <cmath>

namespace {
constexpr int kBuiltInIcons = 4;
constexpr int kRowsShown = 5;
}  // namespace

IconGridLayout LayOutIconGrid(int32_t iconCount, int32_t scrollValue)
{
    IconGridLayout g;
    g.MaxIndex = iconCount - 1;
    if (static_cast<double>(g.MaxIndex) / kIconColumns > kRowsShown - 1) {
        g.ScrollShown = true;
        g.ScrollMax = static_cast<int32_t>(std::floor(static_cast<double>(g.MaxIndex) / kIconColumns - 3));
        g.TopRow = std::clamp(scrollValue, 0, g.ScrollMax);
    }
    return g;
}

int32_t IconCellAt(double x, double y, double cellSize, int32_t topRow, int noIconOffset)
{
    const auto row = static_cast<int32_t>(std::floor(y / cellSize + topRow));
    const auto column = static_cast<int32_t>(std::floor(x / cellSize));
    return row * kIconColumns + column - noIconOffset;
}

int32_t IconClickSelection(int32_t cell, int32_t current, int32_t maxIndex, int noIconOffset)
{
    if (cell <= maxIndex)
        return std::max(cell, -noIconOffset);
    return noIconOffset == 1 ? -1 : current;
}

int32_t IconKeySelection(int32_t current, int keyCode, int32_t maxIndex, int noIconOffset)
{
    switch (keyCode) {
    case 39:
        return std::min(current + 1, maxIndex);
    case 40:
        return std::min(current + kIconColumns, maxIndex);
    case 37:
        return std::max(current - 1, -noIconOffset);
    case 38:
        return std::max(current - kIconColumns, -noIconOffset);
    default:
        return current;
    }
}

QString IconUsers(const QString& iconName)
{
    QStringList users;
    const ModelState& m = Model();
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i)
        if (m.Forms[i].Icon == iconName)
            users << m.Forms[i].Name;
    const ToolbarDef& bar = m.DatabaseNow.Toolbar;
    for (int b = 0; b < bar.ButtonCount; ++b)
        if (bar.Buttons[static_cast<size_t>(b)].IconName == iconName)
            users << bar.Buttons[static_cast<size_t>(b)].Caption;
    // Every folder, hidden ones included: a deleted icon would leave them without one.
    std::vector<int32_t> pending{kTopRootID};
    std::set<int32_t> seen;
    while (!pending.empty()) {
        const int32_t id = pending.back();
        pending.pop_back();
        RootData root;
        if (!seen.insert(id).second || !LoadRootData(id, root))
            continue;
        if (root.Icon == iconName)
            users << root.Name;
        for (int32_t k = 0; k < root.SubRootCount; ++k)
            pending.push_back(root.SubRootID[static_cast<size_t>(k)]);
    }
    return users.join(QStringLiteral(", "));
}

InputIcoForm::InputIcoForm() : ui::Window(QStringLiteral("InputIcoForm"))
{
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { Hide(); };
    AddIconButt.Click = [this] { AddIconButt_Click(); };
    DelIconButt.Click = [this] { DelIconButt_Click(); };
    PicCombo.Click = [this] { PicCombo_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    PicMovePic.Load(1);
    for (int i = 0; i < 2; ++i)
        PicMovePic(i).Click = [this, i] { PicMovePic_Click(i); };
    VScroll1.Change = [this] { BuildIconGrid(); };
    Picture1.MouseDown = [this](int, int, double x, double y) {
        m_downX = x;
        m_downY = y;
        SelIndex = IconClickSelection(IconCellAt(x, y, CellSize(), TopRow, NoIconOffset), SelIndex, MaxIndex,
                                      NoIconOffset);
        DrawIconSelection();
    };
    Picture1.DblClick = [this] {
        if (IconCellAt(m_downX, m_downY, CellSize(), TopRow, NoIconOffset) <= MaxIndex)
            OkButt_Click();
    };
    Picture1.GotFocus = [this] {
        Focused = true;
        DrawIconSelection();
    };
    Picture1.LostFocus = [this] {
        Focused = false;
        DrawIconSelection();
    };
    // The keys act only while the grid has the focus.
    Picture1.KeyDown = [this](int& key, int) {
        if (!Focused)
            return;
        if (key == 13) {
            key = 0;
            OkButt_Click();
            return;
        }
        const int32_t moved = IconKeySelection(SelIndex, key, MaxIndex, NoIconOffset);
        if (moved != SelIndex || (key >= 37 && key <= 40)) {
            SelIndex = moved;
            key = 0;
            DrawIconSelection();
        }
    };
}

double InputIcoForm::CellSize() const
{
    return 19.0 * static_cast<double>(ui::TwipsPerPixelX);
}

void InputIcoForm::Form_Load()
{
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    CancelButt.SetCancel(true);
    SetBorderStyle(ui::vbFixedDialog);
    PanelPic2.Move(0, 0, 6000, 480);
    AddIconButt.Move(120, 60, 2500, 360);
    Picture1.Move(120, 600, 5415, 1455);
    Picture1.SetBackColor(ui::RGB(255, 255, 255));
    Picture1.SetTabStop(true);
    VScroll1.Move(5535, 600, 255, 1455);
    PreviewPic.Move(120, 2160, 570, 570);
    NoIconPic.Move(120, 2160, 2000, 570);
    NoIconLab.Move(0, 150, 2000, 255);
    IDText.Move(2280, 2280, 3500, 315);
    IDText.SetLocked(true);
    PanelPic.Move(0, 2880, 6000, 600);
    DelIconButt.Move(120, 120, 1800, 375);
    OkButt.Move(3120, 120, 1215, 375);
    CancelButt.Move(4440, 120, 1215, 375);
    PicPic.Move(0, 480, 6000, 2400);
    PicPic.SetVisible(false);
    PicCombo.SetStyle(ui::vbComboDropdownList);
    PicCombo.Move(120, 120, 2580, 315);
    Command1.Move(120, 540, 2580, 360);
    Command2.Move(120, 960, 2580, 360);
    Command3.Move(120, 1380, 2580, 360);
    PicMovePic(0).Move(120, 1800, 600, 360);
    PicMovePic(1).Move(780, 1800, 600, 360);
    for (int i = 0; i < 2; ++i) {
        PicMovePic(i).SetCaption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
        PicMovePic(i).SetVisible(true);
    }
    SelFrame.SetShape(0);
    SelFrame.SetBorderWidth(2);
    Move((ui::ScreenWidth() - 6000) / 2, (ui::ScreenHeight() - 3900) / 2, 6000, 3900);
}

void InputIcoForm::Prepare()
{
    if (PictureMode()) {
        PreparePictureMode();
        DelIconButt.SetCaption(GetText(847, 1));
        return;
    }
    VScroll1.SetVisible(true);
    PicPic.SetVisible(false);
    IDText.SetVisible(true);
    const DatabaseDef& d = Model().DatabaseNow;
    SelIndex = -1;
    for (int32_t i = 0; i < d.IconCount; ++i) {
        LoadIconToList(d.IconNames[static_cast<size_t>(i)]);
        if (Tag() == d.IconNames[static_cast<size_t>(i)])
            SelIndex = i;
    }
    // With no icon allowed and none given, the no-icon cell is the selection.
    if (SelIndex == -1 && !(AllowNoIcon && Tag().isEmpty()))
        SelIndex = 0;
    SetCaption(GetText(200, 0));
    AddIconButt.SetCaption(GetText(847, 0));
    NoIconLab.SetCaption(GetText(847, 2));
    NoIconOffset = AllowNoIcon ? 1 : 0;
    BuildIconGrid();
    Picture1.SetVisible(true);
    DrawIconSelection();
    DelIconButt.SetVisible(true);
    if (MaxIndex == kBuiltInIcons - 1 && IsNotNetworked(true))
        ImportLibraryIcons();
    DelIconButt.SetCaption(GetText(847, 1));
}

void InputIcoForm::BuildIconGrid()
{
    const DatabaseDef& d = Model().DatabaseNow;
    const IconGridLayout g = LayOutIconGrid(d.IconCount, static_cast<int32_t>(VScroll1.Value()));
    MaxIndex = g.MaxIndex;
    TopRow = g.TopRow;
    VScroll1.SetVisible(g.ScrollShown);
    if (g.ScrollShown)
        VScroll1.SetMax(g.ScrollMax);
    Picture1.Cls();
    const double cell = CellSize();
    const double px = static_cast<double>(ui::TwipsPerPixelX);
    const double py = static_cast<double>(ui::TwipsPerPixelY);
    int column = NoIconOffset;
    int32_t row = -TopRow;
    for (int32_t i = 0; i <= MaxIndex; ++i) {
        const ui::ImageList* menuImages = DialogMainWindowCalls().MenuImages();
        if (row >= 0 && menuImages) {
            const QImage picture = menuImages->Picture(d.IconNames[static_cast<size_t>(i)]);
            if (!picture.isNull())
                Picture1.PaintPicture(picture, px + column * cell, py + row * cell, 16 * px, 16 * py);
        }
        if (++column == kIconColumns) {
            column = 0;
            ++row;
        }
    }
    DrawIconSelection();
}

void InputIcoForm::DrawIconSelection()
{
    const double cell = CellSize();
    const int32_t p = SelIndex + NoIconOffset;
    SelFrame.Move((p % kIconColumns) * cell, (p / kIconColumns - TopRow) * cell, cell, cell);
    // The focused grid shows its frame in the selection colour.
    SelFrame.SetBorderColor(Focused ? ui::RGB(0, 84, 227) : ui::RGB(128, 128, 128));
    SelFrame.SetBorderStyle(Focused ? 1 : 3);
    SelFrame.SetVisible(true);
    NoIconPic.SetVisible(SelIndex < 0);
    PreviewPic.SetVisible(SelIndex >= 0);
    const DatabaseDef& d = Model().DatabaseNow;
    if (SelIndex < 0 || SelIndex >= d.IconCount) {
        IDText.SetText(QString());
        return;
    }
    const QString name = d.IconNames[static_cast<size_t>(SelIndex)];
    IDText.SetText(name);
    PreviewPic.Cls();
    if (const ui::ImageList* menuImages = DialogMainWindowCalls().MenuImages()) {
        const QImage picture = menuImages->Picture(name);
        if (!picture.isNull())
            PreviewPic.PaintPicture(picture, 0, 0, 2 * cell, 2 * cell);
    }
}

void InputIcoForm::OkButt_Click()
{
    const DatabaseDef& d = Model().DatabaseNow;
    if (PictureMode()) {
        const int i = PicCombo.ListIndex();
        if (i >= 0 && i < d.PictureCount)
            SetTag(d.PictureNames[static_cast<size_t>(i)]);
        Hide();
        return;
    }
    SetTag(SelIndex >= 0 && SelIndex < d.IconCount ? d.IconNames[static_cast<size_t>(SelIndex)] : QString());
    Hide();
}

void InputIcoForm::AddIconButt_Click()
{
    if (!IsNotNetworked(false))
        return;
    const QString path = StartupCalls().AskOpenFile(GetText(605, 0), QString(), false, QString());
    if (path.isEmpty() || path == QLatin1String("cancel"))
        return;
    if (PictureMode()) {
        AddPicture(path);
        return;
    }
    AddIconToLibrary(path, QString());
    BuildIconGrid();
}

void InputIcoForm::DelIconButt_Click()
{
    if (!IsNotNetworked(false))
        return;
    if (SelIndex < kBuiltInIcons) {
        ShowMessage(GetText(1011, 2), kMsgExclamation, QString());
        return;
    }
    const QString name = Model().DatabaseNow.IconNames[static_cast<size_t>(SelIndex)];
    const QString users = IconUsers(name);
    const QString question = users.isEmpty() ? GetText(1011, 3)
                                             : GetText(1011, 3) + QStringLiteral("\r\n\r\n") +
                                                   ReplaceStar(GetText(1011, 4), users);
    if (ShowMessage(question, kMsgYesNo | (users.isEmpty() ? kMsgQuestion : kMsgExclamation), QString()) !=
        kMsgYes)
        return;
    DeleteIcon(SelIndex);
    if (SelIndex > Model().DatabaseNow.IconCount - 1)
        SelIndex = 0;
    BuildIconGrid();
}

void InputIcoForm::ImportLibraryIcons()
{
    const QDir folder(Globals().AppPath + QStringLiteral("icons/lib/"));
    const QStringList files = folder.entryList({QStringLiteral("*.gif")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        AddIconToLibrary(folder.filePath(file), QString());
    const DatabaseDef& d = Model().DatabaseNow;
    for (int32_t i = 0; i < d.IconCount; ++i)
        LoadIconToList(d.IconNames[static_cast<size_t>(i)]);
    BuildIconGrid();
}

void InputIcoForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    Hide();
}

QString SelectIcon(const QString& currentName, bool allowNoIcon)
{
    InputIcoForm& f = ui::Default<InputIcoForm>();
    f.SetTag(currentName);
    f.AllowNoIcon = allowNoIcon;
    f.PicPic.SetTag(QString());
    f.Prepare();
    f.Show(ui::vbModal);
    const QString result = f.Tag();
    // Icons added or deleted are stored already; the head that lists them follows.
    SaveHeadEl(Model().DatabaseNow);
    return result;
}
