/*
 * Runs parsed VBScript programs by walking their statement and expression trees. The engine keeps
 * the name table and the globals from one run to the next, while a VbsRun holds what belongs to a
 * single run: the frames, the Err state, the clock and the memory estimate. Control passes from
 * Execute through Parse and Run to RunProgram, then ExecBlock, Exec and ExecInner, with Eval
 * called for expressions. Runtime errors travel as C++ exceptions: Exec may swallow a vb::VbError
 * under On Error Resume Next, a VbsStop passes through it, and Run turns whatever arrives into a
 * VbsError. Programs carry slot numbers of the engine's name table, so they must be run by the
 * engine that parsed them.
 */
#include "actions/vbscript/vbs_engine.h"

#include "actions/vbscript/vbs_run.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "startup/text_table.h"

#include <QRegularExpression>
#include <QSet>

#include <pthread.h>

#include <algorithm>
#include <new>

namespace {

struct VbsModule {
    VbsLimits limits;
};

// The function-local static is built on the first call, so the limits can be reached whatever the
// order of static initialisation.
VbsModule& Module()
{
    static VbsModule m;
    return m;
}

constexpr int64_t kBigString = 1 << 20;  // from here on a new text measures what the run holds
// Room left below the point where CheckStack gives up: with 256 KiB still free, raising the error
// and unwinding the frames can run.
constexpr size_t kStackReserve = 256 * 1024;

// Gives the lowest stack address the interpreter may use, for the calling thread and a stack that
// grows downwards. Null means the bounds could not be read, and CheckStack then tests nothing.
const char* StackLowEnd()
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0)
        return nullptr;
    void* addr = nullptr;
    size_t size = 0;
    const int rc = pthread_attr_getstack(&attr, &addr, &size);
    // Released before rc is tested, so the attribute object is freed on failure too.
    pthread_attr_destroy(&attr);
    if (rc != 0 || !addr)
        return nullptr;
    return static_cast<const char*>(addr) + kStackReserve;
}

// Estimates the memory behind a value. Arrays are walked, so one of three integers counts as four
// values: the one that refers to it and its three elements. What an object holds is not walked; it
// adds just the size of the value that points to it.
int64_t ValueBytes(const VbsValue& v, QSet<const VbsArray*>& seen)
{
    int64_t n = static_cast<int64_t>(sizeof(VbsValue));
    // A QString holds UTF-16 units of two bytes each.
    if (v.type == VbsType::String)
        n += v.s.size() * 2;
    else if (v.type == VbsType::Array && v.arr && !seen.contains(v.arr.get())) {
        // Noted before the elements are visited, so an array reachable from itself ends the
        // recursion, and one shared by several variables is counted once.
        seen.insert(v.arr.get());
        for (const VbsValue& e : v.arr->data)
            n += ValueBytes(e, seen);
    }
    return n;
}

// An object of a Class of the script; its members run as the Class's procedures.
class VbsInstance : public VbsObject, public std::enable_shared_from_this<VbsInstance> {
public:
    // Sharing ownership keeps the class alive for its objects after the global slot that named it
    // is cleared or redefined.
    explicit VbsInstance(std::shared_ptr<const VbsClass> cls) : cls_(std::move(cls)) {}
    QString TypeName() const override { return cls_->name; }
    bool Invoke(VbsRun& run, const QString& member, VbsInvoke kind, std::vector<VbsValue>& args,
                VbsValue& result) override
    {
        // Handing over an owning pointer keeps the object alive while its method runs, and lets
        // the private check compare identities. The object must therefore already be owned by a
        // shared_ptr, as NewInstance arranges.
        return run.InvokeInstance(shared_from_this(), *cls_, fields, member, kind, args, result);
    }
    // Empties the values but keeps their number, so field indexes remain in range. This is what
    // breaks reference cycles when the engine is reset.
    void Drop() override { fields.assign(fields.size(), VbsValue()); }

    // Indexed by the field number of the class member and by names of Field scope; NewInstance
    // sets the size.
    std::vector<VbsValue> fields;

private:
    std::shared_ptr<const VbsClass> cls_;
};

}  // namespace

// The reference is writable. Parse takes its nesting limit from here, while a run takes its limits
// from its host.
VbsLimits& VbsLimitsSetting()
{
    return Module().limits;
}

void ResetVbsLimits()
{
    Module().limits = VbsLimits();
}
ZYM_REGISTER_RESET(kResetActions, ResetVbsLimits);

// ---- host defaults

std::shared_ptr<VbsObject> VbsHost::NamedObject(const QString&)
{
    // Null tells NameSlot that the host has no such object, and the name is then treated as a
    // variable.
    return nullptr;
}

int VbsHost::MsgBox(const QString&, int, const QString&)
{
    // 1 is vbOK, so a script running under the default host sees the box as confirmed.
    return 1;
}

bool VbsHost::InputBox(const QString&, const QString&, const QString&, QString&)
{
    // Returns false without touching the text parameter.
    return false;
}

double VbsHost::Now()
{
    return vb::Now();
}

// ---- the run

VbsRun::VbsRun(VbsEngine& e, VbsHost& h) : engine(e), host(h), limits(h.Limits())
{
    errObject = VbsMakeErrObject(*this);
    // Time counts from here, so the time limit covers the whole life of the run and not just its
    // statements.
    clock_.start();
    // Taken from the constructing thread, which must also be the one that executes the script;
    // addresses on another stack could not be compared with it.
    stackLow_ = StackLowEnd();
}

// Puts the slots that NameSlot filled with host objects back to undefined. The next run then asks
// its own host for these names and does not meet an object of a host that may be gone.
VbsRun::~VbsRun()
{
    // The host's objects belong to this run's host only.
    for (int slot : hostSlots) {
        VbsGlobal& g = engine.GlobalAt(slot);
        g.value = VbsValue();
        g.defined = false;
        g.constant = false;
    }
}

// Counts work and enforces the step and time limits. It is called for each statement and after
// each loop pass, so a loop with an empty body is stopped as well. Throwing VbsStop and not a
// VbError keeps On Error Resume Next from swallowing the stop.
void VbsRun::Step()
{
    if (++steps_ > limits.maxSteps)
        throw VbsStop{kVbsErrStepLimit,
                      GetText(9000, 0).replace(QStringLiteral("[*]"), QString::number(limits.maxSteps))};
    // The clock is read once in 1024 steps (at 1024, 2048 and so on) to keep statements cheap.
    // Paused time is subtracted, and nothing is tested while a pause is open.
    if ((steps_ & 1023) == 0 && pauseDepth_ == 0 && clock_.elapsed() - pausedMs_ > limits.maxMilliseconds)
        throw VbsStop{kVbsErrTimeLimit,
                      GetText(9001, 0).replace(QStringLiteral("[*]"),
                                               QString::number(limits.maxMilliseconds / 1000.0))};
}

// Pauses nest, and just the outermost one is timed: Pause, Pause, Resume, Resume adds a single
// span to pausedMs_. A Pause without its Resume would leave the depth above zero and so switch the
// time limit off.
void VbsRun::PauseClock()
{
    if (pauseDepth_++ == 0)
        pause_.start();
}

