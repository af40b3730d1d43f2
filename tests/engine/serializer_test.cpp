/*
 * Checks the element serializer, the storage calls beneath it and the in-memory text stream, by
 * exact bytes as well as by round trip. The fixture gives each test a new storage file and resets
 * the state that the serializer, the ID maps and the message hook keep outside any object. Body
 * tests write into a new element and take its raw bytes, or put a body together by hand, and then
 * read it back through StorageReadFromBuffer. The stream tests use a file or buffer of their own.
 * Expected bytes come from Long and Int, so the stored byte order is pinned independently of the
 * tested code.
 */
#include "engine/database/serializer.h"

#include "engine/model/element_id_maps.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/text_stream.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Lays the value out in four bytes, lowest first: 70000 is 0x11170 and becomes 70 11 01 00. The
// unsigned cast keeps the shifts well defined for negative values, and -1 gives four ff bytes.
QByteArray Long(int32_t v)
{
    QByteArray b;
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((u >> (8 * i)) & 0xff));
    return b;
}

// The two-byte counterpart of Long, also lowest byte first: -3 is fffd and becomes fd ff.
QByteArray Int(int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    return QByteArray(1, static_cast<char>(u & 0xff)) + QByteArray(1, static_cast<char>(u >> 8));
}

class Serializing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStorageLibrary();
        ResetSerializerState();
        ResetElementIdMaps();
        messages_.clear();
        // The hook takes the place of a real box, so no test waits for a user. It keeps text and
        // style for the checks and answers 1.
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            messages_.push_back(text);
            styles_.push_back(style);
            return 1;
        };
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("s.zym"));
        ffCreate(path_);
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        ResetMessageBoxHooks();
        ResetStorageLibrary();
        ResetSerializerState();
    }

    // Writes with the serializer into a new element and gives back its raw body.
    QByteArray WriteBody(const std::function<void()>& body)
    {
        // False selects writing: the Serialize routines store their arguments. A reader runs the
        // same routines after BeginSerialize(true).
        BeginSerialize(false);
        ffCreateElBegin();
        body();
        int32_t id = 0;
        FinishCreateEl(id);
        int32_t found = 0;
        ffReadElBegin(id, found);
        // Nothing has been read yet, so the remaining count is the length of the whole body.
        QByteArray raw(static_cast<qsizetype>(StorageReadRemaining()), '\0');
        ffInArr(raw.data(), static_cast<int32_t>(raw.size()));
        ffReadElEnd();
        return raw;
    }

    QTemporaryDir dir_;
    QString path_;
    std::vector<QString> messages_;
    std::vector<int> styles_;
};

TEST_F(Serializing, OneBodyRoutineWritesAndReadsTheSameValues)
{
    struct Values {
        int16_t i = 0;
        int32_t l = 0;
        bool b = false;
        QString s1, s2;
        uint8_t block[3] = {0, 0, 0};
    };
    // The arguments are references, stored in one direction and filled in the other. The bytes
    // carry no field names, so the order of the calls is the format.
    auto body = [](Values& v) {
        SerializeInt(v.i);
        SerializeLong(v.l);
        SerializeBool(v.b);
        SerializeStr(v.s1);
        SerializeBytes(v.block, 3);
        SerializeStr(v.s2);
    };
    Values out{-3, 70000, true, QStringLiteral("Grüße €"), QString(), {7, 8, 9}};
    const QByteArray raw = WriteBody([&] { body(out); });
    const QByteArray utf8 = QStringLiteral("Grüße €").toUtf8();
    // A text is stored as its UTF-8 byte count and then the bytes: here 11 for 7 characters, since
    // ü and ß take two bytes each and € three. The byte block has no count of its own, so the
    // reader must ask for the same 3.
    EXPECT_EQ(raw, Int(-3) + Long(70000) + Int(-1) + Long(static_cast<int32_t>(utf8.size())) + utf8 +
                       QByteArray("\x07\x08\x09") + Long(0));

    Values in;
    BeginSerialize(true);
    StorageReadFromBuffer(raw);
    body(in);
    EXPECT_FALSE(SerializeDamaged());
    EXPECT_EQ(in.i, -3);
    EXPECT_EQ(in.l, 70000);
    EXPECT_TRUE(in.b);
    EXPECT_EQ(in.s1, out.s1);
    EXPECT_TRUE(in.s2.isEmpty());
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(in.block), 3), QByteArray("\x07\x08\x09"));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Serializing, EveryCharacterOfATextSurvives)
{
    // Record links keep IDs as characters 0..255; other texts hold any character.
    QString text;
    for (int c = 0; c < 256; ++c)
        text.append(QChar(c));
    // U+1F600 is a surrogate pair, two QChars in the text but one four-byte UTF-8 sequence, so
    // converting QChar by QChar would lose it.
    text += QStringLiteral("\u4e2d\U0001F600");
    const QByteArray raw = WriteBody([&] { WriteStr(text); });
    QString back;
    StorageReadFromBuffer(raw);
    ReadStr(back);
    EXPECT_EQ(back, text);
}

