#pragma once
// The script editor's line view: one row per script line, drawn as the editor says (number
// and marks, an icon, indented coloured text), never typed into; folded rows are hidden.
#include "platform/ui/control.h"

#include <QColor>
#include <QPixmap>

#include <vector>

class QPlainTextEdit;

namespace ui {

struct ScriptRow {
    QString Number;  // "12", "B12", "C12"
    QPixmap Icon;
    QString Text;  // inner CR LF breaks the row's text over several lines
    QColor Fore = Qt::black;
    QColor Back = Qt::white;
    bool Hidden = false;
    bool Underlined = false;
};

class ScriptLineView : public Control {
public:
    ScriptLineView(Container* parent, const QString& name = {}, int index = -1);
    QString Kind() const override { return QStringLiteral("ScriptLineView"); }

    // Replaces every row; row current (when it exists) becomes the current row.
    void SetRows(const std::vector<ScriptRow>& rows, int current = -1);
    // Redraws one row in place.
    void SetRow(int row, const ScriptRow& look);
    int Rows() const { return static_cast<int>(m_rows.size()); }
    const ScriptRow& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    // The text of a row as shown (inner breaks as CR LF).
    QString RowText(int row) const;

    // -1 when there are no rows.
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // The rows the selection spans, ascending; empty without a selection of several rows.
    std::vector<int> SelectedRows() const;
    void SelectRows(int first, int last);
    // The row under a point in the units of the mouse events; -1 when none.
    int RowAt(double x, double y) const;
    // The first row from (after, with skipFrom) row from whose text holds text, ignoring case,
    // going round the end; -1 when none does.
    int FindRow(const QString& text, int from, bool forward, bool skipFrom = true) const;

    QPlainTextEdit* Editor() const { return m_edit; }
    // The width of the number and icon columns, in pixels.
    int MarginWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ScriptLineMargin;
    void PlaceMargin();
    void ApplyRowLook(int row);
    void MarkCurrent();
    QPlainTextEdit* m_edit;
    QWidget* m_margin;
    class ScriptRowHighlighter* m_highlighter;
    std::vector<ScriptRow> m_rows;
    std::vector<QString> m_folded;
};

}  // namespace ui
