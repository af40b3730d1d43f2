/*
 * Brings forms and records from another database file into the open one. The engine holds one
 * database at a time, so the source is switched in, what is needed is copied to memory and temp
 * files, and the own database is switched back before anything is stored. ImportSourceSwitch
 * brackets that time; the lists in Switch() carry icons and pictures across it. Names, IDs and
 * indexes read from the model mean the source while it is in and the own database afterwards. What
 * ImportForms and ImportRecords write runs in a storage batch, with copies of the memory state to
 * go back to when the commit fails.
 */
#include "exchange/database_import.h"

#include "common/param_string.h"
#include "common/number_text_helpers.h"
#include "actions/arm_window_calls.h"
#include "data/folder_commands.h"
#include "data/folder_moves.h"
#include "data/new_records.h"
#include "data/attachments.h"
#include "data/record_operations.h"
#include "engine/model/root_element.h"
#include "engine/model/toolbar_def.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_open.h"
#include "engine/database/disk_guard.h"
#include "engine/database/serializer.h"
#include "engine/engine_hooks.h"
#include "engine/model/form_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/icon_names.h"
#include "engine/model/picture_library.h"
#include "engine/model/root_walk.h"
#include "engine/report_model/report_model.h"
#include "engine/network_state.h"
#include "engine/records/record_fields.h"
#include "engine/users/users_login.h"
#include "exchange/import_state.h"
#include "exchange/import_windows.h"
#include "grids/table_styles.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFileInfo>

#include <set>
#include <utility>

namespace {

constexpr int32_t kMaxForms = 256;

// A picture whose file waits in the temp folder. Its place in PendingPictures is the number in the
// file's name, so entries must not be reordered or removed singly.
struct PendingPicture {
    QString Name;
    QString Title;
};

// What must outlive the switch: the state of the own database, to be put back by
// CloseImportSource, and the images on their way over. There is one such state, so switches cannot
// be nested.
struct SourceSwitchState {
    bool HadDatabase = false;
    QString SavedPath;
    QString SavedPassword;
    int32_t SavedUserIndex = -1;
    int32_t SavedGroupIndex = -1;
    LoginState SavedLogin;
    // No fixed cap: each name is noted once, however many objects use it.
    QStringList PendingIcons;
    std::vector<PendingPicture> PendingPictures;
    QStringList NotCopied;  // icons and pictures the source has but could not give
};

SourceSwitchState& Switch()
{
    static SourceSwitchState state;
    return state;
}
void ResetSwitchState()
{
    Switch() = SourceSwitchState();
}
ZYM_REGISTER_RESET(kResetData, ResetSwitchState)

QString TempFile(const char* stem, qsizetype k)
{
    return GetTempFolder() + QLatin1String(stem) + QString::number(k) + QStringLiteral(".bmp");
}

void FillSourcePaths()
{
    // Filled from the source's folders while it is in, as folder ID to path. A list that already
    // has entries is kept, so opening the source again does not walk the folders a second time.
    ImportStateData& s = ImportNow();
    if (!s.ImportSourcePaths.isEmpty())
        return;
    ForEachFolderBelowTop([&s](const RootData& root) {
        SetPar(s.ImportSourcePaths, QString::number(root.ID), GetRootPath(root.ID, true));
    });
}

}  // namespace

// Switches the source in. Until CloseDBFile a failure simply returns, with the own database still
// open; after it every failure goes through CloseImportSource, which brings the own database back.
// So on false the caller has nothing to close, and on true it must call CloseImportSource once.
bool OpenImportSource(const QString& sourcePath)
{
    SourceSwitchState& sw = Switch();
    ModelState& m = Model();
    if (!IsNotNetworked(false))
        return false;
    const bool had = !Globals().NoDatabase;
    // The own database is about to be closed, so its changes are saved first; if that fails, the
    // switch does not take place.
    if (had && (!CheckDiskSpace(false) || !SaveDB()))
        return false;
    m.RecordNow.ID = -1;
    // Taken before the source is loaded, since loading and login overwrite these same fields of
    // the model.
    sw.HadDatabase = had;
    sw.SavedPath = m.DatabaseNow.FilePath;
    sw.SavedPassword = m.DatabaseNow.Password;
    sw.SavedUserIndex = m.UserIndexNow;
    sw.SavedGroupIndex = m.GroupIndexNow;
    sw.SavedLogin = Logins();
    sw.PendingIcons.clear();
    sw.PendingPictures.clear();
    sw.NotCopied.clear();
    CloseDBFile();
    // Every cache of element IDs belongs to the file it was read from.
    ResetDBState();
    // Cleared for the source even when no database was open before; CloseImportSource sets it
    // again in that case.
    Globals().NoDatabase = false;
    OpenDBFile(sourcePath);
    if (OpenAndConvertDB(true, sourcePath) != 1) {
        ShowMessage(GetText(1068, DatabaseOpen().ImportSourceOld == 1 ? 1 : 0), kMsgExclamation);
        CloseImportSource();
        return false;
    }
    // Must be set before DoLogin, which reads it to reuse and note the login for this path.
    m.ImportSourceOpen = true;
    QString user;
    QString password;
    // The order matters: DoLogin reads the users and the database parameters, so these have to be
    // loaded by then.
    if (!LoadHeadEl(m.DatabaseNow) || !neLoadAllFR(true) || !DoLogin(sourcePath, user, password)) {
        CloseImportSource();
        return false;
    }
    m.DatabaseNow.FilePath = sourcePath;
    FillSourcePaths();
    return true;
}

