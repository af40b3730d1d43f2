#pragma once
// Secrets the program must give back in clear later (the SMTP password of a mail template),
// which are never kept in clear in a database file: sealed with a key of this computer's
// user, kept beside the user's settings and never in any database. A file taken to another
// computer or user keeps its sealed secrets unreadable there; the password is asked again.
#include <QString>

// The sealed form of a secret: "sealed:" and the sealed bytes; empty stays empty.
QString SealSecret(const QString& clear);
bool IsSealedSecret(const QString& stored);
// The secret back in clear; false when it was not sealed with this user's key or was changed.
bool OpenSealedSecret(const QString& stored, QString& clear);

// The file of the key (made at the first seal, readable by its user only). Tests move it.
QString& SecretKeyPath();
void ResetSecretKeyPath();

// The mail settings' parameter that holds an SMTP password, and the settings as they are
// stored: a password in clear is sealed; a "keyring:" reference and a sealed one stay.
inline constexpr const char* kSmtpPasswordKey = "smtp_password";
QString SealedMailSettings(const QString& settings);
// The settings without the password (a keyring reference stays), as a client is given them.
QString MailSettingsWithoutPassword(const QString& settings);
