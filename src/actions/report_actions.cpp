// The report, design and help actions: a saved query run by its ID or the user's choice, the
// report dialog and the report style designer opened, one text area of a text-output
// template asked for, the help, and "design", which runs one of the editor actions nested.
// None expands its parameters.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/param_prompts.h"
#include "actions/query_runner.h"
#include "actions/view_arm_hooks.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/help_access.h"

#include <stdexcept>

namespace {

void RunSavedQuery(ArmCall& call)
{
    int32_t queryID = 0;
    if (call.Pars[0].isEmpty()) {
        queryID = ParamPrompts().ChooseQuery(0);
        if (queryID <= 0)
            return;
    } else {
        queryID = DoubleToLong(ValD(call.Pars[0]));
    }
    call.Result = QString::number(RunQuery(queryID, call.Rec, call.Ctx, false));
}

void EditTemplateArea(ArmCall& call)
{
    if (!IsValidFormItemRef(call.Pars[0]))
        return;
    const int32_t area = DoubleToLong(ValD(call.Pars[1]));
    // The executor's caller reports it: an area outside the nine is a fault of the script.
    if (area < 0 || area > 8)
        throw std::out_of_range("text area " + std::to_string(area));
    const int16_t formIndex = GetFormItemRefFormIndex(call.Pars[0]);
    const int16_t index = GetFormItemRefIndex(call.Pars[0]);
    ModelState& m = Model();
    if (formIndex < 0 || formIndex >= m.DatabaseNow.FormCount)
        return;
    FormDef& form = m.Forms[static_cast<size_t>(formIndex)];
    if (index < 0 || index >= static_cast<int16_t>(form.Templates.size()))
        return;
    QString& text = form.Templates[static_cast<size_t>(index)].Areas[static_cast<size_t>(area)];
    bool ok = false;
    // Whatever the dialog gives back is stored; the forms element writes it with the forms.
    text = ParamPrompts().InputText(call.Pars[2], text, QString(), ok);
}

void RunDesignChoice(ArmCall& call)
{
    const QString choice = call.Pars[0].left(3);
    const char* code = nullptr;
    if (choice.isEmpty() || choice == QLatin1String("de1"))
        code = "editor";
    else if (choice == QLatin1String("de2"))
        code = "reporte";
    else if (choice == QLatin1String("de3"))
        code = "editbar";
    else if (choice == QLatin1String("de4"))
        code = "editrep";
    else if (choice == QLatin1String("de5"))
        code = "editto";
    if (code)
        ExecuteAction(QString::fromLatin1(code), call.Pars, call.Rec, call.Host, call.Ctx, call.DebugMode,
                      true);
}

}  // namespace

void RunReportActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("report"))
        RunSavedQuery(call);
    else if (code == QLatin1String("reporte"))
        ViewArmCalls().ShowNewReportDialog();
    else if (code == QLatin1String("editrep"))
        ViewArmCalls().OpenReportStyleDesigner();
    else if (code == QLatin1String("edittoar"))
        EditTemplateArea(call);
    else if (code == QLatin1String("design"))
        RunDesignChoice(call);
    else if (code == QLatin1String("help"))
        ShowHelp(QString());
    else if (code == QLatin1String("editbar"))
        ViewArmCalls().OpenButtonBarEditor();
    else if (code == QLatin1String("editto"))
        ViewArmCalls().OpenTextOutputEditor();
}
