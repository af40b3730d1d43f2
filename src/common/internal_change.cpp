#include "common/internal_change.h"

bool& InternalChange()
{
    static bool value = false;
    return value;
}
