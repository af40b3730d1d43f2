#pragma once
// The script language's engine: parse a text to a program, run it against a host. Globals,
// Functions and Subs stay from run to run until Reset. Nothing a script does reaches files,
// processes, the network or the system: its world is the host's named objects, the message
// box, the input box and the clock. Every run is held to its limits.
#include "actions/vbscript/vbs_syntax.h"
#include "actions/vbscript/vbs_value.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct VbsLimits {
    int64_t maxSteps = 100000000;         // statements per run
    int64_t maxMilliseconds = 10000;      // running time per run; boxes waiting do not count
    int maxCallDepth = 1000;              // deeper raises 28
    int64_t maxStringChars = 64 << 20;    // longer raises 7
    int64_t maxArrayElements = 16 << 20;  // more raises 7
    int64_t maxRunBytes = int64_t(512) << 20;
    int maxNesting = 256;  // the parser refuses deeper blocks and brackets
};

// The limits of every run, a module setting that tests lower.
VbsLimits& VbsLimitsSetting();
void ResetVbsLimits();

// Numbers of the two stops that On Error Resume Next cannot catch.
inline constexpr int kVbsErrStepLimit = 9001;
inline constexpr int kVbsErrTimeLimit = 9002;

struct VbsError {
    int number = 0;
    QString description;
    QString source;
    int line = 0;    // 1-based in the designer's code; 0 when there is no place
    int column = 0;  // 1-based
    bool syntax = false;
    bool Ok() const { return number == 0; }
};

// What the script world holds beyond the language. Tests use a table host.
class VbsHost {
public:
    virtual ~VbsHost() = default;
    // The object a script reaches by this name (lower case), or nullptr.
    virtual std::shared_ptr<VbsObject> NamedObject(const QString& name);
    // MsgBox: the answer (1 OK .. 7 No). InputBox: false when cancelled.
    virtual int MsgBox(const QString& prompt, int buttons, const QString& title);
    virtual bool InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                          QString& answer);
    // False: MsgBox and InputBox raise 70, as with the boxes not allowed.
    virtual bool AllowUI() { return true; }
    // The clock of Now, Date, Time and Timer, as an automation date.
    virtual double Now();
    virtual VbsLimits Limits() { return VbsLimitsSetting(); }
};

struct VbsGlobal {
    VbsValue value;
    std::shared_ptr<VbsProc> proc;
    std::shared_ptr<const VbsClass> cls;
    bool defined = false;
    bool constant = false;
};

class VbsEngine {
public:
    VbsEngine();
    ~VbsEngine();
    VbsEngine(const VbsEngine&) = delete;
    VbsEngine& operator=(const VbsEngine&) = delete;

    // The whole text to a program, or its syntax error (nothing of it has run).
    VbsError Parse(const QString& text, std::shared_ptr<const VbsProgram>& program);
    // Runs the program: success, or the run-time error that stopped it at its statement
    // (what ran before stays done).
    VbsError Run(const std::shared_ptr<const VbsProgram>& program, VbsHost& host);
    // Parse and Run.
    VbsError Execute(const QString& text, VbsHost& host);
    void Reset();

    // A name a host variable may be bound to: a letter, then letters, digits or "_", neither
    // reserved nor a built-in or a constant of the language.
    static bool IsBindableName(const QString& name);
    // Globals by name (any case); GetGlobal is false for a name no run has defined.
    void SetGlobal(const QString& name, const VbsValue& value);
    bool GetGlobal(const QString& name, VbsValue& value) const;

    // For the evaluator.
    VbsGlobalNames& Names() { return names_; }
    VbsGlobal& GlobalAt(int slot);
    std::deque<VbsGlobal>& Globals() { return globals_; }

    // Objects that can hold other values: dropped at Reset and at the end of the engine.
    void Track(const std::shared_ptr<VbsObject>& container);

private:
    std::vector<std::weak_ptr<VbsObject>> containers_;
    size_t pruneAt_ = 64;
    VbsGlobalNames names_;
    std::deque<VbsGlobal> globals_;  // grows with names_; a deque keeps references stable
};
