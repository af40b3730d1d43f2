/*
 * Adds a saved query for a record type and marks it with parameter keys for the way its results
 * are shown. SetUpQuery fills the page, and FinishQuery passes the chosen form, name and way to
 * AddWizardQuery, which changes the database definition. The row number of qCombo1 is used
 * directly as the QueryResultWay, so the texts added to that list must keep the order of the enum.
 */
#include "windows/dialogs/wizard/wizard_query.h"

#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "grids/table_styles.h"
#include "common/param_string.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_form.h"

// With 4 queries present the name ends in " 4"; the first query of a database gets " 0".
QString ProposedQueryName(const DatabaseDef& db)
{
    return GetText(12, 3) + QLatin1Char(' ') + QString::number(db.QueryCount);
}

int16_t AddWizardQuery(DatabaseDef& db, int32_t formID, const QString& name, int way)
{
    // The new query goes behind the existing ones: with 4 queries it starts from slot 4, and the
    // count becomes 5 at the end, once the entry is filled.
    int16_t slot = db.QueryCount;
    CreateDefaultQuery(db, slot, formID);
    QueryDef& q = db.Queries[static_cast<size_t>(slot)];
    q.Name = name;
    const QString one = QStringLiteral("1");
    // kQueryWayMainList matches neither branch, so of the keys set here it gets just refresh_show.
    if (way == kQueryWayResultList) {
        SetPar(q.Params, QStringLiteral("wndtype"), one);
        // Every style of the form in turn: a later one's keys overwrite an earlier one's.
        for (int i = 0; i < db.TableStyleCount && i < static_cast<int>(db.TableStyles.size()); ++i) {
            const QString& style = db.TableStyles[static_cast<size_t>(i)];
            if (GetParLong(style, QStringLiteral("ts_form_id")) == formID)
                CopyTableStyleProps(q.Params, style, true);
        }
    } else if (way == kQueryWayNoWindow) {
        for (const char* key : {"nownd", "nomenu", "norecwarn"})
            SetPar(q.Params, QLatin1String(key), one);
    }
    SetPar(q.Params, QStringLiteral("refresh_show"), one);
    ++db.QueryCount;
    return slot;
}

// AppPath is joined without a separator, so it has to end in one; way 1 gives "icons/q1.gif" below
// it.
QString QueryWayPicturePath(int way)
{
    return Globals().AppPath + QStringLiteral("icons/q") + QString::number(way) + QStringLiteral(".gif");
}

// --- the page ---

void WizardForm::LoadQueryPage()
{
    PlacePage(QueryFrame);
    qLab3.Move(120, 120, PageWidth() - 240, 255);
    QFont heading = qLab3.Font();
    heading.setBold(true);
    qLab3.SetFont(heading);
    constexpr double labelWidth = 1920, fieldLeft = 2040, row = 420, top = 600;
    const double fieldWidth = PageWidth() - fieldLeft - 120;
    qLab0.Move(120, top + 45, labelWidth, 255);
    qText0.Move(fieldLeft, top, fieldWidth, 315);
    qLab1.Move(120, top + row + 45, labelWidth, 255);
    qCombo0.Move(fieldLeft, top + row, fieldWidth, 315);
    qLab2.Move(120, top + 2 * row + 45, labelWidth, 255);
    qCombo1.Move(fieldLeft, top + 2 * row, fieldWidth, 315);
    // The picture takes the height left under the three rows: it starts at 600 + 3 * 420 = 1860
    // and stops 60 short of the page's bottom.
    qPic0.Move(fieldLeft, top + 3 * row, fieldWidth, PageHeight() - top - 3 * row - 60);
    qPic0.SetBorderStyle(0);
    qCombo0.SetStyle(ui::vbComboDropdownList);
    qCombo1.SetStyle(ui::vbComboDropdownList);
    qCombo0.Click = [this] { qCombo_Click(0); };
    qCombo1.Click = [this] { qCombo_Click(1); };
}

void WizardForm::SetUpQuery()
{
    const DatabaseDef& db = Model().DatabaseNow;
    qText0.SetText(ProposedQueryName(db));
    qLab1.SetCaption(GetText(3020, 0));
    qLab0.SetCaption(GetText(3020, 1));
    qLab2.SetCaption(GetText(3020, 2));
    qLab3.SetCaption(GetText(3030, 0));
    FillFormList(qCombo0, Model().FormIDNow, false);
    // Without a form on the main window the first record type stands chosen.
    if (qCombo0.ListIndex() < 0 && qCombo0.ListCount() > 0)
        qCombo0.SetListIndex(0);
    qCombo1.Clear();
    for (int i = 0; i < 3; ++i)
        qCombo1.AddItem(GetText(3025, i));
    qCombo1.SetListIndex(kQueryWayResultList);
}

// The picture depends on the way alone, so a click in the form list (index 0) changes nothing.
void WizardForm::qCombo_Click(int index)
{
    if (index != 1)
        return;
    qPic0.SetPicture(WizardWindowHooks().LoadPicture(QueryWayPicturePath(qCombo1.ListIndex())));
}

bool WizardForm::FinishQuery()
{
    const int chosen = qCombo0.ListIndex();
    // Without a chosen form nothing is added and the wizard stays open.
    if (chosen < 0)
        return false;
    // The row's item data is the form's ID; the row number itself would not identify the form.
    AddWizardQuery(Model().DatabaseNow, qCombo0.ItemData(chosen), qText0.Text(), qCombo1.ListIndex());
    Hide();
    return true;
}
