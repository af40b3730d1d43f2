/*
 * Compares MD5String with published digests and with Qt's own MD5, covering the upper-case hex
 * form, the block padding and the conversion of text to bytes before hashing.
 */
#include "common/md5.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

TEST(MD5String, RfcVectorsInCapitals)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MD5String(c.text), c.digest);
    }
}

TEST(MD5String, PaddingBoundariesAndAnsiBytes)
{
    // MD5 works in 64-byte blocks and appends one marker byte and eight length bytes. 55 bytes
    // just fit (55 + 1 + 8 = 64), 56 spill into a second block, and 63 to 65 cross the edge of the
    // text itself.
    for (int len : {55, 56, 63, 64, 65}) {
        SCOPED_TRACE(len);
        const QByteArray bytes(len, 'q');
        EXPECT_EQ(
            MD5String(QString::fromLatin1(bytes)),
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()));
    }
    // An accented letter is hashed as its one ANSI byte (0xE9), not as UTF-8 or UTF-16.
    EXPECT_EQ(MD5String(QString::fromUtf8("\xc3\xa9")),
              QString::fromLatin1(
                  QCryptographicHash::hash(QByteArray("\xe9"), QCryptographicHash::Md5).toHex().toUpper()));
}

}  // namespace
