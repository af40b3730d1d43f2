#pragma once
// What a peer that never logs in may send a sharing copy of the program, one row per frame
// type, message code and damaged frame, with the one answer it may hear; and the checks of
// what it heard.
#include "support/raw_net_peer.h"

#include "startup/intro_form.h"
#include "startup/text_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The first login message, as a client of this build sends it.
inline QString Basic(const QString& user, const QString& password, const QString& build = kIntroBuildMark,
                     const QString& version = QStringLiteral("300"))
{
    const QChar sep(8);
    return QStringLiteral("CINFbasic") + sep + build + sep + sep + version + sep + sep + user + sep +
           password;
}

inline QByteArray DataFrame(const QString& message)
{
    return NetFrameBytes(static_cast<uint8_t>(NetFrameType::Data), message.toUtf8());
}

// A raw peer logs in as a copy of the program would; true once it was welcomed.
inline bool LogInRaw(RawNetPeer& peer, int port, const QString& user, const QString& password)
{
    if (!peer.Open(port) || !peer.Hello())
        return false;
    peer.socket.write(DataFrame(Basic(user, password)));
    return WaitUntil([&] {
        peer.Take();
        const std::vector<QByteArray> data = peer.Payloads(NetFrameType::Data);
        return !data.empty() && data.front().startsWith("CCREwelcome");
    });
}

// A logged-in raw peer's read: the payload of the answer (empty when none came).
inline QByteArray RawRead(RawNetPeer& peer, const QByteArray& request)
{
    const size_t before = peer.Payloads(NetFrameType::ReadResp).size();
    peer.socket.write(NetFrameBytes(static_cast<uint8_t>(NetFrameType::ReadReq), request));
    if (!WaitUntil([&] {
            peer.Take();
            return peer.Payloads(NetFrameType::ReadResp).size() > before || peer.IsClosed();
        }))
        return QByteArray();
    const std::vector<QByteArray> answers = peer.Payloads(NetFrameType::ReadResp);
    return answers.size() > before ? answers[before] : QByteArray();
}

struct RawPeerRow {
    const char* name;
    std::vector<QByteArray> sent;
    QByteArray answer;          // the start of the one message it hears; empty: none
    bool hello = true;          // HELLO first, as a copy of the program would
    bool droppedAtOnce = true;  // else it waits for the login time
};

// The rows for a peer that would log in as user, against a database with the record.
inline std::vector<RawPeerRow> RawPeerRowsBeforeLogin(const QString& user, const QString& password,
                                                      int32_t record)
{
    const QChar sep(8);
    const QString shown = QString::number(record);
    const QByteArray info = "CCRElogin_info";
    const QByteArray refused = "CCREerror" + QByteArray(1, 8);
    const auto frame = [](NetFrameType type, const QByteArray& payload) {
        return NetFrameBytes(static_cast<uint8_t>(type), payload);
    };
    std::vector<RawPeerRow> rows = {
        {"CINF without fields", {DataFrame(QStringLiteral("CINF"))}, {}, true, false},
        {"CINF with one field", {DataFrame(QStringLiteral("CINFbasic"))}, {}, true, false},
        {"CINF basic with six fields",
         {DataFrame(QStringLiteral("CINFbasic") + sep + kIntroBuildMark + sep + sep + QStringLiteral("300") +
                    sep + sep + user)},
         info,
         true,
         false},
        {"CINF basic with seven fields and a wrong password",
         {DataFrame(Basic(user, QStringLiteral("wrong")))},
         info,
         true,
         false},
        {"CINF basic of another build",
         {DataFrame(Basic(user, password, QStringLiteral("#05702")))},
         refused + GetText(1861, 2).toUtf8()},
        {"CINF basic of another protocol",
         {DataFrame(Basic(user, password, kIntroBuildMark, QStringLiteral("299")))},
         refused + GetText(1861, 3).toUtf8()},
        {"CINF basic of another program",
         {DataFrame(QStringLiteral("CINFbasic") + sep + kIntroBuildMark + sep + sep + QStringLiteral("300") +
                    sep + QStringLiteral("other") + sep + user + sep + password)},
         refused + GetText(1861, 4).toUtf8()},
        {"CINF login first", {DataFrame(QStringLiteral("CINFlogin") + sep + user + sep + password)}, {}},
        {"cinf in lower case", {DataFrame(Basic(user, password).toLower())}, {}},
        {"DBAC",
         {DataFrame(QStringLiteral("DBAC7") + sep + QStringLiteral("new_root") + sep +
                    QStringLiteral("Taken"))},
         {}},
        {"DONE", {DataFrame(QStringLiteral("DONEdel_recs") + sep + shown)}, {}},
        {"TIME", {DataFrame(QStringLiteral("TIME"))}, {}},
        {"CNAM", {DataFrame(QStringLiteral("CNAM") + user)}, {}},
        {"READ_REQ of the head", {frame(NetFrameType::ReadReq, "E1")}, {}},
        {"READ_REQ of a record", {frame(NetFrameType::ReadReq, "R" + shown.toUtf8())}, {}},
        {"FILE_BEGIN of a new file",
         {frame(NetFrameType::FileBegin, "1 0 4"), frame(NetFrameType::FileChunk, "abcd"),
          frame(NetFrameType::FileEnd, "")},
         {}},
        {"FILE_BEGIN deleting a record", {frame(NetFrameType::FileBegin, "3 " + shown.toUtf8() + " 0")}, {}},
        // Damaged frames.
        {"no HELLO first", {DataFrame(Basic(user, password))}, {}, false},
        {"HELLO of another application", {NetHelloFrame(QStringLiteral("other_app"))}, {}, false},
        {"HELLO of another transport version", {NetHelloFrame(QStringLiteral("zym_v6"), 2)}, {}, false},
        {"bytes that are no frame", {QByteArray("GET / HTTP/1.1\r\n\r\n")}, {}, false},
        {"length 0", {NetFrameHead(0, static_cast<uint8_t>(NetFrameType::Data))}, {}},
        {"longer than a login may be",
         {NetFrameHead(4097, static_cast<uint8_t>(NetFrameType::Data)) + QByteArray(100, 'C')},
         {}},
        {"CINF longer than a login may be",
         {DataFrame(QStringLiteral("CINF") + QString(4096, QLatin1Char('x')))},
         {}},
        {"length 2^32 - 1", {NetFrameHead(0xFFFFFFFFu, static_cast<uint8_t>(NetFrameType::Data))}, {}},
        {"type byte 0", {NetFrameHead(2, 0) + "x"}, {}},
        {"type byte 255", {NetFrameHead(2, 255) + "x"}, {}},
        {"half a frame, then silence", {DataFrame(Basic(user, password)).left(9)}, {}, true, false},
    };
    // Every other frame type, and every other message code, each DBCH kind among them.
    for (uint8_t type = 1; type <= kNetFrameTypeLast; ++type)
        if (type != static_cast<uint8_t>(NetFrameType::Data))
            rows.push_back({"frame type", {NetFrameBytes(type, "1\n")}, {}});
    for (const char* code : {"CCRE", "FAIL", "DATE", "NETT", "CLOS", "ACTR", "DRES", "PING"})
        rows.push_back(
            {code,
             {DataFrame(QString::fromLatin1(code) + QStringLiteral("welcome") + sep + QStringLiteral("1"))},
             {}});
    for (const char* kind : {"stat", "new_pass", "file_changed", "msg", "root_changed", "rec_change_begin",
                             "rec_changed", "rec_free"})
        rows.push_back({"DBCH",
                        {DataFrame(QStringLiteral("DBCH") + QString::fromLatin1(kind) + sep + shown + sep +
                                   QStringLiteral("x"))},
                        {}});
    return rows;
}

