#include "windows/mainwin/text_parsers.h"

#include "common/number_text.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_file.h"
#include "startup/event_report.h"
#include "startup/globals.h"

#include <QDir>

namespace {

std::vector<TextParserDef> g_parsers;

const QString kRuleMarker = QStringLiteral("FIELD_ID,START,END");
const QString kNoKeywords = QStringLiteral("NOKEYWORDS");

QString Marker(const QString& item)
{
    return item == QLatin1String("RETURN") ? QStringLiteral("\r\n") : item;
}

void Overflow(const QString& path, const char* what)
{
    ReportEvent(QStringLiteral("Text parser %1: more than %2 %3; the rest is left out")
                    .arg(path)
                    .arg(kTextParserSlots)
                    .arg(QLatin1String(what)),
                QStringLiteral("warning"));
}

bool ReadFile(int f, const QString& path, TextParserDef& def)
{
    if (vb::Eof(f))
        return false;
    vb::LineInput(f);
    def.HeaderText = vb::InputField(f);
    // A number beyond 32 bits makes the file no parser.
    const std::optional<int32_t> header = CheckedInt32(ValD(vb::InputField(f)));
    if (!header)
        return false;
    def.HeaderNumber = *header;
    vb::LineInput(f);
    QString line = vb::LineInput(f);
    int16_t kind = 0;
    bool dropped = false;
    while (line != kRuleMarker) {
        if (line == kNoKeywords && kind == 0) {
            kind = 1;
        } else if (def.KeywordCount < kTextParserSlots) {
            def.Keywords[static_cast<size_t>(def.KeywordCount)] = line;
            def.KeywordKinds[static_cast<size_t>(def.KeywordCount)] = kind;
            ++def.KeywordCount;
        } else {
            dropped = true;
        }
        line = vb::LineInput(f);
    }
    if (dropped)
        Overflow(path, "key words");
    dropped = false;
    while (!vb::Eof(f)) {
        QString idText;
        try {
            idText = vb::InputField(f);
        } catch (const vb::VbError& e) {
            if (e.Number() == vb::kErrInputPastEnd)
                break;  // blank lines after the last rule
            throw;
        }
        const std::optional<int32_t> id = CheckedInt32(ValD(idText));
        if (!id)
            return false;
        const QString start = Marker(vb::InputField(f));
        const QString end = Marker(vb::InputField(f));
        if (def.FieldCount >= kTextParserSlots) {
            dropped = true;
            continue;
        }
        const auto k = static_cast<size_t>(def.FieldCount);
        def.StartMarkers[k] = start;
        def.EndMarkers[k] = end;
        def.FieldIds[k] = *id;
        ++def.FieldCount;
    }
    if (dropped)
        Overflow(path, "rules");
    return true;
}

}  // namespace

std::vector<TextParserDef>& TextParsers()
{
    return g_parsers;
}

int16_t TextParserCount()
{
    return static_cast<int16_t>(g_parsers.size());
}

void ResetTextParsers()
{
    g_parsers.clear();
}

bool ReadTextParserFile(const QString& path, TextParserDef& def)
{
    def = TextParserDef{};
    const int f = vb::FreeFile();
    bool ok = false;
    try {
        vb::Open(path, vb::OpenMode::Input, f);
        ok = ReadFile(f, path, def);
    } catch (const vb::VbError&) {
        // Ended before the rule marker, or inside a rule's items: the file is not a parser.
        ok = false;
    }
    vb::Close(f);
    return ok;
}

void LoadTextParsersFrom(const QString& folder)
{
    ResetTextParsers();
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        if (TextParserCount() >= INT16_MAX)
            break;
        TextParserDef def;
        if (ReadTextParserFile(dir.filePath(name), def))
            g_parsers.push_back(std::move(def));
        else
            ReportEvent(QStringLiteral("Text parser left out: ") + dir.filePath(name),
                        QStringLiteral("warning"));
    }
}

void LoadTextParsers()
{
    LoadTextParsersFrom(Globals().AppPath + Globals().EngineDir + QStringLiteral("parsers"));
}

ZYM_REGISTER_RESET(kResetWindows, ResetTextParsers)
