#include "windows/actions/actions_windows_install.h"

// The debug stop moved to the script editor's windows, which install it; the windows of the
// action editor will be installed here.
void InstallActionWindows() {}