// Opens a link for every row, all at once, each sent as soon as its link is up. The links
// come from several loopback addresses, as many as a server lets one address have waiting.
inline std::vector<std::unique_ptr<RawNetPeer>> SendRawPeerRows(const std::vector<RawPeerRow>& rows, int port)
{
    std::vector<std::unique_ptr<RawNetPeer>> peers;
    for (const RawPeerRow& row : rows) {
        auto peer = std::make_unique<RawNetPeer>();
        const QString from =
            QStringLiteral("127.0.0.%1").arg(10 + static_cast<int>(peers.size()) / kNetMaxPendingPerAddress);
        EXPECT_TRUE(peer->Open(port, QSsl::TlsV1_3, from)) << row.name;
        if (row.hello)
            EXPECT_TRUE(peer->Hello()) << row.name;
        for (const QByteArray& bytes : row.sent)
            peer->socket.write(bytes);
        peers.push_back(std::move(peer));
    }
    return peers;
}

// What the peer of a row heard: HELLO_OK after its HELLO, then nothing but the row's one
// answer; and it was dropped when the row says it is at once (otherwise, within ms, only
// that it heard nothing else).
inline void ExpectRawPeerRowHeard(const RawPeerRow& row, RawNetPeer& peer, bool waitForTheDrop, int ms)
{
    SCOPED_TRACE(row.name + std::string(": ") + row.sent.front().left(40).toStdString());
    if (waitForTheDrop || row.droppedAtOnce)
        EXPECT_TRUE(peer.Closed(ms));
    else
        WaitUntil([&] { return peer.IsClosed() || (!row.answer.isEmpty() && peer.Frames().size() > 1); }, ms);
    const std::vector<NetFrame> frames = peer.Frames();
    size_t at = 0;
    if (row.hello) {
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames[0].Type, NetFrameType::HelloOk);
        at = 1;
    }
    std::vector<QByteArray> heard;
    for (size_t f = at; f < frames.size(); ++f) {
        EXPECT_EQ(frames[f].Type, NetFrameType::Data) << "frame type " << int(frames[f].Type);
        heard.push_back(frames[f].Payload);
    }
    if (row.answer.isEmpty()) {
        EXPECT_TRUE(heard.empty()) << heard.front().toStdString();
    } else {
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_TRUE(heard[0].startsWith(row.answer)) << heard[0].toStdString();
    }
}
