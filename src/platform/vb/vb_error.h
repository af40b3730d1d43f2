#pragma once

#include <QString>

#include <stdexcept>

namespace vb {

// Run-time error numbers of the original language, raised where it raised them.
enum ErrorNumber : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrDivisionByZero = 11,
    kErrTypeMismatch = 13,
    kErrBadFileNameOrNumber = 52,
    kErrFileNotFound = 53,
    kErrBadFileMode = 54,
    kErrFileAlreadyOpen = 55,
    kErrDeviceIO = 57,
    kErrFileAlreadyExists = 58,
    kErrBadRecordLength = 59,
    kErrDiskFull = 61,
    kErrInputPastEnd = 62,
    kErrBadRecordNumber = 63,
    kErrTooManyFiles = 67,
    kErrPermissionDenied = 70,
    kErrRenameAcrossDrives = 74,
    kErrPathFileAccess = 75,
    kErrPathNotFound = 76,
    kErrInvalidPattern = 93,
};

// A run-time error: what code that emulates "On Error" catches. Number and
// Description are those the original gave (Err.Number / Err.Description).
class VbError : public std::runtime_error {
public:
    VbError(int number, const QString& description);
    explicit VbError(int number);  // the standard description of the number

    int Number() const { return number_; }
    const QString& Description() const { return description_; }

private:
    int number_;
    QString description_;
};

// The standard description of an error number; "Application-defined or
// object-defined error" for numbers the table does not know.
QString ErrorDescription(int number);

// Throws VbError(number) with the standard description.
[[noreturn]] void RaiseError(int number);
[[noreturn]] void RaiseError(int number, const QString& description);

}  // namespace vb
