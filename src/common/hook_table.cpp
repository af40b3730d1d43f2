#include "common/hook_table.h"

namespace {

std::vector<HookTableBase*>& Tables()
{
    static std::vector<HookTableBase*> tables;
    return tables;
}

}  // namespace

HookTableBase::HookTableBase(std::string name) : name_(std::move(name))
{
    Tables().push_back(this);
}

HookTableBase::~HookTableBase()
{
    std::erase(Tables(), this);
}

const std::vector<HookTableBase*>& AllHookTables()
{
    return Tables();
}
