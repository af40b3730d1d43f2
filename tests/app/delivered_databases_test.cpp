// The example and demo databases that come with the program, opened as a newcomer opens
// them: every folder lists its records under the columns of their own form, and every form
// reads: each field with its label, nothing drawn over anything else, boxes tall enough for
// their text, the whole form in view or reachable by its scroll bars.
#include "user_session.h"

#include <QFontMetrics>
#include <QWidget>
#include <QImage>

namespace {

class DeliveredDatabases : public UserSession {
protected:
    // A copy of the engine folder's database, as the welcome page makes one for the user.
    QString Copy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/") + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // The rectangle of a control on the form's canvas, in pixels.
    static QRect OnCanvas(const ui::Control& c)
    {
        QWidget* canvas = MainWindow().MainPic.Widget();
        const QWidget* w = c.Widget();
        return QRect(w->mapTo(canvas, QPoint(0, 0)), w->size());
    }

    struct Placed {
        QString name;
        int16_t kind;
        const ui::Control* control;
    };
    // The elements of the form on the record pane whose controls show.
    static std::vector<Placed> ShownElements()
    {
        std::vector<Placed> out;
        FormHost& pane = MainWindow().Pane;
        const FormDef& form = Model().Forms[pane.FormFormI];
        for (int16_t e = 0; e < form.ElementCount; ++e) {
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            const ui::Control* c = GetElementControl(pane, e);
            if (c && c->Widget()->isVisible())
                out.push_back({el.Name, el.Kind, c});
        }
        return out;
    }
};

TEST_F(DeliveredDatabases, EveryFolderOfTheDemoListsItsRecordsUnderTheirOwnFormsColumns)
{
    ASSERT_TRUE(Start(Copy(QStringLiteral("demo.zym"))));
    const struct Case {
        const char* folder;
        int rows;            // the records and the rows of their groups
        int firstRecordRow;  // below the first group's header
        const char* record;  // the title of one of them
        const char* other;   // what another column of its row shows
    } cases[] = {
        {"Friends", 5, 0, "Ann Baker", "555-1000"},
        {"Work", 5, 0, "Finn Grant", "555-1005"},
        // Grouped into the open and the done tasks, each group with its header and its sum.
        {"Tasks", 44, 1, "Task 8", "2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(ClickFolder(QString::fromLatin1(c.folder)));
        const QStringList rows = ListRows();
        ASSERT_EQ(rows.size(), c.rows) << Shown(rows);
        const QStringList row = rows.filter(QString::fromLatin1(c.record) + QLatin1Char('|'));
        ASSERT_EQ(row.size(), 1) << Shown(rows);
        EXPECT_TRUE(row[0].contains(QString::fromLatin1(c.other))) << row[0].toStdString();
        // The rows in view show their records.
        for (int r = c.firstRecordRow; r < c.firstRecordRow + 5; ++r)
            EXPECT_FALSE(QString(rows[r]).remove(QLatin1Char('|')).trimmed().isEmpty()) << "row " << r;
        Look(QStringLiteral("demo_") + QString::fromLatin1(c.folder));
    }
}

TEST_F(DeliveredDatabases, EveryFormShowsItsFieldsLabelledWholeAndApart)
{
    const struct Case {
        const char* file;
        const char* folder;
        const char* record;
        const char* form;
    } cases[] = {
        {"example.zym", "Friends", "Ann Baker", "Contact"},
        {"demo.zym", "Tasks", "Task 3", "Task"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(Start(Copy(QString::fromLatin1(c.file))));
        MainForm& w = MainWindow();
        w.Move(0, 0, 1000 * Globals().TwipsX, 700 * Globals().TwipsY);
        ASSERT_TRUE(ClickFolder(QString::fromLatin1(c.folder)));
        ASSERT_TRUE(ShowRecordOf(QString::fromLatin1(c.record), QStringLiteral("Name")));
        uitest::Pump();
        ASSERT_EQ(Model().Forms[w.Pane.FormFormI].Name, QString::fromLatin1(c.form));
        Look(QStringLiteral("form_") + QString::fromLatin1(c.form));
        const std::vector<Placed> shown = ShownElements();
        ASSERT_GE(shown.size(), 3u);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(OnCanvas(*shown[i].control).intersects(OnCanvas(*shown[j].control)))
                    << shown[i].name.toStdString() << " and " << shown[j].name.toStdString() << " overlap";
        for (const Placed& field : shown) {
            if (field.kind == 1)
                continue;
            SCOPED_TRACE(field.name.toStdString());
            const QWidget* box = field.control->Widget();
            // A line of its text and the box's frame fit.
            EXPECT_GE(box->height(), QFontMetrics(box->font()).height() + 4);
            if (field.kind == 5) {
                // It stands on the form's own colour.
                const QImage face = const_cast<QWidget*>(box)->grab().toImage();
                EXPECT_EQ(
                    face.pixelColor(face.width() - 3, face.height() / 2),
                    ui::ToQColor(static_cast<ui::Color>(Model().Forms[w.Pane.FormFormI].FormBackColor)));
                // A check box carries its label itself.
                EXPECT_EQ(static_cast<const ui::CheckBox*>(field.control)->Caption(), field.name);
                continue;
            }
            // Its label stands at its left, on its row, and shows its whole caption.
            const QRect r = OnCanvas(*field.control);
            const auto label = std::find_if(shown.begin(), shown.end(), [&](const Placed& s) {
                const QRect l = OnCanvas(*s.control);
                return s.kind == 1 && l.right() < r.left() && l.top() < r.bottom() && l.bottom() > r.top();
            });
            ASSERT_NE(label, shown.end()) << "no label";
            const auto* text = static_cast<const ui::Label*>(label->control);
            EXPECT_TRUE(text->Caption().startsWith(field.name)) << text->Caption().toStdString();
            const QFontMetrics m(text->Widget()->font());
            EXPECT_LE(m.horizontalAdvance(field.name + QLatin1Char(':')), text->Widget()->width());
            EXPECT_GE(text->Widget()->height(), m.height());
        }
        // The whole form is in view, or the scroll bars reach the rest of it.
        const QRect canvas(w.MainPic.Widget()->mapTo(w.Widget(), QPoint(0, 0)), w.MainPic.Widget()->size());
        const QRect view(w.BackPic.Widget()->mapTo(w.Widget(), QPoint(0, 0)), w.BackPic.Widget()->size());
        EXPECT_TRUE(view.contains(canvas) || w.VScroll1.Visible() || w.HScroll1.Visible());
        EXPECT_TRUE(view.intersects(canvas));
        ResetAll();
        Hooks();
    }
}

}  // namespace
