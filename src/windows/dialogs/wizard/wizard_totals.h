#pragma once
// The group totals page: up to six calculations of one grouping level (a field, an operation
// and a title each) and whether they stand in the group's header, edited key by key in
// GroupCalcPars.
#include "platform/ui/controls.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

inline constexpr int16_t kWizardGroupTotals = 15;
// The level of the query results' totals; like level 5 it has no header-or-footer choice.
inline constexpr int16_t kQueryTotalsLevel = 77;
inline constexpr int kGroupRows = 6;
inline constexpr int kGroupOperations = 5;

// The key of a row's field ('f'), operation ('o') or title ('t') on the level.
QString GroupCalcKey(int16_t level, char part, int row);
QString GroupNoFooterKey(int16_t level);

struct GroupTotalsControls {
    explicit GroupTotalsControls(ui::Container* page);
    ui::ComboBox& GroupFieldCombo(int i) { return *m_field.at(static_cast<size_t>(i)); }
    ui::ComboBox& GroupOpCombo(int i) { return *m_op.at(static_cast<size_t>(i)); }
    ui::TextBox& GroupTitleText(int i) { return *m_title.at(static_cast<size_t>(i)); }
    ui::Label& GroupLab(int i) { return *m_lab.at(static_cast<size_t>(i)); }
    ui::CheckBox GroupCheck;

private:
    std::array<std::unique_ptr<ui::ComboBox>, kGroupRows> m_field, m_op;
    std::array<std::unique_ptr<ui::TextBox>, kGroupRows> m_title;
    std::array<std::unique_ptr<ui::Label>, 3> m_lab;
};
