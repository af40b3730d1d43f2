// The import wizard: its rules, and the page of the wizard window that imports from another
// database of the program and saves what was done as an update file.
#include "windows/dialogs/wizard/wizard_import.h"

#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_select.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "exchange/database_import.h"
#include "exchange/import_restore.h"
#include "exchange/import_state.h"
#include "exchange/import_steps.h"
#include "platform/vb/vb_date.h"
#include "startup/globals.h"
#include "startup/dialog_answers.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/startup/file_dialogs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// ImportButt_Click records presses under this key and UpdateSteps finds them by it, so both have
// to use the same constant.
const QString kButtonKey = QStringLiteral("import_butt");
// These numbers match the button indexes that ImportButt_Click switches on and records as answers.
constexpr int kRecordsButton = 2;
constexpr int kTimersButton = 5;
constexpr int kOtherButton = 8;
// Items of "Other..." that bring scripts or actions: the button bar, chosen user functions,
// all queries, the global variables, all user functions.
constexpr int kCodeBearingOther[] = {0, 1, 2, 6, 7};

// An item's position in its table becomes its key in the chooser. UpdateSteps uses that position
// directly as the text item, so Caption has to stay equal to the position or the step list names
// the wrong choice.
struct ChoiceItem {
    int Caption;  // item of the list's text group
    const char* Icon;
};
// The order is shared with RecordsMode, and the length, 3, is repeated in ChooseFromList and
// UpdateSteps.
constexpr ChoiceItem kRecordItems[] = {{0, "folder"}, {1, "rec"}, {2, "execute"}};
// The order is shared with the switch in ChooseFromList and with kCodeBearingOther. An item
// inserted in the middle shifts both, and the length, 10, is repeated in ChooseFromList and
// UpdateSteps.
constexpr ChoiceItem kOtherItems[] = {{0, "button"},   {1, "act2"},    {2, "query"}, {3, "rep"},
                                      {4, "dbicon"},   {5, "dbicon"},  {6, "var"},   {7, "var"},
                                      {8, "rooticon"}, {9, "rooticon"}};

// Indexes without a check: item has to be 0 to 2, which ChooseFromList makes sure of before it
// calls.
QString RecordsMode(int item)
{
    static const char* modes[] = {"root", "recs", "sync"};
    return QLatin1String(modes[item]);
}

// Compares the files behind the paths, so links, relative parts and other spellings of one path
// still match.
bool SameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The canonical path of a file that does not exist is empty. Without the test for that, two
    // missing files would count as the same one.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString ButtonCaption(int button)
{
    // Buttons count from 1 and the text items from 0: button 1 takes item 0, button 8 item 7.
    // Items 8 to 10 of the group caption the save button and the two labels.
    return GetText(2866, button - 1);
}

}  // namespace

