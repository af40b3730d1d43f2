#pragma once
// Stored passwords: a salted, slow one-way hash with its algorithm and cost kept beside it,
// so the cost can be raised later without breaking stored values. The clear text is never
// kept, logged or shown.
#include <QString>

#include <cstdint>

// The stored form of a password; the empty password is stored as the empty text.
// Passwords match without regard to case, so the lower-case form is hashed.
QString HashPassword(const QString& clear);
// True when the stored value is one of our hashes (else a plain password of an older file).
bool IsPasswordHash(const QString& stored);
// Compares a typed password with a stored value, hashed or plain from an older file.
bool PasswordMatches(const QString& stored, const QString& typed);

// The same for a secret that keeps its letter case (the database password).
QString HashSecret(const QString& clear);
bool SecretMatches(const QString& stored, const QString& typed);

// The most rounds a stored hash may ask for: far above what we write, far below a cost that
// would hold a login for minutes. A stored value asking for more is damage, not a password.
inline constexpr int32_t kMaxPasswordHashRounds = 5000000;
// False when stored is one of our hashes whose cost is out of range; plain and empty values pass.
bool PasswordHashCostAcceptable(const QString& stored);

// PBKDF2 rounds for new hashes. Tests lower it to stay fast.
int32_t& PasswordHashRounds();
void ResetPasswordHashRounds();
