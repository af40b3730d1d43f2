/*
 * Runs the modal window that manages users, groups and rights (mode 1) or shows file statistics
 * and backup settings (mode 2). Handlers put edits straight into Model(), and WriteHeadAndForms
 * saves them on OK or through the close box. SelectedUser and SelectedGroup are indexes into the
 * model lists shared by the pages; m_internalChange keeps values set by code from being taken for
 * user edits. The window must be loaded before Open builds its pages. Scanning and optimizing pump
 * events while they run, so other handlers can be entered in the middle of them.
 */
#include "windows/dialogs/database/database_properties.h"

#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "data/record_module.h"
#include "windows/dialogs/database/database_statistics.h"
#include "windows/dialogs/database/database_users.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/database/password_change.h"
#include "engine/users/abilities.h"
#include "engine/database/database_open.h"
#include "engine/database/database_optimize.h"
#include "engine/model/forms_element.h"
#include "engine/model/head_element.h"
#include "engine/users/help_access.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "grids/list_grids.h"
#include "net/net_clients.h"
#include "platform/storage/storage_library.h"
#include "platform/draw/color.h"
#include "platform/storage/storage_tools.h"
#include "platform/ui/ui_core.h"
#include "startup/file_paths.h"
#include "startup/help.h"
#include "startup/known_folders.h"
#include "startup/message_box.h"
#include "startup/small_launchers.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"
#include "windows/startup/file_dialogs.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFormWidth = 8700, kFormHeight = 6500;
constexpr double kTabLeft = 120, kTabTop = 120, kTabWidth = 8340, kTabHeight = 5500;
// The page area lies inside the tab strip with a margin of 60 at the right and bottom: 180 + 8220
// = 8400 against 120 + 8340 = 8460, and 520 + 5040 = 5560 against 5620. Change these together with
// the tab sizes.
constexpr double kPageLeft = 180, kPageTop = 520, kPageWidth = 8220, kPageHeight = 5040;
constexpr double kButtonWidth = 1200, kButtonHeight = 375;
// The mask has a fixed length, so it tells nothing about the password behind it.
const QString kPasswordMask = QStringLiteral("********");
const QChar kRowSeparator = QChar(9);

using draw::RGB;

// Tree keys carry the kind in their first four letters, so user 7 ("user7") and group 7 ("grou7")
// can stand in one tree. ugList_NodeClick reads the kind and the ID back from the key.
QString UserKey(int32_t id)
{
    return QStringLiteral("user") + QString::number(id);
}
QString GroupKey(int32_t id)
{
    return QStringLiteral("grou") + QString::number(id);
}

// The smaller of the stored count and the array's real size, so an index below it is valid even
// when the two disagree. GroupCount does the same for groups.
int32_t UserCount()
{
    return std::min<int32_t>(Model().UserCount, static_cast<int32_t>(Model().Users.size()));
}
int32_t GroupCount()
{
    return std::min<int32_t>(Model().GroupCount, static_cast<int32_t>(Model().Groups.size()));
}
// A reference into the model, not a copy: SetPar on it changes the open database's settings in
// memory at once, and WriteHeadAndForms saves them later.
QString& DbParams()
{
    return Model().DatabaseNow.Params;
}
QString OneOrZero(int value)
{
    return value != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

void Header(ui::PictureBox& pic, const QString& caption, double width)
{
    pic.Move(0, 0, width, 315);
    pic.SetBorderStyle(0);
    ApplyControlBackground(pic, caption, false, true, true, QStringLiteral("arsel"), 0);
}

}  // namespace

// The cast gives null when no window of that name is found or it is of another type, so callers
// must test the result.
DBProps* LoadedDBProps()
{
    return dynamic_cast<DBProps*>(ui::FindForm(QStringLiteral("DBProps")));
}

// Connects the controls to their handlers. The short handlers write directly to the model, each
// after testing m_internalChange, the index range and, for groups, right 40.
DBProps::DBProps() : ui::Window(QStringLiteral("DBProps"))
{
    TabStrip1.Click = [this] { TabStrip1_Click(); };
    OkButt.Click = [this] { OkButt_Click(); };
    ApplyButt.Click = [this] { ApplyButt_Click(); };
    HelpButt.Click = [this] { HelpButt_Click(); };

    ugList.NodeClick = [this](ui::TreeNode* node) { ugList_NodeClick(node); };
    uButt0.ItemClick = [this](int, const QString& key) { NewItem(key); };
    uButt1.Click = [this] { DeleteShown(); };
    uLogText.Change = [this] { uLogText_Change(); };
    uDescText.Change = [this] {
        if (!m_internalChange && SelectedUser >= 0 && SelectedUser < UserCount())
            Model().Users[static_cast<size_t>(SelectedUser)].Description = uDescText.Text();
    };
    // The lower bound is 1 here, not 0 as for the description: user 0 cannot be switched off. SetU
    // disables the box for that user to match.
    uActiveCheck.Click = [this] {
        if (!m_internalChange && SelectedUser >= 1 && SelectedUser < UserCount())
            Model().Users[static_cast<size_t>(SelectedUser)].Active = uActiveCheck.Value() == 1 ? 1 : 0;
    };
    uGroupCombo.Click = [this] { uGroupCombo_Click(); };
    uButt2.Click = [this] { uButt2_Click(); };
    gNameText.Change = [this] { gNameText_Change(); };
    gDescText.Change = [this] {
        if (!m_internalChange && HasRight(40) && SelectedGroup >= 0 && SelectedGroup < GroupCount())
            Model().Groups[static_cast<size_t>(SelectedGroup)].Description = gDescText.Text();
    };
    // The list index itself is stored as the access level, which holds because Form_Load adds the
    // entries for levels 0 to 3 in that order. An index of -1 means nothing is chosen and is not
    // stored.
    gAccessCombo.Click = [this] {
        if (!m_internalChange && HasRight(40) && SelectedGroup >= 1 && SelectedGroup < GroupCount() &&
            gAccessCombo.ListIndex() >= 0)
            Model().Groups[static_cast<size_t>(SelectedGroup)].AccessLevel =
                static_cast<int16_t>(gAccessCombo.ListIndex());
    };
    gOwnerCheck.Click = [this] {
        if (!m_internalChange && HasRight(40) && SelectedGroup >= 1 && SelectedGroup < GroupCount())
            SetPar(Model().Groups[static_cast<size_t>(SelectedGroup)].Params, QStringLiteral("owner"),
                   OneOrZero(gOwnerCheck.Value()));
    };
    gBlockRootCheck.Click = [this] {
        if (!m_internalChange && HasRight(40) && SelectedGroup >= 1 && SelectedGroup < GroupCount())
            SetPar(Model().Groups[static_cast<size_t>(SelectedGroup)].Params, QStringLiteral("block_root"),
                   OneOrZero(gBlockRootCheck.Value()));
    };

    const char* loginKeys[] = {"login_show_always", "login_hide_list", "login_allow_change_password"};
    ui::CheckBox* loginChecks[] = {&lCheck0, &lCheck1, &lCheck2};
    // The two arrays run in parallel, and LoadLoginPage reads the same keys into the same boxes.
    // The lambda copies box and key, since both loop variables are gone by the time of a click.
    for (int i = 0; i < 3; ++i) {
        ui::CheckBox* box = loginChecks[i];
        const QString key = QLatin1String(loginKeys[i]);
        box->Click = [this, box, key] {
            if (!m_internalChange)
                SetPar(DbParams(), key, OneOrZero(box->Value()));
        };
    }
    lText0.Change = [this] {
        if (!m_internalChange)
            SetPar(DbParams(), QStringLiteral("login_greeting"), lText0.Text());
    };
    lPreviewButt.Click = [] {
        QString user, password;
        bool skip = false;
        ShowLoginForm(user, password, skip);
    };

    GroupCombo.Click = [this] { GroupCombo_Click(); };
    AbilitiesList.Click = [this] {
        if (SelectedGroup >= 0)
            FillFeatures();
    };
    FeaturesList.KeyPress = [this](int& key) { FeaturesList_KeyPress(key); };
    FeaturesList.MouseUp = [this](int, int, double, double) { FeaturesList_MouseUp(); };

    StatButt1.Click = [this] { StatButt1_Click(); };
    StatButt2.Click = [this] { StatButt2_Click(); };
    StatExportButt.Click = [this] { StatExportButt_Click(); };

    BackupCheck0.Click = [this] { BackupCheck_Click(0); };
    BackupCheck1.Click = [this] { BackupCheck_Click(1); };
    BackupCheck2.Click = [this] { BackupCheck_Click(2); };
    BackupText0.Change = [this] { BackupText_Change(); };
    // Typing stores a limited number but leaves the box as typed. Leaving the box shows the stored
    // one: after typing 1, the box changes to 2. The flag keeps this from being stored again.
    BackupText0.LostFocus = [this] {
        m_internalChange = true;
        BackupText0.SetText(GetPar(DbParams(), QStringLiteral("rbackup_time")));
        m_internalChange = false;
    };
    BackupButt0.Click = [this] { BackupButt_Click(); };
}

