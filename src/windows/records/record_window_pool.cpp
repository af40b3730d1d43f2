/*
 * Hands out record windows by form index and runs them modally. Three launchers create a
 * throw-away window, let GetRecordFormInstance choose between it and the form's pooled one,
 * initialise the chosen window, show it only when that succeeds, and unload the throw-away at the
 * end whether or not it was used. The pool in g_pool fills on demand and is emptied by the
 * registered reset. While a window is up, RecordForms().ActiveRecordHost points to it.
 */
#include "windows/records/record_window_pool.h"
#include "engine/model/element_kinds.h"

#include "common/id_list.h"
#include "common/number_text.h"
#include "grids/record_grid_rows.h"
#include "engine/records/record_cache.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/database/database_load.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_store.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/record_window_calls.h"
#include "startup/text_table.h"

#include <stdexcept>

namespace {

RecordWindowPoolState g_pool;

// A slot stays null until its form index is first needed; the window is then created and loaded
// once. The index must already be within 0 to 256.
RecordForm& PooledWindow(int formIndex)
{
    RecordForm*& w = g_pool.RecordWindowPool[static_cast<size_t>(formIndex)];
    if (!w) {
        // Kept for the whole run: the layer never deletes it when it is unloaded.
        w = new RecordForm();
        w->Load();
    }
    return *w;
}

// Runs the window modally as the host of the record being edited, then puts the previous
// host back.
void ShowAsRecordHost(RecordForm& window, ui::Window* ownerHost)
{
    // The modal Show returns only once the window is closed, so it remains the active host for all
    // that time. What becomes active afterwards is the ownerHost passed in, not a value read here.
    RecordForms().ActiveRecordHost = &window;
    window.Show(ui::vbModal);
    RecordForms().ActiveRecordHost = ownerHost;
}

// "w/h" (or "w\h") in pixels; anything else leaves the size as it is.
void ApplySizeText(RecordForm& window, const QString& sizeText)
{
    QString text = sizeText.trimmed();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    // Pixels become twips: at 15 twips per pixel "640\480" gives 9600 by 7200. Negative numbers
    // count as 0, and the height ends at a second slash, so "640/480/2" still gives 480.
    const double width = std::max(0.0, ValD(text.left(slash))) * Globals().TwipsX;
    const double height =
        std::max(0.0, ValD(text.mid(slash + 1).section(QLatin1Char('/'), 0, 0))) * Globals().TwipsY;
    window.Move(window.Left(), window.Top(), width, height);
}

// Each multi-record list of the form with the IDs of its selected rows, blank-separated.
std::vector<std::pair<int32_t, QString>> SelectedListRows(RecordForm& window, int32_t formIndex)
{
    std::vector<std::pair<int32_t, QString>> lists;
    const FormDef& form = Model().Forms[formIndex];
    for (size_t e = 0; e < form.Elements.size(); ++e) {
        if (form.Elements[e].Kind != kElementMultiRecord)
            continue;
        const int16_t c = GetElementControlIndex(formIndex, kElementMultiRecord, static_cast<int16_t>(e));
        int32_t count = 0;
        std::vector<int32_t> ids;
        // A list without a control in this window still gets an entry, with a count of 0.
        if (c >= 0 && window.Host.SomeMR2.Exists(c))
            GetSelectedRecordIds(window.Host.SomeMR2(c), count, ids, false);
        lists.emplace_back(form.Elements[e].ID, JoinIdList(ids, count));
    }
    return lists;
}

}  // namespace

RecordWindowPoolState& RecordWindowPool()
{
    return g_pool;
}

// Pointers handed out by GetRecordFormInstance for pooled windows are dead after this, so no
// caller may keep one across a reset.
void ResetRecordWindowPool()
{
    for (RecordForm*& w : g_pool.RecordWindowPool) {
        if (!w)
            continue;
        // A pooled window may have been unloaded already, because unloading does not remove it
        // from the pool.
        if (w->IsLoaded())
            w->Unload();
        delete w;
        w = nullptr;
    }
    g_pool = RecordWindowPoolState{};
}

