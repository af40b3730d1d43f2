/*
 * Fills the hook tables of the lower layers with the dialogs of this folder, so that code there
 * can ask the user something without including any window code. InstallDialogWindows goes table by
 * table: it copies the current hooks, overwrites the entries served here and installs the copy, so
 * entries it does not name keep their value. Many of the lambdas also translate a cancelled dialog
 * into a plain return value: -1, an empty text, or the value the caller passed in. The dialogs
 * report a cancel through different shared marks or an out parameter, so each lambda has to read
 * the one its own dialog sets.
 */
#include "windows/dialogs/dialogs_install.h"

#include "actions/param_prompts.h"
#include "exchange/template_export.h"
#include "formula/formula_editing.h"
#include "startup/dialog_results.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/find_form.h"
#include "engine/engine_notices.h"
#include "data/data_hooks.h"
#include "data/record_commands.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "engine/model/form_lookups.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/choosers/object_choosers.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/sort_form.h"
#include "grids/table_styles.h"
#include "net/mail_store.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/form_mapping.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/progress_line.h"
#include "windows/dialogs/spell_dialog.h"
#include "windows/dialogs/text_formula_launch.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "reports/style_building.h"
#include "startup/startup_hooks.h"

namespace {

// The prompts the action editor's rows open, over the choosers of this folder.
void InstallActionEditorPrompts(ParamPromptHooks& prompts)
{
    // The field ID alone does not tell a choice from a cancel, so the mark is read once the list
    // has closed. Both "1" and "2" count as no choice: with field 12 preselected and the mark at
    // "2", the caller gets -1, not 12.
    prompts.ChooseField = [](int32_t formID, int32_t preselectFieldID, const QString& filter) {
        const int32_t field = BuildFieldList(formID, preselectFieldID, QString(), QString(), filter, -1);
        const QString mark = ChooserCancelMark();
        return mark == QLatin1String("1") || mark == QLatin1String("2") ? int32_t{-1} : field;
    };
    prompts.EditFormula = [](const QString& optionText, int32_t formIndex) {
        return FormulaEditingCalls().EditValueAsFormula(optionText, 3, formIndex, QString());
    };
    prompts.ChooseListEntry = [](const QStringList& keys, const QStringList& captions,
                                 const QString& preselect, const QString& note, const QString& title) {
        // The chooser works on a local copy of the keys, so whatever it does to that list leaves
        // the caller's list alone.
        QStringList shownKeys = keys;
        // One icon name for each key, all the same, to keep the lists parallel.
        const QStringList icons(static_cast<int>(keys.size()), QStringLiteral("dbnext"));
        const QString chosen = ShowFieldChooser(captions, shownKeys, icons, static_cast<int>(keys.size()),
                                                preselect, title, note);
        // A cancel comes back as an empty string here, not as the preselected key.
        return ChooserCancelMark() == QLatin1String("1") ? QString() : chosen;
    };
    prompts.SelectRoot = [](int32_t preselectRootID) {
        const int32_t root = SelectRoot(preselectRootID, QString(), false, false, QString());
        // The folder pickers leave their cancel in Pickers().CancelMark, not in the mark that
        // ChooserCancelMark() returns.
        return Pickers().CancelMark == QLatin1String("1") ? int32_t{-1} : root;
    };
    prompts.SelectRootAllowVar = [](const QString& value) { return SelectRootAllowVar(value); };
    prompts.InputRecord = [](int32_t current) {
        // The window opens on the current record's folder.
        const QString chosen = InputRecordIntoRoot(Model().RecordNow.ID, RecordData(), -1, 0, false, false,
                                                   QString(), QString());
        // The hook returns text, so a cancel gives back the current ID in digits: 57 becomes "57".
        return Pickers().CancelMark == QLatin1String("1") ? QString::number(current) : chosen;
    };
    prompts.ChooseTextOutput = [](const QString& current) {
        // Cleared first, because a "1" left by an earlier chooser would otherwise read as a cancel
        // of this one if the dialog set no mark itself.
        SetChooserCancelMark(QString());
        const QString chosen = ChooseOutputTemplate(current);
        return ChooserCancelMark() == QLatin1String("1") ? current : chosen;
    };
    prompts.EditInputRecordSettings = [](const QString& settings, int16_t mode) {
        return EditInputRecordSettings(settings, mode);
    };
    prompts.ShowSortChooser = [](const QString& sort, int32_t formID) {
        const QString chosen = ShowSortChooser(sort, formID, false);
        // For the sort chooser the cancel is in DialogResults(); the caller then keeps the sort it
        // came with.
        return DialogResults().DialogResult == QLatin1String("1") ? sort : chosen;
    };
    prompts.EditTableStyle = [](const QString& style) {
        bool cancelled = false;
        const QString edited = SelectTabbedItem(style, TableStyleEditOptions{}, cancelled);
        return cancelled ? style : edited;
    };
    prompts.EditFileSet = [](const QString& fileSet) { return EditFileSet(fileSet); };
    prompts.EditConditions = [](RuleSet& conditions) { return EditConditionsInOptions(conditions); };
    prompts.ChooseParseTemplate = [](int32_t current) {
        SetChooserCancelMark(QString());
        const int32_t chosen = ChooseParseTemplate(-1, current, QString());
        // Zero and negative results keep the current template, just as a cancel does.
        return chosen <= 0 || ChooserCancelMark() == QLatin1String("1") ? current : chosen;
    };
    prompts.ChooseMailFolder = [](const QString& value) { return OutlookInputFolder(value, QString()); };
    prompts.TableColumnTitle = [](const QString& style, int32_t formID, int32_t columnID) {
        return GetTableColumnTitle(style, formID, columnID, true);
    };
    prompts.InputChoice = [](const QStringList& texts) {
        // The question comes last, after its two or three choices.
        const QString question = texts.value(texts.size() - 1);
        // Four texts {a, b, c, q} ask q with three choices, and three texts {a, b, q} ask q with
        // two. The size test also guards the plain indexing; value() gives an empty string where a
        // shorter list has no entry.
        const int32_t answer =
            texts.size() >= 4 ? InputThreeValues(question, texts[0], texts[1], texts[2])
                              : static_cast<int32_t>(InputValue(question, texts.value(0), texts.value(1)));
        return DialogResults().DialogResult == QLatin1String("1") ? int32_t{-1} : answer;
    };
}

}  // namespace

