// Adding, cloning and deleting the forms of the open database from the designer.
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/form_commands.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"

#include "common/param_string.h"
#include "data/element_prep.h"
#include "windows/dialogs/progress_line.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "engine/model/root_walk.h"
#include "engine/model/rule_sets.h"
#include "windows/render/form_layout.h"
#include "startup/message_box.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"

namespace {

// The limit is compared with FormCount before a form is appended, so 255 is the highest index a
// form can get.
constexpr int32_t kMaxForms = 256;

// The form laid out on the designer, -1 when none is.
int32_t DesignedFormIndex()
{
    if (!DesignerWindowLoaded())
        return -1;
    // The index kept by the host may lie past the end of the table, for instance once a form has
    // been deleted, so it is checked against the current count.
    const int32_t i = DesignerWindow().Host.FormFormI;
    return i >= 0 && i < Model().DatabaseNow.FormCount ? i : -1;
}

// Lays form i out on the designer and makes the form itself the selection.
void ShowFormOnDesigner(int32_t formIndex)
{
    if (!DesignerWindowLoaded())
        return;
    DesignerForm& w = DesignerWindow();
    w.SetFormsList();
    frSet(w.Host, formIndex, true);
    SelectElementControl(kElementForm, 0);
}

}  // namespace

bool AddNewForm(bool quiet, const QString& name)
{
    ModelState& m = Model();
    if (m.DatabaseNow.FormCount >= kMaxForms) {
        ShowMessage(GetText(810, 0) + QString::number(kMaxForms) + GetText(810, 1), kMsgCritical, QString());
        return false;
    }
    // The new form takes the slot just past the last one: with 3 forms it is index 3, and the
    // count becomes 4.
    int32_t index = m.DatabaseNow.FormCount;
    CreateDefaultForms(index);
    if (!name.isEmpty())
        m.Forms[index].Name = name;
    // The count grows before the elements are prepared and the form is shown, because an index at
    // or past FormCount is treated as no form.
    ++m.DatabaseNow.FormCount;
    PrepareAllElements();
    if (!quiet)
        ShowFormOnDesigner(index);
    return true;
}

// The copy is an ordinary new form, added quietly, whose slot is then overwritten with the
// source's definition. With 3 forms and form 1 on the designer, slot 3 is created, filled from
// slot 1 and shown.
void CloneCurrentForm()
{
    const int32_t source = DesignedFormIndex();
    if (source < 0)
        return;
    // Values still held by the panel go into the model first, so that the copy carries them too.
    StoreElementProperties();
    if (!AddNewForm(true, QString()))
        return;
    ModelState& m = Model();
    const int32_t copy = m.DatabaseNow.FormCount - 1;
    // The new form's ID is set aside because the assignment below overwrites it. Records, queries
    // and styles are matched to a form by ID, so two forms must not share one.
    const int32_t id = m.Forms[copy].ID;
    m.Forms[copy] = m.Forms[source];
    m.Forms[copy].ID = id;
    m.Forms[copy].Name = m.Forms[source].Name + QStringLiteral(" (copy)");
    // AddNewForm prepared the elements while the slot still held the default form; the copied
    // elements need it done again.
    PrepareAllElements();
    ShowFormOnDesigner(copy);
}

