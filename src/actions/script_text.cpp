/*
 * Turns stored script text into lines and back, and works out block nesting from the line kinds.
 * BuildScriptText writes the layout with three fields a line, which ParseScriptText reads back
 * through the same separator and text coding. The depth and block-end searches both rely on
 * GetBlockKind, so a new kind that opens or closes a block needs a case there.
 */
#include "actions/script_text.h"

#include "common/number_text.h"
#include "platform/vb/vb_number.h"
#include "startup/text_services.h"

#include <QStringList>

#include <cmath>

namespace {
const QChar kFieldSep(5);

int16_t KindOf(const QString& field)
{
    // Rounded before the range test, so 32767.4 still fits; a number outside 16 bits becomes kind
    // 0, which belongs to no block.
    const double v = vb::RoundHalfEven(ValD(field));
    return v < -32768 || v > 32767 ? int16_t(0) : static_cast<int16_t>(v);
}
}  // namespace

bool ParseScriptText(const QString& text, ScriptLines& lines)
{
    const QStringList f = text.split(kFieldSep);
    if (f.size() < 3)
        return false;
    // A first field of 1 means two fields a line, without options. With 2 in front and 8 fields in
    // all, (8 - 1) / 3 gives 2 lines.
    const int perLine = ValD(f[0]) == 1 ? 2 : 3;
    // Whole lines only: a last line cut short is left out.
    const int n = static_cast<int>((f.size() - 1) / perLine);
    ScriptLines read(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        const int at = 1 + j * perLine;
        ScriptLine& line = read[static_cast<size_t>(j)];
        line.Kind = KindOf(f[at]);
        line.ActionText = DecodeText(f[at + 1]);
        if (perLine == 3)
            line.Options = DecodeText(f[at + 2]);
    }
    lines = std::move(read);
    return true;
}

QString BuildScriptText(int32_t count, const ScriptLines& lines)
{
    QString s = QStringLiteral("2");
    for (int32_t j = 0; j < count && j < static_cast<int32_t>(lines.size()); ++j) {
        const ScriptLine& line = lines[static_cast<size_t>(j)];
        s += kFieldSep + QString::number(line.Kind) + kFieldSep + EncodeText(line.ActionText) + kFieldSep +
             EncodeText(line.Options);
    }
    return s;
}

int16_t GetBlockKind(const ScriptLine& line)
{
    switch (line.Kind) {
    case kLineIf:
    case kLineAskYes:
    case kLineLoop:
        return 1;
    case kLineEndIf:
    case kLineEndLoop:
        return 2;
    case kLineElse:
    case kLineElseIf:
        return 3;
    default:
        return 0;
    }
}

int16_t GetBlockDepth(const ScriptLines& lines, int32_t index)
{
    int32_t depth = 0;
    const int32_t last = std::min<int32_t>(index, static_cast<int32_t>(lines.size()) - 1);
    for (int32_t j = last; j >= 0; --j) {
        const int16_t role = GetBlockKind(lines[static_cast<size_t>(j)]);
        // The line at index counts its own closing but not its own opening, so an opener and its
        // closer get the same depth.
        if (role == 1 && j < index)
            ++depth;
        else if (role == 2)
            --depth;
    }
    return static_cast<int16_t>(depth);
}

int32_t FindBlockEnd(const ScriptLines& lines, int32_t count, int32_t from, bool elseToo)
{
    int32_t level = 1;
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(lines.size()));
    for (int32_t j = from + 1; j < n; ++j) {
        const int16_t role = GetBlockKind(lines[static_cast<size_t>(j)]);
        if (role == 1)
            ++level;
        else if (role == 2)
            --level;
        // Level 1 is the block searched from, so an else inside a nested block, at level 2, is
        // passed over.
        if (elseToo && level == 1 && role == 3)
            return j;
        if (level == 0)
            return j;
    }
    return -1;
}
