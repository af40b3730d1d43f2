/*
 * Builds the main window's title and passes it to an installed target. MainCaptionText gathers the
 * inputs from the model, the network state and the caption state, and ComposeMainCaption turns
 * them into text without reading any shared state.
 */
#include "windows/render/main_caption.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "net/net_clients.h"
#include "net/net_dispatch.h"
#include "net/sharing.h"
#include "startup/globals.h"
#include "startup/product_definition.h"

#include <QFileInfo>

namespace {
std::function<void(const QString&)> g_target;
}

std::function<void(const QString& caption)>& MainCaptionTarget()
{
    return g_target;
}

CaptionState& MainCaptionState()
{
    static CaptionState state;
    return state;
}

QString ComposeMainCaption(const CaptionInputs& in)
{
    if (!in.DatabaseOpen)
        return in.AppName;
    QString t;
    if (!in.HideFileNames) {
        t = QFileInfo(in.FilePath).fileName();
        if (!in.UpdateVersion.isEmpty())
            t += QStringLiteral(" (") + in.UpdateVersion + QLatin1Char(')');
    }
    // A server adds to the file name, while a client replaces it with the server address. For
    // example, "shop.db", version "7", two clients, status "Ready" and product "App" give "Shop.db
    // (7) - Server(2):Ready - App".
    if (in.NetMode == kNetServer)
        t += QStringLiteral(" - Server(") + QString::number(in.ClientCount) + QStringLiteral("):") +
             in.ServerStatusText;
    else if (in.NetMode == kNetClient)
        t = in.ServerAddress.isEmpty() ? QStringLiteral("Localhost") : in.ServerAddress;
    if (!t.isEmpty())
        t += QStringLiteral(" - ");
    t += in.AppName;
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

QString MainCaptionText()
{
    const ModelState& m = Model();
    const CaptionState& s = MainCaptionState();
    CaptionInputs in;
    // A database still being prepared already counts as open.
    in.DatabaseOpen = !Globals().NoDatabase || m.PreparingWorkMode;
    in.FilePath = m.DatabaseNow.FilePath;
    in.UpdateVersion = GetPar(m.DatabaseNow.Params, QStringLiteral("update_ver"));
    in.HideFileNames = s.HideFileNames;
    in.NetMode = m.NetMode;
    // The network role's own state, where it has one.
    in.ClientCount = m.NetMode == kNetServer ? NetClients().ClientCount : s.ClientCount;
    // Text set in the caption state wins; the network layer's value fills in when it is empty.
    in.ServerStatusText = s.ServerStatusText.isEmpty() ? NetDispatch().NetStatusText : s.ServerStatusText;
    in.ServerAddress =
        m.NetMode == kNetClient && s.ServerAddress.isEmpty() ? NetSession().ServerAddress : s.ServerAddress;
    in.AppName = SoftNamePlain();
    return ComposeMainCaption(in);
}

void SetMainCaption()
{
    // Until a target is installed the call does nothing.
    if (g_target)
        g_target(MainCaptionText());
}
