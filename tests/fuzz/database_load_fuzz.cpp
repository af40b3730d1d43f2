// Drives the whole open and load of a database: head, forms, users and login, then every
// folder and record, and the close that writes head, forms and folders back. The database
// comes from memory: a valid database made by the engine (the demo database, or the same with
// passwords) is copied, and the input is a list of edits of its element bodies and head bytes,
// the way a damaged or hostile file differs from a good one. Bad input may refuse the file;
// it must never crash, hang, leave an exception or read outside a body.
//
// The input: its first byte chooses the base database; then edits, each an operation byte
// followed by its operands (see ApplyEdit).
#include "app/install_hooks.h"
#include "common/param_string.h"
#include "session/database_session.h"
#include "data/field_text.h"
#include "windows/designer/property_pages.h"
#include "engine/model/forms_element.h"
#include "engine/report_model/report_model.h"
#include "reports/chart_data.h"
#include "reports/report_run.h"
#include "fuzz/fuzz_world.h"
#include "startup/event_report.h"
#include "startup/text_table.h"
#include "support/database_world.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

struct BaseDatabase {
    QByteArray File;                       // the whole database file
    std::vector<int32_t> Ids;              // its elements, ascending
    std::map<int32_t, QByteArray> Bodies;  // tag included
    QString Password;                      // of the first user, typed at the login
    QString DatabasePassword;              // typed when the file asks for one
};

struct World {
    std::unique_ptr<QTemporaryDir> Dir;
    QString Work;  // the database each input opens
    std::vector<BaseDatabase> Bases;
    int LoginWindows = 0;
    QString DatabasePassword;  // of the base the current input edits
};

World& W()
{
    static World w;
    return w;
}

// Each database starts from a clean world with the fuzzer's own answers installed.
void ResetWorld()
{
    ffClose();
    ResetDatabaseWorld();
    Globals().AppPath = QStringLiteral(ZYM_PROGRAM_DIR "/");
    Globals().EngineDir = QStringLiteral("KRX_QV_ENGINE/");
    PasswordHashRounds() = 1;
    AnswerPromptsWithoutWindows([] { return W().DatabasePassword; });
    // No main window here: reaching work mode is what makes the database open.
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    SessionCalls().RunScript = [](const QString&) {};
    SessionCalls().RunCloseTimer = [](const QString&, QString&) {};
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every element of the open file with its body.
void TakeElements(BaseDatabase& base)
{
    int32_t n = 0;
    ffProGetElN(n);
    for (int32_t id = 1; id < n; ++id) {
        int32_t found = 0;
        ffReadElBegin(id, found);
        if (!found)
            continue;
        QByteArray body(static_cast<qsizetype>(StorageReadRemaining()), '\0');
        ffInArr(body.data(), static_cast<int32_t>(body.size()));
        ffReadElEnd();
        base.Ids.push_back(id);
        base.Bodies[id] = body;
    }
}

void Fail(const char* what)
{
    std::fprintf(stderr, "database load fuzzer: %s\n", what);
    std::abort();
}

// The demo database as delivered, a copy whose users have passwords, so that the login
// compares hashes, and one whose file has a password, so that the open asks for it.
void MakeBases()
{
    World& w = W();
    const QString demo = QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/demo.zym");
    const QString copy = w.Dir->filePath(QStringLiteral("base.zym"));
    for (int b = 0; b < 3; ++b) {
        ResetWorld();
        QFile::remove(copy);
        if (!QFile::copy(demo, copy))
            Fail("the demo database is missing; build the program first");
        BaseDatabase base;
        base.Password = b == 1 ? QStringLiteral("pw0") : QString();
        base.DatabasePassword = b == 2 ? QStringLiteral("dbpw") : QString();
        if (b > 0) {
            if (!OpenDatabase(copy, false, QString(), QString()))
                Fail("the demo database does not open");
            ModelState& m = Model();
            if (b == 1)
                for (int i = 0; i < m.UserCount && i < static_cast<int>(m.Users.size()); ++i)
                    SetUserPassword(m.Users[static_cast<size_t>(i)], QStringLiteral("pw%1").arg(i));
            else
                SetDatabasePassword(m.DatabaseNow, base.DatabasePassword);
            if (!CloseDB())
                Fail("the demo database does not close");
        }
        int32_t layout = 0, count = 0, status = 0;
        ffOpen(copy, layout, count, status);
        TakeElements(base);
        ffClose();
        base.File = ReadFile(copy);
        if (base.File.isEmpty() || base.Ids.size() < 5)
            Fail("the base database is empty");
        w.Bases.push_back(std::move(base));
    }
    QFile::remove(copy);
}

// Values that counts, offsets, kinds and IDs break on.
constexpr int32_t kExtremes[] = {
    0,          -1,         1,          2,          21,         -2,
    255,        256,        32767,      -32768,     65535,      65536,
    10000,      10001,      1000000,    100000,     0x7fffffff, static_cast<int32_t>(0x80000000u),
    0x10000001, 0x10000016, 0x40000002, 0x30000003, 123,        116};

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t U8() { return n ? (--n, *p++) : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    QByteArray Bytes(size_t count)
    {
        count = std::min(count, n);
        QByteArray b(reinterpret_cast<const char*>(p), static_cast<qsizetype>(count));
        p += count;
        n -= count;
        return b;
    }
};

struct Edits {
    std::map<int32_t, QByteArray> Bodies;  // changed bodies
    std::vector<int32_t> Deleted;
    bool HeadChanged = false;
    int32_t Head[4] = {};
};

QByteArray& BodyOf(Edits& e, const BaseDatabase& base, int32_t id)
{
    auto it = e.Bodies.find(id);
    if (it == e.Bodies.end())
        it = e.Bodies.emplace(id, base.Bodies.at(id)).first;
    return it->second;
}

void PutValue(QByteArray& body, size_t at, int32_t value, int width)
{
    for (int k = 0; k < width && at + static_cast<size_t>(k) < static_cast<size_t>(body.size()); ++k)
        body[static_cast<qsizetype>(at) + k] =
            static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xff);
}

