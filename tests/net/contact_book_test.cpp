/*
 * Checks how an address book in a vCard file is read and how lists and choices turn into
 * addresses. The fixture writes the sample book to a temporary folder and names it in the options,
 * where the address book functions look for it. Message boxes and the choice dialog are replaced
 * by hooks that note what was shown and give the answer a test has set. The reading of cards is
 * also tested directly on bytes, without the file.
 */
#include "net/contact_book.h"

#include "common/param_string.h"
#include "net/mail_send.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "support/english_texts.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Anna and Bo as people; "Team" holds Anna by uid, a bare address and "Inner" by uid; "Inner"
// holds Bo and "Team" again (the lists contain each other); "Self" holds itself.
const QByteArray kBook =
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Berg\r\nEMAIL;TYPE=work:anna@example.org\r\n"
    "EMAIL:anna@home.example\r\nUID:urn:uuid:a-1\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\nVERSION:3.0\nFN:Bo\n  Lind\nitem1.EMAIL:bo@example.org\nUID:b-2\nEND:VCARD\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Team\r\nUID:urn:uuid:t-3\r\n"
    "MEMBER:urn:uuid:a-1\r\nMEMBER:mailto:carl@example.org\r\nMEMBER:urn:uuid:i-4\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Inner\r\nUID:urn:uuid:i-4\r\n"
    "MEMBER:urn:uuid:b-2\r\nMEMBER:urn:uuid:t-3\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nKIND:group\r\nFN:Self\r\nUID:s-5\r\nMEMBER:urn:uuid:s-5\r\n"
    "MEMBER:mailto:x@example.org\r\nEND:VCARD\r\n"
    "garbage line\r\nBEGIN:VCARD\r\nFN:No mail\r\nEND:VCARD\r\n";

// The hooks write into the members of this fixture, so TearDown has to reset them before it is
// destroyed.
class ContactBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        QFile f(dir_.filePath("book.vcf"));
        f.open(QIODevice::WriteOnly);
        f.write(kBook);
        f.close();
        SetPar(OptionsModule().OptionsParams, "mail_contacts", dir_.filePath("book.vcf"));
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return 1;
        };
        // Starts from the hooks in place and replaces the choice alone; the others stay as they
        // are.
        MailHooks h = MailCalls();
        h.ChooseEntries = [this](const QStringList& names, const QStringList& keys, const QStringList&,
                                 bool multiple, const QString&, const QString& title, bool& cancelled) {
            asked_ << title + (multiple ? " (several): " : ": ") + names.join(" | ");
            // A null answer stands for a cancel, "*" for choosing every key offered, and other
            // text is handed back as the chosen keys. An empty but not null text would be a choice
            // of nothing, not a cancel.
            cancelled = answer_.isNull();
            return answer_ == "*" ? keys.join("\r\n") : answer_;
        };
        InstallMailHooks(h);
    }
    void TearDown() override
    {
        ResetMailHooks();
        ResetMessageBoxHooks();
        ResetOptions();
    }
    QTemporaryDir dir_;
    QStringList messages_;
    QStringList asked_;
    QString answer_;
};

TEST_F(ContactBookTest, CardsAreReadUnfoldedWithTheirFirstAddress)
{
    const std::vector<ContactCard> book = ReadVCards(kBook);
    // Six cards: the garbage line between two cards is passed over, and the card without an
    // address still counts.
    ASSERT_EQ(book.size(), 6u);
    EXPECT_EQ(book[0].Name, "Anna Berg");
    EXPECT_EQ(book[0].Email, "anna@example.org");
    // The name is folded over two lines in the sample: the line break and one blank go, the second
    // blank stays, which gives "Bo Lind". The "item1." before EMAIL must not hide the address.
    EXPECT_EQ(book[1].Name, "Bo Lind");
    EXPECT_EQ(book[1].Email, "bo@example.org");
    EXPECT_TRUE(book[2].Group);
    EXPECT_EQ(book[2].Members.size(), 3);
    // A card cut off before its END line is dropped whole.
    EXPECT_TRUE(ReadVCards("BEGIN:VCARD\r\nFN:cut").empty());
    EXPECT_TRUE(ReadVCards(QByteArray()).empty());
}

