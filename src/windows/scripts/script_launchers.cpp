/*
 * Opens the script editor in its two forms and lets the user pick a stored user function. The
 * designer runs on the shared default ScriptForm, while EditUserFunction builds a separate form
 * for one function and writes the result back into the model's table. The marks string records
 * which functions have such a form open, and together with the designer's current key it stops one
 * function from being edited in two places. Table positions can shift while a modal form is up, so
 * functions are followed by ID and looked up again afterwards.
 */
#include "windows/scripts/script_launchers.h"

#include "actions/editor_results.h"
#include "common/action_string.h"
#include "common/list_keys.h"
#include "data/record_module.h"
#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "startup/help.h"
#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/scripts/script_form.h"

#include <memory>

namespace {

// "*ID*" for every user function whose own editor window is open.
QString& OpenUserFunctionMarks()
{
    static QString marks;
    return marks;
}

void ResetOpenUserFunctionMarks()
{
    OpenUserFunctionMarks().clear();
}

QString Mark(int32_t id)
{
    // The star on each side keeps IDs apart: a search for "*1*" finds nothing in "*12*".
    return QLatin1Char('*') + QString::number(id) + QLatin1Char('*');
}

bool OpenInDesigner(int32_t id)
{
    const ScriptForm& shared = ui::Default<ScriptForm>();
    return shared.DesignerMode &&
           shared.CurrentScriptKey.contains(QStringLiteral("::uf::") + QString::number(id));
}

}  // namespace

ZYM_REGISTER_RESET(kResetWindows, ResetOpenUserFunctionMarks)

void OpenScriptDesigner()
{
    ScriptForm& form = ui::Default<ScriptForm>();
    // Opening it again would drop the open script's changes.
    if (form.Visible()) {
        ShowMessage(GetText(2391, 0), kMsgInformation);
        return;
    }
    form.Init(QStringLiteral("script_designer"), 0, QString());
    // The tree can be judged only after Init. With no nodes there is nothing to edit, so help is
    // offered and the form is never shown.
    if (form.BrowseTree.NodeCount() == 0) {
        if (ShowMessage(GetText(2350, 1), kMsgYesNoCancel + kMsgQuestion) == kMsgYes)
            OpenHelpPage(QStringLiteral("scripts.htm"));
        return;
    }
    CenterOverMainForm(form);
    form.Show(ui::vbModal);
}

bool UserFunctionOpen(int32_t id)
{
    return OpenInDesigner(id) || OpenUserFunctionMarks().contains(Mark(id));
}

void EditUserFunction(int32_t id)
{
    if (OpenInDesigner(id)) {
        ShowMessage(GetText(2202, 4), kMsgInformation);
        return;
    }
    if (FindScriptIndex(id) < 0) {
        ShowMessage(GetText(2202, 0), kMsgExclamation);
        return;
    }
    if (OpenUserFunctionMarks().contains(Mark(id))) {
        ShowMessage(GetText(2202, 4), kMsgInformation);
        return;
    }
    // The mark must be set before the modal Show and removed after it, because UserFunctionOpen
    // relies on it in between.
    OpenUserFunctionMarks() += Mark(id);
    auto form = std::make_unique<ScriptForm>();
    form->Init(QString(), id, QString());
    const ScriptForm& shared = ui::Default<ScriptForm>();
    form->Move(shared.Left() + 400, shared.Top() + 400, form->Width(), form->Height());
    form->Show(ui::vbModal);
    // Another window may have moved the entries while this one was open.
    const int32_t index = FindScriptIndex(id);
    // The tag tells how the editor ended: "del" removes the entry, "1" leaves the stored script
    // alone, and other values store the edited action. With index -1 the function is gone and the
    // result is dropped.
    const QString tag = form->CancelButt.Tag();
    ModelState& m = Model();
    if (index >= 0 && tag == QLatin1String("del")) {
        for (int32_t i = index; i < m.UserFunctionCount - 1; ++i)
            m.UserFunctions[static_cast<size_t>(i)] = m.UserFunctions[static_cast<size_t>(i) + 1];
        --m.UserFunctionCount;
    } else if (index >= 0 && tag != QLatin1String("1")) {
        m.UserFunctions[static_cast<size_t>(index)].Script = BuildActionStr(ActionNow());
    }
    OpenUserFunctionMarks().remove(Mark(id));
    form->Unload();
}

int32_t SelectScript(int32_t currentId, const QString& caption)
{
    const ModelState& m = Model();
    // The smaller of the two numbers keeps the loop inside the storage even if the count is
    // larger.
    const int count = std::min<int>(m.UserFunctionCount, static_cast<int>(m.UserFunctions.size()));
    if (count <= 0) {
        ShowMessage(GetText(2202, 2), kMsgExclamation);
        return -1;
    }
    QStringList keys, names, icons;
    RedimLists(keys, names, icons, count, false);
    for (int i = 0; i < count; ++i) {
        const UserFunction& f = m.UserFunctions[static_cast<size_t>(i)];
        keys[i] = QStringLiteral("ffff") + QString::number(f.ID);
        names[i] = f.Name;
        icons[i] = QStringLiteral("dbnext");
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, count, QStringLiteral("ffff") + QString::number(currentId),
                         caption.isEmpty() ? GetText(2202, 3) : caption, QString());
    return KeyToId(chosen);
}
