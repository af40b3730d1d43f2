#pragma once
// The in-memory model of the open database: the records the engine reads from and writes
// to the file (head, forms, folders, records) and the one module state that holds the
// current database, folder and record. Every subsystem reads and changes these tables;
// the engine alone moves them to and from the file.
//
// Names are stable: add members, never rename them, since the whole program uses them.
// Booleans are bool here and -1/0 only in the element stream.
#include "engine/records/record_id_list.h"
#include "formula/compiled_formula.h"
#include "startup/font_def.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// Fixed element IDs of every database file.
inline constexpr int32_t kHeadElementID = 1;
inline constexpr int32_t kFormsElementID = 2;
inline constexpr int32_t kTopRootID = 3;
inline constexpr int32_t kSingleRootID = 4;
inline constexpr int32_t kRecycleRootID = 5;

// Type tags at the start of every element body; the tag is also the body's version.
inline constexpr int32_t kHeadTag = 0x10000016;
inline constexpr int32_t kFormsTag = 0x20000001;
inline constexpr int32_t kRootTag = 0x40000002;
inline constexpr int32_t kRootTagOld = 0x40000001;
inline constexpr int32_t kRecordTag = 0x30000003;
inline constexpr int32_t kStoredFileTag = 0x50000001;
inline constexpr int32_t kStoredFileTag2 = 0x50000002;

// The record ID of a record being entered and not yet stored.
inline constexpr int32_t kInputRecordID = -88;

// Limits of the model.
inline constexpr int kElementKindSlots = 21;     // kinds 0..20
inline constexpr int kMaxSubRoots = 512;         // sub-folders of one folder
inline constexpr int kMaxRootRecords = 2000000;  // records of one folder
inline constexpr int kMaxRecordFields = 10000;   // values of one record
inline constexpr int kFixedTableSlots = 257;     // icons, pictures, styles... (0..256)
inline constexpr int kQuerySlots = 1025;         // queries (0..1024)
inline constexpr int kFormSlots = 258;           // forms (-1..256)

// One button of a user button bar.
struct ToolbarButton {
    QString Caption;
    QString HintText;
    QString IconName;
    int16_t HotKey = 0;    // key code in the low byte, +256 Shift, +2048 Ctrl
    int16_t ItemKind = 0;  // 0 button, 1 item of a sub-menu, 2 separator
    QString ActionText;
    QString ItemParams;
};

// A user button bar: up to 129 buttons, the first ButtonCount in use.
struct ToolbarDef {
    int16_t ButtonCount = 0;
    std::array<ToolbarButton, 129> Buttons{};
    bool Shown = false;  // in memory only
};

// One saved query.
struct QueryDef {
    QString Name;
    bool SubFolders = false;
    int32_t FormID = 0;
    int32_t RuleSetID = 0;
    int32_t ID = 0;
    QString Params;
};

// One database user. Password holds the stored one-way form, never the clear text.
struct UserDef {
    int32_t ID = 0;
    int32_t Active = 0;  // 1 = may log in
    int32_t GroupID = 0;
    QString Login;
    QString Password;
    QString Description;
    QString Params;
    bool LoggedIn = false;    // not stored
    int16_t GroupIndex = -1;  // not stored, recomputed after loading
};

// One user group with its access level (0 none .. 3 full) and its ability keys in Params.
struct GroupDef {
    int32_t ID = 0;
    QString Name;
    int16_t AccessLevel = 0;
    QString Description;
    QString Params;
};

// One database timer.
struct TimerDef {
    int32_t ID = 0;
    QString Title;
    bool Enabled = false;
    QString Params;
    QString Script;
    QString LastRun;  // "yyyy-mm-dd hh:mm:ss"
};

// One user function: a named action string.
struct UserFunction {
    int32_t ID = 0;
    QString Name;
    QString Script;
    QString Params;
};

