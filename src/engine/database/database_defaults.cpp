#include "engine/database/database_defaults.h"
#include "engine/database/table_style_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/users/script_consent.h"

#include "common/action_string.h"
#include "common/number_text_helpers.h"
#include "engine/model/rule_sets.h"
#include "common/action_string.h"
#include "startup/startup_hooks.h"
#include "engine/report_model/save_report.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/model/element_lookups.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "engine/model/picture_library.h"
#include "engine/users/users_login.h"
#include "platform/storage/storage_library.h"
#include "engine/report_model/report_model.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/recent_files.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"
#include "engine/database/disk_guard.h"

#include <QRandomGenerator>
#include <QTime>

#include <climits>
#include <functional>

namespace {

constexpr int32_t Rgb(int r, int g, int b)
{
    return r + g * 256 + b * 65536;
}

// What each element kind gets beyond the common values; firstThree is true for the first
// three elements of a form.
struct KindDefaults {
    int16_t Kind;
    int32_t Width;
    int32_t Height;
    std::function<void(ElementDef& e, const FormDef& form, bool firstThree)> Apply;
};

const QString kListValues = QStringLiteral("Value A\r\nValue B");

const std::vector<KindDefaults>& KindTable()
{
    static const std::vector<KindDefaults> table = {
        {0, 1000, 1000,
         [](ElementDef& e, const FormDef&, bool) {
             e.BackColor = kColorWhite;
             SetPar(e.Params, QStringLiteral("imsize"), QStringLiteral("1"));
         }},
        {1, 2000, 250,
         [](ElementDef& e, const FormDef&, bool) {
             e.BorderStyle = 0;
             e.Left = 100;
             e.Transparent = true;
         }},
        {2, 3000, 250,
         [](ElementDef& e, const FormDef&, bool first) {
             SetPar(e.Params, QStringLiteral("ttype"), QStringLiteral("0"));
             e.Left = 800;
             e.ElementFlag1 = first;
             e.ElementFlag2 = true;
         }},
        {3, 1500, 250,
         [](ElementDef& e, const FormDef& f, bool first) {
             SetPar(e.Params, QStringLiteral("doing"), QStringLiteral("1"));
             e.ForeColor = Rgb(0, 0, 200);
             e.BackColor = f.FormBackColor;
             e.Font.Bold = true;
             e.Transparent = true;
             e.ElementFlag1 = first;
             e.ElementFlag2 = true;
             e.BorderStyle = 0;
         }},
        {4, 1000, 300,
         [](ElementDef& e, const FormDef&, bool first) {
             SetPar(e.Params, QStringLiteral("canedit"), QStringLiteral("1"));
             SetPar(e.Params, QStringLiteral("liststr"), kListValues);
             e.ElementFlag1 = first;
         }},
        {5, 1000, 300,
         [](ElementDef& e, const FormDef& f, bool first) {
             e.BackColor = f.FormBackColor;
             SetPar(e.Params, QStringLiteral("boxalign"), QStringLiteral("0"));
             SetPar(e.Params, QStringLiteral("fstyle"), QStringLiteral("1"));
             e.ElementFlag1 = first;
         }},
        {6, 3000, 500,
         [](ElementDef& e, const FormDef&, bool first) {
             e.Left = 800;
             SetPar(e.Params, QStringLiteral("tlimit"), QStringLiteral("32767"));
             e.ElementFlag1 = first;
             e.ElementFlag2 = true;
         }},
        {7, 2000, 500,
         [](ElementDef& e, const FormDef&, bool first) {
             SetPar(e.Params, QStringLiteral("liststr"), kListValues);
             SetPar(e.Params, QStringLiteral("selcol"), QStringLiteral("255"));
             SetPar(e.Params, QStringLiteral("fstyle"), QStringLiteral("0"));
             e.ElementFlag1 = first;
         }},
        {8, 1500, 400, [](ElementDef& e, const FormDef&, bool) { e.ElementFlag1 = false; }},
        {9, 1500, 1000, [](ElementDef& e, const FormDef&, bool) { e.ElementFlag2 = false; }},
        {10, 2000, 250, [](ElementDef& e, const FormDef&, bool) { e.ElementFlag1 = false; }},
        {11, 1000, 500,
         [](ElementDef& e, const FormDef&, bool) {
             e.Name = QStringLiteral("shape") + QString::number(e.ID);
             e.BorderStyle = 1;
             SetPar(e.Params, QStringLiteral("gr_shape"), QStringLiteral("4"));
             SetPar(e.Params, QStringLiteral("gr_borderwidth"), QStringLiteral("0"));
             SetPar(e.Params, QStringLiteral("gr_borderstyle"), QStringLiteral("1"));
         }},
        {12, 1000, 1000,
         [](ElementDef& e, const FormDef&, bool) {
             e.Name = QStringLiteral("image") + QString::number(e.ID);
             e.BorderStyle = 0;
         }},
        {13, 3000, 1000, [](ElementDef& e, const FormDef&, bool) { e.ElementFlag2 = true; }},
        {14, 3000, 2000, [](ElementDef& e, const FormDef&, bool) { e.ElementFlag1 = false; }},
    };
    return table;
}

// Creates the next fixed element with its placeholder body until its real body is written.
void CreatePlaceholder(const QString& text)
{
    ffCreateElBegin();
    BeginSerialize(false);
    QString t = text;
    WriteStr(t);
    int32_t id = 0;
    FinishCreateEl(id);
}

void MakeFolder(RootData& root, int32_t id, int32_t parent)
{
    InitRootRec(root, QString::number(Model().UserIndexNow));
    root.ID = id;
    root.ParentID = parent;
}

}  // namespace