// Also serves the failure paths of OpenImportSource, so it works with a source that was only
// partly loaded. With no database open before, it ends with none open; otherwise it reloads the
// own database and puts back path, password, login and current user.
void CloseImportSource()
{
    SourceSwitchState& sw = Switch();
    ModelState& m = Model();
    m.ImportSourceOpen = false;
    CloseDBFile();
    ResetDBState();
    m.RecordNow.ID = -1;
    if (!sw.HadDatabase) {
        Globals().NoDatabase = true;
        // The source was never the open database: the path is the one it had before.
        m.DatabaseNow.FilePath = sw.SavedPath;
        sw.PendingIcons.clear();
        return;
    }
    OpenDBFile(sw.SavedPath);
    // Set before the head is loaded and again after it, so that path and password are the saved
    // ones whatever the load puts into DatabaseNow.
    m.DatabaseNow.Password = sw.SavedPassword;
    LoadHeadEl(m.DatabaseNow);
    neLoadAllFR(false);
    m.DatabaseNow.FilePath = sw.SavedPath;
    m.DatabaseNow.Password = sw.SavedPassword;
    // Icons are stored as part of every switch back, once the own library is loaded. Pictures are
    // not: they wait for ImportPendingPictures or DropPendingImports.
    ImportPendingIcons();
    // The saved login state is older than the login to the source. Carrying the source logins over
    // it means the next opening of the same file does not ask again.
    const QString sourceLogins = Logins().ImportSourceLogins;
    Logins() = sw.SavedLogin;
    Logins().ImportSourceLogins = sourceLogins;
    m.UserIndexNow = sw.SavedUserIndex;
    m.GroupIndexNow = sw.SavedGroupIndex;
}

// Keeps the source in for the life of the object. When the opening fails, opened_ stays false and
// the destructor does nothing, as OpenImportSource has already cleaned up.
ImportSourceSwitch::ImportSourceSwitch(const QString& sourcePath) : opened_(OpenImportSource(sourcePath)) {}

ImportSourceSwitch::~ImportSourceSwitch()
{
    Close();
}

// Can be called early and more than once; the flag is cleared first, so the destructor does not
// switch back a second time.
void ImportSourceSwitch::Close()
{
    if (!opened_)
        return;
    opened_ = false;
    CloseImportSource();
}

namespace {
// Copies a stored file of the source out to temp; a copy that fails leaves no part of itself,
// and the name goes into the closing message once.
bool CopiedOut(int32_t fileID, const QString& temp, const QString& name)
{
    if (ffInFile(fileID, temp))
        return true;
    QFile::remove(temp);
    QStringList& notCopied = Switch().NotCopied;
    if (!notCopied.contains(name))
        notCopied.append(name);
    return false;
}
}  // namespace

// Call while the source is in. Empty names, names already waiting and icons the source does not
// have are passed over without a message.
void ExportSourceIcon(const QString& name)
{
    SourceSwitchState& sw = Switch();
    if (name.isEmpty() || sw.PendingIcons.contains(name))
        return;
    // The icon list answers with the icon's stored file.
    const int32_t fileID = FindIconNumber(name);
    if (fileID == -1)
        return;
    // The number in the file name is the place the name will take in the list: with two icons
    // waiting, the third goes to number 2. A failed copy adds no name, so the next icon uses the
    // same number and the list stays in step with the files.
    if (CopiedOut(fileID, TempFile("imico", sw.PendingIcons.size()), name))
        sw.PendingIcons.append(name);
}

// Call with the own database in. An icon already here under the same name is kept and the source's
// copy dropped; the temp file is removed either way.
void ImportPendingIcons()
{
    SourceSwitchState& sw = Switch();
    for (qsizetype k = 0; k < sw.PendingIcons.size(); ++k) {
        const QString& name = sw.PendingIcons[k];
        const QString file = TempFile("imico", k);
        if (!IconExists(name))
            AddIconToLibrary(file, name);
        // Removed only after the library has had the chance to read it.
        QFile::remove(file);
        MainWindowCalls().LoadIconToList(name);
    }
    sw.PendingIcons.clear();
}

// Works like ExportSourceIcon, but also keeps the picture's file entry from the source, because
// the source's tables are gone when the picture is stored.
void ExportSourcePicture(const QString& name)
{
    SourceSwitchState& sw = Switch();
    if (name.isEmpty())
        return;
    for (const PendingPicture& p : sw.PendingPictures) {
        if (p.Name == name)
            return;
    }
    const int32_t index = FindPictureIndex(name);
    if (index == -1)
        return;
    const DatabaseDef& db = Model().DatabaseNow;
    // PictureIds and PictureFiles run in parallel, so the one index serves both, and it is valid
    // only while the source is in.
    if (CopiedOut(db.PictureIds[static_cast<size_t>(index)],
                  TempFile("impic", static_cast<qsizetype>(sw.PendingPictures.size())), name))
        sw.PendingPictures.push_back({name, db.PictureFiles[static_cast<size_t>(index)]});
}

// Unlike the icons this is not part of the switch back, so that the caller can run it inside its
// own storage batch.
void ImportPendingPictures()
{
    SourceSwitchState& sw = Switch();
    for (size_t k = 0; k < sw.PendingPictures.size(); ++k) {
        const PendingPicture& p = sw.PendingPictures[k];
        const QString file = TempFile("impic", static_cast<qsizetype>(k));
        if (!PictureExists(p.Name))
            AddPictureToLibrary(file, p.Name, p.Title);
        QFile::remove(file);
    }
    sw.PendingPictures.clear();
}

