/*
 * Starts sharing only from a stand-alone copy and judges success by the network role afterwards;
 * ending any role is left to StopNetworking.
 */
#include "net/share_actions.h"

#include "actions/action_executor.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "net/net_messages.h"
#include "net/sharing.h"

namespace {
inline constexpr int32_t kDefaultSharePort = 6420;
}  // namespace

int32_t ActionSharePort(const QString& text)
{
    // Zero counts as no port: "0" gives 6420, "7000" stays 7000.
    const int32_t port = DoubleToLong(ValD(text));
    return port == 0 ? kDefaultSharePort : port;
}

void RunShareAction(ArmCall& call)
{
    if (Model().NetMode != kNetStandAlone)
        return;
    ShareDatabase(ActionSharePort(call.Pars[0]));
    if (Model().NetMode == kNetServer)
        call.Result = QStringLiteral("1");
}

void RunDeshareAction(ArmCall&)
{
    StopNetworking();
}
