/*
 * Takes one page from a scanner and stores it in an image field of a record. StartScan notes the
 * target, and AcquireScan then picks and opens a source, asks for options and starts a job.
 * PollScanner has to be called repeatedly after that: each call checks that the target still
 * stands and, once the job is done, closes the device and stores the page. All steps share one
 * state, so there is one scan at a time, and a new one cancels the last. The strip that names the
 * source is part of that protocol, as a scan is finished only while it is visible.
 */
#include "windows/records/scanning.h"

#include "common/hook_table.h"
#include "common/list_keys.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_lookups.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_store.h"
#include "engine/users/access_levels.h"
#include "platform/scan/scan_session.h"
#include "platform/ui/picture_box.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/records/element_operations.h"
#include "windows/records/image_fields.h"
#include "windows/records/picture_import.h"

#include <QRandomGenerator>
#include <QTime>
#include <QWidget>

namespace {

// 0 no scanner, 1 the source list's title, 2 give up waiting?, 3 keep the source?, 4 the
// record cannot take the page, 5 the scan failed, 6 the options' caption, 7 resolution,
// 8 mode, 9 dots per inch.
constexpr int kScanTexts = 8710;

ScanningState& State()
{
    static ScanningState s;
    return s;
}

ScanningHooks DefaultScanningHooks()
{
    ScanningHooks h;
    // Without an installed strip nothing is shown, and FinishScan, which waits for a visible one,
    // does not complete a scan.
    h.ScanStrip = []() -> ui::PictureBox* { return nullptr; };
    h.AskScanOptions = AskScanOptions;
    return h;
}
HookTable<ScanningHooks>& Table()
{
    static HookTable<ScanningHooks> table(
        "ScanningHooks", DefaultScanningHooks(),
        {ZYM_HOOK(ScanningHooks, ScanStrip), ZYM_HOOK_SEAM(ScanningHooks, AskScanOptions)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

ui::PictureBox* Strip()
{
    return Table().Calls().ScanStrip();
}

void HideStrip()
{
    if (ui::PictureBox* strip = Strip())
        strip->SetVisible(false);
}

// A missing strip counts as hidden.
bool StripVisible()
{
    ui::PictureBox* strip = Strip();
    return strip && strip->Visible();
}

void ShowStrip(const QString& source)
{
    ui::PictureBox* strip = Strip();
    if (!strip)
        return;
    strip->SetAutoRedraw(true);
    strip->SetBackColor(ui::RGB(255, 255, 255));
    strip->SetForeColor(ui::RGB(0, 0, 0));
    strip->Cls();
    strip->SetCurrentX(4 * Globals().TwipsX);
    strip->SetCurrentY(1 * Globals().TwipsY);
    strip->Print(QStringLiteral("Acquire: ") + source, false);
    strip->SetVisible(true);
    strip->ZOrder(0);
}

// Ends the device's previous work: a scan still read is cancelled, the device closed.
void CloseDevice()
{
    ScanningState& s = State();
    // The job reads from the device, so it is cancelled and waited for before the device is
    // closed. Both pointers end up null, which makes a second call do nothing.
    if (s.Job) {
        s.Job->Cancel();
        s.Job->Wait();
        s.Job.reset();
    }
    if (s.Device) {
        // The handle is dropped even when there is no backend left to close it with.
        if (scan::SaneBackend* b = scan::Backend())
            b->Close(s.Device);
        s.Device = nullptr;
    }
}

// The devices of the last look, kept so that every image menu does not ask the scanner
// interface again.
std::vector<scan::ScanSource>& KnownSources()
{
    static std::vector<scan::ScanSource> sources;
    return sources;
}

std::vector<scan::ScanSource> LookForSources()
{
    scan::SaneBackend* b = scan::Backend();
    // Without a backend the list is emptied, which the callers treat as having no scanner.
    KnownSources() = b ? b->Devices() : std::vector<scan::ScanSource>();
    return KnownSources();
}

// The target was closed with its window or its database: the page has nowhere to go.
bool TargetGone(const ScanTargetDef& t)
{
    // The database is compared by its file path, so opening another one during the scan also
    // counts. The widget is tested here because the line below follows the host, which belongs to
    // the same window.
    if (Globals().NoDatabase || Model().DatabaseNow.FilePath != t.DatabasePath || !t.HostWidget)
        return true;
    // A record window that is merely hidden is treated as closed.
    return t.Host && t.Host->HostKind() == FormHostKind::RecordWindow && !t.HostWidget->isVisible();
}

// The record shown on the target's host when it is still the target's, else a copy read now.
bool StorePage(const QString& path)
{
    ScanningState& s = State();
    const ScanTargetDef& t = s.ScanTarget;
    if (!t.Host || t.RecordID <= 0)
        return false;
    // Declared outside the branches because record may point to it until the end of the function.
    RecordData loaded;
    RecordData* record = nullptr;
    if (t.Host->ShownRecord().ID == t.RecordID) {
        record = &t.Host->ShownRecord();
    } else if (IsRecAvailable(t.RecordID)) {
        neLoadZqRec(t.RecordID, loaded, false, true);
        record = &loaded;
    }
    // -1: nobody holds the record.
    const int32_t owner = record ? GetEditLockOwner(t.RecordID) : -1;
    // Checked now and not only at the start, since the record may have been deleted or locked by
    // another user while the page was read. A lock held by the current user is no obstacle.
    if (!record || record->ID != t.RecordID || !IsRecAvailable(t.RecordID) || !CanEditRecord(*record, true) ||
        (owner != -1 && owner != CurrentUserID())) {
        ShowMessage(GetText(kScanTexts, 4), kMsgExclamation);
        return false;
    }
    if (!StoreFieldPicture(t.ControlIndex, *t.Host, *record, path, QString()))
        return false;
    // A record window's edit is saved with its OK, as its other changes are.
    if (t.Host->HostKind() != FormHostKind::RecordWindow)
        SaveRecord(RecordTarget(*record), false, false);
    return true;
}

}  // namespace

ScanningState& Scanning()
{
    return State();
}

void ResetScanning()
{
    // Must come first: assigning a new state would drop the device handle without closing it.
    CloseDevice();
    State() = ScanningState();
    KnownSources().clear();
}
ZYM_REGISTER_RESET(kResetWindows, ResetScanning)

ScanningHooks& ScanningCalls()
{
    return Table().Calls();
}
void InstallScanningHooks(const ScanningHooks& hooks)
{
    Table().Install(hooks);
}
void ResetScanningHooks()
{
    Table().Reset();
}

bool ScannerAvailable()
{
    // Looks only while the list is empty. A scanner once found is reported from the kept list
    // until the next scan or a reset looks again, while having none is checked at every call.
    if (KnownSources().empty())
        LookForSources();
    return !KnownSources().empty();
}

QString ScanFileBase()
{
    // At 10:00:05 the name is "scan36005_" and a random number below 30000, which keeps two scans
    // within one second apart. The caller adds the extension.
    const int seconds = QTime::currentTime().msecsSinceStartOfDay() / 1000;
    return GetTempFolder() + QStringLiteral("scan") + QString::number(seconds) + QLatin1Char('_') +
           QString::number(QRandomGenerator::global()->bounded(30000));
}

void StartScan(int16_t controlIndex, FormHost& host, int32_t recordID)
{
    ScanningState& s = State();
    ui::Window* window = host.HostWindow();
    // The database path and a guarded pointer to the widget are kept with the target, so that
    // TargetGone can later tell whether both still exist.
    s.ScanTarget =
        ScanTargetDef{controlIndex, &host, window ? QPointer<QWidget>(window->Widget()) : QPointer<QWidget>(),
                      recordID, Model().DatabaseNow.FilePath};
    s.ScanWaiting = true;
    AcquireScan();
}

void AcquireScan()
{
    ScanningState& s = State();
    // Off while the questions below are open, so a poll that arrives during a dialog returns at
    // once. Each early return leaves it off.
    s.ScanWaiting = false;
    CloseDevice();
    // Asked anew instead of taken from the kept list, since the index chosen below must fit the
    // devices present now.
    const std::vector<scan::ScanSource> sources = LookForSources();
    const auto n = static_cast<int32_t>(sources.size());
    if (n == 0) {
        ShowMessage(GetText(kScanTexts, 0), kMsgExclamation);
        return;
    }
    int32_t index = 0;
    // Stored counting from 1, with 0 for none: 2 means index 1. A number beyond the present list
    // is ignored and the choice is made as if nothing were remembered.
    if (s.ScanRememberedSource > 0 && s.ScanRememberedSource <= n) {
        index = s.ScanRememberedSource - 1;
    } else if (n > 1) {
        QStringList names, keys, icons;
        for (int32_t i = 0; i < n; ++i) {
            const scan::ScanSource& src = sources[static_cast<size_t>(i)];
            const QString model = (src.Vendor + QLatin1Char(' ') + src.Model).trimmed();
            names << (model.isEmpty() ? src.Name
                                      : model + QStringLiteral(" (") + src.Name + QLatin1Char(')'));
            // The key carries the index, which KeyToId reads back from the choice. The default
            // "ffff-1" gives -1 and ends the scan below.
            keys << QStringLiteral("ffff") + QString::number(i);
            icons << QStringLiteral("dbnext");
        }
        index = KeyToId(ShowFieldChooser(names, keys, icons, n, QStringLiteral("ffff-1"),
                                         GetText(kScanTexts, 1), QString()));
        if (index < 0 || index >= n)
            return;
    }
    s.ScanSourceIndex = index;
    s.ScanSourceName = sources[static_cast<size_t>(index)].Name;
    // Not null here, because the non-empty list above can only have come from a backend.
    scan::SaneBackend* b = scan::Backend();
    int32_t status = scan::kScanGood;
    s.Device = b->Open(s.ScanSourceName, status);
    if (!s.Device) {
        ShowMessage(ReplaceStar(GetText(kScanTexts, 5), b->StatusText(status)), kMsgExclamation);
        return;
    }
    const scan::ScanChoices choices = b->Choices(s.Device);
    ScanSettings settings;
    // Settings used earlier with this source are offered again; a source not used before starts
    // from the device's present values.
    const auto known = s.DeviceSettings.find(s.ScanSourceName);
    if (known != s.DeviceSettings.end()) {
        settings = known->second;
    } else {
        settings.Resolution = choices.Resolution;
        settings.Mode = choices.Mode;
    }
    if (!ScanningCalls().AskScanOptions(s.ScanSourceName, choices, settings)) {
        // The device was opened to learn its choices, so a cancelled dialog has to close it again.
        CloseDevice();
        return;
    }
    s.DeviceSettings[s.ScanSourceName] = settings;
    // Only options that differ from the device's present values are sent.
    if (!settings.Mode.isEmpty() && settings.Mode != choices.Mode)
        b->SetOption(s.Device, QStringLiteral("mode"), settings.Mode);
    if (settings.Resolution > 0 && settings.Resolution != choices.Resolution)
        b->SetOption(s.Device, QStringLiteral("resolution"), QString::number(settings.Resolution));
    // FinishScan needs the flag, the visible strip and the job together, so a poll arriving before
    // the last of them exists does nothing.
    s.ScanWaiting = true;
    ShowStrip(s.ScanSourceName);
    s.Job = std::make_unique<scan::ScanJob>(*b, s.Device, ScanFileBase() + QStringLiteral(".jpg"));
    s.Job->Begin();
}

void FinishScan()
{
    ScanningState& s = State();
    if (!s.ScanWaiting || !s.Job || !StripVisible())
        return;
    // Tested before the job's state, so a scan without a target is stopped at once and not read to
    // its end.
    if (TargetGone(s.ScanTarget)) {
        ReportEvent(QStringLiteral("The scan was cancelled: its record's window or database was closed"),
                    QStringLiteral("log"));
        CloseDevice();
        s.ScanWaiting = false;
        HideStrip();
        return;
    }
    if (!s.Job->Done())
        return;
    s.Job->Wait();
    // The results are copied out first, because CloseDevice destroys the job that holds them.
    const bool saved = s.Job->Saved();
    const QString path = s.Job->Path();
    const int32_t status = s.Job->Status();
    const QString error = s.Job->Error();
    CloseDevice();
    s.ScanWaiting = false;
    HideStrip();
    if (!saved) {
        // A cancelled scan ends without a message; other failures show the job's error text.
        if (status != scan::kScanCancelled)
            ShowMessage(ReplaceStar(GetText(kScanTexts, 5), error), kMsgExclamation);
        return;
    }
    StorePage(path);
    // Asked once, after the first page that was read and saved to a file. The mark set below holds
    // whatever the answer, so later scans do not ask again until a reset.
    if (s.ScanRememberedSource == 0 && s.ScanSourceAsked == 0) {
        if (ShowMessage(ReplaceStar(GetText(kScanTexts, 3), s.ScanSourceName),
                        kMsgYesNoCancel + kMsgQuestion) == kMsgYes)
            s.ScanRememberedSource = s.ScanSourceIndex + 1;
    }
    s.ScanSourceAsked = 1;
}

void PollScanner()
{
    FinishScan();
}

void ConfirmHideScanPanel()
{
    // Until the answer is yes the scan simply continues. Afterwards the job is gone, so later
    // polls return even though ScanWaiting is still set.
    if (ShowMessage(GetText(kScanTexts, 2), kMsgYesNo + kMsgQuestion) != kMsgYes)
        return;
    // Giving up leaves nothing reading the device.
    CloseDevice();
    HideStrip();
}

ScanOptionsForm::ScanOptionsForm() : ui::Window(QStringLiteral("ScanOptionsForm"))
{
    OkButt.Click = [this] {
        // Both buttons only hide the form, so AskScanOptions can still read the lists before it
        // unloads it.
        Cancelled = false;
        Hide();
    };
    CancelButt.Click = [this] {
        Cancelled = true;
        Hide();
    };
}

void ScanOptionsForm::Form_Load()
{
    SetCaption(GetText(kScanTexts, 6));
    Move(Left(), Top(), 4200, 2100);
    ResLab.SetCaption(GetText(kScanTexts, 7));
    ModeLab.SetCaption(GetText(kScanTexts, 8));
    ResLab.Move(120, 180, 1300, 300);
    ResCombo.Move(1500, 120, 2400, 315);
    ModeLab.Move(120, 660, 1300, 300);
    ModeCombo.Move(1500, 600, 2400, 315);
    // Style 2 is a list without free typing, so the choice is always one of the entries offered.
    ResCombo.SetStyle(2);
    ModeCombo.SetStyle(2);
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    OkButt.Move(1380, 1200, 1215, 375);
    CancelButt.Move(2700, 1200, 1215, 375);
    // Enter acts as OK and Escape as Cancel.
    OkButt.SetDefault(true);
    CancelButt.SetCancel(true);
}

void ScanOptionsForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // Closing from the title bar is refused and turned into a click on Cancel, so the form still
    // exists when AskScanOptions reads the outcome.
    cancel = 1;
    CancelButt.Click();
}

bool AskScanOptions(const QString& source, const scan::ScanChoices& choices, ScanSettings& settings)
{
    ScanOptionsForm* form = ui::New<ScanOptionsForm>();
    // Form_Load sets the plain caption, so the source's name is added to it afterwards.
    form->Load();
    form->SetCaption(GetText(kScanTexts, 6) + QStringLiteral(" - ") + source);
    for (const int32_t dpi : choices.Resolutions) {
        form->ResCombo.AddItem(QString::number(dpi) + QLatin1Char(' ') + GetText(kScanTexts, 9));
        // The number is kept beside the text because the entry also shows a unit, and the result
        // is read from here without parsing.
        form->ResCombo.SetItemData(form->ResCombo.NewIndex(), dpi);
        if (dpi == settings.Resolution)
            form->ResCombo.SetListIndex(form->ResCombo.NewIndex());
    }
    for (const QString& mode : choices.Modes) {
        form->ModeCombo.AddItem(mode);
        if (mode == settings.Mode)
            form->ModeCombo.SetListIndex(form->ModeCombo.NewIndex());
    }
    // When the wanted value is not among those the device offers, the first entry is chosen. An
    // empty list stays without a choice.
    if (form->ResCombo.ListIndex() < 0 && form->ResCombo.ListCount() > 0)
        form->ResCombo.SetListIndex(0);
    if (form->ModeCombo.ListIndex() < 0 && form->ModeCombo.ListCount() > 0)
        form->ModeCombo.SetListIndex(0);
    // Returns once a button has hidden the form.
    form->Show(ui::vbModal);
    const bool ok = !form->Cancelled;
    if (ok) {
        // The caller's settings change only on OK, and a list without a choice leaves its setting
        // as it was.
        if (form->ResCombo.ListIndex() >= 0)
            settings.Resolution = form->ResCombo.ItemData(form->ResCombo.ListIndex());
        if (form->ModeCombo.ListIndex() >= 0)
            settings.Mode = form->ModeCombo.List(form->ModeCombo.ListIndex());
    }
    // Comes after the last read of the lists and of Cancelled; the form is not used again.
    form->Unload();
    return ok;
}
