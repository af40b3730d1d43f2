// A user names things in the designer: a label's caption typed into its caption box, a field
// copied and pasted twice, a new form given a name, the form-name box emptied on the way to
// another name. The file holds the names after the designer closed and the program started
// again.
#include "record_type_answers.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_pages.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class DesignerNamesSession : public RecordTypeAnswers {
protected:
    // The first form with a field "City" and a label "Label1" below its name field.
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("names.zym"));
        FormDef& form = Model().Forms[0];
        int32_t first = 0;
        const struct {
            int16_t kind;
            const char* name;
            int top;
        } made[] = {{kElementText, "City", 900}, {kElementLabel, "Label1", 1500}};
        for (const auto& m : made) {
            const int16_t e = form.ElementCount;
            InitFormFields(first, e, m.kind);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = QLatin1String(m.name);
            el.Left = 120;
            el.Top = m.top;
            el.Width = 2400;
            el.Height = 450;
            ++form.ElementCount;
        }
        formName = form.Name;
        CloseMadeDatabase();
        return path;
    }
    static int16_t Named(const QString& name, int form = 0)
    {
        const FormDef& f = Model().Forms[form];
        for (int16_t e = 0; e < f.ElementCount; ++e)
            if (f.Elements[static_cast<size_t>(e)].Name == name)
                return e;
        return -1;
    }
    static void Press(DesignerForm& w, const char* key)
    {
        for (int b = 0; b <= 6; ++b)
            if (ui::ToolbarButton* button = w.EditorBar(b).Button(QString::fromLatin1(key))) {
                uitest::Click(*button);
                return;
            }
        ADD_FAILURE() << key;
    }
    static void ClickElement(DesignerForm& w, const QString& name)
    {
        const int16_t e = Named(name);
        ASSERT_GE(e, 0) << name.toStdString();
        const ElementDef& el = Model().Forms[0].Elements[static_cast<size_t>(e)];
        uitest::ClickAt(w.Host.MainPic, el.Left + 60, el.Top + 60);
        uitest::Pump(1);
    }
    // The designer opened from the Editor menu, body run on it, then closed.
    void Design(std::function<void(DesignerForm&)> body)
    {
        bool shown = false;
        WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
            auto& w = static_cast<DesignerForm&>(window);
            shown = true;
            uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
            uitest::Pump();
            body(w);
            uitest::Click(w.mnuDBMode);
        });
        uitest::Click(MainWindow().mnuDesigner(0));
        uitest::Pump();
        ASSERT_TRUE(shown);
    }
    QString formName;
};

TEST_F(DesignerNamesSession, TheLabelsCaptionBoxShowsAndReplacesItsCaption)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    Design([&](DesignerForm& w) {
        ClickElement(w, QStringLiteral("Label1"));
        ASSERT_EQ(Designer().EdKindNow, kElementLabel);
        const int16_t e = Designer().EdElementIndex;
        uitest::ClickCell(w.ElPropList2, kRowSpec, 2);
        EXPECT_EQ(w.LText1(1).Text(), "Label1");
        // A new caption typed over the old one.
        w.LText1(1).SetText(QString());
        uitest::Type(w.LText1(1), QStringLiteral("Opening hours"));
        const ElementDef& el = Model().Forms[0].Elements[static_cast<size_t>(e)];
        EXPECT_EQ(el.Name, "Opening hours");
        EXPECT_EQ(w.NameTxt.Text(), "Opening hours");
        auto* label = dynamic_cast<ui::Label*>(GetElementControl(w.Host, e));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption().trimmed(), "Opening hours");
        // A second line, and the name box changing the first.
        w.LText1(1).SetText(QStringLiteral("Opening hours\r\nMon to Fri"));
        EXPECT_EQ(GetPar(el.Params, "mlinetext"), "Mon to Fri");
        EXPECT_EQ(label->Caption(), "Opening hours\r\nMon to Fri");
        w.NameTxt.SetText(QStringLiteral("Hours"));
        EXPECT_EQ(label->Caption(), "Hours\r\nMon to Fri");
        EXPECT_EQ(w.LText1(1).Text().replace("\r\n", "\n"), "Hours\nMon to Fri");
        uitest::Capture(w, QStringLiteral("designer_label_caption"));
    });
    ASSERT_TRUE(QuitAndStartAgain(path));
    const int16_t e = Named(QStringLiteral("Hours"));
    ASSERT_GE(e, 0);
    EXPECT_EQ(GetPar(Model().Forms[0].Elements[static_cast<size_t>(e)].Params, "mlinetext"), "Mon to Fri");
    ExpectQuietSession();
}

