#pragma once
// Report styles, their areas and the elements of areas: two tables for the open database,
// stored with the database head.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct ReportElement {
    int32_t ID = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t Kind = 0;  // 0 text, 1 field, 2 formula, 3 special, 4 image, 5 figure, 6 chart
    QString Pars;
    QString Formula;
};

struct ReportArea {
    int32_t ID = 0;
    QString Name;
    int32_t FormID = -1;
    int32_t Height = 1000;
    int16_t ElementCount = 0;
    int32_t NextElementID = 1;
    std::vector<ReportElement> Elements;
    QString Pars;
};

struct ReportStyle {
    int32_t ID = 0;
    QString Name;
    std::array<int32_t, 6> AreaIDs{-1, -1, -1, -1, -1, -1};
    QString Pars;
};

struct ReportTablesState {
    std::vector<ReportArea> Areas;
    int32_t AreaCount = 0;
    int32_t NextAreaID = 1;
    std::vector<ReportStyle> Styles;
    int32_t StyleCount = 0;
    int32_t NextStyleID = 1;
    // One Long per area kept beside the areas in the head; no meaning of its own.
    std::vector<int32_t> AreaSideLongs;
};

ReportTablesState& ReportTables();
void ResetReportTables();

// The class of element e of a report area: 2 image, figure or chart; 3 a field element of
// a multi-record list; 4 a field element of rich text; 0 otherwise.
int16_t GetElementValue(const ReportArea& area, int elementIndex);
