#include "windows/render/field_events.h"
#include "windows/render/sheet_tabs.h"

#include "actions/action_executor.h"
#include "common/param_string.h"
#include "data/field_checks.h"
#include "data/field_text.h"
#include "engine/records/record_store.h"
#include "engine/database/database_defaults.h"
#include "engine/model/form_lookups.h"
#include "common/number_text.h"
#include "windows/render/element_fill.h"
#include "windows/render/render_hooks.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>

namespace {

QWidget* HostWidget(FormHost& host)
{
    return host.HostWindow() ? host.HostWindow()->Widget() : nullptr;
}

// A record the host does not show has no old values kept there: the copy in the file still
// holds the field as it was before this change.
QString StoredFieldText(int32_t recordID, int32_t fieldID)
{
    if (recordID <= 0)
        return QString();
    RecordData stored;
    neLoadZqRec(recordID, stored, true, false);
    return stored.ID == recordID ? GetFieldText(stored, fieldID, false, false, QString()) : QString();
}

}  // namespace

void FieldOnChange(FormHost& host, RecordData& record, int32_t fieldID, const QString& context)
{
    const int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return;
    // A record the host does not show (a replacement or a script elsewhere) leaves the
    // host's own state, which belongs to the record it shows, alone.
    const bool shownHere = host.FormRecordID == record.ID;
    if (shownHere && std::find(host.FieldsChangedHere.begin(), host.FieldsChangedHere.end(), fieldID) ==
                         host.FieldsChangedHere.end())
        host.FieldsChangedHere.push_back(fieldID);
    FormDef& form = Model().Forms[formIndex];
    const ElementDef element = GetElementDef(fieldID, form);
    CheckFieldUnique(record, element);
    const QString action = GetPar(element.Params, QStringLiteral("onchange"));
    if (GetParLong(element.Params, QStringLiteral("onchange_use")) == 1 && IsActionRef(action)) {
        QString variables = context;
        SetPar(variables, QStringLiteral("old_value"),
               shownHere ? host.FormOldValues.Get(fieldID) : StoredFieldText(record.ID, fieldID));
        RunAction(action, &record, HostWidget(host), variables);
        if (shownHere)
            KeepOldFieldValue(host, record, static_cast<int16_t>(formIndex), fieldID);
    }
    // A sheet's rule may read the changed field: the sheet bar shows the sheets it allows now.
    if (shownHere)
        LayoutSheetTabs(host, record);
}

bool RunElementOnEvent(FormHost& host, RecordData& record, int32_t elementID, int32_t eventNumber,
                       const QString& context)
{
    // The element belongs to the record's own form: a list row may show a record of another
    // form than the host's. A record of no known form falls back to the host's.
    int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        formIndex = host.FormFormI;
    if (formIndex < 0 || formIndex >= Model().DatabaseNow.FormCount)
        return false;
    const ElementDef element = GetElementDef(elementID, Model().Forms[static_cast<size_t>(formIndex)]);
    const QString number = QString::number(eventNumber);
    if (std::fabs(ValD(GetPar(element.Params, QStringLiteral("onevent_use") + number))) != 1.0)
        return false;
    const QString action = GetPar(element.Params, QStringLiteral("onevent") + number);
    if (IsActionRef(action))
        RunActionStr(action, &record, HostWidget(host), context);
    return true;
}
