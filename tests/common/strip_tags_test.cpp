#include "common/strip_tags.h"

#include <gtest/gtest.h>

namespace {

TEST(StripTags, DropsWhatStandsBetweenBrackets)
{
    const struct {
        const char* text;
        const char* out;
    } cases[] = {
        {"plain text", "plain text"},  // no bracket: unchanged, no blanks added
        {"", ""},
        {"<b>Hi</b>", " Hi "},  // one blank before and one after
        {"a > b", " a "},       // a lone ">" is a boundary too: the rest up to the next one goes
        {"a > b < c", " a  c "},
        {"x <unclosed rest", " x "},          // an unclosed "<" drops the rest
        {"<a href='x>y'>link</a>", " y'/a"},  // the first ">" ends the tag, whatever the quotes
        {"<p>one</p><p>two</p>", " onetwo "},
        {"<>", "  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripTags(QString::fromUtf8(c.text)), QString::fromUtf8(c.out));
    }
}

}  // namespace
