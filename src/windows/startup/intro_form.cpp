/*
 * Shows the product logo as a splash or about window, both from one form that is created on first
 * use. ShowIntroForm stores the mode and then changes the hidden actText, whose Change handler
 * runs PaintIntro. PaintIntro draws the logo and picks the controls for that mode before the
 * window is shown. OK and the window's own close button merely hide the form, so later calls find
 * it again through g_slot.
 */
#include "windows/startup/intro_form.h"
#include "startup/event_report.h"

#include "common/colours.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_random.h"
#include "startup/globals.h"
#include "startup/intro_form.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "platform/draw/picture.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTime>

#include <algorithm>

namespace {

IntroState g_intro;
// Its window pointer is null until IntroWindow creates the form; IntroWindowLoaded relies on that.
ui::Window::Slot g_slot;

// Stands in for a missing or unreadable logo file, so that the window stays usable.
QImage BuiltInLogo()
{
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 480, 300);
    g.setColorAt(0, QColor(236, 242, 250));
    g.setColorAt(1, QColor(176, 198, 228));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(60, 90, 140));
    p.setBrush(QColor(90, 130, 190));
    p.drawRoundedRect(QRect(40, 150, 56, 56), 8, 8);
    p.setBrush(QColor(230, 190, 60));
    p.drawRoundedRect(QRect(104, 150, 56, 56), 8, 8);
    return image;
}

int32_t Limit(double v, double low, double high)
{
    // Clamped while still a double, so the cast gets a number between the limits.
    return static_cast<int32_t>(std::clamp(v, low, high));
}

}  // namespace

IntroState& Intro()
{
    return g_intro;
}

IntroForm::IntroForm() : ui::Window(QStringLiteral("IntroForm"))
{
    SetBorderStyle(ui::vbFixedDialog);
    // In twips: at 15 to the pixel, 7200 by 4500 is 480 by 300, the size of the built-in logo.
    Move(0, 0, 7200, 4500);
    // BackPic stays hidden and only keeps the logo; PaintIntro draws it on the window itself.
    BackPic.SetVisible(false);
    BackPic.SetAutoSize(true);
    actText.SetVisible(false);
    AboutFrame.Move(3600, 1800, 3360, 2100);
    AboutFrame.SetBorderStyle(0);
    Label3.Move(120, 120, 3120, 300);
    Label7.Move(120, 480, 3120, 300);
    VersionLab.Move(120, 840, 3120, 300);
    VersionLab.SetCaption(GetText(372, 6).replace(QStringLiteral("[*]"), QStringLiteral(ZYM_VERSION)));
    Label10.Move(120, 1200, 3120, 300);
    EngineInfoButt.Move(120, 1620, 1800, 360);
    EngineInfoButt.SetCaption(GetText(372, 2));
    BuildLab.Move(2160, 1680, 1080, 300);
    BuildLab.SetCaption(kIntroBuildMark);
    LoadingLab.Move(120, 1680, 1920, 300);
    LoadingLab.SetCaption(GetText(372, 3));
    sdkAppTitleLab.Move(240, 240, 6000, 450);
    // The title stands on the logo as a heading.
    sdkAppTitleLab.SetBackStyle(0);
    sdkAppTitleLab.SetFontSize(14);
    sdkAppTitleLab.SetFontBold(true);
    OkButt.Move(5700, 3900, 1200, 375);
    Image1.Move(240, 3900, 3000, 300);
    // Setting a new text is how ShowIntroForm asks for a repaint.
    actText.Change = [this] { PaintIntro(); };
    OkButt.Click = [this] { Hide(); };
    EngineInfoButt.Click = [] {
        ShowMessage(GetEngineSetting(QStringLiteral("softinfo")), kMsgInformation, QString());
    };
    Image1.Click = [] { OpenProductWebAddress(); };
}

void IntroForm::Form_Load()
{
    QImage logo = draw::LoadPicture(Globals().AppPath + Globals().EngineDir + QStringLiteral("logo.bmp"));
    if (logo.isNull())
        logo = BuiltInLogo();
    BackPic.SetPicture(logo);
    const QImage icon = draw::LoadPicture(Globals().AppPath + QStringLiteral("icons/M.png"));
    SetIcon(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
    BackPic.Move(0, 0, logo.width() * 15.0, logo.height() * 15.0);
}

void IntroForm::Form_Activate()
{
    try {
        // The counter goes up at the end, so the first activation leaves the window where it was
        // put. Later ones centre it on the main window: with main at 3000 and 12000 wide, a width
        // of 7200 gives 3000 + 2400 = 5400.
        if (IntroActivations > 0) {
            if (ui::Window* main = ui::FindForm(QStringLiteral("MainForm"))) {
                Move(main->Left() + (main->Width() - Width()) / 2,
                     main->Top() + (main->Height() - Height()) / 2);
            }
        }
        if (g_intro.IntroMode != kIntroSplash && OkButt.Visible())
            OkButt.SetFocus();
    } catch (...) {
        // The window is then shown where it is.
        ReportCaughtError(QStringLiteral("intro form"));
    }
    ++IntroActivations;
}

void IntroForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only the close from the window's own menu becomes a hide; other unload modes go through.
    if (unloadMode == ui::vbFormControlMenu) {
        cancel = 1;
        Hide();
    }
}

