// The update server's answer: the marker at the first character, eight parts and version 1,
// the same build or another, https pages only, and answers that are too long or no text.
#include "startup/update_answer.h"

#include <gtest/gtest.h>

namespace {

// Stands for the running build. Answers are compared with it for equality and not by order, which
// is why "2020.1" also counts as newer.
const QString kBuild = QStringLiteral("2026.12");

// A literal with its NUL bytes, without the closing one.
template <size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // The explicit length keeps the bytes after the \0 in the last case below; a plain conversion
    // would cut the answer off there.
    return QByteArray(text, N - 1);
}

// Without the marker at the very start the result is NoAnswer; with it, any broken rule gives
// Damaged. Splitting the "eight parts" text at "***" gives an empty part, the marker word, 1,
// 2027.1, x, n, the page and a closing empty part. Without the last "***" only seven are left. In
// the case over 64 KiB the notes alone fill the limit and the rest is well formed, so the size is
// the only reason to refuse it.
TEST(UpdateAnswer, KindsOfAnswers)
{
    const struct {
        const char* what;
        QByteArray bytes;
        UpdateAnswerKind kind;
    } cases[] = {
        {"nothing", "", UpdateAnswerKind::NoAnswer},
        {"a page of the server", "<html>***ZYM_UPDATE***", UpdateAnswerKind::NoAnswer},
        {"the marker after a blank", " ***ZYM_UPDATE***1***2027.1***x***n***https://a.example/d***",
         UpdateAnswerKind::NoAnswer},
        {"the marker after a line break", "\n***ZYM_UPDATE***1***2027.1***x***n***https://a.example/d***",
         UpdateAnswerKind::NoAnswer},
        {"seven parts", "***ZYM_UPDATE***1***2027.1***x***n***https://a.example/d",
         UpdateAnswerKind::Damaged},
        {"eight parts", "***ZYM_UPDATE***1***2027.1***x***n***https://a.example/d***",
         UpdateAnswerKind::NewerBuild},
        {"a further field", "***ZYM_UPDATE***1***2027.1***x***n***https://a.example/d***more",
         UpdateAnswerKind::NewerBuild},
        {"version 2", "***ZYM_UPDATE***2***2027.1***x***n***https://a.example/d***",
         UpdateAnswerKind::Damaged},
        {"a version that is no number", "***ZYM_UPDATE***one***2027.1***x***n***https://a.example/d***",
         UpdateAnswerKind::Damaged},
        {"the same build", "***ZYM_UPDATE***1***2026.12***x***n***https://a.example/d***",
         UpdateAnswerKind::SameBuild},
        {"an older build counts as newer", "***ZYM_UPDATE***1***2020.1***x***n***https://a.example/d***",
         UpdateAnswerKind::NewerBuild},
        {"a plain http page", "***ZYM_UPDATE***1***2027.1***x***n***http://a.example/d***",
         UpdateAnswerKind::Damaged},
        {"a file page", "***ZYM_UPDATE***1***2027.1***x***n***file:///bin/sh***", UpdateAnswerKind::Damaged},
        {"over 64 KiB",
         "***ZYM_UPDATE***1***2027.1***x***" + QByteArray(kUpdateAnswerMaxBytes, 'n') +
             "***https://a.example/d***",
         UpdateAnswerKind::Damaged},
        {"NUL bytes and bad UTF-8", Bytes("***ZYM_UPDATE***1***\0\xff***x***n***https://a.example/d***"),
         UpdateAnswerKind::NewerBuild},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since the comparison itself shows only two kinds.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseUpdateAnswer(c.bytes, kBuild).Kind, c.kind);
    }
}

TEST(UpdateAnswer, PartsOfANewerBuild)
{
    // The blanks around the version and the page are part of the test: " 1 " must still count as
    // version 1, and the page must come back trimmed.
    const UpdateAnswer a = ParseUpdateAnswer(
        "***ZYM_UPDATE*** 1 ***2027.1***faster sorting***Notes here*** https://a.example/get ***", kBuild);
    // ASSERT, because the parts below are only worth comparing once the answer was accepted.
    ASSERT_EQ(a.Kind, UpdateAnswerKind::NewerBuild);
    EXPECT_EQ(a.Latest, "2027.1");
    EXPECT_EQ(a.Value, "faster sorting");
    EXPECT_EQ(a.Notes, "Notes here");
    EXPECT_EQ(a.Page, "https://a.example/get");
}

}  // namespace