// An index outside the table gives the same empty text as a form that can be deleted, so the
// caller has to check the index itself.
QString FormDeletionRefusal(int32_t formIndex)
{
    const ModelState& m = Model();
    if (formIndex < 0 || formIndex >= m.DatabaseNow.FormCount)
        return QString();
    if (m.DatabaseNow.FormCount <= 1)
        return GetText(552, 1);
    const int32_t formID = m.Forms[formIndex].ID;
    // Every record below the top folder, sub-folders included.
    RootDataEx walk;
    int32_t start = kTopRootID;
    bool recursive = true;
    // This call opens the walk at the top folder and its result is dropped. The calls with start 0
    // continue from the state in walk until a record with ID -1 ends it.
    RootWalkNext(walk, start, recursive);
    for (;;) {
        start = 0;
        const RecordData record = RootWalkNext(walk, start, recursive);
        if (record.ID == -1)
            break;
        if (record.ID > 0 && record.FormID == formID)
            return GetText(554, 0);
    }
    for (int32_t f = 0; f < m.DatabaseNow.FormCount; ++f) {
        const FormDef& form = m.Forms[f];
        for (int16_t e = 0; e < form.ElementCount && e < static_cast<int>(form.Elements.size()); ++e) {
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            // Two kinds keep a form's ID in their parameters, each under its own key. The form to
            // be deleted is searched as well, so an element relating to its own form also refuses
            // the deletion.
            const bool list = el.Kind == kElementMultiRecord &&
                              GetParLong(el.Params, QStringLiteral("ts_form_id")) == formID;
            const bool relation = el.Kind == kElementButtonField &&
                                  GetParLong(el.Params, QStringLiteral("rel_rectype")) == formID;
            if (list || relation)
                return ReplaceStar(GetText(554, 1), form.Name).replace(QStringLiteral("[*2]"), el.Name);
        }
    }
    return QString();
}

void DeleteCurrentForm()
{
    // The selection leaves any element first: the panel must not store into another form's
    // element once the forms have moved down.
    if (DesignerWindowLoaded())
        SelectElementControl(kElementForm, 0);
    const int32_t index = DesignedFormIndex();
    if (index < 0)
        return;
    const QString refusal = FormDeletionRefusal(index);
    if (!refusal.isEmpty()) {
        ShowMessage(refusal, kMsgInformation, QString());
        return;
    }
    if (ShowMessage(ReplaceStar(GetText(553, 0), Model().Forms[index].Name), kMsgYesNo + kMsgCritical,
                    QString()) == kMsgNo)
        return;
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    // The ID is read before the slots move: afterwards this index belongs to the next form, and
    // the queries and table styles are still to be matched.
    const int32_t formID = m.Forms[index].ID;
    ReportTablesState& rt = ReportTables();
    // Running from the end keeps the indexes still to be visited valid when a style is removed;
    // the queries and table styles below are walked the same way.
    for (int32_t s = rt.StyleCount - 1; s >= 0; --s)
        if (s < static_cast<int32_t>(rt.Styles.size()) &&
            GetParLong(rt.Styles[static_cast<size_t>(s)].Pars, QStringLiteral("formid")) == formID)
            DeleteRS(s);
    // With 4 forms and index 1, form 2 moves to slot 1 and form 3 to slot 2; slot 3 is then
    // cleared and the count drops to 3.
    for (int32_t f = index; f + 1 < db.FormCount; ++f)
        m.Forms[f] = m.Forms[f + 1];
    m.Forms[db.FormCount - 1] = FormDef{};
    --db.FormCount;
    for (int16_t q = static_cast<int16_t>(db.QueryCount - 1); q >= 0; --q)
        if (db.Queries[static_cast<size_t>(q)].FormID == formID)
            DeleteQuery(q, true);
    for (int16_t t = static_cast<int16_t>(db.TableStyleCount - 1); t >= 0; --t)
        if (GetParLong(db.TableStyles[static_cast<size_t>(t)], QStringLiteral("ts_form_id")) == formID)
            DeleteTableStyle(t);
    // When the last query went with the form, a default one for the first remaining form takes
    // slot 0.
    if (db.QueryCount == 0) {
        int16_t slot = 0;
        CreateDefaultQuery(db, slot, m.Forms[0].ID);
        db.QueryCount = 1;
    }
    ShowProgress(QStringLiteral("100"), QString());
    PrepareAllElements();
    // The next store finds no form of the table under this index.
    Designer().EdFormIndex = static_cast<int16_t>(db.FormCount);
    ShowFormOnDesigner(0);
}
