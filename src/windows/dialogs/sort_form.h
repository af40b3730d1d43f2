#pragma once
// The sort order dialog: up to four fields of one form, each ascending or descending. Each
// question gets a fresh window; a cancel leaves "1" in DialogResult and the starting order.
#include "engine/records/sort_levels.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QString>

class SortForm : public ui::Window {
public:
    SortForm();

    ui::ControlArray<ui::Label> SortFieldLab{this, "SortFieldLab", 0};
    ui::ControlArray<ui::ComboBox> SortFieldCombo{this, "SortFieldCombo", 0};
    ui::ControlArray<ui::CheckBox> SortOrderCheck{this, "SortOrderCheck", 0};
    ui::CommandButton PresetsButt{this, "PresetsButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton SortButt{this, "SortButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    QString SortString;
    bool HideSystemFields = false;

    void Init(const QString& sortText, int32_t formID);
    void SortButt_Click();
    void CancelButt_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    SortLevels m_spec;
};

// The sort text chosen for the form's records (formID -1: the form the text names, or the
// current form); the text it was given after a cancel.
QString ShowSortChooser(const QString& sortText, int32_t formID, bool hideSystem);

// The levels the four rows give, rows without a field skipped; levels beyond the fourth of
// the starting order are kept behind them.
SortLevels SortLevelsFromRows(const SortLevels& start, const std::vector<std::pair<int32_t, bool>>& rows);