// Places the controls, sets their texts and fills the lists that do not depend on the open
// database's users or groups. BuildPages relies on this having run, for instance on the access
// levels in gAccessCombo.
void DBProps::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    Move(ui::ScreenWidth() / 2 - kFormWidth / 2, ui::ScreenHeight() / 2 - kFormHeight / 2, kFormWidth,
         kFormHeight);
    OkButt.SetCaption(GetText(3, 0));
    HelpButt.SetCaption(GetText(5, 0));
    ApplyButt.SetCaption(GetText(9, 0));
    TabStrip1.Move(kTabLeft, kTabTop, kTabWidth, kTabHeight);
    const double buttonTop = kTabTop + kTabHeight + 120;
    HelpButt.Move(kTabLeft, buttonTop, kButtonWidth, kButtonHeight);
    ApplyButt.Move(kTabLeft + kTabWidth - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    OkButt.Move(kTabLeft + kTabWidth - 2 * kButtonWidth - 90, buttonTop, kButtonWidth, kButtonHeight);
    // All page frames share one rectangle and start hidden; TabStrip1_Click shows the one that
    // belongs to the chosen tab.
    for (ui::PictureBox* frame : {&StatFrame, &CodeFrame, &UsersFrame, &LoginFrame, &GroupFrame}) {
        frame->Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        frame->SetBorderStyle(0);
        PrepareControlBackground(*frame);
        frame->SetVisible(false);
    }

    // The users page.
    ugList.Move(0, 0, 3000, 4500);
    uButt0.Move(0, 4620, 1450, 375);
    uButt0.SetCaption(GetText(2450, 0));
    uButt0.AddItem(GetText(2450, 1), QStringLiteral("user"));
    // The item keys are the same prefixes that the tree uses, and NewItem compares against them.
    // The entry for a new group is offered with right 40.
    if (HasRight(40))
        uButt0.AddItem(GetText(2450, 2), QStringLiteral("grou"));
    uButt1.Move(1550, 4620, 1450, 375);
    uButt1.SetCaption(GetText(2456, 0));
    uButt1.SetToolTipText(GetText(2456, 0));
    const double paneLeft = 3150, paneWidth = kPageWidth - paneLeft;
    for (ui::PictureBox* pane : {&uFrame, &gFrame}) {
        pane->Move(paneLeft, 0, paneWidth, 5000);
        pane->SetBorderStyle(0);
        PrepareControlBackground(*pane);
    }
    Header(uPic, GetText(2460, 1), paneWidth);
    const double labelWidth = 1500, fieldLeft = 1560, fieldWidth = paneWidth - fieldLeft;
    uLab0.Move(0, 510, labelWidth, 255);
    uLab0.SetCaption(GetText(2468, 2));
    uLogText.Move(fieldLeft, 480, fieldWidth, 315);
    uLab1.Move(0, 930, labelWidth, 255);
    uLab1.SetCaption(GetText(2468, 3));
    uPassText.Move(fieldLeft, 900, fieldWidth - 1300, 315);
    // The box shows a mask and not the password, so typing into it must not be possible; a change
    // goes through uButt2.
    uPassText.SetLocked(true);
    uButt2.Move(paneWidth - 1200, 870, 1200, 375);
    uButt2.SetCaption(GetText(2468, 5));
    uLab2.Move(0, 1380, labelWidth, 255);
    uLab2.SetCaption(GetText(2468, 1));
    uGroupCombo.SetStyle(ui::vbComboDropdownList);
    uGroupCombo.Move(fieldLeft, 1350, fieldWidth, 315);
    uActiveCheck.Move(fieldLeft, 1800, fieldWidth, 255);
    ApplyControlColors(uActiveCheck, GetText(2468, 0));
    uLab3.Move(0, 2220, paneWidth, 255);
    uLab3.SetCaption(GetText(2468, 4));
    uDescText.SetMultiLine(true);
    uDescText.SetScrollBars(2);
    uDescText.Move(0, 2520, paneWidth, 1500);
    uHintLab.Move(0, 4140, paneWidth, 600);
    uHintLab.SetCaption(GetText(2468, 6));

    Header(gPic, GetText(2460, 0), paneWidth);
    gLab0.Move(0, 510, labelWidth, 255);
    gLab0.SetCaption(GetText(2470, 0));
    gNameText.Move(fieldLeft, 480, fieldWidth, 315);
    gLab1.Move(0, 930, labelWidth, 255);
    gLab1.SetCaption(GetText(2470, 1));
    gAccessCombo.SetStyle(ui::vbComboDropdownList);
    gAccessCombo.Move(fieldLeft, 900, fieldWidth, 315);
    // The order matters: the position of an entry is the level stored in AccessLevel, and SetG
    // selects by the same number.
    for (int level = 0; level <= 3; ++level)
        gAccessCombo.AddItem(GetText(2472, level));
    gLab3.Move(0, 1380, paneWidth, 255);
    gLab3.SetCaption(GetText(2470, 4));
    gDescText.SetMultiLine(true);
    gDescText.SetScrollBars(2);
    gDescText.Move(0, 1680, paneWidth, 1300);
    gOwnerCheck.Move(0, 3120, paneWidth, 255);
    ApplyControlColors(gOwnerCheck, GetText(2520, 1));
    gBlockRootCheck.Move(0, 3480, paneWidth, 255);
    ApplyControlColors(gBlockRootCheck, GetText(2520, 2));
    gLab2.Move(0, 3900, paneWidth, 600);
    gLab2.SetCaption(GetText(2470, 3));

    // The login page.
    const int loginTexts[][2] = {{2542, 0}, {2542, 1}, {2543, 0}};
    ui::CheckBox* loginChecks[] = {&lCheck0, &lCheck1, &lCheck2};
    for (int i = 0; i < 3; ++i) {
        loginChecks[i]->Move(120, 150 + 420.0 * i, kPageWidth - 240, 255);
        ApplyControlColors(*loginChecks[i], GetText(loginTexts[i][0], loginTexts[i][1]));
    }
    lLab0.Move(120, 1500, kPageWidth - 240, 255);
    lLab0.SetCaption(GetText(2542, 2));
    lText0.SetMultiLine(true);
    lText0.SetScrollBars(2);
    lText0.Move(120, 1800, kPageWidth - 240, 1500);
    lPreviewButt.Move(120, 3450, 2400, 375);
    lPreviewButt.SetCaption(GetText(2542, 3));

    // The group page.
    GroupLab0.Move(120, 150, 1700, 255);
    GroupLab0.SetCaption(GetText(2541, 0));
    GroupCombo.SetStyle(ui::vbComboDropdownList);
    GroupCombo.Move(1900, 120, kPageWidth - 2020, 315);
    AbilitiesList.Move(120, 600, 2600, 4300);
    FeaturesList.Move(2820, 600, kPageWidth - 2940, 4300);
    InitCheckListGrid(FeaturesList);
    m_internalChange = true;
    // The position in this list is later passed to FillAbilitiesGrid as the section number, so the
    // sections must keep the order in which FillAbilitySections returns them.
    for (const QString& section : FillAbilitySections())
        AbilitiesList.AddItem(section);
    AbilitiesList.SetListIndex(0);
    m_internalChange = false;

    // The statistics page.
    StatButt1.Move(120, 120, 2200, 375);
    StatButt1.SetCaption(GetText(430, 1));
    StatButt2.Move(2420, 120, 2200, 375);
    StatButt2.SetCaption(GetText(430, 2));
    StatExportButt.Move(4720, 120, 2200, 375);
    StatExportButt.SetCaption(GetText(6400, 1));
    StatInfo.Move(120, 620, kPageWidth - 240, 600);
    StatInfo.SetAutoRedraw(true);
    StatInfo.SetBackColor(RGB(255, 255, 255));
    StatLab2.Move(120, 1260, kPageWidth - 240, 255);
    // The legend must match the colors used by StatButt1_Click: blue for slots in use, yellow for
    // the first kind of free slot, red for the second.
    const ui::Color legend[] = {RGB(50, 50, 255), RGB(255, 255, 50), RGB(255, 50, 50)};
    ui::Shape* shapes[] = {&StatShape0, &StatShape1, &StatShape2};
    ui::Label* legendLabels[] = {&StatL0, &StatL1, &StatL2};
    for (int i = 0; i < 3; ++i) {
        shapes[i]->Move(120 + 2700.0 * i, 1620, 200, 200);
        shapes[i]->SetFillStyle(0);
        shapes[i]->SetFillColor(legend[i]);
        legendLabels[i]->Move(400 + 2700.0 * i, 1600, 2350, 255);
        legendLabels[i]->SetCaption(GetText(430, 3 + i));
    }
    StatText.SetMultiLine(true);
    StatText.SetScrollBars(2);
    StatText.SetLocked(true);
    StatText.Move(120, 2000, kPageWidth - 240, 2900);

    // The backup page.
    BackupPic0.Move(120, 120, kPageWidth - 240, 315);
    BackupPic0.SetBorderStyle(0);
    ApplyControlBackground(BackupPic0, GetText(4150, 0), false, true, true, QStringLiteral("arsel"), 0);
    BackupCheck0.Move(240, 570, kPageWidth - 480, 255);
    ApplyControlColors(BackupCheck0, GetText(4150, 1));
    BackupLab0.Move(240, 900, kPageWidth - 480, 700);
    BackupLab0.SetCaption(GetText(4150, 2));
    BackupPic1.Move(120, 1740, kPageWidth - 240, 315);
    BackupPic1.SetBorderStyle(0);
    ApplyControlBackground(BackupPic1, GetText(4155, 0), false, true, true, QStringLiteral("arsel"), 0);
    BackupCheck1.Move(240, 2190, kPageWidth - 480, 255);
    ApplyControlColors(BackupCheck1, GetText(4155, 1));
    BackupLab1.Move(240, 2610, 3000, 255);
    BackupLab1.SetCaption(GetText(4155, 2));
    BackupText0.Move(3300, 2580, 1200, 315);
    BackupCheck2.Move(240, 3060, kPageWidth - 480, 255);
    ApplyControlColors(BackupCheck2, GetText(4155, 3));
    // This button gets no text here: its caption is the backup folder, set by ShowBackupFolder.
    BackupButt0.Move(480, 3420, kPageWidth - 720, 375);
    BackupLab2.Move(240, 3960, kPageWidth - 480, 255);
}

