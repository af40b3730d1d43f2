#pragma once
// The new database wizard: an empty database, or one whose first record type is built from a
// template or from a field list the user edits, saved where the user says and opened.
#include "data/form_templates.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <cstdint>
#include <vector>

class WizardForm;

// The path the wizard proposes: "MyDB", "MyDB1", "MyDB2", ... with the extension in the
// folder (ending in "/"), the first that names no file.
QString DefaultNewDatabasePath(const QString& folder, const QString& extension);
// Copies the empty database beside path under a temporary name; that name, or empty when the
// copy could not be made (nothing is left behind then).
QString StageEmptyDatabase(const QString& emptyPath, const QString& path);
// Puts the staged copy in the place of path (replacing a file there); false when it could not.
bool PlaceStagedDatabase(const QString& staged, const QString& path);
// True when path names the file of the open database, however it is written.
bool IsOpenDatabaseFile(const QString& path);

class NewDatabasePage {
public:
    explicit NewDatabasePage(WizardForm& form);

    ui::PictureBox NewDBFrame0, NewDBFrame1, NewDBFrame3;
    ui::Label NewDBLab2;
    ui::Label NewDBLab0;
    ui::ComboBox NewDBDTCombo;  // the templates, item data the template form's ID
    ui::CheckBox NewDBCheck0;   // a record type of the user's own
    ui::TextBox NewDbFormText;
    ui::Label NewDBLab3;  // the chosen template's fields
    ui::Label NewDBLab4;
    ui::TreeView NewDBFields;
    ui::CommandButton NewDBButt2;  // add
    ui::CommandButton NewDBButt1;  // delete
    ui::CommandButton FF2Butt2;    // up
    ui::CommandButton FF2Butt3;    // down
    ui::Label NewDBLab7;
    ui::Label NewDBLab1;  // the new file's path
    ui::CommandButton NewDBButt0;
    ui::CheckBox NewDBEditFormCheck;
    ui::ImageList FieldIcons;

    // The wizard's field list and the record type's name.
    std::vector<WizardField> FieldList;
    int FieldIndex = 0;
    QString NewTypeName;
    // Kind codes of the template fields: "<form ID>-<element ID>" to the code.
    QString TemplateKinds;
    std::vector<FormTemplate> Templates;

    void Load();
    void SetUp();
    void ShowStep();
    void AfterNext();
    bool Finish();

    QString GetNewTypeName() const;
    void FillFieldTree();
    void AddFieldNode(int index);
    void NewDBCheck_Click();
    void NewDBDTCombo_Click();
    void NewDBButt_Click(int index);
    void FF2Butt_Click(int index);
    void NewDBFields_NodeClick(ui::TreeNode* node);

private:
    QString KindCodeOf(const WizardField& field) const;
    void AddField();
    void DeleteField();
    void ChooseLocation();
    WizardForm& w;
};
