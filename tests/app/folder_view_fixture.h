#pragma once
// The program started on a small database made through the engine: folders of each kind
// a folder view tells apart, with the main window driven as a user drives it.
#include "app/program_fixture.h"

#include "session/database_session.h"
#include "app/install_hooks.h"
#include "engine/database/database_builder.h"
#include "engine/model/root_element.h"
#include "grids/record_grid_rows.h"
#include "windows/render/root_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <QRect>
#include <QTreeWidget>

class FolderViewTest : public ProgramTest {
protected:
    // Folder IDs by name, and the records of "Customers".
    QMap<QString, int32_t> folders;
    std::vector<int32_t> customers;
    int32_t nameField = 0;
    QString nameElement;  // the element's name, as templates write it

    // Folders: "Customers" (3 records), "Empty", "Page" (an HTML page) and whatever the
    // test adds to the model before the database is saved.
    QString MakeFolderDatabase(const std::function<void()>& more = {})
    {
        const QString path = CreateDatabase(QStringLiteral("folders.zym"));
        for (const char* name : {"Customers", "Empty", "Page"})
            folders[QString::fromLatin1(name)] = AddFolder(kTopRootID, QString::fromLatin1(name));
        const FormDef& form = Model().Forms[0];
        nameField = form.Elements[0].ID;
        nameElement = form.Elements[0].Name;
        customers = AddRecords(folders["Customers"], form.ID,
                               {{{nameField, QStringLiteral("Ann")}},
                                {{nameField, QStringLiteral("Bob")}},
                                {{nameField, QStringLiteral("Cy")}}});
        SetFolderParams(folders["Page"], {{"root_content_type", "1"},
                                          {"html_text", "<html><body><h1>Welcome</h1></body></html>"}});
        if (more)
            more();
        SaveDB();
        CloseDB();
        ResetAll();
        Hooks();
        return path;
    }

    static void SetFolderParams(int32_t id, std::initializer_list<std::pair<const char*, const char*>> pars)
    {
        RootData root;
        LoadRootEl(id, root, 0, false);
        for (const auto& [k, v] : pars)
            SetPar(root.Params, QString::fromLatin1(k), QString::fromUtf8(v));
        SaveRootEl(id, root, true);
    }

    // The program started on the database with its main window shown.
    bool Start(const QString& path)
    {
        // As the program's main does before it starts.
        InstallAllHooks();
        Hooks();
        if (!RunProgramStart(path, prog))
            return false;
        MainWindow().Show();
        return true;
    }

    static QString Key(int32_t id) { return QStringLiteral("root") + QString::number(id); }

    bool ClickFolder(const QString& name)
    {
        ui::TreeView& tree = MainWindow().MainList;
        ui::TreeNode* node = tree.Node(Key(folders[name]));
        if (!node)
            return false;
        // On the node's caption, where the user clicks.
        QTreeWidget* widget = tree.Tree();
        widget->scrollToItem(node->Item());
        const QPoint p = widget->visualItemRect(node->Item()).center() + widget->viewport()->pos();
        uitest::ClickAt(tree, p.x() * Globals().TwipsX, p.y() * Globals().TwipsY);
        return true;
    }

    // The record IDs of the grid rows, in display order.
    static std::vector<int32_t> GridRecords(const ui::Grid& grid)
    {
        std::vector<int32_t> ids;
        for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p)
            ids.push_back(GetRecordIdAtPosition(grid, p));
        return ids;
    }
};
