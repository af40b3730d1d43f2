// Actions that create, move and delete folders, show a folder or a record in the main window,
// select records by conditions or every row of the record grid, open the find window and
// sort the current folder.
#include "actions/action_arms.h"
#include "actions/action_executor.h"
#include "actions/arm_window_calls.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/condition_eval.h"
#include "data/folder_commands.h"
#include "data/record_op_hooks.h"
#include "data/record_operations.h"
#include "data/record_select.h"
#include "data/template_fill.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "startup/text_table.h"

namespace {

int32_t Folder(ArmCall& call, int k, bool fallback)
{
    return ResolveFolderId(call.Pars[static_cast<size_t>(k)], &call.Ctx, fallback);
}

void ShowRecord(int32_t recordID)
{
    RecordOpCalls().ShowRecord(recordID);
}

void ShowFolder(int32_t rootID)
{
    EngineCalls().frSetRoot(rootID, 0, false);
}

void AddFolder(ArmCall& call)
{
    ModelState& m = Model();
    QString name = FillTemplateText(call.Pars[1], call.Rec, &call.Ctx, true);
    if (name.isEmpty()) {
        bool ok = false;
        name = FolderCommandCalls().InputText(GetText(2630, 0), QString(), false, ok);
        if (!ok)
            return;
    }
    int32_t parent = Folder(call, 0, false);
    // A parent that is no folder makes the new folder a sibling of the current one.
    if (!IsRootEl(parent))
        parent = IsRootEl(m.RootNow.ParentID) ? m.RootNow.ParentID : kTopRootID;
    const int32_t settings = Folder(call, 2, false);
    bool noShow = false;
    QString icon = QStringLiteral("<ico>root");
    call.Result = QString::number(NewRoot(parent, m.UserIndexNow, settings, name, noShow, icon));
}

void MoveFolder(ArmCall& call)
{
    ModelState& m = Model();
    int32_t target = Folder(call, 0, true);
    if (!IsRootEl(target))
        target = ArmWindowCalls().SelectRoot(-1, GetText(610, 1));
    if (target == -1)
        return;
    int32_t id = m.RootNow.ID;
    if (MoveRoot(id, target, -1, m.UserIndexNow))
        call.Result = QStringLiteral("1");
}

void SelectRecord(ArmCall& call)
{
    double id = ValD(call.Pars[0]);
    if (id <= 0)
        id = ValD(GetSystemValue(&call.Ctx, call.Pars[1]));
    if (id > 0)
        ShowRecord(DoubleToLong(id));
}

void SelectByConditions(ArmCall& call)
{
    bool ofThisRecord = false;
    const RuleEvalState valid = EvalQueryConditions(ConditionsFromString(call.Pars[2], false), call.Rec, {},
                                                    false, &call.Ctx, ofThisRecord);
    if (valid.Failed)
        return;
    const int32_t folder = Folder(call, 0, true);
    int32_t count = 0;
    std::vector<int32_t> ids;
    SelectRootRecords(folder, false, ConditionsFromString(call.Pars[1], false), call.Rec, count, ids,
                      &call.Ctx, 0);
    if (count <= 0)
        return;
    call.Result = JoinIdList(ids, count);
    ShowRecord(ids[0]);
}

void SelectAll(ArmCall& call)
{
    const int32_t folder = Folder(call, 0, true);
    if (IsRootEl(folder))
        ShowFolder(folder);
    ArmWindowCalls().SelectAllGridRows();
}

}  // namespace

void RunFolderActions(ArmCall& call)
{
    const QString& code = call.Code;
    if (code == QLatin1String("addroot")) {
        AddFolder(call);
    } else if (code == QLatin1String("delroot")) {
        if (DeleteCurrentFolder() == 1)
            call.Result = QStringLiteral("1");
    } else if (code == QLatin1String("moveroot")) {
        MoveFolder(call);
    } else if (code == QLatin1String("selroot")) {
        ShowFolder(Folder(call, 0, true));
    } else if (code == QLatin1String("selrec")) {
        SelectRecord(call);
    } else if (code == QLatin1String("selrec_rule")) {
        SelectByConditions(call);
    } else if (code == QLatin1String("selall")) {
        SelectAll(call);
    } else if (code == QLatin1String("find")) {
        ArmWindowCalls().ShowFindDialog(Folder(call, 0, true),
                                        FillTemplateText(call.Pars[1], call.Rec, &call.Ctx, true));
    } else if (code == QLatin1String("sort")) {
        SortCurrentFolderRecords(call.Pars[0]);
    }
}
