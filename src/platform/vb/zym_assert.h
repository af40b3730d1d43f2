#pragma once
// Two kinds of checks, kept apart so that a reader knows which is meant:
//   ZYM_ASSERT(x)  cannot happen: a broken invariant of the program itself. A debug build
//                  stops; a release build does nothing.
//   ALWAYS(x), NEVER(x)  defended against: the program handles the other case, but in a debug
//                  build it still stops, because reaching it means an invariant broke
//                  somewhere. In a release build they are just x, so the defence stays.
// Input from outside (files, the network, the user) is never checked with these: a damaged
// file is an expected case, handled as one.

namespace zym {
[[noreturn]] void InvariantFailed(const char* expression, const char* file, int line);
}  // namespace zym

#ifdef NDEBUG
#define ZYM_ASSERT(x) ((void)0)
#define ALWAYS(x) (static_cast<bool>(x))
#define NEVER(x) (static_cast<bool>(x))
#else
#define ZYM_ASSERT(x) ((x) ? (void)0 : ::zym::InvariantFailed(#x, __FILE__, __LINE__))
#define ALWAYS(x) ((x) ? true : (::zym::InvariantFailed(#x, __FILE__, __LINE__), false))
#define NEVER(x) ((x) ? (::zym::InvariantFailed(#x, __FILE__, __LINE__), true) : false)
#endif

namespace zym {
// A count or index of the program's own bookkeeping narrowed to the width it is kept in; the
// value always fits (ZYM_ASSERT). Not for values read from outside.
template <typename To, typename From>
constexpr To NarrowTo(From value)
{
    const To narrowed = static_cast<To>(value);
    ZYM_ASSERT(static_cast<From>(narrowed) == value && ((narrowed < To{}) == (value < From{})));
    return narrowed;
}
}  // namespace zym
