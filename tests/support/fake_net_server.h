#pragma once
// A server of the test on a thread of its own, for tests of the program as client: it
// welcomes "ann" with "pw" as user 1 (after a login window when the first try was wrong)
// and answers reads from the elements it was given, as the program's server answers them.
#include "net/net_dispatch.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"
#include "support/free_port.h"

#include <QStringList>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

class FakeServer : public QThread {
public:
    static inline const QChar kSep{8};
    std::map<int32_t, QByteArray> Elements;
    QString CertFolder;
    int Port = 0;
    std::atomic<bool> Ready{false};
    std::mutex Lock;
    QStringList Received;  // the messages of the client, passwords and all
    // The client's FILE frames (their type, then their bytes), and what each FILE_END is
    // answered with.
    std::vector<QByteArray> FileSteps;
    QByteArray FileAnswer = "77";
    int32_t ClientId = 0;
    NetTransport* T = nullptr;
    QObject* Context = nullptr;  // lives on the server's thread
    // The answers to a logged-in client's other messages, on the server's thread.
    std::function<QStringList(const QString& message)> Reply;
    // While set, reads are answered only once it is cleared; HeldReads counts those kept.
    std::atomic<bool> HoldReads{false};
    std::atomic<int> HeldReads{0};

    void run() override
    {
        QObject context;
        Context = &context;
        NetTransport transport;
        T = &transport;
        transport.SetCertificateFolder(CertFolder);
        transport.SetCallBack([this](int32_t token, int32_t) {
            NetEvent e;
            if (!T->TakeEvent(token, e))
                return;
            if (e.Kind == kNetClientConnected)
                ClientId = e.Client;
            if (e.Kind == kNetData)
                Data(QString::fromUtf8(e.Text));
            if (e.Kind == kNetFileData || e.Kind == kNetFileEnd) {
                std::lock_guard<std::mutex> g(Lock);
                FileSteps.push_back(
                    e.Kind == kNetFileEnd ? QByteArray(1, char(NetFrameType::FileEnd)) + e.Text : e.Text);
                if (e.Kind == kNetFileEnd)
                    T->SendFrame(e.Client, NetFrameType::FileEnd, FileAnswer);
            }
        });
        transport.SetReadServer([this](int32_t, const QByteArray& request, QByteArray& answer) {
            if (HoldReads) {
                // Asked again a moment later, as by a server busy with something else.
                HeldReads += HeldNow.insert(request).second;
                return false;
            }
            HeldNow.clear();
            answer = Answer(request);
            return true;
        });
        // Without a port given the server finds one; a port found free may have been taken
        // meanwhile by another test program.
        if (Port == 0 || transport.Share(Port, QString::fromLatin1(kNetAppId)) != 0)
            Port = ListenOnAFreePort([&transport](int free) {
                return transport.Share(free, QString::fromLatin1(kNetAppId)) == 0;
            });
        Ready = true;
        exec();
        T = nullptr;
        Context = nullptr;
    }
    std::vector<QByteArray> Files()
    {
        std::lock_guard<std::mutex> g(Lock);
        return FileSteps;
    }
    QStringList Messages()
    {
        std::lock_guard<std::mutex> g(Lock);
        return Received;
    }
    // Sends a message to the client, as the server's own notices go.
    void Send(const QString& message)
    {
        QMetaObject::invokeMethod(
            Context, [this, message] { T->ToClient(ClientId, message.toUtf8()); },
            Qt::BlockingQueuedConnection);
    }
    // The server's file after a change: its reads answer from these elements from now on.
    void SetElements(const std::map<int32_t, QByteArray>& elements)
    {
        QMetaObject::invokeMethod(
            Context, [this, elements] { Elements = elements; }, Qt::BlockingQueuedConnection);
    }
    // The links go without a word, as when the server's computer leaves the network.
    void Drop()
    {
        QMetaObject::invokeMethod(
            Context, [this] { T->DisShare(); }, Qt::BlockingQueuedConnection);
    }
    // Stops sharing as the program does: CLOS first, then the links go.
    void Close()
    {
        QMetaObject::invokeMethod(
            Context,
            [this] {
                T->ToClient(ClientId, "CLOSClosing");
                QThread::msleep(100);
                T->DisShare();
            },
            Qt::BlockingQueuedConnection);
    }

private:
    std::set<QByteArray> HeldNow;  // the server's thread's

    void Data(const QString& text)
    {
        {
            std::lock_guard<std::mutex> g(Lock);
            Received << text;
        }
        const QStringList f = text.mid(4).split(kSep);
        if (!text.startsWith(QLatin1String("CINF"))) {
            if (Reply)
                for (const QString& answer : Reply(text))
                    T->ToClient(ClientId, answer.toUtf8());
            return;
        }
        const bool basic = f.value(0) == QLatin1String("basic");
        const QString user = f.value(basic ? 5 : 1);
        const QString password = f.value(basic ? 6 : 2);
        if (user == QLatin1String("ann") && password == QLatin1String("pw")) {
            T->SetAccessLevel(ClientId, 1);
            T->SetConnectionUser(ClientId, 2, 20);
            T->ToClient(ClientId, (QStringLiteral("CCREwelcome") + kSep + QStringLiteral("1") + kSep +
                                   QString::number(ClientId) + kSep + QStringLiteral("0") + kSep + kSep +
                                   QStringLiteral("100"))
                                      .toUtf8());
        } else {
            T->ToClient(ClientId, (QStringLiteral("CCRElogin_info") + kSep + QStringLiteral("Hello there") +
                                   kSep + QStringLiteral("ann\r\nbob\r\n"))
                                      .toUtf8());
        }
    }
    QByteArray Answer(const QByteArray& request)
    {
        const char op = request.isEmpty() ? '\0' : request[0];
        const int32_t id = request.mid(1).toInt();
        auto it = Elements.find(id);
        const bool found = it != Elements.end();
        const QByteArray body = found ? it->second : QByteArray();
        const int32_t tag = body.size() >= 4 ? qFromLittleEndian<qint32>(body.constData()) : 0;
        switch (op) {
        case 'E':
            return StorageRemoteAnswer({found ? 1 : 0}, body);
        case 'R':
            return StorageRemoteAnswer({found ? 2 : 0}, body);
        case 'N':
            return StorageRemoteAnswer({Elements.empty() ? 1 : Elements.rbegin()->first + 1});
        case 'T':
            return StorageRemoteAnswer({tag});
        case 'L':
            return StorageRemoteAnswer({static_cast<int64_t>(body.size()), 0, 0, 0, found ? 1 : 0});
        case 'I':
            return StorageRemoteAnswer(
                {found && body.size() >= 16 ? qFromLittleEndian<qint32>(body.constData() + 12) : 0});
        default:
            return StorageRemoteAnswer({0});
        }
    }
};
