// The windows' side of the view refresh: the record lists of the main window, the related-
// record lists and element controls of every host that shows a form, and the record bar.
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "grids/record_grid_rows.h"
#include "platform/vb/module_reset.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_fill.h"
#include "windows/render/element_rules.h"
#include "windows/render/form_host.h"
#include "windows/render/record_access.h"
#include "windows/render/record_menus.h"
#include "windows/render/record_views.h"

namespace {

// There is one set of grid pointers for the whole run. ListGrids hands out this same object, so a
// grid stored there is the one the refresh hooks walk.
MainListGrids& Grids()
{
    static MainListGrids grids;
    return grids;
}

void ResetListGrids()
{
    Grids() = MainListGrids{};
}

// Each pointer is tested on its own, because any of the three grids may be absent while the others
// are there.
template <typename F>
void ForEachListGrid(F each)
{
    for (ui::GridSurface* g : {Grids().MainGrid, Grids().ReportList, Grids().MReportList})
        if (g)
            each(*g);
}

// The multi-record list of a form's element on a host, when it is loaded there.
RelatedRecordsGrid* RelationList(RecordCacheHost& owner, int16_t elementIndex)
{
    // A cache owner need not be a form host, and a host may show no form. Both cases give null
    // here, which the two relation hooks take as nothing to update.
    FormHost* host = FormHost::OfCacheOwner(&owner);
    if (!host || host->FormFormI < 0)
        return nullptr;
    const FormDef& form = Model().Forms[host->FormFormI];
    if (elementIndex < 0 || elementIndex >= static_cast<int16_t>(form.Elements.size()))
        return nullptr;
    // Lists are kept by control index, not by element index, so the element is translated first
    // and the result tested before the list is used.
    const int16_t c = GetElementControlIndex(host->FormFormI, kElementMultiRecord, elementIndex);
    if (!host->SomeMR2.Exists(c))
        return nullptr;
    return &host->SomeMR2(c);
}

}  // namespace

MainListGrids& ListGrids()
{
    return Grids();
}

void InstallRecordRefreshViews()
{
    RefreshViewHooks h;
    h.UpdateListGridRows = [](RecordData& record, int32_t fieldID) {
        ForEachListGrid([&](ui::GridSurface& g) { UpdateGridRowsOfRecord(g, record, fieldID); });
    };
    h.UpdateListGridGroups = [](int32_t recordID) {
        ForEachListGrid([&](ui::GridSurface& g) { UpdateGridRowsOfRecordGroup(g, recordID); });
    };
    h.UpdateRelationListRows = [](RecordCacheHost& owner, int16_t el, RecordData& record, int32_t fieldID) {
        RelatedRecordsGrid* list = RelationList(owner, el);
        // True only when the list is loaded on this host and its row update reports success.
        return list && UpdateGridRowsOfRecord(*list, record, fieldID);
    };
    h.UpdateRelationListGroups = [](RecordCacheHost& owner, int16_t el, int32_t recordID) {
        if (RelatedRecordsGrid* list = RelationList(owner, el))
            UpdateGridRowsOfRecordGroup(*list, recordID);
    };
    h.WriteFieldControl = [](RecordCacheHost& owner, RecordData& record, int16_t formIndex, int32_t fieldID) {
        FormHost* host = FormHost::OfCacheOwner(&owner);
        return host ? SetControlsFromRecord(*host, record, formIndex, fieldID) : QString();
    };
    h.ApplyElementRules = [](RecordCacheHost& owner, RecordData& record, int16_t formIndex, int16_t el) {
        FormHost* host = FormHost::OfCacheOwner(&owner);
        if (!host)
            return;
        // Visibility needs a control and is skipped without one, but the lock is still worked out
        // and set for the element.
        if (ui::Control* control = GetElementControl(*host, el))
            ApplyElementVisibility(*host, record, *control, el);
        SetElementLocked(*host, record, el, !IsElementEditable(record, formIndex, el, false));
    };
    h.UpdateRecordBar = [](RecordData& record) { UpdateRecordBar(record); };
    // The whole table is replaced, so a hook put there earlier does not outlive this call.
    RefreshViewCalls() = h;
}

ZYM_REGISTER_RESET(kResetWindows, ResetListGrids)
