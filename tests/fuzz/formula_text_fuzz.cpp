// Any text as a formula's display text against a form Orders (Price 17, Quantity 18) and a
// query: the conversion in the silent and the import mode gives the internal text or "@" with
// a message, leaves the text as it was (or remapped, on import), and the call analysis at every
// position stays inside the text and the argument tables. libFuzzer's timeout catches a hang.
#include "fuzz/fuzz_world.h"
#include "data/data_hooks.h"
#include "data/formula_text.h"
#include "engine/model/model_types.h"
#include "formula/function_table.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-formula-text-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng"));
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    FormDef& form = m.Forms[0];
    form.ID = 7;
    form.Name = QStringLiteral("Orders");
    for (const auto& [id, name] : {std::pair<int32_t, const char*>{17, "Price"}, {18, "Quantity"}}) {
        ElementDef el;
        el.ID = id;
        el.Kind = 2;
        el.Name = QString::fromLatin1(name);
        form.Elements.push_back(el);
    }
    form.ElementCount = 2;
    m.DatabaseNow.Queries[0].Name = QStringLiteral("Big orders");
    m.DatabaseNow.Queries[0].ID = 4;
    m.DatabaseNow.QueryCount = 1;
    DataHooks h = DataCalls();
    h.MapImportedFormulaId = [](int16_t kind, int32_t id) { return kind == 5 && id == 12 ? 40 : -1; };
    InstallDataHooks(h);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& mode : {QStringLiteral("quiet"), QStringLiteral("zym_import")}) {
        FormulaText f(text, 0);
        const FormulaConversion c = f.DisplayToInternal(mode);
        if (c.Failed() == c.Error.isEmpty())
            std::abort();
        if (!c.Failed() && c.Internal.contains(QLatin1Char('|')))
            std::abort();
        if (mode == QLatin1String("quiet") && f.Text() != text)
            std::abort();
    }
    FormulaText f(text, 0);
    for (int p = 0; p <= text.size() + 1; ++p) {
        f.SetCaret(p);
        f.AnalyseCallAt(p + 1);
        if (f.CallCode == kCallNone)
            continue;
        if (f.ArgCount < 0 || f.ArgCount > 6)
            std::abort();
        for (int i = 0; i < f.ArgCount; ++i) {
            const int start = f.ArgStart[static_cast<size_t>(i + 1)];
            if (start < 0 || start + f.ArgLen[static_cast<size_t>(i + 1)] > text.size() + 1)
                std::abort();
            QString d;
            f.DescribeArgument(i, d);
        }
    }
    return 0;
}
