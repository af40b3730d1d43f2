#pragma once
// The rich-text box: formatted text with a selection whose format can be read and set.
// TextRTF carries the formatted document as RTF (read and written by draw/rtf_document); Text
// is the plain text with CR LF line ends.
#include "platform/ui/control.h"

#include <cstdint>
#include <optional>

class QTextEdit;
class QTextCharFormat;
class QTextBlockFormat;
class QTextCursor;

namespace ui {

// The format of a selection as the toolbar reads it; an empty value is a selection that
// mixes several.
struct RichTextSelection {
    std::optional<QString> FontName;
    double FontSize = 0;  // points; 0 when mixed
    std::optional<bool> Bold, Italic, Underline, Bullet;
    std::optional<int> Offset;  // twips above the base line
    int Indent = 0;             // left indent of the paragraphs, twips; 0 when mixed
    int32_t Color = -1;         // red + 256 green + 65536 blue; -1 when mixed
    int32_t BackColor = 0;      // the highlight; 0 when there is none
    int Alignment = 1;          // of the paragraph at the selection: 1 left, 2 right, 3 centre, 4 justified
    int LineSpacing = 0;        // twentieths of a line; 0 when the spacing is not proportional
};

class RichTextBox : public Control {
public:
    RichTextBox(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("RichTextBox"); }
    QString Text() const;
    void SetText(const QString& v);
    QString TextRTF() const;
    // Reads RTF, or the HTML of earlier builds. False, with the box empty, when v is neither.
    bool SetTextRTF(const QString& v);
    bool Locked() const { return m_locked; }
    void SetLocked(bool v);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    // The format of the selection, or of what is typed next when nothing is selected, read
    // in one pass.
    RichTextSelection SelFormat() const;
    QString SelFontName() const;
    void SetSelFontName(const QString& v);
    double SelFontSize() const;
    void SetSelFontSize(double v);
    bool SelBold() const;
    void SetSelBold(bool v);
    bool SelItalic() const;
    void SetSelItalic(bool v);
    void SetSelUnderline(bool v);
    void SetSelCharOffset(int twips);
    void SetSelColor(int32_t color);
    // -1 removes the highlight.
    void SetSelBackColor(int32_t color);
    void SetSelIndent(int twips);
    void SetSelBullet(bool on);
    int BulletIndent() const;
    void SetBulletIndent(int twips);
    // 1 left, 2 right, 3 centre, 4 justified, on the paragraphs of the selection.
    void SetParaAlignment(int alignment);
    // Proportional spacing in twentieths of a line, with no space after the paragraphs.
    void SetLineSpacing(int value);
    // Fires Change as a user's edit does; the format setters above leave that to their caller,
    // so that a command of several steps reports one change.
    void RaiseChange();
    void SetFont(const QFont& f) override;
    void CopyFrom(const Control& other) override;
    std::function<void()> Change;
    std::function<void()> SelChange;
    QTextEdit* Editor() const { return m_edit; }

protected:
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }

private:
    template <class F>
    void ChangeSelFormat(F&& apply);
    template <class F>
    void EditSelFormats(F&& edit);
    template <class F>
    void ChangeBlockFormat(F&& apply);
    QTextEdit* m_edit;
    bool m_locked = false;
    bool m_programmatic = false;
};

}  // namespace ui
