/*
 * Reads and writes element bodies as little-endian integers and raw blocks. The reader moves one
 * position through a body it owns, and a failed read sets a damage flag that stays until the next
 * Start or Clear. Callers can therefore make a run of reads and check Damaged once at the end.
 */
#include "platform/storage/element_stream.h"

#include <cstring>

namespace storage {

namespace {

int32_t Decode4(const unsigned char* p)
{
    // Each byte is widened to unsigned before its shift, so a high top byte does not run into an
    // int's sign bit. FE FF FF FF gives -2.
    const uint32_t v =
        uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return static_cast<int32_t>(v);
}

}  // namespace

void ElementReader::Start(QByteArray body)
{
    body_ = std::move(body);
    pos_ = 0;
    damaged_ = false;
}

void ElementReader::Clear()
{
    Start(QByteArray());
}

QByteArray ElementReader::TakeBody()
{
    QByteArray body = std::move(body_);
    // Resets the position and the flag too, which would otherwise still describe the body just
    // moved out.
    Clear();
    return body;
}

bool ElementReader::Take(void* dest, int64_t count)
{
    // With 2 bytes left, In4 gets four zero bytes, not half a number, and later reads of one byte
    // or more fail as well.
    if (count > Remaining()) {
        std::memset(dest, 0, static_cast<size_t>(count));
        pos_ = body_.size();
        damaged_ = true;
        return false;
    }
    std::memcpy(dest, body_.constData() + pos_, static_cast<size_t>(count));
    pos_ += count;
    return true;
}

int32_t ElementReader::In4()
{
    unsigned char b[4];
    Take(b, 4);
    return Decode4(b);
}

int16_t ElementReader::In2()
{
    unsigned char b[2];
    Take(b, 2);
    return static_cast<int16_t>(uint16_t(b[0]) | (uint16_t(b[1]) << 8));
}

void ElementReader::InBytes(void* dest, int32_t count)
{
    // Unlike a block that is too long, this leaves the position where it was.
    if (count < 0 || (dest == nullptr && count > 0)) {
        damaged_ = true;
        return;
    }
    if (count == 0)
        return;
    Take(dest, count);
}

QByteArrayView ElementReader::View(int64_t count)
{
    if (count < 0 || count > Remaining()) {
        pos_ = body_.size();
        damaged_ = true;
        return QByteArrayView();
    }
    // The view shares the body's memory, so it must not be used after those bytes are released.
    const QByteArrayView view(body_.constData() + pos_, count);
    pos_ += count;
    return view;
}

void ElementWriter::Out4(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    body_.append(b, 4);
}

void ElementWriter::Out2(int16_t value)
{
    const uint16_t v = static_cast<uint16_t>(value);
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    body_.append(b, 2);
}

void ElementWriter::OutBytes(const void* src, int32_t count)
{
    if (count <= 0 || src == nullptr)
        return;
    body_.append(static_cast<const char*>(src), count);
}

// Looks at the bytes directly, without a reader, so no position moves. A result of 0 may also be a
// stored tag of 0.
int32_t BodyTag(const QByteArray& body)
{
    if (body.size() < 4)
        return 0;
    return Decode4(reinterpret_cast<const unsigned char*>(body.constData()));
}

}  // namespace storage
