/*
 * Works on plain form data: functions take a FormDef, a parameter string or an array of tags and
 * change it in place or return a result. Front-to-back order lives as a list of IDs under "zorder"
 * in the form's parameters, with element order standing in while that entry is blank. Moving
 * elements and renaming an ID both read and rewrite that entry. CheckNewElementId is meant to run
 * before ChangeElementId, which does not test for duplicates itself.
 */
#include "windows/designer/panel_rules.h"

#include "common/id_list.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"

#include <cmath>
#include <limits>

namespace {

// Both combo conversions split and join on this separator, so text written by one can be read back
// by the other.
const QString kCrLf = QStringLiteral("\r\n");

bool Flagged(const std::vector<int16_t>& flags, size_t j)
{
    // A flag list shorter than the element list counts the remaining elements as unflagged.
    return j < flags.size() && flags[j] != 0;
}

// Halves go to the even neighbour.
int32_t RoundHalfEven(double value)
{
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

void ZOrderMoveId(QString& list, int32_t id, int16_t mode)
{
    IdListRemove(list, id);
    // Trimming keeps the blank added below from doubling at either end. With "3 5 7" and ID 5,
    // mode 0 gives "5 3 7" and mode 1 gives "3 7 5".
    list = list.trimmed();
    const QString number = QString::number(id);
    if (list.isEmpty())
        list = number;
    else if (mode == 1)
        list = list + QLatin1Char(' ') + number;
    else
        list = number + QLatin1Char(' ') + list;
}

QString ZOrderOfForm(const FormDef& form)
{
    QString list = GetPar(form.Params, QStringLiteral("zorder"));
    if (!list.trimmed().isEmpty())
        return list;
    QStringList ids;
    // A negative count becomes 0 and a count above the vector's size stops at its end, so the loop
    // cannot index past the elements.
    const size_t n =
        std::min(static_cast<size_t>(std::max<int16_t>(form.ElementCount, 0)), form.Elements.size());
    for (size_t j = 0; j < n; ++j)
        ids << QString::number(form.Elements[j].ID);
    return ids.join(QLatin1Char(' '));
}

void MoveElementsInZOrder(FormDef& form, const std::vector<int32_t>& elementIndexes, int16_t mode)
{
    QString list = ZOrderOfForm(form);
    // IDs move one at a time, so the last index handled ends outermost: moving IDs 10 and then 20
    // to the front gives "20 10 ...", to the back "... 10 20". Indexes out of range are skipped.
    for (int32_t j : elementIndexes)
        if (j >= 0 && j < form.ElementCount && static_cast<size_t>(j) < form.Elements.size())
            ZOrderMoveId(list, form.Elements[static_cast<size_t>(j)].ID, mode);
    SetPar(form.Params, QStringLiteral("zorder"), list);
}

int FlipScalingToggle(std::array<QString, 6>& tags, int i)
{
    if (i < 0 || i >= 6)
        return -1;
    // Reads the tags afresh at each call, so the loop below sees toggle i already flipped.
    const auto fixed = [&](int k) { return ValD(tags[static_cast<size_t>(k)]) != 0; };
    tags[static_cast<size_t>(i)] = fixed(i) ? QStringLiteral("0") : QStringLiteral("1");
    // Toggles 0 to 2 form one axis and 3 to 5 the other. With "1", "1", "0" and i = 2, all three
    // become fixed, so toggle 0 is freed and 0 is returned.
    const int first = i < 3 ? 0 : 3;
    bool anyFree = false;
    int other = -1;
    for (int k = first; k < first + 3; ++k) {
        if (!fixed(k))
            anyFree = true;
        else if (k != i && other < 0)
            other = k;
    }
    if (anyFree || other < 0)
        return -1;
    tags[static_cast<size_t>(other)] = QStringLiteral("0");
    return other;
}

bool AlignGroupElements(FormDef& form, const std::vector<int16_t>& flags, const GroupBox& box,
                        const QString& tag, int32_t twipsY)
{
    // The position in this array is the case number in the switch below, so the two must keep the
    // same order.
    static const char* const tags[] = {"ax1", "ax2", "ax3", "axc", "ay1", "ay2", "ay3", "ayc"};
    int which = -1;
    for (int k = 0; k < 8; ++k)
        if (tag == QLatin1String(tags[k]))
            which = k;
    if (which < 0)
        return false;
    const size_t n =
        std::min(static_cast<size_t>(std::max<int16_t>(form.ElementCount, 0)), form.Elements.size());
    for (size_t j = 0; j < n; ++j) {
        if (!Flagged(flags, j))
            continue;
        ElementDef& e = form.Elements[j];
        switch (which) {
        case 0:
            e.Left = box.Left;
            break;
        case 1:
            e.Left = box.Right - e.Width;
            break;
        case 2:
            e.Left = box.Left;
            e.Width = box.Right - box.Left;
            break;
        case 3:
            // The sum is taken in double, so it cannot overflow and keeps its half. Edges 100 and
            // 401 with width 100 give 250.5 - 50 = 200.5, which rounds to 200.
            e.Left = RoundHalfEven((static_cast<double>(box.Left) + box.Right) / 2.0 - e.Width / 2.0);
            break;
        case 4:
            e.Top = box.Top;
            break;
        case 5:
            // Stops two pixel heights above the box's bottom: bottom 1000, height 200 and twipsY
            // 15 give a top of 770.
            e.Top = box.Bottom - e.Height - 2 * twipsY;
            break;
        case 6:
            e.Top = box.Top;
            e.Height = box.Bottom - box.Top;
            break;
        default:
            e.Top = RoundHalfEven((static_cast<double>(box.Top) + box.Bottom) / 2.0 - e.Height / 2.0);
            break;
        }
    }
    return true;
}

QString FloorSizeText(const QString& text)
{
    const double v = std::floor(ValD(text));
    // Infinity and NaN have no whole-number text, so they become "0".
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // Format 'f' with no decimals keeps large values out of exponent notation.
    return QString::number(v, 'f', 0);
}

QString ComboBaseOnConvertToOld(const QString& baseList, const QString& params)
{
    QString out;
    // Splitting an empty base list still yields one empty value, so the result then holds the
    // header "::::" followed by whatever is stored under "liststr_".
    for (const QString& value : baseList.split(kCrLf)) {
        if (!out.isEmpty())
            out += kCrLf;
        out += QStringLiteral("::") + value + QStringLiteral("::") + kCrLf +
               GetPar(params, QStringLiteral("liststr_") + value);
    }
    return out;
}

void ComboBaseOnConvertToNew(const QString& text, QString& params)
{
    // A block is stored when the next header is met, so the closing "::::" is added to flush the
    // last one. Its own empty name is never stored.
    const QStringList lines = (text + kCrLf + QStringLiteral("::::")).split(kCrLf);
    QString name;
    QString list;
    bool underHeader = false;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        // The length test keeps "::" and ":::" from passing as headers, since their opening and
        // closing colons overlap.
        if (t.size() >= 4 && t.startsWith(QLatin1String("::")) && t.endsWith(QLatin1String("::"))) {
            // An emptied block is stored empty, so that a dependent list can be cleared;
            // what stands before the first header only when there is something.
            if (underHeader || !list.isEmpty())
                SetPar(params, QStringLiteral("liststr_") + name, list);
            name = t;
            ReplaceNoCase(name, QStringLiteral("::"), QString());
            list.clear();
            underHeader = true;
            continue;
        }
        // Blank lines at the start of a block leave the list empty and so drop out; later ones are
        // kept. The untrimmed line is stored, with its outer blanks.
        if (!list.isEmpty())
            list += kCrLf;
        list += line;
    }
}

int32_t DuplicateRelationSet(const FormDef& form, int32_t selectedIndex, int32_t set, int32_t relatedForm)
{
    const size_t n =
        std::min(static_cast<size_t>(std::max<int16_t>(form.ElementCount, 0)), form.Elements.size());
    for (size_t j = 0; j < n; ++j) {
        const ElementDef& e = form.Elements[j];
        if (static_cast<int32_t>(j) == selectedIndex || e.Kind != kElementMultiRecord)
            continue;
        // Set and form are compared as numbers, so differently written texts of the same value
        // match.
        if (DoubleToLong(ValD(GetPar(e.Params, QStringLiteral("link_id")))) == set &&
            DoubleToLong(ValD(GetPar(e.Params, QStringLiteral("rel_rectype")))) == relatedForm)
            return static_cast<int32_t>(j);
    }
    return -1;
}

NewIdCheck CheckNewElementId(const FormDef& form, int32_t elementIndex, const QString& entry, int32_t& id)
{
    bool ok = false;
    // Reading 64 bits lets an entry such as 3000000000 be reported as out of range instead of as
    // not a number. Blank and fractional entries fail here.
    const qlonglong value = entry.trimmed().toLongLong(&ok);
    if (!ok)
        return NewIdCheck::NotANumber;
    // The counter goes one above the ID, so the largest ID leaves room for it.
    if (value < 1 || value >= std::numeric_limits<int32_t>::max())
        return NewIdCheck::OutOfRange;
    // Written before the search for duplicates, so id holds the entry on InUse too; the two
    // earlier refusals leave it untouched.
    id = static_cast<int32_t>(value);
    const size_t n =
        std::min(static_cast<size_t>(std::max<int16_t>(form.ElementCount, 0)), form.Elements.size());
    for (size_t j = 0; j < n; ++j)
        if (static_cast<int32_t>(j) != elementIndex && form.Elements[j].ID == id)
            return NewIdCheck::InUse;
    return NewIdCheck::Ok;
}

void ChangeElementId(FormDef& form, int32_t elementIndex, int32_t newId)
{
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= form.Elements.size())
        return;
    ElementDef& e = form.Elements[static_cast<size_t>(elementIndex)];
    // Kept before the overwrite, because the ID list and "zorder" are searched for the old value.
    const int32_t oldId = e.ID;
    if (oldId == newId)
        return;
    e.ID = newId;
    const int n =
        std::min<int>(form.ListCount, static_cast<int>(std::min(form.ListIDs.size(), form.ListTexts.size())));
    for (int k = 0; k < n; ++k)
        if (form.ListIDs[static_cast<size_t>(k)] == oldId)
            form.ListIDs[static_cast<size_t>(k)] = newId;
    const QString order = GetPar(form.Params, QStringLiteral("zorder"));
    // A blank order is left blank, since ZOrderOfForm then builds it from the elements' current
    // IDs.
    if (!order.trimmed().isEmpty()) {
        QStringList items = order.split(QLatin1Char(' '));
        // Whole items are compared, so changing ID 1 leaves 12 alone.
        for (QString& item : items)
            if (item == QString::number(oldId))
                item = QString::number(newId);
        SetPar(form.Params, QStringLiteral("zorder"), items.join(QLatin1Char(' ')));
    }
    // With a counter of 20, new ID 50 raises it to 51; a counter of 60 stays.
    if (form.NextElementID <= newId)
        form.NextElementID = newId + 1;
}

QString EventScriptVariables(int row, bool formSelected)
{
    // Row 4 is tested first because its answer is the same for the form and for an element.
    if (row == 4)
        return QStringLiteral("key");
    if (formSelected && row == 1)
        return QStringLiteral("is_ok cancel");
    if (formSelected && row == 2)
        return QStringLiteral("type");
    if (!formSelected && row == 0)
        return QStringLiteral("old_value");
    return QString();
}
