// A plug-in library for the tests of "dll": functions that keep the library's contract (two
// texts in, a text ended by a zero byte out) and one that breaks it by writing no zero byte.
#include <cstdint>
#include <cstring>

namespace {
int g_calls = 0;
}

extern "C" {

// The two texts joined by "|".
__attribute__((visibility("default"))) int32_t Echo(const char* first, const char* second, char* result)
{
    const size_t a = std::strlen(first);
    const size_t b = std::strlen(second);
    std::memcpy(result, first, a);
    result[a] = '|';
    std::memcpy(result + a + 1, second, b);
    result[a + 1 + b] = '\0';
    return 1;
}

// How many times it was called since the library was loaded.
__attribute__((visibility("default"))) int32_t Calls(const char*, const char*, char* result)
{
    ++g_calls;
    const int n = g_calls;
    char digits[16];
    int k = 0;
    for (int v = n; v > 0 || k == 0; v /= 10)
        digits[k++] = static_cast<char>('0' + v % 10);
    for (int i = 0; i < k; ++i)
        result[i] = digits[k - 1 - i];
    result[k] = '\0';
    return n;
}

// Fills the first million bytes without a zero byte.
__attribute__((visibility("default"))) int32_t NoEnd(const char*, const char*, char* result)
{
    std::memset(result, 'x', 1000000);
    return 0;
}

// Writes nothing.
__attribute__((visibility("default"))) int32_t Nothing(const char*, const char*, char*)
{
    return 0;
}
}