void ApplyEdit(Reader& r, Edits& e, const BaseDatabase& base)
{
    const uint8_t op = r.U8() % 8;
    const int32_t id = base.Ids[r.U8() % base.Ids.size()];
    QByteArray& body = BodyOf(e, base, id);
    const size_t size = static_cast<size_t>(body.size());
    switch (op) {
    case 0: {  // an extreme value at a position, as 2 or 4 bytes
        const size_t at = size ? r.U16() % size : 0;
        const uint8_t v = r.U8();
        PutValue(body, at, kExtremes[(v >> 1) % std::size(kExtremes)], (v & 1) ? 4 : 2);
        break;
    }
    case 1: {  // bytes overwritten
        const size_t at = size ? r.U16() % size : 0;
        const QByteArray bytes = r.Bytes(r.U8() % 16);
        for (qsizetype k = 0; k < bytes.size() && at + static_cast<size_t>(k) < size; ++k)
            body[static_cast<qsizetype>(at) + k] = bytes[k];
        break;
    }
    case 2:  // the body cut short
        body.truncate(size ? r.U16() % size : 0);
        break;
    case 3: {  // bytes put in
        const size_t at = size ? r.U16() % (size + 1) : 0;
        body.insert(static_cast<qsizetype>(at), r.Bytes(r.U8() % 64));
        break;
    }
    case 4: {  // two bodies swapped
        const int32_t other = base.Ids[r.U8() % base.Ids.size()];
        QByteArray& b = BodyOf(e, base, other);
        QByteArray& a = BodyOf(e, base, id);
        a.swap(b);
        break;
    }
    case 5:  // the whole body from the input
        body = r.Bytes(r.U16() % 4096);
        break;
    case 6:  // the element gone
        e.Deleted.push_back(id);
        break;
    case 7: {  // a head Long
        if (!e.HeadChanged) {
            ffReadHeadBytes(e.Head[0], e.Head[1], e.Head[2], e.Head[3]);
            e.HeadChanged = true;
        }
        const uint8_t v = r.U8();
        e.Head[v % 4] = kExtremes[(v >> 2) % std::size(kExtremes)];
        break;
    }
    }
}

// Runs every stored report style over the records, as a print would before its pages: the
// style loaded, its charts, group flags and value texts.
void RunReportStyles(const std::vector<int32_t>& records)
{
    ClearReportRecords();
    for (const int32_t id : records)
        AddReportRecord(id);
    const ReportTablesState& rt = ReportTables();
    const int32_t styles = std::min<int32_t>(rt.StyleCount, 16);
    for (int32_t s = 0; s < styles && s < static_cast<int32_t>(rt.Styles.size()); ++s) {
        FilterReportRecords(GetParLong(rt.Styles[static_cast<size_t>(s)].Pars, QStringLiteral("formid")));
        if (!LoadCurrentRS(s))
            continue;
        FillReportCharts(false);
        for (int32_t r = 0; r < ReportRun().Run.RecordCount && r < 8; ++r)
            RecordTextsOf(r);
    }
}