// vCard 2.1 writes values quoted-printable, soft-broken over lines, and in a declared set;
// vCard 3 and 4 lines that look alike stay as written.
TEST_F(ContactBookTest, QuotedPrintableAndDeclaredCharsetsAreDecoded)
{
    // Decoding follows the parameters of the line: "M=FC=" joined with "ller" gives "Müller",
    // while "Sum=3D" without an encoding stays as written. An unknown character set is read as
    // UTF-8.
    struct Case {
        const char* line;
        const char* name;
    } cases[] = {
        {"FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=98=D0=B2=D0=B0=D0=BD "
         "=D0=9F=D0=B5=D1=82=D1=80=D0=BE=D0=B2",
         "Иван Петров"},
        {"FN;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:Ren=E9e M=FC=\r\nller", "Renée Müller"},
        {"FN;QUOTED-PRINTABLE;CHARSET=windows-1251:=C8=E2=E0=ED=\r\n =CF=E5=F2=F0=EE=E2", "Иван Петров"},
        {"FN;CHARSET=ISO-8859-1:Jos\xe9", "José"},
        {"FN;ENCODING=QUOTED-PRINTABLE:Tom=3DJerry", "Tom=Jerry"},
        {"FN;CHARSET=no-such-set:Zo\xc3\xab", "Zoë"},
        {"FN:Sum=3D", "Sum=3D"},
        {"FN:Ends with=", "Ends with="},
    };
    for (const Case& c : cases) {
        // Qt reads the Windows sets only when it was built with ICU.
        if (QByteArray(c.line).contains("windows-") && !QStringDecoder("windows-1251").isValid())
            continue;
        const std::vector<ContactCard> book = ReadVCards(QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\n") +
                                                         c.line + "\r\nEMAIL:a@example.org\r\nEND:VCARD\r\n");
        ASSERT_EQ(book.size(), 1u) << c.line;
        EXPECT_EQ(book[0].Name, QString::fromUtf8(c.name)) << c.line;
        // Shows that the next line was not swallowed, as it would be if the "=" ending "Ends
        // with=" were taken for a soft break.
        EXPECT_EQ(book[0].Email, "a@example.org") << c.line;
    }
}

TEST_F(ContactBookTest, ListsExpandNestedListsOnceEach)
{
    // "Team" gives Anna and Carl, then Bo through "Inner"; the way back from "Inner" to "Team" is
    // not followed again. "Self" skips itself and keeps its one plain address.
    const std::vector<ContactCard> book = ContactBook();
    struct Case {
        const char* list;
        QStringList addresses;
    } cases[] = {
        {"Team", {"anna@example.org", "carl@example.org", "bo@example.org"}},
        {"Inner", {"bo@example.org", "anna@example.org", "carl@example.org"}},
        {"Self", {"x@example.org"}},
        {"Nobody", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DistListAddresses(book, c.list), c.addresses) << c.list;
    EXPECT_EQ(OutlookGetDistListContacts("Team"), "anna@example.org;carl@example.org;bo@example.org");
    // A name holding quotes is only compared, never part of a query.
    EXPECT_EQ(OutlookGetDistListContacts("Te\"am"), "");
    // Exactly one message: the unknown list is reported, the lookup of "Team" before it said
    // nothing.
    EXPECT_EQ(messages_, (QStringList{"The distribution list \"Te\"am\" is not in the address book."}));
}

TEST_F(ContactBookTest, TheContactChoiceGivesTheChosenAddresses)
{
    // The addresses come in the order of the keys returned, not in that of the book: ffff2 is Bo,
    // ffff1 is Anna.
    answer_ = "ffff2\r\nffff1";
    EXPECT_EQ(OutlookContacts("Recipients"), "bo@example.org;anna@example.org");
    EXPECT_FALSE(OutlookContactsCancel());
    // Groups and the card without an address are not offered.
    EXPECT_EQ(asked_, (QStringList{"Recipients (several): anna@example.org | bo@example.org"}));
    answer_ = QString();
    EXPECT_EQ(OutlookContacts("Recipients"), "");
    EXPECT_TRUE(OutlookContactsCancel());
    // The keys of the two choices count differently: ffff1 is the first contact shown above, but
    // the second list here, "Inner".
    answer_ = "ffff1";
    EXPECT_EQ(OutlookDistList("Lists"), "Inner");
    EXPECT_EQ(asked_.last(), "Lists: Team | Inner | Self");
}

TEST_F(ContactBookTest, AnEmptyBookSaysSo)
{
    // The options name a file that does not exist, which counts as an empty book.
    SetPar(OptionsModule().OptionsParams, "mail_contacts", dir_.filePath("none"));
    EXPECT_EQ(OutlookContacts("Recipients"), "");
    // With nothing to choose from, the call reports itself as cancelled, just as when the user
    // cancels.
    EXPECT_TRUE(OutlookContactsCancel());
    EXPECT_EQ(OutlookDistList("Lists"), "");
    EXPECT_EQ(messages_, (QStringList{"The address book holds no contacts with an e-mail address.",
                                      "The address book holds no distribution lists."}));
    // The choice is not opened at all for an empty book.
    EXPECT_TRUE(asked_.isEmpty());
}

}  // namespace
