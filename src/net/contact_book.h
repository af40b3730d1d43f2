#pragma once
// The address book behind the mail's contact choice and distribution lists: a vCard file, or
// a folder of them, at the options-file key "mail_contacts" (default "zym/contacts" in the
// per-user data folder).
#include <QString>
#include <QStringList>

#include <vector>

struct ContactCard {
    QString Name;   // FN
    QString Email;  // the first EMAIL
    QString Uid;
    bool Group = false;   // KIND:group, a distribution list
    QStringList Members;  // MEMBER values as written ("mailto:...", "urn:uuid:...")
};

// The cards of a vCard text: folded lines joined, escapes read, anything but cards skipped.
std::vector<ContactCard> ReadVCards(const QByteArray& text);
QString ContactBookPath();
// The cards of the book, in file order (a folder's files by name).
std::vector<ContactCard> ContactBook();
// The addresses of the named list, members in order, nested lists expanded once each.
QStringList DistListAddresses(const std::vector<ContactCard>& book, const QString& listName);