void VbsRun::ResumeClock()
{
    if (--pauseDepth_ == 0)
        pausedMs_ += pause_.elapsed();
}

void VbsRun::CheckStack()
{
    // The address of a local stands in for the stack pointer. Error 28, out of stack space, is an
    // ordinary script error, unlike the stops thrown by Step.
    const char here = 0;
    if (stackLow_ && &here < stackLow_)
        VbsRaise(28);
}

// One set of seen arrays serves the whole walk, so an array held by a global and by a frame counts
// once.
int64_t VbsRun::LiveBytes() const
{
    QSet<const VbsArray*> seen;
    int64_t n = 0;
    for (const VbsGlobal& g : engine.Globals())
        n += ValueBytes(g.value, seen);
    for (const VbsFrame* f : frames) {
        for (const VbsValue& v : f->own)
            n += ValueBytes(v, seen);
        // An array locked for a ByRef element may have lost its variable since, yet the frame
        // still holds it in memory.
        for (const auto& a : f->kept)
            n += ValueBytes(VbsValue::Array(a), seen);
    }
    return n;
}

// Keeps a running estimate and does the full walk rarely. With 160 MiB live at the last walk, the
// next waits until 20 MiB more have been announced; with little live the threshold is 8 MiB. It
// comes sooner if the estimate passes the limit, because part of what was announced may have been
// freed since.
void VbsRun::Measure(int64_t adding)
{
    // Walking every value is dear: do it again only when enough has been made since.
    sinceMeasure_ += adding;
    if (sinceMeasure_ < std::max<int64_t>(kBigString * 8, lastLive_ / 8) &&
        lastLive_ + sinceMeasure_ <= limits.maxRunBytes)
        return;
    // The meter covers memory that the walk cannot see; a negative reading counts as zero, so it
    // cannot hide live values.
    lastLive_ = LiveBytes() + std::max<int64_t>(*meter, 0);
    sinceMeasure_ = 0;
    // The new amount is added on top because callers such as NewArray announce it before the
    // memory exists, where the walk cannot find it.
    if (lastLive_ + adding > limits.maxRunBytes)
        VbsRaise(vb::kErrOutOfMemory);
}

void VbsRun::CheckLength(int64_t chars) const
{
    if (chars > limits.maxStringChars)
        VbsRaise(vb::kErrOutOfMemory);
}

// Announces two bytes per character plus the value itself, after the length limit has been tested.
void VbsRun::CheckString(int64_t chars)
{
    CheckLength(chars);
    // Every text counts: many modest ones fill memory as surely as one large one.
    Measure(chars * 2 + static_cast<int64_t>(sizeof(VbsValue)));
}

void VbsRun::CheckArray(int64_t elements)
{
    // The count is tested before it is multiplied, so the byte figure is formed from a bounded
    // number.
    if (elements > limits.maxArrayElements)
        VbsRaise(vb::kErrOutOfMemory);
    const int64_t bytes = elements * static_cast<int64_t>(sizeof(VbsValue));
    // Arrays below 1 MiB are not announced here; the next full walk finds those that are still
    // alive.
    if (bytes >= kBigString)
        Measure(bytes);
}

// The amount is added before the limit is tested, so it is already on the meter when the error is
// raised.
void VbsRun::Hold(int64_t bytes)
{
    *meter += bytes;
    if (*meter > limits.maxRunBytes)
        VbsRaise(vb::kErrOutOfMemory);
}

// Bounds are inclusive and start at zero: upper bounds 2 and 3 give 3 * 4 = 12 elements. No bounds
// at all give an array without dimensions or elements.
std::shared_ptr<VbsArray> VbsRun::NewArray(const std::vector<int32_t>& upper)
{
    int64_t count = upper.empty() ? 0 : 1;
    for (int32_t u : upper) {
        // A bound of -1 is accepted and stands for a dimension without elements, which makes the
        // total zero.
        if (u < -1)
            VbsRaise(vb::kErrSubscript);
        count *= int64_t(u) + 1;
        // Tested after each dimension, so the product is stopped before further bounds can
        // multiply it up.
        if (count > limits.maxArrayElements)
            VbsRaise(vb::kErrOutOfMemory);
    }
    CheckArray(count);
    auto a = std::make_shared<VbsArray>();
    a->upper = upper;
    a->data.resize(static_cast<size_t>(count));
    return a;
}

// Copies an error into the state kept for the script. A VbsRaised brings its own source; other
// errors get the default one.
void VbsRun::SetErr(const vb::VbError& e)
{
    err.number = e.Number();
    err.description = e.Description();
    const auto* raised = dynamic_cast<const VbsRaised*>(&e);
    err.source = raised ? raised->Source() : SourceDefault();
}

// Fills the global slots first and runs the body afterwards, so that a procedure or class can be
// used above the place where the text defines it.
void VbsRun::RunProgram(const VbsProgram& program, VbsFrame& frame)
{
    for (int slot : program.declared) {
        VbsGlobal& g = engine.GlobalAt(slot);
        // A variable that already exists keeps its value, so what SetGlobal or an earlier program
        // stored survives a new declaration.
        if (!g.defined) {
            g.defined = true;
            g.value = VbsValue();
        }
    }
    for (const auto& [slot, value] : program.constants) {
        VbsGlobal& g = engine.GlobalAt(slot);
        g.defined = true;
        g.constant = true;
        g.value = value;
        g.proc.reset();
    }
    for (const auto& [slot, cls] : program.classes) {
        VbsGlobal& g = engine.GlobalAt(slot);
        g.defined = true;
        // Marked constant so that Assign refuses to overwrite the class name.
        g.constant = true;
        g.value = VbsValue();
        g.proc.reset();
        g.cls = cls;
    }
    for (const auto& [slot, proc] : program.procs) {
        VbsGlobal& g = engine.GlobalAt(slot);
        g.defined = true;
        g.constant = false;
        g.value = VbsValue();
        // Replaces a procedure of the same name from an earlier program.
        g.proc = proc;
    }
    frame.optionExplicit = program.optionExplicit;
    // Sized before the addresses are taken: refs points into own, which must not be resized while
    // the frame is in use.
    frame.own.resize(static_cast<size_t>(program.localCount));
    frame.refs.clear();
    for (VbsValue& v : frame.own)
        frame.refs.push_back(&v);
    frames.push_back(&frame);
    struct Pop {
        std::vector<VbsFrame*>& f;
        // Runs on exceptions too; otherwise frames would keep a pointer to a frame its caller is
        // about to destroy.
        ~Pop() { f.pop_back(); }
    } pop{frames};
    ExecBlock(program.body);
}

// An exit other than None ends the block at once and is handed upwards until a matching loop or
// the end of the procedure takes it.
VbsExit VbsRun::ExecBlock(const VbsBlock& block)
{
    for (const VbsStmt& s : block) {
        const VbsExit r = Exec(s);
        if (r != VbsExit::None)
            return r;
    }
    return VbsExit::None;
}

