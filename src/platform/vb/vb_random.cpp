/*
 * Draws pseudo-random numbers from one 24-bit seed shared by all callers. Advance steps the seed
 * modulo 2^24 and Current divides it by 2^24, so a result is at least 0 and below 1. Rnd and
 * Randomize work on that same seed.
 */
#include "platform/vb/vb_random.h"

#include <cstring>

#include <QtGlobal>

#include "platform/vb/vb_date.h"
#include "platform/vb/module_reset.h"

namespace vb {

namespace {

constexpr quint32 kMask = 0xFFFFFF;
constexpr quint32 kStartSeed = 0x50000;

struct RandomState {
    quint32 seed = kStartSeed;
};

RandomState& State()
{
    static RandomState state;
    return state;
}

void Advance()
{
    quint32& s = State().seed;
    s = static_cast<quint32>((static_cast<quint64>(s) * 1140671485u + 12820163u) & kMask);
}

float Current()
{
    return static_cast<float>(State().seed) / 16777216.0f;
}

}  // namespace

float Rnd()
{
    Advance();
    return Current();
}

float Rnd(double number)
{
    if (number < 0) {
        const float single = static_cast<float>(number);
        quint32 bits;
        std::memcpy(&bits, &single, sizeof bits);
        // For -1 the bits are 0xBF800000, so the seed becomes 0x800000 + 0xBF = 0x8000BF, which
        // Advance then steps once.
        State().seed = ((bits & kMask) + (bits >> 24)) & kMask;
    }
    if (number != 0)
        Advance();
    return Current();
}

void Randomize()
{
    Randomize(Timer());
}

void Randomize(double number)
{
    quint64 bits;
    std::memcpy(&bits, &number, sizeof bits);
    quint32 high = static_cast<quint32>(bits >> 32);
    const quint32 mixed = ((high & 0xFFFF) ^ (high >> 16)) << 8;
    // The low byte of the old seed survives, so earlier draws still affect the result.
    State().seed = (State().seed & 0xFF0000FFu & kMask) | (mixed & kMask);
}

void ResetRandomState()
{
    State() = RandomState();
}

}  // namespace vb

ZYM_REGISTER_RESET(kResetPlatform, vb::ResetRandomState)