void IntroForm::PaintIntro()
{
    const QString settings = Product().EngineSettings;
    ScaleIntro = GetParLong(settings, QStringLiteral("gr_scale_intro"));
    const int16_t mode = g_intro.IntroMode;
    AboutFrame.SetVisible(false);
    OkButt.SetVisible(mode != kIntroSplash);
    LoadingLab.SetVisible(mode == kIntroSplash);
    if (mode == kIntroAbout || mode == kIntroSplash) {
        SetCaption(GetText(372, 1));
        AboutFrame.SetVisible(true);
        Label3.SetCaption(SoftNamePlain());
    }
    // Overrides the choice made for the mode just above. The labels inside the frame, LoadingLab
    // among them, disappear with it.
    if (ScaleIntro == 1)
        AboutFrame.SetVisible(false);
    const QImage& logo = BackPic.Picture();
    if (ScaleIntro == 1) {
        // The window takes the logo's size within limits: a logo 900 pixels wide gives 13500
        // twips, which is cut to 10500, or 700 pixels.
        SetHeight(Limit(logo.height() * 15.0, 10 * 15.0, 1000 * 15.0));
        SetWidth(Limit(logo.width() * 15.0, 10 * 15.0, 700 * 15.0));
    }
    SetAutoRedraw(true);
    Cls();
    // Drawn after the sizing, because the logo is stretched to the inner size the window has now.
    PaintPicture(logo, 0, 0, ScaleWidth(), ScaleHeight());
    // The button follows the new size and keeps 120 twips from the right and bottom edges.
    if (ScaleIntro == 1)
        OkButt.Move(ScaleWidth() - OkButt.Width() - 120, ScaleHeight() - OkButt.Height() - 120);
    Refresh();
    Label10.SetVisible(false);
    // Without an information text the button would open an empty message, so it is hidden.
    EngineInfoButt.SetVisible(mode != kIntroSplash &&
                              !GetEngineSetting(QStringLiteral("softinfo")).trimmed().isEmpty());
    OkButt.SetCaption(GetText(372, 0));
    Label7.SetCaption(GetText(372, 4));
    Label7.SetVisible(true);
    Label10.SetCaption(GetText(372, 5) + Product().PoweredByText);
    Label10.SetVisible(!Product().PoweredByText.isEmpty());
    if (GetParLong(settings, QStringLiteral("gr_hide_title")) != 0) {
        sdkAppTitleLab.SetVisible(false);
    } else {
        // Reads a pixel of the logo just painted, so that the title contrasts with what lies
        // behind it; it has to come after PaintPicture.
        const auto corner = static_cast<int32_t>(Point(150, 150));
        sdkAppTitleLab.SetForeColor(static_cast<ui::Color>(ContrastColor(corner)));
        sdkAppTitleLab.SetVisible(true);
        sdkAppTitleLab.SetCaption(GetPar(settings, QStringLiteral("softname")));
    }
}

IntroForm& IntroWindow()
{
    if (!g_slot.window) {
        auto* w = new IntroForm();
        w->AdoptBy(&g_slot);
        // Stored before Load, so that a call to IntroWindow during loading would find this window
        // and not create a second one.
        g_slot.window = w;
        w->Load();
    }
    return *static_cast<IntroForm*>(g_slot.window);
}

bool IntroWindowLoaded()
{
    return g_slot.window != nullptr;
}

void ShowIntroForm(int16_t mode, bool modeless)
{
    // Must precede the text change below, since PaintIntro reads the mode from within the Change
    // handler.
    g_intro.IntroMode = mode;
    IntroForm& w = IntroWindow();
    // A new text each time, so that the same request twice still prepares the window.
    w.actText.SetText(QString::number(vb::Rnd()) + QString::number(vb::Timer()) +
                      QString::number(QTime::currentTime().second()));
    w.Show(modeless ? ui::vbModeless : ui::vbModal);
}

void HideIntroForm()
{
    // The test comes first because IntroWindow would create the form just to hide it.
    if (IntroWindowLoaded())
        IntroWindow().Hide();
}

void ShowSplashWindow()
{
    // The splash's own start place: the middle of the screen, where the start's login and
    // error boxes then stand over it.
    IntroForm& w = IntroWindow();
    // A window larger than the screen starts at 0, so that its top left corner stays in view.
    w.Move(std::max(0.0, (ui::ScreenWidth() - w.Width()) / 2),
           std::max(0.0, (ui::ScreenHeight() - w.Height()) / 2));
    ShowIntroForm(kIntroSplash, true);
    IntroWindow().Refresh();
    QCoreApplication::processEvents();
}
