#pragma once
// The program's English text table, as the built program finds it, so that the tests see
// the real wording of what they show and check.
#include "startup/text_table.h"

#include <QString>

inline bool LoadEnglishTexts()
{
    return txtLoad(QStringLiteral(ZYM_PROGRAM_DIR "/Texts/main_eng.txt"), 0);
}
