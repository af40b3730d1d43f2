/*
 * Turns the stored lines of a script into the rows an editor shows, checks their structure and
 * edits the list. ScriptBlockDepths runs first, since drawing needs one depth per line and the
 * structure check and folding build on the same numbers. Render does the drawing for both the bare
 * sentence and the full row. New or edited lines take their content from a dialog answer, and the
 * list commands then work on plain indexes, with -1 as the refusal. Folding deletes nothing: it
 * writes a "hidden" value into the options of the lines, which drawing reads back to build the
 * summary of a folded block.
 */
#include "scripts/script_lines.h"

#include "actions/action_catalogue.h"
#include "actions/action_trace.h"
#include "actions/param_values.h"
#include "common/action_string.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "platform/vb/module_reset.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

// Render starts from this colour for lines with a non-zero block kind; a case in its switch may
// still replace it.
const QRgb kBlue = qRgb(0, 0, 240);

// No range check here, so callers must have tested the index before they ask.
const ScriptLine& At(const ScriptLines& lines, int32_t i)
{
    return lines[static_cast<size_t>(i)];
}

QString ConditionSentence(const QString& text)
{
    return GetText(1798, 0) + QLatin1Char(' ') + DescribeParamValue(DT_CONDITIONS, text) + QLatin1Char(' ') +
           GetText(1798, 3);
}

// The loop is stored as an action string, and its code picks the wording. An unknown code gives an
// empty sentence, which leaves the row with its icon alone.
QString LoopSentence(const QString& text)
{
    const ActionCall a = ParseActionStr(text);
    const auto& p = a.Params;
    const QString b(QLatin1Char(' '));
    if (a.Code == QLatin1String("for_regexp"))
        return GetText(4850, 0) + b + VarRef(p[0]) + QStringLiteral(" = ") + GetText(4850, 1) +
               QStringLiteral(" '") + p[1] + QStringLiteral("' ") + GetText(4850, 2) + QStringLiteral(" '") +
               p[2] + QLatin1Char('\'');
    if (a.Code == QLatin1String("for_sql"))
        return GetText(5550, 0) + b + VarRef(p[0] + QStringLiteral("...")) + QStringLiteral(" = ") +
               GetText(5550, 1) + QStringLiteral(" \"") + p[1] + QLatin1Char('"');
    if (a.Code == QLatin1String("for_list"))
        return GetText(1797, 3) + b + VarRef(p[0]) + GetText(1797, 4) + b + p[1];
    if (a.Code == QLatin1String("for_recs"))
        return GetText(1797, 5) + b + VarRef(p[0]);
    if (a.Code == QLatin1String("for_int"))
        return GetText(1797, 6) + b + VarRef(p[0]) + GetText(1797, 7) + b + p[1] + GetText(1797, 8) + b +
               p[2] + GetText(1797, 9) + b + p[3];
    return QString();
}

// The sentence of an action line and its group's icon.
QString ActionSentence(const ScriptLine& line, QString& icon)
{
    QString sentence = DescribeAction(line.ActionText);
    const ActionCall call = ParseActionStr(line.ActionText);
    const ActionDef& def = ActionCatalogue().ActionDefs[static_cast<size_t>(FindActionDef(call.Code))];
    // Actions whose catalogue code starts with "var_" keep the plain description: the icon stays
    // empty and no "variable = " is put in front, even if the options hold a varname.
    if (def.Code.left(4) == QLatin1String("var_"))
        return sentence;
    icon = ActionGroupIcon(def.Title);
    const QString var = GetPar(line.Options, QStringLiteral("varname"));
    if (!var.isEmpty())
        sentence = VarRef(var) + QStringLiteral(" = ") + sentence;
    return sentence;
}

