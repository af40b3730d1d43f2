#include "startup/message_box.h"
#include "startup/startup_install.h"
#include "common/message_hook.h"
#include "common/param_string.h"

#include <gtest/gtest.h>

namespace {

// Writes the separators visibly: '|' stands for character 7 and '^' for character 6.
QString P(const char* shown)
{
    QString s = QString::fromUtf8(shown);
    s.replace(QLatin1Char('|'), QChar(7));
    s.replace(QLatin1Char('^'), QChar(6));
    return s;
}

class ParamStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetParamStringState();
        SetMessageHook([this](const QString& text, int) {
            messages.append(text);
            return 1;
        });
    }
    void TearDown() override { ResetMessageHook(); }
    QStringList messages;
};

struct LookupCase {
    const char* pars;
    const char* name;
    const char* value;
    bool found;
};

TEST_F(ParamStrings, GetParReadsBothForms)
{
    const LookupCase cases[] = {
        {"", "a", "", false},
        // Current form.
        {"|^a|1|^cd||", "a", "1", true},
        {"|^a|1|^cd||", "cd", "", true},
        {"|^color|red|", "col", "", false},    // a name's beginning never matches
        {"|^color|red|", "Color", "", false},  // case counts
        {"|^a|1|^a|2|", "a", "1", true},       // the first of two wins
        {"|^a|1|^b|x^y|", "b", "x^y", true},   // character 6 inside a value is fine
        {"|^a|1", "a", "", true},              // no closing separator: empty value
        {"|^name with blanks|v|", "name with blanks", "v", true},
        // Older form.
        {"a|1|cd|", "a", "1", true},
        {"a|1|cd|", "cd", "", true},
        {"x|a|a|5", "a", "5", true},    // a value equal to the name is skipped
        {"a|1|b|22", "b", "22", true},  // the last value runs to the end
        {"a|1|b", "b", "", false},      // an unpaired last piece is no name
        {"a|1|b|2", "", "", false},
        {"a|b|c|d", "b", "", false},  // b is a value, never a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pars << " / " << c.name);
        EXPECT_EQ(GetPar(P(c.pars), QString::fromUtf8(c.name)), P(c.value));
        EXPECT_EQ(ParFound(), c.found);
    }
}

TEST_F(ParamStrings, OlderFormCacheAnswersRepeatsWithTheSameFoundFlag)
{
    const QString s = P("a|1|b|2");
    EXPECT_EQ(GetPar(s, "zz"), "");
    EXPECT_FALSE(ParFound());
    EXPECT_EQ(GetPar(s, "a"), "1");
    EXPECT_TRUE(ParFound());
    EXPECT_EQ(GetPar(s, "a"), "1");  // from the cache
    EXPECT_TRUE(ParFound());
    EXPECT_EQ(GetPar(s, "zz"), "");
    EXPECT_EQ(GetPar(s, "zz"), "");  // from the cache
    EXPECT_FALSE(ParFound());
    // A changed string misses the cache.
    EXPECT_EQ(GetPar(P("a|9|b|2"), "a"), "9");
    // A current-form lookup between two older-form ones clears the flag on its own.
    GetPar(P("a|9|b|2"), "a");
    GetPar(P("|^q|1|"), "nope");
    EXPECT_FALSE(ParFound());
}

TEST_F(ParamStrings, GetParLongRoundsHalfToEvenAndZeroesOutOfRange)
{
    const struct {
        const char* stored;
        int32_t expected;
    } cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"1,5", 2},
        {"-2.5", -2},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", INT32_MIN},
        {"-2147483649", 0},
        {"1E3", 1000},
        {"1E999", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QString s;
        SetPar(s, "n", QString::fromUtf8(c.stored));
        EXPECT_EQ(GetParLong(s, "n"), c.expected);
    }
    EXPECT_EQ(GetParLong(QString(), "n"), 0);
    EXPECT_EQ(DoubleToLong(std::nan("")), 0);
}

struct SetCase {
    const char* before;
    const char* name;
    const char* value;
    const char* after;
};

