/*
 * Makes a new record type from a form template, optionally with a folder and a relation to another
 * form. The visible list frList1a and the hidden frList1 run in parallel by row index: the hidden
 * one holds the template's key and its field names. The name typed in frText0 feeds the plural
 * name, the folder checkbox and the relation texts. Finish imports the template first and builds
 * the rest on the form that came in. A run straight after creating a database has an extra opening
 * page, no relation part, and replaces the forms already there.
 */
#include "windows/dialogs/wizard/wizard_record_type.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "data/folder_commands.h"
#include "data/form_templates.h"
#include "data/record_operations.h"
#include "engine/database/database_defaults.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "exchange/database_import.h"
#include "grids/table_style_edit.h"
#include "grids/table_styles.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/wizard/form_templates.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"

namespace {

constexpr int kEnter = 13;
const QString kLineEnd = QStringLiteral("\r\n");

// Text made of spaces alone counts as blank too.
bool Blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool NewDatabaseRun()
{
    return Globals().WizardAfterNewDatabase;
}

}  // namespace

// Tells for one side of a relation whether it lists several records. Type 0 does so on both sides,
// type 2 on the new form's side, type 3 on the other form's side, and another type on neither.
bool RelationListsSeveral(int relationType, bool onNewForm)
{
    return relationType == 0 || relationType == (onNewForm ? 2 : 3);
}

QString RelationTypeCaption(int relationType, const QString& newName, const QString& otherName)
{
    QString text = GetText(2930, relationType);
    ReplaceNoCase(text, QStringLiteral("[*1]"), newName);
    ReplaceNoCase(text, QStringLiteral("[*2]"), otherName);
    return text;
}

RecordTypePage::RecordTypePage(WizardForm& form)
    : frFrame0(&form, QStringLiteral("frFrame"), 0), frFrame1(&form, QStringLiteral("frFrame"), 1),
      frFrame2(&form, QStringLiteral("frFrame"), 2), frLab0(&frFrame0, QStringLiteral("frLab"), 0),
      frLab9(&frFrame1, QStringLiteral("frLab"), 9), frList1a(&frFrame1, QStringLiteral("frList1a")),
      frList1(&frFrame1, QStringLiteral("frList1")), frLab3(&frFrame1, QStringLiteral("frLab"), 3),
      frText1(&frFrame1, QStringLiteral("frText"), 1), frLab4(&frFrame2, QStringLiteral("frLab"), 4),
      frText0(&frFrame2, QStringLiteral("frText"), 0), frCheck0(&frFrame2, QStringLiteral("frCheck"), 0),
      frLab2(&frFrame2, QStringLiteral("frLab"), 2), frText2(&frFrame2, QStringLiteral("frText"), 2),
      frAdvPic(&frFrame2, QStringLiteral("frAdvPic")), frCheck1(&frAdvPic, QStringLiteral("frCheck"), 1),
      frLab5(&frAdvPic, QStringLiteral("frLab"), 5),
      frCombo0(&frAdvPic, QStringLiteral("frCombo"), 0, ui::vbComboDropdownList),
      frLab6(&frAdvPic, QStringLiteral("frLab"), 6),
      frCombo1(&frAdvPic, QStringLiteral("frCombo"), 1, ui::vbComboDropdownList), w(form)
{
    // The visible list has no data of its own to act on; its row change is carried over to the
    // hidden list. A double click both picks the row and goes on as Next does.
    frList1a.ItemClick = [this](ui::ListItem*) { frList1a_RowChange(); };
    frList1a.DblClick = [this] { w.NextButt_Click(); };
    frText0.Change = [this] { frText_Change(0); };
    frText2.Change = [this] { frText_Change(2); };
    frCheck0.Click = [this] { frCheck_Click(0); };
    frCheck1.Click = [this] { frCheck_Click(1); };
    frCombo0.Click = [this] { UpdateRelationTypes(); };
    frCombo1.Click = [this] { UpdateRelationTypes(); };
    for (ui::TextBox* box : {&frText0, &frText2})
        box->KeyPress = [this](int& key) {
            if (key != kEnter)
                return;
            // Enter acts as the Finish button; the key is zeroed so that the text box does not
            // handle it as well.
            key = 0;
            w.FinButt_Click();
        };
}

