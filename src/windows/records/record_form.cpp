/*
 * Runs the window that shows records one at a time: existing ones, a new one, or a form used only
 * for input. An Init method sets up the buttons, StartShowing takes the ids and mode, and
 * ShowRecordAt leaves the record held, loads the next, claims it in the record cache and keeps a
 * snapshot for undoing. Records are left through SaveRec or RecordEditEnd, which let go of them in
 * ReleaseRecord. Closing by button only hides the window, so it can be used again. Window places,
 * open flags and the input record live in one shared state.
 */
#include "windows/records/record_form.h"
#include "common/hook_table.h"

#include "common/internal_change.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/render/refresh_batch.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_change.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "windows/records/element_events.h"
#include "windows/records/image_fields.h"
#include "windows/records/record_attachments.h"
#include "windows/records/related_list_grids.h"
#include "windows/records/related_lists.h"
#include "windows/records/rtf_toolbar.h"
#include "actions/action_executor.h"
#include "actions/script_state.h"
#include "data/field_checks.h"
#include "windows/dialogs/progress_line.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/users/abilities.h"
#include "windows/render/form_canvas.h"
#include "windows/render/form_menus.h"
#include "windows/render/sheet_tabs.h"
#include "windows/render/form_layout.h"
#include "windows/render/record_show.h"
#include "windows/render/record_titles.h"
#include "windows/render/record_confirm.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

RecordFormState g_state;

RecordFormHooks DefaultRecordFormHooks()
{
    RecordFormHooks h;
    h.RunOnConfirm = [](RecordData& record, FormHost& host, const QString& isOk) {
        return RunOnConfirm(record, &host, isOk);
    };
    h.CheckRecordBeforeSave = [](FormHost& host, RecordData& record) {
        return CheckRecordBeforeSave(&host, record);
    };
    h.FlushRefreshBatch = FlushRefreshBatch;
    return h;
}
HookTable<RecordFormHooks>& RecordFormHooksTable()
{
    static HookTable<RecordFormHooks> table("RecordFormHooks", DefaultRecordFormHooks(),
                                            {ZYM_HOOK_SEAM(RecordFormHooks, RunOnConfirm),
                                             ZYM_HOOK_SEAM(RecordFormHooks, CheckRecordBeforeSave),
                                             ZYM_HOOK_SEAM(RecordFormHooks, FlushRefreshBatch)});
    return table;
}
RecordFormHooks& g_hooks = RecordFormHooksTable().Calls();

constexpr double kButtonsHeight = 600;
constexpr double kButtonWidth = 1300;
constexpr double kButtonHeight = 400;

double Pixel()
{
    // One pixel in twips, used for the lines of the button bar and for the gaps beside and below
    // the form area.
    return Globals().TwipsY;
}

}  // namespace

RecordFormState& RecordForms()
{
    return g_state;
}
void ResetRecordForms()
{
    g_state = RecordFormState{};
}
RecordFormHooks& RecordFormCalls()
{
    return g_hooks;
}
void ResetRecordFormHooks()
{
    // Assigned in place, so g_hooks and references given out earlier stay valid and see the
    // defaults.
    g_hooks = DefaultRecordFormHooks();
}

RecordFormHost::RecordFormHost(RecordForm& window)
    : FormHost(&window, FormHostKind::RecordWindow), m_window(window)
{}
RecordData& RecordFormHost::ShownRecord()
{
    return m_window.Record();
}
void RecordFormHost::FormScrolled()
{
    SetFormCanvas(*this, false);
}
void RecordFormHost::ShowAttachmentMenus(const AttachmentMenus& menus)
{
    m_window.ShowAttachmentMenus(menus);
}

