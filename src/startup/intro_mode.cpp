#include "startup/intro_form.h"

QString IntroBuildLabelCaption()
{
    return kIntroBuildMark;
}
