#pragma once
// The script language's tree: what the parser makes of a text and the evaluator walks. Names
// are resolved here, once: a local is a slot of its procedure's frame, a global a slot of the
// engine, a built-in its entry in the built-in table.
#include "actions/vbscript/vbs_value.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

enum class VbsExprKind : uint8_t {
    Literal,
    Name,     // a variable, a procedure called without arguments, or an implicit local
    Call,     // name(args): an array element, a procedure call or an object's default member
    Member,   // object.member[(args)]
    Builtin,  // a built-in function, constant-free
    Binary,
    Unary,
    Paren,    // (x): the value, never a reference
    Missing,  // an argument left out: f(a, , c)
    New,      // New RegExp
    WithObject,
    Me,
};

// Field and Method: a member of the class whose method is running (Me's).
enum class VbsScope : uint8_t { Local, Global, Either, Field, Method };

struct VbsNameRef {
    VbsScope scope = VbsScope::Global;
    int local = -1;
    int global = -1;
    bool declared = false;       // Dim, Const, a parameter or a procedure of the program
    bool illegalTarget = false;  // a constant: assigning to it raises 501
};

struct VbsExpr {
    VbsExprKind kind = VbsExprKind::Literal;
    VbsOp op = VbsOp::Add;
    bool hasParens = false;  // the argument list was written in parentheses
    bool numericLiteral = false;
    int line = 0;
    int column = 0;
    int depth = 1;
    int builtin = -1;
    VbsNameRef name;
    QString member;  // lower case
    QString text;    // the name as written, for messages
    VbsValue value;
    std::unique_ptr<VbsExpr> a;
    std::unique_ptr<VbsExpr> b;
    std::vector<std::unique_ptr<VbsExpr>> args;
};
using VbsExprPtr = std::unique_ptr<VbsExpr>;

enum class VbsStmtKind : uint8_t {
    Assign,
    Set,
    Call,
    Dim,  // of arrays only; plain Dim compiles to nothing
    ReDim,
    Erase,
    If,
    Select,
    For,
    ForEach,
    Do,
    While,
    Exit,
    OnErrorResumeNext,
    OnErrorGoto0,
    With,
    Nothing,
};

enum class VbsExit : uint8_t { None, For, Do, Proc };

struct VbsStmt;
using VbsBlock = std::vector<VbsStmt>;

struct VbsCaseClause {
    // Each test: kind 0 a value, 1 a range (a To b), 2 "Is <op> a".
    struct Test {
        int kind = 0;
        VbsOp op = VbsOp::Eq;
        VbsExprPtr a;
        VbsExprPtr b;
    };
    std::vector<Test> tests;  // empty: Case Else
    VbsBlock body;
};

struct VbsStmt {
    VbsStmtKind kind = VbsStmtKind::Nothing;
    int line = 0;
    int column = 0;
    VbsExit exit = VbsExit::None;
    bool preserve = false;
    bool doTestFirst = false;  // Do While/Until ... Loop
    bool doUntil = false;
    VbsExprPtr target;  // assignment, For variable, ReDim and Erase target, With object
    VbsExprPtr value;   // assigned value, condition, Select subject, For start, Each group
    VbsExprPtr to;
    VbsExprPtr step;
    std::vector<VbsExprPtr> dims;
    // If: conditions[k] guards blocks[k]; a last block without condition is the Else.
    std::vector<VbsExprPtr> conditions;
    std::vector<VbsBlock> blocks;
    std::vector<VbsCaseClause> cases;
    std::vector<VbsStmt> more;  // ReDim and Dim of several arrays
};

struct VbsProc {
    QString name;
    bool isFunction = false;
    int line = 0;
    int column = 0;
    std::vector<bool> byVal;  // per parameter; parameter k is slot k + 1 (slot 0: the result)
    int localCount = 1;
    bool optionExplicit = false;                      // of the program that defined it
    std::vector<std::pair<int, VbsValue>> constants;  // local constants set at entry
    VbsBlock body;
};

// A Class of the script: its fields and its members by lower-case name.
struct VbsClass {
    QString name;
    struct Member {
        std::shared_ptr<VbsProc> get;  // a Sub, a Function or a Property Get
        std::shared_ptr<VbsProc> let;
        std::shared_ptr<VbsProc> set;
        int field = -1;
        bool isPublic = true;
    };
    std::vector<std::vector<int32_t>> fieldDims;  // per field; empty: not an array
    std::unordered_map<QString, Member> members;
    QString defaultMember;
};

struct VbsProgram {
    std::vector<std::pair<int, std::shared_ptr<VbsClass>>> classes;  // global slot and Class
    VbsBlock body;
    std::vector<std::pair<int, std::shared_ptr<VbsProc>>> procs;  // global slot and procedure
    std::vector<int> declared;                                    // globals made by Dim
    std::vector<std::pair<int, VbsValue>> constants;              // global constants
    bool optionExplicit = false;
    int localCount = 0;  // implicit locals of code run as a procedure body (Execute)
};

// The names the engine knows by slot; the parser adds a name the first time it meets it.
struct VbsGlobalNames {
    std::unordered_map<QString, int> index;
    std::vector<QString> names;
    int Slot(const QString& lowerName);
};

struct VbsSyntaxError {
    int number = 0;
    QString description;
    int line = 0;
    int column = 0;
};

struct VbsParseLimits {
    int maxNesting = 256;
};

// Parses the whole text; false with the first error.
bool VbsParseProgram(const QString& text, VbsGlobalNames& globals, const VbsParseLimits& limits,
                     VbsProgram& program, VbsSyntaxError& error);
// One expression (Eval): globals only.
bool VbsParseExpression(const QString& text, VbsGlobalNames& globals, const VbsParseLimits& limits,
                        VbsExprPtr& expr, VbsSyntaxError& error);

// Built-ins: the parser finds them by name, the evaluator calls them by index.
struct VbsArgs;
using VbsBuiltinFn = VbsValue (*)(VbsRun& run, VbsArgs& args);
struct VbsBuiltin {
    const char* name;  // lower case
    int minArgs;
    int maxArgs;
    VbsBuiltinFn fn;
};
int VbsFindBuiltin(const QString& lowerName);
const VbsBuiltin& VbsBuiltinAt(int index);
// A named constant of the language (vbCrLf, vbYes, ...); false when the name is none.
bool VbsFindConstant(const QString& lowerName, VbsValue& value);
bool VbsIsReserved(const QString& lowerName);
