/*
 * Brings settings of older databases to a newer form, changing both the model in memory and
 * elements in the file. ReadRecordAsStored supplies the text lists that move into the forms.
 * BuildDefaultReportStyles works on icons, form backgrounds and form layouts in turn, while
 * UpgradeReportStyles reworks existing styles so that no two slots share an area. Styles name
 * their areas by ID, but the code here works by table index, so an index has to be turned into an
 * ID before it is stored.
 */
#include "engine/database/old_upgrades.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/records/record_element.h"
#include "engine/report_model/report_model.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "platform/draw/dc.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/stored_pictures.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_random.h"
#include "startup/program_folders.h"
#include "platform/draw/picture.h"

#include <QImage>

#include <vector>

int32_t ParseOldFileValue(const QString& value)
{
    QString cut = value;
    const qsizetype modified = cut.indexOf(QLatin1String("*modified:"));
    if (modified >= 0)
        cut.truncate(modified);
    // Without the marker the number is read from the eighth character on, as the marker's
    // position 0 plus its length gives.
    const qsizetype marker = cut.indexOf(QLatin1String("*fileid:"));
    // The marker is eight characters long: "*fileid:12*modified:5" was cut to "*fileid:12" above,
    // and reading from position 8 gives 12.
    const qsizetype from = marker >= 0 ? marker + 8 : 7;
    return static_cast<int32_t>(ClampToLong(ValD(cut.mid(from))));
}

// Reads the element straight from the storage library instead of through the record caches. The
// record is reset first, so an ID of 0 or below leaves it in its initial state. BeginSerialize
// sets a direction shared by the whole serializer, which stays on reading afterwards.
bool ReadRecordAsStored(int32_t id, RecordData& record)
{
    InitRecordData(record);
    if (id <= 0)
        return false;
    BeginSerialize(true);
    int32_t found = 0;
    ffReadElBegin(id, found);
    bool whole = false;
    if (found) {
        int32_t tag = 0;
        // The body starts with its type tag; it has to be consumed here so that SerializeRecord
        // starts at the first item of the record.
        ffIn4(tag);
        whole = SerializeRecord(true, record, id);
    }
    // Ends the read also when no element was found or its body was not whole.
    ffReadElEnd();
    return whole;
}

// Copies the field IDs and values of each form's list record into ListIDs and ListTexts, row by
// row, so that both tables stay parallel. An unreadable list is no failure: the form is skipped
// and the answer is still true.
bool MoveFormTextLists()
{
    ModelState& m = Model();
    for (int32_t i = 0; i < m.DatabaseNow.FormCount && i < kFormSlots - 1; ++i) {
        FormDef& form = m.Forms[i];
        // Read with full rights, whoever logs in; a list that cannot be read stays where it is.
        RecordData list;
        if (!ReadRecordAsStored(form.TextListRecordID, list))
            continue;
        const int32_t n = list.FieldCount;
        form.ListCount = static_cast<int16_t>(n);
        form.ListIDs.assign(list.FieldIDs.begin(), list.FieldIDs.begin() + n);
        form.ListTexts.resize(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i)
            form.ListTexts[static_cast<size_t>(i)] = list.Value(static_cast<size_t>(i));
        // Deleted only after the IDs and texts were copied, as the element is their only source
        // here.
        DeleteEl(form.TextListRecordID);
    }
    return true;
}

namespace {

// Appends a copy of the area at index, with an ID of its own and the same width beside it;
// the copy's index.
int32_t CopyArea(int32_t index)
{
    // AddArea runs before any row is touched, because a growing table can move its rows; the rows
    // are therefore reached by index. Copying the whole row also overwrites the new ID, so that is
    // kept aside and put back.
    ReportTablesState& rt = ReportTables();
    const int32_t copy = AddArea();
    const int32_t id = rt.Areas[static_cast<size_t>(copy)].ID;
    rt.Areas[static_cast<size_t>(copy)] = rt.Areas[static_cast<size_t>(index)];
    rt.Areas[static_cast<size_t>(copy)].ID = id;
    rt.AreaSideLongs[static_cast<size_t>(copy)] = rt.AreaSideLongs[static_cast<size_t>(index)];
    return copy;
}

int32_t SideWidth(int32_t index)
{
    const auto& side = ReportTables().AreaSideLongs;
    return index >= 0 && index < static_cast<int32_t>(side.size()) ? side[static_cast<size_t>(index)] : 0;
}

}  // namespace

// Walks the slots of the styles and marks each area it hands out in used. The first slot naming an
// area keeps it, and a later one gets a copy: slots 7 and 7 become 7 and a new ID. With one owner
// per area, the area can take the form ID of its style. Areas no slot took are deleted at the end,
// and the result is saved.
bool UpgradeReportStyles()
{
    if (HeadElement().HeadVersion >= kHeadV6)
        return true;
    ReportTablesState& rt = ReportTables();
    std::vector<bool> used(static_cast<size_t>(rt.AreaCount), false);
    for (int32_t s = 0; s < rt.StyleCount && s < static_cast<int32_t>(rt.Styles.size()); ++s) {
        ReportStyle& style = rt.Styles[static_cast<size_t>(s)];
        const auto formID =
            static_cast<int32_t>(ClampToLong(ValD(GetPar(style.Pars, QStringLiteral("formid")))));
        for (int32_t& slot : style.AreaIDs) {
            // An empty slot, or one naming an area that is not there, gets a new area.
            const std::optional<int32_t> found = slot == -1 ? std::nullopt : FindAreaIndex(slot);
            int32_t index = found ? *found : AddArea();
            // The style's width only grows, up to its widest area: with width 100 and areas of 250
            // and 180 it ends at 250.
            if (ValD(GetPar(style.Pars, QStringLiteral("width"))) < SideWidth(index))
                SetPar(style.Pars, QStringLiteral("width"), QString::number(SideWidth(index)));
            // AddArea may have raised AreaCount, so the marks must grow before index is looked up.
            used.resize(static_cast<size_t>(rt.AreaCount), false);
            if (used[static_cast<size_t>(index)]) {
                index = CopyArea(index);
                used.resize(static_cast<size_t>(rt.AreaCount), false);
            }
            // Bound only now, since CopyArea may have moved the rows of the table.
            ReportArea& area = rt.Areas[static_cast<size_t>(index)];
            slot = area.ID;
            used[static_cast<size_t>(index)] = true;
            area.FormID = formID;
        }
    }
    // Runs backwards so that a deletion shifts only rows already looked at, and the marks still
    // match the rows below.
    for (int32_t a = rt.AreaCount - 1; a >= 0; --a)
        if (a >= static_cast<int32_t>(used.size()) || !used[static_cast<size_t>(a)])
            DeleteAreaAt(a);
    SaveFormsEl();
    return true;
}

