// A table style as any database could hold it, loaded through what the table-style editor
// does with it, with no window: the columns cleaned and listed, the print-mode and group
// defaults, the preview's columns laid out on a grid without a widget, their widths and
// order taken back, a look and the colour rules passed to every column, the grouping choices
// with the sort kept in step, and the row-height check of each column's font. Bad input may
// show little; it must never crash, hang or take memory by a number it was given.
//
// Input: a flags byte (1 the style string itself, 2 print mode, 4 and 8 one column's look and
// rules given to all, 0x40 the second layout), then either the style string itself or lines
// "key=value" set into a style of the test form.
#include "common/list_keys.h"
#include "common/param_string.h"
#include "windows/dialogs/choosers/sheet_columns.h"
#include "engine/model/model_types.h"
#include "fuzz/fuzz_world.h"
#include "fuzz/headless_grid.h"
#include "grids/grid_cells.h"
#include "grids/table_style_apply.h"
#include "grids/table_style_edit.h"
#include "grids/table_styles.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kForm = 7;
constexpr int kFields = 6;
constexpr int kRowHeightEntries = 9;

// One form of six value fields, as a database would hold it.
void MakeForm()
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    FormDef& form = m.Forms[0];
    form.ID = kForm;
    form.Name = QStringLiteral("Form");
    form.TitleFieldID = 1;
    const char* types[kFields] = {"0", "5", "1", "0", "2", "0"};
    for (int i = 0; i < kFields; ++i) {
        ElementDef def;
        def.ID = i + 1;
        def.Kind = i == kFields - 1 ? 4 : 2;
        def.Name = QStringLiteral("Field %1").arg(i + 1);
        SetPar(def.Params, QStringLiteral("ttype"), QLatin1String(types[i]));
        form.Elements.push_back(def);
    }
    form.ElementCount = kFields;
    form.NextElementID = kFields + 1;
}

QString StyleFrom(const uint8_t* data, size_t size, bool raw)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (raw)
        return text;
    QString style;
    InitTableStyle(style, kForm, 0, kTableStyleOfForm, QStringLiteral("Fuzz"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.left(eq).contains(QChar(7)))
            SetPar(style, line.left(eq), QString(line.mid(eq + 1)).remove(QChar(7)));
    }
    return style;
}

// The height of each font a style may hold once its fonts are made measurable: two faces, the
// sizes the font dialog offers or the default size (0), bold or not, italic or not.
constexpr int kLargestSize = 72;
double g_fontHeights[2][kLargestSize + 1][4];

QFont FontOf(bool serif, int size, int look)
{
    QFont font;
    ApplyFontDescription(FontDef{serif ? QStringLiteral("Serif") : QStringLiteral("Sans"), int16_t(size),
                                 (look & 1) != 0, (look & 2) != 0},
                         font, nullptr);
    return font;
}

double FontHeight(const FontDef& font)
{
    const int size = font.Size >= 6 && font.Size <= kLargestSize ? font.Size : 0;
    return g_fontHeights[font.Name == QLatin1String("Serif")][size]
                        [(font.Bold ? 1 : 0) | (font.Italic ? 2 : 0)];
}

// Qt keeps what it resolved and shaped for each face and size for the life of the process, and
// the font settings remember each face given to a target, so faces and sizes taken from the
// input would keep memory at every run, and the leak check would then scan the whole heap after
// each such input. Each font's text is read as the program reads it; one that names another
// face or size is written again with one of two faces and the sizes the font dialog offers.
// The fonts are measured once at the start.
QString WithMeasurableFonts(QString style)
{
    QStringList names, texts;
    // Most fonts of a style are the default font that new columns take: known measurable.
    static const QString defaultFont = FontToText(Options().DefaultFont);
    const auto check = [&](QStringView name, const QString& text) {
        if (!name.contains(u"_font") || text == defaultFont)
            return;
        FontDef font = TextToFont(text);
        if ((font.Name == QLatin1String("Sans") || font.Name == QLatin1String("Serif")) &&
            (font.Size == 0 || (font.Size >= 6 && font.Size <= 72)))
            return;
        font.Name = qHash(font.Name) % 2 ? QStringLiteral("Sans") : QStringLiteral("Serif");
        if (font.Size != 0)
            font.Size = int16_t(std::clamp<int>(font.Size, 6, 72));
        names.append(name.toString());
        texts.append(FontToText(font));
    };
    if (style.startsWith(QChar(7))) {
        // The current form, walked in place from pair to pair.
        const QStringView v(style);
        const QStringView pairStart(u"\u0007\u0006");
        for (qsizetype at = v.indexOf(pairStart); at >= 0; at = v.indexOf(pairStart, at + 2)) {
            const qsizetype nameEnd = v.indexOf(QChar(7), at + 2);
            if (nameEnd < 0)
                break;
            const QStringView name = v.sliced(at + 2, nameEnd - at - 2);
            if (name.contains(u"_font"))
                check(name, GetPar(style, name));
        }
    } else {
        QStringList pairNames, values;
        int count = 0;
        SplitPars(style, pairNames, values, count);
        for (int i = 0; i < count; ++i)
            check(pairNames[i], values[i]);
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        SetPar(style, names[i], texts[i]);
    return style;
}

}  // namespace

