/*
 * Keeps one link for the whole process as a set of callbacks and forwards each request to it. A
 * request gives false or an empty value when the link is closed or its callback was not set.
 * Opening replaces the stored callbacks, and closing, which an engine reset also does, drops them.
 */
#include "engine/server_link.h"

#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

namespace {

struct LinkState {
    bool open = false;
    ServerLink link;
};

LinkState& State()
{
    static LinkState state;
    return state;
}

}  // namespace

void OpenServerLink(ServerLink link)
{
    State().link = std::move(link);
    State().open = true;
}

void CloseServerLink()
{
    // Assigning a fresh state also releases the callbacks and whatever they had captured.
    State() = LinkState();
}

bool ServerLinkOpen()
{
    return State().open;
}

bool RequestServerLock(const QString& request, bool wait, bool paced)
{
    const LinkState& s = State();
    return s.open && s.link.RequestLock && s.link.RequestLock(request, wait, paced);
}

bool RequestServerOperation(const QString& request)
{
    const LinkState& s = State();
    if (s.open && s.link.RequestAction)
        return s.link.RequestAction(request);
    // As when the server could not be reached.
    ReportEvent(GetText(1863, 0), QStringLiteral("error"));
    return false;
}

QString AskServer(const QString& code)
{
    const LinkState& s = State();
    return s.open && s.link.Ask ? s.link.Ask(code) : QString();
}

RecordData RequestServerNewRecord(const QString& request)
{
    // Stop on failure, since AnsweredRecord would otherwise give the record of some earlier
    // answer.
    if (!RequestServerOperation(request))
        return RecordData{};
    // The wait for the answer may have ended the link.
    const LinkState& s = State();
    return s.open && s.link.AnsweredRecord ? s.link.AnsweredRecord() : RecordData{};
}

ZYM_REGISTER_RESET(kResetEngine, CloseServerLink)
