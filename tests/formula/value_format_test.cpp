#include "formula/value_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatByFormatString, TextFromAndUpto) {
  const struct {
    const char* format;
    const char* value;
    const char* out;
  } cases[] = {
      {"text FROM-user:;UPTO#", "x -user:bob#-port:6420", "bob"},
      {"text FROM-user:;UPTO#", "x -user:bob", ""},         // no "#" after the name
      {"text FROM-port:;UPTO ;", "-port:6420 -mon_id:3", "6420"},
      {"text FROM-port:;UPTO ;", "-port:6420", ""},          // no blank after the number
      {"text from-X", "a-xb-Xc", "c"},                       // the word in any case, marker exact
      {"text FROM F ;", "9 F 123", "123"},
      {"text FROM F ;", "9 Q 123", ""},
      {"text FROMREL_FIELD;UPTO ;", "REL_FORM12 REL_FIELD7 REL_RECS1", "7"},
      {"text FROM ;", "a;b;c", ""},                          // a trimmed-away marker: all of it
      {"text FROM", "abc", "abc"},                           // FROM without marker keeps the text
      {"text UPTO", "abc", ""},                              // UPTO without marker empties it
      {"text XYZ;FROMb", "abc", "c"},                        // unknown operations are skipped
      {"  text FROMb", "abc", "c"},                          // blanks before the kind word
      {"", "abc", "abc"},
      {"   ", "abc", "abc"},
      {"TEXT FROMb", "abc", "abc"},                          // kind words are lower case
      {"math 0.00", "abc", "abc"},                           // other kinds: unchanged so far
      {"text FROMa^text UPTOc", "xabcd", "b"},               // chained
      {"text FROMa^", "xabc", "bc"},                         // an empty piece changes nothing
      {"text FROM[br]", "a\r\nb", "b"},                      // [BR] is a line break
      {"text FROM b", "a b", ""},                            // the marker keeps its blanks
      {"text FROM", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format << " / " << c.value);
    EXPECT_EQ(FormatByFormatString(c.value, c.format), QString::fromUtf8(c.out));
  }
}

}  // namespace