// Runs one statement and decides whether an error stays here. A swallowed error is recorded in Err
// and the statement counts as finished, so the block goes on with the next one.
VbsExit VbsRun::Exec(const VbsStmt& s)
{
    Step();
    // Remembers the statement begun last; Run takes the line and column of an error from it.
    current = &s;
    try {
        // The inner try turns a failed allocation into a script error, so that the outer handler
        // can treat it like the others.
        try {
            return ExecInner(s);
        } catch (const std::bad_alloc&) {
            VbsRaise(vb::kErrOutOfMemory);
        }
    } catch (const vb::VbError& e) {
        // By now RunFrame has popped the frames of procedures called from this statement. An error
        // in a procedure without Resume Next therefore reaches its caller's setting, and the rest
        // of that procedure is skipped.
        if (!frames.back()->resumeNext)
            throw;
        SetErr(e);
        return VbsExit::None;
    }
}

// Objects are first reduced to their default value, and Null counts as false where a plain
// conversion would have to deal with it.
bool VbsRun::Truth(const VbsValue& v0)
{
    const VbsValue v = VbsDefault(this, v0);
    if (v.type == VbsType::Null)
        return false;
    return VbsToBool(v);
}

VbsExit VbsRun::ExecInner(const VbsStmt& s)
{
    // Nested blocks recurse through here, so deep nesting uses C++ stack even without a procedure
    // call.
    CheckStack();
    switch (s.kind) {
    case VbsStmtKind::Assign:
        Assign(s, false);
        return VbsExit::None;
    case VbsStmtKind::Set:
        Assign(s, true);
        return VbsExit::None;
    case VbsStmtKind::Call: {
        const VbsExpr& e = *s.value;
        // A member used as a statement is invoked as Call, whereas Eval would ask for it as Get.
        // Its arguments are evaluated before the object expression.
        if (e.kind == VbsExprKind::Member) {
            VbsArgs args;
            EvalArgs(e.args, args);
            InvokeMember(Eval(*e.a), e.member, VbsInvoke::Call, args, e.text);
        } else {
            Eval(e);
        }
        return VbsExit::None;
    }
    case VbsStmtKind::Dim: {
        std::vector<int32_t> upper;
        for (const auto& d : s.dims)
            upper.push_back(VbsToLong(Eval(*d)));
        auto a = NewArray(upper);
        // Dim a(3) makes a fixed array, which ReDim refuses; Dim a() makes one without dimensions
        // that ReDim may size.
        a->fixed = !upper.empty();
        *NameSlot(s.target->name, s.target->text) = VbsValue::Array(a);
        return VbsExit::None;
    }
    case VbsStmtKind::ReDim:
        for (const VbsStmt& one : s.more)
            ReDim(one);
        return VbsExit::None;
    case VbsStmtKind::Erase: {
        VbsValue* p = NameSlot(s.target->name, s.target->text);
        if (p->type != VbsType::Array)
            VbsRaise(vb::kErrTypeMismatch);
        // A fixed array keeps its bounds and has its elements emptied; a dynamic one is replaced
        // by an array without dimensions.
        if (p->arr->fixed) {
            for (VbsValue& v : p->arr->data)
                v = VbsValue();
        } else {
            // Error 10: one of the elements is on loan as a ByRef argument, so the array may not
            // be taken away.
            if (p->arr->locks > 0)
                VbsRaise(10);
            *p = VbsValue::Array(std::make_shared<VbsArray>());
        }
        return VbsExit::None;
    }
    case VbsStmtKind::If:
        for (size_t k = 0; k < s.blocks.size(); ++k) {
            // Else has a block but no condition. With If, ElseIf and Else there are two conditions
            // and three blocks, and block 2 runs untested.
            if (k < s.conditions.size() && !Truth(Eval(*s.conditions[k])))
                continue;
            return ExecBlock(s.blocks[k]);
        }
        return VbsExit::None;
    case VbsStmtKind::Select: {
        // Evaluated once, so a function used as the subject is not called again for each case.
        const VbsValue subject = Eval(*s.value);
        for (const VbsCaseClause& clause : s.cases)
            if (clause.tests.empty() || CaseMatches(subject, clause))
                return ExecBlock(clause.body);
        return VbsExit::None;
    }
    case VbsStmtKind::For: {
        VbsExit out = VbsExit::None;
        ForLoop(s, out);
        return out;
    }
    case VbsStmtKind::ForEach: {
        VbsExit out = VbsExit::None;
        ForEachLoop(s, out);
        return out;
    }
    case VbsStmtKind::Do:
        for (;;) {
            // One comparison serves both forms: Until leaves when the condition is true, While
            // leaves when it is false.
            if (s.doTestFirst && Truth(Eval(*s.value)) == s.doUntil)
                return VbsExit::None;
            const VbsExit r = ExecBlock(s.blocks[0]);
            // Exit Do ends here; an exit meant for an outer loop or the procedure is passed on.
            if (r == VbsExit::Do)
                return VbsExit::None;
            if (r != VbsExit::None)
                return r;
            // The condition is null for a plain Do ... Loop, which ends by an exit or an error.
            if (!s.doTestFirst && s.value && Truth(Eval(*s.value)) == s.doUntil)
                return VbsExit::None;
            Step();
        }
    case VbsStmtKind::While:
        while (Truth(Eval(*s.value))) {
            const VbsExit r = ExecBlock(s.blocks[0]);
            if (r == VbsExit::Do)
                return VbsExit::None;
            if (r != VbsExit::None)
                return r;
            Step();
        }
        return VbsExit::None;
    case VbsStmtKind::Exit:
        return s.exit;
    case VbsStmtKind::OnErrorResumeNext:
        // The flag belongs to the frame, so it ends with the procedure that set it and does not
        // reach into the procedures called from it.
        frames.back()->resumeNext = true;
        err = VbsErrState();
        return VbsExit::None;
    case VbsStmtKind::OnErrorGoto0:
        frames.back()->resumeNext = false;
        err = VbsErrState();
        return VbsExit::None;
    case VbsStmtKind::With: {
        const VbsValue object = Eval(*s.target);
        if (object.type != VbsType::Object)
            VbsRaise(424);
        // frames holds pointers, so this reference stays valid while calls inside the block push
        // further frames.
        VbsFrame& f = *frames.back();
        f.withObjects.push_back(object);
        struct Pop {
            VbsFrame& f;
            // Removes the object on an exception or early exit too, so later statements of the
            // frame do not see a With that has ended.
            ~Pop() { f.withObjects.pop_back(); }
        } pop{f};
        return ExecBlock(s.blocks[0]);
    }
    case VbsStmtKind::Nothing:
        return VbsExit::None;
    }
    return VbsExit::None;
}