void AddBuiltInTableStyles(DatabaseDef& db)
{
    if (db.TableStyleCount > 0)
        return;
    db.TableStyles[0].clear();
    db.TableStyles[1].clear();
    InitTableStyle(db.TableStyles[0], -1, kSimpleListStyleID, kTableStylePlainList,
                   QStringLiteral("Simple List"));
    InitTableStyle(db.TableStyles[1], -1, kSearchResultsStyleID, kTableStyleSearchResults,
                   QStringLiteral("Search Results"));
    db.TableStyleCount = 2;
    db.NextTableStyleID = 2000;
}

void InitDatabaseDefaults(DatabaseDef& db)
{
    db.Params.clear();
    db.FilePath.clear();
    db.Password.clear();
    db.PasswordSet = false;
    db.PasswordCheck = 0;
    db.PaneSize1 = 2500;
    db.PaneSize4 = 2500;
    db.FormWidth = 2500;
    db.Font1 = Options().DefaultFont;
    db.Font2 = Options().DefaultFont;
    db.RecycleRootID = -1;
    db.FormCount = 0;
    db.NextFormID = 1;
    db.Reserved1 = 1;
    db.NextRootID = 1;
    db.IconCount = 0;
    db.NextQueryID = 1;
    db.QueryCount = 1;
    db.BackupAtOpen = 0;
    db.Reserved2 = 0;
    db.PictureCount = 0;
    db.Toolbar.ButtonCount = 1;
    int16_t slot = 0;
    CreateDefaultQuery(db, slot, Model().Forms[0].ID);
    ResetReportTables();
}

void CreateDefaultForms(int32_t& formIndex)
{
    ModelState& m = Model();
    FormDef& f = m.Forms[formIndex];
    f = FormDef{};
    f.ID = m.DatabaseNow.NextFormID++;
    f.NextElementID = 1;
    f.Name = GetText(14, 0);
    f.Icon = QStringLiteral("<ico>record");
    f.Width = 6000;
    f.Height = 4500;
    f.LayoutMode = 1;
    f.FormBackColor = kColorWhite;
    f.FormInt1 = 1;
    f.FormFlag1 = false;
    f.TitleFieldID = 1;
    f.FormText1 = QStringLiteral("Form ") + QString::number(formIndex);
    f.FormText2 = QStringLiteral("Table ") + QString::number(formIndex);
    f.FormLong3 = 0;
    f.FormLong4 = 0;
    f.FormFlag2 = f.FormFlag3 = f.FormFlag4 = true;
    f.FormFlag5 = false;
    f.FormLong5 = 200;
    f.FormLong6 = 200;
    f.FormText3 = QStringLiteral("Forms");
    f.FormFont1 = f.FormFont3;
    f.FormLong7 = 270;
    f.FormLong8 = 0;
    f.FormLong9 = 0;
    f.FormFont2 = Options().DefaultFont;
    f.FormLong10 = Rgb(240, 240, 240);
    f.FormLong11 = Rgb(220, 220, 220);
    f.FormLong12 = 1000;
    f.FormText4 = QStringLiteral("Report");
    f.FormFont3 = FontDef{QStringLiteral("Arial Black"), 24, false, true};
    f.FormFlag6 = f.FormFlag7 = false;
    f.FormInt2 = 1;
    f.FormInt3 = 1;
    f.BackPicture.clear();  // the form's fifth text
    f.ColumnCount = 0;
    f.FormFlag8 = f.FormFlag9 = true;
    f.PrintLayoutOf = 0;
    f.ListCount = 0;
    f.ListIDs.assign(1, 0);
    f.ListTexts.assign(1, QString());
    f.Sheets.assign(2, SheetDef{});
    f.Sheets[0].ID = 1;
    f.Sheets[0].Name = QStringLiteral("Sheet A");
    f.SheetCount = 1;
    f.NextSheetID = 2;
    f.Elements.assign(5, ElementDef{});
    InitFormFields(formIndex, 0, kElementText);
    f.Elements[0].Name = GetText(14, 1);
    f.ElementCount = 1;
    f.Params.clear();
    SetPar(f.Params, QStringLiteral("just_created"), QStringLiteral("1"));
}

