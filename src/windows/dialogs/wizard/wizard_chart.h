#pragma once
// The chart pages: the type of a new chart, and the data of a chart (its form, the argument
// field, up to four value series and how the points sort), edited in a copy of the chart's
// parameter string that Finish hands back.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <array>
#include <cstdint>
#include <memory>

inline constexpr int16_t kWizardChartEdit = 11;
inline constexpr int16_t kWizardChartNew = 12;
inline constexpr int kChartValueLists = 4;
inline constexpr int kChartSortOptions = 5;
// The value entry that counts the records instead of reading a field.
inline constexpr int kChartCountEntry = 777;

struct ChartControls {
    // dataPage: the form, the fields and the sort; typePage: the chart types and their picture.
    ChartControls(ui::Container* dataPage, ui::Container* typePage);
    ui::OptionButton& ChartTypeOpt(int i) { return *m_type.at(static_cast<size_t>(i)); }
    ui::OptionButton& ChartSortOpt(int i) { return *m_sort.at(static_cast<size_t>(i)); }
    ui::ComboBox& ChartValCombo(int i) { return *m_val.at(static_cast<size_t>(i)); }
    ui::Label& chartLab(int i) { return *m_lab.at(static_cast<size_t>(i)); }
    ui::PictureBox ChartPic;
    ui::ComboBox chartFormCombo;
    ui::ComboBox chartArgCombo;

private:
    std::array<std::unique_ptr<ui::OptionButton>, 4> m_type;
    std::array<std::unique_ptr<ui::OptionButton>, kChartSortOptions> m_sort;
    std::array<std::unique_ptr<ui::ComboBox>, kChartValueLists> m_val;
    std::array<std::unique_ptr<ui::Label>, 5> m_lab;
};
