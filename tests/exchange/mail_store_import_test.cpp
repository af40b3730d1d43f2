#include "exchange/mail_import.h"

#include "exchange/import_fixture.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/parse_templates.h"
#include "net/mail_send.h"
#include "net/mail_store.h"
#include "support/mail_store_fixture.h"

namespace {

constexpr int32_t kForm = 7;
constexpr int32_t kName = 11;

class NetMailImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ResetParseTemplates();
        ResetMailHooks();
        target_ = MakeDatabase(QStringLiteral("mails.zym"), [] {
            SetForm(0, kForm, QStringLiteral("Mail"), {{kName, kElementText, "Subject"}});
        });
        LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
        AddTemplate();
        store_ = std::make_unique<MailStoreFixture>();
        store_->Add("", "new", "m1", MailStoreFixture::Plain("Order 1", "a"), 1);
        store_->Add("", "cur", "m2:2,S", MailStoreFixture::Plain("Hello", "b"), 2);
        store_->Add("", "new", "m3", MailStoreFixture::Plain("Order 2", "c"), 3);
        MailHooks h = MailCalls();
        h.ChooseEntries = [this](const QStringList& names, const QStringList& keys, const QStringList&,
                                 bool multiple, const QString& preselect, const QString& title,
                                 bool& cancelled) {
            asked_ << title + (multiple ? " (several) " : " ") + preselect + ": " + names.join(" | ");
            cancelled = answer_.isNull();
            return answer_ == "*" ? keys.join("\r\n") : answer_;
        };
        InstallMailHooks(h);
    }
    void TearDown() override
    {
        store_.reset();
        ResetMailHooks();
        ResetParseTemplates();
        ImportTest::TearDown();
    }
    // The template that fits the mail blocks: one record per text, named by its first subject.
    static void AddTemplate()
    {
        QString t;
        InitParseTemplate(t, kForm);
        SetPar(t, "kw_good", "#SUBJECT#");
        SetPar(t, "new_rec", "1");
        SetPar(t, "root_set", "1");
        SetPar(t, "root_id", QString::number(kSingleRootID));
        AddParseField(t, kName, "#SUBJECT#", "\r\n");
        Model().DatabaseNow.Parsers = {t};
        Model().DatabaseNow.ParserCount = static_cast<int32_t>(Model().DatabaseNow.Parsers.size());
    }
    // The records in the file; the template is put back after the file is read again.
    QStringList Names()
    {
        OpenDatabase(target_);
        AddTemplate();
        RootData root;
        LoadRootEl(kSingleRootID, root, 0, true);
        QStringList names;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            names << zqGetData(r, kName);
        }
        return names;
    }

    std::unique_ptr<MailStoreFixture> store_;
    QString target_;
    QStringList asked_;
    QString answer_;
};

TEST_F(NetMailImportTest, StylesFiltersAndMoves)
{
    if (!MailLibrary())
        GTEST_SKIP() << "the mail library is not built";
    struct Case {
        const char* what;
        QString to;
        QString style;
        QString mask;
        QString answer;
        int32_t result;
        QStringList names;    // records after the run, all runs so far
        QStringList leftNew;  // Inbox/new afterwards
        QStringList doneCur;  // Work/Done/cur afterwards
    } cases[] = {
        {"cancelled", "Work/Done\r\nmd:.Work.Done", "all", "", QString(), 0, {}, {"m1", "m3"}, {}},
        {"no target moves nothing",
         "",
         "one",
         "",
         "ffff1\r\nffff3",
         2,
         {"Order 1", "Order 2"},
         {"m1", "m3"},
         {}},
        {"a mask takes its matches in one text",
         "Work/Done\r\nmd:.Work.Done",
         "allx",
         " Order* ",
         "unused",
         2,
         {"Order 1", "Order 2", "Order 1"},
         {},
         {"m1:2,", "m3:2,"}},
        {"a mask matching nothing is silent",
         "Work/Done\r\nmd:.Work.Done",
         "one",
         "None*",
         "unused",
         0,
         {"Order 1", "Order 2", "Order 1"},
         {},
         {"m1:2,", "m3:2,"}},
        {"an unknown style parses nothing",
         "Work/Done\r\nmd:.Work.Done",
         "xyz",
         "",
         "*",
         0,
         {"Order 1", "Order 2", "Order 1"},
         {},
         {"m1:2,", "m3:2,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer_ = c.answer;
        EXPECT_EQ(oldOutlookGetIncomeMail(QString(), c.to, c.style, c.mask), c.result);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(store_->Files("", "new"), c.leftNew);
        EXPECT_EQ(store_->Files("/.Work.Done", "cur"), c.doneCur);
    }
    EXPECT_EQ(asked_.value(0),
              "Select e-mails to import (several) ffff0: 1: Order 1 | 2: Hello | 3: Order 2");
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_F(NetMailImportTest, AnEmptyOrMissingFolderSaysSo)
{
    EXPECT_EQ(oldOutlookGetIncomeMail("Work\r\nmd:.Work", QString(), "all", QString()), 0);
    EXPECT_EQ(oldOutlookGetIncomeMail("Gone\r\nmd:.Gone", QString(), "all", QString()), 0);
    EXPECT_EQ(messages_, (QStringList{"No new mails in Work.", "Source folder was not found"}));
}

}  // namespace
