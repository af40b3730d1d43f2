/*
 * Checks the choice of mail contacts from a vCard file. The fixture writes a book of three people
 * and names it in the options; the test then answers the chooser dialog, which While hands over as
 * it opens, and compares the returned addresses.
 */
#include "windows/net/net_form.h"

#include "common/param_string.h"
#include "net/mail_send.h"
#include "startup/options_file.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/dialog_fixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class NetContactsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The reset goes before the install, so it cannot undo anything the install sets up.
        ResetMailHooks();
        InstallNetWindows();
        QFile f(dir_.filePath("book.vcf"));
        f.open(QIODevice::WriteOnly);
        f.write("BEGIN:VCARD\r\nFN:Anna\r\nEMAIL:anna@example.org\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nFN:Bo\r\nEMAIL:bo@example.org\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nFN:Carl\r\nEMAIL:carl@example.org\r\nEND:VCARD\r\n");
        // Closed before its path is handed over, so that the bytes are in the file when the book
        // is read.
        f.close();
        SetPar(OptionsModule().OptionsParams, "mail_contacts", f.fileName());
    }
    void TearDown() override
    {
        ResetMailHooks();
        DiscardNetForm();
        ResetOptions();
        DialogTest::TearDown();
    }
    QTemporaryDir dir_;
};

TEST_F(NetContactsTest, TheContactChooserGivesTheTickedAddresses)
{
    While<SelectFieldForm>(QStringLiteral("SelectFieldForm"), [](SelectFieldForm& f) {
        EXPECT_EQ(f.actText.Tag(), QStringLiteral("checks"));
        // Ticks rows 0 and 2, Anna and Carl. Bo between them must be missing from the list, which
        // is joined by semicolons.
        uitest::ClickCell(f.ListGrid, 0, 1);
        uitest::ClickCell(f.ListGrid, 2, 1);
        uitest::Pump();
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("mail_contact_chooser")).isEmpty());
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(OutlookContacts(QStringLiteral("Recipients")),
              QStringLiteral("anna@example.org;carl@example.org"));
    EXPECT_FALSE(OutlookContactsCancel());
    While<SelectFieldForm>(QStringLiteral("SelectFieldForm"),
                           [](SelectFieldForm& f) { uitest::Click(f.CancelButt); });
    // A cancelled chooser gives an empty text and also raises the cancel flag, which was false
    // after OK.
    EXPECT_EQ(OutlookContacts(QStringLiteral("Recipients")), QString());
    EXPECT_TRUE(OutlookContactsCancel());
}

}  // namespace