void DBProps::Open(const QString& mode)
{
    Mode = mode;
    BuildPages();
}

// Rebuilds the tabs for the current Mode. The rights are read at this moment, so a tab the user
// has no right to is not added at all.
void DBProps::BuildPages()
{
    SetCaption(GetText(400, 0));
    TabStrip1.Clear();
    // Mode 1 enables the button again below. OkButt_Click also reads this state to decide whether
    // the new rights must be put into effect.
    ApplyButt.SetEnabled(false);
    TabStrip1.SetVisible(true);
    const int mode = ClampedInt32(ValD(Mode));
    if (mode == 1) {
        // Both selections are cleared before the tree is filled, so that an index from an earlier
        // build is not used to select an entry in GroupCombo. SetG(0) then chooses the first
        // group.
        SelectedGroup = -1;
        SelectedUser = -1;
        FillUserGroupTree();
        TabStrip1.Add(0, QStringLiteral("users"), GetText(2440, 0));
        if (HasRight(40))
            TabStrip1.Add(0, QStringLiteral("login"), GetText(2540, 0));
        if (HasRight(40))
            TabStrip1.Add(0, QStringLiteral("group"), GetText(2540, 1));
        if (ui::TreeNode* node = ugList.Node(GroupKey(1)))
            ugList.SetSelectedItem(node);
        SetG(0);
        LoadLoginPage();
        ApplyButt.SetEnabled(true);
    } else if (mode == 2) {
        TabStrip1.Add(0, QStringLiteral("stat"), GetText(430, 0));
        if (HasRight(42))
            TabStrip1.Add(0, QStringLiteral("security"), GetText(420, 0));
    } else {
        // Any other mode becomes 1 and the build starts again. The second call takes the first
        // branch, so this goes only one level deep.
        Mode = QStringLiteral("1");
        BuildPages();
        return;
    }
    // These two run in both modes. LoadBackupPage may store default backup settings, so opening
    // the window for users can set them too.
    ClearStatPage();
    LoadBackupPage();
    TabStrip1.SetSelectedItem(1);
    // The handler is called directly, so the first page shows whether or not selecting the tab
    // raises a click.
    TabStrip1_Click();
}

