// Any text typed into a word-processor document with its formatting tags: unclosed, nested and
// empty tags, huge sizes and unknown fonts must never crash or hang, and all text outside the
// tags arrives in the document.
#include "exchange/word_document.h"
#include "fuzz/fuzz_world.h"

#include <QString>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-tagged-text-fuzz");
    AnswerPromptsWithoutWindows([] { return QString(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 20000)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto doc = GetWordApp(true);
    TypeTaggedText(*doc, text);
    // A text without "<" holds no tag: it arrives whole (line breaks start paragraphs).
    if (!text.contains(u'<')) {
        // The raw text: the plain text would turn a no-break space into a space.
        QString typed = doc->Document().toRawText();
        QString want = text;
        want.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        typed.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        want.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        if (typed != want)
            std::abort();
    }
    return 0;
}
