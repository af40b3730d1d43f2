#pragma once
// The record window: records shown one at a time in the form of their record type, outside
// the main window, always modally. Mode 1 enters a just-created record, mode 2 edits a list
// of existing records with navigation. Each form may have a pooled window of its own
// (record_window_pool.h); a second one of the same form is a throw-away window.
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "windows/render/form_host.h"

#include <QString>

#include <cstdint>
#include <vector>

class RecordForm;

// The form area of a record window.
class RecordFormHost : public FormHost {
public:
    explicit RecordFormHost(RecordForm& window);
    RecordData& ShownRecord() override;
    void FormScrolled() override;
    void ShowAttachmentMenus(const AttachmentMenus& menus) override;

private:
    RecordForm& m_window;
};

class RecordForm : public ui::Window, public RecordCacheHost {
public:
    enum Mode : int16_t { kNewRecord = 1, kExistingRecords = 2, kFormInput = 3 };

    RecordForm();
    ~RecordForm() override;

    RecordFormHost Host{*this};
    // The shared rich-text box, over the form area.
    ui::PictureBox RTBox{this, "RTBox"};
    ui::ComboBox RTBoxFontName{&RTBox, "RTBoxFontName"};
    ui::ComboBox RTBoxFontSize{&RTBox, "RTBoxFontSize"};
    ui::Toolbar RTBoxBar{&RTBox, "RTBoxBar"};
    ui::PictureBox RTBoxCols{&RTBox, "RTBoxCols"};
    ui::Toolbar RTBoxBar2{&RTBox, "RTBoxBar2"};

    // False until the first initialisation, and again after the forms changed: the next
    // initialisation lays the form out anew.
    bool FormInited = false;
    // The window of one form in the pool (PoolFormIndex); its showing marks the form busy.
    bool IsStatic = false;
    int16_t PoolFormIndex = -1;
    // True when the window was left through Cancel.
    bool CancelButtPressed = false;
    // The form's on-select action waits until the window is shown.
    bool ExecuteOnRecordSelectAction = false;

    ui::PictureBox NoRecPic{this, "NoRecPic"};
    ui::Label NoRecLab{&NoRecPic, "NoRecLab"};
    ui::PictureBox ButtonsPic{this, "ButtonsPic"};
    ui::CommandButton OkButt{&ButtonsPic, "OkButt"};
    ui::CommandButton CancelButt{&ButtonsPic, "CancelButt"};
    ui::PictureBox NavPic{&ButtonsPic, "NavPic"};
    ui::CommandButton NavButt0{&NavPic, "NavButt", 0};
    ui::CommandButton NavButt1{&NavPic, "NavButt", 1};
    ui::CommandButton NavButt2{&NavPic, "NavButt", 2};
    ui::CommandButton NavButt3{&NavPic, "NavButt", 3};
    ui::Label RecLab{&NavPic, "RecLab"};
    ui::TimerControl CheckDBTimer{this, "CheckDBTimer"};
    ui::TimerControl CloseTimer{this, "CloseTimer"};
    ui::CommandButton& NavButt(int i);

    // The record's attachments, its links, and the form's user operations.
    ui::Menu mnuAtts{this, "mnuAtts"};
    ui::Menu mnuAddFiles{&mnuAtts, "mnuAddFiles"};
    ui::Menu mnuAttMan{&mnuAtts, "mnuAttMan"};
    ui::Menu mnuAttLine{&mnuAtts, "mnuAttLine", "-"};
    ui::MenuArray mnuAtt2{&mnuAtts, "mnuAtt2", "-"};
    ui::Menu mnuRecLinks{this, "mnuRecLinks"};
    ui::Menu mnuAddLink{&mnuRecLinks, "mnuAddLink"};
    ui::Menu mnuRecLinkDel{&mnuRecLinks, "mnuRecLinkDel"};
    ui::Menu mnuLinkLine{&mnuRecLinks, "mnuLinkLine", "-"};
    ui::MenuArray mnuRecLinks2{&mnuRecLinks, "mnuRecLinks2", "-"};
    ui::Menu mnuRecUserOpMenu{this, "mnuRecUserOpMenu"};
    ui::MenuArray mnuRecUserOp{&mnuRecUserOpMenu, "mnuRecUserOp", "-"};

