#pragma once
// One run of a program: the evaluator's state, shared by the statements, the expressions and
// the built-ins.
#include "actions/vbscript/vbs_engine.h"
#include "actions/vbscript/vbs_syntax.h"
#include "actions/vbscript/vbs_value.h"
#include "platform/vb/vb_error.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct VbsArgs {
    std::vector<VbsValue> v;
    uint64_t missing = 0;  // bit k: argument k was left out
    size_t size() const { return v.size(); }
    bool Has(size_t k) const { return k < v.size() && !((missing >> k) & 1u); }
    VbsValue& operator[](size_t k) { return v[k]; }
};

// A stop of the run that On Error Resume Next does not catch: a limit was reached.
struct VbsStop {
    int number;
    QString description;
};

// An error raised by Err.Raise, with its source.
class VbsRaised : public vb::VbError {
public:
    VbsRaised(int number, const QString& description, const QString& source)
        : vb::VbError(number, description), source_(source)
    {}
    const QString& Source() const { return source_; }

private:
    QString source_;
};

struct VbsFrame {
    std::vector<VbsValue> own;
    std::vector<VbsValue*> refs;
    std::vector<std::shared_ptr<VbsArray>> kept;  // arrays whose elements were passed by reference
    std::vector<VbsValue> withObjects;
    std::shared_ptr<VbsObject> me;            // the object whose method runs
    std::vector<VbsValue>* fields = nullptr;  // its fields
    bool resumeNext = false;
    bool optionExplicit = false;
};

struct VbsErrState {
    int number = 0;
    QString description;
    QString source;
};

class VbsRun {
public:
    VbsRun(VbsEngine& engine, VbsHost& host);
    ~VbsRun();

    VbsEngine& engine;
    VbsHost& host;
    VbsLimits limits;
    VbsErrState err;
    std::shared_ptr<VbsObject> errObject;
    const VbsStmt* current = nullptr;
    std::vector<VbsFrame*> frames;
    std::vector<int> hostSlots;  // globals that hold the host's named objects for this run

    void RunProgram(const VbsProgram& program, VbsFrame& frame);
    VbsExit ExecBlock(const VbsBlock& block);
    VbsValue Eval(const VbsExpr& e);

    // Limits.
    void Step();
    void CheckString(int64_t chars);
    void CheckArray(int64_t elements);
    void CheckLength(int64_t chars) const;  // the length limit alone, cheap enough for every step
    // Bytes that objects (dictionaries, match lists) hold: they add and take back through the
    // meter, which outlives the run when they do.
    std::shared_ptr<int64_t> meter = std::make_shared<int64_t>(0);
    void Hold(int64_t bytes);
    void CheckStack();
    // The clock stops while a box waits for its answer.
    void PauseClock();
    void ResumeClock();

    // Helpers the built-ins share.
    QString SourceDefault() const { return QStringLiteral("VBScript runtime error"); }
    std::shared_ptr<VbsArray> NewArray(const std::vector<int32_t>& upper);
    void SetErr(const vb::VbError& e);
    VbsValue CallProcedure(const VbsProc& proc, const std::vector<std::unique_ptr<VbsExpr>>& args);
    VbsValue CallWithValues(const VbsProc& proc, std::vector<VbsValue>& args,
                            const std::shared_ptr<VbsObject>& me, std::vector<VbsValue>* fields);
    // A member of an object of a script Class; false when it has none that may be reached.
    bool InvokeInstance(const std::shared_ptr<VbsObject>& self, const VbsClass& cls,
                        std::vector<VbsValue>& fields, const QString& member, VbsInvoke kind,
                        std::vector<VbsValue>& args, VbsValue& result);
    std::shared_ptr<VbsObject> NewInstance(const QString& lowerName);
    VbsValue InvokeMember(const VbsValue& object, const QString& member, VbsInvoke kind, VbsArgs& args,
                          const QString& shownName);

private:
    int64_t steps_ = 0;
    int depth_ = 0;
    QElapsedTimer clock_;
    int64_t pausedMs_ = 0;
    QElapsedTimer pause_;
    int pauseDepth_ = 0;
    const char* stackLow_ = nullptr;
    int64_t sinceMeasure_ = 0;  // bytes of big values made since the run was last measured
    int64_t lastLive_ = 0;

    void Measure(int64_t adding);

    VbsExit Exec(const VbsStmt& s);
    VbsExit ExecInner(const VbsStmt& s);
    VbsValue* NameSlot(const VbsNameRef& name, const QString& shown);
    VbsValue ReadName(const VbsExpr& e);
    VbsValue CallName(const VbsExpr& e);
    VbsValue MeValue();
    void OpenFrame(const VbsProc& proc, size_t argCount, VbsFrame& f);
    VbsValue RunFrame(const VbsProc& proc, VbsFrame& f);
    VbsValue CallBuiltin(const VbsExpr& e);
    VbsValue MemberGet(const VbsExpr& e);
    VbsValue* Reference(const VbsExpr& e, VbsFrame& keeper);
    void Subscripts(const VbsArray& a, const std::vector<std::unique_ptr<VbsExpr>>& args,
                    std::vector<int32_t>& out);
    void EvalArgs(const std::vector<std::unique_ptr<VbsExpr>>& exprs, VbsArgs& args);
    void Assign(const VbsStmt& s, bool isSet);
    void Store(VbsValue& target, const VbsValue& value);
    bool Truth(const VbsValue& v);
    void ReDim(const VbsStmt& one);
    void ForLoop(const VbsStmt& s, VbsExit& out);
    void ForEachLoop(const VbsStmt& s, VbsExit& out);
    bool CaseMatches(const VbsValue& subject, const VbsCaseClause& clause);
    int64_t LiveBytes() const;
    bool Explicit() const { return frames.back()->optionExplicit; }
};

// The objects of the language itself: Err, the Dictionary, RegExp and its matches.
std::shared_ptr<VbsObject> VbsMakeErrObject(VbsRun& run);
std::shared_ptr<VbsObject> VbsCreateObject(VbsRun& run, const QString& progId);  // nullptr: 429
std::shared_ptr<VbsObject> VbsNewClass(const QString& lowerName);                // nullptr: not a class