// Tries the tests of one clause in order until one fits. Kind 0 is equality, kind 1 a range, and
// the rest apply a comparison operator.
bool VbsRun::CaseMatches(const VbsValue& subject, const VbsCaseClause& clause)
{
    for (const auto& test : clause.tests) {
        const VbsValue a = Eval(*test.a);
        if (test.kind == 0) {
            if (VbsCompare(this, subject, a, false, test.a->numericLiteral) == 0)
                return true;
        } else if (test.kind == 1) {
            const VbsValue b = Eval(*test.b);
            const int lo = VbsCompare(this, subject, a, false, test.a->numericLiteral);
            const int hi = VbsCompare(this, subject, b, false, test.b->numericLiteral);
            // For Case 3 To 7 and a subject of 5, lo is positive and hi negative, so it matches.
            // The result 2 stands for no order at all and must be ruled out, since it would pass
            // lo >= 0.
            if (lo != 2 && hi != 2 && lo >= 0 && hi <= 0)
                return true;
        } else {
            const VbsValue r = VbsBinary(this, test.op, subject, a, false, test.a->numericLiteral);
            // A comparison with Null may give something other than a Boolean, which counts as no
            // match.
            if (r.type == VbsType::Boolean && r.i)
                return true;
        }
    }
    return false;
}

// Start, end and step are evaluated once, before the counter is written, so changing them in the
// body has no effect. For i = 1 To 10 Step 4 runs with 1, 5 and 9 and leaves i at 13.
void VbsRun::ForLoop(const VbsStmt& s, VbsExit& out)
{
    const VbsValue start = VbsNumeric(this, Eval(*s.value));
    const VbsValue end = VbsNumeric(this, Eval(*s.to));
    const VbsValue step = s.step ? VbsNumeric(this, Eval(*s.step)) : VbsValue::Integer(1);
    // Error 94, invalid use of Null.
    if (start.type == VbsType::Null || end.type == VbsType::Null || step.type == VbsType::Null)
        VbsRaise(94);
    // A step of zero counts as upwards; such a loop goes on until the body changes the counter or
    // leaves, or a limit stops it.
    const bool up = VbsCompare(this, step, VbsValue::Integer(0), false, false) >= 0;
    *NameSlot(s.target->name, s.target->text) = start;
    for (;;) {
        // Read from the variable on each pass, so an assignment to the counter in the body changes
        // the course of the loop.
        VbsValue* counter = NameSlot(s.target->name, s.target->text);
        const int c = VbsCompare(this, *counter, end, false, false);
        if (c == 2 || (up ? c > 0 : c < 0))
            return;
        const VbsExit r = ExecBlock(s.blocks[0]);
        if (r == VbsExit::For)
            return;
        if (r != VbsExit::None) {
            out = r;
            return;
        }
        Step();
        counter = NameSlot(s.target->name, s.target->text);
        *counter = VbsBinary(this, VbsOp::Add, *counter, step);
    }
}

void VbsRun::ForEachLoop(const VbsStmt& s, VbsExit& out)
{
    const VbsValue group = Eval(*s.value);
    std::vector<VbsValue> items;
    std::shared_ptr<VbsArray> array;
    if (group.type == VbsType::Array) {
        array = group.arr;  // kept alive: the loop may replace the variable that holds it
    } else if (group.type == VbsType::Object && group.obj) {
        // The object hands over its items before the first pass, so the loop walks this list and
        // not the live object.
        if (!group.obj->Enumerate(items))
            VbsRaise(451);
    } else {
        VbsRaise(451);
    }
    // Fixed before the first pass: elements that appear during the loop are not visited.
    const size_t count = array ? array->data.size() : items.size();
    for (size_t k = 0; k < count; ++k) {
        // The array can be reached from the body, so its size is tested again before the element
        // is read.
        if (array && k >= array->data.size())
            return;
        Store(*NameSlot(s.target->name, s.target->text), array ? array->data[k] : items[k]);
        const VbsExit r = ExecBlock(s.blocks[0]);
        if (r == VbsExit::For)
            return;
        if (r != VbsExit::None) {
            out = r;
            return;
        }
        Step();
    }
}

// Builds a new array and puts it in the variable. The bounds are evaluated before the slot is
// looked up, because evaluating them can run script code that changes the variable.
void VbsRun::ReDim(const VbsStmt& one)
{
    std::vector<int32_t> upper;
    for (const auto& d : one.dims)
        upper.push_back(VbsToLong(Eval(*d)));
    VbsValue* p = NameSlot(one.target->name, one.target->text);
    if (p->type == VbsType::Array) {
        // Error 10 for arrays declared with bounds, and for those with an element on loan as a
        // ByRef argument.
        if (p->arr->fixed || p->arr->locks > 0)
            VbsRaise(10);
    }
    auto fresh = NewArray(upper);
    if (one.preserve && p->type == VbsType::Array && !p->arr->upper.empty()) {
        const VbsArray& old = *p->arr;
        if (old.upper.size() != upper.size())
            VbsRaise(vb::kErrSubscript);
        // With Preserve just the last bound may change, and the number of dimensions must stay the
        // same.
        for (size_t k = 0; k + 1 < upper.size(); ++k)
            if (old.upper[k] != upper[k])
                VbsRaise(vb::kErrSubscript);
        const size_t keep = std::min(old.data.size(), fresh->data.size());
        // A flat copy is enough because the first dimension varies fastest in data. Going from
        // bounds (1, 2) to (1, 4) keeps the first 6 of 10 elements at their old subscripts, and
        // the rest stay empty.
        std::copy(old.data.begin(), old.data.begin() + static_cast<std::ptrdiff_t>(keep),
                  fresh->data.begin());
    }
    *p = VbsValue::Array(fresh);
}

// Finds where a name is stored in the top frame, the object's fields or the globals, and may
// define a global on the way. Callers look the name up again after running script code instead of
// relying on an earlier address.
VbsValue* VbsRun::NameSlot(const VbsNameRef& n, const QString& shown)
{
    VbsFrame& f = *frames.back();
    if (n.scope == VbsScope::Local)
        return f.refs[static_cast<size_t>(n.local)];
    if (n.scope == VbsScope::Field) {
        // Error 91 if the frame runs without an object, or the object has no such field.
        if (!f.fields || static_cast<size_t>(n.local) >= f.fields->size())
            VbsRaise(91);
        return &(*f.fields)[static_cast<size_t>(n.local)];
    }
    if (n.scope == VbsScope::Method)
        VbsRaise(501);
    VbsGlobal& g = engine.GlobalAt(n.global);
    // The host is asked when the slot is still undefined, so a global the script declares hides a
    // host object of the same name. An object found is marked constant and noted in hostSlots for
    // the destructor.
    if (!g.defined) {
        if (auto object = host.NamedObject(engine.Names().names[static_cast<size_t>(n.global)])) {
            g.value = VbsValue::Object(std::move(object));
            g.defined = true;
            g.constant = true;
            hostSlots.push_back(n.global);
            return &g.value;
        }
    }
    // Whether such a name means the global or the local is settled at each access: the global wins
    // as soon as it is defined.
    if (n.scope == VbsScope::Either) {
        if (g.defined)
            return &g.value;
        if (f.optionExplicit && !n.declared)
            VbsRaise(500, VbsErrorText(500) + QStringLiteral(": '") + shown + QLatin1Char('\''));
        return f.refs[static_cast<size_t>(n.local)];
    }
    if (!g.defined) {
        if (f.optionExplicit)
            VbsRaise(500, VbsErrorText(500) + QStringLiteral(": '") + shown + QLatin1Char('\''));
        // Without Option Explicit, the first use brings the variable into being, even when it is a
        // read.
        g.defined = true;
    }
    return &g.value;
}

