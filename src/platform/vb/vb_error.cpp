/*
 * Maps run-time error numbers to their English wording and throws them as VbError. Both RaiseError
 * overloads end in a throw; the one given a number alone goes through the one-argument
 * constructor, which asks ErrorDescription for the text. The table is constant, so nothing here
 * depends on the order of calls.
 */
#include "platform/vb/vb_error.h"

#include <algorithm>
#include <iterator>

namespace vb {

namespace {

struct ErrorText {
    int number;
    const char* text;
};

// The original's wording, kept in English: it is what Err.Description held.
constexpr ErrorText kErrorTexts[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {14, "Out of string space"},
    {28, "Out of stack space"},
    {35, "Sub or Function not defined"},
    {48, "Error in loading DLL"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {59, "Bad record length"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {63, "Bad record number"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {74, "Can't rename with different drive"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {92, "For loop not initialized"},
    {93, "Invalid pattern string"},
    {94, "Invalid use of Null"},
};

}  // namespace

QString ErrorDescription(int number)
{
    // The scan is linear and stops at the first match, so a new row may go anywhere, but a second
    // row with the same number would never be reached.
    auto it = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                           [number](const ErrorText& e) { return e.number == number; });
    // 53 gives "File not found"; 1000 has no row, so it gets this general text instead of a
    // failure.
    if (it == std::end(kErrorTexts))
        return QStringLiteral("Application-defined or object-defined error");
    return QString::fromLatin1(it->text);
}

// The base class keeps a UTF-8 copy for what(), while description_ holds the QString unchanged.
VbError::VbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{}

VbError::VbError(int number) : VbError(number, ErrorDescription(number)) {}

void RaiseError(int number)
{
    throw VbError(number);
}

void RaiseError(int number, const QString& description)
{
    throw VbError(number, description);
}

}  // namespace vb