// For an import given up after images were copied out. The files go first, since their names are
// worked out from the length of the lists that are then cleared.
void DropPendingImports()
{
    SourceSwitchState& sw = Switch();
    for (qsizetype k = 0; k < sw.PendingIcons.size(); ++k)
        QFile::remove(TempFile("imico", k));
    for (size_t k = 0; k < sw.PendingPictures.size(); ++k)
        QFile::remove(TempFile("impic", static_cast<qsizetype>(k)));
    sw.PendingIcons.clear();
    sw.PendingPictures.clear();
}

QStringList PendingImportIcons()
{
    return Switch().PendingIcons;
}

QStringList TakeImagesNotCopied()
{
    // Hands the names over and leaves the list empty, so they are reported once. Take them before
    // the source is opened again, because OpenImportSource clears the list.
    return std::exchange(Switch().NotCopied, {});
}

QStringList PendingImportPictures()
{
    QStringList names;
    for (const PendingPicture& p : Switch().PendingPictures)
        names.append(p.Name);
    return names;
}

// Works out which source form corresponds to which own form by comparing layout signatures, and
// keeps the pairs in ImportFormMap. The map is emptied first, so a source that cannot be opened
// leaves it empty and gives false.
bool MatchImportForms(const QString& sourcePath)
{
    ImportStateData& s = ImportNow();
    const ModelState& m = Model();
    SortedIdSetClear(s.ImportFormMap);
    // Each signature is made once, on both sides.
    std::vector<std::pair<QString, int32_t>> own;
    own.reserve(static_cast<size_t>(m.DatabaseNow.FormCount));
    // Made before the switch, because Forms holds the source's forms afterwards.
    for (int32_t i = 0; i < m.DatabaseNow.FormCount; ++i)
        own.emplace_back(FormLayoutSignature(m.Forms[i]), m.Forms[i].ID);
    ImportSourceSwitch source(sourcePath);
    if (!source.Opened())
        return false;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < m.DatabaseNow.FormCount; ++i) {
        const QString signature = FormLayoutSignature(m.Forms[i]);
        // All equal layouts are paired, not only the first: source form 2 with own forms 4 and 9
        // of the same layout gives (2, 4) and (2, 9).
        for (const auto& [ownSignature, ownID] : own) {
            if (ownSignature == signature)
                pairs.emplace_back(m.Forms[i].ID, ownID);
        }
    }
    // The own database is back before the map is written; the pairs hold plain IDs, so they stay
    // valid after the switch.
    source.Close();
    for (const auto& [sourceID, ownID] : pairs)
        SortedIdSetAdd(s.ImportFormMap, sourceID, ownID);
    return true;
}

