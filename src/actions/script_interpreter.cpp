#include "actions/action_executor.h"

#include "actions/action_hooks.h"
#include "actions/action_trace.h"
#include "actions/script_debug.h"
#include "actions/script_state.h"
#include "common/action_string.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/condition_eval.h"
#include "actions/view_batch.h"
#include "data/template_fill.h"
#include "engine/database/database_close.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_number.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <array>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The lines a level republishes for the debug view after an action ran a script of its own.
struct DebugView {
    const ScriptLines* Lines;
    int32_t Count;
    int32_t Offset;
};

void RunLevel(const ScriptLines& lines, RecordData& rec, QWidget* host, ActionContext& ctx,
              int32_t lineOffset, const DebugView* parentView);

QString Expanded(const QString& text, RecordData& rec, ActionContext& ctx)
{
    return FillTemplateText(text, rec, &ctx, true);
}

int32_t ToLongHalfEven(double v)
{
    return DoubleToLong(v);
}

bool ConditionHolds(const QString& text, RecordData& rec, ActionContext& ctx)
{
    const RuleSet conditions = ConditionsFromString(text, false);
    bool fieldsOfThisRecord = false;
    RuleEvalState state = EvalQueryConditions(conditions, rec, QStringList(), true, &ctx, fieldsOfThisRecord);
    if (state.Failed)
        return false;
    return RecordMatchesFilter(rec, state, &ctx);
}

class Level {
public:
    Level(const ScriptLines& lines, RecordData& rec, QWidget* host, ActionContext& ctx, int32_t lineOffset,
          const DebugView* parentView)
        : lines_(lines), rec_(rec), host_(host), ctx_(ctx), lineOffset_(lineOffset),
          count_(static_cast<int32_t>(lines.size()))
    {
        // Depth of every line, as GetBlockDepth gives it, in one walk.
        depths_.resize(lines.size());
        int32_t open = 0;
        for (size_t k = 0; k < lines.size(); ++k) {
            const int16_t role = GetBlockKind(lines[k]);
            if (role == 2)
                --open;
            depths_[k] = open;
            if (role == 1)
                ++open;
        }
        ActionRunCounters& c = ActionRun();
        ScriptRunState& run = ScriptRun();
        c.ScriptRunning = true;
        ++c.ScriptNesting;
        ReportEvent(QStringLiteral("Starting Script. Lines = ") + QString::number(count_),
                    QStringLiteral("debug"));
        // The views follow the script's changes once, when the outermost script ends.
        StartViewBatch();
        if (lineOffset_ == -1 || !parentView) {
            SetDebugScript(lines_, count_, 0);
            view_ = {&lines_, count_, 0};
        } else {
            run.DebugLineOffset += lineOffset_;
            view_ = {parentView->Lines, parentView->Count, run.DebugLineOffset};
        }
    }

    ~Level()
    {
        ActionRunCounters& c = ActionRun();
        ScriptRunState& run = ScriptRun();
        EndViewBatch();
        if (c.ScriptNesting == 1)
            c.ScriptRunning = false;
        if (lineOffset_ != -1)
            run.DebugLineOffset -= lineOffset_;
        run.DebugStateChanged = true;
        --c.ScriptNesting;
    }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    void Run()
    {
        ScriptRunState& run = ScriptRun();
        for (int32_t i = 0; i < count_; ++i) {
            if (run.StopScript)
                return;
            const int32_t d = depths_[static_cast<size_t>(i)];
            if (d < 0 || d + 1 >= kBranchMarkSlots) {
                run.CurScriptLine = run.DebugLineOffset + i;
                ScriptError(
                    QStringLiteral("The blocks of the script are nested too deeply or do not match."));
                return;
            }
            const ScriptLine* line = &lines_[static_cast<size_t>(i)];
            if (GetBlockKind(*line) == 3 && marks_[static_cast<size_t>(d)]) {
                i = FindBlockEnd(lines_, count_, i, false);
                if (i < 0)
                    return MissingEnd();
                marks_[static_cast<size_t>(d)] = false;
                line = &lines_[static_cast<size_t>(i)];
            }
            run.CurScriptLine = run.DebugLineOffset + i;
            bool condition = false;
            switch (line->Kind) {
            case kLineAction:
                if (!RunActionLine(*line))
                    return;
                continue;
            case kLineIf:
            case kLineElseIf:
                condition = ConditionHolds(line->ActionText, rec_, ctx_);
                break;
            case kLineAskYes:
                condition = ShowMessage(Expanded(line->ActionText, rec_, ctx_), kMsgYesNo | kMsgQuestion,
                                        QString(), true) == kMsgYes;
                break;
            case kLineGoTo:
                if (!Jump(*line, i))
                    return;
                continue;
            case kLineLoop:
                i = RunLoop(i, d);
                if (i < 0)
                    return;
                continue;
            case kLineEndPass:
                return;
            case kLineLeaveLoop:
                ActionRun().LoopBreak = true;
                return;
            default:
                continue;
            }
            if (!condition) {
                const int32_t next = FindBlockEnd(lines_, count_, i, true);
                if (next < 0)
                    return MissingEnd();
                marks_[static_cast<size_t>(d + 1)] = false;
                i = next - 1;
            } else if (line->Kind == kLineElseIf) {
                marks_[static_cast<size_t>(d)] = true;
            } else {
                marks_[static_cast<size_t>(d + 1)] = true;
            }
        }
    }

private:
    void MissingEnd() { ScriptError(QStringLiteral("A block of the script has no end line.")); }