// " {first; second...}" for an opening line whose block is folded below it; "" otherwise.
QString FoldedSummary(const ScriptLines& lines, int32_t index, const std::vector<int16_t>& depths)
{
    const auto count = static_cast<int32_t>(lines.size());
    // A summary needs a visible line directly above a hidden one. The test on the line itself also
    // stops the recursion: the hidden lines below are rendered through ScriptLineSentence, which
    // comes back here and gets an empty string for them.
    if (index >= count - 1 || !IsLineHidden(At(lines, index + 1)) || IsLineHidden(At(lines, index)))
        return QString();
    QString s = QStringLiteral(" {");
    int n = 0;
    for (int32_t j = index + 1; j < count; ++j) {
        const ScriptLine& line = At(lines, j);
        if (!IsLineHidden(line))
            break;
        // A nested condition or an else branch ends the summary with dots instead of being spelled
        // out, so a block that begins with another condition shows as " {...}".
        if (line.Kind == kLineIf || line.Kind == kLineElseIf || line.Kind == kLineElse) {
            s += QStringLiteral("...");
            break;
        }
        // Comments and end lines are passed over without using up one of the two places.
        if (line.Kind == kLineComment || line.Kind == kLineEndIf)
            continue;
        // Two sentences at most. Hidden actions A, B and C give " {A; B...}", as the third one
        // only adds the dots.
        if (n == 2) {
            s += QStringLiteral("...");
            break;
        }
        if (n > 0)
            s += QStringLiteral("; ");
        // Calls back into Render without a look, so the text comes without its leading
        // indentation.
        s += ScriptLineSentence(lines, j, depths);
        ++n;
    }
    return s + QLatin1Char('}');
}

// The sentence with its look, and the depth it is indented by.
QString Render(const ScriptLines& lines, int32_t index, const std::vector<int16_t>& depths,
               ScriptRowLook* look)
{
    const ScriptLine& line = At(lines, index);
    int32_t depth = depths[static_cast<size_t>(index)];
    QString sentence;
    QString icon;
    // Default colours, which the cases below override for comments, jumps, labels and
    // commented-out lines.
    QRgb fore = GetBlockKind(line) != 0 ? kBlue : qRgb(0, 0, 0);
    QRgb back = qRgb(255, 255, 255);
    bool folded = false;
    switch (line.Kind) {
    case kLineAction:
        sentence = ActionSentence(line, icon);
        break;
    case kLineIf:
    case kLineElseIf:
        sentence = ConditionSentence(line.ActionText);
        break;
    case kLineEndIf:
        sentence = GetText(1798, 4) + QLatin1Char(' ');
        break;
    case kLineComment:
        sentence = line.ActionText;
        fore = qRgb(0, 140, 0);
        back = qRgb(240, 240, 240);
        break;
    case kLineAskYes:
        sentence = GetText(1798, 6).replace(QStringLiteral("[*]"), line.ActionText) + QLatin1Char(' ') +
                   GetText(1798, 3);
        break;
    case kLineGoTo:
        sentence = GetText(1797, 0).replace(QStringLiteral("[*]"), line.ActionText);
        icon = QStringLiteral("goto");
        fore = qRgb(0, 150, 0);
        break;
    case kLineLabel:
        sentence = line.ActionText + QLatin1Char(':');
        icon = QStringLiteral("gotolab");
        fore = qRgb(0, 150, 0);
        break;
    case kLineLoop:
        sentence = LoopSentence(line.ActionText);
        icon = QStringLiteral("cycle1");
        break;
    case kLineEndLoop:
        sentence = GetText(1797, 1);
        icon = QStringLiteral("cycle2");
        break;
    case kLineEndPass:
        sentence = GetText(1797, 2);
        icon = QStringLiteral("delete");
        break;
    case kLineLeaveLoop:
        sentence = GetText(1797, 10);
        icon = QStringLiteral("delete");
        break;
    case kLineCommentedOut:
        // The row text saved by ToggleCommentedOut is shown as it was, because ActionText still
        // holds the raw content of the former kind.
        sentence = GetPar(line.Options, QStringLiteral("commented_text"));
        fore = qRgb(190, 190, 190);
        break;
    default:
        break;
    }
    // The summary is never empty for a folded block, since even one without sentences yields "
    // {}". That is why a non-empty summary can serve as the folded flag that underlines the row.
    if (line.Kind == kLineIf || line.Kind == kLineElseIf || line.Kind == kLineAskYes) {
        const QString summary = FoldedSummary(lines, index, depths);
        folded = !summary.isEmpty();
        sentence += summary;
    }
    // An else line has the depth of the block's body, so it is drawn one step further out to stand
    // level with the opening line. For an if at depth 0 the body and the else have depth 1, and
    // the else is drawn at 0.
    if (line.Kind == kLineElse || line.Kind == kLineElseIf) {
        sentence = GetText(1798, 5) + QLatin1Char(' ') + sentence;
        --depth;
    }
    // Depths go negative after an end without a start, and the else step can lower them further;
    // the indentation must not.
    depth = std::max<int32_t>(depth, 0);
    const QString indent(2 * depth, QLatin1Char(' '));
    // Real line breaks first become the same marker a text may already contain. The second
    // replacement then turns both into a break followed by the indentation, so continuation lines
    // stand under the first one. At depth 2 that is four blanks.
    sentence.replace(QStringLiteral("\r\n"), QStringLiteral("#RETURN#"));
    ReplaceNoCase(sentence, QStringLiteral("#RETURN#"), QStringLiteral("\r\n") + indent);
    // Without a look the caller wants the sentence alone. Its first line has no indentation then,
    // but the lines after a break keep theirs.
    if (look) {
        const QString number = QString::number(index + 1);
        // Being commented out wins over a breakpoint, so index 6 shows as "C7" even when its break
        // value is "1"; otherwise it shows as "B7" or "7".
        if (line.Kind == kLineCommentedOut) {
            look->Number = QLatin1Char('C') + number;
            look->IconIndex = GetParLong(line.Options, QStringLiteral("commented_icon"));
        } else if (GetPar(line.Options, QStringLiteral("break")) == QLatin1String("1")) {
            look->Number = QLatin1Char('B') + number;
        } else {
            look->Number = number;
        }
        look->IconKey = icon;
        look->Text = indent + sentence;
        look->Fore = fore;
        look->Back = back;
        look->Hidden = IsLineHidden(line);
        look->Underlined = folded;
    }
    return sentence;
}

