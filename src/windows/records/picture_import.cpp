/*
 * Turns a picture file into the file that an image field stores. StoreFieldPicture checks rights,
 * disk space and the element, then PreparePictureFile reads the picture, settles a scale factor,
 * decides about JPEG and either passes the path on untouched or writes a new file into the temp
 * folder. The user's choices and the final store go through the replaceable functions of
 * PictureImportCalls. A cancel or a failed step leaves Store false, and then nothing reaches the
 * field.
 */
#include "windows/records/picture_import.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/list_keys.h"
#include "common/param_string.h"
#include "data/record_module.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "engine/users/access_levels.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "windows/records/file_fields.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_host.h"
#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "engine/database/disk_guard.h"
#include "platform/draw/picture.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

// Pictures smaller than this at a size are not worth offering; the list stops after the first
// size above the upper bound.
constexpr double kSmallestOffered = 2500.0;
constexpr double kLargestOffered = 1000000.0;

// Lower case makes ".JPG" and ".jpg" equal. Exactly four characters are compared, so "photo.jpeg"
// gives "jpeg" and matches neither ".jpg" nor ".png".
QString LastFour(const QString& path)
{
    return path.right(4).toLower();
}

// The file name part without its last four characters, "image" when nothing is left.
QString TempStem(const QString& path)
{
    // "photo.png" gives "photo"; a name of four characters or fewer, such as ".jpg", gives
    // "image".
    const QString name = GetFileName(path);
    const QString stem = name.length() > 4 ? name.left(name.length() - 4) : QString();
    return stem.isEmpty() ? QStringLiteral("image") : stem;
}

PictureQuestions RealQuestions()
{
    PictureQuestions q;
    q.ChooseSize = [](const PictureSizeList& list, bool& cancelled) {
        QStringList keys = list.Keys;
        const QString key =
            ShowFieldChooser(list.Captions, keys, list.Icons, static_cast<int>(list.Keys.size()),
                             list.Preselected, GetText(505, 0), GetText(505, 1));
        // The mark tells how the chooser ended, so it is read only after ShowFieldChooser has
        // returned.
        cancelled = ChooserCancelMark() == QStringLiteral("1");
        return key;
    };
    q.ConvertToJpeg = [] { return ShowMessage(GetText(506, 1), kMsgYesNo + kMsgQuestion) == kMsgYes; };
    q.StoreFile = [](FormHost& host, RecordData& record, int16_t elementIndex, const QString& path,
                     bool checkPicture) {
        return SetFieldFile(host, record, elementIndex, path, checkPicture);
    };
    return q;
}

}  // namespace