    // False when the level ends after the line.
    bool RunActionLine(const ScriptLine& line)
    {
        ScriptRunState& run = ScriptRun();
        const bool pause = LineStops(line);
        run.DebugStateChanged = false;
        const QString result = RunAction(line.ActionText, rec_, host_, ctx_, pause, true);
        if (run.DebugStateChanged)
            SetDebugScript(*view_.Lines, view_.Count, view_.Offset);
        if (run.LeaveLevel) {
            run.LeaveLevel = false;
            return false;
        }
        // The database the script began on was closed under it (the program quit, the user
        // closed or opened a database while the script waited): its later lines would work on
        // none, or on another database with the old one's record.
        if (DatabaseClose().ReleaseCount != ActionRun().ChainReleaseCount)
            run.StopScript = true;
        if (run.StopScript)
            return false;
        const QString target = GetPar(line.Options, QStringLiteral("varname"));
        if (!target.isEmpty())
            SetVariable(ctx_, target, result);
        return true;
    }

    bool Jump(const ScriptLine& line, int32_t& i)
    {
        if (jumps_ > 1000) {
            if (ShowMessage(QStringLiteral("Too many go to jumps. Continue executing the script?"), kMsgYesNo,
                            QString()) != kMsgYes)
                return false;
            jumps_ = 0;
        }
        const QString label = line.ActionText.toLower();
        for (int32_t j = 0; j < count_; ++j) {
            const ScriptLine& l = lines_[static_cast<size_t>(j)];
            if (l.Kind == kLineLabel && l.ActionText.toLower() == label) {
                i = j;
                break;
            }
        }
        ++jumps_;
        return true;
    }

    // Runs one pass; false when the loop ends after it.
    bool Pass(const ScriptLines& body, RecordData& rec, int32_t i)
    {
        RunLevel(body, rec, host_, ctx_, i + 1, &view_);
        return !ActionRun().LoopBreak && !ScriptRun().StopScript;
    }

    void Progress(double percent)
    {
        if (vb::Timer() - started_ <= 2.0)
            return;
        StartupCalls().ShowProgress(QString::number(percent), GetText(2670, 1), false);
        progressShown_ = true;
    }

    // The index of the loop's end line, or -1 when the level ends.
    int32_t RunLoop(int32_t i, int32_t d)
    {
        int32_t j = -1;
        for (int32_t k = i + 1; k < count_; ++k)
            if (lines_[static_cast<size_t>(k)].Kind == kLineEndLoop && depths_[static_cast<size_t>(k)] == d) {
                j = k;
                break;
            }
        // Without its end line the loop line does nothing; what follows runs once in place.
        if (j < 0)
            return i;
        const ScriptLines body(lines_.begin() + i + 1, lines_.begin() + j);
        started_ = vb::Timer();
        progressShown_ = false;
        const ActionCall loop = ParseActionStr(lines_[static_cast<size_t>(i)].ActionText);
        ActionRun().LoopBreak = false;
        // The flag stays set when the loop ends: stored scripts rely on a break ending the
        // loops around this one too, after their pass, unless another loop starts first.
        if (!body.empty())
            RunLoopKind(loop, body, i);
        if (progressShown_)
            StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
        return j;
    }

