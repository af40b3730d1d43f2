#pragma once
// The certificates this copy trusts as a client, one pin per server address in the options
// file, and the question to the user about a certificate not seen before or changed.
#include "platform/storage/storage_net.h"

#include <QString>

// The options key of the pin of address (host:port).
QString NetPinKey(const QString& address);
NetPinStore ProgramPinStore();
// Asks the user; first connection: Yes/No defaulting to Yes; a changed certificate names both
// fingerprints and defaults to No.
bool AskAboutCertificate(const NetPinQuestion& question);
// Hands the transport the pins, the question and the folder of the server's certificate.
void ConfigureNetTransport();