TEST_F(ParamStrings, SetParWritesTheCurrentForm)
{
    const SetCase cases[] = {
        {"", "a", "", "|^a||"},
        {"", "a", "1", "|^a|1|"},
        {"|^a|1|", "b", "2", "|^a|1|^b|2|"},  // new pairs go to the end
        {"|^a|1|^b|2|", "a", "x", "|^a|x|^b|2|"},
        {"|^a|1|^a|2|", "a", "x", "|^a|x|^a|2|"},    // only the first of two
        {"a|1|b|2", "b", "3", "|^a|1|^b|3|"},        // older form comes back current
        {"a|1|b|2|", "c", "3", "|^a|1|^b|2|^c|3|"},  // its trailing separator is dropped
        {"|^a|1|", "", "v", "|^a|1|"},               // an empty name does nothing
        {"|^a|1|", "a", "", "|^a||"},                // an empty value keeps the pair
        {"|^a|1|", "b", "x^y", "|^a|1|^b|x^y|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.name << "=" << c.value);
        QString s = P(c.before);
        SetPar(s, QString::fromUtf8(c.name), P(c.value));
        EXPECT_EQ(s, P(c.after));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ParamStrings, SetParRefusesSeparatorsWithTheExactMessage)
{
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"a", "x|y"}, {"a|b", "v"}, {"", "|"}, {"a", "^x"},  // would read back as the start of another pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=" << c.value);
        messages.clear();
        QString s = P("|^k|1|");
        SetPar(s, P(c.name), P(c.value));
        EXPECT_EQ(s, P("|^k|1|"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.at(0), "12ParSet error - Chr(7) in string: " + P(c.name) + " " + P(c.value));
    }
}

TEST_F(ParamStrings, ValueStartingWithCharacterSixIsRefused)
{
    QString s;
    SetPar(s, "a", P("^b|"));  // holds 7 as well: refused either way
    SetPar(s, "a", P("^b"));
    EXPECT_EQ(s, "");
    EXPECT_EQ(messages.size(), 2);
    // Had it been written, the pair a would have vanished on reading.
    SetPar(s, "a", P("b^"));
    EXPECT_EQ(GetPar(s, "a"), P("b^"));
}

TEST_F(ParamStrings, SplitParsGivesPairsAndSpareSlots)
{
    const struct {
        const char* pars;
        int count;
        std::vector<std::pair<const char*, const char*>> pairs;
    } cases[] = {
        {"", 0, {}},
        {"|^a|1|^cd||", 2, {{"a", "1"}, {"cd", ""}}},
        {"a|1|cd|", 2, {{"a", "1"}, {"cd", ""}}},
        {"a|1|cd", 1, {{"a", "1"}}},             // an odd last piece is ignored
        {"|^a|1X", 1, {{"a", "1"}}},             // the last character goes, whatever it is
        {"|^novalue|", 1, {{"", "novalue"}}},    // a piece without 7: empty name
        {"|^a|1|^", 2, {{"a", "1"}, {"", ""}}},  // empty last piece: one more empty pair
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pars);
        QStringList names, values;
        int count = -1;
        SplitPars(P(c.pars), names, values, count);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(names.size(), c.count + 2);
        EXPECT_EQ(values.size(), c.count + 2);
        for (int i = 0; i < int(c.pairs.size()); ++i) {
            EXPECT_EQ(names.at(i), QString::fromUtf8(c.pairs[i].first));
            EXPECT_EQ(values.at(i), P(c.pairs[i].second));
        }
    }
}

TEST_F(ParamStrings, MergeAndFlatten)
{
    QString target = P("|^a|1|^b|2|");
    MergePars(P("b|9|c|3"), target);
    EXPECT_EQ(target, P("|^a|1|^b|9|^c|3|"));

    QString older = P("a|1|b|2");
    MergePars(QString(), older);
    EXPECT_EQ(older, P("a|1|b|2"));  // nothing to merge: left in the older form

    EXPECT_EQ(FlattenPars(P("|^a|1|")), P("a|1"));
    EXPECT_EQ(FlattenPars(P("|^a|1|^cd||")), P("a|1|cd|"));
    EXPECT_EQ(FlattenPars(QString()), "");
    // Flattened strings read back the same pairs.
    const QString flat = FlattenPars(P("|^x|1|^y|two|"));
    EXPECT_EQ(GetPar(flat, "y"), "two");
    EXPECT_EQ(GetPar(flat, "x"), "1");
}