namespace {

// The line of an end message naming what did not come over; a long list would push the
// message off the screen.
QString NotCopiedLine(const QStringList& names)
{
    constexpr int kNamesShown = 20;
    // The count names the full number while the list is cut: 23 names give the number 23, the
    // first 20 names and the dots. The names are put in last, so their text is not searched for a
    // placeholder.
    QString shown = names.mid(0, kNamesShown).join(QStringLiteral(", "));
    if (names.size() > kNamesShown)
        shown += QStringLiteral(", ...");
    return ReplaceStar(GetText(2885, 6), QString::number(names.size()))
        .replace(QStringLiteral("[*2]"), shown);
}

// The source form and what travels with it, read while the source was switched in.
struct PickedForm {
    // A full copy, because the source's form table is replaced at the switch back. ID -1 means
    // that no form was picked.
    FormDef Form;
    std::vector<QString> TableStyles;
};

// The report of fields kept, added and dropped by an update; warning set when a field turns
// from an image into another kind or back.
QString CompareForUpdate(const FormDef& existing, const FormDef& picked, QString& warning)
{
    // Fields are paired by ID, not by name or place. With own fields 1, 2, 3 and picked fields 1,
    // 3, 4, the report lists 1 and 3 as paired, 2 as missing from the picked form and 4 as new.
    QString report;
    std::vector<bool> seen(static_cast<size_t>(picked.ElementCount), false);
    for (int16_t e = 0; e < existing.ElementCount; ++e) {
        const ElementDef& own = existing.Elements[static_cast<size_t>(e)];
        int16_t found = -1;
        for (int16_t p = 0; p < picked.ElementCount; ++p) {
            if (picked.Elements[static_cast<size_t>(p)].ID == own.ID) {
                found = p;
                break;
            }
        }
        if (found < 0) {
            report += QStringLiteral("\r\n") + own.Name + GetText(1811, 2);
            continue;
        }
        const ElementDef& other = picked.Elements[static_cast<size_t>(found)];
        if (CompareDataTypes(GetFieldDataType(existing, own.ID, false),
                             GetFieldDataType(picked, other.ID, false)) == 2)
            warning = ReplaceStar(GetText(545, 0), own.Name + QStringLiteral(" -> ") + other.Name);
        seen[static_cast<size_t>(found)] = true;
        report += QStringLiteral("\r\n") + own.Name + QStringLiteral(" >> ") + other.Name + GetText(1811, 0);
    }
    // Whatever no own field was paired with is new.
    for (int16_t p = 0; p < picked.ElementCount; ++p) {
        if (!seen[static_cast<size_t>(p)])
            report +=
                QStringLiteral("\r\n") + picked.Elements[static_cast<size_t>(p)].Name + GetText(1811, 1);
    }
    return report;
}

// AddInstead sends the caller on to AddImportedForm; Cancelled ends the import with nothing
// changed in the form table.
enum class UpdateOutcome { Replaced, AddInstead, Cancelled };

// Replaces an own form by the picked one of the same ID, after asking. Below 0 the answer cancels,
// 0 adds a new form instead, and anything else goes on with the update; a silent call behaves as
// if 1 was answered. Nothing is changed until all the questions that can turn the update down have
// been passed.
UpdateOutcome UpdateExistingForm(int32_t formIndex, const FormDef& picked, bool silent, bool keepView,
                                 bool keepOutputs)
{
    ModelState& m = Model();
    FormDef& existing = m.Forms[formIndex];
    QString warning;
    const QString report = CompareForUpdate(existing, picked, warning);
    int32_t answer = 1;
    if (!silent) {
        answer = ImportWindowCalls().InputValue(ReplaceStar(GetText(1810, 0), existing.Name),
                                                ReplaceStar(GetText(1810, 1), picked.Name),
                                                ReplaceStar(GetText(1810, 2), picked.Name));
        if (answer < 0)
            return UpdateOutcome::Cancelled;
    }
    if (answer == 0)
        return UpdateOutcome::AddInstead;
    // Applies to a silent call too: a field that changes between image and another kind would not
    // fit the records' existing values, so the form is added beside the old one.
    if (!warning.isEmpty()) {
        ShowMessage(warning, kMsgExclamation);
        return UpdateOutcome::AddInstead;
    }
    if (!silent &&
        ShowMessage(GetText(1812, 0) + QStringLiteral("\r\n") + report, kMsgYesNo + kMsgQuestion) != kMsgYes)
        return UpdateOutcome::AddInstead;
    // A copy is needed, since existing refers into the form table and is overwritten by the next
    // line.
    const FormDef backup = existing;
    existing = picked;
    ImportNow().Forms.insert(existing.ID);
    // If the replaced form is the one on display, the view is set up again, or it would go on
    // showing the old fields.
    if (!keepView && m.FormIndexNow >= 0 && m.Forms[m.FormIndexNow].ID == existing.ID) {
        ImportWindowCalls().frSet(m.FormIndexNow);
        EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    }
    // The picked form's templates are already in place here. Unless the user says Yes, the form's
    // own templates come back, together with their count and the next template ID, which belong
    // together.
    if (!keepOutputs && existing.TemplateCount > 0 &&
        ShowMessage(GetText(1813, 0), kMsgYesNo + kMsgQuestion) != kMsgYes) {
        existing.Templates = backup.Templates;
        existing.TemplateCount = backup.TemplateCount;
        existing.NextTemplateID = backup.NextTemplateID;
    }
    return UpdateOutcome::Replaced;
}

// The picked form as a new form of this database; false when the forms table is full.
bool AddImportedForm(const PickedForm& picked)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    if (db.FormCount >= kMaxForms) {
        ShowMessage(GetText(810, 0) + QString::number(kMaxForms) + GetText(810, 1), kMsgCritical);
        return false;
    }
    // The new form goes into the slot behind the last one.
    int32_t index = db.FormCount;
    // Prepares the slot and gives it an ID of its own, read below before the picked form
    // overwrites it.
    CreateDefaultForms(index);
    ++db.FormCount;
    ImportStateData& s = ImportNow();
    ++s.ImportFormsAdded;
    FormDef& form = m.Forms[index];
    const int32_t slotID = form.ID;
    form = picked.Form;
    int32_t largest = picked.Form.ID;
    bool taken = false;
    for (int32_t i = 0; i < db.FormCount; ++i) {
        // The new slot itself is left out, or the picked ID would always look taken.
        if (i == index)
            continue;
        largest = std::max(largest, m.Forms[i].ID);
        if (m.Forms[i].ID == picked.Form.ID)
            taken = true;
    }
    // The counter only grows: the IDs of deleted forms above the largest one may still be named
    // by presets and scripts.
    if (taken)
        form.ID = slotID;
    else
        db.NextFormID = std::max(db.NextFormID, largest + 2);
    s.Forms.insert(form.ID);
    for (const QString& style : picked.TableStyles) {
        // The style is made for the ID the form has now, which may differ from the one it had in
        // the source, and the source's properties are then copied into it. When no further style
        // can be added, the remaining ones are left out.
        if (!AddTableStyle(form.ID, QStringLiteral("N-N-M")))
            break;
        CopyTableStyleProps(db.TableStyles[static_cast<size_t>(db.TableStyleCount - 1)], style, true);
    }
    if (form.TemplateCount > 0 && ShowMessage(GetText(1813, 0), kMsgYesNo + kMsgQuestion) != kMsgYes)
        form.TemplateCount = 0;
    return true;
}

}  // namespace

