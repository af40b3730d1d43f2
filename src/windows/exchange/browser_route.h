#pragma once
// The browser route of page imports: the page loaded in the web library's confined page, so
// that pages built by their own scripts come as the user would see them.
#include "exchange/import_windows.h"

RenderedPage FetchRenderedPage(const QString& address, const QByteArray* postBody,
                               const WebTextLimits& limits,
                               const std::function<void(int elapsedMs)>& waiting);
