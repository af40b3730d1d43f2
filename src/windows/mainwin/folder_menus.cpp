#include "windows/mainwin/folder_menus.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/users/abilities.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "grids/table_styles.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/render/root_paint.h"

#include <cmath>

void BuildNewRecordMenu()
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    for (int32_t f = 0; f < db.FormCount; ++f) {
        if (FindTableStyleByFormId(db.TableStyles, m.Forms[f].ID) == kNoTableStyle) {
            int32_t slot = -1;
            EnsureFormTableStyle(f, slot);
        }
    }
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    // Exactly one entry per style; member 0 stays as the array's first.
    const int styles = db.TableStyleCount;
    for (int i = w.mnuLV_TS.Count(); i < styles; ++i)
        w.mnuLV_TS.Load(i);
    for (int i = w.mnuLV_TS.UBound(); i >= std::max(styles, 1); --i)
        w.mnuLV_TS.Unload(i);
    for (int i = 0; i < styles; ++i) {
        QString& style = db.TableStyles[static_cast<size_t>(i)];
        const int32_t formIndex = GetFormIndex(
            static_cast<int32_t>(std::lround(ValD(GetPar(style, QStringLiteral("ts_form_id"))))));
        CleanTableStyleColumns(style);
        const QString name = GetPar(style, QStringLiteral("ts_name"));
        w.mnuLV_TS(i).SetCaption(formIndex >= 0 ? m.Forms[formIndex].Name + QStringLiteral(": ") + name
                                                : name);
        w.mnuLV_TS(i).SetTag(style);
    }
    int k = 0;
    int shown = 0;
    for (int32_t f = 0; f < db.FormCount; ++f) {
        const FormDef& form = m.Forms[f];
        if (form.PrintLayoutOf != 0)
            continue;
        if (k > w.mnuAddRec2.UBound())
            w.mnuAddRec2.Load(k);
        ui::Menu& entry = w.mnuAddRec2(k);
        entry.SetCaption(form.Name);
        entry.SetTag(QString::number(form.ID));
        const bool visible = GetParLong(form.Params, QStringLiteral("hide_add_menu")) != 1;
        entry.SetVisible(visible);
        shown += visible ? 1 : 0;
        ++k;
    }
    for (int i = k; i <= w.mnuAddRec2.UBound(); ++i)
        if (w.mnuAddRec2.Exists(i))
            w.mnuAddRec2(i).SetVisible(false);
    const bool changes = RootChangesAllowed();
    w.mnuAddFolder(0).SetVisible(changes);
    w.mnuFolderWizard->SetVisible(changes);
    w.mnuAddFolder(1).SetVisible(false);
    w.mnuAdd.SetVisible(HasRight(8) && (changes || shown > 0));
    w.mnuLine4273.SetVisible(!(changes && shown == 0));
}

void ApplyFolderMenuStates()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const ModelState& m = Model();
    const RootData& root = m.RootNow;
    const int32_t kind =
        static_cast<int32_t>(std::lround(ValD(GetPar(root.Params, QStringLiteral("root_content_type")))));
    if (root.ID != m.DatabaseNow.RecycleRootID) {
        w.mnuRootAct(8).SetVisible(false);
        w.mnuRootAct(7).SetEnabled(true);
    } else {
        w.mnuRootAct(8).SetVisible(true);
        w.mnuRootAct(7).SetEnabled(false);
        w.mnuRootAct(8).SetEnabled(root.RecordCount + root.SubRootCount != 0);
    }
    const int32_t layout = GetParLong(root.Params, QStringLiteral("root_layout"));
    const int32_t split = GetParLong(root.Params, QStringLiteral("root_layout_split"));
    w.mnuListView1.SetEnabled(!root.PageOnly && layout != 2);
    w.mnuFolderLayout.SetEnabled(kind == 0 || kind == 2);
    for (int i = 0; i <= 5; ++i)
        if (i != 3 && w.mnuFolderLayout2.Exists(i))
            w.mnuFolderLayout2(i).SetChecked(i - 3 == layout);
    if (layout == 0 && split >= 0 && split <= 2)
        w.mnuFolderLayout2(split).SetChecked(true);
    // The sort sub-menu stands in the place of mnuSubRoot(1), which stays hidden.
    w.mnuSubRoot(1).SetVisible(false);
    w.mnuSubRootSortMenu.SetEnabled(root.SubRootCount >= 2);
    const bool changes = RootChangesAllowed();
    const auto allowed = [changes](int32_t n) { return changes && HasRight(n); };
    w.mnuRootAct(1).SetVisible(allowed(20));
    w.mnuRootAct(2).SetVisible(allowed(20));
    w.mnuRootAct(4).SetVisible(allowed(20));
    w.mnuRootAct(7).SetVisible(allowed(21));
    w.mnuRootAct(6).SetVisible(allowed(51));
    w.mnuFolderLayout.SetVisible(changes);
    w.mnuRootAct(0).SetVisible(changes && (HasRight(20) || HasRight(21)));
    w.mnuSubRoot(0).SetVisible(HasRight(21) && changes);
    w.mnuSubRootSortMenu.SetVisible(allowed(21));
    w.mnuRootAct(5).SetVisible(allowed(20));
}
