#pragma once
// Report styles, their areas and the elements of areas: two tables for the open database,
// stored with the database head.
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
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

// What new styles ask of the printer: the default printer's setup written into a style's
// settings, nothing when there is no printer. The reports' printer helpers install it.
struct ReportPrinterHooks {
    std::function<void(QString& pars)> PrinterToPars;
};
ReportPrinterHooks& ReportPrinterCalls();
void InstallReportPrinterHooks(const ReportPrinterHooks& calls);
void ResetReportPrinterHooks();

// The operations on the tables that loading and upgrading need.

// An area record with its defaults and the next area ID.
void InitAreaRecord(ReportArea& area);
// Appends an area with its defaults; its index.
int32_t AddArea();
// Appends a style for the form, named name, with the default printer's setup and six new
// areas of that form (the one in slot 0 marked "onlyform"); its index.
int32_t CreateRS(int32_t formID, const QString& name);
// The index of the area, -1 when no area has that ID.
int32_t FindAreaIndex(int32_t id);
// Removes the area; nothing when no area has that ID.
void DeleteArea(int32_t id);
void DeleteAreaAt(int32_t index);
// Element slot index of the area with its defaults and the area's next element ID.
void AddElement(ReportArea& area, int32_t index);
// The area's elements replaced by one per element of form formIndex: fields as field
// elements, the others as their names. tabPage -2 puts the form's pages one below another,
// -1 takes every element 300 twips lower, 0 or more only the elements of that page.
void CopyFormLayoutToArea(int32_t formIndex, ReportArea& area, int32_t tabPage);
