#pragma once
// The step logic of the wizard window, without the window: which buttons a step enables, the
// step caption, where Next and Back lead, where a wizard window is placed, and which requests
// the launcher refuses.
#include <QString>

#include <cstdint>

// Kinds the callers pass.
inline constexpr int16_t kWizardWelcome = 0;
inline constexpr int16_t kWizardReportStyle = 3;
inline constexpr int16_t kWizardRecordType = 4;
inline constexpr int16_t kWizardNewDatabase = 5;
inline constexpr int16_t kWizardConnect = 6;
inline constexpr int16_t kWizardTextOutput = 7;
inline constexpr int16_t kWizardTextOutputTemplate = 8;
inline constexpr int16_t kWizardShare = 9;
inline constexpr int16_t kWizardImport = 14;
inline constexpr int16_t kWizardQuery = 16;
inline constexpr int16_t kWizardFolder = 17;

// The step state of the frame.
struct WizardSteps {
    int16_t WizKind = 0;
    int16_t StepNow = 0;
    int16_t StepCount = 1;
};

// What SetStepHeader shows for a step.
struct StepHeader {
    bool NextEnabled = false;
    bool FinishEnabled = false;  // kind 7 keeps its own
    bool BackEnabled = false;
    QString Caption;
    bool FocusOnFinish = false;  // else on Next
};

// windowTitle: the kind's title; productName: the plain product name (kind 0 shows it).
StepHeader MakeStepHeader(const WizardSteps& steps, const QString& windowTitle);
// The step caption of a kind with several steps: "Step 2 of 3".
QString StepOfText(int16_t stepNow, int16_t stepCount);

// Next: one step on, never past the last step of the kind; true when the step changed.
// (The option shortcuts run Next whether or not the button is enabled.)
bool StepNext(WizardSteps& steps);
// Back: one step back; with the empty start chosen, the steps that Next skipped from step 0
// lead back to step 0 (kind 3 from step 3, kind 5 from step 2).
void StepBack(WizardSteps& steps, bool emptyStartChosen);

// Where wizard windows stand: the first one is centred over the main window (then moved 400
// twips right and down); one opened while another is shown stands 400 twips further.
struct WizardPlaceState {
    double WizardLeft = 0;
    double WizardTop = 0;
};
WizardPlaceState& WizardPlace();
void ResetWizardPlace();
struct TwipsRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
};
// Takes the place for a wizard of the given size; the caller gives it back when it is hidden.
void TakeWizardPlace(const TwipsRect& mainWindow, double wizardWidth, double wizardHeight, double& left,
                     double& top);
void ReleaseWizardPlace();

// The silent and the told refusals of a request, in their order; true when refused.
bool WizardRequestRefused(int16_t kind);

// The product's web address is opened only when it is a web address.
bool IsWebAddress(const QString& address);
