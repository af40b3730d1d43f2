/*
 * Asks for a name and a kind of content, puts the question that this kind needs, and creates the
 * folder. RootOpt_Click keeps the chosen kind as text in RootOpt0's Tag, where Finish reads it.
 * Finish collects all answers before it calls NewRoot, so a cancelled question leaves no folder
 * behind. What the folder shows is then stored as keys in its parameter string.
 */
#include "windows/dialogs/wizard/wizard_folder.h"

#include "actions/param_prompts.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/record_operations.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/text_formula_launch.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"

#include <cmath>

QString CalendarFolderKeys(const QString& records)
{
    QString keys;
    const std::pair<const char*, QString> pairs[] = {
        {"xcal_timescale", QStringLiteral("60")}, {"xcal_recs", records},
        {"xcal_defview", QStringLiteral("1")},    {"xcal_dragmove", QStringLiteral("1")},
        {"xcal_dragresize", QStringLiteral("1")}, {"xcal_actdouble", QStringLiteral("2")},
        {"xcal_showdates", QStringLiteral("1")},
    };
    // Each pair is added to the string built so far. Only xcal_recs depends on the caller; the
    // other keys are fixed starting values.
    for (const auto& [key, value] : pairs)
        SetPar(keys, QLatin1String(key), value);
    return keys;
}

FolderPage::FolderPage(WizardForm& form)
    : RootFrame0(&form, QStringLiteral("RootFrame"), 0), RootLab0(&RootFrame0, QStringLiteral("RootLab"), 0),
      RootLab1(&RootFrame0, QStringLiteral("RootLab"), 1),
      RootText0(&RootFrame0, QStringLiteral("RootText"), 0),
      RootOpt0(&RootFrame0, QStringLiteral("RootOpt"), 0),
      RootOpt1(&RootFrame0, QStringLiteral("RootOpt"), 1),
      RootOpt2(&RootFrame0, QStringLiteral("RootOpt"), 2),
      RootOpt3(&RootFrame0, QStringLiteral("RootOpt"), 3),
      RootOpt4(&RootFrame0, QStringLiteral("RootOpt"), 4), w(form)
{
    // The index is captured by value, so each option reports its own number. m_opt is filled by
    // its initializer before this body runs.
    for (int i = 0; i < kFolderContentKinds; ++i)
        RootOpt(i).Click = [this, i] { RootOpt_Click(i); };
}

void FolderPage::Load()
{
    const double width = WizardForm::PageWidth() - 240;
    RootLab1.Move(120, 120, width, 255);
    RootText0.Move(120, 400, width, 315);
    RootLab0.Move(120, 900, width, 255);
    // The options stand 360 twips apart, from 1200 for the first to 2640 for the fifth.
    for (int i = 0; i < kFolderContentKinds; ++i)
        RootOpt(i).Move(240, 1200 + 360 * i, width - 120, 285);
    RootLab0.SetCaption(GetText(3150, 0));
    RootLab1.SetCaption(GetText(3150, 1));
    for (int i = 0; i < kFolderContentKinds; ++i)
        RootOpt(i).SetCaption(GetText(3156, i));
    RootOpt0.SetValue(true);
}

void FolderPage::SetUp()
{
    // Only an empty name gets the default text, so a name typed before is left alone.
    if (RootText0.Text().isEmpty())
        RootText0.SetText(GetText(12, 1));
}

void FolderPage::RootOpt_Click(int index)
{
    // The Tag of the first option serves the whole group, whichever option was clicked.
    RootOpt0.SetTag(QString::number(index));
}

bool FolderPage::Finish()
{
    // A Tag of "3" gives kFolderCalendar. The number has to match the order of the captions set in
    // Load.
    const int k = static_cast<int>(std::lround(ValD(RootOpt0.Tag())));
    // Before the content question: a page text or query chosen would be lost with the refusal.
    if (RootText0.Text().trimmed().isEmpty()) {
        ShowMessage(GetText(1978, 2), kMsgExclamation, QString());
        return false;
    }
    // Each answer has its own variable, and only the one that belongs to k is filled. A folder of
    // records asks nothing and goes straight on to the creation.
    int32_t queryID = -1;
    QString text, records, chart;
    if (k == kFolderQuery) {
        // -1 means that no query was chosen; the wizard stays open with its name and kind.
        queryID = ChooseQuery(-1, QString(), QStringLiteral("edit"));
        if (queryID == -1)
            return false;
    } else if (k == kFolderHtml) {
        // The result is shared between dialogs. A "1" left from an earlier one would be taken for
        // a cancel of this one.
        DialogResults().DialogResult.clear();
        text = ShowTFDialog(QString(), -1, 0, QString());
        if (DialogResults().DialogResult == QLatin1String("1"))
            return false;
    } else if (k == kFolderCalendar) {
        QString previous;
        records = EnterParamValue(126, QString(), QString(), previous, GetText(3095, 0));
        if (records.isEmpty())
            return false;
    } else if (k == kFolderChart) {
        // The settings arrive in chart as a parameter string and are merged into the new folder's
        // own below.
        if (!WizardCalls().EditChartSettings(chart))
            return false;
    }
    ModelState& m = Model();
    QString name = RootText0.Text();
    QString icon = QStringLiteral("<ico>root");
    bool noShow = true;
    const int32_t id = NewRoot(m.RootNow.ParentID, m.UserIndexNow, -1, name, noShow, icon);
    // Without a positive ID there is no folder to fill, and the page stays open.
    if (id <= 0)
        return false;
    RootData root;
    // The new folder is read back first, so that saving it below adds the content keys to what
    // NewRoot stored.
    LoadRootEl(id, root, 0, false);
    // The number of the option is stored as it is, so the kFolder constants are also stored
    // values: changing one changes the meaning of existing folders.
    SetPar(root.Params, QStringLiteral("root_content_type"), QString::number(k));
    if (k == kFolderQuery)
        SetPar(root.Params, QStringLiteral("root_query"), QString::number(queryID));
    else if (k == kFolderHtml)
        SetPar(root.Params, QStringLiteral("html_text"), text);
    else if (k == kFolderCalendar)
        MergePars(CalendarFolderKeys(records), root.Params);
    else if (k == kFolderChart)
        MergePars(chart, root.Params);
    // Saved before frSetRoot goes to the folder, so that its content keys are already stored by
    // then.
    SaveRootEl(id, root, false);
    WizardCalls().frSetRoot(id, 0, false);
    w.Hide();
    // A calendar folder also queues its properties action, after the wizard is hidden.
    if (k == kFolderCalendar)
        WizardCalls().SetPendingPopupAction(QStringLiteral("root_prop"));
    return true;
}