RecordForm::RecordForm() : ui::Window(QStringLiteral("RecordForm"))
{
    // An ID of -1 stands for no record; ReleaseRecord returns to it and LayOutFormAgain tests for
    // it.
    m_record.ID = -1;
    NoRecPic.SetVisible(false);
    NoRecLab.SetAlignment(2);
    NoRecLab.SetWordWrap(true);
    for (int i = 0; i < 4; ++i) {
        NavButt(i).SetCaption(QStringList{"|<", "<", ">", ">|"}[i]);
        NavButt(i).Click = [this, i] { frNavRecords(i); };
    }
    OkButt.SetDefault(true);
    // "1" tells the confirm action that OK was pressed; the close box passes "0" through the same
    // method.
    OkButt.Click = [this] { CloseOk(QStringLiteral("1")); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    CheckDBTimer.SetInterval(100);
    // Checked ten times a second, so the window goes away soon after the database does, without
    // waiting for the user.
    CheckDBTimer.Timer = [this] {
        if (Globals().NoDatabase)
            Unload();
    };
    CheckDBTimer.SetEnabled(true);
    // Every 20 ms the timer picks up requests that other code has only noted: a chosen menu action
    // in PendingUserOp, or a close asked for in CloseMeByScript.
    CloseTimer.SetInterval(20);
    CloseTimer.Timer = [this] { CloseTimer_Timer(); };
    CloseTimer.SetEnabled(true);
    mnuAddFiles.Click = [this] { AddFilesToRecord(Host, m_record); };
    mnuAttMan.Click = [this] { ShowAttachmentManager(Host, m_record); };
    mnuAtt2.Click = [this](int i) { OpenRecordAttachment(m_record, static_cast<int16_t>(i)); };
    mnuAddLink.Click = [this] { AddRecordLink(Host, m_record); };
    mnuRecLinkDel.Click = [this] { DeleteRecordLink(Host, m_record); };
    mnuRecLinks2.Click = [this](int i) { OpenRecordLink(mnuRecLinks2(i).Tag()); };
    // Run by the timer once the menu has closed.
    mnuRecUserOp.Click = [this](int i) { PendingUserOp = i; };
    for (ui::Menu* m : {&mnuAtt2(0), &mnuRecLinks2(0), &mnuRecUserOp(0)})
        m->SetVisible(false);
    mnuRecUserOpMenu.SetVisible(false);
    Host.MainPic.MouseUp = [this](int button, int, double, double) {
        if (button == ui::vbRightButton && mnuRecUserOpMenu.Visible())
            PopupMenu(mnuRecUserOpMenu);
    };
    Host.SomeLabel.On(&ui::Control::MouseUp, [this](int, int button, int, double, double) {
        if (button == ui::vbRightButton && mnuRecUserOpMenu.Visible())
            PopupMenu(mnuRecUserOpMenu);
    });
    Host.SomeLabel.On(&ui::Control::Click, [this](int) { SafeSetFocus(Host.MainPic); });
    Host.FormsSwitch.MouseDown = [this](int button, int, double x, double y) {
        if (button == ui::vbLeftButton)
            UpdateFormsSwitch(Host, m_record, static_cast<int>(x), static_cast<int>(y), true);
    };
    Host.FormsSwitch.MouseMove = [this](int, int, double x, double y) {
        UpdateFormsSwitch(Host, m_record, static_cast<int>(x), static_cast<int>(y), false);
    };
    Host.HScroll1.Change = [this] { SetFormCanvas(Host, false); };
    Host.VScroll1.Change = [this] { SetFormCanvas(Host, false); };
    RouteElementEvents(Host, [this]() -> RecordData& { return m_record; });
    Host.SomeRTF.On(&ui::Control::GotFocus, [this](int i) { ActivateRTFBox(Host.SomeRTF(i), Host); });
    Host.SomeRTF.On(&ui::RichTextBox::SelChange, [this](int i) {
        ActivateRTFBox(Host.SomeRTF(i), Host);
        RefreshRTFToolbar();
    });
    Host.SomeRTF.On(&ui::Control::KeyDown, [](int, int& key, int shift) { RTFShortcutKey(key, shift); });
    RTBoxBar.ButtonClick = [](ui::ToolbarButton* b) { RTFToolbarClick(b->Key(), b->Value()); };
    RTBoxBar2.ButtonClick = [](ui::ToolbarButton* b) { RTFToolbarClick(b->Key(), b->Value()); };
    RTBoxCols.MouseUp = [](int button, int, double x, double) { RTFColourButton(button, x); };
    RTBoxFontName.Click = [] { RTFFontNameChange(); };
    RTBoxFontSize.Click = [] { RTFFontSizeChange(); };
    RTBox.SetVisible(false);
    // A menu of a list opens below its cell.
    WireRelatedListGrids(Host, -1);
}

RecordForm::~RecordForm()
{
    // A window that goes while holding a record lets go of it unsaved: its checks cannot run.
    DropRelatedListEdit(Host);
    ReleaseRecord(true);
    // The shared state must not keep a pointer to a destroyed window. Another window that has
    // become active since is left alone.
    if (g_state.ActiveRecordHost == this)
        g_state.ActiveRecordHost = nullptr;
}

ui::CommandButton& RecordForm::NavButt(int i)
{
    ui::CommandButton* b[] = {&NavButt0, &NavButt1, &NavButt2, &NavButt3};
    // An index outside 0 to 3 gives the nearest end: 7 gives the last button.
    return *b[std::clamp(i, 0, 3)];
}

void RecordForm::Form_Load()
{
    ButtonsPic.Move(0, 0, ui::ScreenWidth(), kButtonsHeight);
    ButtonsPic.SetBorderStyle(0);
    Host.FormsSwitch.SetWidth(ui::ScreenWidth());
    ButtonsPic.SetAutoRedraw(true);
    ButtonsPic.Line(0, Pixel(), ui::ScreenWidth(), Pixel(), ui::vbButtonShadow);
    ButtonsPic.Line(0, 0, ui::ScreenWidth(), 0, ui::vb3DDKShadow);
    NavPic.SetBorderStyle(0);
    // The width is 3000: four buttons stand 450 apart and are 420 wide, and the position label
    // starts at 1900 and takes the remaining 1100.
    NavPic.Move(100, 100, 4 * 450 + 1200, kButtonHeight);
    for (int i = 0; i < 4; ++i)
        NavButt(i).Move(i * 450, 0, 420, kButtonHeight);
    RecLab.Move(4 * 450 + 100, 60, 1100, kButtonHeight - 60);
    OkButt.Move(0, 100, kButtonWidth, kButtonHeight);
    CancelButt.Move(0, 100, kButtonWidth, kButtonHeight);
    CancelButt.SetCaption(GetText(8, 0));
    NoRecLab.Move(0, 0, 4000, 600);
    // Requests left from before this load are dropped, or the close timer would carry them out on
    // the new window.
    PendingUserOp = -1;
    CloseMeByScript.clear();
    mnuAtts.SetCaption(GetText(1104, 0));
    mnuAddFiles.SetCaption(GetText(1100, 0));
    mnuAttMan.SetCaption(GetText(1110, 0) + QStringLiteral("..."));
    mnuRecLinks.SetCaption(GetText(1180, 1));
    mnuRecLinkDel.SetCaption(GetText(1182, 1));
    mnuAddLink.SetCaption(GetText(1182, 0));
    FillRTFFontList(*this);
}

void RecordForm::Form_Activate()
{
    // An activation that arrives after the window was closed again marks nothing.
    if (!Visible())
        return;
    // The flags are shifted by one: the pooled window of form 0 uses slot 1. Only static windows
    // with a form index are tracked, here and where the flag is cleared.
    if (IsStatic && PoolFormIndex >= 0)
        g_state.FormWindowOpen[static_cast<size_t>(PoolFormIndex + 1)] = 1;
    TakeRTFBoxBack(Host);
    Form_Resize();
    // ShowRecordAt sets this flag when it shows a record in a window not yet visible. It is
    // cleared before the action runs, so an activation caused by the action does not start it
    // again.
    if (ExecuteOnRecordSelectAction) {
        ExecuteOnRecordSelectAction = false;
        RunOnSelectAction(Host, m_record);
    }
}

void RecordForm::Form_Resize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    const double px = Pixel();
    // The rich-text strip at the top pushes the form area down by its height.
    const bool strip = GetParLong(Model().DatabaseNow.Params, QStringLiteral("rtfbox_pos")) == 1;
    const double top = strip ? RTBox.Height() : 0;
    // The lower limit keeps a very small window from giving the form area a negative size.
    const double backWidth = LimitValue(w - Host.BackPic.Left() - px, 300, 20000);
    const double backHeight = LimitValue(h - px - ButtonsPic.Height() - top, 300, 20000);
    Host.BackPic.Move(0, top, backWidth, backHeight);
    NoRecPic.Move(0, 0, w, h);
    NoRecLab.Move(0, (h - NoRecLab.Height()) / 2, w, NoRecLab.Height());
    ButtonsPic.Move(0, h - ButtonsPic.Height(), w, ButtonsPic.Height());
    CancelButt.SetLeft(w - CancelButt.Width() - 100);
    // OK takes the place of a hidden Cancel. With a window width of 10000 and both shown, Cancel
    // stands at 8600 and OK at 7200.
    OkButt.SetLeft(CancelButt.Visible() ? CancelButt.Left() - OkButt.Width() - 100 : CancelButt.Left());
    ui::HScrollBar& hs = Host.HScroll1;
    ui::VScrollBar& vs = Host.VScroll1;
    // Each scroll bar is shortened by the other's thickness when that one is visible, so the two
    // do not overlap in the corner.
    hs.Move(Host.BackPic.Left(), Host.BackPic.Top() + backHeight - hs.Height(),
            std::max(0.0, backWidth - (vs.Visible() ? vs.Width() : 0)), hs.Height());
    vs.Move(Host.BackPic.Left() + backWidth - vs.Width(), Host.BackPic.Top(), vs.Width(),
            std::max(0.0, backHeight - (hs.Visible() ? hs.Height() : 0)));
    // Before a form is prepared there is no canvas to adjust and no form under which to remember
    // the window's place.
    if (Host.FormFormI >= 0) {
        SetFormCanvas(Host, false);
        StoreWindowPlacement();
    }
}

void RecordForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box never unloads the window; it answers as the buttons would.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // Cancels the unload first; the window then closes only if the button's way succeeds. Without
    // a Cancel button the record is still checked and saved, and just the confirm action hears
    // "0".
    cancel = 1;
    if (CancelButt.Visible())
        CancelButt_Click();
    else
        CloseOk(QStringLiteral("0"));
}

void RecordForm::Form_Unload(int&)
{
    DropRelatedListEdit(Host);
    ReleaseRecord(true);
    if (IsStatic && PoolFormIndex >= 0)
        g_state.FormWindowOpen[static_cast<size_t>(PoolFormIndex + 1)] = 0;
    // A later use prepares the form again on fresh controls.
    FormInited = false;
}

bool RecordForm::StartShowing(const std::vector<int32_t>& ids, int16_t mode)
{
    // An index of -1 makes ShowRecordAt prepare the form with frSet for its first record.
    if (!FormInited) {
        Host.FormFormI = -1;
        FormInited = true;
    }
    // Whatever record is still held is let go unsaved, so an edit worth keeping must be ended
    // before a window is given new ids.
    ReleaseRecord(true);
    m_ids = ids;
    m_mode = mode;
    m_position = 0;
    NavPic.SetVisible(ids.size() > 1);
    return true;
}

