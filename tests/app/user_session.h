#pragma once
// One session of a user with the program, in this process: the program started as its main
// starts it, then driven only through its windows' controls (clicks, keys, menus, drops),
// closed through its File menu and started again on the same file.
#include "printed_pdf.h"
#include "program_fixture.h"

#include "app/install_hooks.h"
#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "grids/table_style_apply.h"
#include "windows/dialogs/find_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/render/element_controls.h"
#include "windows/scripts/script_form.h"

#include <QFile>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <set>

class UserSession : public ProgramTest {
protected:
    static constexpr int kKeyTab = 9;
    static constexpr int kKeyEnd = 35;
    static constexpr int kCtrl = 2;

    // A text field of the first form of the open database (value type 2 a number, 3 a date),
    // below its other fields; its ID. The form designer would add it so.
    static int32_t AddTextField(const QString& name, int type)
    {
        int32_t first = 0;
        FormDef& form = Model().Forms[first];
        const int16_t e = form.ElementCount;
        InitFormFields(first, e, 2);
        ElementDef& el = form.Elements[static_cast<size_t>(e)];
        el.Name = name;
        el.Top = 600 + 500 * e;
        SetPar(el.Params, QStringLiteral("ttype"), QString::number(type));
        ++form.ElementCount;
        return el.ID;
    }

    // The form's sheet shown only for records whose field equals the text, as the form
    // designer's rule for the sheet would set it.
    static void ShowSheetOnlyWhen(FormDef& form, int sheet, int32_t field, const QString& text)
    {
        RuleCondition equal;
        equal.FieldID = field;
        equal.Operator = 3;
        equal.Value = QLatin1Char('0') + text;
        RuleSet rules;
        rules.FormID = form.ID;
        rules.Conditions.resize(3);
        rules.Conditions[1] = equal;
        rules.Count = 2;
        SetPar(form.Params, QStringLiteral("sheet_rule_use") + QString::number(sheet), QStringLiteral("1"));
        SetPar(form.Params, QStringLiteral("sheet_rule") + QString::number(sheet), ConditionsToString(rules));
    }