// Imports one form, asking for it when formID is -1. True means a new form was added; an update of
// an existing form, a cancel and a failure all give false. The source is read completely in the
// first block, then the changes are made in a batch and committed.
bool ImportForms(const QString& sourcePath, int32_t formID, bool offerUpdate, bool silent, bool keepView,
                 bool keepOutputs)
{
    ModelState& m = Model();
    PickedForm picked;
    picked.Form.ID = -1;
    {
        // The block ends the switch: past its closing brace the own database is loaded again and
        // only picked still holds source data.
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return false;
        int32_t index = -1;
        if (formID == -1) {
            // The choice is made with the source in, so it offers the source's forms, and the
            // answer is an ID that is turned into an index there.
            const int32_t first = m.DatabaseNow.FormCount > 0 ? m.Forms[0].ID : 0;
            const int32_t chosen = ImportWindowCalls().ChooseForm(first, QString(), QString());
            if (chosen != -1)
                index = GetFormIndex(chosen);
        } else {
            index = GetFormIndex(formID);
        }
        if (index >= 0 && index < m.DatabaseNow.FormCount) {
            // The copy is taken first, then the icon and pictures it names are copied out while
            // their files can still be read.
            picked.Form = m.Forms[index];
            ExportSourceIcon(picked.Form.Icon);
            ExportSourcePicture(picked.Form.BackPicture);
            for (const ElementDef& e : picked.Form.Elements) {
                if (e.Kind == 12)
                    ExportSourcePicture(GetPar(e.Params, QStringLiteral("stim_pic")));
            }
            const DatabaseDef& db = m.DatabaseNow;
            for (int16_t t = 0; t < db.TableStyleCount; ++t) {
                const QString& style = db.TableStyles[static_cast<size_t>(t)];
                // Table styles live in the database head, not in the form, so those that name this
                // form are gathered separately.
                if (GetParLong(style, QStringLiteral("ts_form_id")) == picked.Form.ID)
                    picked.TableStyles.push_back(style);
            }
        }
    }
    // Taken now because MatchImportForms opens the source again at the end, which clears the list.
    const QStringList imagesNotCopied = TakeImagesNotCopied();
    // A call that asks nothing says nothing of the images either.
    const auto tellNotCopied = [&imagesNotCopied, silent] {
        if (!silent && !imagesNotCopied.isEmpty())
            ShowMessage(NotCopiedLine(imagesNotCopied), kMsgInformation);
    };
    // What the step changes here stands or falls together, in the file and in memory.
    const FormTable formsBefore = m.Forms;
    const DatabaseDef headBefore = m.DatabaseNow;
    const ImportStateData stateBefore = ImportNow();
    StorageBatch batch;
    // Ends the step. When the commit fails, the copies go back into memory, the caches are dropped
    // because they may hold data that never reached the file, and the menu is rebuilt from the
    // restored forms.
    const auto kept = [&] {
        if (batch.Commit())
            return true;
        m.Forms = formsBefore;
        m.DatabaseNow = headBefore;
        ImportNow() = stateBefore;
        DropDatabaseCaches();
        ImportWindowCalls().BuildNewRecordMenu();
        ShowMessage(GetText(1813, 1), kMsgExclamation);
        return false;
    };
    bool added = false;
    if (picked.Form.ID != -1) {
        // Without an offer to update, a form with the same ID does not matter here;
        // AddImportedForm then gives the new one another ID.
        const int32_t existing = offerUpdate ? GetFormIndex(picked.Form.ID) : -1;
        if (existing >= 0) {
            switch (UpdateExistingForm(existing, picked.Form, silent, keepView, keepOutputs)) {
            case UpdateOutcome::Cancelled:
                return false;
            case UpdateOutcome::Replaced:
                ImportPendingPictures();
                // The user is told of missing images only after the commit, as a failed one brings
                // its own message.
                if (kept())
                    tellNotCopied();
                return false;
            case UpdateOutcome::AddInstead:
                break;
            }
        }
        added = AddImportedForm(picked);
    }
    // Stored inside the batch, so the pictures go away with the form when the commit fails.
    ImportPendingPictures();
    ImportWindowCalls().BuildNewRecordMenu();
    SaveDB();
    if (!kept())
        return false;
    if (added)
        tellNotCopied();
    // Runs after the commit, because it closes this database's file to open the source. The form
    // just added is then paired with its source form.
    MatchImportForms(sourcePath);
    return added;
}

// Call while the source is in. Takes the folder's own icon and those of the buttons in its
// toolbar; an empty name is passed over by ExportSourceIcon.
void CollectRootIcons(const RootData& root)
{
    ExportSourceIcon(root.Icon);
    const QString bar = GetPar(root.Params, QStringLiteral("root_toolbar"));
    if (bar.isEmpty())
        return;
    const ToolbarDef toolbar = ToolbarFromText(bar);
    for (int16_t b = 0; b < toolbar.ButtonCount; ++b)
        ExportSourceIcon(toolbar.Buttons[static_cast<size_t>(b)].IconName);
}

void CollectAreaPictures(const ReportArea& area)
{
    // Only the used part of the element table is walked.
    const int used = UsedElements(area);
    for (int e = 0; e < used; ++e) {
        const QString& pars = area.Elements[static_cast<size_t>(e)].Pars;
        // An element may name a picture under either setting; the one it does not use reads as
        // empty and is ignored.
        ExportSourcePicture(GetPar(pars, QStringLiteral("pic")));
        ExportSourcePicture(GetPar(pars, QStringLiteral("static_image")));
    }
}

