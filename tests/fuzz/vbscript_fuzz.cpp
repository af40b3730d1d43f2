// Any text as a script: parsing ends in a program or a syntax error with a place, and a run
// with small limits ends in success or an error, never a crash, a hang or a leak. The text
// runs twice on one engine (globals stay between runs) and once more as an expression.
#include "actions/vbscript/vbs_engine.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class FuzzHost : public VbsHost {
public:
    int MsgBox(const QString&, int buttons, const QString&) override { return (buttons & 7) == 4 ? 6 : 1; }
    bool InputBox(const QString& prompt, const QString&, const QString&, QString& answer) override
    {
        answer = prompt.left(8);
        return !prompt.isEmpty();
    }
    double Now() override { return 45352.5; }
    VbsLimits Limits() override
    {
        VbsLimits l;
        l.maxSteps = 20000;
        l.maxMilliseconds = 2000;
        l.maxCallDepth = 200;
        l.maxStringChars = 1 << 14;
        l.maxArrayElements = 1 << 12;
        l.maxRunBytes = 8 << 20;
        return l;
    }
};

void Check(const VbsError& e)
{
    if (e.Ok())
        return;
    if (e.description.isEmpty())
        std::abort();
    if (e.syntax && (e.line < 1 || e.column < 1))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    txtLoad(QStringLiteral(ZYM_PROGRAM_DIR "/Texts/main_eng.txt"), 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FuzzHost host;
    VbsEngine engine;
    std::shared_ptr<const VbsProgram> program;
    const VbsError parsed = engine.Parse(text, program);
    Check(parsed);
    if (parsed.Ok() == !program)
        std::abort();
    if (program) {
        Check(engine.Run(program, host));
        Check(engine.Run(program, host));
    }
    Check(engine.Execute(QStringLiteral("r = ") + text, host));
    return 0;
}
