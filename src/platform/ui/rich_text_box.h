#pragma once
// The rich-text box: formatted text with a selection whose font can be read and set.
// TextRTF carries the formatted document in the box's own markup (Qt's rich text); Text is
// the plain text with CR LF line ends.
#include "platform/ui/control.h"

class QTextEdit;

namespace ui {

class RichTextBox : public Control {
public:
    RichTextBox(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("RichTextBox"); }
    QString Text() const;
    void SetText(const QString& v);
    QString TextRTF() const;
    void SetTextRTF(const QString& v);
    bool Locked() const { return m_locked; }
    void SetLocked(bool v);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    // The font of the selection, or of what is typed next when nothing is selected.
    QString SelFontName() const;
    void SetSelFontName(const QString& v);
    double SelFontSize() const;
    void SetSelFontSize(double v);
    bool SelBold() const;
    void SetSelBold(bool v);
    bool SelItalic() const;
    void SetSelItalic(bool v);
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
    QTextEdit* m_edit;
    bool m_locked = false;
    bool m_programmatic = false;
};

}  // namespace ui
