#include "engine/model/model_types.h"

#include <gtest/gtest.h>

// The forms table is indexed from -1: form i lives in slot i + 1.
TEST(ModelTypes, FormTableIndexesFromMinusOne)
{
    FormTable forms;
    forms[-1].ID = 11;
    forms[0].ID = 22;
    forms[256].ID = 33;
    EXPECT_EQ(forms.Slots.front().ID, 11);
    EXPECT_EQ(forms.Slots[1].ID, 22);
    EXPECT_EQ(forms.Slots.back().ID, 33);
}

// A reset leaves no trace of the previous database and no current record.
TEST(ModelTypes, ResetEmptiesTheModel)
{
    Model().DatabaseNow.Params = "x";
    Model().RootNow.ID = 77;
    Model().UserIndexNow = 4;
    ResetModelState();
    EXPECT_TRUE(Model().DatabaseNow.Params.isEmpty());
    EXPECT_EQ(Model().RootNow.ID, 0);
    EXPECT_EQ(Model().RecordNow.ID, -1);
    EXPECT_EQ(Model().RecordNow.CacheIndex, -1);
    EXPECT_EQ(Model().UserIndexNow, -1);
}

// Values past the end of a record's texts are empty: they read so through every resize and
// move, against a plain list of texts that does each step the same way.
TEST(ModelTypes, ValuesBeyondTheMadeTextsReadEmptyThroughResizesAndMoves)
{
    struct Step {
        char op;  // 'r' resize to a, 's' set value a to text, 'm' move value b to a, 'w' write a in place
        size_t a;
        size_t b;
        const char* text;
    };
    const Step steps[] = {
        {'r', 3, 0, ""},  {'s', 0, 0, "a"}, {'s', 1, 0, "b"}, {'s', 2, 0, "c"}, {'r', 8, 0, ""},
        {'m', 2, 3, ""},  {'m', 6, 1, ""},  {'m', 1, 7, ""},  {'m', 0, 0, ""},  {'w', 5, 0, "e"},
        {'s', 7, 0, "z"}, {'r', 4, 0, ""},  {'m', 3, 2, ""},  {'r', 6, 0, ""},
    };
    RecordData r;
    std::vector<QString> plain;
    for (const Step& s : steps) {
        switch (s.op) {
        case 'r':
            r.ResizeValues(s.a);
            plain.resize(s.a);
            break;
        case 's':
            r.SetValue(s.a, QString::fromLatin1(s.text));
            plain[s.a] = QString::fromLatin1(s.text);
            break;
        case 'm':
            r.MoveValue(s.a, s.b);
            plain[s.a] = plain[s.b];
            plain[s.b].clear();
            break;
        case 'w':
            r.ValueRef(s.a) = QString::fromLatin1(s.text);
            plain[s.a] = QString::fromLatin1(s.text);
            break;
        }
        ASSERT_EQ(r.ValueRoom(), plain.size()) << s.op << s.a;
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(r.ValueOf(i), plain[i]) << s.op << s.a << " value " << i;
            EXPECT_EQ(r.TextNow(i), plain[i]) << s.op << s.a << " value " << i;
        }
    }
}