// The database head: every database-wide table except the forms.
struct DatabaseDef {
    QString Params;
    bool PasswordSet = false;
    QString Password;           // as entered; in memory only
    int32_t PasswordCheck = 0;  // checksum verifier, stored
    QString FilePath;           // in memory only
    int32_t PaneSize1 = 0;      // stored
    int32_t PaneSize2 = 0;
    int32_t PaneSize3 = 0;
    FontDef Font1;
    int32_t PaneSize4 = 0;  // stored
    int32_t PaneSize5 = 0;
    int32_t FormWidth = 0;  // stored as view_formwidth
    int32_t PaneSize6 = 0;
    FontDef Font2;
    QString GlobalVarNames;
    QString SavedVars;
    int32_t RecycleRootID = kRecycleRootID;
    int32_t FormCount = 0;
    int32_t NextFormID = 0;
    int32_t Reserved1 = 0;
    int32_t NextRootID = 0;
    int32_t IconCount = 0;
    std::vector<int32_t> IconIDs = std::vector<int32_t>(kFixedTableSlots, 0);
    std::vector<QString> IconNames = std::vector<QString>(kFixedTableSlots);
    int32_t NextTableStyleID = 0;
    int16_t TableStyleCount = 0;
    std::vector<QString> TableStyles = std::vector<QString>(kFixedTableSlots);
    int32_t NextParserID = 0;
    int16_t ParserCount = 0;
    std::vector<QString> Parsers = std::vector<QString>(kFixedTableSlots);
    int32_t PictureCount = 0;
    std::vector<int32_t> PictureIds = std::vector<int32_t>(kFixedTableSlots, 0);
    std::vector<QString> PictureNames = std::vector<QString>(kFixedTableSlots);
    std::vector<QString> PictureFiles = std::vector<QString>(kFixedTableSlots);  // the title shown
    std::vector<QueryDef> Queries = std::vector<QueryDef>(kQuerySlots);
    int16_t QueryCount = 0;
    int32_t NextQueryID = 0;
    int16_t BackupAtOpen = 0;
    int16_t Reserved2 = 0;
    ToolbarDef Toolbar;
    int16_t ExpandedCount = 0;
    std::array<int32_t, 33> ExpandedRoots{};
    int16_t ImExCount = 0;
    int32_t NextImExID = 0;
    std::vector<QString> ImExDefs = std::vector<QString>(kFixedTableSlots);
};

// One sheet (page) of a form.
struct SheetDef {
    int32_t ID = 0;
    QString Name;
    QString Params;
};

// A text-output template of a form: output kind, nine text areas, settings.
struct TextOutTemplate {
    QString Name;
    int32_t ID = 0;
    int16_t Kind = 0;
    std::array<QString, 9> Areas{};
    QString Settings;
};

// A growable list of Longs with its count, created on first append.
struct LongList {
    bool Initialised = false;
    std::vector<int32_t> Items;
    int32_t Count = 0;
};
void LongListAdd(LongList& list, int32_t value);

// One element of a form. Its ID is also the field ID of its values in records.
struct ElementDef {
    int32_t ID = 0;
    int32_t SheetID = 0;  // 0 = every sheet
    int16_t Kind = 0;     // element kind 0..14, -1 the form itself
    QString Name;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    FontDef Font;
    int16_t BorderStyle = 0;  // 0 none, 1 flat, 2 three-dimensional
    int32_t BackColor = 0;
    int32_t ForeColor = 0;
    bool Transparent = false;
    int16_t Alignment = 0;
    bool ElementFlag1 = false;
    int16_t HorizontalFit = 0;
    int16_t VerticalFit = 0;
    QString Params;
    bool ElementFlag2 = false;

    // Derived after every load and change of the forms (PrepareAllElements); never stored.
    int16_t ValueType = 0;      // "ttype"
    int16_t ActionKind = 0;     // "doing"
    QString ValueFormat;        // "tformat"
    int16_t StaticFormula = 0;  // "mathstatic"
    CompiledFormula Compiled;   // of "mathformula", when StaticFormula is 1
    bool RuleWatched = false;   // some element's edit or visibility rule tests this field
    LongList RuleDependents;    // indexes of those elements, duplicates kept
    bool IsSystem = false;
    int16_t ControlIndex = 0;  // elements of the same kind before this one
};