void InitFormFields(int32_t& formIndex, int16_t elementIndex, int16_t kind)
{
    FormDef& f = Model().Forms[formIndex];
    const auto e = static_cast<size_t>(elementIndex);
    if (f.Elements.empty() || f.Elements.size() - 1 <= e)
        f.Elements.resize(e + 3);
    ElementDef& el = f.Elements[e];
    el = ElementDef{};
    // A damaged form's counter at the edge of 32 bits stays there rather than wrapping.
    el.ID = f.NextElementID;
    if (f.NextElementID < INT32_MAX)
        ++f.NextElementID;
    el.SheetID = 0;
    el.Kind = kind;
    el.Left = 100;
    el.Top = 500;
    el.Font = Options().DefaultFont;
    el.BorderStyle = 2;
    el.BackColor = kColorWindowBack;
    el.ForeColor = kColorWindowText;
    el.HorizontalFit = 4;
    el.VerticalFit = 4;
    for (const KindDefaults& k : KindTable()) {
        if (k.Kind != kind)
            continue;
        el.Width = k.Width;
        el.Height = k.Height;
        k.Apply(el, f, elementIndex < 3);
        break;
    }
}

int32_t GetRootDefault(int32_t formID, int32_t fallback)
{
    const ModelState& m = Model();
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i) {
        const FormDef& f = m.Forms[i];
        if (f.ID != formID)
            continue;
        if (GetParLong(f.Params, QStringLiteral("root_default_use")) == 1) {
            const int32_t id = GetParLong(f.Params, QStringLiteral("root_default_id"));
            if (IsRootEl(id))
                return id;
        }
        break;
    }
    return fallback;
}

void InitSheetEntry(FormDef& form, int16_t sheetIndex)
{
    const auto s = static_cast<size_t>(sheetIndex);
    if (form.Sheets.size() <= s)
        form.Sheets.resize(s + 1);
    SheetDef& sheet = form.Sheets[s];
    sheet.Params.clear();
    sheet.Name = QStringLiteral("Sheet ") + QString::number(form.NextSheetID);
    sheet.ID = form.NextSheetID++;
}

void CreateDefaultQuery(DatabaseDef& db, int16_t& querySlot, int32_t formID)
{
    QueryDef& q = db.Queries[static_cast<size_t>(querySlot)];
    q.Name = GetText(12, 3);
    q.Params.clear();
    SetPar(q.Params, QStringLiteral("folder"), QString::number(GetRootDefault(formID, kTopRootID)));
    q.SubFolders = true;
    q.FormID = formID;
    SetPar(q.Params, QStringLiteral("sort"), QString());
    q.ID = db.NextQueryID;
    q.RuleSetID = AddRuleSet(formID);
    SetPar(q.Params, QStringLiteral("action"), QStringLiteral("0"));
    SetPar(q.Params, QStringLiteral("actionss"), ActionStrFromCode(QStringLiteral("addrec")));
    InitTableStyle(q.Params, formID, 0, kTableStyleOfForm,
                   QStringLiteral("For Query ") + QString::number(q.ID));
    ++db.NextQueryID;
}

void MakeDefaultButtonScript(ToolbarButton& button)
{
    button.Caption = QStringLiteral("Show Message");
    button.HintText.clear();
    button.IconName.clear();
    button.HotKey = 0;
    button.ItemKind = 0;
    ActionCall call;
    call.Code = QStringLiteral("show");
    call.Params[0] = QStringLiteral(
        "This is a simple button. You can create your own buttons with single actions or scripts.");
    call.Params[1] = QStringLiteral("Message Box");
    button.ActionText = BuildActionStr(call);
}

bool IsActionRef(const QString& text)
{
    return text.size() >= 6 && text.startsWith(QChar(8) + QStringLiteral("ACT"));
}

namespace {
QString NewPictureKey()
{
    // "pp" and the digit 0, the seconds since midnight and a number up to 1000; drawn again
    // while the library holds the key, so that no two pictures share one.
    QString key;
    do {
        const auto seconds = static_cast<int64_t>(QTime::currentTime().msecsSinceStartOfDay() / 1000);
        key = QStringLiteral("pp0") + QString::number(seconds) +
              QString::number(QRandomGenerator::global()->bounded(1001));
    } while (GetLibraryPictureID(key, true) != -1);
    return key;
}
}  // namespace