void RecordTypePage::Load()
{
    const double width = WizardForm::PageWidth() - 240;
    frLab0.Move(120, 120, width, WizardForm::PageHeight() - 240);
    frLab0.SetWordWrap(true);
    frLab0.SetCaption(GetText(3975, 0) + kLineEnd + kLineEnd + GetText(3975, 1) + kLineEnd + kLineEnd +
                      GetText(3975, 2) + kLineEnd + kLineEnd + GetText(3975, 3));

    // The heading across the page, then the list and its fields side by side.
    frLab9.Move(120, 120, width, 255);
    frList1a.Move(120, 700, 2400, 2480);
    frList1a.SetView(ui::lvwReport);
    frList1a.SetHideColumnHeaders(true);
    frList1a.AddColumn(QString(), 2100);
    frList1.SetVisible(false);
    frLab3.Move(2640, 440, 2520, 255);
    frText1.SetMultiLine(true);
    frText1.SetLocked(true);
    frText1.SetScrollBars(2);
    frText1.Move(2640, 700, 2520, 2480);
    frLab9.SetCaption(GetText(1961, 0));
    frLab3.SetCaption(GetText(1961, 1));

    frLab4.Move(120, 120, width, 255);
    frText0.Move(120, 380, width, 315);
    frCheck0.Move(120, 800, width, 285);
    frLab2.Move(360, 1110, 1800, 255);
    frText2.Move(2160, 1080, width - 2040, 315);
    // frCheck1 and the two relation lists are children of this box, so ShowStep hides the whole
    // relation part by hiding it.
    frAdvPic.Move(0, 1560, WizardForm::PageWidth(), 1700);
    frAdvPic.SetBorderStyle(0);
    frCheck1.Move(120, 0, width, 285);
    frLab5.Move(360, 345, 1800, 255);
    frCombo0.Move(2160, 315, width - 2040, 315);
    frLab6.Move(360, 765, 1800, 255);
    frCombo1.Move(360, 1035, width - 240, 315);
    frCombo0.SetStyle(ui::vbComboDropdownList);
    frCombo1.SetStyle(ui::vbComboDropdownList);
    // The rows must exist before names can be put into them: UpdateRelationTypes replaces texts
    // with SetList and returns early while rows are missing.
    frCombo1.Clear();
    for (int i = 0; i < kRelationTypes; ++i)
        frCombo1.AddItem(GetText(2930, i));
    frCombo1.SetListIndex(0);
    frLab4.SetCaption(GetText(2920, 1));
    frCheck1.SetCaption(GetText(2925, 0));
    frLab5.SetCaption(GetText(2925, 1));
    frLab6.SetCaption(GetText(2925, 2));
    frLab2.SetCaption(GetText(1961, 2));
    frText0.SetText(QStringLiteral("Simple Record"));
    // Set after frText0, whose change handler writes a plural into this box; the other order could
    // let that plural replace this text.
    frText2.SetText(QStringLiteral("Simple Record"));
    frCheck0.SetValue(ui::vbChecked);
    // Called directly so that the dependent controls match the checkboxes even where no click was
    // raised.
    frCheck_Click(0);
    frCheck_Click(1);
}

void RecordTypePage::SetUp()
{
    LoadFormTemplates(w);
    const ModelState& m = Model();
    // The last form in the list is proposed as the partner: with 3 forms that is Forms[2]. With
    // none, -1 is passed instead of an ID.
    FillFormList(frCombo0, m.DatabaseNow.FormCount > 0 ? m.Forms[m.DatabaseNow.FormCount - 1].ID : -1, false);
    frText1.SetText(QString());
    UpdateRelationTypes();
}

// Maps the step to one of three pages. After a new database, steps 0 to 2 are pages 0 to 2 and
// Cancel is off; otherwise the opening page is skipped, so steps 0 and 1 show pages 1 and 2.
void RecordTypePage::ShowStep()
{
    const bool afterNewDatabase = NewDatabaseRun();
    w.CancelButt.SetEnabled(!afterNewDatabase);
    frAdvPic.SetVisible(!afterNewDatabase);
    w.Steps.StepCount = afterNewDatabase ? 3 : 2;
    const int page = w.Steps.StepNow + (afterNewDatabase ? 0 : 1);
    frFrame0.SetVisible(page == 0);
    frFrame1.SetVisible(page == 1);
    frFrame2.SetVisible(page == 2);
}

