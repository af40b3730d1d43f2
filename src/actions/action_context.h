#pragma once
// The script context handed from a caller through a query run or a condition list to every
// action, system value and template.
#include <QString>

#include <cstdint>
#include <functional>

struct ActionContext {
    QString Variables;  // parameter string of the script variables, name -> value
};

// The text of a system value or script variable (date, time, user name, current folder...).
// context may be null: then only the system values answer.
QString GetSystemValue(const ActionContext* context, const QString& name);

// The folder a folder text names: a number, or "vari" and the name of a variable of the context
// holding the number. With fallback, the current folder when the number names no folder.
int32_t ResolveFolderId(const QString& folderText, const ActionContext* context, bool& fallback);
