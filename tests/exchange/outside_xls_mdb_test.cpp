// Old spreadsheets and Access files through the one layer, read in the reader's child
// process: the workbook made once by files/make_shop_xls.py, read back with its cell texts
// and SQL; damaged files of both kinds, one that makes freexl fault among them, give an error
// that names the file. (No Access writer is at hand: the Access reader meets damaged files
// only.)
#include "exchange/outside_db.h"

#include "exchange/outside_table_text.h"
#include "support/english_texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

const QString kShopXls = QStringLiteral(ZYM_TESTS_SOURCE_DIR "/exchange/files/shop.xls");

class OutsideOldFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(LoadEnglishTexts());
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(OutsideOldFiles, AnXlsWorkbookReadsItsSheetsAndTakesSqlButNoWrites)
{
    OutsideError error;
    auto db = OpenOutsideDatabase(kShopXls, &error);
    ASSERT_TRUE(db) << error.Description.toStdString();
    EXPECT_TRUE(db->ReadOnly());
    EXPECT_EQ(db->TableNames(), QStringList({"Stock", "people", "Notes"}));
    auto t = db->OpenTable(QStringLiteral("stock"));
    ASSERT_TRUE(t) << db->LastError().Description.toStdString();
    QStringList names;
    for (const OutsideColumn& c : t->Columns())
        names << c.Name;
    EXPECT_EQ(names, QStringList({"Name", "Price", "Since", "At", "Sold"}));
    EXPECT_EQ(Rows(*t), QStringList({"Lamp \"Luna\" & <shade>|1234.5|2024-03-15|13:45:30|1",
                                     "Grüße|7|<null>|<null>|0"}));
    ASSERT_TRUE(t->MoveLast());
    EXPECT_EQ(t->Cell(0), QStringLiteral("Grüße"));
    EXPECT_FALSE(t->AddNew());
    EXPECT_EQ(t->LastError().Number, kOutsideReadOnly);
    QStringList got;
    ASSERT_TRUE(db->Query(QStringLiteral("SELECT Name FROM Stock WHERE Price > ?"), {QStringLiteral("100")},
                          [&](const QStringList&, const QStringList& row) {
                              got << row[0];
                              return true;
                          }))
        << db->LastError().Description.toStdString();
    EXPECT_EQ(got, QStringList{"Lamp \"Luna\" & <shade>"});
    EXPECT_FALSE(db->Execute(QStringLiteral("DELETE FROM Notes")));
    EXPECT_EQ(db->LastError().Number, kOutsideReadOnly);
}

TEST_F(OutsideOldFiles, DamagedOldFilesNameTheFile)
{
    QFile shop(kShopXls);
    ASSERT_TRUE(shop.open(QIODevice::ReadOnly));
    const QByteArray xls = shop.readAll();
    QByteArray garbage;
    for (int i = 0; i < 8192; ++i)
        garbage.append(static_cast<char>((i * 7919) % 251));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* file;
    } cases[] = {
        {"an xls cut short", xls.left(1200), "cut.xls"},
        {"an OLE signature before noise", xls.left(8) + garbage, "noise.xls"},
        {"a Jet signature before noise", QByteArray(4, '\0') + "Standard Jet DB" + garbage, "noise.mdb"},
        {"an ACE signature alone", QByteArray(4, '\0') + "Standard ACE DB" + QByteArray(20, '\0'),
         "short.accdb"},
    };
    QFile fault(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/exchange/files/freexl_fault.xls"));
    ASSERT_TRUE(fault.open(QIODevice::ReadOnly));
    const QByteArray faulting = fault.readAll();
    std::vector<std::tuple<const char*, QByteArray, const char*>> all;
    for (const auto& c : cases)
        all.emplace_back(c.name, c.bytes, c.file);
    // Found by the fuzzer: freexl reads past its buffer when it opens this file.
    all.emplace_back("a file that makes freexl fault", faulting, "fault.xls");
    for (const auto& [name, bytes, file] : all) {
        SCOPED_TRACE(name);
        const QString path = Write(QLatin1String(file), bytes);
        OutsideError error;
        auto db = OpenOutsideDatabase(path, &error);
        if (!db) {
            EXPECT_EQ(error.Number, kOutsideDamaged);
            EXPECT_TRUE(error.Description.startsWith(path)) << error.Description.toStdString();
            continue;
        }
        // Opened: the fault shows on a table, named the same way.
        for (const QString& name : db->TableNames()) {
            auto t = db->OpenTable(name);
            if (!t) {
                EXPECT_TRUE(db->LastError().Description.startsWith(path));
                continue;
            }
            if (t->MoveFirst())
                while (!t->Eof() && t->MoveNext()) {
                }
            if (t->LastError().Number != 0)
                EXPECT_TRUE(t->LastError().Description.startsWith(path));
        }
    }
}

}  // namespace