// Hides every frame before showing one. With no tab selected all stay hidden.
void DBProps::TabStrip1_Click()
{
    for (ui::PictureBox* frame : {&StatFrame, &CodeFrame, &UsersFrame, &LoginFrame, &GroupFrame})
        frame->SetVisible(false);
    const int at = TabStrip1.SelectedItem();
    if (at < 1)
        return;
    const QString key = TabStrip1.Key(at);
    if (key == QLatin1String("users"))
        UsersFrame.SetVisible(true);
    else if (key == QLatin1String("login"))
        LoginFrame.SetVisible(true);
    else if (key == QLatin1String("group")) {
        GroupFrame.SetVisible(true);
        // The shown group may have changed on the users page, where GroupCombo is set under
        // m_internalChange and its handler returns early. The grid is therefore refilled each time
        // this page appears.
        if (SelectedGroup >= 0)
            FillFeatures();
    } else if (key == QLatin1String("stat"))
        StatFrame.SetVisible(true);
    else if (key == QLatin1String("security"))
        CodeFrame.SetVisible(true);
}

// The one place where the window saves the edited settings, users and groups; OK and the close box
// both come here. The save comes before the connections are checked.
void DBProps::WriteHeadAndForms()
{
    SaveHeadEl(Model().DatabaseNow);
    SaveFormsEl();
    // A client whose user was switched off or whose group lost its access stops working now.
    EndConnectionsWithoutAccess();
}

// Puts changed rights into effect in the running program but saves nothing by itself. Mode 2 edits
// no rights, so there is nothing to do.
void DBProps::ApplyButt_Click()
{
    if (ClampedInt32(ValD(Mode)) != 1)
        return;
    LoadGroupAbilities();
    DialogMainWindowCalls().PrepareWorkMode(true);
    // The argument tells whether somebody is logged in; UserIndexNow is negative when nobody is.
    ApplyRightsToMenus(Model().UserIndexNow >= 0);
}

// Saves first, then applies the rights in mode 1, then refreshes the main window. Hide ends the
// modal Show in ShowDBPropsWindow, which unloads the window.
void DBProps::OkButt_Click()
{
    WriteHeadAndForms();
    if (ApplyButt.Enabled())
        ApplyButt_Click();
    DialogMainWindowCalls().RefreshRootView(false);
    Hide();
}

void DBProps::HelpButt_Click()
{
    ShowHelp(ClampedInt32(ValD(Mode)) == 2 ? QStringLiteral("dbprops.htm") : QStringLiteral("users.htm"));
}

// Acts on the close box alone; the launcher's own Unload passes straight through. The close box
// saves the edits as OK does, but does not run ApplyButt_Click.
void DBProps::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // OptimizeDB is still running further down the call stack and draws on this window, so closing
    // is refused. In this state StatButt2_Click does no more than ask the run to stop.
    if (m_optimizing) {
        StatButt2_Click();
        cancel = 1;
        return;
    }
    // The edits are saved when OpenAndConvertDB reports 1. With another result nothing is written
    // and the window simply closes.
    if (OpenAndConvertDB(true, QString()) == 1) {
        WriteHeadAndForms();
        Hide();
        DialogMainWindowCalls().RefreshRootView(false);
    }
}

// --- The users page ---

void DBProps::FillUserGroupTree()
{
    // Rebuilds the tree and GroupCombo from the model. Groups go in first because each user is
    // hung under the node of its group. Clearing the tree drops its selection, so callers select a
    // node again afterwards.
    const ModelState& m = Model();
    ugList.Clear();
    if (const ui::ImageList* images = DialogMainWindowCalls().MenuImages()) {
        // Both icons are loaded into the list before it is given to the tree, whose nodes refer to
        // them by name.
        LoadIconToList(QStringLiteral("fmgroup"));
        LoadIconToList(QStringLiteral("fmuser"));
        ugList.SetImageList(images);
    }
    for (int32_t i = 0; i < GroupCount(); ++i) {
        const GroupDef& g = m.Groups[static_cast<size_t>(i)];
        // A damaged head may repeat an ID: the first entry with it is the one shown.
        if (!ugList.Node(GroupKey(g.ID)))
            ugList.AddRoot(GroupKey(g.ID), g.Name, QStringLiteral("fmgroup"));
    }
    for (int32_t i = 0; i < UserCount(); ++i) {
        const UserDef& u = m.Users[static_cast<size_t>(i)];
        if (ugList.Node(UserKey(u.ID)))
            continue;
        // A user of a group that is not there stands at the top, where it can be moved.
        if (ugList.Node(GroupKey(u.GroupID)))
            ugList.Add(GroupKey(u.GroupID), ui::tvwChild, UserKey(u.ID), u.Login, QStringLiteral("fmuser"));
        else
            ugList.AddRoot(UserKey(u.ID), u.Login, QStringLiteral("fmuser"));
    }
    for (ui::TreeNode* node : ugList.Nodes())
        node->SetExpanded(true);
    // The old flag is kept and put back, so the method can also be called while a caller has it
    // set. Without the flag, selecting an entry could run GroupCombo_Click and with it SetG.
    const bool was = m_internalChange;
    m_internalChange = true;
    GroupCombo.Clear();
    // Unlike the tree, the combo takes every group, even one with a repeated ID, because its list
    // index must equal the group index that SetG and GroupCombo_Click use.
    for (int32_t i = 0; i < GroupCount(); ++i)
        GroupCombo.AddItem(m.Groups[static_cast<size_t>(i)].Name);
    if (SelectedGroup >= 0 && SelectedGroup < GroupCombo.ListCount())
        GroupCombo.SetListIndex(SelectedGroup);
    m_internalChange = was;
}