void InstallDialogWindows()
{
    DatabaseStateResetListeners().Subscribe(ForgetFindResults);
    // A copy: changes to h take effect only with the InstallStartupHooks call below, and the same
    // holds for every other table in this function.
    StartupHooks h = StartupCalls();
    h.ShowProgress = [](const QString& value, const QString& text, bool flag) {
        ShowProgress(value, text, flag);
    };
    h.ShowWizard = ShowWizard;
    // The cast settles on the InputText with the trailing bool&, whatever other overloads are in
    // scope.
    h.InputText = static_cast<QString (*)(const QString&, const QString&, bool, bool&)>(InputText);
    InstallStartupHooks(h);

    DataHooks data = DataCalls();
    data.EditRule = EditRule;
    data.FindResultText = FindResultText;
    InstallDataHooks(data);

    InstallSpellHooks();

    ParamPromptHooks prompts = ParamPrompts();
    prompts.ChooseForm = [](int32_t preselectFormID, const QString& title) {
        return ChooseFormOrCancel(preselectFormID, title, QString());
    };
    prompts.EditTextFormula = [](const QString& text, int32_t formID) {
        // The caller knows the form by its ID while the dialog wants its index, hence the lookup.
        return ShowTFDialog(text, GetFormIndex(formID), 0, QString());
    };
    prompts.InputFormulaText = [](const QString& text) { return InputFormulaText(text, QString()); };
    // Adds its entries to the same copy, so it has to run before InstallParamPromptHooks hands
    // that copy over.
    InstallActionEditorPrompts(prompts);
    InstallParamPromptHooks(prompts);
    RecordCommandHooks records = RecordCommandCalls();
    records.ChooseForm = [](int32_t formIndex, const QString& prompt) {
        const ModelState& m = Model();
        // This hook takes and returns form indexes while the chooser works with IDs. An index
        // outside the list preselects ID 0: with five forms, index 4 gives Forms[4].ID and index 5
        // gives 0.
        const int32_t current =
            formIndex >= 0 && formIndex < m.DatabaseNow.FormCount ? m.Forms[formIndex].ID : 0;
        const int32_t chosen = ChooseFormOrCancel(current, QString(), prompt);
        // A negative ID means no form was chosen; it is passed on as -1 without an index lookup.
        return chosen < 0 ? -1 : GetFormIndex(chosen);
    };
    records.ShowFormToFormMapping = ShowFormToFormMapping;
    InstallRecordCommandHooks(records);

    StyleBuildingHooks styles = StyleBuildingCalls();
    styles.ChooseSumField = [](int32_t formID, const QString& title, const QString& prompt) {
        return BuildFieldList(formID, -1, title, prompt, QString(), -1);
    };
    InstallStyleBuildingHooks(styles);

    TemplateExportHooks exports = TemplateExportCalls();
    exports.ChooseTextOutputMode = ChooseTextOutputMode;
    InstallTemplateExportHooks(exports);
}