// One form (record type).
struct FormDef {
    int32_t ID = 0;
    int32_t NextElementID = 1;
    QString Name;
    QString Icon;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t LayoutMode = 0;  // 1 centred, 2 fit to the window, else top-left
    int32_t FormBackColor = 0;
    int16_t FormInt1 = 0;
    bool FormFlag1 = false;
    int32_t TitleFieldID = 0;
    QString FormText1;
    QString FormText2;
    int32_t FormLong3 = 0;
    int32_t FormLong4 = 0;
    bool FormFlag2 = false;
    bool FormFlag3 = false;
    bool FormFlag4 = false;
    bool FormFlag5 = false;
    int32_t FormLong5 = 0;
    int32_t FormLong6 = 0;
    QString FormText3;
    FontDef FormFont1;
    int32_t FormLong7 = 0;
    int32_t FormLong8 = 0;
    int32_t FormLong9 = 0;
    FontDef FormFont2;
    int32_t FormLong10 = 0;
    int32_t FormLong11 = 0;
    int32_t FormLong12 = 0;
    QString FormText4;
    FontDef FormFont3;
    bool FormFlag6 = false;
    bool FormFlag7 = false;
    int16_t FormInt2 = 0;
    int16_t FormInt3 = 0;
    QString BackPicture;
    int32_t Hidden = 0;  // non-zero: left out of form lists and menus (not stored)
    // An old list's columns, read only to convert them; the first ColumnCount are used.
    std::vector<int32_t> ColumnValues;
    std::vector<QString> ColumnKeys;
    int16_t ColumnCount = 0;
    bool FormFlag8 = false;
    bool FormFlag9 = false;
    int32_t TextListRecordID = 0;
    int16_t ListCount = 0;
    std::vector<int32_t> ListIDs;
    std::vector<QString> ListTexts;
    int32_t PrintLayoutOf = 0;  // non-zero: an old print layout, left out of form lists
    std::vector<SheetDef> Sheets;
    int16_t SheetCount = 0;
    int32_t NextSheetID = 0;
    int16_t ElementCount = 0;
    std::vector<ElementDef> Elements;
    int16_t TemplateCount = 0;
    int32_t NextTemplateID = 1;
    std::vector<TextOutTemplate> Templates;
    QString Params;
    int32_t MemLong1 = 0;  // in memory only
    int32_t MemLong2 = 0;
    // Relation elements (multi-record lists and related-record buttons), derived after
    // loading: their element indexes and relation keys.
    int32_t RelationCount = 0;
    std::vector<int32_t> RelationElements;
    std::vector<int32_t> RelationKeys;
    QString LoadNote;
    // A table style copied in the table-style editor, for pasting into another style of this
    // record type. In memory only; emptied whenever the forms are read.
    QString TSBuffer;
};

// One folder ("root") of the folder tree.
struct RootData {
    int32_t ID = 0;
    int32_t CreationNumber = 0;
    int32_t Color = 0;
    int32_t ParentID = 0;      // the top folder holds -1 after loading
    int32_t SubRootCount = 0;  // 0..512
    int32_t RecordCount = 0;   // 0..2,000,000
    int32_t TableStyleID = 0;
    int16_t ListState = 0;  // in memory only
    QString Name;
    QString Icon;
    std::array<int32_t, kMaxSubRoots + 1> SubRootID{};  // the first SubRootCount are used
    RecordIdList RecordIDs;                             // the first RecordCount are used
    int16_t LoadState = 0;  // 0 read, 1 hidden from the current user, 2 missing or damaged
    QString Params;
    // Run-time flags of the folder view, never stored.
    bool PageOnly = false;
    bool ShownEmpty = false;
    bool WholeView = false;
};

// One record. FieldIDs ascend; value i belongs to FieldIDs[i]; only the first FieldCount
// entries are used (the arrays may be longer). A record whose CacheIndex is 0 or more is a
// handle: its field values, Changed, Hidden and RootID live in the record cache's copy.
// Values are read and written through the functions below: a record read from stored bytes
// keeps them as bytes until each is first asked for, so that reading one field of a record
// does not turn all of them into text.
struct RecordData {
    int32_t ID = 0;
    int32_t RootID = kTopRootID;
    int32_t FormID = 0;
    int32_t FieldCount = 0;
    std::vector<int32_t> FieldIDs;
    // Value i is ValueTexts[i], unless ValueAt[i] >= 0: then it is the UTF-8 that lies in
    // ValueSource after the 4-byte little-endian length at that offset (ValueAt may be shorter).
    // ValueTexts may be shorter than ValueRoom(): the values past its end are empty. A record
    // read from stored bytes builds it only when a value is first asked for as text.
    std::vector<QString> ValueTexts;
    std::vector<int32_t> ValueAt;
    QByteArray ValueSource;
    int32_t CacheIndex = -1;  // the record-cache entry this copy stands for
    int32_t CacheSlot = -1;   // on the copy held by the cache: its own entry
    bool Changed = false;
    bool Hidden = false;  // the current user may not see it; it holds only its ID

