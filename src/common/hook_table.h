#pragma once
// A table of calls that a lower layer makes into a higher one. Its defaults report that the
// call is not available and answer the failure value; the owner of the calls installs them
// at start; a test replaces entries and a reset brings back what was installed.
//
// Every table joins one list when it is made, with the names of its entries, so that a check
// can walk all tables and tell for each entry whether program code replaced its default.
// A table is made at program start by ZYM_HOOK_TABLE_AT_START next to its accessor, so that
// a table nobody calls is still on the list.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

struct HookEntryState {
    std::string name;
    bool installed = false;    // the entry no longer holds its default call
    bool realDefault = false;  // its default is the real call: a test seam, nothing to install
};

class HookTableBase {
public:
    HookTableBase(const HookTableBase&) = delete;
    HookTableBase& operator=(const HookTableBase&) = delete;
    const std::string& Name() const { return name_; }
    // The named entries, in the order the table names them.
    virtual std::vector<HookEntryState> Entries() const = 0;
    // How many calls the table holds, named or not.
    virtual size_t HeldEntries() const = 0;
    // Every entry back to its default, as before anything was installed.
    virtual void RestoreDefaults() = 0;
    // A call that puts the table back as it stands now.
    virtual std::function<void()> Saved() const = 0;

protected:
    explicit HookTableBase(std::string name);
    ~HookTableBase();

private:
    std::string name_;
};

// Every table made so far, in the order they were made.
const std::vector<HookTableBase*>& AllHookTables();

namespace hook_detail {

// Whether two calls are the same one: the same kind of callable and, for plain functions,
// the same function. Two lambdas of one expression count as one call.
template <typename R, typename... Args>
bool SameCall(const std::function<R(Args...)>& a, const std::function<R(Args...)>& b)
{
    if (a.target_type() != b.target_type())
        return false;
    using Plain = R (*)(Args...);
    if (const Plain* pa = a.template target<Plain>())
        return *pa == *b.template target<Plain>();
    return true;
}

}  // namespace hook_detail

// One named entry of a table: its name and how to compare it between two copies.
template <typename Table>
struct HookEntry {
    template <typename Signature>
    HookEntry(const char* entryName, std::function<Signature> Table::*member, bool isRealDefault = false)
        : name(entryName), realDefault(isRealDefault), same([member](const Table& a, const Table& b) {
              return hook_detail::SameCall(a.*member, b.*member);
          })
    {}
    const char* name;
    bool realDefault;
    std::function<bool(const Table&, const Table&)> same;
};

// An entry named as its member is called.
#define ZYM_HOOK(Table, member) HookEntry<Table>(#member, &Table::member)
// An entry whose default is already the real call (a clock, the file system), which a test
// replaces.
#define ZYM_HOOK_SEAM(Table, member) HookEntry<Table>(#member, &Table::member, true)

template <typename Table>
class HookTable : public HookTableBase {
public:
    HookTable(const char* name, Table defaults, std::initializer_list<HookEntry<Table>> entries)
        : HookTableBase(name), defaults_(defaults), installed_(defaults), current_(std::move(defaults)),
          entries_(entries)
    {}
    Table& Calls() { return current_; }
    // The calls as installed, which a reset returns to (a test's replacements left out).
    const Table& Installed() const { return installed_; }
    void Install(const Table& calls)
    {
        installed_ = calls;
        current_ = calls;
    }
    void Reset() { current_ = installed_; }

    std::vector<HookEntryState> Entries() const override
    {
        std::vector<HookEntryState> out;
        for (const HookEntry<Table>& e : entries_)
            out.push_back({e.name, !e.same(current_, defaults_), e.realDefault});
        return out;
    }
    size_t HeldEntries() const override { return sizeof(Table) / sizeof(std::function<void()>); }
    void RestoreDefaults() override
    {
        installed_ = defaults_;
        current_ = defaults_;
    }
    std::function<void()> Saved() const override
    {
        return [this, installed = installed_, current = current_] {
            auto* self = const_cast<HookTable*>(this);
            self->installed_ = installed;
            self->current_ = current;
        };
    }

private:
    static_assert(sizeof(Table) % sizeof(std::function<void()>) == 0, "a hook table holds calls only");
    const Table defaults_;
    Table installed_;
    Table current_;
    std::vector<HookEntry<Table>> entries_;
};

#define ZYM_HOOK_TABLE_JOIN2(a, b) a##b
#define ZYM_HOOK_TABLE_JOIN(a, b) ZYM_HOOK_TABLE_JOIN2(a, b)
// Makes the table that accessor() returns at program start.
#define ZYM_HOOK_TABLE_AT_START(accessor)                                                                    \
    namespace {                                                                                              \
    [[maybe_unused]] const bool ZYM_HOOK_TABLE_JOIN(zymHookTableMade_, __LINE__) = (accessor(), true);       \
    }
