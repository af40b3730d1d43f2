#pragma once
// The one rights test of the program and the menu states that follow from the rights, the
// network role and the product: decided here without windows, put on the menus by the
// main window.
#include <QString>

#include <cstdint>

// The product must allow n; then anybody when nobody is logged in, else the group's flag.
// n outside 0..100 throws.
bool HasRight(int32_t n);
// The read-only product mode (records, folders, fonts and saving all locked).
bool IsReadOnlyProduct();
// The record windows are built again from the forms on their next use.
void EnterDesignerEditMode();

// The database items of the File menu, with and without a database.
struct WorkMenuState {
    QString DbOpt0Caption;
    bool DbOpt0Enabled = false;
    bool DbOpt1Enabled = false;
    bool Quit0Enabled = false;
    bool ImEx0Enabled = false;
    bool ImEx1Enabled = false;
    bool PrintEnabled = false;
    bool UpdateEnabled = false;
    bool File6Enabled = false;
    bool File4Enabled = false;
    bool File3Enabled = false;
    bool Quit1Enabled = false;
    bool DbOpt0Visible = false;
    bool DbOpt1Visible = false;
    bool Quit0Visible = false;
};
WorkMenuState DecideWorkMenus(bool databaseOpen);

// The top menus shown by the rights; reportsTag is the Reports menu's tag.
struct TopMenuState {
    bool File = false;
    bool Record = false;
    bool Folder = false;
    bool Design = false;
    bool Reports = false;
    bool View = false;
    bool TsConf[5] = {};
    bool RepM4 = false;
};
TopMenuState DecideTopMenus(const QString& reportsTag);

// The gates of work mode. queriesShown is the Reports menu's item 0 (there are queries).
struct WorkModeGates {
    bool Add = false;
    bool Help2_4 = false;
    bool Help = false;
    bool File = false;
    bool Print = false;
    bool Update = false;
    bool ImEx = false;
    bool Help2_0 = false;
    bool Line3 = false;
    bool RepM1 = false;
    bool RepM2 = false;
    // The report-menu rule: no items hides the menu and tags it; items show it by its right.
    bool ReportsNoItems = false;
    bool ReportsVisible = false;
    bool RepM3 = false;
    bool Sort = false;
    bool Find = false;
    bool Designer1 = false;
    bool Designer7 = false;
    bool Designer2 = false;
    bool Designer3 = true;
};
WorkModeGates DecideWorkModeGates(bool queriesShown, bool repM4Visible);

inline const QString kReportsNoItemsTag = QStringLiteral("no_items");