// Reads what a user would look at: every folder, every record and its field texts, and the
// report styles run over the records.
void WalkDatabase(const BaseDatabase& base)
{
    std::vector<int32_t> records;
    for (int32_t id : base.Ids) {
        int32_t tag = 0;
        ffProGetElType(id, tag);
        if (tag == kRootTag || tag == kRootTagOld) {
            RootData root;
            LoadRootEl(id, root, 0, false);
        } else if (tag == kRecordTag) {
            RecordData record;
            neLoadZqRec(id, record, false, false);
            for (int32_t i = 0; i < record.FieldCount && i < 8; ++i)
                GetFieldText(record, record.FieldIDs[static_cast<size_t>(i)], false, false, QString());
            records.push_back(id);
        }
    }
    RunReportStyles(records);
}

// What the designer's store writes of one element or form, to see that a store of what was
// just stored changes nothing.
QString StoredState(int32_t formIndex, int32_t elementIndex)
{
    const FormDef& f = Model().Forms[formIndex];
    if (elementIndex < 0)
        return f.Name + QChar(1) + f.Icon + QChar(1) + f.Params + QChar(1) + QString::number(f.FormInt1) +
               QChar(1) + QString::number(f.FormBackColor) + QChar(1) + QString::number(f.FormInt2) +
               QChar(1) + QString::number(f.LayoutMode) + QChar(1) + QString::number(f.FormFlag1);
    const ElementDef& e = f.Elements[static_cast<size_t>(elementIndex)];
    return e.Name + QChar(1) + e.Params + QChar(1) + QString::number(e.SheetID) + QChar(1) +
           QString::number(e.BorderStyle) + QChar(1) + QString::number(e.BackColor) + QChar(1) +
           QString::number(e.ForeColor) + QChar(1) + QString::number(e.Transparent) + QChar(1) +
           QString::number(e.Alignment) + QChar(1) + QString::number(e.HorizontalFit) + QChar(1) +
           QString::number(e.VerticalFit);
}

// Selects every form and element of the loaded forms in the designer's property pages, as a
// user clicking through them would: fill and store twice; the second store must change nothing.
void WalkPropertyPages()
{
    const ModelState& m = Model();
    for (int32_t i = 0; i < m.DatabaseNow.FormCount && i + 1 < static_cast<int32_t>(m.Forms.Slots.size());
         ++i) {
        const int32_t count = static_cast<int32_t>(m.Forms[i].Elements.size());
        for (int32_t e = -1; e < count; ++e) {
            PropertyPages first = FillPages(i, e);
            StorePages(first);
            const QString once = StoredState(i, e);
            PropertyPages second = FillPages(i, e);
            StorePages(second);
            if (StoredState(i, e) != once)
                Fail("a second store of the property pages changed the definition");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    World& w = W();
    // The calls the engine makes upward are those the program installs.
    w.Dir = StartFuzzWorld(argc, argv, "zym-load-fuzz");
    w.Work = w.Dir->filePath(QStringLiteral("work.zym"));
    MakeBases();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& w = W();
    if (size < 1)
        return 0;
    Reader r{data + 1, size - 1};
    const BaseDatabase& base = w.Bases[data[0] % w.Bases.size()];
    ResetWorld();
    w.DatabasePassword = base.DatabasePassword;
    for (const QString& name : QDir(w.Dir->path()).entryList(QDir::Files))
        QFile::remove(w.Dir->filePath(name));
    if (!WriteFile(w.Work, base.File))
        Fail("cannot write the work file");

    int32_t layout = 0, count = 0, status = 0;
    ffOpen(w.Work, layout, count, status);
    Edits edits;
    for (int k = 0; k < 64 && r.n > 0; ++k)
        ApplyEdit(r, edits, base);
    for (const auto& [id, body] : edits.Bodies) {
        ffUpdateElBegin();
        ffOutArr(body.constData(), static_cast<int32_t>(body.size()));
        ffUpdateElEnd(id);
    }
    for (int32_t id : edits.Deleted)
        ffDeleteEl(id);
    if (edits.HeadChanged)
        ffWriteHeadBytes(edits.Head[0], edits.Head[1], edits.Head[2], edits.Head[3]);
    ffClose();

    // The login is answered once with the first user's password, then cancelled.
    w.LoginWindows = 0;
    LoginWindow() = [&w, &base](LoginWindowRequest& request) {
        if (++w.LoginWindows > 1)
            return false;
        request.User = request.Users.value(0);
        request.Password = base.Password;
        return true;
    };
    if (OpenDatabase(w.Work, false, QString(), QString())) {
        WalkDatabase(base);
        WalkPropertyPages();
        CloseDB();
    }
    ResetWorld();
    return 0;
}
