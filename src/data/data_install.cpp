#include "data/data_install.h"

#include "data/formula_host.h"
#include "data/output_template.h"

void InstallDataServices()
{
    InstallFormulaHost();
}
