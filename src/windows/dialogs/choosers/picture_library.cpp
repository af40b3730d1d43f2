// The picture library mode of the icon chooser: the database's pictures by title, added from
// files, replaced, renamed, browsed and deleted, with a preview of the one chosen.
#include "windows/dialogs/choosers/icon_chooser.h"

#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/database/database_defaults.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/model/picture_library.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "engine/network_state.h"
#include "platform/storage/stored_pictures.h"
#include "platform/ui/ui_core.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

namespace {

// The preview box on PicPic, in pixels.
constexpr int kPreviewX = 190, kPreviewY = 35, kPreviewW = 160, kPreviewH = 100;

QString AskPictureFile()
{
    return StartupCalls().AskOpenFile(GetText(605, 0), QString(), false, QString());
}

}  // namespace

void InputIcoForm::PreparePictureMode()
{
    VScroll1.SetVisible(false);
    Picture1.SetVisible(false);
    PreviewPic.SetVisible(false);
    NoIconPic.SetVisible(false);
    IDText.SetVisible(false);
    PicPic.SetVisible(true);
    DeletedPictureIDs.clear();
    SetCaption(GetText(900, 0));
    AddIconButt.SetCaption(GetText(900, 1));
    Command1.SetCaption(GetText(901, 0));
    Command2.SetCaption(GetText(901, 1));
    Command3.SetCaption(GetText(901, 2));
    FillPictureCombo();
    ShowPicturePreview();
    DelIconButt.SetVisible(false);
    const DatabaseDef& d = Model().DatabaseNow;
    if (PicCombo.ListCount() > 0)
        PicCombo.SetListIndex(0);
    // The first picture of the name wins (the icon grid takes the last).
    for (int32_t i = 0; i < d.PictureCount && i < PicCombo.ListCount(); ++i)
        if (d.PictureNames[static_cast<size_t>(i)] == Tag()) {
            PicCombo.SetListIndex(i);
            break;
        }
}

void InputIcoForm::FillPictureCombo()
{
    PicCombo.Clear();
    const DatabaseDef& d = Model().DatabaseNow;
    for (int32_t i = 0; i < d.PictureCount && i < kFixedTableSlots; ++i)
        PicCombo.AddItem(d.PictureFiles[static_cast<size_t>(i)]);
}

void InputIcoForm::ShowPicturePreview()
{
    PicPic.Cls();
    PreviewRect = QRect();
    const DatabaseDef& d = Model().DatabaseNow;
    const int i = PicCombo.ListIndex();
    Command3.SetEnabled(d.PictureCount != 1);
    if (i < 0 || i >= d.PictureCount)
        return;
    int32_t x = kPreviewX, y = kPreviewY, w = kPreviewW, h = kPreviewH;
    ffLoadEltoHDCStretch(d.PictureIds[static_cast<size_t>(i)], PicPic.hDC(), x, y, w, h);
    PreviewRect = QRect(x, y, w, h);
    const auto line = [this](int x1, int y1, int x2, int y2, ui::Color colour) {
        PicPic.Line(PicPic.FromPixelX(x1), PicPic.FromPixelY(y1), PicPic.FromPixelX(x2),
                    PicPic.FromPixelY(y2), colour, ui::LineBox);
    };
    line(x, y, x + w, y + h, ui::RGB(0, 0, 0));
    line(x - 1, y - 1, x + w + 1, y + h + 1, ui::RGB(125, 125, 125));
    PicPic.UpdateCanvas();
}

void InputIcoForm::PicCombo_Click()
{
    ShowPicturePreview();
}

void InputIcoForm::AddPicture(const QString& path)
{
    AddPictureToLibrary(path, QString(), QString());
    FillPictureCombo();
    ShowPicturePreview();
    if (PicCombo.ListCount() > 0)
        PicCombo.SetListIndex(PicCombo.ListCount() - 1);
}

void InputIcoForm::Command1_Click()
{
    DatabaseDef& d = Model().DatabaseNow;
    const int i = PicCombo.ListIndex();
    if (i < 0 || i >= d.PictureCount)
        return;
    QString& title = d.PictureFiles[static_cast<size_t>(i)];
    title = InputText(GetText(499, 1), title, false, QString(), false, QString());
    FillPictureCombo();
    PicCombo.SetListIndex(i);
}

void InputIcoForm::Command2_Click()
{
    const DatabaseDef& d = Model().DatabaseNow;
    const int i = PicCombo.ListIndex();
    if (i < 0 || i >= d.PictureCount)
        return;
    const QString path = AskPictureFile();
    if (path.isEmpty() || path == QLatin1String("cancel"))
        return;
    int32_t id = d.PictureIds[static_cast<size_t>(i)];
    if (!StoreLibraryPicture(path, kStoreFileReplace, id))
        return;
    ShowPicturePreview();
}

void InputIcoForm::Command3_Click()
{
    if (!IsNotNetworked(false))
        return;
    DatabaseDef& d = Model().DatabaseNow;
    const int i = PicCombo.ListIndex();
    // The last picture stays: the button is disabled for it, and a click that comes anyway
    // changes nothing.
    if (i < 0 || i >= d.PictureCount || d.PictureCount <= 1)
        return;
    DeletedPictureIDs.push_back(d.PictureIds[static_cast<size_t>(i)]);
    for (int32_t j = i; j + 1 < d.PictureCount; ++j) {
        const auto to = static_cast<size_t>(j);
        d.PictureIds[to] = d.PictureIds[to + 1];
        d.PictureNames[to] = d.PictureNames[to + 1];
        d.PictureFiles[to] = d.PictureFiles[to + 1];
    }
    --d.PictureCount;
    const auto last = static_cast<size_t>(d.PictureCount);
    d.PictureIds[last] = 0;
    d.PictureNames[last].clear();
    d.PictureFiles[last].clear();
    PicCombo.SetListIndex(0);
    FillPictureCombo();
    PicCombo.SetListIndex(0);
    ShowPicturePreview();
}

void InputIcoForm::PicMovePic_Click(int index)
{
    const int to = PicCombo.ListIndex() + (index == 0 ? -1 : 1);
    if (to < 0 || to >= Model().DatabaseNow.PictureCount || to >= PicCombo.ListCount()) {
        MessageBoxes().Beep();
        return;
    }
    PicCombo.SetListIndex(to);
}

QString SelectPicture(const QString& currentName)
{
    InputIcoForm& f = ui::Default<InputIcoForm>();
    f.SetTag(currentName);
    f.PicPic.SetTag(QStringLiteral("1"));
    f.Prepare();
    f.Show(ui::vbModal);
    const QString result = f.Tag();
    // Pictures added or replaced are stored already; the head that lists them, and the
    // titles, follow. A deleted picture's element goes only once the head on file has let go
    // of it: after a refused write it stays, unlisted, rather than named and gone.
    const std::vector<int32_t> deleted = std::move(f.DeletedPictureIDs);
    f.DeletedPictureIDs.clear();
    if (SaveHeadEl(Model().DatabaseNow))
        for (const int32_t id : deleted)
            DeleteEl(id);
    return result;
}
