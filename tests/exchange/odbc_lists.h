#pragma once
// The test's own ODBC driver and DSN lists: the SQLite ODBC driver as "SQLite3 test", the DSN
// "shop" and the file DSN "shop.dsn" on the SQLite file OdbcLists::database. The driver
// manager reads where its lists are once per process, so they are set before any test runs.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The SQLite ODBC driver's library, empty when it is not installed.
inline QString SqliteDriver()
{
    for (const char* root : {"/usr/lib", "/usr/lib64", "/usr/local/lib"}) {
        const QDir lib{QString::fromLatin1(root)};
        for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString path = lib.filePath(arch + QStringLiteral("/odbc/libsqlite3odbc.so"));
            if (QFile::exists(path))
                return path;
        }
        if (QFile::exists(lib.filePath(QStringLiteral("odbc/libsqlite3odbc.so"))))
            return lib.filePath(QStringLiteral("odbc/libsqlite3odbc.so"));
    }
    return QString();
}

// The driver manager reads where its lists are once per process: they are set before any test.
class OdbcLists : public ::testing::Environment {
public:
    void SetUp() override
    {
        dir = std::make_unique<QTemporaryDir>();
        driver = SqliteDriver();
        database = dir->filePath(QStringLiteral("shop.db"));
        Write(QStringLiteral("odbcinst.ini"),
              "[SQLite3 test]\nDescription=SQLite3\nDriver=" + driver.toUtf8() + "\n");
        Write(QStringLiteral("odbc.ini"),
              "[shop]\nDriver=SQLite3 test\nDatabase=" + database.toUtf8() + "\n");
        Write(QStringLiteral("shop.dsn"),
              "[ODBC]\nDriver=SQLite3 test\nDatabase=" + database.toUtf8() + "\n");
        qputenv("ODBCSYSINI", QFile::encodeName(dir->path()));
        qputenv("ODBCINI", QFile::encodeName(dir->filePath(QStringLiteral("odbc.ini"))));
    }
    void TearDown() override { dir.reset(); }
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir->filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline QString driver;
    static inline QString database;
};
[[maybe_unused]] ::testing::Environment* const kOdbcLists =
    ::testing::AddGlobalTestEnvironment(new OdbcLists);
