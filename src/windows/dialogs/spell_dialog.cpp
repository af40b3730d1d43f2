/*
 * Gives the spell checker its user interface: a modal dialog about one word, adapters for two
 * kinds of text control, progress and a beep. ChooseSpellingWord runs Load, Prepare and a modal
 * Show in that order, then reads the form's tag, which Answer wrote before hiding the window. Each
 * CheckSpellOf fills a SpellTarget with functions that refer to the control itself, so the control
 * must stay alive until CheckSpell returns.
 */
#include "windows/dialogs/spell_dialog.h"

#include "windows/dialogs/progress_line.h"
#include "windows/dialogs/safe_focus.h"
#include "net/spell_check.h"
#include "platform/ui/ui_core.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

constexpr double kWidth = 6300;
constexpr double kHeight = 3800;

QTextCursor CursorOf(ui::RichTextBox& box)
{
    return box.Editor()->textCursor();
}

}  // namespace

WordChoiceForm::WordChoiceForm() : ui::Window(QStringLiteral("WordChoiceForm"))
{
    // The replace and add commands send the change box, which the user may have edited; the skip
    // commands send the word as it was found.
    ReplaceButt.Click = [this] { Answer("replace", ChangeText.Text()); };
    ReplaceAllButt.Click = [this] { Answer("replace_all", ChangeText.Text()); };
    SkipButt.Click = [this] { Answer("skip", WordText.Caption()); };
    SkipAllButt.Click = [this] { Answer("skip_all", WordText.Caption()); };
    AddButt.Click = [this] { Answer("add", ChangeText.Text()); };
    CancelButt.Click = [this] { Answer("cancel", QString()); };
    SuggestList.Click = [this] {
        const int i = SuggestList.ListIndex();
        if (i >= 0)
            ChangeText.SetText(SuggestList.List(i));
    };
    // Relies on the Click handler having already copied the chosen suggestion into the change box.
    SuggestList.DblClick = [this] { ReplaceButt.Click(); };
}

void WordChoiceForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    SetCaption(GetText(587, 2));
    WordLab.Move(120, 120, 2000, 255);
    WordText.Move(2160, 120, 2520, 255);
    WordText.SetFontBold(true);
    ChangeLab.Move(120, 480, 2000, 255);
    ChangeText.Move(2160, 450, 2520, 315);
    SuggestLab.Move(120, 900, 2000, 255);
    SuggestList.Move(2160, 900, 2520, 2400);
    const double x = 4860, w = 1335, h = 375;
    // The order is tied to the captions: texts 6 to 10 of group 587 go to these buttons from first
    // to last.
    ui::CommandButton* buttons[] = {&ReplaceButt, &ReplaceAllButt, &SkipButt, &SkipAllButt, &AddButt};
    for (int i = 0; i < 5; ++i) {
        buttons[i]->Move(x, 120 + i * 450.0, w, h);
        buttons[i]->SetCaption(GetText(587, 6 + i));
    }
    CancelButt.Move(x, 3000, w, h);
    CancelButt.SetCaption(GetText(4, 0));
    WordLab.SetCaption(GetText(587, 3));
    SuggestLab.SetCaption(GetText(587, 4));
    ChangeLab.SetCaption(GetText(587, 5));
    Move((ui::ScreenWidth() - kWidth) / 2, (ui::ScreenHeight() - kHeight) / 2, kWidth, kHeight);
}

void WordChoiceForm::Prepare(const QString& suggestions, const QString& word)
{
    WordText.SetCaption(word);
    SuggestList.Clear();
    // Splitting an empty string yields one empty part, which would show up as a blank suggestion;
    // hence the check.
    if (!suggestions.isEmpty())
        for (const QString& s : suggestions.split(kCrLf))
            SuggestList.AddItem(s);
    // The first suggestion is offered as the correction; without any, the word itself is there to
    // be edited.
    ChangeText.SetText(SuggestList.ListCount() > 0 ? SuggestList.List(0) : word);
    if (SuggestList.ListCount() > 0)
        SuggestList.SetListIndex(0);
    // The answer if the window goes away without a call of Answer. It has no CR LF, whereas the
    // cancel button gives "cancel" followed by CR LF, so a reader of the answer has to accept
    // both.
    SetTag(QStringLiteral("cancel"));
}

void WordChoiceForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // The close box acts as the cancel button. The unload is stopped so that the form still exists
    // when ChooseSpellingWord reads its tag.
    cancel = 1;
    CancelButt.Click();
}

void WordChoiceForm::Answer(const char* command, const QString& word)
{
    // Replacing with "house" gives "replace" CR LF "house". The tag must be set before Hide, which
    // ends the modal Show.
    SetTag(QString::fromLatin1(command) + kCrLf + word);
    Hide();
}

QString ChooseSpellingWord(const QString& suggestions, const QString& word)
{
    auto* form = new WordChoiceForm;
    form->Load();
    form->Prepare(suggestions, word);
    form->Show(ui::vbModal);
    // Copied out before Unload, after which the form is not touched again.
    const QString answer = form->Tag();
    form->Unload();
    return answer;
}

void CheckSpellOf(ui::TextBox& box)
{
    SpellTarget t;
    t.Text = [&box] { return box.Text(); };
    t.SetText = [&box](const QString& v) { box.SetText(v); };
    t.SetSelStart = [&box](int v) { box.SetSelStart(v); };
    t.SetSelLength = [&box](int v) { box.SetSelLength(v); };
    t.SetSelText = [&box](const QString& v) { box.SetSelText(v); };
    t.Focus = [&box] { SafeSetFocus(box); };
    CheckSpell(t);
}

// Positions count in the editor's own text, where a line break is one character.
void CheckSpellOf(ui::RichTextBox& box)
{
    QTextEdit* edit = box.Editor();
    SpellTarget t;
    t.Text = [edit] { return edit->toPlainText(); };
    t.SetText = [edit](const QString& v) { edit->setPlainText(v); };
    t.SetSelStart = [&box](int v) { box.SetSelStart(v); };
    t.SetSelLength = [&box](int v) { box.SetSelLength(v); };
    // insertText replaces the selection. textCursor returns a copy, so the changed cursor is set
    // back to move the visible caret along.
    t.SetSelText = [edit](const QString& v) {
        QTextCursor c = edit->textCursor();
        c.insertText(v);
        edit->setTextCursor(c);
    };
    // Replacing match by match through cursors keeps the formatting around each word, which
    // setting the whole text anew would lose.
    t.ReplaceAll = [edit](const QString& word, const QString& replacement) {
        QTextDocument* doc = edit->document();
        QTextCursor edit_block(doc);
        // The edit block makes all replacements a single undo step.
        edit_block.beginEditBlock();
        QTextCursor found = doc->find(word, 0);
        while (!found.isNull()) {
            // After the insertion the cursor stands behind the new text and the search goes on
            // from there. Replacing "cat" with "cats" therefore does not find its own result
            // again, and the loop ends.
            found.insertText(replacement);
            found = doc->find(word, found);
        }
        edit_block.endEditBlock();
    };
    t.Focus = [&box] { SafeSetFocus(box); };
    CheckSpell(t);
}

void InstallSpellHooks()
{
    SpellHooks& h = SpellCalls();
    h.ChooseWord = ChooseSpellingWord;
    h.ShowProgress = [](const QString& percent, const QString& text) {
        // The forced update skips the quiet time, and processing events lets the panel repaint
        // while the checker is still running.
        ShowProgress(percent, text, true);
        QApplication::processEvents();
    };
    h.Beep = [] { QApplication::beep(); };
}