void AddPictureToLibrary(const QString& path, const QString& name, const QString& title)
{
    DatabaseDef& db = Model().DatabaseNow;
    constexpr int32_t limit = 256;
    if (db.PictureCount >= limit) {
        ShowMessage(ReplaceStar(GetText(540, 1), QString::number(limit)), kMsgExclamation, QString());
        return;
    }
    if (db.PictureCount < 0 || !CheckDiskSpace(false))
        return;
    if (path.isEmpty())
        return;
    const QString key = name.isEmpty() ? NewPictureKey() : name;
    const QString caption =
        title.isEmpty() ? QStringLiteral("Pic ") + QString::number(db.PictureCount) : title;
    int32_t id = 0;
    if (!StoreLibraryPicture(path, kStoreFileAdd, id))
        return;
    const auto at = static_cast<size_t>(db.PictureCount);
    db.PictureIds[at] = id;
    db.PictureNames[at] = key;
    db.PictureFiles[at] = caption;
    ++db.PictureCount;
    // The library lists only what the head in the file lists.
    if (!SaveHeadEl(db)) {
        --db.PictureCount;
        db.PictureIds[at] = 0;
        db.PictureNames[at].clear();
        db.PictureFiles[at].clear();
        DeleteEl(id);
    }
}

bool MakeNewDatabaseFile(QString& path)
{
    ModelState& m = Model();
    ffCreate(path);
    CheckSaved(ffWriteHeadBytes(kHeadSignature1, kHeadSignature2, kFileTypeNew, kFormatVersion));
    SerializerState& s = Serializer();
    s.DBFileOpen = true;
    s.DBFilePath = path;
    s.OpenStatus = kOpenStatusNormal;
    if (OpenAndConvertDB(false, path) != 1) {
        ShowMessage(ReplaceStar(GetText(1066, 0), path) + QStringLiteral("\r\n\r\n"), kMsgCritical,
                    QString());
        CloseDBFile();
        return false;
    }
    // The new file's elements reach the disk together, so a crash never leaves half a database.
    StorageBatch batch;
    // Nothing of the database closed before may leak into the new file.
    const int16_t netMode = m.NetMode;
    ResetModelState();
    ResetRuleSetState();
    m.NetMode = netMode;
    // The default query names the new first form, which takes ID 1.
    m.Forms[0].ID = 1;
    InitDatabaseDefaults(m.DatabaseNow);
    // A file nobody could log in to is of no use: it starts with the default users, the
    // first of them without a password.
    MakeDefaultUsers(m.DatabaseNow);
    RelinkUserGroups();
    m.DatabaseNow.FilePath = path;
    m.DatabaseNow.FormCount = 1;
    m.DatabaseNow.RecycleRootID = kRecycleRootID;
    CreatePlaceholder(QStringLiteral("Здесь будет описание БД, под ID = 1"));
    int32_t first = 0;
    CreateDefaultForms(first);
    CreatePlaceholder(QStringLiteral("Здесь будут формы БД, под ID = 2"));

    RootData top;
    MakeFolder(top, kTopRootID, -2);
    top.SubRootCount = 2;
    top.SubRootID[0] = kSingleRootID;
    top.SubRootID[1] = kRecycleRootID;
    CreatePlaceholder(QStringLiteral("Здесь будет глаыная папка БД, под ID = 3"));
    // Its folder lists the first form's records under that form's own style (a form ID names
    // the form's first style; the load makes it from the form's fields).
    AddBuiltInTableStyles(m.DatabaseNow);
    RootData single;
    MakeFolder(single, kSingleRootID, kTopRootID);
    single.TableStyleID = m.Forms[0].ID;
    CreatePlaceholder(QStringLiteral("Здесь будет единственная папка БД, под ID = 4"));
    RootData bin;
    MakeFolder(bin, kRecycleRootID, kTopRootID);
    bin.Icon = QStringLiteral("<ico>recycle");
    bin.Name = QStringLiteral("Recycle Bin");
    CreatePlaceholder(QStringLiteral("Здесь будет корзина, под ID = 5"));

    SaveHeadEl(m.DatabaseNow);
    SaveFormsEl();
    SaveRootEl(kTopRootID, top, false);
    SaveRootEl(kSingleRootID, single, false);
    SaveRootEl(kRecycleRootID, bin, false);
    SaveFormsEl();

    const QString icons = Globals().AppPath + QStringLiteral("icons/default/");
    for (const char* name : {"root", "record", "noico", "recycle"})
        StorePictureFile(icons + QLatin1String(name) + QStringLiteral(".bmp"),
                         QStringLiteral("<ico>") + QLatin1String(name));
    AddPictureToLibrary(Globals().AppPath + QStringLiteral("data/simple.jpg"));
    if (!CheckSaved(batch.Commit())) {
        // Nothing of the new database reached the file: it does not open as if it had.
        CloseDBFile();
        return false;
    }
    AddRecentFile(path);
    TrustDatabaseScripts(path);
    return true;
}
