#pragma once
// A form of count text fields and labels in a grid, laid out on the designer, for the
// designer's benchmarks.
#include "bench_form_world.h"

#include "windows/designer/designer_form.h"
#include "engine/model/element_kinds.h"

#include <QCoreApplication>

namespace benchform {

inline void MakeDesignerBenchForm(int32_t index, int count)
{
    ModelState& m = Model();
    if (m.DatabaseNow.FormCount <= index)
        m.DatabaseNow.FormCount = static_cast<int16_t>(index + 1);
    FormDef& form = m.Forms[index];
    form = FormDef();
    form.ID = 500 + index;
    form.Name = QStringLiteral("Bench%1").arg(count);
    form.Width = 15000;
    form.Height = 11000;
    form.FormBackColor = 0xFFFFFF;
    for (int n = 0; n < count; ++n) {
        ElementDef e;
        e.ID = 1 + n;
        e.Kind = n % 2 ? kElementLabel : kElementText;
        e.Name = QStringLiteral("E%1").arg(n);
        e.Left = (n % 50) * 290;
        e.Top = (n / 50) * 270;
        e.Width = 280;
        e.Height = 260;
        e.BackColor = 0xFFFFFF;
        SetPar(e.Params, QStringLiteral("tip"), QStringLiteral("tip"));
        form.Elements.push_back(e);
    }
    form.ElementCount = static_cast<int16_t>(count);
    form.NextElementID = count + 1;
    PrepareAllElements();
}

// The form made and chosen in the designer's forms tree.
inline DesignerForm& DesignBenchForm(int32_t index, int count)
{
    TheWorld();
    Globals().NoDatabase = false;
    MakeDesignerBenchForm(index, count);
    DesignerForm& w = DesignerWindow();
    w.Show();
    w.SetFormsList();
    w.FormsList_NodeClick(w.FormsList.Node(QStringLiteral("form") + QString::number(index)));
    QCoreApplication::processEvents();
    return w;
}

}  // namespace benchform
