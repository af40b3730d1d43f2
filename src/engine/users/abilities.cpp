/*
 * Answers whether a numbered right is granted and derives the states of the menus from such
 * answers. HasRight combines the product's switches with the group flags of the login, and the
 * Decide functions fill plain structs from it, the network mode and the product settings. They
 * change no menu themselves, so the caller has to ask again after a login, a database or the
 * network mode changes.
 */
#include "engine/users/abilities.h"

#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "common/param_string.h"
#include "startup/globals.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <stdexcept>

bool HasRight(int32_t n)
{
    // The check comes before n is used as an index into either ability table.
    if (n < 0 || n > 100)
        throw std::out_of_range("HasRight: ability number out of range");
    if (Product().EngineAbilities[static_cast<size_t>(n)] == 0)
        return false;
    if (Model().UserIndexNow < 0)
        return true;
    // Only the value 1 grants the right; another non-zero flag does not.
    return Logins().GroupAbilities[static_cast<size_t>(n)] == 1;
}

bool IsReadOnlyProduct()
{
    const ProductDefinition& p = Product();
    return p.ProductLockRecords && p.ProductLockFolders && p.ProductLockFonts && p.ProductLockSaving;
}

void EnterDesignerEditMode()
{
    DatabaseLoad().RecordWindowsStale = true;
    EngineCommand(QStringLiteral("designer"), QStringLiteral("designerPrepareEditMode"));
}

WorkMenuState DecideWorkMenus(bool flag)
{
    const int16_t net = Model().NetMode;
    WorkMenuState s;
    s.DbOpt0Caption = GetText(2561, 0);
    if (flag) {
        s.DbOpt0Enabled = true;
        // Full control standing alone gets the other caption, and full control in a network mode
        // keeps the first one, still enabled. Below level 3 the item is enabled only when the
        // database's own parameter is 1.
        const int16_t level = CurrentAccessLevel();
        if (level == 3 && net == kNetStandAlone)
            s.DbOpt0Caption = GetText(2560, 0);
        else if (level != 3)
            s.DbOpt0Enabled =
                GetParLong(Model().DatabaseNow.Params, QStringLiteral("login_allow_change_password")) == 1;
    }
    // These items need an open database and no network role. File4 is less strict: it is refused
    // only to a client.
    const bool alone = flag && net == kNetStandAlone;
    s.DbOpt1Enabled = alone;
    s.Quit0Enabled = alone;
    s.ImEx0Enabled = alone;
    s.ImEx1Enabled = alone;
    s.PrintEnabled = flag;
    s.UpdateEnabled = flag;
    s.File6Enabled = alone;
    s.File4Enabled = flag && net != kNetClient;
    s.File3Enabled = flag;
    s.Quit1Enabled = flag;
    // Visibility follows rights and product alone, so an item may be visible yet disabled while no
    // database is open.
    s.DbOpt0Visible = HasRight(41) && !IsReadOnlyProduct();
    s.DbOpt1Visible = HasRight(17) && !IsReadOnlyProduct();
    s.Quit0Visible = HasRight(38);
    return s;
}

TopMenuState DecideTopMenus(const QString& reportsTag)
{
    TopMenuState s;
    s.File = HasRight(52);
    s.Record = HasRight(9) && !IsReadOnlyProduct();
    s.Folder = HasRight(10);
    // The Editor menu is the one way a user reaches the form designer and the other editors,
    // so it shows wherever they are built, which the run-time product is not.
    s.Design = !Product().EngineMode && !Globals().NoDatabase;
    s.Reports = HasRight(11) && reportsTag != kReportsNoItemsTag;
    s.View = HasRight(13);
    s.TsConf[1] = s.TsConf[2] = s.TsConf[4] = false;
    s.TsConf[3] = HasRight(24);
    // Derived from entries 3 and 4, so it must be set after them. With right 24 granted, entries 2
    // and 3 are true and the others false.
    s.TsConf[2] = s.TsConf[3] || s.TsConf[4];
    s.TsConf[0] = s.TsConf[1];
    s.RepM4 = HasRight(0) && !IsReadOnlyProduct() && CheckFullAccess(false);
    return s;
}

WorkModeGates DecideWorkModeGates(bool queriesShown, bool repM4Visible)
{
    WorkModeGates g;
    g.Add = HasRight(8);
    g.Help2_4 = HasRight(44);
    g.Help = HasRight(43);
    g.File = HasRight(52);
    g.Print = HasRight(16);
    g.Update = HasRight(39);
    g.ImEx = HasRight(1);
    g.Help2_0 = HasRight(5);
    // Uses g.Print, which therefore has to be decided above.
    g.Line3 = (HasRight(12) || g.Print) && !Product().EngineMode;
    g.RepM1 = HasRight(45);
    g.RepM2 = HasRight(46);
    // One source of items is enough. With queries shown but no RepM1, RepM2 or RepM4, this is
    // false and the menu may show, while RepM3 stays off because it needs RepM1 or RepM2.
    g.ReportsNoItems = !g.RepM1 && !g.RepM2 && !repM4Visible && !queriesShown;
    // Found items show the menu by its own right, so that a tag left by the previous
    // database never keeps it hidden.
    g.ReportsVisible = !g.ReportsNoItems && HasRight(11);
    g.RepM3 = !g.ReportsNoItems && (g.RepM2 || g.RepM1);
    g.Sort = HasRight(22);
    g.Find = HasRight(23);
    g.Designer1 = HasRight(30);
    g.Designer7 = HasRight(32);
    g.Designer2 = HasRight(31);
    g.Designer3 = true;
    return g;
}
