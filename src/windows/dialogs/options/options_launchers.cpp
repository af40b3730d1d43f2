// The launchers of the properties dialog: each takes a dialog of its own, hands it what it
// edits, shows it and reads the result back unless it was cancelled.
#include "common/id_list.h"
#include "common/list_keys.h"
#include "common/param_string.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "engine/model/model_types.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

namespace {

// The dialog is handed back once its opener has read it.
struct OpenedOptions {
    // Taken when the struct is built and given back in its destructor, so the early returns of the
    // launchers release the dialog too.
    OptionsForm* Dialog = NewOptionsForm();
    ~OpenedOptions() { ReleaseOptionsForm(Dialog); }
    OptionsForm* operator->() const { return Dialog; }
};

}  // namespace

void ShowOptionsForm(int16_t mode, bool calendar)
{
    OpenedOptions dialog;
    // Set before the show, because ShowOptionsDialog prepares the pages for the mode before the
    // window appears.
    dialog->CalendarFirst = calendar ? 1 : 0;
    ShowOptionsDialog(*dialog.Dialog, mode);
}

bool ShowOptionsAccess(QString& accessPars, const QString& parentPars, const QString& caption,
                       const QString& options)
{
    OpenedOptions dialog;
    // The owner "1" is filled in on the dialog's copy: a cancel leaves the caller's text as given.
    QString edited = accessPars;
    if (GetPar(edited, QStringLiteral("!o")).isEmpty())
        SetPar(edited, QStringLiteral("!o"), QStringLiteral("1"));
    // Init takes its mode from this tag, so it is set before InitAccess, which ends in Init. As
    // the dialog is then prepared, it goes to ShowPreparedOptionsDialog.
    dialog->actText.SetTag(QStringLiteral("16"));
    dialog->InitAccess(edited, parentPars, caption, options);
    ShowPreparedOptionsDialog(*dialog.Dialog);
    if (OptionsCancelled(*dialog.Dialog))
        return false;
    accessPars = dialog->AccessPars;
    return true;
}

bool EditConditionsInOptions(RuleSet& conditions)
{
    OpenedOptions dialog;
    // The list travels as text both ways; the caller's list is replaced after a confirmed show and
    // not touched before.
    dialog->ConditionsText = ConditionsToString(conditions);
    ShowOptionsDialog(*dialog.Dialog, 7);
    if (OptionsCancelled(*dialog.Dialog))
        return false;
    conditions = ConditionsFromString(dialog->ConditionsText, false);
    return true;
}

QString EditValueFormat(const QString& format, int16_t kind)
{
    // Answered before a dialog is taken, so this path has nothing to release.
    if (kind == 100) {
        ShowMessage(GetText(1596, 0), kMsgInformation, QString());
        return format;
    }
    OpenedOptions dialog;
    dialog->FormatKind = kind;
    dialog->Pages().FormatFrame.SetTag(format);
    ShowOptionsDialog(*dialog.Dialog, 5);
    // SaveValueFormatPage puts the edited text into this tag; a close without a save hands back
    // the format given.
    return dialog->Pages().FormatFrame.Tag();
}

QString EditInputRecordSettings(const QString& settings, int16_t flag)
{
    OpenedOptions dialog;
    dialog->InputRecSettings = settings;
    // LoadInputRecordPages reads this tag and enables the combo for a value above 0.
    dialog->Pages().InputRecCombo.SetTag(QString::number(flag));
    ShowOptionsDialog(*dialog.Dialog, 11);
    // A cancel gives back what was handed in: the caller takes the answer as confirmed.
    return OptionsCancelled(*dialog.Dialog) ? settings : dialog->InputRecSettings;
}

void ShowReconnectDialog()
{
    OpenedOptions dialog;
    ShowOptionsDialog(*dialog.Dialog, 19);
}

int32_t SelectUser(int32_t currentUserID)
{
    const ModelState& m = Model();
    QStringList keys, names, icons;
    // The smaller of stored count and real size bounds the loop: 5 counted with 3 present gives 3,
    // so the index stays inside the vector.
    const int count = std::min<int>(m.UserCount, static_cast<int>(m.Users.size()));
    RedimLists(keys, names, icons, count - 1, false);
    for (int i = 0; i < count; ++i) {
        const UserDef& user = m.Users[static_cast<size_t>(i)];
        icons[i] = QStringLiteral("fmuser");
        keys[i] = IdToKey(user.ID);
        names[i] = user.Login;
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, count, IdToKey(currentUserID), GetText(2515, 0), QString());
    // An empty answer means nothing was chosen, and the current user stands.
    return chosen.isEmpty() ? currentUserID : KeyToId(chosen);
}

QString SelectGroup(const QString& groupIDs)
{
    const ModelState& m = Model();
    QStringList keys, names, icons;
    const int count = std::min<int>(m.GroupCount, static_cast<int>(m.Groups.size()));
    RedimLists(keys, names, icons, count - 1, false);
    for (int i = 0; i < count; ++i) {
        const GroupDef& group = m.Groups[static_cast<size_t>(i)];
        icons[i] = QStringLiteral("fmgroup");
        keys[i] = IdToKey(group.ID);
        // The name carries its tick in front: character 8, then 1 or 0. A group Sales listed in
        // groupIDs reads character 8, 1, Sales.
        names[i] = QString(QChar(8)) +
                   (IdListContains(groupIDs, group.ID) ? QLatin1Char('1') : QLatin1Char('0')) + group.Name;
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, count, QString(), GetText(2515, 1), QString());
    // No ticked group is a valid answer, so the cancel is told by the chooser's mark and not, as
    // in SelectUser, by an empty result.
    if (count <= 0 || ChooserCancelMark() == QLatin1String("1"))
        return groupIDs;
    QString ids = chosen;
    // Removing ffff and turning line breaks into blanks makes an id list: ffff12, a line break and
    // ffff15 become "12 15".
    ids.replace(QStringLiteral("ffff"), QString(), Qt::CaseInsensitive);
    ids.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return ids;
}
