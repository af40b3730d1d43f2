/*
 * Brings data of older databases into the current form, working on the loaded model and report
 * tables. MoveFormTextLists copies text-list records into their forms and deletes the elements
 * they came from. UpgradeReportStyles gives the area slots of the styles areas of their own, drops
 * the areas no slot uses and then saves. Areas and AreaSideLongs run in parallel, so AppendArea
 * and the final clean-up change both at the same index.
 */
#include "engine/old_upgrades.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/forms_element.h"
#include "engine/head_element.h"
#include "engine/record_element.h"
#include "engine/report_model.h"
#include "engine/serializer.h"
#include "platform/storage/storage_library.h"

#include <vector>

int32_t ParseOldFileValue(const QString& value)
{
    // For "*fileid:42*modified:7" the text is cut to "*fileid:42"; the marker is at 0, so reading
    // starts at 8 and gives 42.
    QString cut = value;
    const qsizetype modified = cut.indexOf(QLatin1String("*modified:"));
    if (modified >= 0)
        cut.truncate(modified);
    // Without the marker the number is read from the eighth character on, as the marker's
    // position 0 plus its length gives.
    const qsizetype marker = cut.indexOf(QLatin1String("*fileid:"));
    const qsizetype from = marker >= 0 ? marker + 8 : 7;
    return static_cast<int32_t>(ClampToLong(ValD(cut.mid(from))));
}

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
        // The tag has to come off first, because SerializeRecord starts after it. When the answer
        // is false, the record may be partly filled.
        ffIn4(tag);
        whole = SerializeRecord(true, record, id);
    }
    ffReadElEnd();
    return whole;
}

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
        form.ListTexts.assign(list.Values.begin(), list.Values.begin() + n);
        DeleteEl(form.TextListRecordID);
    }
    return true;
}

namespace {

int32_t FindArea(int32_t id)
{
    const ReportTablesState& rt = ReportTables();
    for (int32_t a = 0; a < rt.AreaCount && a < static_cast<int32_t>(rt.Areas.size()); ++a)
        if (rt.Areas[static_cast<size_t>(a)].ID == id)
            return a;
    return -1;
}

// Appends area (its ID given here) with the width kept beside it; its index.
int32_t AppendArea(ReportArea area, int32_t width)
{
    ReportTablesState& rt = ReportTables();
    area.ID = rt.NextAreaID++;
    // Trimmed to the count first, so the new area lands at index AreaCount. The area itself comes
    // by value, because a caller passes an element of rt.Areas, which push_back may move.
    rt.Areas.resize(static_cast<size_t>(rt.AreaCount));
    rt.Areas.push_back(std::move(area));
    rt.AreaSideLongs.resize(static_cast<size_t>(rt.AreaCount) + 1, 0);
    rt.AreaSideLongs[static_cast<size_t>(rt.AreaCount)] = width;
    return rt.AreaCount++;
}

int32_t SideWidth(int32_t index)
{
    const auto& side = ReportTables().AreaSideLongs;
    return index >= 0 && index < static_cast<int32_t>(side.size()) ? side[static_cast<size_t>(index)] : 0;
}

}  // namespace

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
            int32_t index = slot == -1 ? -1 : FindArea(slot);
            // An empty slot, or one naming an area that is not there, gets a new area.
            if (index < 0)
                index = AppendArea(ReportArea{}, 0);
            // The style ends with the largest of its own width and those of its areas: 100 with
            // areas of 120 and 90 becomes 120.
            if (ValD(GetPar(style.Pars, QStringLiteral("width"))) < SideWidth(index))
                SetPar(style.Pars, QStringLiteral("width"), QString::number(SideWidth(index)));
            used.resize(static_cast<size_t>(rt.AreaCount), false);
            // An area carries one form ID, set below, so two slots must not share it. If styles of
            // forms 3 and 5 both name area 8, the first keeps it and the second gets a copy with a
            // new ID.
            if (used[static_cast<size_t>(index)]) {
                const int32_t width = SideWidth(index);
                index = AppendArea(rt.Areas[static_cast<size_t>(index)], width);
                used.resize(static_cast<size_t>(rt.AreaCount), false);
            }
            // Taken after the appends, which may move the areas and would leave an earlier
            // reference dangling.
            ReportArea& area = rt.Areas[static_cast<size_t>(index)];
            slot = area.ID;
            used[static_cast<size_t>(index)] = true;
            area.FormID = formID;
        }
    }
    // Runs backwards, so that an erase shifts only entries already looked at and the indexes into
    // used stay right.
    for (int32_t a = rt.AreaCount - 1; a >= 0; --a) {
        if (a < static_cast<int32_t>(used.size()) && used[static_cast<size_t>(a)])
            continue;
        rt.Areas.erase(rt.Areas.begin() + a);
        if (a < static_cast<int32_t>(rt.AreaSideLongs.size()))
            rt.AreaSideLongs.erase(rt.AreaSideLongs.begin() + a);
        --rt.AreaCount;
    }
    SaveFormsEl();
    return true;
}
