// Any text as the first line of a network link file: the connect wizard's reader must never
// crash, gives an address and a port only for a line of three fields or more, and what it
// gives, written back as a link line and read again, reads the same.
#include "fuzz/fuzz_world.h"
#include "windows/dialogs/wizard/wizard_connect.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-link-line-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const NetworkLink link = ParseNetworkLink(line);
    if (link.Valid != (line.count(QLatin1Char('|')) >= 2))
        std::abort();
    if (!link.Valid)
        return 0;
    if (link.Address != line.section(QLatin1Char('|'), 1, 1))
        std::abort();
    // The port is a whole number other than 0, written as a decimal.
    const int32_t port = PortFromText(link.Port);
    if (port == 0 || QString::number(port) != link.Port)
        std::abort();
    const NetworkLink back = ParseNetworkLink(NetworkLinkLine(link.Address, link.Port).trimmed());
    if (!back.Valid || back.Address != link.Address || back.Port != link.Port)
        std::abort();
    return 0;
}
