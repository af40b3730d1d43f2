// RTF as a record, an import or a script could hold it: nesting past the depth limit, \bin
// counts past the end, \u out of range, odd hex, huge sizes and indents, table indexes out of
// range, pictures of any size. It is read as bytes and as text and written again; what was
// written must read back to a document that writes the same. It must never crash or hang.
#include "platform/draw/rtf_document.h"

#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The font library keeps its cache of the system's fonts until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument fromBytes;
    draw::ReadRTF(bytes, fromBytes);
    QTextDocument doc;
    if (!draw::ReadRTF(QStringView(QString::fromUtf8(bytes)), doc))
        return 0;
    const QString written = draw::WriteRTF(doc);
    QTextDocument back;
    if (!draw::ReadRTF(QStringView(written), back))
        std::abort();
    if (back.toPlainText() != doc.toPlainText())
        std::abort();
    if (draw::WriteRTF(back) != written)
        std::abort();
    return 0;
}