TEST(InStrFrom, ExactOneBasedSearch)
{
    EXPECT_EQ(InStrFrom(1, u"abcabc", u"bc"), 2);
    EXPECT_EQ(InStrFrom(3, u"abcabc", u"bc"), 5);
    EXPECT_EQ(InStrFrom(1, u"abc", u"B"), 0);
    EXPECT_EQ(InStrFrom(9, u"abc", u"a"), 0);
}

TEST(MessageHook, WithoutAHookTheMessageBoxShowsIt)
{
    InstallStartupServices();
    ResetMessageHook();
    QString shown;
    MessageBoxes().Show = [&shown](const QString& text, int32_t, const QString&) {
        shown = text;
        return kMsgOk;
    };
    QString s;
    SetPar(s, "a", QString(QChar(7)));
    ResetMessageBoxHooks();
    EXPECT_EQ(shown, "12ParSet error - Chr(7) in string: a " + QString(QChar(7)));
}

}  // namespace

namespace {

// What SetPar must write: the pairs of the string, the first one named so changed (or a new
// one at the end), in the current form.
QString RebuiltWith(const QString& pars, const QString& name, const QString& value)
{
    QStringList names, values;
    int count = 0;
    SplitPars(pars, names, values, count);
    int i = 0;
    while (i < count && names.at(i) != name)
        ++i;
    if (i == count) {
        names[count] = name;
        ++count;
    }
    values[i] = value;
    QString out;
    for (int k = 0; k < count; ++k)
        out += QString(QChar(7)) + QChar(6) + names.at(k) + QChar(7) + values.at(k);
    return out + QChar(7);
}

// Every string over the characters 7 and 6 and the letters a and b, up to maxLength long.
QStringList ShortParStrings(int maxLength)
{
    const QChar alphabet[] = {QChar(7), QChar(6), QChar('a'), QChar('b')};
    QStringList strings{QString()};
    for (int len = 1; len <= maxLength; ++len) {
        QStringList longer;
        for (const QString& s : strings)
            if (s.size() == len - 1)
                for (QChar c : alphabet)
                    longer.append(s + c);
        strings += longer;
    }
    return strings;
}

// Every string over the separators and two letters, up to six characters: well-formed ones
// take the quick path, the rest the full rebuild, and both must agree with the rule.
TEST(SetPar, AgreesWithTheRebuildOnEveryShortString)
{
    SetMessageHook([](const QString&, int) { return 1; });
    const QStringList strings = ShortParStrings(6);
    for (const QString& s : strings) {
        for (const char* name : {"a", "b", "ab"}) {
            for (const char* value : {"", "x", "a"}) {
                QString got = s;
                SetPar(got, name, value);
                ASSERT_EQ(got, RebuiltWith(s, name, value)) << s.toUtf8().toHex().constData();
            }
        }
    }
    ResetMessageHook();
}

// One string written pair after pair, then damaged in place between two writes: each write
// agrees with the rebuild, also the one after the damage, which the quick path must not take.
TEST(SetPar, AStringWrittenAgainAndAgainAgreesWithTheRebuild)
{
    SetMessageHook([](const QString&, int) { return 1; });
    QString s;
    for (int step = 0; step < 60; ++step) {
        const QString name = QStringLiteral("k%1").arg(step % 7);
        const QString value = step % 5 == 0 ? QString() : QStringLiteral("v%1").arg(step);
        const QString want = RebuiltWith(s, name, value);
        SetPar(s, name, value);
        ASSERT_EQ(s, want) << step;
    }
    for (const bool atEnd : {false, true}) {
        const qsizetype at = atEnd ? s.size() - 1 : 1;
        s[at] = QLatin1Char('x');
        const QString want = RebuiltWith(s, "k1", "again");
        SetPar(s, "k1", "again");
        ASSERT_EQ(s, want) << at;
    }
    ResetMessageHook();
}

}  // namespace