    // Value i as text, kept as text from now on.
    const QString& Value(size_t i);
    // Value i as text, for a record that must stay as it is.
    QString ValueOf(size_t i) const;
    // The stored UTF-8 of value i while it is not yet text; null once it is.
    QByteArrayView PendingBytes(size_t i) const;
    // Value i's text as it stands, for a value whose PendingBytes are null.
    const QString& TextNow(size_t i) const;
    // Value i to change in place.
    QString& ValueRef(size_t i) { return const_cast<QString&>(Value(i)); }
    void SetValue(size_t i, QString text);
    // Room for n values; values already there stay.
    void ResizeValues(size_t n);
    size_t ValueRoom() const { return std::max(m_valueRoom.n, ValueTexts.size()); }
    // Value from moved to place to, as it is (text or bytes); from is left empty.
    void MoveValue(size_t to, size_t from);
    // Every value of other, as it is.
    void CopyValuesFrom(const RecordData& other);
    // Every value becomes the bytes at the given offsets of source (see ValueAt).
    void ValuesFromBytes(QByteArray source, std::vector<int32_t> at);

private:
    // Room for values beyond ValueTexts' end; a record moved from keeps none, as its lists.
    struct Room {
        size_t n = 0;
        Room() = default;
        Room(const Room&) = default;
        Room& operator=(const Room&) = default;
        Room(Room&& other) noexcept : n(std::exchange(other.n, 0)) {}
        Room& operator=(Room&& other) noexcept
        {
            n = std::exchange(other.n, 0);
            return *this;
        }
    };
    // ValueTexts grown to hold value i.
    QString& TextSlot(size_t i);
    Room m_valueRoom;
};

// The forms table: 258 slots, form i (from 0) in slot i + 1, so indexes run -1..256.
struct FormTable {
    std::vector<FormDef> Slots = std::vector<FormDef>(kFormSlots);
    FormDef& operator[](int i) { return Slots[static_cast<size_t>(i + 1)]; }
    const FormDef& operator[](int i) const { return Slots[static_cast<size_t>(i + 1)]; }
};

// Network role: 0 stand-alone, 1 server, 2 client. Changed only by the network code.
enum NetModes : int16_t { kNetStandAlone = 0, kNetServer = 1, kNetClient = 2 };

// The open database in memory: one instance, reset when a database closes.
struct ModelState {
    DatabaseDef DatabaseNow;
    RootData RootNow;
    RecordData RecordNow;
    FormTable Forms;
    int16_t FormIndexNow = -1;
    int32_t FormIDNow = 0;  // the form laid out on the main window, 0 none
    std::vector<UserDef> Users;
    int32_t UserCount = 0;
    std::vector<GroupDef> Groups;
    int32_t GroupCount = 0;
    std::vector<TimerDef> Timers;
    int16_t TimerCount = 0;
    int32_t TimerLastID = 1;
    std::vector<UserFunction> UserFunctions;
    int16_t UserFunctionCount = 0;
    int32_t UserFunctionNextID = 1;
    int32_t UserIndexNow = -1;  // -1 nobody logged in
    int32_t GroupIndexNow = -1;
    int16_t NetMode = kNetStandAlone;
    bool ImportSourceOpen = false;  // a foreign database is switched in as an import source
    // True while work mode is prepared for a just-loaded database: element and record
    // look-ups answer although no database counts as open yet.
    bool PreparingWorkMode = false;
};

// The one model instance.
ModelState& Model();

// Empties the model (a closed database, or a test's fresh start).
void ResetModelState();
