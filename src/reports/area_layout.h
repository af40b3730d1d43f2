#pragma once
// One area of a report style laid out for one record: elements grow to their content or keep
// their gap to another element's edge, the record area's group bands are chosen, absolute
// positions and the piece of a record split over pages are applied, and the elements are
// drawn, or the area is only measured.
#include "engine/report_model/report_model.h"
#include "reports/report_surface.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// The largest right and bottom edge of the laid-out elements, from the area's top left.
struct AreaExtent {
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const AreaExtent&) const = default;
};

struct AreaLayoutState {
    // The area being laid out: alignment and growth change its geometry and take the keys
    // alignx, aligny, varx and vary out as they are applied.
    ReportArea WorkArea;
    // The area as it came: growth keys, margins and the design geometry alignment reads.
    ReportArea OrigArea;
    // Element index -> 1-based slot of its value among the data elements; 0 for none.
    std::vector<int32_t> Slots;
};
AreaLayoutState& AreaLayout();
void ResetAreaLayout();

// Band modes: 0 every element; otherwise the middle band always, the header band with 2 or
// 6, the footer band with 4 or 6.
inline constexpr int32_t kBandHeader = 2;
inline constexpr int32_t kBandFooter = 4;
inline constexpr int32_t kBandAll = 0;

// Lays out the area at origin (twips on the surface) and draws it unless measureOnly. values
// holds one value text per data element (field, formula, special) in element order; other
// elements, and every element in design, get "". Element positions below 0 are set to 0 in the
// caller's area; its parameter strings stay as they are.
AreaExtent DrawArea(ReportSurface& surface, ReportArea& area, double originX, double originY,
                    std::span<const QString> values, bool design, bool measureOnly, int32_t bandMode);

// The element's value text: values at its slot, "" without one (or beyond the values).
QString GetDataElementText(std::span<const QString> values, const std::vector<int32_t>& slotMap, int index);

// The position of WorkArea element index after alignment; axis "x", "y" or "" for both (the
// other coordinate is left as given).
void ResolveElementPosition(int index, double& x, double& y, const QString& axis);
