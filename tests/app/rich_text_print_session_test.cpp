// A user of the demo makes a task's rich-text notes bold and centred with the shared toolbar
// and prints the task's card through File > Print: the page shows the same text bold and
// centred, in the preview and in the PDF file the dialog writes.
#include "print_session.h"

#include "actions/record_sources.h"
#include "engine/records/record_fields.h"
#include "platform/ui/rich_text_box.h"
#include "windows/records/rtf_toolbar.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>

namespace {

constexpr int kKeyLeft = 37;
constexpr int kShift = 1;

class RichTextPrintSession : public PrintSession {
protected:
    static ui::ToolbarButton& Button(const char* key)
    {
        MainForm& w = MainWindow();
        ui::ToolbarButton* b = w.RTBoxBar.Button(QString::fromLatin1(key));
        return b ? *b : *w.RTBoxBar2.Button(QString::fromLatin1(key));
    }
    // The field of the element of the shown form with that name.
    static int32_t FieldOf(const QString& element)
    {
        const FormDef& form = Model().Forms[MainWindow().Pane.FormFormI];
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Name == element)
                return form.Elements[static_cast<size_t>(e)].ID;
        return 0;
    }
    // Chooses the first entry of the list that is wanted.
    static bool Choose(ui::ComboBox& list, const std::function<bool(int)>& wanted)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (wanted(i)) {
                list.SetListIndex(i);
                uitest::Pump();
                return true;
            }
        return false;
    }
};

// The pieces of rich text on a recorded page whose text is the one typed.
std::vector<draw::DocumentPiece> NotesOn(const draw::Recording& page, const QString& text)
{
    std::vector<draw::DocumentPiece> out;
    for (const draw::Primitive* p : page.OfKind(draw::Prim::TextDocument)) {
        const draw::DocumentPiece& piece = page.Document(*p);
        if (piece.document && piece.document->toPlainText().trimmed() == text)
            out.push_back(piece);
    }
    return out;
}

TEST_F(RichTextPrintSession, NotesMadeBoldAndCentredPrintBoldAndCentredOnTheTasksCard)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 3"), QStringLiteral("Name")));
    auto* box = dynamic_cast<ui::RichTextBox*>(FieldControl(QStringLiteral("Notes")));
    ASSERT_NE(box, nullptr) << "the demo's task has rich-text notes";

    const QString text = QStringLiteral("Call the printer");
    uitest::Focus(*box);
    uitest::Type(*box, text);
    for (int i = 0; i < text.size(); ++i)
        uitest::PressKey(*box, kKeyLeft, kShift);
    uitest::Pump();
    ASSERT_EQ(box->SelLength(), text.size());
    ASSERT_EQ(RTFModule().RTFTarget.data(), box);
    uitest::Click(Button("b"));
    uitest::Click(Button("c"));
    EXPECT_EQ(Button("b").Value(), 1);
    EXPECT_EQ(Button("c").Value(), 1);
    Look(QStringLiteral("rich_text_print_notes"));
    // Away and back: the notes are stored with the record.
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 2"), QStringLiteral("Name")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 3"), QStringLiteral("Name")));
    const QString stored = zqGetData(Model().RecordNow, FieldOf(QStringLiteral("Notes")));
    ASSERT_TRUE(stored.contains(QStringLiteral("{\\rtf1"))) << stored.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("task_card.pdf"));
    bool seen = false;
    std::vector<draw::DocumentPiece> previewed;
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
        seen = true;
        auto& d = static_cast<PrinterForm&>(window);
        EXPECT_TRUE(
            Choose(d.WhereCombo, [&](int i) { return d.WhereCombo.ItemData(i) == kSourceCurrentRecord; }));
        EXPECT_TRUE(
            Choose(d.TmpCombo, [&](int i) { return d.TmpCombo.List(i) == QLatin1String("Task cards"); }));
        ASSERT_NE(d.Pages(), nullptr);
        ASSERT_GE(d.PageCount(), 1);
        previewed = NotesOn(d.Pages()->Page(0), text);
        uitest::Capture(d, QStringLiteral("rich_text_print_preview"));
        uitest::FileDialogAnswers save({pdf});
        uitest::Click(d.PdfButt);
        uitest::Click(d.CancelButt);
    });
    uitest::Click(MainWindow().mnuPrint);
    uitest::Pump();
    ASSERT_TRUE(seen);

    // The page holds the notes once, bold and centred in the element's width.
    ASSERT_EQ(previewed.size(), 1u);
    const QTextDocument& doc = *previewed[0].document;
    const QTextBlock block = doc.begin();
    EXPECT_TRUE(block.blockFormat().alignment() & Qt::AlignHCenter);
    for (const int at : {1, int(text.size() / 2), int(text.size() - 1)}) {
        QTextCursor cursor(const_cast<QTextDocument*>(&doc));
        cursor.setPosition(at);
        EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold) << at;
    }
    const QTextLine line = block.layout()->lineAt(0);
    EXPECT_NEAR(line.cursorToX(0) + line.naturalTextWidth() / 2, doc.textWidth() / 2, 2);

    // The PDF the dialog wrote has the page; its picture is kept to look at.
    if (HavePdfTools()) {
        EXPECT_GE(PdfPages(pdf), 1);
        const QStringList pngs = PdfToPngs(pdf, QStringLiteral("rich_text_print_pdf"));
        ASSERT_FALSE(pngs.isEmpty());
        EXPECT_FALSE(QImage(pngs.first()).isNull());
    }
    ExpectQuietSession();
}

}  // namespace
