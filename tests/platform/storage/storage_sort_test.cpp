// The library's sort of records by stored values, with keys that are the values themselves:
// whatever the values hold, the order is binary order of the keys level by level, a
// descending level reversed, then the record IDs' decimal texts, then the positions.
#include "platform/storage/storage_sort.h"
#include "storage_test_files.h"

#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Description names kForm as the form being sorted, so records written with kOtherForm stand for
// the ones whose values must not count.
constexpr int32_t kForm = 7, kOtherForm = 8;

// Fields are numbered from 1, as Add stores them. The first level decides, and a later one is
// consulted when those before it compare equal.
struct Level {
    int32_t field;
    bool descending;
};

class StorageSortTest : public StorageFileTest {
public:
    void SetUp() override
    {
        StorageFileTest::SetUp();
        NewDatabase();
        // KeyEnds holds running ends in Keys, not lengths: keys "ab" and "c" give Keys "abc" and
        // ends 2 and 3. An empty key repeats the end before it.
        SetStorageSortKeyMaker([this](StorageSortKeyBatch& batch) {
            for (const QByteArrayView value : batch.Values) {
                ++valuesAsked_[batch.FieldID];
                batch.Keys += KeyOf(batch.RecordForm, batch.SortForm, value);
                batch.KeyEnds.push_back(batch.Keys.size());
            }
        });
    }
    void TearDown() override
    {
        // The installed maker may hold this fixture's address, so it is removed before the fixture
        // goes away.
        SetStorageSortKeyMaker(nullptr);
        StorageFileTest::TearDown();
    }

protected:
    // Records of the sorted form sort by their values, others as "-".
    static QString KeyOf(int32_t recordForm, int32_t sortForm, QByteArrayView value)
    {
        return recordForm == sortForm ? QString::fromUtf8(value) : QStringLiteral("-");
    }

    // A record with values[i] in field i + 1; an empty value is not stored at all.
    int32_t Add(const std::vector<QString>& values, int32_t form = kForm)
    {
        std::vector<std::pair<int32_t, QByteArray>> fields;
        for (size_t i = 0; i < values.size(); ++i)
            if (!values[i].isEmpty())
                fields.emplace_back(static_cast<int32_t>(i) + 1, values[i].toUtf8());
        const int32_t id = WriteBody(0, RecordBody(0, 4, fields, form));
        // Expected works from this copy, so it never depends on reading the database back.
        stored_[id] = {form, values};
        return id;
    }

    static QString Description(const std::vector<Level>& levels)
    {
        // Levels {2, descending} and {1, ascending} give "7;2;2;2;1;1;2;0;": form, number of
        // levels, then three numbers for each level, the last being 1 for descending.
        QString text = QStringLiteral("%1;%2;").arg(kForm).arg(levels.size());
        for (const Level& l : levels)
            text += QStringLiteral("%1;2;%2;").arg(l.field).arg(l.descending ? 1 : 0);
        return text;
    }

    std::vector<int32_t> Sorted(const std::vector<int32_t>& ids, const std::vector<Level>& levels)
    {
        // The result holds positions in ids, not record IDs, which lets a test tell two places of
        // the same record apart.
        std::vector<int32_t> order;
        EXPECT_TRUE(ffSortRecs(Description(levels), ids, static_cast<int32_t>(ids.size()), order));
        // Cut or zero-filled to one position per id, so a caller can index it even after a failed
        // sort.
        order.resize(ids.size());
        return order;
    }

    // The order worked out the plain way, from the values as they were written.
    std::vector<int32_t> Expected(const std::vector<int32_t>& ids, const std::vector<Level>& levels) const
    {
        // An ID that was never stored gets form 0 and so the key "-", like a record of another
        // form. A field past the stored values gives an empty key.
        const auto key = [&](int32_t id, int32_t field) {
            const auto it = stored_.find(id);
            const int32_t form = it == stored_.end() ? 0 : it->second.form;
            const std::vector<QString> none;
            const std::vector<QString>& values = it == stored_.end() ? none : it->second.values;
            const QString value = size_t(field - 1) < values.size() ? values[size_t(field - 1)] : QString();
            return KeyOf(form, kForm, value.toUtf8());
        };
        std::vector<int32_t> order(ids.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int32_t>(i);
        // For the same ID at two places neither compares less, so the stable sort leaves them in
        // order of position.
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            const int32_t ia = ids[size_t(a)], ib = ids[size_t(b)];
            for (const Level& l : levels) {
                // This compares UTF-16 units, not code points: U+10000 begins with the surrogate
                // 0xD800 and so comes before U+FFFF, though its UTF-8 bytes would sort after.
                const int c = QString::compare(key(ia, l.field), key(ib, l.field), Qt::CaseSensitive);
                if (c != 0)
                    return l.descending ? c > 0 : c < 0;
            }
            // As text, "10" and "100" come before "9". The tie-break ascends even when the levels
            // descend.
            return QString::compare(QString::number(ia), QString::number(ib)) < 0;
        });
        return order;
    }

    struct Stored {
        int32_t form;
        std::vector<QString> values;
    };
    std::map<int32_t, Stored> stored_;
    // Counts values handed to the maker by field. It is not reset within a test, so a second sort
    // could add to it.
    std::map<int32_t, int> valuesAsked_;
};

