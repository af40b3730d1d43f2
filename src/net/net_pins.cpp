/*
 * Keeps the certificate fingerprint accepted for each server address in the program's options and
 * asks the user about one that has no pin or differs from it. The store and the question reach the
 * transport together as callbacks, so both run when the transport calls them.
 */
#include "net/net_pins.h"

#include "common/param_string.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <QDir>

#include <initializer_list>

QString NetPinKey(const QString& address)
{
    return QStringLiteral("net_pin_") + address;
}

NetPinStore ProgramPinStore()
{
    NetPinStore store;
    store.Read = [](const QString& address) {
        return GetPar(OptionsModule().OptionsParams, NetPinKey(address)).toLatin1();
    };
    store.Write = [](const QString& address, const QByteArray& fingerprint) {
        SetPar(OptionsModule().OptionsParams, NetPinKey(address), QString::fromLatin1(fingerprint));
        // Saved at once, so that an accepted pin does not depend on a later save of the options.
        SaveOptionsIni();
    };
    return store;
}

namespace {
// The texts name several things: each "[*]" in turn.
QString FillInTurn(QString text, std::initializer_list<QString> values)
{
    // The search goes on behind each inserted value, so a "[*]" inside a value is not filled. With
    // "[*] has [*]" and "a:1" first, the next search starts at 3 and finds the mark at 8. Values
    // beyond the last mark are dropped.
    qsizetype at = 0;
    for (const QString& value : values) {
        at = text.indexOf(QLatin1String("[*]"), at);
        if (at < 0)
            break;
        text.replace(at, 3, value);
        at += value.size();
    }
    return text;
}
}  // namespace

bool AskAboutCertificate(const NetPinQuestion& question)
{
    // An empty pin means none is kept for this address. Either way, any result but Yes refuses.
    if (question.Pinned.isEmpty()) {
        const QString text =
            FillInTurn(GetText(6741, 0), {question.Address, QString::fromLatin1(question.Offered)});
        return ShowMessage(text, kMsgYesNo | kMsgQuestion) == kMsgYes;
    }
    const QString text = FillInTurn(GetText(6741, 1), {question.Address, QString::fromLatin1(question.Pinned),
                                                       QString::fromLatin1(question.Offered)});
    return ShowMessage(text, kMsgYesNo | kMsgExclamation | kMsgDefault2) == kMsgYes;
}

void ConfigureNetTransport()
{
    SetProgramNetSetup(ProgramNetSetup{ProgramPinStore(), AskAboutCertificate,
                                       QDir::cleanPath(GetSpecialFolder(26) + QStringLiteral("/zym/net"))});
}