bool RecordForm::InitRecsEdit(const std::vector<int32_t>& ids, int32_t startID)
{
    if (ids.empty())
        return false;
    mnuAtts.SetVisible(HasRight(2));
    mnuRecLinks.SetVisible(HasRight(3));
    LayoutRTFBox(*this);
    OkButt.SetCaption(GetText(20, 3));
    CancelButt.SetVisible(GetParLong(Model().DatabaseNow.Params, QStringLiteral("popup_allow_cancel")) == 1);
    StartShowing(ids, kExistingRecords);
    if (!IsRecAvailable(ids[0]))
        return false;
    // A startID that is not in the list starts at the first record.
    const auto found = std::find(ids.begin(), ids.end(), startID);
    const int start = found == ids.end() ? 0 : static_cast<int>(found - ids.begin());
    const int n = static_cast<int>(ids.size());
    bool shown = false;
    // A record that another record window holds is passed over for the next one.
    for (int k = 0; k < n && !shown; ++k) {
        ShowRecordAt((start + k) % n);
        shown = m_record.ID > 0;
    }
    if (!shown) {
        ShowMessage(GetText(2995, n == 1 ? 1 : 2), kMsgExclamation, QString());
        return false;
    }
    g_hooks.FlushRefreshBatch();
    return true;
}

bool RecordForm::InitNewRec(int32_t recordID)
{
    LayoutRTFBox(*this);
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetVisible(true);
    StartShowing({recordID}, kNewRecord);
    // Cleared before the record is shown and set by CancelButt_Click, so the flag afterwards tells
    // whether the new record was cancelled.
    g_state.RecordWindowCancelled = false;
    ShowRecordAt(0);
    if (m_record.ID > 0) {
        const ModelState& m = Model();
        // Without a valid current user the creator field is left as it is.
        if (m.UserIndexNow >= 0 && static_cast<size_t>(m.UserIndexNow) < m.Users.size())
            SetFieldData(m_record, kFieldCreatorMark,
                         QString::number(m.Users[static_cast<size_t>(m.UserIndexNow)].ID), false, false);
    }
    ShowRecordMenus(false);
    g_hooks.FlushRefreshBatch();
    return true;
}

bool RecordForm::InitFormInput(const QString& title)
{
    LayoutRTFBox(*this);
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetVisible(true);
    g_state.RecordWindowCancelled = true;
    // ShowRecordAt takes the input record from the shared RecordEdit, so that must be filled
    // before this method is called.
    StartShowing({kInputRecordID}, kFormInput);
    ShowRecordAt(0);
    // Set after ShowRecordAt, which writes a caption of its own made of the form's name and the
    // record's title.
    SetCaption(title);
    ShowRecordMenus(false);
    g_hooks.FlushRefreshBatch();
    return true;
}