static bool IsGlobalScope(const VbsNameRef& n)
{
    return n.scope == VbsScope::Global || n.scope == VbsScope::Either;
}

// Returns the slot if the name stands for a procedure at this moment, else null. Callers ask this
// before NameSlot, which would give the slot's value and not the call.
static VbsGlobal* ProcOf(VbsEngine& engine, const VbsNameRef& n)
{
    if (n.scope != VbsScope::Global && n.scope != VbsScope::Either)
        return nullptr;
    VbsGlobal& g = engine.GlobalAt(n.global);
    return g.proc ? &g : nullptr;
}

VbsValue VbsRun::MeValue()
{
    VbsFrame& f = *frames.back();
    if (!f.me)
        VbsRaise(424);
    return VbsValue::Object(f.me);
}

// A bare name may be a call: x = Foo runs Foo without arguments if Foo is a procedure or a method
// of the current object.
VbsValue VbsRun::ReadName(const VbsExpr& e)
{
    if (e.name.scope == VbsScope::Method) {
        VbsArgs none;
        return InvokeMember(MeValue(), e.member, VbsInvoke::Call, none, e.text);
    }
    if (VbsGlobal* g = ProcOf(engine, e.name)) {
        static const std::vector<std::unique_ptr<VbsExpr>> none;
        return CallProcedure(*g->proc, none);
    }
    return *NameSlot(e.name, e.text);
}

// Evaluates and checks the subscripts, so callers can use the offset without testing it again.
void VbsRun::Subscripts(const VbsArray& a, const std::vector<std::unique_ptr<VbsExpr>>& args,
                        std::vector<int32_t>& out)
{
    out.clear();
    for (const auto& x : args) {
        if (x->kind == VbsExprKind::Missing)
            VbsRaise(vb::kErrSubscript);
        out.push_back(VbsToLong(Eval(*x)));
    }
    // Tested after the last subscript has been evaluated, since evaluating them may run code that
    // alters the array.
    if (out.size() != a.upper.size() || a.Offset(out) < 0)
        VbsRaise(vb::kErrSubscript);
}

// Evaluates arguments from left to right. A left-out one gets an empty value, so later ones keep
// their position, and a bit in missing: f(a, , c) gives three values and missing = 2. Positions
// from 64 on have no bit.
void VbsRun::EvalArgs(const std::vector<std::unique_ptr<VbsExpr>>& exprs, VbsArgs& args)
{
    args.v.reserve(exprs.size());
    for (size_t k = 0; k < exprs.size(); ++k) {
        if (exprs[k]->kind == VbsExprKind::Missing) {
            args.v.emplace_back();
            if (k < 64)
                args.missing |= uint64_t(1) << k;
            continue;
        }
        args.v.push_back(Eval(*exprs[k]));
    }
}

// Name(...) can be a procedure call, an array element or the default member of an object, and
// which one is decided by what the name holds now.
VbsValue VbsRun::CallName(const VbsExpr& e)
{
    if (e.name.scope == VbsScope::Method) {
        VbsArgs args;
        EvalArgs(e.args, args);
        return InvokeMember(MeValue(), e.member, VbsInvoke::Call, args, e.text);
    }
    if (VbsGlobal* g = ProcOf(engine, e.name))
        return CallProcedure(*g->proc, e.args);
    VbsValue* p = NameSlot(e.name, e.text);
    if (p->type == VbsType::Array) {
        std::vector<int32_t> sub;
        // Keeps the array alive while the subscripts are evaluated, as they may assign to the
        // variable that held it. The object below is copied for the same reason.
        const std::shared_ptr<VbsArray> a = p->arr;
        Subscripts(*a, e.args, sub);
        return a->data[static_cast<size_t>(a->Offset(sub))];
    }
    if (p->type == VbsType::Object) {
        const VbsValue object = *p;
        VbsArgs args;
        EvalArgs(e.args, args);
        return InvokeMember(object, QString(), VbsInvoke::Get, args, e.text);
    }
    if (e.args.empty())
        return *p;
    VbsRaise(vb::kErrTypeMismatch, VbsErrorText(13) + QStringLiteral(": '") + e.text + QLatin1Char('\''));
}

// The common way into objects. A value that is no object gives 424, Nothing gives 91, and a member
// the object does not answer gives 438. Objects receive just the values, so a left-out argument
// reaches them as an empty value.
VbsValue VbsRun::InvokeMember(const VbsValue& object, const QString& member, VbsInvoke kind, VbsArgs& args,
                              const QString& shownName)
{
    if (object.type != VbsType::Object)
        VbsRaise(424, VbsErrorText(424) + QStringLiteral(": '") + shownName + QLatin1Char('\''));
    if (!object.obj)
        VbsRaise(91);
    VbsValue result;
    if (!object.obj->Invoke(*this, member, kind, args.v, result))
        VbsRaise(438, VbsErrorText(438) + QStringLiteral(": '") + (member.isEmpty() ? shownName : member) +
                          QLatin1Char('\''));
    // Texts from objects are announced whatever their length, while builtin results are announced
    // from 1 MiB characters on.
    if (result.type == VbsType::String)
        CheckString(result.s.size());
    return result;
}

VbsValue VbsRun::MemberGet(const VbsExpr& e)
{
    const VbsValue object = Eval(*e.a);
    VbsArgs args;
    EvalArgs(e.args, args);
    return InvokeMember(object, e.member, VbsInvoke::Get, args, e.text);
}

VbsValue VbsRun::CallBuiltin(const VbsExpr& e)
{
    const VbsBuiltin& b = VbsBuiltinAt(e.builtin);
    const int n = static_cast<int>(e.args.size());
    if (n < b.minArgs || n > b.maxArgs)
        VbsRaise(450, VbsErrorText(450) + QStringLiteral(": '") + e.text + QLatin1Char('\''));
    VbsArgs args;
    EvalArgs(e.args, args);
    // The count includes left-out arguments, so a call such as Mid(, 1) passes the first test and
    // is caught here.
    for (int k = 0; k < b.minArgs; ++k)
        if (!args.Has(static_cast<size_t>(k)))
            VbsRaise(450, VbsErrorText(450) + QStringLiteral(": '") + e.text + QLatin1Char('\''));
    VbsValue r = b.fn(*this, args);
    if (r.type == VbsType::String && r.s.size() >= kBigString)
        CheckString(r.s.size());
    return r;
}

