// The word-processor kinds of text outputs: one document of every record, left open in the
// desktop's word processor, or one ".doc" document saved per record.
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "exchange/text_output_kinds.h"
#include "exchange/text_output_write.h"
#include "exchange/word_document.h"
#include "startup/event_report.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFile>

namespace {

void Progress(int32_t i, int32_t count)
{
    StartupCalls().ShowProgress(QString::number(count > 0 ? 100 * i / count : 0), QString(), false);
}

void OneDocument(OutputJob& job)
{
    const auto doc = GetWordApp(GetPar(job.Tpl.Settings, QStringLiteral("wordcreate")) != QLatin1String("1"));
    TypeTaggedText(*doc, job.Fill(0, 0));
    for (int32_t i = 0; i < job.Count; ++i) {
        Progress(i, job.Count);
        TypeTaggedText(*doc, job.Fill(1, i));
    }
    TypeTaggedText(*doc, job.Fill(2, 0));
    // The document is left open, unsaved: the user saves it where they like.
    const QString path =
        GetTempFolder() + (job.Title.isEmpty() ? QStringLiteral("out") : job.Title) + QStringLiteral(".odt");
    if (!doc->SaveOdt(path)) {
        ReportEvent(GetText(7601, 1).replace(QStringLiteral("[*]"), path), QStringLiteral("error"));
        return;
    }
    if (!TextOutputCalls().OpenDocument(path))
        ReportEvent(GetText(7600, 1).replace(QStringLiteral("[*]"), path), QStringLiteral("warning"));
}

void DocumentPerRecord(OutputJob& job)
{
    for (int32_t i = 0; i < job.Count; ++i) {
        Progress(i, job.Count);
        const auto doc = GetWordApp(true);
        TypeTaggedText(*doc, job.Fill(1, i));
        const QString odt =
            GetTempFolder() + QStringLiteral("record") + QString::number(i + 1) + QStringLiteral(".odt");
        const QString target = job.Folder + job.Title + QString::number(i + 1) + QStringLiteral(".doc");
        // The converter says its own failure; a document that could not be written is said here.
        const bool written = doc->SaveOdt(odt);
        if (!written)
            ReportEvent(GetText(7601, 1).replace(QStringLiteral("[*]"), odt), QStringLiteral("error"));
        const bool saved = written && ConvertToDoc(odt, target);
        QFile::remove(odt);
        if (!saved)
            return;
    }
}

}  // namespace

void WriteDocumentOutput(OutputJob& job)
{
    if (TextOutputKindOf(job.Tpl.Kind).PerRecord)
        DocumentPerRecord(job);
    else
        OneDocument(job);
}
