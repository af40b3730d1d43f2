#pragma once

#include "support/qt_printers.h"

#include <QString>

#include <functional>
#include <ostream>

#include "platform/vb/vb_error.h"

// The run-time error number f raised, or 0 when it raised none.
inline int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.Number();
    }
    return 0;
}

// Readable QString values in failure messages.
