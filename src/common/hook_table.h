#pragma once
// A table of calls that a lower layer makes into a higher one. Its defaults report that the
// call is not available and answer the failure value; the owner of the calls installs them
// at start; a test replaces entries and a reset brings back what was installed.
#include <utility>

template <typename Table>
class HookTable {
public:
    explicit HookTable(Table defaults) : installed_(defaults), current_(std::move(defaults)) {}
    Table& Calls() { return current_; }
    void Install(const Table& calls)
    {
        installed_ = calls;
        current_ = calls;
    }
    void Reset() { current_ = installed_; }

private:
    Table installed_;
    Table current_;
};