void RecordForm::ShowRecordMenus(bool visible)
{
    mnuAtts.SetVisible(visible);
    mnuRecLinks.SetVisible(visible);
}

bool RecordForm::HoldsRecord() const
{
    // In input mode a cache slot is enough, whatever the ID, so that the confirm action and the
    // checks run for input records too.
    return m_record.ID > 0 || (m_mode == kFormInput && m_record.CacheIndex >= 0);
}

void RecordForm::ShowAttachmentMenus(const AttachmentMenus& menus)
{
    const int files = menus.FileCount;
    const int links = static_cast<int>(menus.LinkIDs.size());
    mnuAttLine.SetVisible(files >= 1);
    mnuLinkLine.SetVisible(links >= 1);
    ShowAttachmentItems(mnuAtt2, mnuRecLinks2, menus);
}

void RecordForm::CloseTimer_Timer()
{
    if (PendingUserOp >= 0) {
        const int32_t index = PendingUserOp;
        // Cleared before the action starts, so a timer tick during a long action does not start it
        // a second time.
        PendingUserOp = -1;
        // The menu position picks the script: item 2 runs the form parameter pmenu_2_script.
        if (Host.FormFormI >= 0)
            RunActionStr(
                GetPar(Model().Forms[Host.FormFormI].Params,
                       QStringLiteral("pmenu_") + QString::number(index) + QStringLiteral("_script")),
                &m_record, Widget(), QString());
    }
    // The request stays noted until no action runs and no progress is shown, so the window is not
    // closed under a running script. "ok" and "cancel" act as the buttons do; another text is
    // dropped.
    if (!CloseMeByScript.isEmpty() && !ActionRun().ActionRunning && !ProgressLine().ProgressState) {
        const QString what = CloseMeByScript;
        CloseMeByScript.clear();
        if (what == QLatin1String("ok"))
            CloseOk(QStringLiteral("1"));
        else if (what == QLatin1String("cancel"))
            CancelButt_Click();
    }
}

bool RecordForm::HeldByOtherWindow(const RecordData& record) const
{
    // A record without a valid cache slot has no owner, so nothing keeps this window from showing
    // it.
    if (record.CacheIndex < 0)
        return false;
    const RecordCacheState& c = RecordCacheModule();
    if (static_cast<size_t>(record.CacheIndex) >= c.RecordCache.size())
        return false;
    const RecordCacheHost* owner = c.RecordCache[static_cast<size_t>(record.CacheIndex)].Owner;
    // The main window's pane shares its record with a record window: only another record
    // window keeps this one from showing it.
    FormHost* pane = MainFormHost();
    return owner != nullptr && owner != SplashHost() && owner != this &&
           !(pane && owner == pane->CacheOwner());
}

void RecordForm::ReleaseRecord(bool noSave)
{
    // Stored files taken out of the fields go with the saved record; those put in go again
    // with a discarded edit.
    if (noSave)
        DiscardStoredFileEdits(Host, m_record);
    else
        CommitStoredFileEdits(Host);
    // noSave decides whether the cache drops the edit or saves it. A record without a cache slot
    // was not claimed and needs no release.
    if (m_record.CacheIndex >= 0)
        RecordCacheRelease(m_record, false, noSave);
    m_record = RecordData();
    m_record.ID = -1;
}

