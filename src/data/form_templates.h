#pragma once
// Record types made by the wizards: the fields a user lists before the form exists, the
// forms of the template database as the wizards offer them, the first form of a new
// database laid out from a field list, related-record lists between two forms and the plural
// of a record-type name. The layout is numbers only; the screen's size is given.
#include "engine/model/model_types.h"
#include "startup/options_file.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// One field of the wizard's list.
struct WizardField {
    QString Name;
    int32_t TemplateFormID = -1;  // -1: made in the wizard
    int32_t TemplateElementID = 0;
    int16_t TypeCode = 0;  // of a field made in the wizard
};

// The list holds 201 fields; the last place stays for "Comment", so a user or a template
// brings at most 200.
inline constexpr int kMaxWizardFields = 201;
inline constexpr int kMaxListedFields = kMaxWizardFields - 1;
// The most flags whose labels a built form drops; further flags keep theirs.
inline constexpr int kMaxDroppedFlagLabels = 129;
// The ten field types a user picks from.
inline constexpr int16_t kFieldTypeCodes = 10;

// The element a field type code becomes: only its kind and, for a text field, "ttype".
ElementDef MakeTypeElement(int32_t code);

// A form of the template database as the wizards list it.
struct FormTemplate {
    int32_t ID = 0;
    QString Name;
    QString Icon;
    // Data-holding elements in element order.
    QStringList FieldNames;
    std::vector<int32_t> FieldIDs;
    QStringList KindCodes;  // ElementKindCode of each
    // The list-item tag: name, CR LF, ID, CR LF for each field.
    QString FieldTag() const;
};
// The forms of the open database as templates (the template database is switched in).
std::vector<FormTemplate> ReadFormTemplates();
// A field list from a template: at most 200 of its fields.
std::vector<WizardField> TemplateFieldList(const FormTemplate& t);

// The columns of the built form on a screen of the given size (twips).
struct TypeFormColumns {
    int16_t Columns = 1;
    double ColumnHeight = 0;
    int32_t FieldWidth = 0;
    int32_t FormWidth = 0;
};
TypeFormColumns LayOutTypeColumns(double totalHeight, double screenWidth, double screenHeight);

// Rebuilds form formIndex from the field list: its name becomes name and its elements the
// fields with their labels, laid out in columns, a note on its second sheet (when it has
// one) and two buttons that step through the records. templateForm holds the template
// fields' elements. A list without a text field gains "Comment". The table style is the
// caller's.
void BuildTypeFormFrom(int32_t formIndex, std::vector<WizardField>& fields, const FormDef& templateForm,
                       const QString& name, const ScreenTwips& screen);

// Adds to form from a list of the records of form to, with its label; multi: several
// records with a header row and the plural name, else one without a header.
void AddRelation(int32_t fromIndex, int32_t toIndex, bool multi);

// The plural of a record-type name in English ("Category" -> "Categories", "Book" -> "Books",
// "Address" stays); other languages keep the name. An empty name gives fallback.
QString GetPluralName(const QString& name, const QString& fallback);
