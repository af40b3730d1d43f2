#pragma once
// The text of a formula as the formula editor works on it: the call that encloses a position,
// split into its arguments and described by the function table; the resolvers of names and
// numbers in arguments; and the conversion of the display text (field names in brackets,
// names between bars) into the internal text the formula checker reads.
//
// Positions are 1-based characters of the text. The passes of the conversion work on this
// object's own copy of the text, so whatever shows the formula never holds a half-converted
// text.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The argument tables hold this many arguments; a longer call records only these.
constexpr int kMaxCallArgs = 33;
// Codes of the call state when there is no known function.
constexpr int16_t kCallUnknown = -1;
constexpr int16_t kCallNone = -2;

// The outcome of one conversion to internal text.
struct FormulaConversion {
    QString Internal;  // the internal text, or "@" on error
    QString Error;     // the message of a failed conversion
    // Told apart from a formula that is itself "@".
    bool Failure = false;
    bool Failed() const { return Failure; }
    // After an invalid argument: the argument's place (start 1-based, length), else 0.
    int BadArgStart = 0;
    int BadArgLen = 0;
};

class FormulaText {
public:
    // formIndex: the edited form in the forms table, -1 for none.
    explicit FormulaText(const QString& text = QString(), int16_t formIndex = -1);

    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    int16_t FormIndex() const { return formIndex_; }
    void SetFormIndex(int16_t formIndex) { formIndex_ = formIndex; }
    // The caret as the box's selection start (0-based); the state is rebuilt there by
    // ArgValueAt when it is not told to keep it.
    int Caret() const { return caret_; }
    void SetCaret(int selStart) { caret_ = selStart; }

    // The call state.
    int16_t CallCode = kCallNone;
    QString CallName;
    int ArgCount = 0;
    int ArgIndex = 0;
    std::array<int, kMaxCallArgs + 1> ArgStart{};
    std::array<int, kMaxCallArgs + 1> ArgLen{};
    std::array<QString, kMaxCallArgs + 1> ArgText{};

    // Fills the call state for the call that encloses position (the box's SelStart + 1 for
    // the caret).
    void AnalyseCallAt(int position);
    // The kind of argument i (0-based) of the analysed call; 0 past the table's eleven.
    int ArgKindOf(int i) const;
    // A description of argument i (0-based) of the analysed call, and whether it is acceptable.
    bool DescribeArgument(int i, QString& description);
    // The internal value of the argument that holds position.
    QString ArgValueAt(int position, bool keepState);

    int32_t ResolveFormArg(const QString& text) const;
    int32_t ResolveQueryArg(const QString& text) const;
    // The form whose fields a field argument of the call refers to; 0 when none. Unless
    // quiet, a record that cannot be found is told to the user.
    int32_t FieldArgForm(int16_t code, int argIndex, const QString& previousArg, bool quiet);

    // Converts the display text. mode: empty for the editor's own conversion (it needs the
    // edited form for marked functions), "zym_import" to remap the IDs of an import first, any
    // other text silently as it stands. The text is unchanged afterwards.
    FormulaConversion DisplayToInternal(const QString& mode);

private:
    // S = "+" & text & " ": S(j) is text character j - 1.
    QChar S(int j) const;
    int SLength() const { return text_.size() + 2; }
    // Where the "(" at S index open is closed, or 0 when it stays open to the end.
    int ClosingOf(int open);
    void RemapImportedIds();
    void FindBracketPairs();
    // The next "(" or "," after p: the smaller of the two found, 0 when neither is.
    int NextCallPosition(int p) const;

    QString text_;
    int16_t formIndex_ = -1;
    int caret_ = 0;
    int callOpen_ = 0;          // the S index of the analysed call's "("
    std::vector<int> closing_;  // per S index of "(": the index of its ")", 0 when open
    std::vector<int> opening_;  // per S index of ")": the index of its "(", 0 when unmatched
    // Per S index: the innermost "(" at or before it that is not closed there, 0 when none.
    std::vector<int> enclosing_;
    bool pairsValid_ = false;
};

// The text between the first and last character of the trimmed text (bars, as written).
QString StripPipes(const QString& text);
// The short month names the editor describes month arguments with, "Jan".."Dec".
QString MonthShortName(int month);
// The codes of the functions whose field argument names a field of the edited form, of the
// form named by the argument before it, and of the record given by the argument before it.
const std::vector<int16_t>& FieldArgCodesOfEditedForm();
const std::vector<int16_t>& FieldArgCodesOfPreviousForm();
constexpr int16_t kFieldArgCodeOfRecord = -32683;
constexpr int16_t kFieldArgCodeRelated1 = -32675;
constexpr int16_t kFieldArgCodeRelated2 = -32676;
