#pragma once
// A SQLite file layer for the storage tests: every call goes to the system's own layer, and
// the call chosen by the armed plan fails as a full disk, a broken disk or a torn write would.
// Installed as the default layer, so the library's connections go through it unchanged.
#include <sqlite3.h>

#include <cstdint>

namespace faultvfs {

enum class Op { Read, Write, Sync, Truncate };

struct Plan {
    Op op = Op::Write;
    int pass = 0;           // calls of that kind let through before the first failure
    int rc = SQLITE_IOERR;  // what the failing call answers
    bool torn = false;      // a failing write puts the first half of its bytes down first
    bool sticky = true;     // every later call of that kind fails too (a disk that stays full)
    bool walOnly = false;   // only calls on a "-wal" file count
    bool mainOnly = false;  // only calls on the database file itself count
};

// Registers the layer as the default (once per process).
void Install();
// Starts failing as the plan says; Disarm lets everything through again.
void Arm(const Plan& plan);
void Disarm();
// Calls that failed since the last Arm.
int Injected();
// Calls of that kind seen since the last Arm or Disarm (counted even when not armed).
int Calls(Op op);

// Arms for the life of a scope.
class Armed {
public:
    explicit Armed(const Plan& plan) { Arm(plan); }
    ~Armed() { Disarm(); }
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;
};

}  // namespace faultvfs
