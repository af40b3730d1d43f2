// Any text as the stored right side of a condition: the reader must never crash, gives a kind
// of 0 to 6 or -1 and IDs only for kinds 3 to 5, and what the page would write back of it reads
// back the same.
#include "data/rule_right_text.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const RightTextParts p = ReadRightText(text);
    if (p.Kind < -1 || p.Kind >= kRightKinds)
        std::abort();
    if ((p.Kind < 3 || p.Kind > 5) && (p.RecordID || p.FormID || p.FieldID))
        std::abort();
    const QString written = WriteRightText(p);
    const RightTextParts back = ReadRightText(written);
    if (WriteRightText(back) != written)
        std::abort();
    if (p.Kind >= 3 && p.Kind <= 5 && (back.FieldID.value_or(0) != p.FieldID.value_or(0)))
        std::abort();
    return 0;
}
