#pragma once
// A properties dialog prepared for a mode as an opener prepares it, not shown.
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"

#include <functional>

inline OptionsForm* PreparedOptions(int16_t mode, const std::function<void(OptionsForm&)>& before = {})
{
    OptionsForm* f = NewOptionsForm();
    if (before)
        before(*f);
    f->actText.SetTag(QString::number(mode));
    f->actText.SetText(FreshDialogToken());
    return f;
}

// The folder as the file holds it now.
inline RootData StoredFolder(int32_t id)
{
    RootData r;
    LoadRootEl(id, r, 0, true);
    return r;
}
