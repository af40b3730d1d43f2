// The main window's title for each network role, update version and file-name setting.
#include "windows/render/main_caption.h"

#include "engine/model/model_types.h"

#include <gtest/gtest.h>

namespace {

// The caption takes the file name without its folder and with a capital first letter. A client
// shows the server address in its place, or "Localhost" when that is empty, even though a file
// path is set. Without an open database, or with file names hidden, the application name stands
// alone.
TEST(MainCaption, NamesTheDatabaseItsVersionAndItsRole)
{
    // Starts from an open database with a path and applies the case's change last, so a case can
    // also undo a default, as "no database" does.
    const auto with = [](auto change) {
        CaptionInputs in;
        in.DatabaseOpen = true;
        in.FilePath = QStringLiteral("/home/ann/orders.db");
        in.AppName = QStringLiteral("Zym");
        change(in);
        return ComposeMainCaption(in);
    };
    struct Case {
        const char* name;
        QString caption;
        const char* expected;
    } cases[] = {
        {"plain", with([](CaptionInputs&) {}), "Orders.db - Zym"},
        {"update", with([](CaptionInputs& in) { in.UpdateVersion = QStringLiteral("2.1"); }),
         "Orders.db (2.1) - Zym"},
        {"server", with([](CaptionInputs& in) {
             in.NetMode = kNetServer;
             in.ClientCount = 3;
             in.ServerStatusText = QStringLiteral("ready");
         }),
         "Orders.db - Server(3):ready - Zym"},
        {"client", with([](CaptionInputs& in) {
             in.NetMode = kNetClient;
             in.ServerAddress = QStringLiteral("office:6420");
         }),
         "Office:6420 - Zym"},
        {"client without address", with([](CaptionInputs& in) { in.NetMode = kNetClient; }),
         "Localhost - Zym"},
        {"file names hidden", with([](CaptionInputs& in) { in.HideFileNames = true; }), "Zym"},
        {"no database", with([](CaptionInputs& in) { in.DatabaseOpen = false; }), "Zym"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.caption, QString::fromLatin1(c.expected)) << c.name;
}

}  // namespace