void DBProps::ShowPasswordMask()
{
    // The stored value is a hash: only whether one is set is shown.
    const bool set = SelectedUser >= 0 && SelectedUser < UserCount() &&
                     !Model().Users[static_cast<size_t>(SelectedUser)].Password.isEmpty();
    // SetU calls this while it is filling the pane with the flag set. Restoring the old value
    // instead of writing false keeps the rest of that filling protected.
    const bool was = m_internalChange;
    m_internalChange = true;
    uPassText.SetText(set ? kPasswordMask : QString());
    m_internalChange = was;
    // The hint appears for user 0 alone, and only while that user has no password.
    uHintLab.SetVisible(SelectedUser == 0 && !set);
}

// Shows one user in the right-hand pane. An index outside the list, such as -1, leaves the pane
// and the selection as they were.
void DBProps::SetU(int16_t index)
{
    if (index < 0 || index >= UserCount())
        return;
    const ModelState& m = Model();
    const UserDef& u = m.Users[static_cast<size_t>(index)];
    m_internalChange = true;
    // Must be set before ShowPasswordMask, which reads the user through SelectedUser.
    SelectedUser = index;
    uGroupCombo.Clear();
    for (int32_t i = 0; i < GroupCount(); ++i)
        uGroupCombo.AddItem(m.Groups[static_cast<size_t>(i)].Name);
    uLogText.SetText(u.Login);
    ShowPasswordMask();
    uDescText.SetText(u.Description);
    // Choosing a user also chooses that user's group, so a user added next goes into the same
    // group and the group page shows its abilities.
    SelectedGroup = FindGroupIndex(u.GroupID);
    uGroupCombo.SetListIndex(SelectedGroup);
    uActiveCheck.SetValue(u.Active == 1 ? 1 : 0);
    // User 0 keeps its group and stays active. The handlers of both controls test for index 1 and
    // up as well.
    uGroupCombo.SetEnabled(index >= 1);
    uActiveCheck.SetEnabled(index >= 1);
    // DeleteShown reads this to tell whether the button removes a user or a group, since both
    // selections can be set at once.
    m_userPane = true;
    uFrame.SetVisible(true);
    gFrame.SetVisible(false);
    uButt1.SetEnabled(true);
    // The group page follows the user's group; the user pane stays.
    if (SelectedGroup >= 0 && SelectedGroup < GroupCombo.ListCount())
        GroupCombo.SetListIndex(SelectedGroup);
    m_internalChange = false;
}

// Sets what can be edited for the selected group. With right 40 and group 0, the description is
// open, the name, level and owner box are disabled, the block_root box is hidden and the hint in
// gLab2 appears.
void DBProps::ShowGroupFields()
{
    // Without the right to manage groups the pane only shows; group 0 keeps its name, level
    // and owner option.
    const bool manage = HasRight(40);
    const bool other = SelectedGroup != 0;
    gNameText.SetEnabled(manage && other);
    gAccessCombo.SetEnabled(manage && other);
    gOwnerCheck.SetEnabled(manage && other);
    gDescText.SetEnabled(manage);
    gDescText.SetLocked(!manage);
    gBlockRootCheck.SetEnabled(manage);
    gBlockRootCheck.SetVisible(other);
    gLab2.SetVisible(manage && !other);
}

// Shows one group in the right-hand pane and makes it the choice of the group page. SelectedUser
// keeps its value; m_userPane tells that the group is now the one on display.
void DBProps::SetG(int16_t index)
{
    if (index < 0 || index >= GroupCount())
        return;
    const GroupDef& g = Model().Groups[static_cast<size_t>(index)];
    m_internalChange = true;
    SelectedGroup = index;
    gNameText.SetText(g.Name);
    // A stored level outside 0 to 3 would have no list entry: 7 is shown as 3. The stored value
    // itself stays, because the handler ignores changes made under the flag.
    gAccessCombo.SetListIndex(std::clamp<int>(g.AccessLevel, 0, 3));
    gDescText.SetText(g.Description);
    gOwnerCheck.SetValue(GetParLong(g.Params, QStringLiteral("owner")) != 0 ? 1 : 0);
    gBlockRootCheck.SetValue(GetParLong(g.Params, QStringLiteral("block_root")) != 0 ? 1 : 0);
    ShowGroupFields();
    m_userPane = false;
    uFrame.SetVisible(false);
    gFrame.SetVisible(true);
    // Deleting a group needs right 40, while SetU enables the same button for any user shown.
    uButt1.SetEnabled(HasRight(40));
    if (index < GroupCombo.ListCount())
        GroupCombo.SetListIndex(index);
    m_internalChange = false;
}

// A click on "user12" is turned into ID 12 and then into the user's index. The tree holds IDs
// because indexes can shift when an entry is removed.
void DBProps::ugList_NodeClick(ui::TreeNode* node)
{
    if (!node)
        return;
    const QString key = node->Key();
    if (key.startsWith(QLatin1String("user")))
        SetU(FindUserIndex(KeyToId(key)));
    else if (key.startsWith(QLatin1String("grou")))
        SetG(FindGroupIndex(KeyToId(key)));
}

// Adds a user or group and shows it. A negative index from the model call means that nothing was
// added, and the window stays as it is.
void DBProps::NewItem(const QString& key)
{
    if (key == QLatin1String("user")) {
        // The new user joins the group on display, or group 0 when no group is selected.
        const int16_t index = AddNewUser(SelectedGroup >= 0 ? SelectedGroup : 0);
        if (index < 0)
            return;
        // Refilled before SetU, so the new entry has a node; the node is then looked up by ID
        // because the old selection was cleared with the tree.
        FillUserGroupTree();
        const int32_t id = Model().Users[static_cast<size_t>(index)].ID;
        if (ui::TreeNode* node = ugList.Node(UserKey(id)))
            ugList.SetSelectedItem(node);
        SetU(index);
    } else if (key == QLatin1String("grou") && HasRight(40)) {
        const int16_t index = AddNewGroup();
        if (index < 0)
            return;
        // Set before the refill, so that FillUserGroupTree selects the new group in GroupCombo.
        SelectedGroup = index;
        FillUserGroupTree();
        const int32_t id = Model().Groups[static_cast<size_t>(index)].ID;
        if (ui::TreeNode* node = ugList.Node(GroupKey(id)))
            ugList.SetSelectedItem(node);
        SetG(index);
    }
    RelinkUserGroups();
}

