/*
 * Builds, finds, cleans and updates table styles held as parameter strings. Two families of keys
 * work together: "ts_col_n" and the "ts_col_id" keys, numbered by position, give the order of the
 * columns, while width and title keys are numbered by column id and so survive a reordering. Ids
 * from 0 up are fields of the style's form, and negative ones are looked up among the special
 * columns. New styles go into the slots of the open database's list, where an empty slot ends a
 * search.
 */
#include "grids/table_styles.h"

#include "engine/records/record_fields.h"
#include "actions/param_values.h"
#include "common/colours.h"
#include "engine/model/element_lookups.h"
#include "engine/records/sort_levels.h"
#include "platform/draw/grid_surface.h"
#include "engine/model/form_lookups.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/text_table.h"

using draw::RGB;

#include <algorithm>
#include <cmath>

namespace {

QString Num(int64_t v)
{
    return QString::number(v);
}

int32_t ParNumber(const QString& params, QStringView key)
{
    return GetParLong(params, key);
}

// The special columns in the order of their captions (text group 855).
constexpr int32_t kSpecialColumns[kSpecialColumnCount] = {
    kFieldTitle,   kFieldIcon,       kFieldFileCount, kFieldLinkCount, kFieldSearch,
    kFieldFolder,  kFieldOwnerLogin, kFieldAccess,    kFieldCreated,   kFieldCreatedBy,
    kFieldUpdated, kFieldUpdatedBy,  kFieldPosition};

}  // namespace

// The index serves both the id table and text group 855, so the two must keep the same order. A
// bad index also resets both outputs, leaving no earlier values in them.
bool GetSpecialElByI(int32_t index, int32_t& id, QString& caption)
{
    if (index < 0 || index >= kSpecialColumnCount) {
        ShowMessage(QStringLiteral("ERROR: GetSpecialElByI - to big index"));
        id = 0;
        caption.clear();
        return false;
    }
    id = kSpecialColumns[index];
    caption = GetText(855, index);
    return true;
}

QString GetSpecialElCaption(int32_t id)
{
    for (int i = 0; i < kSpecialColumnCount; ++i)
        if (kSpecialColumns[i] == id)
            return GetText(855, i);
    return {};
}

void EnsureTableColumnWidth(QString& params, int32_t columnID)
{
    // The width stands for the column's whole set of keys: at 1 or more nothing is added, even if
    // other keys are absent.
    if (ParNumber(params, ColumnKey("ts_col_width", columnID)) < 1)
        SetTableColumnPars(params, columnID);
}

bool AddTableStyle(int32_t formID, QString name)
{
    DatabaseDef& db = Model().DatabaseNow;
    if (name == QLatin1String(kNewStyleName))
        name = GetText(12, 2);
    // The list has a fixed number of slots: a style past them is refused, not written.
    if (db.TableStyleCount < 0 || db.TableStyleCount >= kMaxTableStyles) {
        ShowMessage(GetText(1597, 0).replace(QStringLiteral("[*]"), Num(kMaxTableStyles)), 48);
        return false;
    }
    // Raised before use, so the new style carries the raised number and the next one gets a higher
    // one.
    ++db.NextTableStyleID;
    QString& slot = db.TableStyles[size_t(db.TableStyleCount)];
    slot.clear();
    InitTableStyle(slot, formID, db.NextTableStyleID, kTableStyleOfForm, name);
    // Raised last: until here the count is also the index of the slot being filled.
    ++db.TableStyleCount;
    return true;
}

bool EnsureFormTableStyle(int32_t formIndex, int32_t& slot)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    const FormDef& form = m.Forms[formIndex];
    const QString name = GetText(12, 5) + QLatin1Char(' ') + Num(db.TableStyleCount);
    if (slot == -1) {
        if (!AddTableStyle(form.ID, name))
            return false;
        slot = db.TableStyleCount - 1;
    } else {
        if (slot < 0 || slot >= kMaxTableStyles)
            return false;
        QString& style = db.TableStyles[size_t(slot)];
        // A rebuilt style keeps its id, so whatever refers to it by id still finds it; the id is
        // read before InitTableStyle changes the text.
        InitTableStyle(style, form.ID, ParNumber(style, QStringLiteral("ts_id")), kTableStyleOfForm, name);
    }
    QString& style = db.TableStyles[size_t(slot)];
    // Fields start at position 1, leaving position 0 as InitTableStyle set it. The stored count is
    // therefore k + 1: one field gives 2, and the limit of ten fields gives 11.
    int k = 1;
    for (int e = 0; e < form.ElementCount && e < int(form.Elements.size()); ++e) {
        const ElementDef& el = form.Elements[size_t(e)];
        if (!FieldKeepsValue(el, false))
            continue;
        SetTableColumnPars(style, el.ID);
        SetPar(style, ColumnKey("ts_col_id", k), Num(el.ID));
        SetPar(style, QStringLiteral("ts_col_n"), Num(k + 1));
        ++k;
        if (k > 10)
            break;
    }
    SetPar(style, QStringLiteral("ts_new"), QStringLiteral("1"));
    return true;
}