    void RunLoopKind(const ActionCall& loop, const ScriptLines& body, int32_t i)
    {
        const QString& code = loop.Code;
        const auto& p = loop.Params;
        if (code == QLatin1String("for_list")) {
            const QString list = Expanded(p[1], rec_, ctx_);
            if (list.isEmpty())
                return;
            const QStringList items = list.split(kCrLf);
            for (int k = 0; k < items.size(); ++k) {
                Progress(k * 100.0 / items.size());
                SetVariable(ctx_, p[0], items[k]);
                if (!Pass(body, rec_, i))
                    return;
            }
        } else if (code == QLatin1String("for_recs")) {
            const std::vector<int32_t> ids = SplitIdList(GetSystemValue(&ctx_, p[0]));
            const auto n = static_cast<double>(ids.size());
            for (size_t k = 0; k < ids.size(); ++k) {
                if (!IsRecAvailable(ids[k]))
                    continue;
                Progress(static_cast<double>(k) * 100.0 / (n + 1));
                RecordData rec;
                neLoadZqRec(ids[k], rec, false, false);
                RecordCacheGet(rec, SplashHost());
                const bool goOn = Pass(body, rec, i);
                RecordCacheRelease(rec, false, false);
                if (!goOn)
                    return;
            }
        } else if (code == QLatin1String("for_int")) {
            const double endRead = ValD(Expanded(p[2], rec_, ctx_));
            const int32_t start = ToLongHalfEven(ValD(Expanded(p[1], rec_, ctx_)));
            const int32_t end = ToLongHalfEven(endRead);
            int32_t step = ToLongHalfEven(ValD(Expanded(p[3], rec_, ctx_)));
            if (step == 0)
                step = 1;
            for (int64_t v = start; step > 0 ? v <= end : v >= end; v += step) {
                Progress(static_cast<double>(v) * 100.0 / (std::abs(endRead) + 1));
                SetVariable(ctx_, p[0], QString::number(v));
                if (!Pass(body, rec_, i))
                    return;
            }
        } else if (code == QLatin1String("for_regexp")) {
            // The program's own bounded matcher: a pattern that backtracks without end stops
            // the loop with an error instead of the program.
            QString description;
            const int32_t error = ForEachRegExpMatch(
                Expanded(p[1], rec_, ctx_), p[2],
                [&](const QStringList& groups) {
                    const auto count = static_cast<int>(groups.size()) - 1;
                    if (count > 1) {
                        for (int k = 0; k < count; ++k)
                            SetVariable(ctx_, p[0] + QString::number(k), groups[k + 1]);
                        SetVariable(ctx_, p[0], groups.mid(1).join(kCrLf));
                    } else {
                        // Without a group the whole match stands for it.
                        SetVariable(ctx_, p[0], groups[count]);
                    }
                    return Pass(body, rec_, i);
                },
                &description);
            if (error == kRegExpBadPattern)
                return ScriptError(QStringLiteral("The pattern of the loop is not valid: ") + description);
            if (error != 0)
                return ScriptError(description);
        } else if (code == QLatin1String("for_sql")) {
            ActionHooks& h = ActionCalls();
            if (!h.OutsideConnectionOpen())
                return ScriptError(
                    QStringLiteral("Cannot execute SQL For cycle: no connection to external db."));
            QStringList values;
            QString refused;
            const QString sql = FillSqlTemplate(p[1], rec_, &ctx_, values, refused);
            if (!refused.isEmpty())
                return ScriptError(refused);
            h.RunOutsideQuery(sql, values, [&](const QStringList& names, const QStringList& row) {
                QStringList quoted;
                for (int k = 0; k < names.size() && k < row.size(); ++k) {
                    SetVariable(ctx_, p[0] + names[k], row[k]);
                    quoted << QLatin1Char('\'') + row[k] + QLatin1Char('\'');
                }
                SetVariable(ctx_, p[0], quoted.join(QStringLiteral(", ")));
                return Pass(body, rec_, i);
            });
        }
    }

    const ScriptLines& lines_;
    RecordData& rec_;
    QWidget* host_;
    ActionContext& ctx_;
    int32_t lineOffset_;
    int32_t count_;
    std::vector<int32_t> depths_;
    std::array<bool, kBranchMarkSlots> marks_{};
    int32_t jumps_ = 0;
    double started_ = 0;
    bool progressShown_ = false;
    DebugView view_{nullptr, 0, 0};
};

void RunLevel(const ScriptLines& lines, RecordData& rec, QWidget* host, ActionContext& ctx,
              int32_t lineOffset, const DebugView* parentView)
{
    Level level(lines, rec, host, ctx, lineOffset, parentView);
    level.Run();
}

}  // namespace

void RunScriptLines(const ScriptLines& lines, RecordData& record, QWidget* host, ActionContext& context,
                    int32_t lineOffset)
{
    RunLevel(lines, record, host, context, lineOffset, nullptr);
}

void RunStoredScript(const QString& scriptText, RecordData& record, QWidget* host, ActionContext& context)
{
    if (scriptText.isEmpty() || scriptText.count(QChar(5)) < 2)
        return;
    ScriptLines lines;
    if (ParseScriptText(scriptText, lines))
        RunScriptLines(lines, record, host, context, -1);
}
