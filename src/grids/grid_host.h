#pragma once
// What the grid code needs of the main window, which lies above it: the pictures of its
// image lists, its font and the combo items of a field. The main window installs these;
// unset, pictures are empty, the font is the application's and a combo has no items.
#include "engine/model/model_types.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

struct GridHostHooks {
    // A picture of the main window's image lists by key ("dbnext", "attach", "link").
    std::function<QImage(const QString& key)> Picture;
    // The 1-based index of a key in the first image list, 0 when absent, and its pictures.
    std::function<int(const QString& key)> ImageIndex;
    std::function<QImage(int index)> ImageByIndex;
    // The main window's font, read for text measures and set to the header font of a
    // styled grid.
    std::function<QFont()> MainFont;
    std::function<void(const QFont& font)> SetMainFont;
    // The list items of a combo field for a record.
    std::function<QStringList(int32_t formIndex, int32_t elementIndex, RecordData& record)> ComboItems;
};
GridHostHooks& GridHost();
void ResetGridHost();

// The host's calls with their defaults.
QImage HostPicture(const QString& key);
int HostImageIndex(const QString& key);
QFont HostMainFont();
// Height in twips of a text in a font, as the main window measures it.
double TextHeightTwips(const QFont& font, const QString& text);
