// The readers of texts that come from a database or a file: each is given any bytes, as a
// damaged or hostile file would hold them. Bad input may be refused; it must never crash,
// hang, leave an exception or reach undefined behaviour.
//
// One source, one executable per reader: ZYM_READER names the reader it is built for.
#include "actions/script_text.h"
#include "formula/formula_test_host.h"
#include "app/install_hooks.h"
#include "common/action_string.h"
#include "engine/database/database_open.h"
#include "session/database_session.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/model/toolbar_def.h"
#include "engine/users/users_login.h"
#include "data/output_template.h"
#include "exchange/old_database.h"
#include "formula/calc_fields.h"
#include "formula/formula_check.h"
#include "fuzz/fuzz_world.h"
#include "windows/mainwin/text_parsers.h"
#include "platform/storage/storage_library.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "support/database_world.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#define ZYM_READER_CONDITIONS 1
#define ZYM_READER_TOOLBAR 2
#define ZYM_READER_FORMULA 3
#define ZYM_READER_TEMPLATE 4
#define ZYM_READER_TEXT_PARSER 5
#define ZYM_READER_SCRIPT 6
#define ZYM_READER_OLD_DATABASE 7

#ifndef ZYM_READER
#error "ZYM_READER names the reader this fuzz target is built for"
#endif

namespace {

struct World {
    std::unique_ptr<QTemporaryDir> Dir;
    QString Scratch;    // a file for the readers that read a file
    RecordData Record;  // the record templates and formulas are filled for
};

World& W()
{
    static World w;
    return w;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "readers fuzzer: %s\n", what);
    std::abort();
}

// The texts are UTF-8 in the database and in the program's own files.
QString TextOf(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

#if ZYM_READER == ZYM_READER_TEMPLATE
// The demo database open as a user would have it, with its first record at hand.
void OpenDemo()
{
    World& w = W();
    const QString copy = w.Dir->filePath(QStringLiteral("demo.zym"));
    if (!QFile::copy(QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/demo.zym"), copy))
        Fail("the demo database is missing; build the program first");
    ResetDatabaseWorld();
    Globals().AppPath = QStringLiteral(ZYM_PROGRAM_DIR "/");
    Globals().EngineDir = QStringLiteral("KRX_QV_ENGINE/");
    PasswordHashRounds() = 1;
    AnswerPromptsWithoutWindows([] { return QString(); });
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    SessionCalls().RunScript = [](const QString&) {};
    LoginWindow() = [](LoginWindowRequest& request) {
        request.User = request.Users.value(0);
        return true;
    };
    if (!OpenDatabase(copy, false, QString(), QString()))
        Fail("the demo database does not open");
    int32_t n = 0;
    ffProGetElN(n);
    for (int32_t id = 6; id < n && w.Record.ID <= 0; ++id) {
        int32_t tag = 0;
        ffProGetElType(id, tag);
        if (tag == kRecordTag)
            neLoadZqRec(id, w.Record, false, false);
    }
    if (w.Record.ID <= 0)
        Fail("the demo database holds no record");
}
#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    World& w = W();
    w.Dir = StartFuzzWorld(argc, argv, "zym-readers-fuzz");
    w.Scratch = w.Dir->filePath(QStringLiteral("input.txt"));
    AnswerPromptsWithoutWindows([] { return QString(); });
    // No main window to show the calculation error sign on.
    FormulaCalls().ErrorIndicator = [](bool, const QString&) {};
#if ZYM_READER == ZYM_READER_TEMPLATE
    OpenDemo();
    FormulaCalls().ErrorIndicator = [](bool, const QString&) {};
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World& w = W();
    (void)w;
#if ZYM_READER == ZYM_READER_CONDITIONS
    if (size < 1)
        return 0;
    // The first byte says whether the list is read as an inner list of an older one.
    const RuleSet set = ConditionsFromString(TextOf(data + 1, size - 1), (data[0] & 1) != 0);
    ConditionsFromString(ConditionsToString(set), false);
#elif ZYM_READER == ZYM_READER_TOOLBAR
    ToolbarDef bar;
    // What was read is written and read again: the writer never writes what cannot be read.
    if (ReadStoredToolbar(TextOf(data, size), bar) && !ReadStoredToolbar(ToolbarToText(bar), bar))
        Fail("a bar that was read does not read back");
#elif ZYM_READER == ZYM_READER_FORMULA
    TestHost().FieldText = [](const RecordData*, int32_t field, bool) { return QString::number(field * 3); };
    CompiledFormula formula;
    ClearCalcErrorFlag();
    if (CheckFormula(TextOf(data, size), formula).Number == -1) {
        RecordData record;
        record.ID = 42;
        record.FormID = 1;
        CalcFieldText(record, -1, formula);
    }
    ClearCalcErrorFlag();
#elif ZYM_READER == ZYM_READER_TEMPLATE
    if (size < 1)
        return 0;
    // The first byte chooses test mode and how stored files are given.
    ClearCalcErrorFlag();
    FillOutputTemplate(TextOf(data + 1, size - 1), w.Record, QString(),
                       w.Dir->filePath(QStringLiteral("files")), QString(), (data[0] & 1) != 0, false,
                       nullptr, (data[0] & 2) != 0);
    ClearCalcErrorFlag();
#elif ZYM_READER == ZYM_READER_TEXT_PARSER
    QFile f(w.Scratch);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        Fail("cannot write the scratch file");
    f.close();
    TextParserDef def;
    ReadTextParserFile(w.Scratch, def);
#elif ZYM_READER == ZYM_READER_SCRIPT
    const QString text = TextOf(data, size);
    ParseActionStr(text);
    ScriptLines lines;
    if (ParseScriptText(text, lines)) {
        const auto count = static_cast<int32_t>(lines.size());
        for (int32_t i = 0; i < count; ++i) {
            const ScriptLine& line = lines[static_cast<size_t>(i)];
            ParseActionStr(line.ActionText);
            ConditionsFromString(line.ActionText, true);
            GetBlockDepth(lines, i);
            if (GetBlockKind(line) == 1)
                FindBlockEnd(lines, count, i, true);
        }
        ScriptLines again;
        ParseScriptText(BuildScriptText(count, lines), again);
    }
#elif ZYM_READER == ZYM_READER_OLD_DATABASE
    // The whole first-version file, read and checked as the import does before it makes anything.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    OldDatabaseFile file;
    OldReadPlace place = OldReadPlace::Version;
    int index = 0;
    if (ReadOldDatabaseFile(bytes, QStringLiteral("secret"), file, place, index) == OldReadStatus::Read) {
        for (const OldRecord& record : file.Records)
            if (record.Form < 0 || static_cast<size_t>(record.Form) >= file.Forms.size())
                Fail("a record of no form was read");
    }
#endif
    return 0;
}