namespace {

// The value of the first pair named N, read by cutting the string at every character 7 and
// taking the pieces two by two (an unpaired last piece is no pair); the current form, after
// its opening character 7, is cut at character 7 followed by 6.
struct PairRead {
    QString value;
    bool found = false;
};

PairRead ReadByPairs(const QString& s, const QString& name)
{
    if (s.isEmpty())
        return {};
    if (s.front() == QChar(7)) {
        const QString pattern = QString(QChar(7)) + QChar(6) + name + QChar(7);
        const qsizetype at = s.indexOf(pattern);
        if (at < 0)
            return {};
        const qsizetype start = at + pattern.size();
        const qsizetype end = s.indexOf(QChar(7), start);
        return {end < 0 ? QString() : s.mid(start, end - start), true};
    }
    if (name.isEmpty())
        return {};  // the older form never finds the empty name
    const QStringList pieces = s.split(QChar(7));
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2)
        if (pieces[i] == name)
            return {pieces[i + 1], true};
    return {};
}

}  // namespace

// Every string over the separators and two letters, up to seven characters, read in both
// forms, twice in a row (the second older-form read comes from the cache).
TEST(GetPar, AgreesWithThePairRuleOnEveryShortString)
{
    ResetParamStringState();
    const QStringList strings = ShortParStrings(7);
    for (const QString& s : strings) {
        for (const char* name : {"a", "b", "ab", "ba", ""}) {
            const PairRead want = ReadByPairs(s, name);
            for (int pass = 0; pass < 2; ++pass) {
                ASSERT_EQ(GetPar(s, name), want.value) << s.toUtf8().toHex().constData() << " " << name;
                ASSERT_EQ(ParFound(), want.found) << s.toUtf8().toHex().constData() << " " << name;
            }
        }
    }
}

namespace {

// How many reads of an unchanged string make sure that the later ones come from its index.
constexpr int kIndexedReads = 6;

// A current-form string long enough to be indexed once read a few times: a long first pair,
// then s.
QString Padded(const QString& s)
{
    return QString(QChar(7)) + QChar(6) + QStringLiteral("pad") + QChar(7) + QString(80, QLatin1Char('x')) +
           s;
}

}  // namespace

// Long strings read again and again are answered from an index of their pairs: every short
// tail after a long first pair, read again and again, agrees with the pair rule, also where the
// tail is damaged (a pair mark after a name, no closing separator).
TEST(GetPar, AnIndexedStringAgreesWithThePairRule)
{
    ResetParamStringState();
    for (const QString& tail : ShortParStrings(7)) {
        if (tail.isEmpty() || tail.front() != QChar(7))
            continue;
        const QString s = Padded(tail);
        for (int pass = 0; pass < kIndexedReads; ++pass)
            for (const char* name : {"a", "b", "ab", "ba", "", "pad"}) {
                const PairRead want = ReadByPairs(s, name);
                ASSERT_EQ(GetPar(s, name), want.value) << tail.toUtf8().toHex().constData() << " " << name;
                ASSERT_EQ(ParFound(), want.found) << tail.toUtf8().toHex().constData() << " " << name;
            }
    }
}

// A string changed after it was indexed reads its new values: set through SetPar, written
// into in place, or a new string at the place of the old one. A name holding character 7
// is searched for as ever.
TEST(GetPar, AStringChangedAfterItWasIndexedReadsItsNewValues)
{
    ResetParamStringState();
    QString s = Padded(P("|^a|1|^b|2|"));
    for (int pass = 0; pass < kIndexedReads; ++pass)
        ASSERT_EQ(GetPar(s, "a"), "1");
    SetPar(s, "a", "one");
    for (int pass = 0; pass < kIndexedReads; ++pass)
        EXPECT_EQ(GetPar(s, "a"), "one");
    s[s.size() - 2] = QLatin1Char('3');
    for (int pass = 0; pass < kIndexedReads; ++pass)
        EXPECT_EQ(GetPar(s, "b"), "3");
    // Set again once indexed, to a value of the same length: the new data is read.
    SetPar(s, "b", "4");
    EXPECT_EQ(GetPar(s, "b"), "4");
    {
        QString other = Padded(P("|^a|7|"));
        for (int pass = 0; pass < kIndexedReads; ++pass)
            GetPar(other, "a");
    }
    const QString fresh = Padded(P("|^a|8|"));
    for (int pass = 0; pass < kIndexedReads; ++pass)
        EXPECT_EQ(GetPar(fresh, "a"), "8");
    EXPECT_EQ(GetPar(s, P("pad|xx")), "");
    EXPECT_FALSE(ParFound());
    const QString withSeven = Padded(P("|^a|b|^c|"));
    for (int pass = 0; pass < kIndexedReads; ++pass)
        EXPECT_EQ(GetPar(withSeven, P("a|b")), GetParCurrent(withSeven, P("a|b")));
}