    // A club of two folders under the top folder: "Members" with Ann, Bob and Cy, "Former"
    // empty; the name field's element name is given back in nameElement.
    QString MakeClub(QString& nameElement, const QString& file = QStringLiteral("shop.zym"))
    {
        const QString path = CreateDatabase(file);
        const FormDef& form = Model().Forms[0];
        nameElement = form.Elements[0].Name;
        const int32_t nameField = form.Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{nameField, QStringLiteral("Ann")}},
                    {{nameField, QStringLiteral("Bob")}},
                    {{nameField, QStringLiteral("Cy")}}});
        AddFolder(kTopRootID, QStringLiteral("Former"));
        CloseMadeDatabase();
        return path;
    }

    // Started as main starts it, on the file (empty: the welcome page), the main window shown.
    // A welcome page that nobody waits for means the open failed: the test fails at once with
    // what the program said, and the page goes as the user closes it, instead of holding the start.
    bool Start(const QString& commandLine)
    {
        InstallAllHooks();
        Hooks();
        WindowLook unawaited([] { return AwaitedWelcomes() > 0 ? nullptr : ShownWelcomePage(); },
                             [this](ui::Window& page) {
                                 QStringList said;
                                 for (const ShownMessage& m : messages)
                                     said << m.Text;
                                 ADD_FAILURE() << "the welcome page came up: nothing was opened; the "
                                                  "program said: "
                                               << said.join(QStringLiteral(" | ")).toStdString();
                                 CloseAsTheUser(page);
                             });
        if (!RunProgramStart(commandLine, prog) || !MainWindowLoaded())
            return false;
        MainWindow().Show();
        uitest::Pump();
        return !Globals().NoDatabase || commandLine.isEmpty();
    }

    // File > Quit ends the program; then it starts again on the file.
    bool QuitAndStartAgain(const QString& path)
    {
        uitest::Click(MainWindow().mnuQuit(3));
        if (!Globals().ProgramEnded)
            return false;
        ResetAll();
        return Start(path);
    }
    // The session ends without a message box or a reported trouble on the way; the next
    // start on the file shows the folder.
    bool EndAndStartAgain(const QString& path, const QString& folder)
    {
        ExpectQuietSession();
        return QuitAndStartAgain(path) && ClickFolder(folder);
    }
    // No message box was asked, and the event report holds no error or warning.
    void ExpectQuietSession() const
    {
        EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
        EXPECT_EQ(Troubles(), QString());
    }

    // Runs body on the window once it is shown (a modal one holds the caller until it goes).
    // While it lives, each script editor that comes up is left by its Cancel button, as by a
    // user who places a button or adds a command and keeps its script as it was.
    struct ScriptEditorsLeft {
        QTimer timer;
        ScriptEditorsLeft()
        {
            QObject::connect(&timer, &QTimer::timeout, [] {
                for (ui::Window* f : ui::Forms())
                    if (f->Name() == QLatin1String("ScriptForm") && f->Visible())
                        if (auto* cancel = dynamic_cast<ui::CommandButton*>(
                                f->FindControl(QStringLiteral("CancelButt"))))
                            uitest::Click(*cancel);
            });
            timer.start(20);
        }
    };

    static void WhenShown(const QString& form, std::function<void(ui::Window&)> body)
    {
        // Some dialogs are made anew for each use while an earlier one stays loaded.
        const auto find = [form]() -> ui::Window* {
            ui::Window* w = nullptr;
            for (ui::Window* f : ui::Forms())
                if (f->Name() == form && f->Visible())
                    w = f;
            return w;
        };
        const bool welcome = form == QLatin1String("WizardForm") || form == QLatin1String("WelcomeForm");
        if (welcome)
            ++AwaitedWelcomes();
        LookUntilShown(find, std::move(body), welcome);
    }
    // The welcome page, when it is up: the start page, or the wizards' welcome page.
    static ui::Window* ShownWelcomePage()
    {
        for (ui::Window* f : ui::Forms()) {
            if (!f->Visible())
                continue;
            if (f->Name() == QLatin1String("WelcomeForm"))
                return f;
            if (auto* wizard = dynamic_cast<WizardForm*>(f);
                wizard && wizard->Steps.WizKind == kWizardWelcome)
                return f;
        }
        return nullptr;
    }

    // Runs the action while every window that comes up meanwhile is noted by name and closed
    // as the user closes it (its close box, or hidden when it refuses); the names in order.
    static QStringList WindowsShownWhile(const std::function<void()>& action)
    {
        std::set<ui::Window*> before;
        for (ui::Window* f : ui::Forms())
            if (f->Visible())
                before.insert(f);
        QStringList names;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (ui::Window* f : std::vector<ui::Window*>(ui::Forms())) {
                if (!f->Visible() || before.count(f))
                    continue;
                names << f->Name();
                CloseAsTheUser(*f);
                return;  // closing may have changed the list
            }
        });
        closer.start(20);
        action();
        // Commands that a timer runs once a menu has closed.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        closer.stop();
        return names;
    }

    // The input dialog answered with the text and OK; the dialogs that follow it, with the
    // further texts in turn.
    static void AnswerInput(const QString& text, const QStringList& further = {})
    {
        WhenShown(QStringLiteral("InputForm"), [text, further](ui::Window& w) {
            auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("Text1")));
            auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
            ASSERT_TRUE(box && ok);
            box->SetText(QString());
            uitest::Type(*box, text);
            uitest::Click(*ok);
            if (!further.isEmpty())
                AnswerInput(further.first(), further.mid(1));
        });
    }

    // Opens the first listed script that has lines; its key.
    static QString OpenScriptWithLines(ScriptForm& f)
    {
        for (ui::TreeNode* node : f.BrowseTree.Nodes()) {
            if (!node->Key().contains(QStringLiteral("::")))
                continue;
            f.BrowseTree.SetSelectedItem(node);
            uitest::PressKey(f.BrowseTree, 13);
            if (!f.Lines().empty())
                return node->Key();
        }
        return QString();
    }

    // Folder > table styles > new: the style's name answered, then its editor left by the
    // button named (OkButt or CancelButt). True once the editor has come and gone.
    static bool NewTableStyleFromMenu(const QString& name, const QString& button)
    {
        ui::Window* editor = nullptr;
        AnswerInput(name);
        WhenShown(QStringLiteral("tsForm"), [&](ui::Window& w) {
            editor = &w;
            if (auto* b = dynamic_cast<ui::CommandButton*>(w.FindControl(button)))
                uitest::Click(*b);
        });
        uitest::Click(MainWindow().mnuTS_Conf(1));
        const bool gone = WaitFor([&] { return editor && !editor->Visible(); });
        uitest::Pump();
        return gone;
    }

    // The keys of the record list's shown style columns, in display order.
    static QStringList GridColumns()
    {
        ui::Grid& g = MainWindow().MainGrid;
        QStringList keys;
        for (int position = kFirstStyleColumn - 1; position < g.ColumnCount(); ++position)
            for (int c = kFirstStyleColumn; c <= g.ColumnCount(); ++c)
                if (g.ColumnPosition(c) == position && !g.Column(c).Hidden)
                    keys << g.Column(c).Key;
        return keys;
    }

    // The tree's node whose caption is the text, null when there is none.
    static ui::TreeNode* FolderNode(const QString& caption)
    {
        ui::TreeView& tree = MainWindow().MainList;
        for (ui::TreeNode* n : tree.Nodes())
            if (n->Text() == caption)
                return n;
        return nullptr;
    }
    static bool ClickFolder(const QString& caption)
    {
        ui::TreeNode* node = FolderNode(caption);
        if (!node)
            return false;
        uitest::ClickNode(MainWindow().MainList, node->Key());
        uitest::Pump();
        return true;
    }
    // Edit > Find looks for the text; true once the dialog lists what it found.
    static bool FindWithDialog(const QString& text)
    {
        uitest::Click(MainWindow().mnuFind);
        if (!WaitFor([] { return FindDialog().Visible(); }))
            return false;
        FindForm& find = FindDialog();
        uitest::Type(find.WhatText, text);
        uitest::Click(find.StartButt);
        return WaitFor([&] { return find.FindGrid.RowCount() > 0 && !find.Running(); });
    }

    // Edit > Find with the replace line: the text is looked for, every record found gets the
    // replacement (the question answered Yes) and the dialog is closed; false when nothing
    // was found.
    bool ReplaceAllWithDialog(const QString& what, const QString& by)
    {
        if (!FindWithDialog(what))
            return false;
        FindForm& find = FindDialog();
        if (find.ReplaceCheck.Value() != ui::vbChecked)
            uitest::Click(find.ReplaceCheck);
        uitest::Focus(find.ReplaceText);
        uitest::Type(find.ReplaceText, by);
        answers = {kMsgYes};
        {
            uitest::PopupAnswers menu({{QStringLiteral("ReplaceItem"), 0}});
            uitest::Click(find.ReplaceButt);
            uitest::Pump();
        }
        uitest::Capture(find, QStringLiteral("find_replace"));
        uitest::Click(find.CancelButt);
        uitest::Pump();
        return true;
    }

    // The first folder of the tree that lists records is clicked, then its first record.
    static void ShowFirstRecord()
    {
        MainForm& w = MainWindow();
        for (ui::TreeNode* n : w.MainList.Nodes()) {
            uitest::ClickNode(w.MainList, n->Key());
            uitest::Pump();
            if (w.MainGrid.PositionCount() > w.MainGrid.HeaderRows())
                break;
        }
        uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
        uitest::Pump();
    }

    // The user picks the entry of the list whose item data is the value.
    static void ChooseItemOf(ui::ComboBox& list, int32_t value)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.ItemData(i) == value)
                uitest::ChooseItem(list, i);
    }
    // The Reports menu's entry of the saved query with the caption, null when none shows.
    static ui::Menu* ReportsMenuItem(const QString& caption)
    {
        MainForm& w = MainWindow();
        for (int i : w.mnuRep2.Indexes())
            if (w.mnuRep2(i).Caption() == caption && w.mnuRep2(i).Visible())
                return &w.mnuRep2(i);
        return nullptr;
    }
    // The record list's rows as the user reads them: each row's shown cells joined by "|".
    static QStringList ListRows(const ui::Grid& grid)
    {
        QStringList rows;
        for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p) {
            QStringList cells;
            for (int c = 1; c <= grid.ColumnCount(); ++c)
                if (!grid.Column(c).Hidden && grid.ColumnWidth(c) > 0)
                    cells << uitest::CellText(grid, p, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QStringList ListRows() { return ListRows(MainWindow().MainGrid); }
    static std::string Shown(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

    // The display position and column of the shown cell that holds the text; position -1 none.
    static std::pair<int, int> CellWith(const ui::Grid& grid, const QString& text)
    {
        for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p)
            for (int c = 1; c <= grid.ColumnCount(); ++c)
                if (!grid.Column(c).Hidden && grid.ColumnWidth(c) > 0 && uitest::CellText(grid, p, c) == text)
                    return {p, c};
        return {-1, 0};
    }
    static int RowWith(const ui::Grid& grid, const QString& text) { return CellWith(grid, text).first; }
    static bool Listed(const QString& text) { return RowWith(MainWindow().MainGrid, text) >= 0; }
    // A click on the cell that shows the text.
    static bool ClickRowWith(ui::Grid& grid, const QString& text, int button = ui::vbLeftButton)
    {
        const auto [position, column] = CellWith(grid, text);
        if (position < 0)
            return false;
        uitest::ClickCell(grid, position, column, button);
        uitest::Pump();
        return true;
    }

    // A click on the list's row that shows the text, until the pane shows it in the element.
    static bool ShowRecordOf(const QString& text, const QString& element)
    {
        return ClickRowWith(MainWindow().MainGrid, text) &&
               WaitFor([&] { return FieldText(element) == text; });
    }

    // The control of the element with the name on the host (the pane or a record window),
    // null when none shows it.
    static ui::Control* ControlOfElement(FormHost& host, const QString& element)
    {
        if (host.FormFormI < 0)
            return nullptr;
        const FormDef& form = Model().Forms[host.FormFormI];
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Name == element)
                return GetElementControl(host, e);
        return nullptr;
    }
    // The control of the shown record's element with the name, null when none shows it.
    static ui::Control* FieldControl(const QString& element)
    {
        return ControlOfElement(MainWindow().Pane, element);
    }
    // An element of the kind added to the form at the place (in twips), as the form designer
    // would add it.
    static ElementDef& AddFormElement(int32_t formIndex, int16_t kind, const QString& name,
                                      const QRect& place)
    {
        FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
        const int16_t e = form.ElementCount;
        InitFormFields(formIndex, e, kind);
        ElementDef& el = form.Elements[static_cast<size_t>(e)];
        el.Name = name;
        el.Left = place.left();
        el.Top = place.top();
        el.Width = place.width();
        el.Height = place.height();
        ++form.ElementCount;
        return el;
    }
    // A button running the script, added to the form below the ones before it; the form is
    // laid out with it at the next start.
    static void AddButton(int32_t formIndex, const QString& name, const QString& script)
    {
        FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
        const int16_t e = form.ElementCount;
        InitFormFields(formIndex, e, kElementActionButton);
        ElementDef& el = form.Elements[static_cast<size_t>(e)];
        el.Name = name;
        el.Top = 300 + 450 * e;
        el.Left = 6000;
        SetPar(el.Params, QStringLiteral("action"), script);
        ++form.ElementCount;
    }
    // The shown record's button with the name clicked, false when none shows.
    static bool Press(const QString& button)
    {
        auto* b = dynamic_cast<ui::CommandButton*>(FieldControl(button));
        if (!b)
            return false;
        uitest::Click(*b);
        uitest::Pump();
        return true;
    }
    static QString FieldText(const QString& element)
    {
        auto* box = dynamic_cast<ui::TextBox*>(FieldControl(element));
        return box ? box->Text() : QStringLiteral("<no box>");
    }
    // The user clicks into the field, types the text after what it holds (or over it, with
    // Ctrl+A first) and leaves it with Tab.
    static bool TypeInto(const QString& element, const QString& text, bool over = false)
    {
        auto* box = dynamic_cast<ui::TextBox*>(FieldControl(element));
        if (!box)
            return false;
        uitest::Focus(*box);
        if (over)
            uitest::PressKey(*box, 'A', kCtrl);
        else
            uitest::PressKey(*box, kKeyEnd);
        uitest::Type(*box, text);
        uitest::PressKey(*box, kKeyTab);
        uitest::Pump();
        return true;
    }
    static bool TypeOver(const QString& element, const QString& text)
    {
        return TypeInto(element, text, true);
    }
    // The user clicks into the field and types the text over what it holds, staying in it.
    static bool TypeOverStaying(const QString& element, const QString& text)
    {
        auto* box = dynamic_cast<ui::TextBox*>(FieldControl(element));
        if (!box)
            return false;
        uitest::Focus(*box);
        uitest::PressKey(*box, 'A', kCtrl);
        uitest::Type(*box, text);
        uitest::Pump();
        return true;
    }

    // What went wrong on the way that no message box told: errors and warnings of the event
    // report, one a line.
    QString Troubles() const
    {
        QStringList lines;
        for (const auto& [kind, text] : events)
            if (kind == QLatin1String("error") || kind == QLatin1String("warning"))
                lines << kind + QStringLiteral(": ") + text;
        return lines.join(QLatin1Char('\n'));
    }

    // The developer panel opened by its key sequence on the button bar, with the developer
    // tools on, and restored from its strip; whether it shows.
    static bool OpenDebugPanel()
    {
        SetPar(OptionsModule().OptionsParams, QStringLiteral("developer_tools"), QStringLiteral("1"));
        MainForm& w = MainWindow();
        for (QChar ch : DebugSequence())
            uitest::Type(w.ubPic(0), QString(ch));
        uitest::Pump();
        if (w.DebugRestoreButt.Visible())
            uitest::Click(w.DebugRestoreButt);
        return w.DebugFrame.Visible();
    }
    // Where a script's debug stop came up: the line it marked and the window it showed in.
    struct DebugStopSeen {
        int Line = -1;
        const ui::Window* Window = nullptr;
    };
    // At the next debug stop that comes up, notes it (and its picture, when named) and gives
    // the command Continue.
    static void ContinueAtNextStop(DebugStopSeen& seen, const QString& picture = QString())
    {
        for (ui::Window* w : ui::Forms())
            if (auto* s = dynamic_cast<ScriptForm*>(w); s && s->Visible() && s->DebugMode) {
                seen.Line = s->sLineNow();
                seen.Window = s;
                if (!picture.isEmpty())
                    uitest::Capture(*s, picture);
                uitest::Click(s->Debug1);
                return;
            }
        uitest::Later([&seen, picture] { ContinueAtNextStop(seen, picture); }, 10);
    }
    // A picture of the main window under build/test-output.
    static void Look(const QString& name) { uitest::Capture(MainWindow(), name); }
    // A writable copy of a database delivered in the program's engine folder, in the test's folder.
    QString CopyDelivered(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/") + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
};
