#pragma once
// The body of one element while it is read or written: a plain little-endian sequence of
// 16-bit and 32-bit integers and byte blocks, with nothing between them. The reader is the
// one place that touches bytes from the file, so it never reads past the end: a read that
// does gives zeros and marks the body as damaged, and the engine reports it.
#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace storage {

class ElementReader {
public:
    // Starts reading a body from its first byte.
    void Start(QByteArray body);
    // Ends the read: nothing is left to read, and nothing is damaged yet.
    void Clear();
    // A body that could not be read: empty and damaged from the start.
    void StartDamaged()
    {
        Clear();
        damaged_ = true;
    }

    int32_t In4();
    int16_t In2();
    // Fills count bytes at dest. A negative count reads nothing and marks the body damaged;
    // a block longer than what is left is zero-filled whole and consumes the rest.
    void InBytes(void* dest, int32_t count);
    // The next count bytes as a view into the body, without a copy; empty, with the rest
    // consumed and the body marked damaged, when fewer are left.
    QByteArrayView View(int64_t count);

    // True once a read asked for more than the body holds (or for a negative count).
    bool Damaged() const { return damaged_; }
    int64_t Remaining() const { return body_.size() - pos_; }
    const QByteArray& Body() const { return body_; }
    // The body handed over; the read ends as Clear ends it.
    QByteArray TakeBody();

private:
    bool Take(void* dest, int64_t count);

    QByteArray body_;
    int64_t pos_ = 0;
    bool damaged_ = false;
};

class ElementWriter {
public:
    void Start() { body_.clear(); }
    void Out4(int32_t value);
    void Out2(int16_t value);
    // A count of 0 or less writes nothing.
    void OutBytes(const void* src, int32_t count);
    const QByteArray& Body() const { return body_; }

private:
    QByteArray body_;
};

// The first Long of a body (its type tag), 0 when the body is shorter than four bytes.
int32_t BodyTag(const QByteArray& body);

}  // namespace storage