bool RecordForm::ShowRecordAt(int i)
{
    // Stepping past either end only beeps, and the present record stays with its edits.
    if (i < 0 || i >= static_cast<int>(m_ids.size())) {
        MessageBoxes().Beep();
        return false;
    }
    // An open edit in a related list is finished first, and if it refuses to end the window stays
    // on its record.
    if (!EndRelatedListEdit(Host))
        return false;
    if (m_mode != kFormInput && m_record.ID > 0) {
        // With a Cancel button the user is asked about changes; without one they are saved at
        // once. False means the record could not be left, and nothing has been replaced yet.
        const bool left = CancelButt.Visible() ? RecordEditEnd() : SaveRec(true, false);
        if (!left)
            return false;
    }
    const int32_t id = m_ids[static_cast<size_t>(i)];
    m_record = RecordData();
    if (m_mode == kFormInput) {
        m_record = g_state.RecordEdit;
        m_record.ID = kInputRecordID;
        // The input copy starts without a cache position, so a slot from an earlier use is not
        // taken for its own.
        m_record.CacheIndex = -1;
        m_record.CacheSlot = -1;
    } else {
        neLoadZqRec(id, m_record, false, false);
    }
    if (m_mode != kFormInput && HeldByOtherWindow(m_record)) {
        // The title is read here because m_record is emptied a few lines below.
        NoRecLab.SetCaption(ReplaceStar(GetText(2995, 0), GetRecordTitle(m_record)));
        SetNoRecord(true);
        SetCaption(QStringLiteral("-"));
        // This window does not own the record, so it keeps no copy that a later step could save or
        // release. The position still moves on, so the user can step past it.
        m_record = RecordData();
        m_record.ID = -1;
    } else {
        RecordCacheGet(m_record, this);
        if (m_mode != kFormInput && GetRecordAccessLevelByID(m_record.ID, false, -1) == 2)
            BeginRecordsChange(QString::number(m_record.ID));
        SetNoRecord(false);
        // Copied from the cached record as it is when shown. RecordEditEnd compares against it to
        // undo; without a cache position the copy stands apart from the live record.
        m_snapshot = RecordTarget(m_record);
        m_snapshot.CacheIndex = -1;
        m_snapshot.CacheSlot = -1;
        const ModelState& m = Model();
        const int32_t formIndex = GetFormIndex(m_record.FormID);
        // The form is laid out and the window placed only when the form differs from the prepared
        // one, so stepping through records of one form keeps the window where the user put it.
        if (formIndex >= 0 && (Host.FormFormI < 0 || m.Forms[Host.FormFormI].ID != m_record.FormID)) {
            frSet(Host, formIndex, false);
            SizeAndPlace(static_cast<int16_t>(formIndex));
            StoreWindowPlacement();
        }
        g_state.ActiveRecordHost = this;
        Host.FormRecordID = m_record.ID;
        QString caption = (formIndex >= 0 ? m.Forms[formIndex].Name : QString()) + QStringLiteral(": ") +
                          GetRecordTitle(m_record);
        // A record that cannot be edited gets a text put before its caption.
        if (!CanEditRecord(m_record, true))
            caption = GetText(92, 0) + QStringLiteral(": ") + caption;
        SetCaption(caption);
        // Old values and the list of changed fields belong to one record, so both start empty
        // before the new values are displayed.
        Host.FormOldValues.clear();
        Host.FieldsChangedHere.clear();
        // Filling the controls also raises their change events. The scope lasts to the end of this
        // block, so those changes count as the program's and not as the user's.
        InternalChangeScope quiet;
        UpdateRecordDisplay(Host, m_record);
        mnuRecUserOpMenu.SetVisible(FillUserOpMenu(mnuRecUserOp, m_record) > 0);
    }
    m_position = static_cast<int16_t>(i);
    UpdateNavigation();
    // In a window still hidden, the select action waits for Form_Activate.
    if (Visible())
        RunOnSelectAction(Host, m_record);
    else
        ExecuteOnRecordSelectAction = true;
    return true;
}

void RecordForm::UpdateNavigation()
{
    // With three records, position 0 disables the first two buttons and position 2 the last two.
    // The label counts from 1, so position 1 reads "2/3".
    const int last = static_cast<int>(m_ids.size()) - 1;
    NavButt(0).SetEnabled(m_position >= 1);
    NavButt(1).SetEnabled(m_position >= 1);
    NavButt(2).SetEnabled(m_position < last);
    NavButt(3).SetEnabled(m_position < last);
    RecLab.SetCaption(QString::number(m_position + 1) + QStringLiteral("/") + QString::number(m_ids.size()));
}

void RecordForm::SizeAndPlace(int16_t formIndex)
{
    if (formIndex < 0 || formIndex > 256)
        return;
    const RecordWindowPlace& p = g_state.RecordWindowPlacement[static_cast<size_t>(formIndex)];
    // A stored Top of 0 or less counts as no stored place. Otherwise the window opens 500 further
    // right and down: 1000, 2000 becomes 1500, 2500.
    if (p.Top > 0) {
        Move(p.Left + 500, p.Top + 500, p.Width, p.Height);
        return;
    }
    const FormDef& form = Model().Forms[formIndex];
    const double sheetBar = form.SheetCount >= 2 ? Host.FormsSwitch.Height() : 0;
    // A form 6000 wide gets a window 7000 wide, limited to the screen less 2000 and then centred.
    // The height also makes room for the sheet bar when there are at least two sheets.
    const double width = LimitValue(form.Width + 1000.0, 1000, ui::ScreenWidth() - 2000);
    const double height = LimitValue(form.Height + sheetBar + 2000.0, 1000, ui::ScreenHeight() - 2000);
    Move((ui::ScreenWidth() - width) / 2, (ui::ScreenHeight() - height) / 2, width, height);
}