// Removes the user or group on display, as m_userPane tells. Reasons for a refusal are checked
// before the question, so the user is not asked to confirm something that will be turned down.
void DBProps::DeleteShown()
{
    ModelState& m = Model();
    if (m_userPane) {
        if (SelectedUser < 0 || SelectedUser >= UserCount())
            return;
        const QString login = m.Users[static_cast<size_t>(SelectedUser)].Login;
        switch (UserDeleteRefusal(SelectedUser)) {
        case DeleteRefusal::FirstEntry:
            ShowMessage(ReplaceStar(GetText(2454, 0), login), kMsgInformation, QString());
            return;
        case DeleteRefusal::LoggedIn:
            ShowMessage(ReplaceStar(GetText(2454, 4), login), kMsgInformation, QString());
            return;
        case DeleteRefusal::Online:
            ShowMessage(ReplaceStar(GetText(2454, 5), login), kMsgInformation, QString());
            return;
        default:
            break;
        }
        // No and Cancel have the same effect here: nothing is removed.
        if (ShowMessage(ReplaceStar(GetText(2454, 2), login), kMsgYesNoCancel + kMsgQuestion, QString()) ==
            kMsgYes) {
            RemoveUserAt(SelectedUser);
            // After the removal the old index may stand for the next user, and typing would then
            // change the wrong one. The value -1 makes the user handlers ignore edits.
            SelectedUser = -1;
            FillUserGroupTree();
            // The pane goes back to the group that was selected. The limits turn -1 into group 0,
            // and with 3 groups allow 0 to 2.
            SetG(std::clamp<int16_t>(SelectedGroup, 0, static_cast<int16_t>(GroupCount() - 1)));
        }
    } else {
        if (SelectedGroup < 0 || SelectedGroup >= GroupCount() || !HasRight(40))
            return;
        const QString name = m.Groups[static_cast<size_t>(SelectedGroup)].Name;
        switch (GroupDeleteRefusal(SelectedGroup)) {
        case DeleteRefusal::FirstEntry:
            ShowMessage(ReplaceStar(GetText(2454, 1), name), kMsgInformation, QString());
            return;
        case DeleteRefusal::HasUsers:
            ShowMessage(GetText(2454, 3), kMsgInformation, QString());
            return;
        default:
            break;
        }
        if (ShowMessage(ReplaceStar(GetText(2454, 2), name), kMsgYesNoCancel + kMsgQuestion, QString()) ==
            kMsgYes) {
            RemoveGroupAt(SelectedGroup);
            // The removed group's index is no longer valid, so group 0 is selected before the tree
            // and GroupCombo are rebuilt.
            SelectedGroup = 0;
            FillUserGroupTree();
            SetG(0);
        }
    }
    RelinkUserGroups();
}

// Runs with each change of the text. FreeLoginName decides what is stored, which may differ from
// what was typed; the tree shows the stored login, while the box is left alone so that typing is
// not disturbed.
void DBProps::uLogText_Change()
{
    if (m_internalChange || SelectedUser < 0 || SelectedUser >= UserCount())
        return;
    UserDef& u = Model().Users[static_cast<size_t>(SelectedUser)];
    u.Login = FreeLoginName(uLogText.Text(), SelectedUser);
    if (ui::TreeNode* node = ugList.Node(UserKey(u.ID)))
        node->SetText(u.Login);
}

void DBProps::gNameText_Change()
{
    if (m_internalChange || !HasRight(40) || SelectedGroup < 1 || SelectedGroup >= GroupCount())
        return;
    GroupDef& g = Model().Groups[static_cast<size_t>(SelectedGroup)];
    g.Name = FreeGroupName(gNameText.Text(), SelectedGroup);
    if (ui::TreeNode* node = ugList.Node(GroupKey(g.ID)))
        node->SetText(g.Name);
    // Renaming the combo entry must not run GroupCombo_Click, which would call SetG and rewrite
    // the box being typed in. Writing false afterwards is enough, as the first test returns when
    // the flag is already set.
    m_internalChange = true;
    if (SelectedGroup < GroupCombo.ListCount())
        GroupCombo.SetList(SelectedGroup, g.Name);
    m_internalChange = false;
}

// Moves the shown user to another group. User 0 is excluded, and an index of -1, with nothing
// chosen, is ignored.
void DBProps::uGroupCombo_Click()
{
    const int at = uGroupCombo.ListIndex();
    if (m_internalChange || SelectedUser < 1 || SelectedUser >= UserCount() || at < 0 || at >= GroupCount())
        return;
    UserDef& u = Model().Users[static_cast<size_t>(SelectedUser)];
    // The group's ID is stored, not its position, because positions change when a group is
    // removed.
    u.GroupID = Model().Groups[static_cast<size_t>(at)].ID;
    SelectedGroup = static_cast<int16_t>(at);
    RelinkUserGroups();
    FillUserGroupTree();
    // The refill has built a new node under the new group, so the user is looked up and selected
    // again.
    if (ui::TreeNode* node = ugList.Node(UserKey(u.ID))) {
        node->EnsureVisible();
        ugList.SetSelectedItem(node);
    }
}

void DBProps::uButt2_Click()
{
    if (SelectedUser < 0 || SelectedUser >= UserCount())
        return;
    // Nobody logged in has full access: no group level is read then.
    const bool administrator = Model().UserIndexNow < 0 || CurrentAccessLevel() == 3;
    // The user entry is passed by the model's own reference; the mask and the hint are then
    // brought up to date with whatever the dialog left in it.
    ChangeUserPassword(Model().Users[static_cast<size_t>(SelectedUser)], administrator);
    ShowPasswordMask();
}

// --- The login and group pages ---

void DBProps::LoadLoginPage()
{
    // Fills the page from the database settings. The flag stops the handlers from writing the same
    // values back. This runs in mode 1 even when the login tab is not offered.
    const QString& params = DbParams();
    m_internalChange = true;
    lCheck0.SetValue(GetParLong(params, QStringLiteral("login_show_always")) != 0 ? 1 : 0);
    lCheck1.SetValue(GetParLong(params, QStringLiteral("login_hide_list")) != 0 ? 1 : 0);
    lCheck2.SetValue(GetParLong(params, QStringLiteral("login_allow_change_password")) != 0 ? 1 : 0);
    lText0.SetText(GetPar(params, QStringLiteral("login_greeting")));
    m_internalChange = false;
}

// Selecting a group here goes through SetG, so the users page shows the same group when the user
// returns to it. SetG sets this combo again under the flag, which ends the chain.
void DBProps::GroupCombo_Click()
{
    if (m_internalChange)
        return;
    const int at = GroupCombo.ListIndex();
    if (at < 0 || at >= GroupCount())
        return;
    SetG(static_cast<int16_t>(at));
    FillFeatures();
}