// A text of up to five pieces drawn from pieces.
QString Pieces(QRandomGenerator& random, const QStringList& pieces)
{
    QString text;
    // The count is drawn once, from 0 to 5. Zero gives an empty text, which Add leaves out of the
    // record.
    for (int n = random.bounded(6); n > 0; --n)
        text += pieces[random.bounded(static_cast<int>(pieces.size()))];
    return text;
}

TEST_F(StorageSortTest, KeysSortInBinaryOrderWhateverTheyHoldInCommon)
{
    struct Case {
        const char* what;
        QStringList pieces;
    };
    // Built from a QChar because a NUL in a plain C string literal would end the text.
    const QString nul(QChar(0));
    // Pieces are chosen so that different draws can meet in one text or share a long start: "a"
    // then "b" equals "ab", and forty x's then "x" equal the piece of forty-one.
    const std::vector<Case> cases = {
        {"letters that begin and end one another", {"a", "b", "ab", "ba"}},
        {"units beyond ASCII, a pair of surrogates, U+FFFF and NUL",
         {"a", "\u00e9", "\uffff", QString::fromUcs4(U"\U00010000"), nul, "\u8000"}},
        {"a long beginning in common", {QString(40, 'x'), QString(41, 'x'), "y", "x"}},
        {"digits of numbers that are no numbers here", {"1", "10", "9", "-", "."}},
    };
    // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
    QRandomGenerator random(27122026);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> ids;
        StorageBatch batch;
        for (int i = 0; i < 400; ++i)
            ids.push_back(Add({Pieces(random, c.pieces), Pieces(random, c.pieces)}));
        batch.Commit();
        for (const std::vector<Level>& levels :
             {std::vector<Level>{{1, false}}, {{1, true}}, {{2, true}, {1, false}}}) {
            EXPECT_EQ(Sorted(ids, levels), Expected(ids, levels));
        }
    }
}

TEST_F(StorageSortTest, EqualKeysGoByTheIdsDecimalTextThenByPosition)
{
    std::vector<int32_t> ids;
    StorageBatch batch;
    // The expectations below rest on the IDs running from 6 to 120 without gaps, which makes
    // ids[4] record 10 and ids[40] record 46.
    while (ids.empty() || ids.back() < 120)
        ids.push_back(Add({"same"}));
    batch.Commit();
    // The same record twice keeps the order of its places: record 10 at 5 and at the end,
    // record 46 at 0 and 41.
    ids.push_back(ids[4]);
    // Inserting at the front moves the others up one: record 10 goes from 4 to 5, and the earlier
    // 46 from 40 to 41.
    ids.insert(ids.begin(), ids[40]);
    // Descending on purpose: with equal keys, neither the ID order nor the position order may turn
    // round.
    const std::vector<int32_t> order = Sorted(ids, {{1, true}});
    EXPECT_EQ(order, Expected(ids, {{1, true}}));
    std::vector<int32_t> sorted;
    for (int32_t at : order)
        sorted.push_back(ids[size_t(at)]);
    EXPECT_EQ(order[0], 5);
    EXPECT_EQ(order[1], static_cast<int32_t>(ids.size()) - 1);
    // Records 10, 10 and 100 lead because their texts are the smallest; "99" is the largest,
    // although 120 is the highest ID.
    EXPECT_EQ(sorted[2], 100);
    EXPECT_EQ(sorted.back(), 99);
    const auto first46 = std::find(order.begin(), order.end(), 0);
    ASSERT_NE(first46, order.end());
    EXPECT_EQ(*(first46 + 1), 41);
}

