#pragma once
// Action parameter values by their numeric parameter type: the one-line text that shows a
// stored value, and the stored form of a form ID joined to a text formula.
#include <QString>

#include <cstdint>

// Parameter types whose values have a format of their own.
enum ParamType : int16_t {
    DT_TEXT = 1,
    DT_DATA_FORMAT = 95,
    DT_ROOT_ID = 101,
    DT_REC_ID = 102,
    DT_FORM_ID = 103,
    DT_QUERY_ID = 104,
    DT_TEXTOUT = 105,
    DT_IMPORT_ID = 106,
    DT_EXPORT_ID = 107,
    DT_FIELD = 108,
    DT_FORMULA = 109,
    DT_FILE = 110,
    DT_DB_FILE = 111,
    DT_SAVE_FILE = 112,
    DT_FIELD_EDITABLE_MR = 113,
    DT_FIELD_MR = 114,
    DT_TEXT_FORMULA_FORM = 115,
    DT_FORM_TEXT_FORMULA = 116,
    DT_TEXT_FORMULA = 117,
    DT_TEXT_FORMULA_LINE = 118,
    DT_FORMULA_NO_FORM = 119,
    DT_RECORD_SOURCE = 120,
    DT_FIELD_REL = 121,
    DT_INPUT_REC = 122,
    DT_FIELD_ROOT = 123,
    DT_REC_CHOICE = 124,
    DT_RECORD_SOURCE_VAR = 125,
    DT_RECORD_SOURCE_SET = 126,
    DT_SORT = 130,
    DT_TABLE_STYLE = 131,
    DT_FIELD_SPELL = 132,
    DT_FIELD_IMAGE = 133,
    DT_TEXT_FORMULA_FORM_LINE = 135,
    DT_REPORT_STYLE = 140,
    DT_TABLE_STYLE_ID = 141,
    DT_FIELD_SELECTABLE = 143,
    DT_VARIABLE = 150,
    DT_SCRIPT_ID = 152,
    DT_FILE_SET = 160,
    DT_CONDITIONS = 161,
    DT_CONDITIONS_PLAIN = 162,
    DT_PARSER_ID = 165,
    DT_OUTLOOK_FOLDER = 170,
    DT_TABLE_COLUMN = 177,
    DT_LIST_ITEM = 200,
};

// The display text of a value; it never asks anything. Types without a description give
// the empty text.
QString DescribeParamValue(int32_t parameterType, const QString& value);

// The types whose value is a field reference chosen through a field filter.
bool HoldsFieldRef(int32_t parameterType);

// The slot of the database's table style whose "ts_id" is id; -1 when there is none.
int32_t TableStyleSlotById(int32_t id);

// A form ID and a text formula in one value: the ID padded with blanks to six characters,
// then the formula. Reading takes the ID from the first six characters and the formula from
// the seventh on, so a value written and read again is unchanged.
inline constexpr int kFormIdWidth = 6;
QString JoinFormTextFormula(int32_t formID, const QString& formula);
int32_t FormIdOfFormTextFormula(const QString& value);
QString FormulaOfFormTextFormula(const QString& value);