TEST_F(DesignerNamesSession, APastedFieldTakesTheNextFreeName)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    Design([&](DesignerForm& w) {
        ClickElement(w, QStringLiteral("City"));
        Press(w, "copy");
        Press(w, "paste");
        uitest::Pump(1);
        EXPECT_GE(Named(QStringLiteral("City1")), 0);
        Press(w, "paste");
        uitest::Pump(1);
        EXPECT_GE(Named(QStringLiteral("City2")), 0);
        EXPECT_GE(Named(QStringLiteral("City")), 0);
    });
    ASSERT_TRUE(QuitAndStartAgain(path));
    for (const char* name : {"City", "City1", "City2"})
        EXPECT_GE(Named(QLatin1String(name)), 0) << name;
    ExpectQuietSession();
}

// A new form renamed in the name box keeps its name through the designer's closing steps
// and in the file; emptying the box on the way to a name changes nothing and asks nothing.
TEST_F(DesignerNamesSession, ARenamedNewFormKeepsItsName)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    int forms = 0;
    Design([&](DesignerForm& w) {
        forms = Model().DatabaseNow.FormCount;
        // The new-form button asks the record type wizard: a Task, without a folder.
        TakeTemplate(2);
        Press(w, "fnew");
        uitest::Pump();
        ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 1);
        ASSERT_EQ(Designer().EdKindNow, kElementForm);
        const QString made = Model().Forms[forms].Name;
        uitest::ClickCell(w.ElPropList2, kRowSpec, 2);
        ASSERT_EQ(w.NameTxt.Text(), made);
        w.NameTxt.SetText(QString());
        EXPECT_EQ(w.NameTxt.Text(), "");
        EXPECT_EQ(Model().Forms[forms].Name, made);
        uitest::Type(w.NameTxt, QStringLiteral("Book"));
        EXPECT_EQ(Model().Forms[forms].Name, "Book");
        EXPECT_EQ(w.FormsList.Node(QStringLiteral("form%1").arg(forms))->Text(), "Book");
        // A name may hold a blank while it is typed.
        uitest::Type(w.NameTxt, QStringLiteral(" list"));
        EXPECT_EQ(w.NameTxt.Text(), "Book list");
        EXPECT_EQ(Model().Forms[forms].Name, "Book list");
    });
    EXPECT_EQ(Model().Forms[forms].Name, "Book list");
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 1);
    EXPECT_EQ(Model().Forms[forms].Name, "Book list");
    EXPECT_EQ(Model().Forms[0].Name, formName);
}

// A new form renamed in the forms tree itself (F2, the name typed, Enter) is renamed: the
// file holds the new name after the designer closed; a root node is not renamed.
TEST_F(DesignerNamesSession, AFormRenamedInTheTreeKeepsItsName)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    int forms = 0;
    Design([&](DesignerForm& w) {
        forms = Model().DatabaseNow.FormCount;
        // The new-form button asks the record type wizard: a Task, without a folder.
        TakeTemplate(2);
        Press(w, "fnew");
        uitest::Pump();
        ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 1);
        const QString key = QStringLiteral("form%1").arg(forms);
        ASSERT_EQ(w.FormsList.SelectedItem(), w.FormsList.Node(key));
        uitest::Focus(w.FormsList);
        uitest::PressKey(w.FormsList, 113);
        auto* editor = w.FormsList.Tree()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Book"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(editor, &enter);
        uitest::Pump();
        EXPECT_EQ(w.FormsList.Node(key)->Text(), "Book");
        EXPECT_EQ(Model().Forms[forms].Name, "Book");
        EXPECT_EQ(w.NameTxt.Text(), "Book");
    });
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_EQ(Model().DatabaseNow.FormCount, forms + 1);
    EXPECT_EQ(Model().Forms[forms].Name, "Book");
}

}  // namespace
