/*
 * Turns an action string into an edited one, first letting the user choose an action when the
 * string is empty. EditActionString parses the string into the shared ActionNow, asks for a
 * missing variable name, runs the modal editor and builds the new string from ActionNow. It can
 * finish without opening the editor, so it sets or clears the editor's cancel mark itself on those
 * paths. Callers should go by that mark, as the returned text may be the same with and without a
 * cancel.
 */
#include "windows/dialogs/action_editor_launch.h"

#include "actions/action_catalogue.h"
#include "actions/editor_results.h"
#include "common/action_string.h"
#include "platform/ui/ui_core.h"
#include "startup/dialog_results.h"
#include "startup/text_table.h"
#include "windows/dialogs/action_editor.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"

namespace {

// More actions than this are offered in the palette.
constexpr int kPaletteFrom = 21;
constexpr double kPaletteWidth = 10000;
constexpr double kPaletteHeight = 7400;

}  // namespace

// Returns the chosen code, or preselect if the chooser was cancelled, so with an empty preselect
// an empty result means cancel. An empty group is filled in for the caller: the group of the
// preselected action, or b if that is unknown.
QString ChooseAction(const QString& preselect, QString& group)
{
    const ActionCatalogueState& catalogue = ActionCatalogue();
    if (group.isEmpty()) {
        const int16_t index = FindActionDefNoCase(preselect);
        group =
            index >= 0 ? catalogue.ActionDefs[static_cast<size_t>(index)].ChooserClass : QStringLiteral("b");
    }
    const QString title = GetText(504, group.startsWith(QLatin1Char('v')) ? 3 : 0);
    QStringList keys, names, icons;
    // Sized for the whole catalogue, as the number of matches is not known yet; only the first n
    // entries are used.
    RedimLists(keys, names, icons, catalogue.ActionDefCount + 1, false);
    int n = 0;
    for (int16_t i = 0; i < catalogue.ActionDefCount; ++i) {
        const ActionDef& def = catalogue.ActionDefs[static_cast<size_t>(i)];
        if (def.ChooserClass != group || def.Hidden)
            continue;
        names[n] = def.Title.mid(5);
        keys[n] = def.Code;
        icons[n] = ActionGroupIcon(def.Title);
        ++n;
    }
    SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
    // The chooser is a shared window, so its size is noted here and put back at the end. If it is
    // not in its normal state, 4000 by 6000 is used instead.
    const bool normal = chooser.WindowState() == ui::vbNormal;
    const double width = normal ? chooser.Width() : 4000;
    const double height = normal ? chooser.Height() : 6000;
    // From 21 actions on the window is centred and widened to 90 percent of the screen, at most
    // 10000: a screen 9600 wide gives 8640, one 15360 wide gives 10000.
    if (n >= kPaletteFrom) {
        chooser.SetWindowState(ui::vbNormal);
        const double w = std::min(kPaletteWidth, ui::ScreenWidth() * 0.9);
        chooser.Move((ui::ScreenWidth() - w) / 2, (ui::ScreenHeight() - kPaletteHeight) / 2, w,
                     kPaletteHeight);
    }
    // A single action is taken without asking. The cancel mark is cleared because an old one would
    // make the code below return preselect instead.
    if (n == 1) {
        SetChooserCancelMark(QString());
        chooser.SetTag(keys[0]);
    } else {
        chooser.UseActionsPalette = n >= kPaletteFrom;
        ShowFieldChooser(names, keys, icons, n, preselect, title, QString());
        chooser.UseActionsPalette = false;
    }
    const QString result = ChooserCancelMark() != QLatin1String("1") ? chooser.Tag() : preselect;
    if (chooser.WindowState() != ui::vbNormal)
        chooser.SetWindowState(ui::vbNormal);
    ui::DoEvents();
    chooser.Move(chooser.Left(), chooser.Top(), width, height);
    return result;
}

QString EditActionString(const QString& action, const ScriptArrays& varLists, const QString& group)
{
    ActionEditorVars() = varLists;
    QString text = action;
    if (text.isEmpty()) {
        QString chosenGroup = group;
        const QString code = ChooseAction(QString(), chosenGroup);
        if (code.isEmpty()) {
            SetActionEditorCancelMark(QStringLiteral("1"));
            return QString();
        }
        text = ActionStrFromCode(code);
        const int16_t index = FindActionDefNoCase(code);
        // An action without parameters needs no editor. The mark is cleared here because Init,
        // which normally does it, is not reached.
        if (index >= 0 && ActionCatalogue().ActionDefs[static_cast<size_t>(index)].ParamCount == 0) {
            SetActionEditorCancelMark(QString());
            return text;
        }
    }
    ActionCall& now = ActionNow();
    now = ParseActionStr(text);
    if (now.Code.startsWith(QLatin1String("var_")) && now.Params[0].isEmpty()) {
        DialogResultsState& results = DialogResults();
        // A preset answer replaces the question and is used up at once. Clearing DialogResult as
        // well stops an earlier "1" from being read as a cancel below.
        if (results.PresetAnswerCount > 0) {
            now.Params[0] = results.PresetAnswerText;
            results.PresetAnswerCount = 0;
            results.DialogResult.clear();
        } else if (now.Code == QLatin1String("var_form")) {
            now.Params[0] =
                InputText(GetText(2150, 3), QString(), false, QString(), false, QStringLiteral("text"));
        } else {
            now.Params[0] = InputVariableName(QString(), QString());
        }
        if (results.DialogResult == QLatin1String("1")) {
            SetActionEditorCancelMark(QStringLiteral("1"));
            return text;
        }
    }
    SelectActForm& editor = ActionEditorWindow();
    // Init comes after the name has been filled in, since it copies ActionNow, and before Show,
    // since it clears the cancel mark.
    editor.Init(QString());
    editor.Show(ui::vbModal);
    return ActionEditorCancelMark() == QLatin1String("1") ? text : BuildActionStr(ActionNow());
}