// Look-ups are remembered by string and name. Strings that push each other out of the index,
// strings made again in the place of freed ones, and names alike but for their middle each
// read their own values.
TEST(GetPar, RememberedLookUpsAreNeverTakenForAnotherStringOrName)
{
    ResetParamStringState();
    struct Case {
        const char* what;
        int strings;
        bool remade;  // each string freed and made again, with other values, between rounds
    };
    const Case cases[] = {
        {"a few strings read by turns", 4, false},
        {"more strings than index slots", 300, false},
        {"strings made again where freed ones were", 300, true},
    };
    for (const Case& c : cases) {
        std::vector<QString> strings;
        auto make = [&](int i, int round) {
            return Padded(P("|^abcd|%1|^axcd|%2|").arg(i * 10 + round % 10).arg(round % 10 * 10 + i % 10));
        };
        for (int i = 0; i < c.strings; ++i)
            strings.push_back(make(i, 0));
        for (int round = 0; round < 8; ++round) {
            if (c.remade && round > 0)
                for (int i = 0; i < c.strings; ++i) {
                    strings[size_t(i)] = QString();
                    strings[size_t(i)] = make(i, round);
                }
            const int at = c.remade ? round : 0;
            for (int pass = 0; pass < kIndexedReads; ++pass)
                for (int i = 0; i < c.strings; ++i) {
                    const QString& s = strings[size_t(i)];
                    ASSERT_EQ(GetPar(s, "abcd"), QString::number(i * 10 + at % 10)) << c.what;
                    ASSERT_EQ(GetPar(s, ParName("ax").Add("cd")), QString::number(at % 10 * 10 + i % 10))
                        << c.what;
                    ASSERT_EQ(GetPar(s, "abxd"), "") << c.what;
                    ASSERT_FALSE(ParFound()) << c.what;
                    ASSERT_EQ(GetParLong(s, ParName("abcd")), i * 10 + at % 10) << c.what;
                }
        }
    }
}

namespace {

TEST(ParName, SpellsTheNameAsTextWouldAndFindsTheSamePairs)
{
    struct Case {
        ParName name;
        const char* text;
    };
    const Case cases[] = {
        {ParName("ts_col_width", 7), "ts_col_width7"},
        {ParName("ts_col_id", -1), "ts_col_id-1"},
        {ParName("ts_col_font", -2147483647 - 1), "ts_col_font-2147483648"},
        {ParName("cr_", 12).Add("_").Add("cola").Add(3), "cr_12_cola3"},
        {ParName("plain"), "plain"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(QStringView(c.name), text);
        EXPECT_EQ(c.name.ToString(), text);
        QString pars;
        SetPar(pars, QStringLiteral("other"), QStringLiteral("x"));
        SetPar(pars, c.name, QStringLiteral("by name"));
        EXPECT_EQ(GetPar(pars, text), QStringLiteral("by name")) << c.text;
        SetPar(pars, text, QStringLiteral("by text"));
        EXPECT_EQ(GetPar(pars, c.name), QStringLiteral("by text")) << c.text;
        EXPECT_TRUE(ParFound());
        SetPar(pars, c.name, QStringLiteral("41"));
        EXPECT_EQ(GetParLong(pars, c.name), 41) << c.text;
        EXPECT_EQ(pars.count(text), 1) << c.text;
    }
}

TEST(ParName, LooksUpTheOlderFormToo)
{
    const QString older = P("a|1|ts_col_id3|42");
    EXPECT_EQ(GetPar(older, ParName("ts_col_id", 3)), QStringLiteral("42"));
    EXPECT_EQ(GetParLong(older, ParName("ts_col_id", 3)), 42);
    EXPECT_TRUE(GetPar(older, ParName("ts_col_id", 4)).isEmpty());
    EXPECT_FALSE(ParFound());
}

}  // namespace
