#include "windows/common/picture_files.h"

#include "platform/draw/color.h"
#include "platform/draw/picture.h"
#include "platform/ui/picture_box.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_random.h"
#include "startup/event_report.h"
#include "startup/picture_loading.h"
#include "startup/program_folders.h"

#include <QDir>
#include <QFile>

namespace {

std::function<ui::PictureBox*()>& BufferBox()
{
    static std::function<ui::PictureBox*()> box;
    return box;
}

void ResetPictureFiles()
{
    BufferBox() = nullptr;
}

ui::PictureBox* Buffer()
{
    ui::PictureBox* box = BufferBox() ? BufferBox()() : nullptr;
    if (!box)
        ReportEvent(QStringLiteral("The scratch picture box is not available yet"), QStringLiteral("log"));
    return box;
}

}  // namespace

void SetPictureBufferBox(std::function<ui::PictureBox*()> box)
{
    BufferBox() = std::move(box);
}

bool LoadPictureFile(ui::PictureBox& box, const QString& path)
{
    try {
        QImage picture;
        if (path.right(4).toLower() == QLatin1String(".png")) {
            int32_t width = -1, height = -1;
            picture = LoadPictureGdip(path, width, height, draw::RGB(255, 255, 255), false);
        } else {
            picture = draw::LoadPicture(path);
        }
        if (picture.isNull())
            return false;
        box.SetPicture(picture);
        return true;
    } catch (const vb::VbError&) {
        return false;
    }
}

bool LoadPictureToBuffer(const QString& path)
{
    ui::PictureBox* box = Buffer();
    return box && LoadPictureFile(*box, path);
}

QString ConvertPictureToTempBmp(const QString& path)
{
    ui::PictureBox* box = Buffer();
    if (!box)
        return QString();
    box->SetBackColor(draw::RGB(255, 255, 255));
    if (!LoadPictureFile(*box, path))
        return QString();
    const QString target =
        QDir(GetTempFolder())
            .filePath(QString::number(static_cast<int>(vb::Rnd() * 10)) + QStringLiteral("ttt.bmp"));
    QFile::remove(target);
    // The picture as the box shows it: laid on the box's white.
    if (!draw::SavePicture(draw::FlattenOnBackground(box->Picture(), draw::RGB(255, 255, 255)), target,
                           draw::PictureFormat::Bmp))
        vb::RaiseError(vb::kErrPathFileAccess, target);
    return target;
}

ZYM_REGISTER_RESET(kResetWindows, ResetPictureFiles)
