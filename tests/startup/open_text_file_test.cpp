/*
 * Opens a file for writing and then for reading under one file number, and checks that a failure
 * returns false and shows one critical box with the message, path, mode and caller.
 */
#include "startup/open_text_file.h"

#include "platform/vb/vb_file.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(OpenTextFile, OpensForReadingOrWritingAndTellsWhereItFailed)
{
    ASSERT_TRUE(LoadEnglishTexts());
    QStringList shown;
    MessageBoxes().Show = [&](const QString& text, int32_t style, const QString&) {
        shown << text;
        EXPECT_EQ(style, kMsgCritical);
        return static_cast<int32_t>(kMsgOk);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(OpenTextFile(path, false, 1, QStringLiteral("test")));
    vb::PrintLine(1, QStringLiteral("line"));
    vb::Close(1);
    ASSERT_TRUE(OpenTextFile(path, true, 1, QStringLiteral("test")));
    vb::Close(1);
    EXPECT_TRUE(shown.isEmpty());

    // The folder none does not exist, so the open must fail.
    const QString missing = dir.filePath(QStringLiteral("none/b.txt"));
    EXPECT_FALSE(OpenTextFile(missing, true, 1, QStringLiteral("txtLoad")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(GetText(758, 0) + "\r\n\r\n" + missing + " : True : txtLoad : "))
        << shown[0].toStdString();
    // The hook holds shown by reference, so it has to go before the test ends.
    ResetMessageBoxHooks();
    ResetTextTable();
}

}  // namespace