namespace {
HookTable<PictureQuestions>& Table()
{
    static HookTable<PictureQuestions> table("PictureQuestions", RealQuestions(),
                                             {ZYM_HOOK_SEAM(PictureQuestions, ChooseSize),
                                              ZYM_HOOK_SEAM(PictureQuestions, ConvertToJpeg),
                                              ZYM_HOOK_SEAM(PictureQuestions, StoreFile)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)
}  // namespace

PictureQuestions& PictureImportCalls()
{
    return Table().Calls();
}

void ResetPictureImportCalls()
{
    Table().Reset();
}

PictureSizeList BuildPictureSizeList(int width, int height)
{
    PictureSizeList list;
    // For 1000x800, 5% is 50x40, or 2000 pixels, and is left out; the list starts with "100x80
    // (10%)" under the key rrrr10 and runs to 100%. A 50x50 picture has exactly 2500 pixels at
    // full size and gets an empty list.
    for (int p = 5; p <= 100; p += 5) {
        const double w = width * p / 100.0;
        const double h = height * p / 100.0;
        if (w * h <= kSmallestOffered)
            continue;
        const QString key = QStringLiteral("rrrr") + QString::number(p);
        list.Captions
            << QStringLiteral("%1x%2 (%3%)").arg(static_cast<qint64>(w)).arg(static_cast<qint64>(h)).arg(p);
        list.Keys << key;
        list.Icons << QStringLiteral("dbnext");
        // A later match replaces an earlier one, so the largest width strictly between 200 and 400
        // wins: for a width of 1000 that is 350, key rrrr35.
        if (w > 200 && w < 400)
            list.Preselected = key;
        // Tested after the entry is added, so one size above the bound is still offered: 4000x3000
        // ends with 1200x900 at 30%, which has 1,080,000 pixels, and 100% is not in its list.
        if (w * h > kLargestOffered)
            break;
    }
    return list;
}

double FitPictureFactor(double target, int width, int height)
{
    // A target of 800 for 1600x1200 gives 0.5; a target of 2000 would give 1.25 and is held at 1.
    // An empty picture gives 0 instead of a division by zero.
    const int longer = width > height ? width : height;
    if (longer <= 0)
        return 0.0;
    const double factor = target / longer;
    return factor > 1.0 ? 1.0 : factor;
}

bool IsJpegSourceName(const QString& path)
{
    return LastFour(path) == QStringLiteral(".jpg");
}

PictureOutput PictureOutputFor(const QString& path, const QString& jpegRule)
{
    // The name outranks the rule: a ".jpg" stays as it is even under rule "2". For a ".bmp", rule
    // "2" converts, an empty rule or "0" asks, and another value such as "1" leaves it alone.
    if (IsJpegSourceName(path))
        return PictureOutput::Unchanged;
    if (LastFour(path) == QStringLiteral(".png"))
        return PictureOutput::Jpeg;
    if (jpegRule == QStringLiteral("2"))
        return PictureOutput::Jpeg;
    if (jpegRule.isEmpty() || jpegRule == QStringLiteral("0"))
        return PictureOutput::Ask;
    return PictureOutput::Unchanged;
}

QString MakeJpegTempName(const QString& path)
{
    // "photo.png" becomes "cphoto.jpg". Thanks to the added letter, a source "photo.jpg" that lies
    // in the temp folder itself is not written over.
    return GetTempFolder() + QStringLiteral("c") + TempStem(path) + QStringLiteral(".jpg");
}

QString ScaledBitmapTempName(const QString& path)
{
    return GetTempFolder() + TempStem(path) + QStringLiteral(".bmp");
}

QImage ScalePicture(const QImage& source, double factor)
{
    const int w = static_cast<int>(std::lround(source.width() * factor));
    const int h = static_cast<int>(std::lround(source.height() * factor));
    // A thin picture can round away: 1000x3 at 0.1 gives 100x0. The null image tells
    // PreparePictureFile to store nothing.
    if (w <= 0 || h <= 0)
        return QImage();
    return source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

PreparedPicture PreparePictureFile(const QString& elementParams, const QString& path)
{
    PreparedPicture out;
    QImageReader reader(path);
    // The file's content decides how it is read, not its suffix, so a misnamed picture still
    // loads. The JPEG decisions further down go by the name.
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        ShowMessage(GetText(506, 0), kMsgCritical);
        return out;
    }
    const int width = picture.width();
    const int height = picture.height();

    double factor = 1.0;
    const QString resize = GetPar(elementParams, QStringLiteral("imresize"));
    // "2" fits the picture to imresizeto, an empty value or "0" asks the user, and any other value
    // keeps the factor at 1.
    if (resize == QStringLiteral("2")) {
        factor = FitPictureFactor(ValD(GetPar(elementParams, QStringLiteral("imresizeto"))), width, height);
        if (factor <= 0.0) {
            ShowMessage(GetText(506, 2), kMsgCritical);
            return out;
        }
    } else if (resize.isEmpty() || resize == QStringLiteral("0")) {
        const PictureSizeList list = BuildPictureSizeList(width, height);
        // A picture too small for any offered size is not asked about and keeps its size.
        if (!list.Keys.isEmpty()) {
            bool cancelled = false;
            const QString key = PictureImportCalls().ChooseSize(list, cancelled);
            if (cancelled)
                return out;
            // The key carries the percentage: rrrr35 becomes 0.35. A key that yields 0 or less is
            // treated like a cancel.
            factor = KeyToId(key) / 100.0;
            if (factor <= 0.0)
                return out;
        }
    }

    bool convert = false;
    switch (PictureOutputFor(path, GetPar(elementParams, QStringLiteral("imjpeg")))) {
    case PictureOutput::Jpeg:
        convert = true;
        break;
    case PictureOutput::Ask:
        convert = PictureImportCalls().ConvertToJpeg();
        break;
    case PictureOutput::Unchanged:
        break;
    }

    const bool jpegSource = IsJpegSourceName(path);
    // The exact comparison works because full size is exactly 1.0, both from 100 / 100.0 and from
    // the cap in FitPictureFactor. The source file is then handed on without being encoded again.
    if (factor == 1.0 && !convert) {
        out.Store = true;
        out.Path = path;
        return out;
    }
    if (factor != 1.0) {
        picture = ScalePicture(picture, factor);
        if (picture.isNull())
            return out;
        // A scaled picture that is neither converted nor named ".jpg" is written as a bitmap. A
        // scaled ".jpg" goes on to the JPEG step below even though convert is false.
        if (!convert && !jpegSource) {
            const QString target = ScaledBitmapTempName(path);
            if (!draw::SaveImageWhole(picture, target, "BMP")) {
                SayCannotWrite(target);
                return out;
            }
            out.Store = true;
            out.Path = target;
            return out;
        }
    }
    const QString target = MakeJpegTempName(path);
    // JPEG has no transparency: what was clear becomes white, as on a printed page.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    if (!draw::SaveImageWhole(flat, target, "JPG", 90)) {
        SayCannotWrite(target);
        return out;
    }
    out.Store = true;
    out.Path = target;
    return out;
}

bool StoreFieldPicture(int16_t controlIndex, FormHost& host, RecordData& record, const QString& path,
                       const QString& mode)
{
    // Rights and disk space are checked before the picture is read, so the user is not asked about
    // a picture that could not be stored.
    if (!CanEditRecord(record, false))
        return false;
    if (!CheckDiskSpace(false))
        return false;
    const int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return false;
    const int16_t elementIndex = FindElementOfType(formIndex, 0, controlIndex);
    if (mode == QStringLiteral("no_questions"))
        return PictureImportCalls().StoreFile(host, record, elementIndex, path, true);
    if (!mode.isEmpty())
        return false;
    const auto& elements = Model().Forms[static_cast<size_t>(formIndex)].Elements;
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= elements.size())
        return false;
    const PreparedPicture prepared =
        PreparePictureFile(elements[static_cast<size_t>(elementIndex)].Params, path);
    if (!prepared.Store)
        return false;
    // PreparePictureFile leaves CheckPicture false, so a prepared file is stored without that
    // check; "no_questions" passes true instead.
    return PictureImportCalls().StoreFile(host, record, elementIndex, prepared.Path, prepared.CheckPicture);
}