void RecordForm::StoreWindowPlacement()
{
    // The same limit of 256 as in SizeAndPlace keeps both within the placement table.
    if (Host.FormFormI < 0 || Host.FormFormI > 256)
        return;
    RecordWindowPlace& p = g_state.RecordWindowPlacement[static_cast<size_t>(Host.FormFormI)];
    p.Left = static_cast<int32_t>(Left());
    p.Top = static_cast<int32_t>(Top());
    p.Width = static_cast<int32_t>(Width());
    p.Height = static_cast<int32_t>(Height());
}

void RecordForm::UpdateFormRecord()
{
    // Showing the same position again goes through the usual leaving steps, so edits are saved or
    // asked about before the record is loaded afresh.
    ShowRecordAt(m_position);
}

void RecordForm::LayOutFormAgain()
{
    if (!Visible())
        return;
    const int32_t formIndex = m_record.ID == -1 ? -1 : GetFormIndex(m_record.FormID);
    if (formIndex < 0) {
        // The next record shown lays its form out afresh.
        Host.FormFormI = -1;
        return;
    }
    // Only the controls are rebuilt and refilled; the record stays held with its unsaved edits.
    frSet(Host, formIndex, false);
    InternalChangeScope quiet;
    UpdateRecordDisplay(Host, m_record);
}

void RecordForm::frNavRecords(int index)
{
    // The order follows the button captions: first, previous, next, last. Steps beyond the list
    // are left to ShowRecordAt, which beeps.
    switch (index) {
    case 0:
        ShowRecordAt(0);
        break;
    case 1:
        ShowRecordAt(m_position - 1);
        break;
    case 2:
        ShowRecordAt(m_position + 1);
        break;
    case 3:
        ShowRecordAt(static_cast<int>(m_ids.size()) - 1);
        break;
    default:
        break;
    }
}

bool RecordForm::RecordEditEnd()
{
    if (m_record.ID <= 0)
        return true;
    // Done before Changed is read, so a text altered here counts as a change.
    SpellCheckRecordTexts(Host, m_record);
    // A reference to the record as the edit sees it, not a copy. If nothing changed, it is
    // released without a question.
    RecordData& cached = RecordTarget(m_record);
    if (!cached.Changed) {
        ReleaseRecord(true);
        return true;
    }
    const int32_t answer = ShowMessage(GetText(5410, 0), kMsgYesNoCancel + kMsgQuestion, QString());
    if (answer == kMsgNo) {
        // Every field that differs from the values shown first gets its first value back,
        // the fields added since included; what the main window's pane changed in the same
        // record meanwhile is the pane's and stays.
        std::vector<int32_t> fields(cached.FieldIDs.begin(), cached.FieldIDs.begin() + cached.FieldCount);
        // Adds fields that were there at first but are missing now, each once, so that removed
        // values come back too.
        for (int32_t k = 0; k < m_snapshot.FieldCount; ++k)
            if (std::find(fields.begin(), fields.end(), m_snapshot.FieldIDs[static_cast<size_t>(k)]) ==
                fields.end())
                fields.push_back(m_snapshot.FieldIDs[static_cast<size_t>(k)]);
        FormHost* pane = MainFormHost();
        // Shared means that the main window's pane shows this same record; only then must its own
        // changes be respected.
        const bool shared =
            pane && pane != &Host && pane->FormRecordID == m_record.ID && Model().RecordNow.ID == m_record.ID;
        if (shared)
            std::erase_if(fields, [pane](int32_t field) {
                return std::find(pane->FieldsChangedHere.begin(), pane->FieldsChangedHere.end(), field) !=
                       pane->FieldsChangedHere.end();
            });
        bool restored = false;
        for (int32_t field : fields) {
            // Only fields that really differ are written, and restored then tells whether the pane
            // needs to be drawn again.
            const QString before = zqGetData(m_snapshot, field);
            if (zqGetData(m_record, field) != before) {
                SetFieldData(m_record, field, before, false, false);
                restored = true;
            }
        }
        // The values that caused the duplicate marks are gone. Fields the pane changed were taken
        // out of the list above and keep theirs.
        for (int32_t field : fields)
            ForgetUniqueMark(m_record.ID, field);
        // The pane's controls show the values it keeps and those it got back.
        if (shared && restored) {
            InternalChangeScope quiet;
            UpdateRecordDisplay(*pane, Model().RecordNow);
        }
        ReleaseRecord(true);
        return true;
    }
    if (answer == kMsgYes) {
        // A failed check keeps the record held and returns false, so the window stays open or on
        // the same record.
        if (!g_hooks.CheckRecordBeforeSave(Host, m_record))
            return false;
        ReleaseRecord(false);
        return true;
    }
    // Reached for Cancel: the edit goes on, and the caller must neither close nor move.
    return false;
}

