#pragma once
// IntroForm: the product's logo with "Loading..." while the program starts (mode 5), or with
// the product information and a button that closes it (mode 2, the about window).
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <cstdint>

inline constexpr int16_t kIntroSplash = 5;
inline constexpr int16_t kIntroAbout = 2;

class IntroForm : public ui::Window {
public:
    IntroForm();

    ui::PictureBox BackPic{this, "BackPic"};
    ui::TextBox actText{this, "actText"};
    ui::Frame AboutFrame{this, "AboutFrame"};
    ui::Label Label3{&AboutFrame, "Label3"};
    ui::Label Label7{&AboutFrame, "Label7"};
    ui::Label VersionLab{&AboutFrame, "VersionLab"};
    ui::Label Label10{&AboutFrame, "Label10"};
    ui::CommandButton EngineInfoButt{&AboutFrame, "EngineInfoButt"};
    ui::Label BuildLab{&AboutFrame, "BuildLab"};
    ui::Label LoadingLab{&AboutFrame, "LoadingLab"};
    ui::Label sdkAppTitleLab{this, "sdkAppTitleLab"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::Label Image1{this, "Image1"};

    int32_t ScaleIntro = 0;
    int32_t IntroActivations = 0;

    void PaintIntro();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
};

struct IntroState {
    int16_t IntroMode = kIntroSplash;
};
IntroState& Intro();

// Shows the intro window in a mode, without waiting or modally.
void ShowIntroForm(int16_t mode, bool modeless);
IntroForm& IntroWindow();
// True once the window exists (without creating it).
bool IntroWindowLoaded();
void HideIntroForm();
// The splash window at start, painted at once: the start goes on without an event loop.
void ShowSplashWindow();
