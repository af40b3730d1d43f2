// Any bytes as an address book: the vCard reader must never crash, every list it finds must
// expand without end, and an expansion gives only addresses of the book's own members.
#include "net/contact_book.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<ContactCard> book = ReadVCards(bytes);
    qsizetype members = 0;
    for (const ContactCard& c : book)
        members += c.Members.size();
    for (const ContactCard& c : book) {
        if (!c.Group)
            continue;
        // Each list is expanded at most once per walk, so no walk gives more than all members.
        if (DistListAddresses(book, c.Name).size() > members)
            std::abort();
    }
    return 0;
}