RecordForm* GetRecordFormInstance(int formIndex, RecordForm* sharedWindow)
{
    if (formIndex < 0 || formIndex >= kRecordWindowPoolSize)
        throw std::out_of_range("record window of a form index outside 0..256");
    // Runs once each time the flag is raised, and before the on-screen check, so a window now on
    // screen is marked too. Only slots handed out before are visited; otherwise PooledWindow would
    // create a window for each of the 257 indexes.
    bool& stale = DatabaseLoad().RecordWindowsStale;
    if (stale) {
        for (int i = 0; i < kRecordWindowPoolSize; ++i)
            if (g_pool.RecordWindowInUse[static_cast<size_t>(i)])
                PooledWindow(i).FormInited = false;
        stale = false;
    }
    // FormWindowOpen is shifted by one: form index 0 is looked up in slot 1. A window on screen
    // cannot take a second record, so the caller's own window is returned.
    if (RecordForms().FormWindowOpen[static_cast<size_t>(formIndex + 1)] != 0)
        return sharedWindow;
    // Means handed out at least once, not open now; it stays set until the pool is reset.
    g_pool.RecordWindowInUse[static_cast<size_t>(formIndex)] = true;
    RecordForm& w = PooledWindow(formIndex);
    w.IsStatic = true;
    w.PoolFormIndex = static_cast<int16_t>(formIndex);
    return &w;
}

void OpenRecordsEditor(ui::Window* ownerHost, const std::vector<int32_t>& ids, int32_t startID,
                       const QString& sizeText)
{
    if (ids.empty())
        return;
    int formIndex = 0;
    // The first record alone decides the form. If it is not available, or its form has a negative
    // index, index 0 is used.
    if (IsRecAvailable(ids.front())) {
        RecordData first;
        neLoadZqRec(ids.front(), first, false, false);
        formIndex = std::max<int32_t>(0, GetFormIndex(first.FormID));
    }
    RecordForm* throwAway = ui::New<RecordForm>();
    RecordForm* window = GetRecordFormInstance(formIndex, throwAway);
    if (window->InitRecsEdit(ids, startID)) {
        RecordFormCalls().FlushRefreshBatch();
        ApplySizeText(*window, sizeText);
        ShowAsRecordHost(*window, ownerHost);
    }
    throwAway->Unload();
}

// The form index goes on unclamped, so it must lie within 0 to 256.
void ShowNewRecordWindow(int32_t recordID, int32_t formIndex)
{
    RecordForm* throwAway = ui::New<RecordForm>();
    RecordForm* window = GetRecordFormInstance(formIndex, throwAway);
    if (window->InitNewRec(recordID)) {
        ui::Window* before = RecordForms().ActiveRecordHost;
        ShowAsRecordHost(*window, before);
    }
    throwAway->Unload();
}

bool ShowRecordInputWindow(const QString& title, const QString& sizeText,
                           std::vector<std::pair<int32_t, QString>>* lists)
{
    const int32_t formIndex = std::max<int32_t>(0, GetFormIndex(RecordForms().RecordEdit.FormID));
    RecordForm* throwAway = ui::New<RecordForm>();
    RecordForm* window = GetRecordFormInstance(formIndex, throwAway);
    bool confirmed = false;
    if (window->InitFormInput(title)) {
        window->ExecuteOnRecordSelectAction = true;
        ApplySizeText(*window, sizeText);
        ShowAsRecordHost(*window, RecordForms().ActiveRecordHost);
        confirmed = !window->CancelButtPressed;
        // The selected rows are read from the closed window's grids, so this has to come before
        // the throw-away window is unloaded. After a cancel the caller's lists stay untouched.
        if (confirmed && lists)
            *lists = SelectedListRows(*window, formIndex);
    }
    throwAway->Unload();
    return confirmed;
}

void LayOutShownRecordWindowsAgain()
{
    // Loops over a copy, so a change to ui::Forms() during a layout does not disturb the
    // iteration.
    for (ui::Window* w : std::vector<ui::Window*>(ui::Forms()))
        if (auto* record = dynamic_cast<RecordForm*>(w))
            record->LayOutFormAgain();
}

void ShowRecordWindowModal(RecordForm& window)
{
    ShowAsRecordHost(window, RecordForms().ActiveRecordHost);
}

QString InputMathValue(const QString& defaultValue)
{
    return InputText(GetText(144, 1), defaultValue, false, QString(), false, QStringLiteral("math"));
}

void InstallRecordWindowLaunchers()
{
    RecordWindowHooks h;
    // The hook has no owner parameter, so the host active at the moment of the call is used, not
    // the one at installation.
    h.OpenRecordsEditor = [](const std::vector<int32_t>& ids, int32_t startID, const QString& sizeText) {
        OpenRecordsEditor(RecordForms().ActiveRecordHost, ids, startID, sizeText);
    };
    h.ShowNewRecordWindow = ShowNewRecordWindow;
    h.InputMathValue = InputMathValue;
    InstallRecordWindowHooks(h);
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordWindowPool)