    // "ok" or "cancel" when a script asked the window to close; the close waits until no
    // action runs and no progress shows.
    QString CloseMeByScript;
    // The user operation chosen in the menu, run once the menu has closed (-1 none).
    int32_t PendingUserOp = -1;
    void CloseTimer_Timer();
    void ShowAttachmentMenus(const AttachmentMenus& menus);

    // Shows the listed records from the one with startID (the first when absent); false
    // when none of them can be shown here.
    bool InitRecsEdit(const std::vector<int32_t>& ids, int32_t startID);
    // Shows the just-created record for entering its values.
    bool InitNewRec(int32_t recordID);
    // Shows the input dialog's scratch record (RecordEdit) under the caption.
    bool InitFormInput(const QString& title);

    // The record shown, a handle to its record-cache entry (ID -1 none).
    RecordData& Record() { return m_record; }
    int16_t Position() const { return m_position; }
    int16_t RecordCount() const { return static_cast<int16_t>(m_ids.size()); }
    int16_t CurrentMode() const { return m_mode; }

    // RecordCacheHost: the record changed elsewhere, so it is shown again.
    int16_t FormFormI() const override { return Host.FormFormI; }
    void UpdateFormRecord() override;
    bool KeepsEditsUntilConfirmed() const override { return true; }

    // The forms changed in the designer: the form is laid out again over the record held,
    // so that each box stands for the field it shows now.
    void LayOutFormAgain();
    // 0 first, 1 previous, 2 next, 3 last.
    void frNavRecords(int index);
    // Ends the edit of the shown record where Cancel is offered: a changed record is saved,
    // put back or kept as the user answers. False when the record stays.
    bool RecordEditEnd();
    // Runs the checks and lets go of the record (saving it unless skipRecordSave); false
    // when a check failed and the record stays held.
    bool SaveRec(bool askSave = false, bool skipRecordSave = false);
    // OK: the confirm script with isOk, the checks and the save, then the window closes.
    void CloseOk(const QString& isOk = QStringLiteral("1"));
    void CancelButt_Click();
    // Hides the window (ending its modal display); the form's pooled window is free again.
    void rfClose();
    // Lets go of the record, unsaved when its checks fail, and closes the window.
    void CloseWindow(bool skipRecordSave = false);
    void SetNoRecord(bool isNoRec);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    bool StartShowing(const std::vector<int32_t>& ids, int16_t mode);
    bool ShowRecordAt(int i);
    // Lets go of the shown record's cache entry; the handle is cleared whoever else holds it.
    void ReleaseRecord(bool noSave);
    // Whether another record window holds the record in the cache.
    bool HeldByOtherWindow(const RecordData& record) const;
    void SizeAndPlace(int16_t formIndex);
    // A record to end or save: a real one, or the input dialog's scratch record.
    bool HoldsRecord() const;
    void ShowRecordMenus(bool visible);
    void StoreWindowPlacement();
    void UpdateNavigation();

    std::vector<int32_t> m_ids;
    int16_t m_position = 0;
    int16_t m_mode = kExistingRecords;
    RecordData m_record;
    RecordData m_snapshot;
};

// The last place of a record window per form (twips); a top of 0 or less means none.
struct RecordWindowPlace {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

struct RecordFormState {
    std::vector<RecordWindowPlace> RecordWindowPlacement = std::vector<RecordWindowPlace>(257);
    // Per form slot (form index + 1): 1 while the form's pooled window is on screen.
    std::vector<int32_t> FormWindowOpen = std::vector<int32_t>(258);
    // Cancel in a new-record window: the caller deletes the new record.
    bool RecordWindowCancelled = false;
    // The scratch record of the record input dialog (ID -88), copied in and back out.
    RecordData RecordEdit;
    // The window the element code treats as the host of the record being edited.
    ui::Window* ActiveRecordHost = nullptr;
};
RecordFormState& RecordForms();
void ResetRecordForms();

// What the record window calls that is not built in its own layer yet; a test may replace
// these (they default to the real operations).
struct RecordFormHooks {
    std::function<bool(RecordData& record, FormHost& host, const QString& isOk)> RunOnConfirm;
    std::function<bool(FormHost& host, RecordData& record)> CheckRecordBeforeSave;
    std::function<void()> FlushRefreshBatch;
};
RecordFormHooks& RecordFormCalls();
void ResetRecordFormHooks();