// A signed count lets callers compare it with indexes such as current - 1, which can be negative.
int32_t Count(const ScriptLines& lines)
{
    return static_cast<int32_t>(lines.size());
}

// Brings a row selection into ascending order, without repeats or rows outside the script. With a
// count of 6, the rows 5, 2, 2, -1, 9 become 2, 5. The unique step needs the sort before it, as it
// drops only neighbouring repeats.
void SortUnique(std::vector<int32_t>& rows, int32_t count)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int32_t r) { return r < 0 || r >= count; }),
               rows.end());
}

}  // namespace

// A closing line (role 2) steps out before its depth is stored, and an opening line (role 1) steps
// in afterwards, so both ends of a block share a depth. An if, an action and an end if give 0, 1,
// 0. CheckScript and ToggleScriptBlock rely on this.
std::vector<int16_t> ScriptBlockDepths(const ScriptLines& lines)
{
    std::vector<int16_t> depths(lines.size());
    int32_t running = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int16_t role = GetBlockKind(lines[i]);
        if (role == 2)
            --running;
        // The running value is 32 bits wide and only the stored copy is clamped, so very deep
        // nesting does not upset the balance of the lines after it.
        depths[i] = static_cast<int16_t>(std::clamp<int32_t>(running, INT16_MIN, INT16_MAX));
        if (role == 1)
            ++running;
    }
    return depths;
}

// The value has to be read, not just looked for, because unfolding writes "0" and leaves the entry
// in the options.
bool IsLineHidden(const ScriptLine& line)
{
    return ValD(GetPar(line.Options, QStringLiteral("hidden"))) == 1;
}

// The depths must belong to this very list. A vector of another length, for example from before an
// insertion, gives an empty sentence instead of a read past its end.
QString ScriptLineSentence(const ScriptLines& lines, int32_t index, const std::vector<int16_t>& depths)
{
    if (index < 0 || index >= Count(lines) || depths.size() != lines.size())
        return QString();
    return Render(lines, index, depths, nullptr);
}

// With a bad index or depths of another length the row keeps its defaults: no number, no text,
// black on white.
ScriptRowLook DrawScriptLine(const ScriptLines& lines, int32_t index, const std::vector<int16_t>& depths)
{
    ScriptRowLook look;
    if (index >= 0 && index < Count(lines) && depths.size() == lines.size())
        Render(lines, index, depths, &look);
    return look;
}

