#pragma once
// The kinds of wizard the window runs, which of them are built, and what the wizards ask of
// the main window above them.
#include <QString>

#include <cstdint>
#include <functional>

namespace ui {
class ComboBox;
}

// Whether the wizard window has the pages of the kind; a kind not built says so when asked.
bool WizardKindBuilt(int16_t kind);
// The kind's name as users read it (the wizard's title).
QString WizardKindName(int16_t kind);

// What the wizards ask of the main window, which lies above them; installed with the window.
struct WizardHooks {
    // Saves and closes the database; false when it refused and stays open.
    std::function<bool()> TryCloseDatabase;
    // Unloads the main window, which ends the program.
    std::function<void()> UnloadMainWindow;
    // Lays the form out on the main window's pane.
    std::function<void(int32_t formIndex)> frSet;
    std::function<void(int32_t rootID, int32_t recordID, bool flag)> frSetRoot;
    std::function<void(int16_t bar)> DrawUserButtonBar;
    // The main window's first user button bar becomes the database's own again, drawn.
    std::function<void()> UseDatabaseButtonBar;
    // Adds the form's text-output templates of the kinds that the output type lists, and
    // reads the form and template of the selected entry back (-1, -1 when none).
    std::function<void(ui::ComboBox& combo, int16_t formIndex, int16_t outputType, int16_t selectedForm,
                       int16_t selectedTemplate)>
        FillTemplateCombo;
    std::function<void(const ui::ComboBox& combo, int16_t& formIndex, int16_t& templateIndex)>
        GetComboFieldPair;
    // The form designer shows the form: its forms tree again, the form on its surface, loaded
    // for editing, its current element selected.
    std::function<void(int32_t formIndex)> ShowFormInDesigner;
    // The chart setup dialog on the settings; false when cancelled.
    std::function<bool(QString& settings)> EditChartSettings;
    // The main window's popup timer runs the folder command (such as "root_prop").
    std::function<void(const QString& act)> SetPendingPopupAction;
    // The report style designer opens on the area.
    std::function<void(int32_t areaID)> OpenReportStyleDesigner;
    // The parser editor runs the template over its sample text in test mode, filling the
    // parse test results; and takes a changed template as the one it edits.
    std::function<void(const QString& templateText)> TestParserFields;
    std::function<void(const QString& templateText)> SetEditedParser;
};
WizardHooks& WizardCalls();
void InstallWizardHooks(const WizardHooks& calls);