// Finds the address to pass for a ByRef parameter. Null means the argument has none that may be
// changed, and the caller then passes a copy of the value.
VbsValue* VbsRun::Reference(const VbsExpr& e, VbsFrame& keeper)
{
    if (e.kind == VbsExprKind::Name) {
        if (ProcOf(engine, e.name) || e.name.illegalTarget || e.name.scope == VbsScope::Method)
            return nullptr;
        VbsValue* p = NameSlot(e.name, e.text);
        // Constants, classes and host objects go by value, so the called procedure cannot
        // overwrite them.
        if (IsGlobalScope(e.name) && engine.GlobalAt(e.name.global).constant)
            return nullptr;
        return p;
    }
    if (e.kind == VbsExprKind::Call && !ProcOf(engine, e.name) && e.name.scope != VbsScope::Method) {
        VbsValue* p = NameSlot(e.name, e.text);
        if (p->type != VbsType::Array)
            return nullptr;
        std::shared_ptr<VbsArray> a = p->arr;
        std::vector<int32_t> sub;
        Subscripts(*a, e.args, sub);
        // The lock makes ReDim and Erase refuse while the address is in use, and kept holds the
        // array itself alive. It is taken after the subscripts have passed, since an error there
        // must leave no lock behind; CallProcedure releases it.
        ++a->locks;
        keeper.kept.push_back(a);
        return &a->data[static_cast<size_t>(a->Offset(sub))];
    }
    return nullptr;
}

// Prepares the slots of a call: 0 is the result and the parameters start at 1, so localCount must
// cover both. The refs first point at the frame's own slots, and CallProcedure may redirect some
// to the caller's variables.
void VbsRun::OpenFrame(const VbsProc& proc, size_t argCount, VbsFrame& f)
{
    if (argCount != proc.byVal.size())
        VbsRaise(450, VbsErrorText(450) + QStringLiteral(": '") + proc.name + QLatin1Char('\''));
    if (depth_ >= limits.maxCallDepth)
        VbsRaise(28);
    CheckStack();
    f.own.resize(static_cast<size_t>(proc.localCount));
    f.refs.resize(static_cast<size_t>(proc.localCount));
    for (size_t k = 0; k < f.own.size(); ++k)
        f.refs[k] = &f.own[k];
}

// Calls a procedure from script code. For P(a, ByVal b) called with x and y, refs[1] points at the
// caller's x and own[2] receives a copy of y. The new frame is not pushed until RunFrame, so the
// arguments still resolve their names in the caller.
VbsValue VbsRun::CallProcedure(const VbsProc& proc, const std::vector<std::unique_ptr<VbsExpr>>& args)
{
    VbsFrame f;
    OpenFrame(proc, args.size(), f);
    struct Unlock {
        VbsFrame& f;
        ~Unlock()
        {
            // Runs as well when a later argument or the body raises; otherwise the arrays would
            // stay locked after the call. It is destroyed before f, so kept still exists.
            for (auto& a : f.kept)
                --a->locks;
        }
    } unlock{f};
    for (size_t k = 0; k < args.size(); ++k) {
        const VbsExpr& a = *args[k];
        if (a.kind == VbsExprKind::Missing)
            VbsRaise(450, VbsErrorText(450) + QStringLiteral(": '") + proc.name + QLatin1Char('\''));
        VbsValue* ref = proc.byVal[k] ? nullptr : Reference(a, f);
        if (ref)
            f.refs[k + 1] = ref;
        else
            Store(f.own[k + 1], Eval(a));
    }
    return RunFrame(proc, f);
}

// Calls a procedure with ready values, as objects do. The parameters are copies, so changes to
// them do not come back in args. The frame also gets the object and its fields, which Me and Field
// names need.
VbsValue VbsRun::CallWithValues(const VbsProc& proc, std::vector<VbsValue>& args,
                                const std::shared_ptr<VbsObject>& me, std::vector<VbsValue>* fields)
{
    VbsFrame f;
    OpenFrame(proc, args.size(), f);
    for (size_t k = 0; k < args.size(); ++k)
        Store(f.own[k + 1], args[k]);
    f.me = me;
    f.fields = fields;
    return RunFrame(proc, f);
}

VbsValue VbsRun::RunFrame(const VbsProc& proc, VbsFrame& f)
{
    for (const auto& [slot, value] : proc.constants)
        f.own[static_cast<size_t>(slot)] = value;
    f.optionExplicit = proc.optionExplicit;
    frames.push_back(&f);
    ++depth_;
    struct Pop {
        VbsRun& r;
        ~Pop()
        {
            r.frames.pop_back();
            --r.depth_;
        }
    } pop{*this};
    // The exit value is dropped: Exit Sub or Exit Function has done its work once the body
    // returns.
    ExecBlock(proc.body);
    // Slot 0 is the result; it stays empty if the body assigns nothing to it.
    return std::move(f.own[0]);
}

// Creates an object of a class the script defines; the name must already be in lower case. Null
// means there is no such class, and Eval turns that into error 506.
std::shared_ptr<VbsObject> VbsRun::NewInstance(const QString& lowerName)
{
    auto it = engine.Names().index.find(lowerName);
    if (it == engine.Names().index.end())
        return nullptr;
    const std::shared_ptr<const VbsClass> cls = engine.GlobalAt(it->second).cls;
    if (!cls)
        return nullptr;
    auto object = std::make_shared<VbsInstance>(cls);
    object->fields.resize(cls->fieldDims.size());
    for (size_t k = 0; k < cls->fieldDims.size(); ++k)
        if (!cls->fieldDims[k].empty()) {
            auto a = NewArray(cls->fieldDims[k]);
            a->fixed = true;
            object->fields[k] = VbsValue::Array(a);
        }
    // Tracked before the initialiser runs, so that Reset can empty the object even if the
    // initialiser stores it somewhere and then raises.
    engine.Track(object);
    auto init = cls->members.find(QStringLiteral("class_initialize"));
    if (init != cls->members.end() && init->second.get) {
        std::vector<VbsValue> none;
        CallWithValues(*init->second.get, none, object, &object->fields);
    }
    return object;
}

// Answers a member access on a script object: a field is read or written directly, a procedure is
// run with the object as Me. Returning false makes InvokeMember raise 438.
bool VbsRun::InvokeInstance(const std::shared_ptr<VbsObject>& self, const VbsClass& cls,
                            std::vector<VbsValue>& fields, const QString& member, VbsInvoke kind,
                            std::vector<VbsValue>& args, VbsValue& result)
{
    const QString name = member.isEmpty() ? cls.defaultMember : member;
    auto it = cls.members.find(name);
    if (name.isEmpty() || it == cls.members.end())
        return false;
    const VbsClass::Member& m = it->second;
    // Private members answer only the object's own methods.
    if (!m.isPublic && frames.back()->me != self)
        return false;
    const bool assign = kind == VbsInvoke::Let || kind == VbsInvoke::Set;
    if (m.field >= 0) {
        if (static_cast<size_t>(m.field) >= fields.size())
            VbsRaise(91);
        VbsValue& f = fields[static_cast<size_t>(m.field)];
        if (assign) {
            // A single argument is the new value. With more, the last is the value and those
            // before it are subscripts: o.grid(1, 2) = 5 arrives as 1, 2, 5.
            if (args.size() == 1) {
                Store(f, args[0]);
                return true;
            }
            if (f.type != VbsType::Array)
                VbsRaise(450);
            std::vector<int32_t> sub;
            for (size_t k = 0; k + 1 < args.size(); ++k)
                sub.push_back(VbsToLong(args[k]));
            const int64_t at = f.arr->Offset(sub);
            if (at < 0)
                VbsRaise(vb::kErrSubscript);
            Store(f.arr->data[static_cast<size_t>(at)], args.back());
            return true;
        }
        if (args.empty()) {
            result = f;
            return true;
        }
        if (f.type == VbsType::Array) {
            std::vector<int32_t> sub;
            for (const VbsValue& a : args)
                sub.push_back(VbsToLong(a));
            const int64_t at = f.arr->Offset(sub);
            if (at < 0)
                VbsRaise(vb::kErrSubscript);
            result = f.arr->data[static_cast<size_t>(at)];
            return true;
        }
        VbsArgs more;
        more.v = args;
        // The field is no array, so the arguments go to the default member of the object it holds;
        // a plain value raises 424 there.
        result = InvokeMember(f, QString(), VbsInvoke::Get, more, name);
        return true;
    }
    const VbsProc* proc = kind == VbsInvoke::Let   ? m.let.get()
                          : kind == VbsInvoke::Set ? (m.set ? m.set.get() : m.let.get())
                                                   : m.get.get();
    if (!proc)
        return false;
    result = CallWithValues(*proc, args, self, &fields);
    return true;
}

