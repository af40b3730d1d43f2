/*
 * Opens a file under the caller's number and turns a VbError into a message and a false result.
 */
#include "startup/open_text_file.h"

#include "platform/vb/vb_error.h"
#include "platform/vb/vb_file.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

bool OpenTextFile(const QString& path, bool forReading, int fileNumber, const QString& callerTag)
{
    try {
        vb::Open(path, forReading ? vb::OpenMode::Input : vb::OpenMode::Output, fileNumber);
        return true;
    } catch (const vb::VbError& e) {
        // The text shows the path, the forReading flag, the caller's tag and the error number. The
        // box is unforced, so "nomessages" can silence it; the result is false either way.
        ShowMessage(GetText(758, 0) + QStringLiteral("\r\n\r\n") + path + QStringLiteral(" : ") +
                        (forReading ? QStringLiteral("True") : QStringLiteral("False")) +
                        QStringLiteral(" : ") + callerTag + QStringLiteral(" : ") +
                        QString::number(e.Number()),
                    kMsgCritical, QString(), false);
        return false;
    }
}
