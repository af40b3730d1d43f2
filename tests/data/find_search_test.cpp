/*
 * Exercises find and replace at two levels: on bare strings through CutFindText and
 * MatchConditions, and on stored records through SearchRecord and ReplaceInRecord. A FindState
 * carries the options, the cut conditions and the running counts, and the find text is cut into it
 * before any matching. The record tests swap in their own save checks, which note the changed
 * fields and can refuse a value, and put the normal ones back afterwards.
 */
#include "engine/record_db_fixture.h"

#include "common/param_string.h"
#include "data/field_checks.h"
#include "data/find_search.h"
#include "engine/records/edit_locks.h"

namespace {

// Every passage a field text gives for the find text.
QStringList Passages(const QString& findText, QString text, bool matchCase = false, bool wholeWord = false)
{
    FindState state;
    state.MatchCase = matchCase;
    state.WholeWord = wholeWord;
    CutFindText(state, findText);
    QStringList out;
    int32_t start = 1;
    // The same start goes into each call and is moved past the match just found, so "oo" gives
    // "_o_o" and then "o_o_". An empty passage means no further match.
    for (QString p = MatchConditions(state, text, start, false); !p.isEmpty();
         p = MatchConditions(state, text, start, false))
        out << p;
    return out;
}

// Works on its own copy of the text, which MatchConditions changes in place when its last argument
// is true.
QString Replaced(const QString& findText, QString text, const QString& by, bool wholeWord = false)
{
    FindState state;
    state.WholeWord = wholeWord;
    state.ReplacementText = by;
    CutFindText(state, findText);
    int32_t start = 1;
    // The condition does the work, one replacement a turn. The loop ends only because start moves
    // beyond the inserted text.
    while (!MatchConditions(state, text, start, true).isEmpty()) {
    }
    return text;
}

// A join of true is AND and false is OR, and the joining word counts in either case. It needs a
// blank on both sides, so "xANDy" and "x AND" stay whole. Blanks around a condition go once the
// text is cut, as in "a OR  b ", but a single condition such as "  spaced  " keeps them.
TEST(FindText, CutIntoConditions)
{
    struct Case {
        QString text;
        QStringList words;
        std::vector<bool> joins;  // between the words
    };
    const Case cases[] = {
        {"red and blue OR green", {"red", "blue", "green"}, {true, false}},
        {"xANDy", {"xANDy"}, {}},
        {"x AND", {"x AND"}, {}},
        {"  spaced  ", {"  spaced  "}, {}},
        {"a OR  b ", {"a", "b"}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FindState state;
        CutFindText(state, c.text);
        EXPECT_EQ(QStringList(state.ConditionWords.begin(), state.ConditionWords.end()), c.words);
        // Joins are compared only as far as the case lists them, while the words above must agree
        // in number too.
        for (size_t k = 0; k < c.joins.size(); ++k)
            EXPECT_EQ(state.ConditionJoins[k], c.joins[k]) << k;
    }
}

// Of w0 to w139, the first 128 words become conditions of their own. The last place then takes the
// whole uncut rest, starting at w128, so text beyond the limit is kept and not dropped.
TEST(FindText, AtMostTheConditionsTheListHolds)
{
    QStringList words;
    for (int k = 0; k < 140; ++k)
        words << QStringLiteral("w%1").arg(k);
    FindState state;
    CutFindText(state, words.join(QStringLiteral(" OR ")));
    // An ASSERT, so that back() is not reached on a list of the wrong size.
    ASSERT_EQ(state.ConditionWords.size(), static_cast<size_t>(kMaxFindConditions));
    EXPECT_TRUE(state.ConditionWords.back().startsWith(QStringLiteral("w128 OR w129")));
}

// A passage is the match between underscores with up to 20 characters of text on either side. With
// two conditions the first in the find text is marked, not the first in the field: "cat AND dog"
// marks cat although dog stands earlier.
TEST(FindText, MatchesAndPassages)
{
    struct Case {
        const char* name;
        QString find, text;
        bool matchCase, wholeWord;
        QStringList passages;
    };
    // The text "xa" tells the two readings of "a OR b AND c" apart: (a OR b) AND c fails for want
    // of c, while a OR (b AND c) would match. For whole words a digit ends a word, so "cat2"
    // matches and "cats" does not.
    const Case cases[] = {
        {"AND in one text, cut around the first condition found",
         "cat AND dog",
         "dog then cat",
         false,
         false,
         {"dog then _cat_"}},
        {"AND needs both in the same text", "cat AND dog", "only cat here", false, false, {}},
        {"left to right: (a OR b) AND c", "a OR b AND c", "xa yc", false, false, {"x_a_ yc"}},
        {"left to right: a alone fails", "a OR b AND c", "xa", false, false, {}},
        {"case ignored", "Cat", "a CAT", false, false, {"a _CAT_"}},
        {"case kept", "Cat", "a CAT", true, false, {}},
        {"whole word beside punctuation and digits",
         "cat",
         "cat, (cat) cat2",
         false,
         true,
         {"_cat_, (cat) cat2", "cat, (_cat_) cat2", "cat, (cat) _cat_2"}},
        {"whole word rejects longer words", "cat", "cats bobcat", false, true, {}},
        {"four before and five after", "abc", "1234abc56789", false, false, {"1234_abc_56789"}},
        {"twenty each side at most",
         "x",
         QString(30, 'a') + "x" + QString(30, 'b'),
         false,
         false,
         {QString(20, 'a') + "_x_" + QString(20, 'b')}},
        {"line break inside a passage is a blank", "x", "a\r\nx", false, false, {"a _x_"}},
        {"two matches, two passages", "o", "oo", false, false, {"_o_o", "o_o_"}},
        {"an empty condition never matches and never loops", "a OR ", "b", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Passages(c.find, c.text, c.matchCase, c.wholeWord), c.passages);
    }
}

// Replacing cat with cats is the telling case: a search resumed inside the inserted text would
// find cat there again and never finish.
TEST(FindText, ReplaceGoesOnAfterTheInsertedText)
{
    struct Case {
        QString find, text, by, result;
        bool wholeWord;
    };
    const Case cases[] = {
        {"cat", "catcat", "dog", "dogdog", false},
        {"cat", "a cat b cat", "cats", "a cats b cats", false},
        {"cat", "cat cats", "dog", "dog cats", true},
        {"cat", "cat", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Replaced(c.find, c.text, c.by, c.wholeWord), c.result);
    }
}

class FindRecordTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& f = m.Forms[0];
        f.ID = 7;
        // name (text), when (date), count (number), ok (flag)
        // kind and text-box type
        const std::vector<std::tuple<int32_t, QString, int16_t, int16_t>> fields = {
            {1, "Name", 2, 0}, {2, "When", 2, 3}, {3, "Count", 2, 5}, {4, "Ok", 5, 0}};
        for (const auto& [id, name, kind, ttype] : fields) {
            ElementDef e;
            e.ID = id;
            e.Kind = kind;
            e.Name = name;
            e.ValueType = ttype;
            // The type is given both in ValueType and inside Params, and the two must agree.
            e.Params = QStringLiteral("\x07\x06ttype\x07%1\x07").arg(ttype);
            f.Elements.push_back(e);
        }
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        // The hooks capture this and read checkPasses when they are called, so a test can flip it
        // between cases without installing them again.
        ReplaceRecordChecks().FieldOnChange = [this](RecordData& r, int32_t field) {
            changedFields.push_back(field);
            // A value the checks will refuse is marked as a duplicate, as the unique check does.
            if (!checkPasses)
                SetPar(FieldCheckModule().UniqueViolations, UniqueMarkKey(r.ID, field), QStringLiteral("1"));
        };
        ReplaceRecordChecks().CheckRecordBeforeSave = [this](RecordData&) { return checkPasses; };
    }
    void TearDown() override
    {
        // Must happen before the fixture goes away, because the hooks hold a pointer to it.
        ResetReplaceChecks();
        RecordDbTest::TearDown();
    }
    RecordData Reloaded(int32_t id)
    {
        // Both in-memory holders are emptied first, so the load cannot hand back a copy left there
        // by the code under test.
        ResetRecordStore();
        ResetRecordCache();
        RecordData r;
        neLoadZqRec(id, r, true, true);
        return r;
    }
    std::vector<int32_t> changedFields;
    bool checkPasses = true;
};