// This can only switch Finish off. Without a template chosen there is nothing to import, whatever
// the step.
void RecordTypePage::AfterStepHeader()
{
    if (ChosenTemplateID() < 0)
        w.FinButt.SetEnabled(false);
}

// Goes from the visible row to the hidden item of the same index and reads the ID out of its key:
// "form12" gives 12. No selection, another prefix or a tail that is no number gives -1, which
// Finish and AfterStepHeader take as nothing chosen.
int32_t RecordTypePage::ChosenTemplateID() const
{
    const ui::ListItem* row = frList1a.SelectedItem();
    if (!row)
        return -1;
    const ui::ListItem* item = frList1.Item(row->Index());
    if (!item || !item->Key().startsWith(QLatin1String("form")))
        return -1;
    bool ok = false;
    const int32_t id = item->Key().mid(4).toInt(&ok);
    return ok ? id : -1;
}

void RecordTypePage::frList1a_RowChange()
{
    const ui::ListItem* row = frList1a.SelectedItem();
    if (!row)
        return;
    ui::ListItem* item = frList1.Item(row->Index());
    frList1.SetSelectedItem(item);
    frList1_ItemClick(item);
    // AfterStepHeader may have switched Finish off for want of a template, so picking a row sets
    // it again; it is on just for the last step.
    w.FinButt.SetEnabled(w.Steps.StepNow == w.Steps.StepCount - 1);
}

void RecordTypePage::frList1_ItemClick(ui::ListItem* item)
{
    if (!item)
        return;
    // Picking a template overwrites a name typed before, and through frText_Change the plural as
    // well.
    frText0.SetText(item->Text());
    const QStringList parts = item->Tag().split(kLineEnd);
    QString names;
    // The tag holds lines in pairs, and the first of each pair is shown: "A", "x", "B", "y" lists
    // A and B. A last part without a partner, such as the empty one after a closing line end, is
    // left out.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        names += parts[i] + kLineEnd;
    frText1.SetText(names);
}

void RecordTypePage::frText_Change(int index)
{
    if (index == 0) {
        // This raises the handler again with index 2, which writes to neither text box, so the two
        // do not chase each other.
        frText2.SetText(GetPluralName(frText0.Text(), GetText(2920, 3)));
        UpdateRelationTypes();
    }
    frCheck0.SetCaption(ReplaceStar(GetText(2920, 0), frText0.Text()));
}

void RecordTypePage::frCheck_Click(int index)
{
    if (index == 0) {
        frText2.SetEnabled(frCheck0.Value() == ui::vbChecked);
    } else {
        const bool on = frCheck1.Value() == ui::vbChecked;
        frCombo0.SetEnabled(on);
        frCombo1.SetEnabled(on);
    }
}

// Rows 0 and 1 keep the texts Load gave them; the rows from 2 on are rewritten with the current
// name and the chosen form's name.
void RecordTypePage::UpdateRelationTypes()
{
    if (frCombo1.ListCount() < kRelationTypes)
        return;
    const int other = frCombo0.ListIndex();
    const QString otherName = other >= 0 ? frCombo0.List(other) : QString();
    for (int r = 2; r < kRelationTypes; ++r)
        frCombo1.SetList(r, RelationTypeCaption(r, frText0.Text(), otherName));
}

