#pragma once
// Report styles, their areas and the elements of areas: two tables for the open database,
// stored with the database head.
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The kinds of report elements, stored in the file. A kind outside the table is plain and
// draws nothing.
enum ReportElementKind : int16_t {
    kReportText = 0,
    kReportField = 1,
    kReportFormula = 2,
    kReportSpecial = 3,
    kReportImage = 4,
    kReportFigure = 5,
    kReportChart = 6,
};
inline constexpr int16_t kLastReportElementKind = kReportChart;
// Field, formula and special elements carry a value of the record they are drawn for.
inline bool IsValueElementKind(int16_t kind)
{
    return kind == kReportField || kind == kReportFormula || kind == kReportSpecial;
}

// The area roles, the index into a style's AreaIDs.
enum ReportAreaRole : int {
    kRecordArea = 0,
    kPageHeader = 1,
    kPageFooter = 2,
    kTitleArea = 3,
    kSummaryArea = 4,
    kPageSubHeader = 5,
};
inline constexpr int kAreaRoles = 6;

struct ElementDef;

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

// The elements of an area that may be read: its count, held within its array (a damaged
// table may count more elements than it holds).
inline int UsedElements(const ReportArea& area)
{
    return std::clamp<int>(area.ElementCount, 0, static_cast<int>(area.Elements.size()));
}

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
// Empties both tables. Slot 0 of each keeps an initialised record that is not in use, so the
// first style and area made afterwards get ID 2.
void ResetReportTables();

// What a report element shows, for the designer and the element drawing.
// The value class of element elementIndex (-1 none): 1 a field element of an image field,
// 2 an image, figure or chart element, 3 a field element of a multi-record list, 4 a field
// element of rich text, 0 anything else (a field that is not on its form, an unknown kind).
int16_t GetElementValueKind(const ReportArea& area, int elementIndex);
// The form whose field the element shows: its rec_source_form when rec_source is not
// exactly 0, else formID (the area's).
int32_t GetRecSourceForm(const ReportElement& element, int32_t formID);
// Whether a field's value may name a stored file: an image field or a file field.
bool FieldHoldsStoredFile(const ElementDef& field);
// Whether the field element shows a stored file: its field is an image field or a file
// field. Only such a field's value is read as a stored-file description; the same text in any
// other field is plain text.
bool IsStoredFileField(const ReportElement& element, int32_t areaFormID);
// The caption of element elementIndex; mode "tip" puts its kind before it ("TEXT: ", ...).
QString GetElementCaption(int elementIndex, const ReportArea& area, const QString& mode);
// The forms-table index of the form that the field element's field links to, -1 none.
int16_t GetRelatedFormIndex(const QString& pars, int32_t formID);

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
// A style record with its defaults (the default printer's setup, margins, the first form)
// and the next style ID.
void InitRSRecord(ReportStyle& style);
// Appends an area with its defaults; its index.
int32_t AddArea();
// Appends a style with its defaults; its index.
int32_t AddRS();
// Appends a style for the form, named name, with the default printer's setup and six new
// areas of that form (the one in slot 0 marked "onlyform"); its index.
int32_t CreateRS(int32_t formID, const QString& name);
// Deletes the style at index and its areas; nothing for an index not in use.
void DeleteRS(int32_t index);
// Deletes every area bound to a form that is no longer there (areas of no form stay).
void PurgeOrphanAreas();
// The index of the style; when absent -1 with minusOneWhenMissing, else nothing.
std::optional<int32_t> FindRSIndex(int32_t id, bool minusOneWhenMissing = false);
// The index of the area; nothing when no area has that ID.
std::optional<int32_t> FindAreaIndex(int32_t id);
// The index of the element of the area; nothing when the area has no element with that ID.
std::optional<int32_t> FindAreaElementIndex(const ReportArea& area, int32_t id);
// Removes the area; nothing when no area has that ID.
void DeleteArea(int32_t id);
void DeleteAreaAt(int32_t index);
// Element slot index of the area with its defaults and the area's next element ID.
void AddElement(ReportArea& area, int32_t index);
// Removes element index of the area (later ones move down); nothing for a negative index or
// one not in use. Element IDs are not given back.
void DeleteElement(ReportArea& area, int32_t index);
// The area's elements replaced by one per element of form formIndex: fields as field
// elements, the others as their names. tabPage -2 puts the form's pages one below another,
// -1 takes every element 300 twips lower, 0 or more only the elements of that page.
void CopyFormLayoutToArea(int32_t formIndex, ReportArea& area, int32_t tabPage);