// The font library keeps its cache of the system's fonts until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// An input frees a few hundred small blocks, far less than 16 MB, so a quarantine of that size
// still holds all that an input freed until it ends, and a use after free within an input is
// caught as before. The default 256 MB passes every free through memory that has long left the
// processor's caches, which took a fifth of the run. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-table-style-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    MakeForm();
    // New styles and columns take the default font: one of the two faces measured below.
    Options().DefaultFont.Name = QStringLiteral("Sans");
    Options().DefaultFont.Size = 10;
    // The font system reads its catalogue once, at first use, and keeps each font it resolved
    // and the texts it shaped: all of it before the inputs, not in one. The grid measures the
    // heading and a drop-down's face by these texts.
    for (const bool serif : {false, true}) {
        QFont face;
        face.setFamily(serif ? QStringLiteral("Serif") : QStringLiteral("Sans"));
        (void)QFontMetricsF(face).boundingRect(QStringLiteral("Hello World!"));
        for (int size = 0; size <= kLargestSize; ++size) {
            if (size > 0 && size < 6)
                continue;
            for (int look = 0; look < 4; ++look) {
                const QFontMetricsF metrics(FontOf(serif, size, look));
                g_fontHeights[serif][size][look] = metrics.height();
                (void)metrics.boundingRect(QStringLiteral("Ww12346789gkqry"));
            }
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 100000)
        return 0;
    const uint8_t flags = data[0];
    QString style = WithMeasurableFonts(StyleFrom(data + 1, size - 1, flags & 1));

    // Opening: missing columns dropped, print mode, group defaults, the transparency entry.
    CleanTableStyleColumns(style);
    if (flags & 2)
        PrepareStyleForPrinting(style);
    EnsureGroupDefaults(style);
    (void)TransparencyEntry(style);

    // The column list: the style's columns first, then the form's other fields and specials.
    QStringList keys, names, icons;
    int count = 0;
    BuildSheetColumnLists(style, keys, names, icons, count, true);
    if (count < 0 || count > keys.size() || count > names.size())
        std::abort();
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(KeyToId(keys[i]));

    // The preview laid out by the style, with its two sample rows, and its columns taken back.
    // It is a grid without a widget: the editor's code sees only the grid's members, and a grid
    // control drew and relaid itself at every change, which cost more than the code under test.
    // It lives for one input, so that no input ends holding what the one before it made.
    HeadlessGrid preview;
    HeadlessGrid* const grid = &preview;
    tsSet(*grid, style);
    const QString sep(QChar(8));
    QString row;
    for (int c = 1; c <= grid->ColumnCount(); ++c)
        row += (c > 1 ? sep : QString()) + QStringLiteral("Test");
    for (int r = 0; r < 2; ++r)
        grid->AddRow(row, sep);
    SaveTableColumnWidths(*grid, style);
    for (const int32_t id : ids) {
        EnsureTableColumnWidth(style, id);
        (void)ColourRuleMark(style, QString::number(id));
        (void)GetTableColumnTitle(style, kForm, id, true);
    }

    // One column's look and colour rules given to every column listed.
    if (!ids.empty()) {
        const int32_t from = ids[static_cast<size_t>(flags >> 4) % ids.size()];
        if (flags & 4)
            ApplyColumnLookToAll(style, from, ids);
        if (flags & 8)
            CopyColumnRules(style, from, ids);
    }

    // The grouping choices: each level set to a listed field, the sort kept in step.
    for (int level = 0; level < 2; ++level) {
        const QString key = QStringLiteral("ts_group_id") + QString::number(level);
        const int32_t previous = GetParLong(style, QStringLiteral("ts_group_id0"));
        const int32_t chosen = ids.empty() ? 0 : ids[static_cast<size_t>(level + (flags >> 5)) % ids.size()];
        SetPar(style, key, QString::number(chosen));
        (void)SyncSortWithGrouping(style, previous, key, QStringLiteral("ts_sort"), kForm);
    }

    // The row-height check of every column's font. The style's fonts are of the two faces and
    // the sizes the font dialog offers (see WithMeasurableFonts), whose heights were measured at
    // the start.
    const double rowPixels = grid->DefaultRowHeight() / 15.0;
    for (const int32_t id : ids) {
        const int entry =
            RowHeightEntryForText(FontHeight(TextToFont(GetPar(style, ColumnKey("ts_col_font", id)))),
                                  rowPixels, kRowHeightEntries);
        if (entry < -1 || entry >= kRowHeightEntries)
            std::abort();
    }

    // The preview laid out again from what the editor made of the style, for the inputs that ask:
    // the first layout already walks every column, and laying out twice on each input cost a
    // twelfth of the run.
    if (flags & 0x40)
        tsSet(*grid, style);

    // The parameter strings' look-up index and the colour-rule cache hold copies of what was
    // read last: emptied, so that an input ends with what it started with and the leak check
    // has no cause to run the input again and scan the heap after it.
    ResetParamStringState();
    ForgetColourRuleCache();
    return 0;
}