TEST_F(Serializing, StoredCountsDecideWhatAReadTextIs)
{
    struct Case {
        const char* name;
        QByteArray body;
        QString text;
        bool message;
        int32_t nextLong;  // the Long read after the text
        bool damaged;
    };
    // A refused count costs only its own four bytes, so the Long 42 behind it still reads; it
    // brings a message and is not damage. A count that runs past the body works the other way
    // round: no message, the damaged flag set, and the next Long reads 0. The two-byte body needs
    // an explicit length because it holds a zero byte.
    const std::vector<Case> cases = {
        {"empty text is the Long 0 alone", Long(0) + Long(42), QString(), false, 42, false},
        {"plain text", Long(3) + QByteArray("abc") + Long(42), QStringLiteral("abc"), false, 42, false},
        {"count above the limit: message, bytes left", Long(64000001) + Long(42), QString(), true, 42, false},
        {"negative count: message, bytes left", Long(-1) + Long(42), QString(), true, 42, false},
        {"count beyond the body", Long(100) + QByteArray("abc"), QString(), false, 0, true},
        {"count cut short", QByteArray("\x03\x00", 2), QString(), false, 0, true},
        {"invalid UTF-8 still reads", Long(2) + QByteArray("\xff\xfe") + Long(42),
         QString::fromUtf8(QByteArray("\xff\xfe")), false, 42, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        styles_.clear();
        BeginSerialize(true);
        StorageReadFromBuffer(c.body);
        // The old text and the -7 below show that a failed read overwrites its target too, and
        // leaves no earlier value standing.
        QString text = QStringLiteral("old");
        SerializeStr(text);
        int32_t next = -7;
        SerializeLong(next);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(next, c.nextLong);
        EXPECT_EQ(SerializeDamaged(), c.damaged);
        // An assertion that stops the test, because messages_[0] and styles_[0] are read next.
        ASSERT_EQ(messages_.size(), c.message ? 1u : 0u);
        if (c.message) {
            const int32_t n = c.body.startsWith(Long(-1)) ? -1 : 64000001;
            EXPECT_EQ(messages_[0], QStringLiteral("Too large string: %1 bytes").arg(n) + GetText(535, 0));
            EXPECT_EQ(styles_[0], 48);
        }
    }
}

TEST_F(Serializing, ATextOfExactlyTheLimitIsRead)
{
    // Each z is one byte in UTF-8, so the byte count that is limited and the length of the text
    // read back are the same number.
    const QByteArray big(kMaxStoredText, 'z');
    StorageReadFromBuffer(Long(kMaxStoredText) + big);
    QString text;
    ReadStr(text);
    EXPECT_EQ(text.size(), kMaxStoredText);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(SerializeDamaged());
}

TEST_F(Serializing, BooleansAreMinusOneOrZeroAndAnyNonZeroReadsTrue)
{
    EXPECT_EQ(WriteBody([] {
                  WriteBool(true);
                  WriteBool(false);
              }),
              Int(-1) + Int(0));
    for (int16_t stored : {int16_t(1), int16_t(-1), int16_t(2), int16_t(0)}) {
        StorageReadFromBuffer(Int(stored));
        // Starts as the opposite of the expected result, so a ReadBool that left it alone would
        // fail: for a stored 2 it begins false and must become true.
        bool b = stored == 0;
        ReadBool(b);
        EXPECT_EQ(b, stored != 0) << stored;
    }
}

TEST_F(Serializing, CloseDBFileClosesOnlyWhatOpenDBFileOpened)
{
    // SetUp leaves the created file open, so it is closed first to let OpenDBFile start from
    // closed storage.
    ffClose();
    OpenDBFile(path_);
    EXPECT_TRUE(Serializer().DBFileOpen);
    EXPECT_EQ(Serializer().DBFilePath, path_);
    EXPECT_EQ(Serializer().OpenStatus, kOpenStatusNormal);
    CloseDBFile();
    EXPECT_FALSE(StorageIsOpen());
    // A passing look at a file leaves the flag alone, so CloseDBFile does nothing.
    DllOpenFile(path_);
    EXPECT_TRUE(StorageIsOpen());
    CloseDBFile();
    EXPECT_TRUE(StorageIsOpen());
    // CloseDBFile left this file open, so the test closes it directly.
    ffClose();
    DllOpenFile(dir_.filePath(QStringLiteral("missing")));
    EXPECT_EQ(Serializer().OpenStatus, kOpenStatusCantOpen);
}

TEST_F(Serializing, CreatingAndDeletingResetTheIDMaps)
{
    ElementIdMaps& m = IdMaps();
    // Entries are planted for IDs 6 and 7 before any element exists, as if left over from earlier
    // elements.
    for (int32_t id : {6, 7}) {
        m.ElementSlotMap.Set(id, 3);
        SortedIdSetAdd(m.ElementTypeMap, id, 0x30000003);
        SortedIdSetAdd(m.RecordInfoMap, id, 1);
    }
    // Five fillers, so that the next new element takes ID 6 and meets the planted entries.
    for (int i = 1; i <= 5; ++i) {
        int32_t id = 0;
        ffCreateElBegin();
        FinishCreateEl(id);
    }
    int32_t created = 0;
    ffCreateElBegin();
    ffOut4(0x30000003);
    FinishCreateEl(created);
    ASSERT_EQ(created, 6);
    EXPECT_EQ(m.ElementSlotMap.Find(6), -1);
    EXPECT_EQ(SortedIdSetFind(m.ElementTypeMap, 6, false), -1);
    EXPECT_EQ(SortedIdSetFind(m.RecordInfoMap, 6, false), 1);  // creating leaves visibility

    // No element 7 was ever created; its map entries are cleared all the same.
    DeleteEl(7);
    EXPECT_EQ(m.ElementSlotMap.Find(7), -1);
    EXPECT_EQ(SortedIdSetFind(m.ElementTypeMap, 7, false), -1);
    EXPECT_EQ(SortedIdSetFind(m.RecordInfoMap, 7, false), 0);
    DeleteEl(6);
    // Starts at 1, so the read has to set it to 0 for the deleted element.
    int32_t found = 1;
    ffReadElBegin(6, found);
    EXPECT_EQ(found, 0);
}

TEST_F(Serializing, StreamStrRoundTripsThroughAFile)
{
    // The literal is split after each \x07 because a and b are hex digits and would be taken into
    // the escape.
    const std::vector<QString> texts = {QStringLiteral("settings\x07"
                                                       "a\x07"
                                                       "b"),
                                        QString(), QStringLiteral("Ünïcode ✓")};
    // Direction 0 writes; 1 and -1, used further down, both read.
    ChooseStreamDirection(0);
    ClearStream();
    for (QString t : texts)
        StreamStr(t);
    // The empty text is its Long 0 alone.
    EXPECT_EQ(StreamBytes().mid(4 + texts[0].toUtf8().size(), 4), Long(0));
    const QString file = dir_.filePath(QStringLiteral("main.dat"));
    int32_t error = -1;
    SaveStreamToFile(file, error);
    ASSERT_EQ(error, 0);

    LoadStreamFromFile(file, error);
    ASSERT_EQ(error, 0);
    ChooseStreamDirection(1);
    for (const QString& expected : texts) {
        QString t = QStringLiteral("old");
        StreamStr(t);
        EXPECT_EQ(t, expected);
    }
    EXPECT_FALSE(StreamDamaged());
    // All stored texts are used up, so one more read gives an empty text and raises the damaged
    // flag.
    QString past = QStringLiteral("old");
    StreamStr(past);
    EXPECT_TRUE(past.isEmpty());
    EXPECT_TRUE(StreamDamaged());

    LoadStreamFromFile(dir_.filePath(QStringLiteral("none.dat")), error);
    EXPECT_EQ(error, 1);
}

TEST_F(Serializing, DamagedStreamsReadEmpty)
{
    // In turn: a negative count, a count with no bytes behind it, and one byte of a four-byte
    // count.
    const std::vector<QByteArray> bodies = {Long(-5) + QByteArray("abc"), Long(1000), QByteArray("\x01", 1)};
    ChooseStreamDirection(-1);
    for (const QByteArray& b : bodies) {
        LoadStreamFromBuffer(b);
        QString t = QStringLiteral("old");
        StreamStr(t);
        EXPECT_TRUE(t.isEmpty());
        EXPECT_TRUE(StreamDamaged());
    }
}

}  // namespace
