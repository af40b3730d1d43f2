/*
 * Reads the template database only while an ImportSourceSwitch on it is in scope; what is needed
 * is copied out there and used after the scope ends. LoadFormTemplates turns the templates into
 * list rows, combo entries and a parameter string of field kinds. BuildTypeForm later finds the
 * chosen template through the combo's item data, so the combo has to be filled first.
 */
#include "windows/dialogs/wizard/form_templates.h"

#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "exchange/database_import.h"
#include "grids/table_styles.h"
#include "startup/globals.h"
#include "startup/program_folders.h"
#include "startup/small_launchers.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include <QFileInfo>

QString TemplatesPath()
{
    return GetUserDataFolder() + QStringLiteral("templates.dat");
}

bool TemplatesAtHand()
{
    const QFileInfo file(TemplatesPath());
    return file.isFile() && file.size() > 0;
}

void LoadFormTemplates(WizardForm& w)
{
    RecordTypePage& r = w.RecordType;
    NewDatabasePage& d = w.NewDatabase;
    const ui::ImageList* icons = DialogMainWindowCalls().MenuImages();
    // Everything is emptied before the file is looked at, so the early returns below leave empty
    // lists and no rows of an earlier load.
    r.frList1.Clear();
    r.frList1a.Clear();
    r.frList1.SetIcons(icons);
    r.frList1.SetSmallIcons(icons);
    r.frList1a.SetIcons(icons);
    r.frList1a.SetSmallIcons(icons);
    d.TemplateKinds.clear();
    d.Templates.clear();
    d.NewDBDTCombo.Clear();
    if (!TemplatesAtHand())
        return;
    {
        ImportSourceSwitch source(TemplatesPath());
        if (!source.Opened())
            return;
        d.Templates = ReadFormTemplates();
        for (const FormTemplate& t : d.Templates)
            LoadIconToList(t.Icon);
    }
    for (const FormTemplate& t : d.Templates) {
        const QString key = QStringLiteral("form") + QString::number(t.ID);
        ui::ListItem* item = r.frList1.Add(0, key, t.Name, t.Icon, t.Icon);
        item->SetTag(t.FieldTag());
        r.frList1a.Add(0, key, t.Name, t.Icon, t.Icon);
        d.NewDBDTCombo.AddItem(t.Name);
        d.NewDBDTCombo.SetItemData(d.NewDBDTCombo.NewIndex(), t.ID);
        // The key joins both IDs, so fields of different templates stay apart: field 12 of
        // template 3 is stored under "3-12".
        for (size_t i = 0; i < t.FieldIDs.size(); ++i)
            SetPar(d.TemplateKinds, QString::number(t.ID) + QLatin1Char('-') + QString::number(t.FieldIDs[i]),
                   t.KindCodes[static_cast<int>(i)]);
    }
    r.frList1a.Refresh();
    if (d.NewDBDTCombo.ListCount() > 0)
        d.NewDBDTCombo.SetListIndex(0);
}

void BuildTypeForm(WizardForm& w)
{
    NewDatabasePage& d = w.NewDatabase;
    FormDef templateForm;
    // Without a template, or when the chosen one is not found, templateForm stays a default
    // FormDef and is passed on like that.
    if (d.NewDBCheck0.Value() != ui::vbChecked && TemplatesAtHand()) {
        const int chosen = d.NewDBDTCombo.ListIndex();
        const int32_t id = chosen >= 0 ? d.NewDBDTCombo.ItemData(chosen) : -1;
        ImportSourceSwitch source(TemplatesPath());
        if (source.Opened()) {
            const int32_t index = GetFormIndex(id);
            // A full copy, because it is used after the source switch has ended.
            if (index >= 0)
                templateForm = Model().Forms[index];
        }
    }
    BuildTypeFormFrom(0, d.FieldList, templateForm, d.NewTypeName, WizardWindowHooks().ScreenSize());
    int32_t slot = FindTableStyleByFormId(Model().DatabaseNow.TableStyles, Model().Forms[0].ID);
    EnsureFormTableStyle(0, slot);
}
