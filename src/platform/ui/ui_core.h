#pragma once
// The ground floor of the window layer: twips, colours, the event boundary, DoEvents and
// the screen. Every control and window fires its events through Raise(), so no exception
// ever leaves a handler and the error hook sees every failure once.
#include "platform/draw/color.h"

#include <QColor>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace ui {

// The original's unit: 15 twips to a (logical) pixel in both directions.
inline constexpr int TwipsPerPixelX = 15;
inline constexpr int TwipsPerPixelY = 15;

int TwipsToPixelsX(double twips);
int TwipsToPixelsY(double twips);
inline double PixelsToTwipsX(double px)
{
    return px * TwipsPerPixelX;
}
inline double PixelsToTwipsY(double px)
{
    return px * TwipsPerPixelY;
}

// Colours are kept as the original's 32-bit values: 0x00BBGGRR, or 0x800000nn for the
// system colour nn, resolved against the application palette when drawn.
using Color = draw::ColorRef;
using draw::RGB;
QColor ToQColor(Color c);
using draw::FromQColor;
bool IsSystemColor(Color c);

// System colour numbers the program uses by name.
inline constexpr Color vbScrollBars = 0x80000000, vbDesktop = 0x80000001, vbActiveTitleBar = 0x80000002,
                       vbInactiveTitleBar = 0x80000003, vbMenuBar = 0x80000004,
                       vbWindowBackground = 0x80000005, vbWindowFrame = 0x80000006, vbMenuText = 0x80000007,
                       vbWindowText = 0x80000008, vbTitleBarText = 0x80000009, vbActiveBorder = 0x8000000A,
                       vbInactiveBorder = 0x8000000B, vbApplicationWorkspace = 0x8000000C,
                       vbHighlight = 0x8000000D, vbHighlightText = 0x8000000E, vbButtonFace = 0x8000000F,
                       vbButtonShadow = 0x80000010, vbGrayText = 0x80000011, vbButtonText = 0x80000012,
                       vbInactiveCaptionText = 0x80000013, vb3DHighlight = 0x80000014,
                       vb3DDKShadow = 0x80000015, vb3DLight = 0x80000016, vbInfoText = 0x80000017,
                       vbInfoBackground = 0x80000018;

// Where an exception from a handler goes. The start-up code sets it to the central error
// handler; `source` names the control and event ("OkButt_Click").
using ErrorHook = std::function<void(const QString& source, const QString& message)>;
void SetErrorHook(ErrorHook hook);
void ReportHandlerError(const QString& source, const QString& message);

// Depth of handlers running right now (nested through DoEvents and modal windows).
int HandlerDepth();

namespace detail {
struct HandlerScope {
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};
}  // namespace detail

// Runs a handler at the event boundary; `source()` names it for the error hook, made only
// when the handler fails. An empty handler is not an error.
template <class S, class F, class... A>
void RaiseNamed(const S& source, F& handler, A&&... args)
{
    if (!handler)
        return;
    detail::HandlerScope scope;
    try {
        handler(std::forward<A>(args)...);
    } catch (const std::exception& e) {
        ReportHandlerError(source(), QString::fromUtf8(e.what()));
    } catch (...) {
        ReportHandlerError(source(), QStringLiteral("unknown error"));
    }
}

template <class F, class... A>
void Raise(const QString& source, F& handler, A&&... args)
{
    RaiseNamed([&source] { return source; }, handler, std::forward<A>(args)...);
}

// The same boundary around any piece of the layer's own code that calls user code.
void Guarded(const QString& source, const std::function<void()>& body);

// Lets every pending event run, timers and re-entrant handlers included.
void DoEvents();

// The screen in twips, and the mouse pointer for the whole program.
double ScreenWidth();
double ScreenHeight();
enum MousePointerKind {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99
};
void SetScreenMousePointer(int pointer);
int ScreenMousePointer();
// Qt cursor shape for one of the numbers above.
int CursorShapeFor(int pointer);

// True under the offscreen platform, where nobody can answer a modal box.
bool Headless();

// Module state of the layer, for tests.
void ResetUiState();
// Something more to reset with the layer (the test driver's pending calls).
void OnResetUiState(std::function<void()> reset);

}  // namespace ui