TEST_F(StorageSortTest, LevelsRecordsOfOtherFormsAndIdsOfNoRecord)
{
    QRandomGenerator random(1227);
    const QStringList pieces = {"a", "B", "b", "c"};
    std::vector<int32_t> ids;
    StorageBatch batch;
    for (int i = 0; i < 300; ++i)
        ids.push_back(Add({Pieces(random, pieces), Pieces(random, {"x", "y"}), Pieces(random, pieces)},
                          random.bounded(6) == 0 ? kOtherForm : kForm));
    batch.Commit();
    // Far beyond the records, and a few of them twice: read one by one, not in one pass.
    std::vector<int32_t> sparse;
    for (size_t i = 0; i < ids.size(); i += 7)
        sparse.push_back(ids[i]);
    // The ID 5000 past the last names no record. Index 3 is no multiple of 7, so ids[3] is in the
    // list just these two times.
    sparse.insert(sparse.end(), {ids.back() + 5000, ids[3], ids.back() + 5000, ids[3]});
    std::vector<int32_t> dense = ids;
    dense.insert(dense.end(), {ids.back() + 1, ids[10], ids.back() + 1});
    // No record has field 4, so that sort splits empty keys from "-" and leaves the rest to the ID
    // texts.
    const std::vector<std::vector<Level>> sorts = {
        {{1, false}},
        {{2, false}, {1, true}},
        {{2, true}, {3, false}, {1, true}},
        {{4, false}},
    };
    for (const std::vector<int32_t>* list : {&dense, &sparse}) {
        for (const std::vector<Level>& levels : sorts) {
            SCOPED_TRACE(Description(levels).toStdString());
            EXPECT_EQ(Sorted(*list, levels), Expected(*list, levels));
        }
    }
}

// Six levels of thousands of distinct keys need more bits than one number holds.
TEST_F(StorageSortTest, RanksTooManyForOneNumberStillSortAndEachValueIsAskedOnce)
{
    QRandomGenerator random(61);
    std::vector<int32_t> ids;
    StorageBatch batch;
    std::vector<std::set<QString>> distinct(6);
    // 2500 draws from 3000 numbers leave roughly 1700 distinct per field. A rank among those takes
    // 11 bits, so six levels take 66.
    for (int i = 0; i < 2500; ++i) {
        std::vector<QString> values;
        for (int f = 0; f < 6; ++f) {
            values.push_back(QString::number(random.bounded(3000)));
            distinct[size_t(f)].insert(values.back());
        }
        ids.push_back(Add(values));
    }
    batch.Commit();
    const std::vector<Level> levels = {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}, {6, false}};
    // One sort only, since the counts checked next must come from a single pass over the values.
    EXPECT_EQ(Sorted(ids, levels), Expected(ids, levels));
    for (int f = 1; f <= 6; ++f)
        EXPECT_EQ(valuesAsked_[f], static_cast<int>(distinct[size_t(f - 1)].size())) << f;
}

TEST_F(StorageSortTest, AMakerThatMiscountsItsKeysFailsTheSort)
{
    struct Case {
        const char* what;
        std::function<void(StorageSortKeyBatch&)> spoil;
    };
    // Each name has two letters, so the right ends are 2, 4, 6 in whatever order the values
    // arrive. The cases turn them into 2, 4; 2, 4, 6, 6; 2, 4, 7; and 2, 1, 6.
    const std::vector<Case> cases = {
        {"a key too few", [](StorageSortKeyBatch& b) { b.KeyEnds.pop_back(); }},
        {"a key too many", [](StorageSortKeyBatch& b) { b.KeyEnds.push_back(b.Keys.size()); }},
        {"an end beyond the keys", [](StorageSortKeyBatch& b) { b.KeyEnds.back() = b.Keys.size() + 1; }},
        {"an end before the one before", [](StorageSortKeyBatch& b) { b.KeyEnds[1] = b.KeyEnds[0] - 1; }},
    };
    std::vector<int32_t> ids;
    for (const char* name : {"bo", "al", "cy"})
        ids.push_back(Add({name}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStorageSortKeyMaker([&c](StorageSortKeyBatch& batch) {
            for (const QByteArrayView value : batch.Values) {
                batch.Keys += QString::fromUtf8(value);
                batch.KeyEnds.push_back(batch.Keys.size());
            }
            c.spoil(batch);
        });
        // Neither the length 2 nor the position 7 could come from sorting three ids, so finding
        // them unchanged shows that a failed sort leaves the output alone.
        std::vector<int32_t> order = {7, 7};
        EXPECT_FALSE(ffSortRecs(Description({{1, false}}), ids, 3, order));
        EXPECT_EQ(order, (std::vector<int32_t>{7, 7}));
    }
}

}  // namespace