namespace {

// Icons of the first version were drawn on light grey or white; both become the
// transparent colour.
bool RedrawIcons()
{
    const QRgb magenta = qRgb(255, 0, 255);
    DatabaseDef& db = Model().DatabaseNow;
    const QString path = GetTempFolder() + QStringLiteral("ico.bmp");
    for (int32_t i = 0; i < db.IconCount && i < kFixedTableSlots; ++i) {
        QImage box(16, 16, QImage::Format_RGB32);
        // Pixels the icon does not cover stay magenta and so count as transparent too.
        box.fill(magenta);
        {
            // The inner block ends the drawing context before the pixels are read and changed
            // directly.
            draw::DC dc(&box);
            ffLoadEltoHDC(db.IconIDs[static_cast<size_t>(i)], dc);
        }
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = box.pixel(x, y);
                // Each channel must lie from 188 to 199: 192, 192, 192 turns magenta, while 200,
                // 200, 200 stays.
                const auto grey = [](int c) { return c > 187 && c < 200; };
                const bool white = qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
                if (white || (grey(qRed(p)) && grey(qGreen(p)) && grey(qBlue(p))))
                    box.setPixel(x, y, magenta);
            }
        int32_t id = db.IconIDs[static_cast<size_t>(i)];
        // The one temporary file is written anew for each icon and stored in place of the old
        // picture; the first failure ends the run, with earlier icons already replaced.
        if (!draw::SaveImageWhole(box, path, "BMP") || !StoreFileEl(kStoreFileReplace, path, id, false))
            return false;
    }
    return true;
}

// Form backgrounds of the first version were stored files of their own; they join the
// picture library under generated names.
void MoveFormBackgrounds()
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    // Also stops when the picture table is full, so the row at PictureCount is always free to
    // write.
    for (int32_t i = 0; i < db.FormCount && i < kFormSlots - 1 && db.PictureCount < kFixedTableSlots; ++i) {
        FormDef& form = m.Forms[i];
        if (form.BackPicture.isEmpty())
            continue;
        const auto at = static_cast<size_t>(db.PictureCount);
        // Only the ID is taken over; the picture itself stays in the element it was stored in.
        db.PictureIds[at] = ParseOldFileValue(form.BackPicture);
        db.PictureNames[at] = QStringLiteral("pp") + QString::number(vb::Timer()) +
                              QString::number(vb::Rnd() * 1000) + QString::number(i);
        db.PictureFiles[at] = QStringLiteral("Form Back ") + QString::number(i);
        ++db.PictureCount;
        // From here on the form refers to the picture by its generated name and no longer by a
        // file value.
        form.BackPicture = db.PictureNames[at];
    }
}

// Each form's layout becomes a report style; the print layouts of old files become styles of
// the form they print, and leave the forms table.
void MakeLayoutStyles()
{
    ModelState& m = Model();
    ReportTablesState& rt = ReportTables();
    // Runs from the last form down: when a print layout leaves the table, only rows already
    // handled move up. With three forms and a print layout at 1, form 2 moves to 1 and the loop
    // goes on at 0.
    for (int32_t i = m.DatabaseNow.FormCount - 1; i >= 0; --i) {
        const int32_t index = AddArea();
        CopyFormLayoutToArea(i, rt.Areas[static_cast<size_t>(index)], -2);
        ReportArea& area = rt.Areas[static_cast<size_t>(index)];
        const int32_t printed = m.Forms[i].PrintLayoutOf;
        if (printed > 0) {
            area.FormID = printed;
            for (int32_t k = i; k < m.DatabaseNow.FormCount - 1; ++k)
                m.Forms[k] = m.Forms[k + 1];
            // The last row was copied one place up, so its old place is cleared before the count
            // drops.
            m.Forms[m.DatabaseNow.FormCount - 1] = FormDef{};
            --m.DatabaseNow.FormCount;
        } else {
            area.FormID = m.Forms[i].ID;
        }
        const int32_t areaID = area.ID;
        const int32_t style = CreateRS(area.FormID, QStringLiteral("Tmp") + QString::number(i));
        rt.Styles[static_cast<size_t>(style)].AreaIDs[0] = areaID;
    }
}

}  // namespace

// The icons come first because they are the only step that can fail; a failure then returns before
// backgrounds, forms or styles were changed.
bool BuildDefaultReportStyles()
{
    if (!RedrawIcons())
        return false;
    MoveFormBackgrounds();
    MakeLayoutStyles();
    return true;
}
