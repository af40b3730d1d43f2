#include "data/database_empty.h"

#include "common/param_string.h"
#include "data/folder_moves.h"
#include "data/record_commands.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/storage_doors.h"
#include "engine/model/element_kinds.h"
#include "common/number_text.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <map>

namespace {

bool MarkedToKeep(const QString& params)
{
    return GetParLong(params, QStringLiteral("debug_save_in_empty")) == 1;
}

}  // namespace

void EmptyOpenDatabase()
{
    ModelState& m = Model();
    ResetDBState();
    // The cache the current record was held in has just started over.
    m.RecordNow = RecordData();
    m.RecordNow.ID = -1;
    const int32_t count = StoredElementCount();
    std::map<int32_t, int32_t> keptByForm;
    for (int32_t id = 1; id < count; ++id) {
        if (IsRootEl(id)) {
            RootData root;
            LoadRootEl(id, root, 0, false);
            for (int32_t k = root.RecordCount - 1; k >= 0; --k) {
                const int32_t recordID = root.RecordIDs[static_cast<size_t>(k)];
                RecordData record;
                neLoadZqRec(recordID, record, false, true);
                if (MarkedToKeep(zqGetData(record, kFieldRecordParams))) {
                    ++keptByForm[record.FormID];
                    continue;
                }
                RecordData none;
                DeleteRecords(none, root, 1, {recordID}, true, false, true);
            }
            SaveRootEl(id, root, true);
            if (!MarkedToKeep(root.Params) && id != kTopRootID && id != kRecycleRootID)
                DeleteRoot(id);
        }
        StartupCalls().ShowProgress(QString::number(static_cast<double>(id) * 100.0 / count),
                                    GetText(2700, 1), false);
    }
    // Auto-number buttons of forms left without records count from the start again.
    for (int32_t f = 0; f < m.DatabaseNow.FormCount; ++f) {
        FormDef& form = m.Forms[f];
        if (keptByForm[form.ID] > 0)
            continue;
        for (int16_t e = 0; e < form.ElementCount; ++e) {
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            if (el.Kind == kElementButtonField &&
                ValD(GetPar(el.Params, QStringLiteral("doing"))) == kDoingRecordId)
                SetPar(el.Params, QStringLiteral("rec_uid"), QStringLiteral("0"));
        }
    }
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}
