#pragma once
// What the parser editor takes from a selection in its sample text: a boundary, the boundaries
// around a marked value, a keyword. A line break in the sample is CR LF or a bare LF; stored
// boundaries and keywords name it "[BR]".
#include <QString>

// The selected part, trimmed of blanks when asked, its line breaks as "[BR]" unless kept.
QString SampleSelection(const QString& text, int start, int length, bool trim, bool keepLineBreaks);
// Every line break turned into "[BR]".
QString LineBreaksAsTag(const QString& text);

struct SelectionBoundaries {
    QString Left;
    QString Right;
};
// The boundaries of a new field whose example value is the selection: up to 10 characters on
// either side, each cut at the nearest line break, which is kept as "[BR]" at the outer end.
SelectionBoundaries BoundariesAroundSelection(const QString& text, int start, int length);

// The lines of the list that hold more than blanks, each unchanged, joined by CR LF.
QString CleanKeywordList(const QString& list);
// True when one line of the list is the keyword, compared case-sensitively.
bool KeywordListHolds(const QString& list, const QString& keyword);