TEST_F(FindRecordTest, FindListsFieldNamesAndCounts)
{
    const int32_t folder = NewFolder();
    const int32_t id = NewRecord(folder, {{1, "red car"}, {3, "12"}});
    FindState state;
    CutFindText(state, QStringLiteral("red"));
    RecordData r = Reloaded(id);
    EXPECT_EQ(SearchRecord(state, r, false).Line, QStringLiteral("Name: _red_ car"));
    EXPECT_EQ(state.MatchCount, 1);
    // With one field chosen, the line drops the "Name: " prefix.
    state.FieldFilter = 1;
    EXPECT_EQ(SearchRecord(state, r, false).Line, QStringLiteral("_red_ car"));
    state.FieldFilter = 3;
    EXPECT_TRUE(SearchRecord(state, r, false).Line.isEmpty());
    // The field filter goes back to -1, so that the empty line comes from the form filter, 5
    // against the fixture's form 7.
    state.FieldFilter = -1;
    state.FormFilter = 5;
    EXPECT_TRUE(SearchRecord(state, r, false).Line.isEmpty());
}

TEST_F(FindRecordTest, ReplacementsByTypeAndChecks)
{
    struct Case {
        const char* name;
        int32_t field;
        QString before, find, by, after;
        bool passes;
        int skipped;
    };
    // Changing 1 to x would turn "12" into "x2", which is no number, so the old value stays and
    // the skip is counted. A refusal by the checks is not a skip: it shows in Refused and leaves
    // the count at 0.
    const Case cases[] = {
        {"text", 1, "catcat", "cat", "dog", "dogdog", true, 0},
        {"number stays a number", 3, "12", "1", "3", "32", true, 0},
        {"number made invalid is skipped", 3, "12", "1", "x", "12", true, 1},
        {"flag never changes", 4, "1", "1", "", "1", true, 0},
        {"date stored in the date form", 2, "2024-01-05", "2024", "2025", "2025-01-05", true, 0},
        {"date made invalid is skipped", 2, "2024-01-05", "2024", "x", "2024-01-05", true, 1},
        {"refused by the checks", 1, "cat", "cat", "dog", "cat", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list outlives a case, so calls from the one before would be counted again.
        changedFields.clear();
        checkPasses = c.passes;
        const int32_t id = NewRecord(NewFolder(), {{c.field, c.before}});
        FindState state;
        state.ReplacementText = c.by;
        CutFindText(state, c.find);
        RecordData r = Reloaded(id);
        const RecordSearchResult result = ReplaceInRecord(state, r);
        EXPECT_EQ(state.SkippedReplacements, c.skipped);
        EXPECT_EQ(result.Refused, !c.passes);
        // A refused value ends up equal to the old one, yet the change hook did run for it, hence
        // the second half. For "cat" refused, one call is expected; for a skipped date, none.
        const bool replaced = c.after != c.before || !c.passes;
        EXPECT_EQ(changedFields.size(), replaced && c.skipped == 0 && c.field != 4 ? 1u : 0u);
        // Whether stored or dropped, the record is let go, and a dropped value leaves no mark.
        EXPECT_FALSE(IsHeldForEdit(id));
        EXPECT_FALSE(HasUniqueViolation(id, c.field));
        // Compares what was stored, since r may still hold the value in memory.
        RecordData stored = Reloaded(id);
        EXPECT_EQ(zqGetData(stored, c.field), c.after);
    }
}

}  // namespace
