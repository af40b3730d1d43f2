/*
 * Turns objects of the open database, or the items of a separated text, into rows of the field
 * chooser, and the key of the chosen row back into the value the caller stores. The choosers
 * collect their rows in Lists, which puts ffff before an ID, index or code, show them with the
 * current value preselected and take the key apart with KeyToId or AfterKey. ChooseQuery can pass
 * its question on to the report dialog through a hook table. ChooseOutputTemplate may call itself
 * once after opening an editor, with a shared flag to stop a second round.
 */
#include "windows/dialogs/choosers/object_choosers.h"

#include "common/hook_table.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "exchange/im_ex.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/dialog_launchers.h"

#include <algorithm>

namespace {

const QString kKey = QStringLiteral("ffff");
constexpr int kDataFormatGroupSize = 11;

// Until the program installs its own hook, the question is reported as a missing hook and answered
// like a cancel: the mark is set and the given query comes back unchanged.
ChooserWindowHooks Defaults()
{
    ChooserWindowHooks h;
    h.ChooseInReportDialog = [](int32_t queryID, const QString&, int32_t) {
        ReportMissingHook("ChooseInReportDialog");
        SetChooserCancelMark(QStringLiteral("1"));
        return queryID;
    };
    return h;
}

ChooserWindowHooks& Table()
{
    static HookTable<ChooserWindowHooks> table("ChooserWindowHooks", Defaults(),
                                               {ZYM_HOOK(ChooserWindowHooks, ChooseInReportDialog)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Table)

bool Shown(const char* name)
{
    const ui::Window* w = ui::FindForm(QString::fromLatin1(name));
    return w && w->Visible();
}

// The chooser's lists, grown as entries come.
struct Lists {
    // Three parallel lists, where row i is keys[i], names[i] and icons[i]. They may be longer than
    // count, because callers size them before filtering and Add grows them with spare room, so
    // Show passes count and not the list length.
    QStringList keys, names, icons;
    int count = 0;
    explicit Lists(int size) { RedimLists(keys, names, icons, std::max(size, 0), false); }
    void Add(const QString& icon, const QString& key, const QString& name)
    {
        if (count >= keys.size())
            RedimLists(keys, names, icons, count + 5, true);
        icons[count] = icon;
        keys[count] = kKey + key;
        names[count] = name;
        ++count;
    }
    QString Show(const QString& preselect, const QString& caption, const QString& prompt)
    {
        return ShowFieldChooser(names, keys, icons, count, kKey + preselect, caption, prompt);
    }
};

// Takes the prefix off but keeps the rest as text, which template references and letter codes
// need: "ffff12*3" gives "12*3". An answer without the prefix gives the empty text.
QString AfterKey(const QString& key)
{
    return key.startsWith(kKey) ? key.mid(kKey.size()) : QString();
}

QString FormIcon(int32_t formID)
{
    const int32_t index = GetFormIndex(formID);
    return index >= 0 ? Model().Forms[index].Icon : QString();
}

// Inside the one retry after the text-output editor was offered.
bool& TemplateRetry()
{
    // Lives outside the call because ChooseOutputTemplate calls itself and the inner call has to
    // know that the editor was already offered.
    static bool retry = false;
    return retry;
}
void ResetTemplateRetry()
{
    TemplateRetry() = false;
}
ZYM_REGISTER_RESET(kResetWindows, ResetTemplateRetry)

}  // namespace

ChooserWindowHooks& ChooserWindowCalls()
{
    return Table();
}

void InstallChooserWindowHooks(const ChooserWindowHooks& calls)
{
    Table() = calls;
}

int32_t ChooseQuery(int32_t currentQueryID, const QString& caption, const QString& mode, int32_t formID,
                    bool hideNoMenu)
{
    const QString title = caption.isEmpty() ? GetText(1230, 0) : caption;
    // Tested before the list is built: with the report editor closed, the other dialog takes over
    // the whole question and its answer is returned as it stands.
    if (!Shown("ReportForm") && (mode == QLatin1String("edit") || Shown("CodeForm") ||
                                 Shown("SelectActForm") || Shown("OptionsForm")))
        return Table().ChooseInReportDialog(currentQueryID, title, formID);
    const ModelState& m = Model();
    const int count = std::min<int>(m.DatabaseNow.QueryCount, static_cast<int>(m.DatabaseNow.Queries.size()));
    Lists lists(count);
    for (int i = 0; i < count; ++i) {
        const QueryDef& q = m.DatabaseNow.Queries[static_cast<size_t>(i)];
        if (formID != -1 && q.FormID != formID)
            continue;
        if (hideNoMenu && GetParLong(q.Params, QStringLiteral("nomenu")) != 0)
            continue;
        lists.Add(QStringLiteral("dbnext"), QString::number(q.ID), q.Name);
    }
    // Filtering can leave no row even if the database has queries. The message names the form, or
    // nothing when formID belongs to no form, and the current query is kept.
    if (lists.count == 0) {
        const int32_t index = GetFormIndex(formID);
        ShowMessage(ReplaceStar(GetText(1231, 0), index >= 0 ? m.Forms[index].Name : QString()),
                    kMsgExclamation);
        return currentQueryID;
    }
    return CheckedInt32(ValD(AfterKey(lists.Show(QString::number(currentQueryID), title, mode)))).value_or(0);
}

int32_t ChooseReportStyle(int32_t currentStyleID, const QString& caption, const QString& prompt)
{
    const ReportTablesState& t = ReportTables();
    const int count = std::min<int>(t.StyleCount, static_cast<int>(t.Styles.size()));
    Lists lists(count);
    for (int i = 0; i < count; ++i) {
        const ReportStyle& s = t.Styles[static_cast<size_t>(i)];
        // A style carries its form's ID in its parameters. The row borrows that form's icon, and
        // has none when the form is not found.
        lists.Add(FormIcon(GetParLong(s.Pars, QStringLiteral("formid"))), QString::number(s.ID), s.Name);
    }
    return KeyToId(
        lists.Show(QString::number(currentStyleID), caption.isEmpty() ? GetText(347, 2) : caption, prompt));
}

QString ChooseTimer(const QString& currentTimerID, const QString& caption)
{
    const ModelState& m = Model();
    const int count = std::min<int>(m.TimerCount, static_cast<int>(m.Timers.size()));
    Lists lists(count);
    for (int i = 0; i < count; ++i) {
        const TimerDef& timer = m.Timers[static_cast<size_t>(i)];
        lists.Add(QStringLiteral("timer"), QString::number(timer.ID), timer.Title);
    }
    const QString chosen =
        lists.Show(currentTimerID, caption.isEmpty() ? GetText(2171, 0) : caption, QString());
    return QString::number(KeyToId(chosen));
}

// Lists the templates of the forms in the database, keyed by form and template together, since the
// key has to lead back to both. With no template, reportEmpty decides between a message and a
// detour through the text-output editor.
QString ChooseOutputTemplate(const QString& current, const QString& caption, const QString& prompt,
                             bool reportEmpty)
{
    const ModelState& m = Model();
    Lists lists(0);
    for (int32_t f = 0; f < m.DatabaseNow.FormCount; ++f) {
        const FormDef& form = m.Forms[f];
        const int templates = std::min<int>(form.TemplateCount, static_cast<int>(form.Templates.size()));
        for (int i = 0; i < templates; ++i) {
            const TextOutTemplate& t = form.Templates[static_cast<size_t>(i)];
            lists.Add(form.Icon, MakeFormItemRef(form.ID, t.ID), t.Name);
        }
    }
    if (lists.count == 0) {
        if (reportEmpty) {
            ShowMessage(GetText(1845, 0), kMsgExclamation);
            return QString();
        }
        // The editor is offered once; what it made, if anything, is chosen from again.
        bool& retry = TemplateRetry();
        // Reached by the inner call when the editor produced no template. It clears the flag and
        // gives up, so the editor is not opened again in a circle.
        if (retry) {
            retry = false;
            return QString();
        }
        retry = true;
        ShowTextOutput(-1, -1, -1);
        const QString again = ChooseOutputTemplate(current, caption, prompt, false);
        retry = false;
        return again;
    }
    return AfterKey(lists.Show(current, caption.isEmpty() ? GetText(1758, 0) : caption, prompt));
}

QStringList DataFormatGroup(int16_t groupIndex)
{
    QStringList entries;
    if (groupIndex != 0)
        return entries;
    for (const DataFormat& f : DataFormats().ExternalDbFormats) {
        if (entries.size() >= kDataFormatGroupSize)
            break;
        entries << f.Description;
    }
    return entries;
}

int16_t ChooseDataFormat(int16_t groupIndex, int16_t currentIndex, const QString& caption)
{
    const QStringList entries = DataFormatGroup(groupIndex);
    if (entries.isEmpty())
        return currentIndex;
    Lists lists(static_cast<int>(entries.size()));
    for (int i = 0; i < entries.size(); ++i)
        lists.Add(QStringLiteral("dbnext"), QString::number(i), entries[i]);
    const int chosen = KeyToId(
        lists.Show(QString::number(currentIndex), caption.isEmpty() ? GetText(1772, 0) : caption, QString()));
    // The range is checked before narrowing to 16 bits, and an answer outside the group leaves the
    // current index.
    return chosen >= 0 && chosen < entries.size() ? static_cast<int16_t>(chosen) : currentIndex;
}

// Rows are keyed by position, so equal items stay distinct. The current item is found without
// regard to case, the last match winning and row 0 standing in for no match: in "a;b;c" with
// current "B", row 1 is preselected. With returnIndex the number goes back without a range check.
QString ChooseFromList(const QString& list, const QString& current, const QString& caption,
                       const QString& prompt, bool returnIndex)
{
    const QStringList items = list.split(QLatin1Char(';'));
    Lists lists(static_cast<int>(items.size()));
    int preselect = 0;
    for (int i = 0; i < items.size(); ++i) {
        lists.Add(QStringLiteral("dbnext"), QString::number(i), items[i]);
        if (items[i].compare(current, Qt::CaseInsensitive) == 0)
            preselect = i;
    }
    const int chosen = KeyToId(
        lists.Show(QString::number(preselect), caption.isEmpty() ? GetText(499, 0) : caption, prompt));
    if (returnIndex)
        return QString::number(chosen);
    return chosen >= 0 && chosen < items.size() ? items[chosen] : QString();
}

// The five texts are joined into a ";" list and the index is read back, so a text that contained a
// semicolon would shift the numbers after it.
int16_t ChooseTextOutputMode()
{
    QStringList modes;
    for (int i = 0; i < 5; ++i)
        modes << GetText(3650, i);
    return static_cast<int16_t>(
        ChooseFromList(modes.join(QLatin1Char(';')), QString(), GetText(3653, 0), QString(), true).toInt());
}

// The first three characters of an item are its key and the text from the sixth on is shown: "abc:
// Letter" gives the key ffffabc and the row "Letter". The codes must differ, because the first
// item with the chosen code is returned; a code that matches none gives current back.
QString ChooseStarListItem(const QString& list, const QString& current, const QString& caption,
                           const QString& prompt)
{
    const QStringList items = list.split(QLatin1Char('*'));
    Lists lists(static_cast<int>(items.size()));
    for (const QString& item : items)
        lists.Add(QStringLiteral("dbnext"), item.left(3), item.mid(5));
    const QString code =
        AfterKey(lists.Show(current.left(3), caption.isEmpty() ? GetText(1355, 3) : caption, prompt));
    for (const QString& item : items)
        if (item.left(3) == code)
            return item;
    return current;
}
