#pragma once
// Element bodies that carry their own checksum, shared by the crash-test child that writes
// them and the test that checks them after each kill.
#include <QByteArray>

#include <cstdint>
#include <random>

namespace crash {

inline uint32_t Fnv1a(const char* p, qsizetype n)
{
    uint32_t h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i) {
        h ^= static_cast<uint8_t>(p[i]);
        h *= 16777619u;
    }
    return h;
}

inline void PutLong(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

inline uint32_t GetLong(const char* p)
{
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}

// Tag, payload length, payload of n bytes, checksum of all that came before.
inline QByteArray MakeSizedBody(std::mt19937& rng, uint32_t n)
{
    QByteArray b;
    PutLong(b, 0x30000003u);
    PutLong(b, n);
    for (uint32_t i = 0; i < n; ++i)
        b.append(static_cast<char>(rng() & 0xff));
    PutLong(b, Fnv1a(b.constData(), b.size()));
    return b;
}

inline QByteArray MakeBody(std::mt19937& rng)
{
    return MakeSizedBody(rng, static_cast<uint32_t>(rng() % 6000));
}

// A body of about 100 KB, spread over many pages.
inline QByteArray MakeLargeBody(std::mt19937& rng)
{
    return MakeSizedBody(rng, static_cast<uint32_t>(90000 + rng() % 20000));
}

// True when the body is whole: its length and checksum agree with its bytes.
inline bool BodyWhole(const QByteArray& b)
{
    if (b.size() < 12)
        return false;
    const uint32_t n = GetLong(b.constData() + 4);
    if (b.size() != qsizetype(n) + 12)
        return false;
    return GetLong(b.constData() + b.size() - 4) == Fnv1a(b.constData(), b.size() - 4);
}

// What the journal keeps of a body: its checksum.
inline uint32_t BodySum(const QByteArray& b)
{
    return b.size() >= 4 ? GetLong(b.constData() + b.size() - 4) : 0;
}

}  // namespace crash
