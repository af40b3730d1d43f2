#pragma once
// The spell checker's windows: the word-choice dialog, and text controls handed to the checker.
#include "platform/ui/controls.h"
#include "platform/ui/rich_text_box.h"
#include "platform/ui/window.h"

#include <QString>

// Asks what to do with a word that is not in the dictionary. Answers "command" CR LF "word":
// replace, replace_all and add with the text of the change box, skip, skip_all or cancel.
class WordChoiceForm : public ui::Window {
public:
    WordChoiceForm();

    ui::Label WordLab{this, "WordLab"};
    ui::Label WordText{this, "WordText"};
    ui::Label ChangeLab{this, "ChangeLab"};
    ui::TextBox ChangeText{this, "ChangeText"};
    ui::Label SuggestLab{this, "SuggestLab"};
    ui::ListBox SuggestList{this, "SuggestList"};
    ui::CommandButton ReplaceButt{this, "ReplaceButt"};
    ui::CommandButton ReplaceAllButt{this, "ReplaceAllButt"};
    ui::CommandButton SkipButt{this, "SkipButt"};
    ui::CommandButton SkipAllButt{this, "SkipAllButt"};
    ui::CommandButton AddButt{this, "AddButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    void Prepare(const QString& suggestions, const QString& word);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void Answer(const char* command, const QString& word);
};

QString ChooseSpellingWord(const QString& suggestions, const QString& word);

// Checks the spelling of a text box or a rich-text box; corrections keep the rich text's
// formatting.
void CheckSpellOf(ui::TextBox& box);
void CheckSpellOf(ui::RichTextBox& box);

// Lends the checker the dialog, the wait line and the beep.
void InstallSpellHooks();
