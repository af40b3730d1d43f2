/*
 * Opens the sort chooser, the text input, the three-choice input and the date input in turn and
 * checks the title and labels of each while it is modal. Every block queues its check with While
 * before the call that shows the window, because that call does not return until the window is
 * closed. The queued body closes it through the close box, which lets the test go on to the next
 * block. SetUp first puts one form with one element into the global model for the sort chooser to
 * work on.
 */
#include "dialog_fixture.h"

#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/sort_form.h"
#include "engine/model/model_types.h"
#include "platform/ui/controls.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

// What a user sees of a dialog's frame and labels: a title that names the window rather than
// our internal window name, and every one-line label showing its whole caption.
class DialogLookTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ResetModelState();
        // The IDs 12 and 5 are the two numbers in the "12;5" given to ShowSortChooser, so they
        // change together.
        FormDef& f = Model().Forms[0];
        f.ID = 12;
        ElementDef e;
        e.ID = 5;
        e.Kind = 2;
        e.Name = QStringLiteral("Name");
        f.Elements.push_back(e);
        // The count is kept apart from the vector and has to be set by hand to match it.
        f.ElementCount = 1;
        Model().DatabaseNow.FormCount = 1;
    }
    void TearDown() override
    {
        ResetModelState();
        DialogTest::TearDown();
    }
    // The labels whose caption does not fit their width, as "name: caption".
    static QStringList ClippedLabels(ui::Window& w)
    {
        QStringList out;
        for (ui::Control* c : w.Controls()) {
            auto* label = dynamic_cast<ui::Label*>(c);
            // A wrapping label may spread its caption over several lines, so the width of one line
            // would prove nothing.
            if (!label || !label->Visible() || label->WordWrap())
                continue;
            // The access key marker is not drawn as a character, so measuring it would make the
            // text look too wide.
            const QString text = ui::StripAccessKey(label->Caption());
            if (text.isEmpty() || text.contains(QLatin1Char('\n')))
                continue;
            QWidget* widget = label->Widget();
            if (QFontMetrics(widget->font()).horizontalAdvance(text) > widget->width())
                out << label->Name() + QStringLiteral(": ") + text;
        }
        return out;
    }
    // The input box is titled with the product's name, which a test program has not loaded.
    static void Check(ui::Window& w, bool titledByItself = true)
    {
        if (titledByItself)
            EXPECT_FALSE(w.Caption().trimmed().isEmpty());
        EXPECT_NE(w.Caption(), w.Name());
        EXPECT_EQ(ClippedLabels(w), QStringList());
    }
};

TEST_F(DialogLookTest, TitlesNameTheWindowAndLabelsShowTheirWholeCaption)
{
    {
        SCOPED_TRACE("sort");
        While<SortForm>(QStringLiteral("SortForm"), [](SortForm& f) {
            Check(f);
            uitest::CloseBox(f);
        });
        ShowSortChooser(QStringLiteral("12;5"), -1, false);
    }
    {
        SCOPED_TRACE("text input");
        While<InputForm>(QStringLiteral("InputForm"), [](InputForm& f) {
            Check(f, false);
            uitest::CloseBox(f);
        });
        InputText(QStringLiteral("Name of the new folder:"), QString(), false, QString(), false, QString());
    }
    {
        SCOPED_TRACE("three choices");
        While<InputForm>(QStringLiteral("InputForm"), [](InputForm& f) {
            Check(f, false);
            uitest::CloseBox(f);
        });
        InputThreeValues(QStringLiteral("Where should the records go?"), QStringLiteral("Into this folder"),
                         QStringLiteral("Into a new folder"), QStringLiteral("Nowhere"));
    }
    {
        SCOPED_TRACE("date");
        While<DateForm>(QStringLiteral("DateForm"), [](DateForm& f) {
            Check(f);
            uitest::CloseBox(f);
        });
        InputDateText(QStringLiteral("2024-03-07"));
    }
}

}  // namespace
