// Random parse templates over random texts: boundaries with occurrence counts, "[BEGIN]",
// "[END]" and "[BR]", separators and damaged numbers must never crash or hang, and the test
// mode changes no record. The line-break normaliser and the body cut take any bytes.
#include "exchange/import_sources.h"
#include "exchange/parse_templates.h"
#include "fuzz/fuzz_world.h"

#include "common/param_string.h"
#include "data/script_variables.h"
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-parse-templates-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    StartupCalls().ShowProgress = [](const QString&, const QString&, bool) {};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 20000)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString all = QString::fromUtf8(bytes);
    // The raw readers of outside text first.
    const QString normal = NormalizeLineBreaks(QString::fromLatin1(bytes));
    if (normal.contains(QChar(7)))
        std::abort();
    // CR LF is the only line break left.
    for (qsizetype i = 0; i < normal.size(); ++i)
        if ((normal[i] == u'\r' && (i + 1 >= normal.size() || normal[i + 1] != u'\n')) ||
            (normal[i] == u'\n' && (i == 0 || normal[i - 1] != u'\r')))
            std::abort();
    if (PageBodyText(all).size() > all.size())
        std::abort();

    // Then a template: the text before the first character 1 is parsed; the pieces after it,
    // split at character 1, are the boundaries and settings.
    const QStringList parts = all.split(QChar(1));
    const QString text = parts.value(0);
    QString t;
    InitParseTemplate(t, 1);
    static const char* const kMarkers[] = {"[N=", "[BEGIN]", "[END]", "[BR]", "]"};
    int fields = 0;
    for (qsizetype k = 1; k + 1 < parts.size() && fields < 8; k += 2, ++fields) {
        const int pick = parts[k].isEmpty() ? 0 : parts[k][0].unicode();
        AddParseField(t, 2 + pick % 3, parts[k] + QLatin1String(kMarkers[pick % 5]),
                      parts[k + 1] + QLatin1String(kMarkers[(pick / 5) % 5]));
        SetPar(t, QStringLiteral("field_var%1").arg(fields), pick % 2 ? QStringLiteral("v") : QString());
    }
    SetPar(t, QStringLiteral("sep"), data[0] % 2 ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(t, QStringLiteral("sep_text"), data[1] % 3 == 0 ? QStringLiteral("[BR]") : text.left(data[1] % 4));
    SetPar(t, QStringLiteral("parse_depend"), data[0] % 4 >= 2 ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(t, QStringLiteral("skip_first"), data[1] % 2 ? QStringLiteral("1") : QStringLiteral("0"));

    RecordData record;
    ActionContext context;
    ParseChunkToRecord(text, record, t, context, true);
    if (record.FieldCount != 0)
        std::abort();
    // Filling no record: only the variables.
    SetPar(t, QStringLiteral("new_rec"), QStringLiteral("2"));
    QString copy = text;
    if (RunParseTemplate(copy, record, t, context) == text.isEmpty())
        std::abort();
    if (record.FieldCount != 0)
        std::abort();
    // The parameter strings' index holds copies of what was read last: emptied, so that an
    // input ends with what it started with and the leak check has no cause to scan the heap.
    ResetParamStringState();
    return 0;
}
