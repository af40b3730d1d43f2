// Element operations other parts call before they are built here. Each reports that it is
// not available yet and answers with its failure value.
#include "records/image_fields.h"

#include "startup/event_report.h"

// Reports with the level "warning", while the other operations here use "log". The index, host and
// number are left unnamed because nothing reads them, so the image field keeps its value.
void StartScan(int16_t, FormHost&, int32_t)
{
    ReportEvent(QStringLiteral("Scanning into an image field is not available yet"),
                QStringLiteral("warning"));
}

#include "records/element_operations.h"

namespace {
// The text is read as Latin-1 up to its terminating zero, so it must not be null. Callers pass
// their own name as a literal: "StoreButtonKey" gives "StoreButtonKey is not available yet".
void ReportElementOperationMissing(const char* what)
{
    ReportEvent(QLatin1String(what) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

// Host and record come by reference but stay unchanged. With no return value, the log entry is the
// one sign that the click did nothing.
void StoreButtonMouseButton(FormHost&, RecordData&, int16_t, int, int, double, double)
{
    ReportElementOperationMissing("StoreButtonMouseButton");
}

void ButtonElementClick(FormHost&, RecordData&, int16_t)
{
    ReportElementOperationMissing("ButtonElementClick");
}

void StoreButtonKey(FormHost&, RecordData&, int16_t, int, int)
{
    ReportElementOperationMissing("StoreButtonKey");
}

void ButtonElementAction(FormHost&, RecordData&, int16_t, int, int)
{
    ReportElementOperationMissing("ButtonElementAction");
}

void UnderlineButtonElement(FormHost&, RecordData&, int16_t)
{
    ReportElementOperationMissing("UnderlineButtonElement");
}

void ClearButtonElementUnderline(FormHost&, RecordData&, int16_t)
{
    ReportElementOperationMissing("ClearButtonElementUnderline");
}

void ImageElementClick(int16_t, FormHost&, RecordData&)
{
    ReportElementOperationMissing("ImageElementClick");
}

void ImageElementKeyPress(int16_t, FormHost&, RecordData&, int)
{
    ReportElementOperationMissing("ImageElementKeyPress");
}

void ImageElementMouse(int16_t, FormHost&, RecordData&, int, int, double, double)
{
    ReportElementOperationMissing("ImageElementMouse");
}

void RunImageElementMenu(int16_t, FormHost&, RecordData&, const QString&)
{
    ReportElementOperationMissing("RunImageElementMenu");
}

// There is no once-only guard as in PollScanner, so a repeated event adds a log entry per call.
void MultiRecordElementMouseUp(FormHost&, RecordData&, int16_t, int, int, double, double)
{
    ReportElementOperationMissing("MultiRecordElementMouseUp");
}

void MultiRecordElementMouse(FormHost&, RecordData&, int16_t)
{
    ReportElementOperationMissing("MultiRecordElementMouse");
}

void MultiRecordElementEnter(FormHost&, RecordData&, int16_t, int)
{
    ReportElementOperationMissing("MultiRecordElementEnter");
}

void MultiRecordElementKey(FormHost&, RecordData&, int16_t, int, int)
{
    ReportElementOperationMissing("MultiRecordElementKey");
}

void MultiRecordElementOpen(FormHost&, RecordData&, int16_t, int)
{
    ReportElementOperationMissing("MultiRecordElementOpen");
}

void LinkChosenRecords(int16_t, FormHost&, RecordData&, int16_t)
{
    ReportElementOperationMissing("LinkChosenRecords");
}

void CreateLinkedRecord(int16_t, FormHost&, RecordData&, int16_t)
{
    ReportElementOperationMissing("CreateLinkedRecord");
}

// Only the element and the kind are named, because they go into the message. It is composed here
// and not in the shared helper so that the log tells which action was asked for: kind "open" on
// element 12 gives "RunElementAction (open 12) is not available yet".
void RunElementAction(int32_t element, FormHost&, RecordData&, const QString& kind, bool, const QString&)
{
    ReportEvent(QStringLiteral("RunElementAction (%1 %2) is not available yet").arg(kind).arg(element),
                QStringLiteral("log"));
}

// Neither the text box nor the host is touched, so no box is remembered as the active one.
void ActivateRTFBox(ui::RichTextBox&, FormHost&)
{
    ReportElementOperationMissing("ActivateRTFBox");
}

void RefreshRTFToolbar()
{
    ReportElementOperationMissing("RefreshRTFToolbar");
}

void RTFToolbarClick(const QString&, int)
{
    ReportElementOperationMissing("RTFToolbarClick");
}

void RTFColourButton(int, double)
{
    ReportElementOperationMissing("RTFColourButton");
}

void RTFFontNameChange()
{
    ReportElementOperationMissing("RTFFontNameChange");
}

void RTFFontSizeChange()
{
    ReportElementOperationMissing("RTFFontSizeChange");
}

void PollScanner()
{
    // Polled ten times a second from the window's load on: said once, not every tick.
    static bool reported = false;
    // The flag is a function static that no reset clears, so the message comes once in the life of
    // the process, even after the window is loaded again.
    if (!reported)
        ReportElementOperationMissing("PollScanner");
    reported = true;
}