bool RecordForm::SaveRec(bool /*askSave*/, bool skipRecordSave)
{
    // Nothing held counts as success, so an empty window can close.
    if (!HoldsRecord())
        return true;
    SpellCheckRecordTexts(Host, m_record);
    if (!g_hooks.CheckRecordBeforeSave(Host, m_record))
        return false;
    // The input goes back to the shared RecordEdit for whoever opened the window and is not saved
    // as a record. The cache position is taken out because the slot is released next.
    if (m_mode == kFormInput) {
        g_state.RecordEdit = RecordTarget(m_record);
        g_state.RecordEdit.CacheIndex = -1;
        g_state.RecordEdit.CacheSlot = -1;
        ReleaseRecord(true);
        return true;
    }
    // With skipRecordSave the record is let go unsaved, although the checks above have run.
    ReleaseRecord(skipRecordSave);
    return true;
}

void RecordForm::CloseOk(const QString& isOk)
{
    CancelButtPressed = false;
    if (!EndRelatedListEdit(Host))
        return;
    // The confirm action runs before SaveRec, so what it changes in the record is checked and
    // saved as well. Any refusal on the way leaves the window open.
    if (HoldsRecord() && !g_hooks.RunOnConfirm(m_record, Host, isOk))
        return;
    if (SaveRec(false, false))
        rfClose();
}

// The confirm action hears "0" and can also keep the window open. A new or input record is then
// dropped without a question, while an existing one goes through RecordEditEnd, which asks if it
// was changed.
void RecordForm::CancelButt_Click()
{
    CancelButtPressed = true;
    if (!EndRelatedListEdit(Host))
        return;
    if (HoldsRecord() && !g_hooks.RunOnConfirm(m_record, Host, QStringLiteral("0")))
        return;
    if (m_mode == kNewRecord || m_mode == kFormInput) {
        // The duplicate marks of what was typed go with the record; an input window's next
        // record has the same number and would inherit them.
        const int32_t formIndex = GetFormIndex(m_record.FormID);
        // Must come before ReleaseRecord, which resets the ID under which the marks are kept.
        if (formIndex >= 0) {
            const FormDef& form = Model().Forms[formIndex];
            for (int16_t e = 0; e < form.ElementCount && e < static_cast<int>(form.Elements.size()); ++e)
                ForgetUniqueMark(m_record.ID, form.Elements[static_cast<size_t>(e)].ID);
        }
        ReleaseRecord(true);
        g_state.RecordWindowCancelled = true;
        rfClose();
    } else if (RecordEditEnd()) {
        rfClose();
    }
}

void RecordForm::rfClose()
{
    // Clearing the flag frees the pooled window for its form. The record has already been released
    // by the callers, as hiding alone would not do it.
    if (IsStatic && PoolFormIndex >= 0)
        g_state.FormWindowOpen[static_cast<size_t>(PoolFormIndex + 1)] = 0;
    Hide();
}

void RecordForm::CloseWindow(bool skipRecordSave)
{
    // The window goes in any case, so a record whose checks fail is let go unsaved, and the
    // form's pooled window is free for the next use.
    if (!EndRelatedListEdit(Host))
        DropRelatedListEdit(Host);
    // After a failed check the record is still held, so it is released here without saving.
    if (!SaveRec(false, skipRecordSave))
        ReleaseRecord(true);
    rfClose();
}

void RecordForm::SetNoRecord(bool isNoRec)
{
    // Swaps the form area for the notice; the menus stay in sight but cannot be used while no
    // record is shown.
    Host.BackPic.SetVisible(!isNoRec);
    NoRecPic.SetVisible(isNoRec);
    mnuAtts.SetEnabled(!isNoRec);
    mnuRecLinks.SetEnabled(!isNoRec);
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordForms)

ZYM_REGISTER_RESET(kResetWindows, ResetRecordFormHooks)
