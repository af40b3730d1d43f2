#pragma once
// The folder wizard: a folder beside the current one holding records, an HTML page, a
// query's results, a calendar or a chart. The kind and the name chosen last stay for the next use.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <array>
#include <cstdint>

class WizardForm;

inline constexpr int kFolderContentKinds = 5;
inline constexpr int kFolderRecords = 0;
inline constexpr int kFolderHtml = 1;
inline constexpr int kFolderQuery = 2;
inline constexpr int kFolderCalendar = 3;
inline constexpr int kFolderChart = 4;

// The content keys of a calendar folder with the records it shows.
QString CalendarFolderKeys(const QString& records);

class FolderPage {
public:
    explicit FolderPage(WizardForm& form);

    ui::PictureBox RootFrame0;
    ui::Label RootLab0;
    ui::Label RootLab1;
    ui::TextBox RootText0;
    ui::OptionButton RootOpt0, RootOpt1, RootOpt2, RootOpt3, RootOpt4;
    ui::OptionButton& RootOpt(int i) { return *m_opt[static_cast<size_t>(i)]; }

    void Load();
    void SetUp();
    void RootOpt_Click(int index);
    bool Finish();

private:
    std::array<ui::OptionButton*, kFolderContentKinds> m_opt{&RootOpt0, &RootOpt1, &RootOpt2, &RootOpt3,
                                                             &RootOpt4};
    WizardForm& w;
};
