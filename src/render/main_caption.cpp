/*
 * Composes the main window's title and passes it to a function that the window installs.
 */
#include "render/main_caption.h"

#include "engine/model_types.h"
#include "startup/globals.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QFileInfo>

namespace {
std::function<void(const QString&)> g_target;
}

std::function<void(const QString& caption)>& MainCaptionTarget()
{
    return g_target;
}

QString MainCaptionText()
{
    const QString product = SoftNamePlain();
    const ModelState& m = Model();
    // While a work mode is being prepared, the database name is shown even though none counts as
    // open.
    if (Globals().NoDatabase && !m.PreparingWorkMode)
        return product;
    QString name = QFileInfo(m.DatabaseNow.FilePath).fileName();
    if (m.NetMode == kNetServer)
        name += QStringLiteral(" (") + GetText(1853, 0) + QLatin1Char(')');
    else if (m.NetMode == kNetClient)
        name += QStringLiteral(" (") + GetText(1853, 1) + QLatin1Char(')');
    return name + QStringLiteral(" - ") + product;
}

void SetMainCaption()
{
    // Calling an empty std::function would throw, so without a target nothing happens.
    if (g_target)
        g_target(MainCaptionText());
}