// The checks run one after another over the whole script, so the reported fault is the first of
// the earliest failing check and not necessarily the topmost line. The fault is left untouched
// when the script passes.
bool CheckScript(const ScriptLines& lines, ScriptFault& fault)
{
    const int32_t count = Count(lines);
    // Returns false so that a check can record its fault and leave in one statement.
    const auto fail = [&fault](int32_t line, const QString& message) {
        fault.Line = line;
        fault.Message = message;
        return false;
    };
    // Labels are gathered before any goto is looked at, because a goto may jump forward to a label
    // further down. Letter case does not matter in the comparison.
    QStringList labels;
    for (const ScriptLine& line : lines)
        if (line.Kind == kLineLabel)
            labels << line.ActionText;
    for (int32_t i = 0; i < count; ++i)
        if (At(lines, i).Kind == kLineGoTo && !labels.contains(At(lines, i).ActionText, Qt::CaseInsensitive))
            return fail(i, ReplaceStar(GetText(1789, 1), At(lines, i).ActionText));
    const std::vector<int16_t> depths = ScriptBlockDepths(lines);
    int32_t elseDepth = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int16_t kind = At(lines, i).Kind;
        const int32_t depth = depths[static_cast<size_t>(i)];
        // Depth 0 means that no block is open around the else.
        if ((kind == kLineElse || kind == kLineElseIf) && depth == 0)
            return fail(i, GetText(1785, 3));
        if (kind == kLineElse && depth == elseDepth)
            return fail(i, GetText(1785, 2));
        if (kind == kLineElseIf && depth == elseDepth)
            return fail(i, GetText(1781, 5));
        if (kind == kLineElse)
            elseDepth = depth;
        else if (kind == kLineEndIf)
            elseDepth = -1;
    }
    // Each opening line must have an end of its own sort: a loop closes with an end of loop, and
    // other blocks must not.
    for (int32_t i = 0; i < count; ++i) {
        if (GetBlockKind(At(lines, i)) != 1)
            continue;
        const int32_t end = FindBlockEnd(lines, count, i, false);
        if (end < 0)
            return fail(i, GetText(1781, 1));
        const bool loop = At(lines, i).Kind == kLineLoop;
        if (loop && At(lines, end).Kind != kLineEndLoop)
            return fail(i, GetText(1781, 6));
        if (!loop && At(lines, end).Kind == kLineEndLoop)
            return fail(i, GetText(1781, 7));
    }
    // The pass above starts from opening lines, so an end without a start would escape it. Such a
    // line shows up as a negative depth: a lone end at the top gets -1.
    for (int32_t i = 0; i < count; ++i)
        if (GetBlockKind(At(lines, i)) == 2 && depths[static_cast<size_t>(i)] < 0)
            return fail(i, GetText(1781, 2));
    return true;
}

// A user function chosen from the list (a code starting with "ufun") needs no dialog, because the
// code itself already says which function to call.
LineDialog DialogForNewLine(int16_t kind, const QString& actionCode)
{
    switch (kind) {
    case kLineAction:
        return actionCode.startsWith(QLatin1String("ufun")) ? LineDialog::None : LineDialog::Action;
    case kLineIf:
    case kLineElseIf:
        return LineDialog::Conditions;
    case kLineComment:
        return LineDialog::Comment;
    case kLineAskYes:
        return LineDialog::Formula;
    case kLineGoTo:
    case kLineLabel:
        return LineDialog::Name;
    case kLineLoop:
        return LineDialog::Loop;
    default:
        return LineDialog::None;
    }
}

// The empty action code sends action lines to the action dialog, user function calls included.
// Kinds without content report NoEditor, so None is never returned here.
LineDialog DialogForEdit(int16_t kind)
{
    const LineDialog d = DialogForNewLine(kind, QString());
    return d == LineDialog::None ? LineDialog::NoEditor : d;
}

