#pragma once
// The right side of a stored condition: one kind digit, then the value of that kind (a text,
// a field ID, form "&" field, record "&" form "&" field, or an encoded formula). Read from
// stored bytes, so every damaged form reads as something.
#include <QString>

#include <cstdint>
#include <optional>

inline constexpr int kRightKinds = 7;

struct RightTextParts {
    // 0 .. 6; -1 for a digit outside them (the value is then dropped).
    int Kind = 0;
    // Everything after the kind digit.
    QString Value;
    // The IDs of kinds 3, 4 and 5; empty where the part is missing or not a whole number.
    std::optional<int32_t> RecordID, FormID, FieldID;
};

// A part of the value as a whole number: digits with an optional minus sign, within 32 bits.
std::optional<int32_t> RightTextId(const QString& part);
RightTextParts ReadRightText(const QString& rightText);
// The stored form of the kind and its value: the IDs for kinds 3 to 5 (a missing ID as -1,
// a missing field of kind 5 as 0), the value otherwise.
QString WriteRightText(const RightTextParts& parts);
