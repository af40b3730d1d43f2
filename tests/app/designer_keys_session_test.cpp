// A user works the designer from the keyboard: the arrow keys move the selected field by a
// grid step and with Shift by a pixel, Ctrl+C and Ctrl+V copy it, Delete removes the copy,
// Ctrl+X and Ctrl+V move a field through the clipboard. Keys typed into the property panel
// stay the panel's. The file holds the result after the program started again.
#include "user_session.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/surface_grid.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

// Qt's own first step for a key the user presses: the window's shortcuts are asked first.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

class DesignerKeysSession : public UserSession {
protected:
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("keys.zym"));
        FormDef& form = Model().Forms[0];
        int32_t first = 0;
        const char* names[] = {"City", "Town"};
        for (int i = 0; i < 2; ++i) {
            const int16_t e = form.ElementCount;
            InitFormFields(first, e, kElementText);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = QLatin1String(names[i]);
            el.Left = 1200;
            el.Top = 900 + 900 * i;
            el.Width = 2400;
            el.Height = 450;
            ++form.ElementCount;
        }
        CloseMadeDatabase();
        return path;
    }
    static const ElementDef* Named(const QString& name)
    {
        const FormDef& f = Model().Forms[0];
        for (int16_t e = 0; e < f.ElementCount; ++e)
            if (f.Elements[static_cast<size_t>(e)].Name == name)
                return &f.Elements[static_cast<size_t>(e)];
        return nullptr;
    }
    // A key pressed as the user presses it, on the widget with the focus.
    static void Press(DesignerForm& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        w.Widget()->activateWindow();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.Widget();
        if (!qt_sendShortcutOverrideEvent(target, 0, key, mods)) {
            QKeyEvent press(QEvent::KeyPress, key, mods);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, key, mods);
            QApplication::sendEvent(target, &release);
        }
        uitest::Pump();
    }
    static void ClickElement(DesignerForm& w, const QString& name)
    {
        const ElementDef* el = Named(name);
        ASSERT_NE(el, nullptr) << name.toStdString();
        uitest::ClickAt(w.Host.MainPic, el->Left + 60, el->Top + 60);
        uitest::Pump(1);
    }
};

TEST_F(DesignerKeysSession, TheEditKeysAndTheArrowKeysWorkTheSelection)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    bool shown = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        shown = true;
        uitest::ClickNode(w.FormsList, QStringLiteral("form0"));
        uitest::Pump();
        const DesignerGridSetting grid = DesignerGrid();
        ASSERT_GT(grid.StepX, 0);
        ClickElement(w, QStringLiteral("City"));
        ASSERT_EQ(Designer().EdKindNow, kElementText);
        // The arrows: a grid step right and down, a pixel back left with Shift.
        Press(w, Qt::Key_Right);
        Press(w, Qt::Key_Down);
        Press(w, Qt::Key_Left, Qt::ShiftModifier);
        const ElementDef* city = Named(QStringLiteral("City"));
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->Left, 1200 + grid.StepX - Globals().TwipsX);
        EXPECT_EQ(city->Top, 900 + grid.StepY);
        // Copy and paste: a second field, selected; Delete removes it (the question answered OK).
        Press(w, Qt::Key_C, Qt::ControlModifier);
        Press(w, Qt::Key_V, Qt::ControlModifier);
        ASSERT_NE(Named(QStringLiteral("City1")), nullptr);
        answers = {kMsgOk};
        Press(w, Qt::Key_Delete);
        EXPECT_EQ(Named(QStringLiteral("City1")), nullptr);
        messages.clear();
        // Cut and paste: the field leaves and comes back under its name.
        ClickElement(w, QStringLiteral("Town"));
        answers = {kMsgOk};
        Press(w, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(Named(QStringLiteral("Town")), nullptr);
        Press(w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_NE(Named(QStringLiteral("Town")), nullptr);
        messages.clear();
        // In the name box the keys are the box's: the element stays where and what it is, and
        // the clipboard's text goes into the name.
        ClickElement(w, QStringLiteral("City"));
        const int16_t count = Model().Forms[0].ElementCount;
        const int32_t left = Named(QStringLiteral("City"))->Left;
        QApplication::clipboard()->setText(QStringLiteral("s"));
        uitest::Focus(w.NameTxt);
        Press(w, Qt::Key_Left);
        Press(w, Qt::Key_Delete);
        Press(w, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Model().Forms[0].ElementCount, count);
        ASSERT_NE(Named(QStringLiteral("Cits")), nullptr)
            << "Delete took the box's last letter, Paste added the text";
        EXPECT_EQ(Named(QStringLiteral("Cits"))->Left, left);
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_NE(Named(QStringLiteral("Cits")), nullptr);
    EXPECT_EQ(Named(QStringLiteral("City1")), nullptr);
    EXPECT_NE(Named(QStringLiteral("Town")), nullptr);
}

}  // namespace