namespace {

QString StoredFileTemp(int32_t fileID)
{
    return GetTempFolder() + QStringLiteral("imdata") + QString::number(fileID) + QStringLiteral(".dat");
}
// The place in the list is part of the name, so one file listed twice gets two copies. File 57 at
// place 2 becomes imdata57_2.dat, and each copy can be stored and removed by itself.
QString AttachmentTemp(int32_t fileID, int32_t i)
{
    return GetTempFolder() + QStringLiteral("imdata") + QString::number(fileID) + QLatin1Char('_') +
           QString::number(i) + QStringLiteral(".dat");
}
// Attachments are numbered from 0: the ID of the third one is kept under file2id.
QString AttachmentKey(int32_t i)
{
    return QStringLiteral("file") + QString::number(i) + QStringLiteral("id");
}

// While the source is in: each stored file of the record copied to the temp folder. A copy
// that fails leaves no temp file, not even one an earlier import left under the same name.
void CopyOutStoredFiles(const RecordData& record)
{
    // The old file is removed before the copy, so that a later test for the temp file means that
    // this copy worked.
    const auto copyOut = [](int32_t id, const QString& temp) {
        QFile::remove(temp);
        if (!ffInFile(id, temp))
            QFile::remove(temp);
    };
    for (int32_t f = 0; f < record.FieldCount; ++f) {
        const QString value = record.ValueOf(static_cast<size_t>(f));
        // One attachment field can hold several files, with their number under "filen"; any other
        // field holds at most one.
        if (record.FieldIDs[static_cast<size_t>(f)] == kFieldAttachments) {
            const int32_t n = GetParLong(value, QStringLiteral("filen"));
            for (int32_t i = 0; i < n; ++i) {
                const int32_t id = GetParLong(value, AttachmentKey(i));
                copyOut(id, AttachmentTemp(id, i));
            }
        } else if (IsFileRecord(value)) {
            const int32_t id = GetParLong(value, QStringLiteral("file_id"));
            copyOut(id, StoredFileTemp(id));
        }
    }
}

// Stores the temp copy here; the new ID, or 0 when there is no copy or it cannot be stored.
int32_t StoreTempCopy(const QString& temp)
{
    // The temp copy is used up in either case, so it can be stored only once.
    int32_t stored = 0;
    if (!QFileInfo(temp).isFile() || !ffOutFile(stored, temp))
        stored = 0;
    QFile::remove(temp);
    return stored;
}

// After the switch back: the temp copies stored here, the values pointing at the new files.
// A file that did not come over is left out of the record, since the source's file ID names
// another file here or none; its name goes to notCopied. Gives the fields that lost a file.
std::vector<int32_t> StoreInStoredFiles(RecordData& record, QStringList& notCopied)
{
    // Fields that lose their only file are noted here and removed after the loop, which walks the
    // fields by index and would otherwise skip one.
    std::vector<int32_t> emptied;
    std::vector<int32_t> lostFields;
    for (int32_t f = 0; f < record.FieldCount; ++f) {
        QString& value = record.ValueRef(static_cast<size_t>(f));
        if (record.FieldIDs[static_cast<size_t>(f)] == kFieldAttachments) {
            const int32_t n = GetParLong(value, QStringLiteral("filen"));
            std::vector<int32_t> lost;
            for (int32_t i = 0; i < n; ++i) {
                const int32_t id = GetParLong(value, AttachmentKey(i));
                const int32_t stored = StoreTempCopy(AttachmentTemp(id, i));
                if (stored > 0) {
                    // The value now names the file as stored here; name and other details of the
                    // entry stay.
                    SetPar(value, AttachmentKey(i), QString::number(stored));
                } else {
                    lost.push_back(i);
                    // The name is read before the entry is taken out, since it stands in the same
                    // value.
                    notCopied << GetFileName(GetPar(value, QStringLiteral("file") + QString::number(i) +
                                                               QStringLiteral("addedfrom")));
                }
            }
            // The IDs taken out are the source's: nothing here is deleted for them.
            if (!lost.empty()) {
                // All lost places are removed in one call, because taking them out one by one
                // would shift the places still to come.
                attRemoveEntries(value, lost);
                lostFields.push_back(kFieldAttachments);
            }
        } else if (IsFileRecord(value)) {
            const int32_t stored =
                StoreTempCopy(StoredFileTemp(GetParLong(value, QStringLiteral("file_id"))));
            if (stored > 0) {
                SetPar(value, QStringLiteral("file_id"), QString::number(stored));
            } else {
                emptied.push_back(record.FieldIDs[static_cast<size_t>(f)]);
                notCopied << GetFileName(GetPar(value, QStringLiteral("file_addedfrom")));
            }
        }
    }
    for (const int32_t field : emptied)
        RemoveFieldData(record, field);
    lostFields.insert(lostFields.end(), emptied.begin(), emptied.end());
    return lostFields;
}

// An overwrite whose new file did not come over keeps the record's own value and file for
// that field: deleting it would lose a file for nothing. The field is taken out of old, the
// copy whose files go once the record is saved.
void KeepOwnFiles(RecordData& target, RecordData& old, const std::vector<int32_t>& lostFields)
{
    for (const int32_t field : lostFields) {
        const QString own = zqGetData(old, field);
        // The record had nothing in this field, so nothing has to be saved and what did come over
        // stays.
        if (own.isEmpty())
            continue;
        if (field == kFieldAttachments) {
            // The attachments that did come over would then belong to no record.
            const QString came = zqGetData(target, field);
            for (int32_t k = GetParLong(came, QStringLiteral("filen")) - 1; k >= 0; --k) {
                const int32_t id = GetParLong(came, AttachmentKey(k));
                if (id > 0)
                    DeleteEl(id);
            }
        }
        // The own value goes back into the target and out of old. Without the second step
        // DeleteRecordFiles would delete the file the record still uses.
        PutFieldData(target, field, own, -2);
        RemoveFieldData(old, field);
    }
}

struct RecordImportCounts {
    int32_t Created = 0;
    int32_t Overwritten = 0;
    int32_t Skipped = 0;    // target records of another form
    QStringList NotCopied;  // names of stored files that did not come over
    int32_t Unread = 0;     // records the source folder lists but the source cannot give
};

void RecordProgress(double percent)
{
    // Cuts to whole percent. Reading runs from 10 to 50 and writing from 50 to 95: three of four
    // records read give 10 + 40 * 0.75 = 40.
    StartupCalls().ShowProgress(QString::number(static_cast<int32_t>(percent)), QString(), false);
}

void ShowRecordImportEnd(const RecordImportCounts& n)
{
    ReportEvent(QStringLiteral("Importing Records End"), QStringLiteral("debug"));
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    QString text;
    // One run either creates or overwrites records, so one of the two counts is enough; with
    // neither, the text says that nothing came. The lines for skipped, unread and missing items
    // follow only when there are any.
    if (n.Created > 0)
        text = ReplaceStar(GetText(2885, 0), QString::number(n.Created));
    else if (n.Overwritten > 0)
        text = ReplaceStar(GetText(2885, 1), QString::number(n.Overwritten));
    else
        text = GetText(2885, 2);
    if (n.Skipped > 0)
        text += QStringLiteral("\r\n") + ReplaceStar(GetText(2885, 5), QString::number(n.Skipped));
    if (n.Unread > 0)
        text += QStringLiteral("\r\n") + ReplaceStar(GetText(2885, 7), QString::number(n.Unread));
    if (!n.NotCopied.isEmpty())
        text += QStringLiteral("\r\n") + NotCopiedLine(n.NotCopied);
    ShowMessage(text, kMsgInformation);
}

// Finds the own form that the source's records can be read with: the first one whose layout
// signature is equal, or -1. The ID plays no part, since the same number may belong to another
// form here.
int32_t FindTargetForm(const FormDef& sourceForm, bool anyRecord)
{
    const ModelState& m = Model();
    // With no records to bring over any form will do, so an empty folder can still be imported; -1
    // then means there are no forms at all.
    if (!anyRecord)
        return m.DatabaseNow.FormCount > 0 ? m.Forms[0].ID : -1;
    const QString signature = FormLayoutSignature(sourceForm);
    for (int32_t i = 0; i < m.DatabaseNow.FormCount; ++i) {
        if (FormLayoutSignature(m.Forms[i]) == signature)
            return m.Forms[i].ID;
    }
    return -1;
}

// The destination folder by mode, read into RootNow; false when cancelled.
bool ChooseDestination(const QString& mode, const RootData& sourceRoot)
{
    ModelState& m = Model();
    ImportStateData& s = ImportNow();
    if (mode == QLatin1String("root")) {
        const int32_t parent = ArmWindowCalls().SelectRoot(kTopRootID, GetText(2880, 1));
        if (parent < 0)
            return false;
        QString name = sourceRoot.Name;
        QString icon = QStringLiteral("<ico>root");
        bool noShow = true;
        const int32_t id = NewRoot(parent, m.UserIndexNow, 0, name, noShow, icon);
        if (id <= 0)
            return false;
        // The new folder is read back first and then given the source folder's settings, so its
        // own ID and place in the tree stay.
        LoadRootEl(id, m.RootNow, 0, true);
        m.RootNow.Params = sourceRoot.Params;
        m.RootNow.Color = sourceRoot.Color;
        m.RootNow.TableStyleID = sourceRoot.TableStyleID;
        m.RootNow.Icon = sourceRoot.Icon;
        SaveRootEl(id, m.RootNow, false);
        FolderCommandCalls().UpdateFolderTreeNode(m.RootNow);
        // Notes which folder the source's folder has become here.
        SortedIdSetAdd(s.ImportRootMap, sourceRoot.ID, id);
        s.Roots.insert(id);
        return true;
    }
    const bool sync = mode == QLatin1String("sync");
    // For "sync" the source folder's ID is passed along, as records are matched by the same IDs in
    // both files.
    const int32_t id = ArmWindowCalls().SelectRoot(sync ? sourceRoot.ID : 0, GetText(2880, sync ? 2 : 0));
    if (id < 0)
        return false;
    LoadRootEl(id, m.RootNow, 0, true);
    return true;
}

bool ListsRecord(const RootData& root, int32_t id)
{
    for (int32_t i = 0; i < root.RecordCount; ++i) {
        if (root.RecordIDs[static_cast<size_t>(i)] == id)
            return true;
    }
    return false;
}

}  // namespace

