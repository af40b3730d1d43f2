#pragma once
// Two editors over the field chooser: a longer text in its text mode, and one line of a
// list chosen from the list.
#include <QString>

// The text after OK, the given text after a cancel; prompt stands above the text box.
QString EditLongText(const QString& text, const QString& prompt);
// The lines of the CR LF separated list to choose one from: the chosen line, the empty text
// after a cancel (ChooserCancelMark() then is "1"). An empty list is said and chooses none.
QString EditListItems(const QString& list, const QString& caption);