// Rebuilds the grid for the selected group and the chosen section; with no valid group it stays
// empty.
void DBProps::FillFeatures()
{
    FeaturesList.RemoveAllRows();
    if (SelectedGroup < 0 || SelectedGroup >= GroupCount())
        return;
    // With no section chosen the index is -1, and the first section is shown.
    const int section = std::max(0, AbilitiesList.ListIndex());
    for (const AbilityRow& row :
         FillAbilitiesGrid(section, Model().Groups[static_cast<size_t>(SelectedGroup)].Params)) {
        QString name = row.Name;
        // The name goes into a tab-separated row, so a tab inside it would push the key into the
        // wrong column.
        name.replace(kRowSeparator, QLatin1Char(' '));
        // The cells are check mark, name, key and key again: a ticked ability with key 40 gives 1,
        // name, 40, 40. StoreFeatures reads columns 0 and 2, so the order must match there.
        const int index =
            FeaturesList.AddRow(QString::number(row.Check) + kRowSeparator + name + kRowSeparator +
                                    QString::number(row.Key) + kRowSeparator + QString::number(row.Key),
                                QString(kRowSeparator));
        // A hidden row is still added to the grid, so its mark is not lost when StoreFeatures
        // collects the rows.
        if (row.Hidden)
            FeaturesList.SetRowHidden(index, true);
    }
}

// Gathers the marks from the grid and hands them to StoreAbilitiesGrid, which gets the group's
// settings in the model. Only the check and the key are filled in; grid rows count from 1.
void DBProps::StoreFeatures()
{
    if (SelectedGroup < 0 || SelectedGroup >= GroupCount())
        return;
    std::vector<AbilityRow> rows;
    for (int r = 1; r <= FeaturesList.RowCount(); ++r) {
        AbilityRow row;
        row.Check = FeaturesList.CellValue(r, 0).toInt() != 0 ? 1 : 0;
        row.Key = FeaturesList.CellValue(r, 2).toInt();
        rows.push_back(row);
    }
    StoreAbilitiesGrid(rows, Model().Groups[static_cast<size_t>(SelectedGroup)].Params);
}

void DBProps::FeaturesList_KeyPress(int& key)
{
    // With no group shown nothing may look changed.
    if (SelectedGroup < 0)
        return;
    // A key that the check list has used is set to 0, so it is not handled a second time.
    if (CheckListKeyPress(FeaturesList, static_cast<int16_t>(key)))
        key = 0;
    StoreFeatures();
}

void DBProps::FeaturesList_MouseUp()
{
    if (SelectedGroup < 0)
        return;
    CheckListMouseUp(FeaturesList);
    StoreFeatures();
}

// --- The backup page ---

void DBProps::LoadBackupPage()
{
    // Shows the backup settings and fills in missing ones. The flag is not set here, so handlers
    // that run store back the values just read.
    QString& params = DbParams();
    BackupCheck0.SetValue(DatabaseOpen().BackupBeforeOpen ? 1 : 0);
    // A missing time marks settings never filled in. Time and folder then get their defaults
    // together, so an empty time also replaces a stored folder.
    if (GetPar(params, QStringLiteral("rbackup_time")).isEmpty()) {
        SetPar(params, QStringLiteral("rbackup_time"), QStringLiteral("60"));
        SetPar(params, QStringLiteral("rbackup_folder"), GetSpecialFolder(5));
    }
    BackupCheck1.SetValue(GetParLong(params, QStringLiteral("rbackup")) != 0 ? 1 : 0);
    BackupCheck2.SetValue(GetParLong(params, QStringLiteral("rbackup_folder_use")) != 0 ? 1 : 0);
    BackupText0.SetText(GetPar(params, QStringLiteral("rbackup_time")));
    // The box may have held the text already: the stored value is brought into range anyway.
    BackupText_Change();
    ShowBackupFolder();
    BackupLab2.SetCaption(GetText(4160, 1) + QLatin1Char(' ') +
                          GetPar(params, QStringLiteral("rbackup_last")));
    // The index -1 stores nothing and just enables or disables the controls that depend on the
    // boxes.
    BackupCheck_Click(-1);
}

// Stores the box given by index, then updates the dependent controls. The time and the folder box
// need the schedule to be on; the folder button needs the folder box ticked as well.
void DBProps::BackupCheck_Click(int index)
{
    QString& params = DbParams();
    if (index == 0)
        DatabaseOpen().BackupBeforeOpen = BackupCheck0.Value() == 1;
    else if (index == 1)
        SetPar(params, QStringLiteral("rbackup"), OneOrZero(BackupCheck1.Value()));
    else if (index == 2)
        SetPar(params, QStringLiteral("rbackup_folder_use"), OneOrZero(BackupCheck2.Value()));
    const bool scheduled = BackupCheck1.Value() == 1;
    BackupText0.SetEnabled(scheduled);
    BackupCheck2.SetEnabled(scheduled);
    BackupButt0.SetEnabled(scheduled && BackupCheck2.Value() == 1);
}

void DBProps::BackupText_Change()
{
    if (m_internalChange)
        return;
    // Limits the time to 2 to 100000, and the cast then drops any fraction: 1 is stored as 2, 7.9
    // as 7, and 250000 as 100000. The box is not rewritten while the user types.
    const double minutes = LimitValue(ValD(BackupText0.Text()), 2, 100000);
    SetPar(DbParams(), QStringLiteral("rbackup_time"), QString::number(static_cast<int64_t>(minutes)));
}

void DBProps::ShowBackupFolder()
{
    // Only the caption is shortened; the setting keeps the whole path.
    BackupButt0.SetCaption(ShortenPath(GetPar(DbParams(), QStringLiteral("rbackup_folder")), 100));
}

void DBProps::BackupButt_Click()
{
    // A save dialog serves to choose a folder: "backup" is merely a proposed file name, and
    // GetFolder reduces the answer to its folder. The name is joined without a separator, so the
    // stored folder has to end with one.
    const QString chosen =
        AskSaveFile(QStringLiteral("*.*|*.*"), GetText(4160, 0),
                    GetPar(DbParams(), QStringLiteral("rbackup_folder")) + QStringLiteral("backup"), true);
    if (chosen == QLatin1String("cancel") || chosen.isEmpty())
        return;
    SetPar(DbParams(), QStringLiteral("rbackup_folder"), GetFolder(chosen));
    ShowBackupFolder();
}

// --- The statistics page ---

void DBProps::ClearStatPage()
{
    StatInfo.Cls();
    StatText.SetText(QString());
    StatLab2.SetCaption(QString());
}

