#include "app/end_signals.h"

#include "startup/globals.h"
#include "windows/mainwin/main_window.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor; the event loop reads it and ends the program.
int g_endPipe[2] = {-1, -1};

void OnEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_endPipe[0], &byte, 1);
}

void EndOnRequest()
{
    char byte = 0;
    [[maybe_unused]] const ssize_t got = read(g_endPipe[1], &byte, 1);
    if (Globals().ProgramEnded)
        return;
    // The closing sequence of Quit: a record that refuses to be left keeps the program open,
    // with the user told why, rather than losing the change.
    RunClosingSequence();
}

}  // namespace

void InstallEndSignals()
{
    if (g_endPipe[0] >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_endPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_endPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [] { EndOnRequest(); });
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