// Gives arrays their value semantics. One that somebody else also holds is cloned, so a later
// change to either side does not show in the other; one held by this value alone, such as a fresh
// function result, is taken over without a copy.
void VbsRun::Store(VbsValue& target, const VbsValue& value)
{
    if (value.type == VbsType::Array && value.arr && value.arr.use_count() > 1) {
        CheckArray(static_cast<int64_t>(value.arr->data.size()));
        target = VbsValue::Array(value.arr->Clone());
        // The copy may be resized by ReDim even if the original was declared with bounds.
        target.arr->fixed = false;
        return;
    }
    target = value;
}

// Evaluates the right side before the subscripts or object of the target, then stores according to
// the kind of target.
void VbsRun::Assign(const VbsStmt& s, bool isSet)
{
    const VbsExpr& t = *s.target;
    const VbsExpr& rhs = *s.value;
    if (t.kind == VbsExprKind::Literal || t.kind == VbsExprKind::Builtin || t.name.illegalTarget)
        VbsRaise(501);
    // s = s & x appends in place, so that building a text is linear.
    if (!isSet && t.kind == VbsExprKind::Name && rhs.kind == VbsExprKind::Binary && rhs.op == VbsOp::Concat &&
        rhs.a->kind == VbsExprKind::Name && rhs.a->name.scope == t.name.scope &&
        rhs.a->name.local == t.name.local && rhs.a->name.global == t.name.global && !ProcOf(engine, t.name) &&
        t.name.scope != VbsScope::Method) {
        VbsValue* p = NameSlot(t.name, t.text);
        if (p->type == VbsType::String) {
            const VbsValue right = VbsDefault(this, Eval(*rhs.b));
            // Looked up and tested again because evaluating the right operand may have run code
            // that gave the variable another value or type.
            p = NameSlot(t.name, t.text);
            if (p->type == VbsType::String) {
                const QString add = right.type == VbsType::Null ? QString() : VbsToString(right);
                const int64_t total = int64_t(p->s.size()) + add.size();
                CheckLength(total);
                // The length limit sees the whole text but just the growth is announced: adding 10
                // characters to 1,000,000 checks 1,000,010 and measures 20 bytes.
                Measure(add.size() * 2);
                p->s.append(add);
                return;
            }
            Store(*p, VbsBinary(this, VbsOp::Concat, *p, right));
            return;
        }
    }
    VbsValue value = Eval(rhs);
    if (isSet) {
        if (value.type != VbsType::Object)
            VbsRaise(424);
    } else if (value.type == VbsType::Object) {
        // Without Set, the object's default value is stored and not the object.
        value = VbsDefault(this, value);
    }
    if (value.type == VbsType::String)
        CheckString(value.s.size());
    switch (t.kind) {
    case VbsExprKind::Name: {
        // The name is a property of the current object, so the assignment runs through its Let or
        // Set.
        if (t.name.scope == VbsScope::Method) {
            VbsArgs args;
            args.v.push_back(value);
            InvokeMember(MeValue(), t.member, isSet ? VbsInvoke::Set : VbsInvoke::Let, args, t.text);
            return;
        }
        if (ProcOf(engine, t.name))
            VbsRaise(501);
        VbsValue* p = NameSlot(t.name, t.text);
        if (IsGlobalScope(t.name) && engine.GlobalAt(t.name.global).constant &&
            (t.name.scope == VbsScope::Global || engine.GlobalAt(t.name.global).defined))
            VbsRaise(501);
        Store(*p, value);
        return;
    }
    case VbsExprKind::Call: {
        if (t.name.scope == VbsScope::Method) {
            VbsArgs args;
            EvalArgs(t.args, args);
            args.v.push_back(value);
            InvokeMember(MeValue(), t.member, isSet ? VbsInvoke::Set : VbsInvoke::Let, args, t.text);
            return;
        }
        if (ProcOf(engine, t.name))
            VbsRaise(501);
        VbsValue* p = NameSlot(t.name, t.text);
        if (p->type == VbsType::Array) {
            const std::shared_ptr<VbsArray> a = p->arr;
            std::vector<int32_t> sub;
            Subscripts(*a, t.args, sub);
            Store(a->data[static_cast<size_t>(a->Offset(sub))], value);
            return;
        }
        if (p->type == VbsType::Object) {
            const VbsValue object = *p;
            VbsArgs args;
            EvalArgs(t.args, args);
            // The new value goes last, after the subscripts, where InvokeInstance expects it.
            args.v.push_back(value);
            InvokeMember(object, QString(), isSet ? VbsInvoke::Set : VbsInvoke::Let, args, t.text);
            return;
        }
        VbsRaise(vb::kErrTypeMismatch, VbsErrorText(13) + QStringLiteral(": '") + t.text + QLatin1Char('\''));
    }
    case VbsExprKind::Member: {
        const VbsValue object = Eval(*t.a);
        VbsArgs args;
        EvalArgs(t.args, args);
        args.v.push_back(value);
        InvokeMember(object, t.member, isSet ? VbsInvoke::Set : VbsInvoke::Let, args, t.text);
        return;
    }
    default:
        VbsRaise(501);
    }
}

