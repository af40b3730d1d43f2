#pragma once
// The pictures of the element kinds and of the designer's form and edit commands (16 x 16
// unless a size is asked),
// drawn by the program: the designer's palette, the wizards' and the action editor's field
// lists all take them from here, by the key ElementKindCode gives or the palette names.
#include <QImage>
#include <QString>
#include <QStringList>

// The 48 keys in their stored order; one of them is empty (a picture without a key).
const QStringList& ElementKindIconKeys();
// The picture of the key; a key without a picture ("b0" among them) gives a blank,
// transparent picture of the same size.
QImage ElementKindIcon(const QString& key, int size = 16);