// Scans the catalogue, draws it as a colored map and then shows the report. The file size is taken
// before the scan starts.
void DBProps::StatButt1_Click()
{
    const double fileBytes = GetDBFileSize();
    // The scan lets events through, so without this a click could start a second scan or an
    // optimizing run inside it. Both buttons are enabled again before the check for a stopped
    // scan.
    StatButt1.SetEnabled(false);
    StatButt2.SetEnabled(false);
    m_scanning = true;
    StatInfo.Cls();
    const double width = std::floor(StatInfo.ScaleWidth()), height = std::floor(StatInfo.ScaleHeight());
    // The whole map starts in the color of used slots, so parts too narrow to get their own band
    // appear as used.
    StatInfo.Line(0, 0, width, height, RGB(50, 50, 255), ui::LineBoxFilled);
    int32_t n = 0;
    ffProGetElN(n);
    double lastDrawn = 0;
    StatCounts counts;
    const bool whole = ScanCatalogue(counts, [&](int32_t i, SlotClass slot) {
        const ui::Color color = slot == SlotClass::InUse       ? RGB(50, 50, 255)
                                : slot == SlotClass::FreeFirst ? RGB(255, 255, 50)
                                                               : RGB(255, 50, 50);
        // The position runs from 0 to 1. With 101 slots, slot 50 gives 0.5, and on a width of 8000
        // that is 4000. The lower limit of 1 avoids dividing by zero for a single slot.
        const float f = static_cast<float>(i) / static_cast<float>(std::max(1, n - 1));
        const double p = std::round(f * width);
        // Bands, not one rectangle a slot: the drawing is bounded by the map's width.
        if (p - lastDrawn > 20) {
            // A band takes the color of the slot that completes it. On a width of 8000 there are
            // at most 380 bands, since each is at least 21 wide.
            StatInfo.Line(lastDrawn, 0, p, height, color, ui::LineBoxFilled);
            lastDrawn = p;
        }
        // Events and the percentage are handled at slots 10, 260, 510 and so on, as doing it for
        // each slot would slow the scan.
        if (i % 250 == 10) {
            ui::DoEvents();
            StatLab2.SetCaption(QString::number(static_cast<int>(f * 100)) + QStringLiteral("% ") +
                                GetText(431, 1));
        }
        // Another page chosen or the dialog closed stops the scan.
        return StatFrame.Visible() && Visible();
    });
    m_scanning = false;
    StatButt1.SetEnabled(true);
    StatButt2.SetEnabled(true);
    StatLab2.SetCaption(QString());
    // A scan that did not finish has incomplete counts, so the map is cleared and no report is
    // made from them.
    if (!whole) {
        ShowMessage(GetText(431, 2), kMsgExclamation, QString());
        StatInfo.Cls();
        return;
    }
    // The free share of the file is the map's last part.
    const double used = static_cast<double>(counts.InUse),
                 all = used + static_cast<double>(counts.FreeSecond);
    // With 750 slots in use and 250 free ones of the second kind, a map 8000 wide turns red from
    // 6000 on. Free slots of the first kind are left out of this share, and the test keeps the
    // division from having a zero total.
    if (all > 0 && counts.FreeSecond > 0)
        StatInfo.Line(std::round(width * used / all), 0, width, height, RGB(255, 50, 50), ui::LineBoxFilled);
    StatText.SetText(StatReport(counts, fileBytes, ffProQuickCheck()));
}

void DBProps::StatExportButt_Click()
{
    const QString chosen =
        AskSaveFile(QStringLiteral("*.html|*.html"), GetText(6401, 0), QStringLiteral("stat.html"), false);
    if (chosen == QLatin1String("cancel") || chosen.isEmpty())
        return;
    StructExportToFile(chosen);
}

void DBProps::StructExportToFile(const QString& path)
{
    // ReportFilePath may change the chosen path, so writing, the message and opening all use its
    // result.
    const QString target = ReportFilePath(path);
    // Only a page that was written is opened.
    if (!WriteStructureReport(target)) {
        ShowMessage(ReplaceStar(GetText(6400, 2), target), kMsgExclamation, QString());
        return;
    }
    OpenUrlCall()(QUrl::fromLocalFile(target));
}

// Switches the window between rest and an optimizing run. StatButt2 stays visible and changes its
// text, because during the run it is the stop button; the tabs, OK and help are hidden since
// clicks still get through.
void DBProps::SetRunning(bool running)
{
    StatButt1.SetVisible(!running);
    StatButt2.SetCaption(GetText(running ? 434 : 430, running ? 0 : 2));
    TabStrip1.SetVisible(!running);
    OkButt.SetVisible(!running);
    HelpButt.SetVisible(!running);
    StatText.SetVisible(!running);
}

int32_t DBProps::OptimizeDB(bool quiet)
{
    SetRunning(true);
    // From here on StatButt2 and the close box ask the run to stop, and do not start a new one or
    // close the window.
    m_optimizing = true;
    // The map fills from the left as the copy grows; the user's clicks get through here.
    OptimizeRun().Watcher = [this](int32_t percent) {
        // The bar always starts at the left edge and is redrawn to the new length: 50 percent
        // covers half the map.
        StatInfo.Line(0, 0, StatInfo.ScaleWidth() * percent / 100.0, StatInfo.ScaleHeight(),
                      RGB(100, 100, 255), ui::LineBoxFilled);
        StatLab2.SetCaption(GetText(431, 1) + QString::number(percent) + QLatin1Char('%'));
        ui::DoEvents();
    };
    // The leading colons call the free function; without them the method would call itself without
    // end.
    const int32_t result = ::OptimizeDB(quiet);
    // The watcher holds a pointer to this window. Left in place, a later run could call it after
    // the window is gone.
    OptimizeRun().Watcher = nullptr;
    m_optimizing = false;
    ui::DoEvents();
    StatLab2.SetCaption(QString());
    StatInfo.Line(0, 0, StatInfo.ScaleWidth(), StatInfo.ScaleHeight(), RGB(50, 50, 255), ui::LineBoxFilled);
    SetRunning(false);
    return result;
}

void DBProps::StatButt2_Click()
{
    // Reached during a run through the events that the watcher lets in. The request is only noted
    // here; the run started by the first click is still active below and returns by itself.
    if (m_optimizing) {
        OptimizeRun().StopRequest = QStringLiteral("1");
        return;
    }
    OptimizeDB(false);
    // The map still shows the progress bar, so the scan runs again to draw the present state,
    // whatever the result was.
    StatButt1_Click();
}

// The order is fixed: Load places the controls, Open fills them for the page number, and Show
// waits until the window is hidden. Unload then removes it, so each call starts with a fresh
// window.
void ShowDBPropsWindow(int16_t page)
{
    DBProps* form = ui::New<DBProps>();
    form->Load();
    form->Open(QString::number(page));
    form->Show(ui::vbModal);
    form->Unload();
}
