// Any bytes as the update server's answer: the reading never crashes, an accepted newer build
// always names an https page, and an answer over the size limit is never accepted.
#include "startup/update_answer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& build : {QStringLiteral("2026.12"), QString()}) {
        const UpdateAnswer a = ParseUpdateAnswer(bytes, build);
        if (a.Kind == UpdateAnswerKind::NewerBuild && (!IsHttpsAddress(a.Page) || a.Latest == build))
            std::abort();
        if ((a.Kind == UpdateAnswerKind::NewerBuild || a.Kind == UpdateAnswerKind::SameBuild) &&
            bytes.size() > kUpdateAnswerMaxBytes)
            std::abort();
        if (a.Kind == UpdateAnswerKind::SameBuild && a.Latest != build)
            std::abort();
    }
    return 0;
}