// Keeps loops over the columns short when the stored count is damaged: 1000000 in a string with 12
// such characters becomes 13. A count below that limit, also a negative one, comes back unchanged.
int32_t StyleColumnCount(const QString& params, int32_t count)
{
    // Each column's "ts_col_id" is a pair of its own, and every pair holds a character 7.
    return static_cast<int32_t>(std::min<int64_t>(count, params.count(QChar(7)) + 1));
}

void CleanTableStyleColumns(QString& params)
{
    const int32_t stored = ParNumber(params, QStringLiteral("ts_col_n"));
    const int32_t n = StyleColumnCount(params, stored);
    const int32_t formID = ParNumber(params, QStringLiteral("ts_form_id"));
    int32_t removed = 0;
    // Closes the gaps in place while reading ahead by the number removed. With fields 5, 9, 7 and
    // 9 gone, position 1 takes 7 from position 2, is tested again, and the list ends as 5, 7 with
    // a count of 2.
    for (int32_t i = 0; i + removed < n; ++i) {
        const int32_t id = ParNumber(params, ColumnKey("ts_col_id", i));
        // Negative ids are no fields of the form, so they are kept without asking it.
        if (id >= 0 && !FormHasField(formID, id)) {
            ++removed;
            // Steps back so that the next pass tests the id moved into this position; without it,
            // the second of two missing neighbours would stay.
            --i;
        }
        if (removed > 0)
            SetPar(params, ColumnKey("ts_col_id", i + 1),
                   GetPar(params, ColumnKey("ts_col_id", i + 1 + removed)));
    }
    // The positions past the string's pairs held no column: they went too.
    const int32_t left = n - removed;
    // Only a list that lost all its columns falls back; one that had none keeps none.
    if (removed == 0 && n == stored)
        return;
    if (left <= 0) {
        SetPar(params, QStringLiteral("ts_col_n"), QStringLiteral("2"));
        SetPar(params, QStringLiteral("ts_col_id0"), Num(kPointerColumn));
        SetPar(params, QStringLiteral("ts_col_id1"), Num(kTitleColumn));
        return;
    }
    SetPar(params, QStringLiteral("ts_col_n"), Num(left));
}

QString GetTableColumnTitle(const QString& params, int32_t formID, int32_t columnID, bool useTitle)
{
    QString title;
    if (useTitle)
        title = GetPar(params, ColumnKey("ts_col_title", columnID)).trimmed();
    if (!title.isEmpty())
        return title;
    // A title of blanks only also ends up here. The element is fetched only once the form is known
    // and has the field; otherwise the title is empty.
    if (columnID >= 0) {
        const int32_t fi = GetFormIndex(formID);
        if (fi >= 0 && FormHasField(formID, columnID))
            return GetElementDef(columnID, Model().Forms[fi]).Name;
        return {};
    }
    return GetSpecialElCaption(columnID);
}

int32_t FindTableStyleById(const std::vector<QString>& styles, int32_t id)
{
    const int32_t count = std::min<int32_t>(Model().DatabaseNow.TableStyleCount, int32_t(styles.size()));
    for (int32_t i = 0; i < count; ++i) {
        // The first empty slot ends the search, so the list must be kept without gaps.
        if (styles[size_t(i)].isEmpty())
            break;
        if (ParNumber(styles[size_t(i)], QStringLiteral("ts_id")) == id)
            return i;
    }
    return -1;
}

QString TableStyleOrBuiltIn(int32_t id)
{
    const std::vector<QString>& styles = Model().DatabaseNow.TableStyles;
    const int32_t slot = FindTableStyleById(styles, id);
    if (slot >= 0)
        return styles[size_t(slot)];
    // Built anew for each call and returned by value: the database's list does not gain the style.
    QString style;
    if (id == kSimpleListStyleID)
        InitTableStyle(style, -1, id, kTableStylePlainList, QStringLiteral("Simple List"));
    else if (id == kSearchResultsStyleID)
        InitTableStyle(style, -1, id, kTableStyleSearchResults, QStringLiteral("Search Results"));
    return style;
}