// Imports the records of one source folder, all of one form. While the source is in, it keeps the
// records in memory and their files in the temp folder; after the switch back it finds the form
// and the folder here and writes each record in a batch. In "sync" mode records with the same ID
// are overwritten, otherwise new ones are made.
void ImportRecords(const QString& sourcePath, const QString& mode)
{
    ModelState& m = Model();
    ImportStateData& s = ImportNow();
    RecordImportCounts counts;
    std::vector<RecordData> kept;
    FormDef sourceForm;
    // No form yet; the first record that can be used sets it.
    sourceForm.ID = -1;
    RootData sourceRoot;
    {
        ImportSourceSwitch source(sourcePath);
        if (!source.Opened())
            return;
        ResetDBState();
        const int32_t rootID = ArmWindowCalls().SelectRoot(0, GetText(2875, 1));
        if (rootID < 0) {
            // Switched back before the message, so the own database is in place while it is shown.
            source.Close();
            ShowRecordImportEnd(counts);
            return;
        }
        ReportEvent(QStringLiteral("Importing Records Begin. RootID=") + QString::number(rootID),
                    QStringLiteral("debug"));
        LoadRootEl(rootID, sourceRoot, 0, true);
        // Icons are copied out now and stored at the switch back, so they are there when
        // ChooseDestination gives the new folder the source's icon.
        CollectRootIcons(sourceRoot);
        RecordProgress(10);
        ReportEvent(QStringLiteral("Records count=") + QString::number(sourceRoot.RecordCount),
                    QStringLiteral("debug"));
        bool asked = false;
        for (int32_t i = 0; i < sourceRoot.RecordCount; ++i) {
            RecordData record;
            neLoadZqRec(sourceRoot.RecordIDs[static_cast<size_t>(i)], record, true, true);
            // A record the file cannot give reads empty, of no form: it would ask for a form
            // or vanish. One the user may not see stays where it is.
            if (RecordStoreModule().LastReadFailed) {
                ++counts.Unread;
                continue;
            }
            if (record.ID <= 0 || record.Hidden)
                continue;
            if (sourceForm.ID == -1) {
                const int32_t index = GetFormIndex(record.FormID);
                if (index < 0)
                    continue;
                sourceForm = m.Forms[index];
            }
            // Asked once, at the first record of a second form. If another form is chosen, the
            // records kept so far are dropped and the import goes on with that form. None of its
            // records can have been passed over, as this is the first that differs.
            if (record.FormID != sourceForm.ID && !asked) {
                asked = true;
                const int32_t chosen =
                    ImportWindowCalls().ChooseForm(sourceForm.ID, GetText(348, 0), QString());
                if (chosen == -1) {
                    source.Close();
                    ShowRecordImportEnd(counts);
                    return;
                }
                const int32_t index = GetFormIndex(chosen);
                if (chosen != sourceForm.ID && index >= 0) {
                    kept.clear();
                    sourceForm = m.Forms[index];
                }
            }
            if (record.FormID != sourceForm.ID)
                continue;
            // Must run before the record is moved into kept, and while the source is still in.
            CopyOutStoredFiles(record);
            kept.push_back(std::move(record));
            RecordProgress(10 + 40.0 * static_cast<double>(kept.size()) / sourceRoot.RecordCount);
        }
    }
    // At this point these are the images that could not be copied; files missing from records are
    // added below.
    counts.NotCopied = TakeImagesNotCopied();
    const int32_t targetForm = FindTargetForm(sourceForm, !kept.empty());
    if (targetForm == -1) {
        ShowMessage(ReplaceStar(GetText(348, 1), sourceForm.Name), kMsgExclamation);
        ShowRecordImportEnd(counts);
        return;
    }
    // Everything this step writes here stands or falls together.
    const SortedIdSet recordsBefore = s.ImportRecordMap;
    const SortedIdSet rootsBefore = s.ImportRootMap;
    const std::set<int32_t> rootIdsBefore = s.Roots;
    // The folder that was open before ChooseDestination puts another into RootNow.
    const RootData rootBefore = m.RootNow;
    StorageBatch batch;
    // Puts the import maps and the open folder back to what they were before the batch. The folder
    // is then read again, so that it shows what the file really holds.
    const auto rollBack = [&] {
        s.ImportRecordMap = recordsBefore;
        s.ImportRootMap = rootsBefore;
        s.Roots = rootIdsBefore;
        // The caches may hold what the file no longer does.
        DropDatabaseCaches();
        m.RootNow = rootBefore;
        if (m.RootNow.ID > 0)
            LoadRootEl(m.RootNow.ID, m.RootNow, 0, true);
        ShowMessage(GetText(2885, 4), kMsgExclamation);
    };
    // Cancelling still commits the batch, and the closing message then reports that nothing was
    // imported.
    if (!ChooseDestination(mode, sourceRoot) || m.RootNow.ID < 1) {
        if (!batch.Commit()) {
            rollBack();
            return;
        }
        ShowRecordImportEnd(counts);
        return;
    }
    const bool sync = mode == QLatin1String("sync");
    int32_t lastRecord = 0;
    for (size_t k = 0; k < kept.size(); ++k) {
        RecordData& from = kept[k];
        RecordProgress(50 + 45.0 * static_cast<double>(k) / static_cast<double>(kept.size()));
        RecordData target;
        RecordData old;
        if (sync) {
            // Only records that are already in the chosen folder are overwritten; the others are
            // passed over without being counted.
            if (!ListsRecord(m.RootNow, from.ID))
                continue;
            neLoadZqRec(from.ID, old, true, true);
            if (old.FormID != targetForm) {
                // Another form's field IDs would mean other fields: never overwrite it.
                ++counts.Skipped;
                continue;
            }
            // Starts from the record as it is here, so it keeps its ID, while old stays behind to
            // name the files that are to be deleted.
            target = old;
        } else {
            target = NewRecord(m.RootNow.ID, targetForm, m.UserIndexNow, true, false, QString(), false);
            // A record that cannot be made ends the import. The message gives the numbers reached
            // so far, and the batch is committed to keep them.
            if (!NewRecordModule().NewRecordDone || target.ID <= 0) {
                ShowMessage(GetText(2885, 3)
                                .replace(QStringLiteral("[*]"), QString::number(counts.Created))
                                .replace(QStringLiteral("[*2]"), QString::number(counts.Overwritten)),
                            kMsgExclamation);
                // The records made before stay.
                if (!batch.Commit())
                    rollBack();
                return;
            }
            ++counts.Created;
        }
        SortedIdSetAdd(s.ImportRecordMap, from.ID, target.ID);
        // Field IDs can be taken over as they are, because the target form has the same layout as
        // the source form.
        target.FieldCount = from.FieldCount;
        target.FieldIDs = from.FieldIDs;
        target.CopyValuesFrom(from);
        target.Changed = true;
        QStringList notCopied;
        // Until this call the values still hold the source's file IDs, so the record must not be
        // saved before it.
        const std::vector<int32_t> lostFields = StoreInStoredFiles(target, notCopied);
        if (sync)
            KeepOwnFiles(target, old, lostFields);
        // The old files go only once the record names the new ones.
        if (!SaveRecEl(target, -1))
            continue;
        // Counted only for records that were saved, so the closing message does not name files of
        // a record that did not come over.
        counts.NotCopied += notCopied;
        if (sync) {
            DeleteRecordFiles(old);
            ++counts.Overwritten;
        }
        lastRecord = target.ID;
    }
    // Nothing is shown before this point: the folder view and the closing message should only
    // speak of records that are in the file.
    if (!batch.Commit()) {
        rollBack();
        return;
    }
    // Opens the folder of the last record written; with none written the view stays as it is.
    if (lastRecord > 0) {
        RecordData last;
        neLoadZqRec(lastRecord, last, false, true);
        EngineCalls().frSetRoot(GetRecordRootID(last), -1, false);
    }
    ShowRecordImportEnd(counts);
}
