#include "platform/ui/ui_core.h"

#include "platform/ui/control.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <vector>
#include "platform/vb/module_reset.h"

namespace ui {
namespace {

struct CoreState {
    ErrorHook errorHook;
    std::vector<std::function<void()>> resets;
    int handlerDepth = 0;
    int screenPointer = vbDefault;
};
CoreState& S()
{
    static CoreState s;
    return s;
}

// The system colour numbers (low byte of 0x800000nn) and the palette entry that stands in.
struct SystemColorRow {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
const SystemColorRow kSystemColors[] = {
    {QPalette::Active, QPalette::Mid},              // 0 scroll bars
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active title bar
    {QPalette::Inactive, QPalette::Mid},            // 3 inactive title bar
    {QPalette::Active, QPalette::Window},           // 4 menu bar
    {QPalette::Active, QPalette::Base},             // 5 window background
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 title bar text
    {QPalette::Active, QPalette::Window},           // 10 active border
    {QPalette::Inactive, QPalette::Window},         // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application workspace
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 gray text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::WindowText},     // 19 inactive caption text
    {QPalette::Active, QPalette::Light},            // 20 3D highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 info background
};

}  // namespace

int TwipsToPixelsX(double twips)
{
    return int(std::lround(twips / TwipsPerPixelX));
}
int TwipsToPixelsY(double twips)
{
    return int(std::lround(twips / TwipsPerPixelY));
}

bool IsSystemColor(Color c)
{
    return (c & 0xFF000000u) == 0x80000000u;
}

QColor ToQColor(Color c)
{
    if (IsSystemColor(c)) {
        const unsigned n = c & 0xFFu;
        if (n < std::size(kSystemColors)) {
            const QPalette pal = QGuiApplication::palette();
            return pal.color(kSystemColors[n].group, kSystemColors[n].role);
        }
        return QColor(Qt::black);
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void SetErrorHook(ErrorHook hook)
{
    S().errorHook = std::move(hook);
}

void ReportHandlerError(const QString& source, const QString& message)
{
    // The hook itself must not throw out of the boundary either.
    if (S().errorHook) {
        try {
            S().errorHook(source, message);
            return;
        } catch (...) {
            // The message still goes out, below, with word of the failed hook.
            std::fprintf(stderr, "[error] the error hook failed on the next message\n");
        }
    }
    std::fprintf(stderr, "[error] %s: %s\n", source.toUtf8().constData(), message.toUtf8().constData());
}

int HandlerDepth()
{
    return S().handlerDepth;
}

namespace detail {
void ScheduleWindowDeletes();  // window.cpp
HandlerScope::HandlerScope()
{
    ++S().handlerDepth;
}
HandlerScope::~HandlerScope()
{
    // The widget whose signal ran the handler may belong to a window unloaded in it: the
    // window goes once Qt is done with that widget.
    if (--S().handlerDepth == 0)
        ScheduleWindowDeletes();
}
}  // namespace detail

void Guarded(const QString& source, const std::function<void()>& body)
{
    auto f = body;
    Raise(source, f);
}

void DoEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double ScreenWidth()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwipsX(s->geometry().width()) : 0;
}
double ScreenHeight()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwipsY(s->geometry().height()) : 0;
}

int CursorShapeFor(int pointer)
{
    struct Row {
        int pointer;
        Qt::CursorShape shape;
    };
    static const Row rows[] = {
        {vbDefault, Qt::ArrowCursor},       {vbArrow, Qt::ArrowCursor},
        {vbCrosshair, Qt::CrossCursor},     {vbIbeam, Qt::IBeamCursor},
        {vbSizePointer, Qt::SizeAllCursor}, {vbSizeNESW, Qt::SizeBDiagCursor},
        {vbSizeNS, Qt::SizeVerCursor},      {vbSizeNWSE, Qt::SizeFDiagCursor},
        {vbSizeWE, Qt::SizeHorCursor},      {vbUpArrow, Qt::UpArrowCursor},
        {vbHourglass, Qt::WaitCursor},      {vbNoDrop, Qt::ForbiddenCursor},
        {vbArrowHourglass, Qt::BusyCursor}, {vbArrowQuestion, Qt::WhatsThisCursor},
        {vbSizeAll, Qt::SizeAllCursor},
    };
    for (const Row& r : rows)
        if (r.pointer == pointer)
            return r.shape;
    return Qt::ArrowCursor;
}

void SetScreenMousePointer(int pointer)
{
    if (S().screenPointer == pointer)
        return;
    if (S().screenPointer != vbDefault)
        QGuiApplication::restoreOverrideCursor();
    S().screenPointer = pointer;
    if (pointer != vbDefault)
        QGuiApplication::setOverrideCursor(QCursor(Qt::CursorShape(CursorShapeFor(pointer))));
}
int ScreenMousePointer()
{
    return S().screenPointer;
}

bool Headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

namespace detail {
void ResetWindowState();  // window.cpp
void ResetDialogState();  // dialogs.cpp
}  // namespace detail

void OnResetUiState(std::function<void()> reset)
{
    S().resets.push_back(std::move(reset));
}

void ResetUiState()
{
    for (const auto& reset : S().resets)
        reset();
    detail::ResetWindowState();
    SetDragPerformer(nullptr);
    detail::ResetDialogState();
    SetScreenMousePointer(vbDefault);
    S().errorHook = nullptr;
}

}  // namespace ui

ZYM_REGISTER_RESET(kResetPlatform, ui::ResetUiState)