int32_t FindTableStyleByFormId(const std::vector<QString>& styles, int32_t formID)
{
    // Unlike the search by id, this does not look at the stored count; the first empty slot or the
    // end of the list stops it.
    for (size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].isEmpty())
            break;
        if (ParNumber(styles[i], QStringLiteral("ts_form_id")) == formID)
            return int32_t(i);
    }
    return kNoTableStyle;
}

void CopyTableStyleProps(QString& target, const QString& source, bool keepIds)
{
    QStringList names, values;
    int count = 0;
    SplitPars(source, names, values, count);
    // A merge: keys that only the target has stay as they are, and source keys with other prefixes
    // are passed over.
    for (int i = 0; i < count; ++i) {
        const QString& name = names[i];
        if (!name.startsWith(QLatin1String("ts_")) && !name.startsWith(QLatin1String("cr_")))
            continue;
        if (keepIds && (name == QLatin1String("ts_id") || name == QLatin1String("ts_form_id")))
            continue;
        SetPar(target, name, values[i]);
    }
}

void SaveTableColumnWidths(const ui::GridSurface& grid, QString& params)
{
    // The style's columns follow the three hidden columns of a record grid. A hidden column
    // after them holds a grouping field the style does not show, and is no column of it.
    std::vector<std::pair<int, int>> shown;
    for (int c = 4; c <= grid.ColumnCount(); ++c)
        if (!grid.Column(c).Hidden)
            shown.emplace_back(grid.ColumnPosition(c), c);
    // Sorts by position on screen, the first of each pair, so that columns the user moved are
    // stored in the order shown.
    std::sort(shown.begin(), shown.end());
    int walked = 0;
    for (const auto& [position, c] : shown) {
        const int32_t id = DoubleToLong(grid.Column(c).Key.toDouble());
        SetPar(params, ColumnKey("ts_col_id", walked), Num(id));
        // A width under 120 is stored as 120, so a saved column never looks to
        // EnsureTableColumnWidth as if it had none.
        SetPar(params, ColumnKey("ts_col_width", id),
               Num(std::max<int64_t>(120, std::llround(grid.ColumnWidth(c)))));
        ++walked;
    }
    SetPar(params, QStringLiteral("ts_col_n"), Num(walked));
}

QString ColourRuleMark(const QString& params, const QString& columnID)
{
    const int16_t n = int16_t(GetParLong(params, QStringLiteral("cr_") + columnID + QStringLiteral("_n")));
    return n != 0 ? QStringLiteral("<=> ") + Num(n) : QStringLiteral("<=>");
}

QString SyncSortWithGrouping(QString& params, int32_t previousFirstGroupField, const QString& groupKey,
                             const QString& sortKey, int32_t formID)
{
    SortLevels levels = ParseSortString(GetPar(params, sortKey));
    const int32_t g = GetParLong(params, groupKey);
    // An empty sort order gives 0 here. If there was no group field before either, this equals the
    // previous one and the lower branch makes the new field the only level.
    const int32_t first = levels.Count > 0 ? levels.Fields[0] : 0;
    // Nothing is rewritten when grouping was switched off (0) or its field already leads the sort.
    if (g != 0 && first != g) {
        // With levels 12, 15, 18 and new group field 18, a previous group field other than 12
        // gives 18, 12, 15. If it was 12 and the new field is 20, the result is 20, 15, 18 with
        // the first direction kept.
        if (first != previousFirstGroupField) {
            // The new group field leads the sort; the levels before its old place move down.
            int found = -1;
            for (int p = 1; p < kMaxSortLevels; ++p)
                if (levels.Fields[size_t(p)] == g && p < levels.Count) {
                    found = p;
                    break;
                }
            // Not listed: every level moves down one, the last falling off a full list.
            const int last = found > 0 ? found : std::min<int>(levels.Count, kMaxSortLevels - 1);
            // Runs from the back so that each level is copied before it is overwritten; field and
            // direction must move together.
            for (int i = last; i > 0; --i) {
                levels.Fields[size_t(i)] = levels.Fields[size_t(i - 1)];
                levels.Descending[size_t(i)] = levels.Descending[size_t(i - 1)];
            }
            levels.Fields[0] = g;
            levels.Descending[0] = false;
            // A field found further down only changed its place, so the count grows only for a new
            // one, and not past a full list.
            if (found < 0 && levels.Count < kMaxSortLevels)
                ++levels.Count;
        } else {
            // The sort followed the old group field: the new one takes its place and direction.
            levels.Fields[0] = g;
            if (levels.Count == 0)
                levels.Count = 1;
        }
        levels.FormID = formID;
        SetPar(params, sortKey, SortLevelsToString(levels));
    }
    return DescribeParamValue(130, GetPar(params, sortKey));
}