std::optional<ScriptLine> NewScriptLine(int16_t kind, const QString& actionCode, const LineAnswer& answer)
{
    ScriptLine line{kind, QString(), QString()};
    switch (DialogForNewLine(kind, actionCode)) {
    // Kinds that need no answer ignore it, even a cancelled one. For an action the digits after
    // "ufun" become the first parameter: "ufun12" builds a "ufunction" call with "12".
    case LineDialog::None:
        if (kind == kLineAction) {
            ActionCall call;
            call.Code = QStringLiteral("ufunction");
            call.Params[0] = QString::number(ClampedInt64(ValD(actionCode.mid(4))));
            line.ActionText = BuildActionStr(call);
        }
        return line;
    case LineDialog::Name:
        if (answer.Cancelled || answer.Text.trimmed().isEmpty())
            return std::nullopt;
        line.ActionText = answer.Text.trimmed();
        return line;
    case LineDialog::Action:
    case LineDialog::Loop:
        if (answer.Cancelled)
            return std::nullopt;
        line.ActionText = answer.Text;
        // Result variables are stored trimmed and in lower case. A loop passes an empty name
        // whatever the answer holds.
        SetPar(line.Options, QStringLiteral("varname"),
               kind == kLineLoop ? QString() : answer.VarName.trimmed().toLower());
        return line;
    default:
        if (answer.Cancelled)
            return std::nullopt;
        line.ActionText = answer.Text;
        return line;
    }
}

ScriptLine EditedScriptLine(const ScriptLine& line, const LineAnswer& answer)
{
    const LineDialog d = DialogForEdit(line.Kind);
    if (answer.Cancelled || d == LineDialog::NoEditor)
        return line;
    ScriptLine edited = line;
    // A blank name leaves the old one in place, whereas the dialogs below may store an empty text.
    if (d == LineDialog::Name) {
        if (!answer.Text.trimmed().isEmpty())
            edited.ActionText = answer.Text.trimmed();
        return edited;
    }
    edited.ActionText = answer.Text;
    if (d == LineDialog::Action)
        SetPar(edited.Options, QStringLiteral("varname"), answer.VarName.trimmed().toLower());
    return edited;
}

int32_t InsertScriptLine(ScriptLines& lines, int32_t current, const ScriptLine& line)
{
    // The limit is tested before anything changes, so a refused insertion leaves the script as it
    // was.
    if (Count(lines) >= kMaxScriptLines)
        return -1;
    // Clamping makes -1 insert at the top and an index past the end append. With five lines and
    // current 2, the new line gets index 3.
    const int32_t at = std::clamp<int32_t>(current + 1, 0, Count(lines));
    lines.insert(lines.begin() + at, line);
    return at;
}

// All lines go in or none do. An empty clip changes nothing but still returns the position. The
// clip has to be a separate list, since a vector cannot insert a range of itself.
int32_t PasteScriptLines(ScriptLines& lines, int32_t current, const ScriptLines& clip)
{
    if (Count(lines) + Count(clip) > kMaxScriptLines)
        return -1;
    const int32_t at = std::clamp<int32_t>(current + 1, 0, Count(lines));
    lines.insert(lines.begin() + at, clip.begin(), clip.end());
    return at;
}

ScriptLines CopyScriptLines(const ScriptLines& lines, std::vector<int32_t> rows)
{
    SortUnique(rows, Count(lines));
    ScriptLines copy;
    copy.reserve(rows.size());
    for (int32_t r : rows)
        copy.push_back(At(lines, r));
    return copy;
}

// Works from the highest row down, so that each removal leaves the indexes still to be deleted
// valid.
void DeleteScriptLines(ScriptLines& lines, std::vector<int32_t> rows)
{
    SortUnique(rows, Count(lines));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        lines.erase(lines.begin() + *it);
}

// The whole line moves, options included, so a breakpoint or hidden value travels with it.
int32_t MoveScriptLine(ScriptLines& lines, int32_t current, bool down)
{
    const int32_t target = down ? current + 1 : current - 1;
    if (current < 0 || current >= Count(lines) || target < 0 || target >= Count(lines))
        return -1;
    std::swap(lines[static_cast<size_t>(current)], lines[static_cast<size_t>(target)]);
    return target;
}

