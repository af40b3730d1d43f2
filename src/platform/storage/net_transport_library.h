#pragma once
// What the network transport asks of the transport library (net_library/net_transport.cpp,
// built as its own shared library): Qt Network and TLS are loaded when the program first
// shares or connects, not at every start. The calls are those of NetTransport.
#include "platform/storage/storage_net.h"

#include <functional>
#include <vector>

class NetTransportBackend {
public:
    virtual ~NetTransportBackend() = default;
    virtual void SetCallBack(std::function<void(int32_t token, int32_t length)> callBack) = 0;
    virtual void SetTimings(const NetTimings& timings) = 0;
    virtual void SetCertificateFolder(const QString& folder) = 0;
    virtual void SetPins(NetPinStore store, NetPinDecision decide) = 0;
    virtual void SetReadServer(NetReadServer serve) = 0;
    virtual void SetQuickReadServer(NetReadServer serve) = 0;
    virtual int32_t Share(int32_t port, const QString& appId) = 0;
    virtual void DisShare() = 0;
    virtual int32_t Connect(const QString& host, int32_t port, const QString& appId, bool quiet) = 0;
    virtual void DisConnect() = 0;
    virtual void SetAccessLevel(int32_t client, int32_t level) = 0;
    virtual int32_t AccessLevel(int32_t client) const = 0;
    virtual void DropClient(int32_t client) = 0;
    virtual void SetConnectionUser(int32_t client, int32_t userID, int32_t groupID) = 0;
    virtual bool ConnectionUser(int32_t client, int32_t& userID, int32_t& groupID) const = 0;
    virtual int32_t ToServer(const QByteArray& message) = 0;
    virtual int32_t ToClient(int32_t client, const QByteArray& message) = 0;
    virtual void ToClients(std::vector<NetOutgoing> messages) = 0;
    virtual int32_t SendFrame(int32_t client, NetFrameType type, const QByteArray& payload) = 0;
    virtual bool ReadRequest(const QByteArray& request, int timeoutMs, QByteArray& response) = 0;
    virtual void QueueEvent(const NetEvent& event) = 0;
    virtual bool TakeEvent(int32_t token, NetEvent& event) = 0;
    virtual QByteArray ServerFingerprint() const = 0;
    virtual bool Sharing() const = 0;
    virtual int ConnectionCount() const = 0;
};

// Makes the server's key and certificate (PEM) when none is kept; the program opens the
// certificate library for it only then.
using MakeCertificateCall = std::function<bool(QByteArray* keyPem, QByteArray* certPem)>;

// The library's entry point: a transport with its I/O thread started.
using MakeNetTransportFn = NetTransportBackend* (*)(const MakeCertificateCall& makeCertificate);
inline constexpr const char* kNetTransportLibrary = "zym_nettransport";
inline constexpr const char* kMakeNetTransport = "ZymMakeNetTransport";

// This computer's network addresses without loopback, joined by "|"; in the same library so
// that listing them loads Qt Network only when asked.
using ComputerAddressesFn = void (*)(QString* addresses);
inline constexpr const char* kComputerAddresses = "ZymComputerAddresses";
