#pragma once
// The rules behind the property panel's buttons, without a window: the front-to-back list,
// the scaling toggles, a group's alignment, the maximum-length field, the dependent lists
// of a combo, the duplicate relation set and the change of an element's ID.
#include "windows/designer/surface_grid.h"
#include "engine/model/model_types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Moves id out of the blank-separated list to its head (mode other than 1) or its tail
// (mode 1).
void ZOrderMoveId(QString& list, int32_t id, int16_t mode);
// The form's front-to-back list; when it has none, every element's ID in element order.
QString ZOrderOfForm(const FormDef& form);
// Moves the elements (by index, in increasing order) to the front (mode 0) or the back
// (mode 1) and stores the list in the form's "zorder".
void MoveElementsInZOrder(FormDef& form, const std::vector<int32_t>& elementIndexes, int16_t mode);

// Flips scaling toggle i of the six tags ("1" fixed, "0" free). When that fixes all three
// of its axis, the first other fixed one of the axis is freed: its index, else -1.
int FlipScalingToggle(std::array<QString, 6>& tags, int i);

// Aligns the elements whose flag is set by the button's tag ("ax1", "ax2", "ax3", "axc",
// "ay1", "ay2", "ay3", "ayc"); twipsY is a pixel's height. False for another tag.
bool AlignGroupElements(FormDef& form, const std::vector<int16_t>& flags, const GroupBox& box,
                        const QString& tag, int32_t twipsY);

// The maximum-length field on leaving it: the largest whole number not above its value.
QString FloorSizeText(const QString& text);

// The dependent lists of a combo as one block text: for each value of the base list a
// header "::value::" and that value's list.
QString ComboBaseOnConvertToOld(const QString& baseList, const QString& params);
// Stores each block of the text as the list of its value ("liststr_" + value). Every header
// present is stored, an emptied block too; lines before the first header are stored under
// "liststr_" when there are any.
void ComboBaseOnConvertToNew(const QString& text, QString& params);

// The first multi-record list of the form other than the selected one that shows the same
// relation set of the same related form: its element index, -1 none.
int32_t DuplicateRelationSet(const FormDef& form, int32_t selectedIndex, int32_t set, int32_t relatedForm);

// Why a new element ID is refused.
enum class NewIdCheck { Ok, NotANumber, OutOfRange, InUse };
// Reads an entry for the new ID of element elementIndex: a whole number from 1 that no
// other element of the form has. The ID the element has already is accepted.
NewIdCheck CheckNewElementId(const FormDef& form, int32_t elementIndex, const QString& entry, int32_t& id);
// Gives the element the new ID: its default formula in the form's ID list and its place
// in "zorder" go with it, and the form's counter is raised above it when needed.
void ChangeElementId(FormDef& form, int32_t elementIndex, int32_t newId);

// The variables the script editor announces for row row of the events page.
QString EventScriptVariables(int row, bool formSelected);