QString ImportBackupPath(const QString& databasePath, int32_t secondsSinceMidnight)
{
    // With 3600 seconds, "C:\data\my.db" becomes "C:\data\my-before_sync3600.db".
    const QString suffix = QStringLiteral("-before_sync") + QString::number(secondsSinceMidnight);
    // Only a dot of the file name starts its extension; one in a folder name does not.
    const qsizetype slash =
        std::max(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    // In "C:\v1.2\base" the last dot is at 5 and the last slash at 7, so the suffix goes at the
    // end. With neither in the path both are -1, and it is appended as well.
    const qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    const QString named =
        dot > slash ? databasePath.left(dot) + suffix + databasePath.mid(dot) : databasePath + suffix;
    return MakeFreeFileName(named);
}

// Sorts the presses into two lists and joins them, keeping the recorded order within each. Presses
// of buttons 1, 5, 2 and then 8 with item 6 come out as 5, 8, 1, 2.
std::vector<UpdateStep> UpdateSteps(const DialogAnswerLog& log)
{
    std::vector<UpdateStep> code;
    std::vector<UpdateStep> rest;
    // Count says how many entries are valid: after a reset it is 0 while Entries still holds one
    // element. The size is the second bound, so the loop cannot run past the vector.
    const int32_t n = std::min<int32_t>(log.Count, static_cast<int32_t>(log.Entries.size()));
    for (int32_t i = 0; i < n; ++i) {
        const DialogAnswerEntry& e = log.Entries[static_cast<size_t>(i)];
        if (e.Key != kButtonKey)
            continue;
        UpdateStep step;
        const double button = std::round(ValD(e.Answer));
        // The range is tested on the double, before the cast, because converting a value too large
        // for int is undefined. An answer outside 1 to 8 gives button 0, and the step is still
        // listed under its recorded name.
        step.Button = button >= 1 && button <= 8 ? static_cast<int>(button) : 0;
        step.Name = e.Context;
        // The choice belongs to this press only when it is the very next entry; a later "list"
        // entry may belong to another press. Without one Choice stays -1 and the name is the bare
        // caption.
        if ((step.Button == kRecordsButton || step.Button == kOtherButton) && i + 1 < n &&
            log.Entries[static_cast<size_t>(i) + 1].Key == QLatin1String("list")) {
            const int32_t choice = KeyToId(log.Entries[static_cast<size_t>(i) + 1].Answer);
            const int32_t items = step.Button == kRecordsButton ? 3 : 10;
            // Only an item that the chooser offers is taken over, since the number is also used to
            // look up its caption. Button 2 with item 1 adds item 1 of text group 2870 to the
            // name.
            if (choice >= 0 && choice < items) {
                step.Choice = choice;
                step.Name += QStringLiteral(" ") +
                             GetText(step.Button == kRecordsButton ? 2870 : 1826, static_cast<int>(choice));
            }
        }
        // Timers are marked whatever else was recorded; for "Other..." the mark depends on the
        // chosen item.
        step.BringsCode = step.Button == kTimersButton;
        if (step.Button == kOtherButton)
            for (int item : kCodeBearingOther)
                step.BringsCode = step.BringsCode || step.Choice == item;
        (step.BringsCode ? code : rest).push_back(step);
    }
    code.insert(code.end(), rest.begin(), rest.end());
    return code;
}

QString UpdateStepList(const DialogAnswerLog& log)
{
    const std::vector<UpdateStep> steps = UpdateSteps(log);
    // The empty result lets UpdateContentText leave out the heading together with the blank line
    // before it.
    if (steps.empty())
        return QString();
    QString text = GetText(2858, 7);
    for (const UpdateStep& s : steps)
        text += QStringLiteral("\r\n") +
                (s.BringsCode ? GetText(2858, 8) + QLatin1Char(' ') : QStringLiteral("  ")) + s.Name;
    return text;
}

QString UpdateContentText(const QString& sourcePath, const DialogAnswerLog& log)
{
    QString text = sourcePath + QStringLiteral("\r\n");
    const int32_t n = std::min<int32_t>(log.Count, static_cast<int32_t>(log.Entries.size()));
    // Lists every entry in recorded order, presses and answers alike, while the steps below it are
    // regrouped. The two parts can therefore show the same press at different places.
    for (int32_t i = 0; i < n; ++i) {
        const DialogAnswerEntry& e = log.Entries[static_cast<size_t>(i)];
        text += QStringLiteral("\r\n") + QString::number(i + 1) + QStringLiteral(". ") + e.Context +
                QStringLiteral(": ") + e.Answer;
    }
    const QString steps = UpdateStepList(log);
    if (!steps.isEmpty())
        text += QStringLiteral("\r\n\r\n") + steps;
    return text;
}

// Has to be asked before WriteUpdateFile, which removes an existing target first: if that were the
// source, nothing would be left to copy. A target that does not exist yet matches neither file and
// is accepted.
bool IsRefusedUpdateTarget(const QString& target, const QString& openDatabase, const QString& source)
{
    return SameFile(target, openDatabase) || SameFile(target, source);
}

UpdateWrite WriteUpdateFile(const QString& source, const QString& target,
                            const UpdateDescription& description, const QString& answers)
{
    // The save dialog has asked before replacing the file.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return UpdateWrite::CopyFailed;
    // QFile::copy does not overwrite, so an existing target has to be gone by now.
    if (!QFile::copy(source, target))
        return UpdateWrite::CopyFailed;
    // The copy takes over the source's permissions. From a read-only source it would be read-only
    // too, and its head could not be written.
    QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    // From here until CloseImportSource, Model().DatabaseNow is used as the head of the copy, so
    // the parameters and SaveHeadEl have to stay between the two calls.
    if (!OpenImportSource(target))
        return UpdateWrite::NotOpened;
    QString& pars = Model().DatabaseNow.Params;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    SetPar(pars, QStringLiteral("update_is"), QStringLiteral("1"));
    // The flags and their version texts are stored separately: a version is written even when its
    // flag is "0".
    SetPar(pars, QStringLiteral("update_from_ver"), flag(description.FromVersionOnly));
    SetPar(pars, QStringLiteral("update_to_ver"), flag(description.SetsVersion));
    SetPar(pars, QStringLiteral("update_from_ver_val"), description.FromVersion);
    SetPar(pars, QStringLiteral("update_to_ver_val"), description.ToVersion);
    SetPar(pars, QStringLiteral("update_title"), description.Title);
    SetPar(pars, QStringLiteral("update_content"), answers);
    // The result is kept rather than returned at once, so that the source is closed after a failed
    // save too. That failure is also reported as NotOpened.
    const bool saved = SaveHeadEl(Model().DatabaseNow);
    CloseImportSource();
    return saved ? UpdateWrite::Written : UpdateWrite::NotOpened;
}

// --- the page ---

ImportPage::ImportPage(WizardForm& form)
    : ImportFrame(&form, QStringLiteral("ImportFrame")),
      ImportLab0(&ImportFrame, QStringLiteral("ImportLab"), 0),
      ImportDBText(&ImportFrame, QStringLiteral("ImportDBText")),
      ImportButt0(&ImportFrame, QStringLiteral("ImportButt"), 0),
      ImportLab1(&ImportFrame, QStringLiteral("ImportLab"), 1),
      ImportButt1(&ImportFrame, QStringLiteral("ImportButt"), 1),
      ImportButt2(&ImportFrame, QStringLiteral("ImportButt"), 2),
      ImportButt3(&ImportFrame, QStringLiteral("ImportButt"), 3),
      ImportButt4(&ImportFrame, QStringLiteral("ImportButt"), 4),
      ImportButt5(&ImportFrame, QStringLiteral("ImportButt"), 5),
      ImportButt6(&ImportFrame, QStringLiteral("ImportButt"), 6),
      ImportButt7(&ImportFrame, QStringLiteral("ImportButt"), 7),
      ImportButt8(&ImportFrame, QStringLiteral("ImportButt"), 8),
      ImportSaveButt(&ImportFrame, QStringLiteral("ImportSaveButt")), m_buttons{&ImportButt0, &ImportButt1,
                                                                                &ImportButt2, &ImportButt3,
                                                                                &ImportButt4, &ImportButt5,
                                                                                &ImportButt6, &ImportButt7,
                                                                                &ImportButt8}
{
    // The handlers hold this page's address and m_buttons points at its members, so the page has
    // to stay where it was constructed. The index is captured by value, giving each button its own
    // number.
    for (int i = 0; i < 9; ++i)
        ImportButt(i).Click = [this, i] { ImportButt_Click(i); };
    ImportSaveButt.Click = [this] { ImportSaveButt_Click(); };
}

void ImportPage::Load()
{
    constexpr double width = 5040, row = 345, gap = 45, top = 1110;
    ImportLab0.Move(120, 120, width, 255);
    ImportDBText.Move(120, 420, width - 600, 315);
    // The rest of the page takes a non-empty text here as the accepted source, so it must not be
    // typed in by hand.
    ImportDBText.SetLocked(true);
    // Runs from 4680 to 5160, ending flush with the labels, which start at 120 and are 5040 wide.
    // The text box ends at 4560.
    ImportButt0.Move(width - 360, 420, 480, 315);
    ImportButt0.SetCaption(QStringLiteral("..."));
    ImportLab1.Move(120, 840, width, 255);
    ImportLab0.SetCaption(GetText(2866, 9));
    ImportLab1.SetCaption(GetText(2866, 10));
    // Two columns of four, the two main kinds first and in bold.
    const double columnWidth = (width - gap) / 2;
    for (int i = 1; i <= 8; ++i) {
        ui::CommandButton& b = ImportButt(i);
        const int column = (i - 1) / 4;
        const int line = (i - 1) % 4;
        b.Move(120 + column * (columnWidth + gap), top + line * (row + gap), columnWidth, row);
        b.SetCaption(ButtonCaption(i));
        b.SetFontBold(i <= 2);
    }
    ImportSaveButt.Move(120, top + 4 * (row + gap) + 75, width, row);
    ImportSaveButt.SetCaption(GetText(2866, 8));
}

// Resets the page and the shared answer log together, so that presses of an earlier session cannot
// end up in a new update file.
void ImportPage::SetUp()
{
    ImportOpened = false;
    m_started = false;
    m_backup.clear();
    DialogAnswers().Count = 0;
    DialogAnswers().Entries.resize(1);
    ImportDBText.SetText(QString());
    // No button has index 100: nothing is recorded or imported, and only the enabling at the end
    // of the handler runs. With no source and no answers that leaves "..." as the one usable
    // button.
    ImportButt_Click(100);
}

void ImportPage::ImportButt_Click(int index)
{
    DialogAnswerLog& log = DialogAnswers();
    // Each import starts from the form pairs as they are now.
    if (!ImportDBText.Text().isEmpty())
        MatchImportForms(ImportDBText.Text());
    // Recorded before the import runs, so that the answers given during it follow their press;
    // UpdateSteps relies on that order. A replay reads the same log and must not add to it.
    if (index >= 1 && index <= 8 && !log.Replaying)
        RecordDialogAnswer(kButtonKey, ImportButt(index).Caption(), QString::number(index));
    const QString source = ImportDBText.Text();
    switch (index) {
    case 0:
        ChooseSource();
        break;
    case 1:
        ImportForms(source, -1, true, false, false, false);
        break;
    case 2:
        ChooseFromList(true);
        break;
    case 3:
        ImportQueries(source);
        break;
    case 4:
        ImportReportStyles(source, -1, false, false);
        break;
    case 5: {
        int32_t timerID = -1;
        ImportTimers(source, timerID);
        break;
    }
    case 6:
        ImportOutputTemplates(source);
        break;
    case 7:
        ImportParseTemplates(source, -1);
        break;
    case 8:
        ChooseFromList(false);
        break;
    default:
        break;
    }
    // Read again instead of using source, because ChooseSource may just have changed the text.
    const bool accepted = !ImportDBText.Text().isEmpty();
    for (int i = 1; i <= 8; ++i)
        ImportButt(i).SetEnabled(accepted);
    ImportButt0.SetEnabled(true);
    ImportSaveButt.SetEnabled(log.Count >= 1);
}

// Each early return leaves the text box as it was, so a source accepted before stays the current
// one. The new path is set only after the backup question is settled and StartImport has run.
void ImportPage::ChooseSource()
{
    DialogAnswerLog& log = DialogAnswers();
    log.Recording = false;
    Logins().ImportSourceLogins.clear();
    const bool replaying = log.Replaying;
    // A replay opens no dialog: the path has to be in the text box before button 0 is pressed.
    const QString file =
        replaying ? ImportDBText.Text() : AskOpenFile(Globals().OpenFileFilter, QString(), false, QString());
    if (file.isEmpty() || file == QLatin1String("cancel"))
        return;
    if (!MatchImportForms(file))
        return;
    // Set before the backup question, so zymImportOnClose does its work even when the user cancels
    // there.
    ImportOpened = true;
    // A replay does not ask and takes the backup as if the answer had been yes.
    const int32_t answer = replaying ? kMsgYes : ShowMessage(GetText(527, 0), kMsgYesNoCancel + kMsgQuestion);
    if (answer == kMsgCancel)
        return;
    QString backup;
    if (answer == kMsgYes) {
        backup = ImportBackupPath(Model().DatabaseNow.FilePath, static_cast<int32_t>(vb::Timer()));
        const bool copied = WizardWindowHooks().CopyDatabase(backup);
        // Without the copy nobody could go back to the database as it was: the user decides,
        // a replay stops.
        if (!copied || !QFileInfo::exists(backup)) {
            if (replaying) {
                log.Replaying = false;
                ShowMessage(ReplaceStar(GetText(511, 3), backup), kMsgExclamation);
                return;
            }
            if (ShowMessage(ReplaceStar(GetText(527, 1), backup), kMsgYesNo + kMsgExclamation) != kMsgYes)
                return;
            // The user goes on without a copy, and BackupTaken must not name a file that was not
            // made.
            backup.clear();
        }
    }
    // What the earlier source brought is re-pointed before its maps are forgotten.
    if (m_started)
        RestoreImported();
    StartImport();
    m_started = true;
    m_backup = backup;
    ImportDBText.SetText(file);
    // A new source starts a new recording, since the saved answers go with a copy of one source.
    // In a replay the log is what is being read, so it is left alone.
    if (!replaying) {
        log.Recording = true;
        log.Count = 0;
        log.Entries.resize(1);
    }
}

// Serves buttons 2 and 8, which differ in their table, text group and what is run afterwards. The
// groups and counts are the ones UpdateSteps uses to name the recorded choice.
void ImportPage::ChooseFromList(bool records)
{
    QStringList names;
    QStringList keys;
    QStringList icons;
    const int group = records ? 2870 : 1826;
    const int count = records ? 3 : 10;
    for (int i = 0; i < count; ++i) {
        const ChoiceItem& item = records ? kRecordItems[i] : kOtherItems[i];
        names << GetText(group, item.Caption);
        keys << IdToKey(i);
        icons << QLatin1String(item.Icon);
    }
    const QString chosen =
        ShowFieldChooser(names, keys, icons, count, QStringLiteral("ffff-1"), GetText(1825, 0), QString());
    const int32_t item = KeyToId(chosen);
    // Anything that does not read back as a position in the list counts as no choice, which also
    // keeps RecordsMode within its array.
    if (item < 0 || item >= count)
        return;
    const QString source = ImportDBText.Text();
    if (records) {
        ImportRecords(source, RecordsMode(item));
        return;
    }
    int32_t id = -1;
    int32_t sourceRoot = -1;
    int32_t targetRoot = -1;
    switch (item) {
    case 0:
        ImportToolbar(source, false);
        break;
    case 1:
        ImportUserFunctions(source, id);
        break;
    case 2:
        ImportAllQueries(source, false);
        break;
    case 3:
        ImportAllReportStyles(source, false);
        break;
    case 4:
        ImportExchangeDefinitions(source, true);
        break;
    case 5:
        ImportExchangeDefinitions(source, false);
        break;
    case 6:
        ImportGlobalVariables(source, false);
        break;
    case 7:
        ImportAllUserFunctions(source, false);
        break;
    case 8:
        ImportRootTree(source, sourceRoot, targetRoot);
        break;
    case 9:
        ImportRootSettings(source);
        break;
    default:
        break;
    }
}

// Runs when a new source replaces an earlier one and when the page closes. It prepares every query
// of the open database, not just the imported ones.
void ImportPage::RestoreImported()
{
    zymImportRestoreRelations();
    for (int16_t i = 0; i < Model().DatabaseNow.QueryCount; ++i)
        PrepareQuery(i);
}

void ImportPage::zymImportOnClose()
{
    DialogAnswers().Recording = false;
    // Without an opened source the main window has nothing new to show, so its form and root are
    // left alone.
    if (!ImportOpened)
        return;
    RestoreImported();
    const ModelState& m = Model();
    // The main window is set to the current form, root and record again after the restore, so that
    // it is laid out from the finished relations and queries.
    WizardCalls().frSet(m.FormIndexNow);
    WizardCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    WizardCalls().UseDatabaseButtonBar();
    Logins().ImportSourceLogins.clear();
}

void ImportPage::ImportSaveButt_Click()
{
    DialogAnswerLog& log = DialogAnswers();
    log.Recording = false;
    const QString source = ImportDBText.Text();
    OptionsForm* dialog = NewOptionsForm();
    OptionsPages& p = dialog->Pages();
    p.UpdContentText.SetText(UpdateContentText(source, log));
    ShowOptionsDialog(*dialog, 17);
    // Every way out after the dialog was created has to go through this, or the options form stays
    // loaded. The fields are read into the description first, because the controls belong to that
    // form.
    const auto finish = [dialog] {
        ReleaseOptionsForm(dialog);
        UnloadOptionsForm();
    };
    if (OptionsCancelled(*dialog))
        return finish();
    UpdateDescription d;
    d.Title = p.UpdText0.Text();
    d.FromVersionOnly = p.UpdCheck0.Value() == ui::vbChecked;
    d.FromVersion = p.UpdText1.Text();
    d.SetsVersion = p.UpdCheck1.Value() == ui::vbChecked;
    d.ToVersion = p.UpdText2.Text();
    const QString target = AskSaveFile(Globals().OpenFileFilter, GetText(2855, 1), QString(), false);
    if (target.isEmpty() || target == QLatin1String("cancel"))
        return finish();
    if (IsRefusedUpdateTarget(target, Model().DatabaseNow.FilePath, source)) {
        ShowMessage(GetText(2865, 2), kMsgExclamation);
        return finish();
    }
    switch (WriteUpdateFile(source, target, d, SaveDialogAnswers())) {
    case UpdateWrite::CopyFailed:
        ShowMessage(ReplaceStar(GetText(2865, 1), target), kMsgExclamation);
        break;
    case UpdateWrite::NotOpened:
        break;
    case UpdateWrite::Written:
        ShowMessage(GetText(2865, 0), kMsgInformation);
        break;
    }
    finish();
}
