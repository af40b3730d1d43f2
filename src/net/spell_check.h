#pragma once
// The spell checker: checks the text of one control word by word against Hunspell's
// dictionary of the current language and the user's own words. Every word it does not know
// goes to the word-choice dialog; the control's text is corrected in place.
// The user's words live in GetDictionaryPath(), read at the first check and written by
// SaveTahSpell() when the program ends.
#include <QString>
#include <QStringList>

#include <functional>

// The control under examination: any text control with a selection.
struct SpellTarget {
    std::function<QString()> Text;
    std::function<void(const QString&)> SetText;
    std::function<void(int)> SetSelStart;
    std::function<void(int)> SetSelLength;
    std::function<void(const QString&)> SetSelText;
    std::function<void()> Focus;
    // Replaces every occurrence of a word, ignoring case; unset, the text is replaced whole.
    std::function<void(const QString& word, const QString& replacement)> ReplaceAll;
};

// What the windows lend the checker.
struct SpellHooks {
    // The word-choice dialog: suggestions joined by CR LF (empty when there are none) and the
    // word; answers "command" CR LF "word" (cancel, replace, replace_all, skip, skip_all, add).
    std::function<QString(const QString& suggestions, const QString& word)> ChooseWord;
    // The main window's wait line (percent 200 closes it).
    std::function<void(const QString& percent, const QString& text)> ShowProgress;
    std::function<void()> Beep;
};
SpellHooks& SpellCalls();
void ResetSpellHooks();

void CheckSpell(SpellTarget& target);
// Writes the user's words back, when the checker was ever used.
void SaveTahSpell();

// The words of text that the checker examines, each with its position counted from 0:
// runs of letters (apostrophes inside a word belong to it); runs that hold digits are skipped.
struct SpellWord {
    QString Word;
    int Position = 0;
};
std::vector<SpellWord> SpellWords(const QString& text);

// Where Hunspell's dictionary for the current language is looked for: the program folder's
// "Texts" first, then the system's dictionaries. Base paths without ".aff"/".dic".
QStringList SpellDictionaryCandidates();

// The checker's state, for tests: whether it has its dictionaries, and the words chosen
// "skip all" during this run.
bool SpellReady();
QString SpellSkipAll();