// What can be refused is checked before the wizard hides: a template, the names, the import. On
// false the page stays open with its entries; after Hide the work runs through to true.
bool RecordTypePage::Finish()
{
    const int32_t templateID = ChosenTemplateID();
    if (templateID < 0)
        return false;
    const bool folder = frCheck0.Value() == ui::vbChecked;
    // The plural name is used just for the folder, so it may be blank when no folder is wanted.
    if (Blank(frText0.Text()) || (folder && Blank(frText2.Text()))) {
        ShowMessage(GetText(1978, 2), kMsgExclamation, QString());
        return false;
    }
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    // The template comes first: only once it is in are the fresh database's defaults dropped.
    const int16_t formsBefore = db.FormCount;
    // The program's own template comes in without a word: no update is offered, and an icon or
    // picture it lacks is nothing the user could bring.
    if (!TemplatesAtHand() || !ImportForms(TemplatesPath(), templateID, false, true, false, false) ||
        db.FormCount <= formsBefore) {
        // Also reached when the import reports success but the form count did not grow, since the
        // code below takes the last form as the new one.
        ShowMessage(GetText(1962, 0), kMsgExclamation, QString());
        return false;
    }
    w.Hide();
    const bool afterNewDatabase = NewDatabaseRun();
    int32_t n = db.FormCount - 1;
    if (afterNewDatabase) {
        // The new form takes slot 0 and the counts cut off the rest. Setting QueryCount to 0 also
        // makes the block near the end create a query for this form.
        m.Forms[0] = m.Forms[n];
        n = 0;
        db.FormCount = 1;
        db.QueryCount = 0;
    }
    FormDef& form = m.Forms[n];
    SetPar(form.Params, QStringLiteral("just_created"), QStringLiteral("1"));
    form.Name = frText0.Text();
    if (afterNewDatabase)
        ApplySettingToTableStyles(QStringLiteral("edit_allow"), QStringLiteral("1"));
    if (folder) {
        QString name = frText2.Text();
        QString icon = QStringLiteral("<ico>root");
        bool noShow = true;
        int32_t rootID = NewRoot(kTopRootID, m.UserIndexNow, -1, name, noShow, icon);
        // Without a valid folder ID the record type is kept, but gets no default folder and no
        // first record.
        if (rootID > 0) {
            RootData root;
            LoadRootEl(rootID, root, 0, false);
            const int32_t style = FindTableStyleByFormId(db.TableStyles, m.Forms[n].ID);
            // The folder refers to its table style by the style's own ts_id, not by its position
            // in TableStyles.
            if (style != kNoTableStyle)
                root.TableStyleID =
                    GetParLong(db.TableStyles[static_cast<size_t>(style)], QStringLiteral("ts_id"));
            SaveRootEl(rootID, root, false);
            // The folder is stored as the form's default in both cases; after a new database its
            // use is switched off with "0".
            SetPar(m.Forms[n].Params, QStringLiteral("root_default_id"), QString::number(rootID));
            SetPar(m.Forms[n].Params, QStringLiteral("root_default_use"),
                   afterNewDatabase ? QStringLiteral("0") : QStringLiteral("1"));
            NewRecord(rootID, m.Forms[n].ID, m.UserIndexNow, true, false, QString(), false);
            // Loaded anew after the record is added, so that the tree node is built from the
            // folder as stored now and not from the earlier copy.
            LoadRootEl(rootID, root, 0, false);
            FolderCommandCalls().UpdateFolderTreeNode(root);
            int32_t top = kTopRootID;
            MoveRoot(rootID, top, -1, m.UserIndexNow);
            WizardCalls().frSetRoot(rootID, 0, false);
        }
    } else {
        SetPar(m.Forms[n].Params, QStringLiteral("root_default_use"), QStringLiteral("0"));
    }
    // After a new database the relation part is hidden and the other forms are dropped, so the
    // checkbox is ignored.
    if (frCheck1.Value() == ui::vbChecked && !afterNewDatabase) {
        // Forms hidden from the list shift the positions: the entry names its form.
        const int chosen = frCombo0.ListIndex();
        const int32_t other = chosen >= 0 ? GetFormIndex(frCombo0.ItemData(chosen)) : -1;
        const int r = frCombo1.ListIndex();
        // The form is not related to itself, and a form that is not found (-1) is skipped.
        if (other >= 0 && other != n && r >= 0) {
            // The relation is entered on both forms, each with its own side's answer: type 2
            // passes true for the new form and false for the other, type 3 the reverse, type 0
            // true twice.
            AddRelation(n, other, RelationListsSeveral(r, true));
            AddRelation(other, n, RelationListsSeveral(r, false));
        }
    }
    // Runs once the import, the renaming and the relations are done, so that it covers the
    // elements in their final state before the designer opens.
    PrepareAllElements();
    if (!afterNewDatabase)
        WizardCalls().ShowFormInDesigner(n);
    // A database without queries gets a default one for its first form. The count is raised after
    // the slot is filled, as in AddWizardQuery, and the query menu is then rebuilt.
    if (db.QueryCount == 0) {
        int16_t slot = 0;
        CreateDefaultQuery(db, slot, m.Forms[0].ID);
        ++db.QueryCount;
        DialogMainWindowCalls().BuildQueryMenu();
    }
    DialogMainWindowCalls().BuildNewRecordMenu();
    return true;
}
