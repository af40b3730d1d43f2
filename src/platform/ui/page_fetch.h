#pragma once
// A page loaded out of sight by the web library's confined page, its scripts run.
#include "platform/ui/web_browser_library.h"

namespace ui {

// Failed when the engine cannot start in this process or the library cannot be loaded.
PageFetchAnswer FetchPage(const PageFetchArgs& args);

}  // namespace ui