VbsValue VbsRun::Eval(const VbsExpr& e)
{
    switch (e.kind) {
    case VbsExprKind::Literal:
        return e.value;
    // Parentheses make the argument an expression without an address, so Reference returns null
    // and a ByRef parameter receives a copy.
    case VbsExprKind::Paren:
        return Eval(*e.a);
    case VbsExprKind::Name:
        return ReadName(e);
    case VbsExprKind::Call:
        CheckStack();
        return CallName(e);
    case VbsExprKind::Member:
        CheckStack();
        return MemberGet(e);
    case VbsExprKind::Builtin:
        CheckStack();
        return CallBuiltin(e);
    case VbsExprKind::Binary: {
        CheckStack();
        // Both operands are evaluated, left first, whatever the operator: And and Or do not stop
        // after the left side.
        const VbsValue a = Eval(*e.a);
        const VbsValue b = Eval(*e.b);
        if (e.op == VbsOp::Concat || e.op == VbsOp::Add) {
            const int64_t la = a.type == VbsType::String ? a.s.size() : 0;
            const int64_t lb = b.type == VbsType::String ? b.s.size() : 0;
            // Tested before the joined text is built, so an oversized one is refused without being
            // allocated.
            if (la + lb >= kBigString)
                CheckString(la + lb);
        }
        return VbsBinary(this, e.op, a, b, e.a->numericLiteral, e.b->numericLiteral);
    }
    case VbsExprKind::Unary:
        CheckStack();
        return VbsUnary(this, e.op, Eval(*e.a));
    case VbsExprKind::Missing:
        VbsRaise(450);
    case VbsExprKind::New: {
        // Builtin classes are tried first, so a script class of the same name is not reached
        // through New.
        auto object = VbsNewClass(e.member);
        if (!object)
            object = NewInstance(e.member);
        if (!object)
            VbsRaise(506, QStringLiteral("Class not defined: '") + e.text + QLatin1Char('\''));
        return VbsValue::Object(std::move(object));
    }
    case VbsExprKind::Me:
        return MeValue();
    case VbsExprKind::WithObject: {
        VbsFrame& f = *frames.back();
        if (f.withObjects.empty())
            VbsRaise(424);
        // The innermost With of the current procedure; the With blocks of its caller are out of
        // reach.
        return f.withObjects.back();
    }
    }
    return VbsValue();
}

// ---- the engine

VbsEngine::VbsEngine() = default;

// Cycles of shared pointers do not free themselves, so Reset has to empty the containers.
VbsEngine::~VbsEngine()
{
    Reset();
}

// Remembers containers weakly, so tracking does not keep them alive. Expired entries are removed
// when the list reaches pruneAt_, which then moves to twice the survivors: 100 left means the next
// cleaning at 200. This keeps the cost per added container low.
void VbsEngine::Track(const std::shared_ptr<VbsObject>& container)
{
    if (containers_.size() >= pruneAt_) {
        std::erase_if(containers_, [](const std::weak_ptr<VbsObject>& w) { return w.expired(); });
        pruneAt_ = std::max<size_t>(64, containers_.size() * 2);
    }
    containers_.push_back(container);
}

VbsGlobal& VbsEngine::GlobalAt(int slot)
{
    if (slot < 0)
        VbsRaise(51);  // a name the parser did not give a slot: never a reason to grow without end
    // Slots are made on demand, because parsing can hand out numbers beyond the present end.
    while (globals_.size() <= static_cast<size_t>(slot))
        globals_.emplace_back();
    return globals_[static_cast<size_t>(slot)];
}

// Forgets names and globals together. Programs parsed earlier carry slot numbers of the old table
// and must be parsed again.
void VbsEngine::Reset()
{
    names_ = VbsGlobalNames();
    globals_.clear();
    // A dictionary that holds itself, or two that hold each other, would outlive everything.
    std::vector<std::weak_ptr<VbsObject>> containers;
    // Moved to a local list first, so that objects released during the loop meet an empty list and
    // not one being walked.
    containers.swap(containers_);
    for (const auto& w : containers)
        if (auto object = w.lock())
            object->Drop();
}

// Parses against the engine's own name table, which grows with each text, so a name has the same
// slot in the programs parsed since the last Reset.
VbsError VbsEngine::Parse(const QString& text, std::shared_ptr<const VbsProgram>& program)
{
    VbsError error;
    auto p = std::make_shared<VbsProgram>();
    VbsSyntaxError syntax;
    VbsParseLimits limits;
    limits.maxNesting = VbsLimitsSetting().maxNesting;
    try {
        if (!VbsParseProgram(text, names_, limits, *p, syntax)) {
            error.number = syntax.number;
            error.description = syntax.description;
            error.line = syntax.line;
            error.column = syntax.column;
            error.source = QStringLiteral("VBScript compilation error");
            error.syntax = true;
            program.reset();
            return error;
        }
    } catch (const std::bad_alloc&) {
        error.number = vb::kErrOutOfMemory;
        error.description = VbsErrorText(vb::kErrOutOfMemory);
        error.source = QStringLiteral("VBScript compilation error");
        error.syntax = true;
        return error;
    }
    program = std::move(p);
    return error;
}

VbsError VbsEngine::Run(const std::shared_ptr<const VbsProgram>& program, VbsHost& host)
{
    VbsError error;
    // No program counts as success with nothing to do.
    if (!program)
        return error;
    VbsRun run(*this, host);
    VbsFrame global;
    auto place = [&] {
        // Null if the failure came before the first statement; the error then carries no position.
        if (run.current) {
            error.line = run.current->line;
            error.column = run.current->column;
        }
    };
    try {
        run.RunProgram(*program, global);
    } catch (const VbsRaised& e) {
        // VbsRaised derives from vb::VbError, so it has to be caught first or its own source would
        // be lost.
        error.number = e.Number();
        error.description = e.Description();
        error.source = e.Source();
        place();
    } catch (const vb::VbError& e) {
        error.number = e.Number();
        error.description = e.Description();
        error.source = run.SourceDefault();
        place();
    } catch (const VbsStop& stop) {
        error.number = stop.number;
        error.description = stop.description;
        error.source = run.SourceDefault();
        place();
    } catch (const std::bad_alloc&) {
        error.number = vb::kErrOutOfMemory;
        error.description = VbsErrorText(vb::kErrOutOfMemory);
        error.source = run.SourceDefault();
        place();
    }
    return error;
}

VbsError VbsEngine::Execute(const QString& text, VbsHost& host)
{
    std::shared_ptr<const VbsProgram> program;
    VbsError error = Parse(text, program);
    if (!error.Ok())
        return error;
    return Run(program, host);
}

// Accepts a name if a script could use it as a variable: the right shape, and neither reserved nor
// taken by a builtin function or constant.
bool VbsEngine::IsBindableName(const QString& name)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!shape.match(name).hasMatch())
        return false;
    const QString lower = name.toLower();
    VbsValue unused;
    return !VbsIsReserved(lower) && VbsFindBuiltin(lower) < 0 && !VbsFindConstant(lower, unused);
}

// Names are stored in lower case because VBScript ignores case. The value replaces a procedure or
// constant of that name and stays until it is overwritten or the engine is reset.
void VbsEngine::SetGlobal(const QString& name, const VbsValue& value)
{
    VbsGlobal& g = GlobalAt(names_.Slot(name.toLower()));
    g.value = value;
    g.defined = true;
    g.constant = false;
    g.proc.reset();
}

// Looks a global up without creating it. A name can have a slot number before its slot exists,
// hence the size test; a procedure is not reported as a value.
bool VbsEngine::GetGlobal(const QString& name, VbsValue& value) const
{
    auto it = names_.index.find(name.toLower());
    if (it == names_.index.end() || static_cast<size_t>(it->second) >= globals_.size())
        return false;
    const VbsGlobal& g = globals_[static_cast<size_t>(it->second)];
    if (!g.defined || g.proc)
        return false;
    value = g.value;
    return true;
}
