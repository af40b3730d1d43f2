#pragma once
// The kinds of the elements of a form, their sub-kinds and the codes and captions every
// part of the program shows for them. The numbers are stored in the database file.
#include <QString>

#include <cstdint>

struct ElementDef;

enum ElementKind : int16_t {
    kElementForm = -1,  // the form itself: only ever the designer's selection
    kElementImage = 0,
    kElementLabel = 1,
    kElementText = 2,         // sub-kind "ttype"
    kElementButtonField = 3,  // sub-kind "doing"
    kElementCombo = 4,
    kElementFlag = 5,
    kElementMultiText = 6,
    kElementList = 7,
    kElementActionButton = 8,
    kElementMultiRecord = 9,
    kElementActionText = 10,
    kElementShape = 11,
    kElementStaticImage = 12,
    kElementRichText = 13,
    kElementHtml = 14,
};
inline constexpr int16_t kLastElementKind = kElementHtml;

// "ttype" of a text field.
enum TextFieldType : int16_t {
    kTextPlain = 0,
    kTextPassword = 1,
    kTextFormula = 2,
    kTextDate = 3,
    kTextTime = 4,
    kTextNumber = 5,
};

// "doing" of a button field.
enum ButtonFieldDoing : int16_t {
    kDoingMail = 0,
    kDoingUrl = 1,
    kDoingUrl2 = 2,
    kDoingRelation = 3,
    kDoingRelationLookup = 4,
    kDoingRecordId = 5,
    kDoingFolderId = 6,
    kDoingFile = 7,
};

// One row of the kind table; a kind with a sub-kind has its rows in the sub-kind tables.
struct ElementKindRow {
    int16_t Kind;
    const char* Name;          // what the element is, for messages of our own
    const char* Code;          // key of the kind's icon in the image lists; empty: by sub-kind
    const char* Caption;       // group digit and type name; empty: by sub-kind
    const char* ControlArray;  // the control array that shows the kind on a host
};
const ElementKindRow* FindElementKind(int16_t kind);

// The icon key of the element's kind: "b0" for a kind or sub-kind outside the tables.
QString ElementKindCode(const ElementDef& element);
// The caption with its leading group digit: 0 no value of its own, 1 a simple value,
// 2 file-like content, 3 a list of related records, 4 a link to one; "b0" outside the tables.
QString GetElementKindName(const ElementDef& element);

// The value class of a field for the format-string editors.
enum FieldFormatClass : int16_t {
    kFormatText = 1,
    kFormatNumber = 2,
    kFormatDate = 3,
    kFormatTime = 4,
    kFormatFlag = 5,
    kFormatNone = 100,  // no format applies
};
// The class of a field data type (record_fields.h): text 1, number and formula 2, date 3,
// time 4, flag 5, anything else 100.
int16_t FormatClassOfDataType(int16_t dataType);
// The class of field fieldID of the form with formID; relation fields take the class of the
// field they show, followed at most ten levels deep. 100 for a missing form or field.
int16_t GetFieldFormatClass(int32_t formID, int32_t fieldID);