ToggleOutcome ToggleScriptBlock(ScriptLines& lines, int32_t current, bool searchDown)
{
    ToggleOutcome out;
    out.Current = current;
    const int32_t count = Count(lines);
    if (current < 0 || current >= count)
        return out;
    // Unfolding is tried first and clears the entire run of hidden lines, so inner blocks that
    // were folded separately open as well. The current line stays where it is.
    if (current < count - 1 && IsLineHidden(At(lines, current + 1))) {
        for (int32_t j = current + 1; j < count && IsLineHidden(At(lines, j)); ++j)
            SetPar(lines[static_cast<size_t>(j)].Options, QStringLiteral("hidden"), QStringLiteral("0"));
        out.Acted = true;
        return out;
    }
    // Without the downward search the current line itself must be the end if. With it, the search
    // begins at the current line and takes the first visible end if.
    int32_t end = current;
    if (searchDown)
        for (int32_t j = current; j < count; ++j)
            if (At(lines, j).Kind == kLineEndIf && !IsLineHidden(At(lines, j))) {
                end = j;
                break;
            }
    out.Current = end;
    if (At(lines, end).Kind != kLineEndIf)
        return out;
    out.Acted = true;
    const std::vector<int16_t> depths = ScriptBlockDepths(lines);
    for (int32_t s = end - 1; s >= 0; --s) {
        if (depths[static_cast<size_t>(s)] != depths[static_cast<size_t>(end)])
            continue;
        for (int32_t j = s + 1; j <= end; ++j)
            SetPar(lines[static_cast<size_t>(j)].Options, QStringLiteral("hidden"), QStringLiteral("1"));
        out.Current = s;
        return out;
    }
    // Nothing was hidden, but Acted is already set and Current points at the unmatched end if.
    out.NoBlockStart = true;
    return out;
}

// One list shared by all callers, created on the first call. The reference is to the list itself,
// so what a caller stores here is what the next one pastes.
ScriptLines& ScriptLineClipboard()
{
    static ScriptLines clip;
    return clip;
}

void ResetScriptLineClipboard()
{
    ScriptLineClipboard().clear();
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetScriptLineClipboard)

bool ToggleCommentedOut(ScriptLine& line, int32_t iconIndex, const QString& rowText)
{
    if (line.Kind == kLineComment)
        return false;
    // Only the kind has to be restored, because the text was never touched. The saved values stay
    // in the options and are overwritten the next time the line is commented out.
    if (line.Kind == kLineCommentedOut) {
        line.Kind = static_cast<int16_t>(GetParLong(line.Options, QStringLiteral("commented_tip")));
        return true;
    }
    // The kind has to be saved before it is replaced below, as nothing else records what the line
    // was.
    SetPar(line.Options, QStringLiteral("commented_tip"), QString::number(line.Kind));
    SetPar(line.Options, QStringLiteral("commented_icon"), QString::number(iconIndex));
    SetPar(line.Options, QStringLiteral("commented_text"), rowText);
    line.Kind = kLineCommentedOut;
    return true;
}

// The first menu's codes are shifted by one so that 0 can mean nothing pending: code 1 gives kind
// 0. Codes 100 to 105 give kinds 8 to 13.
std::optional<DeferredLine> PendingAddLineOf(int32_t code)
{
    if (code > 0 && code < 100)
        return DeferredLine{static_cast<int16_t>(code - 1), QStringLiteral("b")};
    if (code >= 100 && code <= 105)
        return DeferredLine{static_cast<int16_t>(8 + (code - 100)), QString()};
    return std::nullopt;
}

// The tag is an index into the code table, so "2" gives "vu". Text that is no number fails the
// conversion and is turned away with the values out of range.
std::optional<DeferredLine> PendingVarLineOf(const QString& tag)
{
    static const char* const codes[] = {"vt", "vm", "vu", "vr", "vf"};
    bool ok = false;
    const int k = tag.toInt(&ok);
    if (!ok || k < 0 || k > 4)
        return std::nullopt;
    return DeferredLine{kLineAction, QString::fromLatin1(codes[k])};
}

// The drag distance is added to the starting width: 3000 with a move from 5000 to 5200 gives 3200.
double SplitterWidth(double startWidth, double x, double startX, double windowWidth)
{
    double w = startWidth + x - startX;
    if (w < 2700)
        w = 2700;
    else if (w > windowWidth - 1000)
        w = windowWidth - 1000;
    // In a window narrower than 1000 the upper limit is itself negative: a width of 800 would give
    // -200, which becomes 0.
    return std::max(w, 0.0);
}
