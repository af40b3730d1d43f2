/*
 * Wraps small system services, from the mail character set to free disk space. SendCopyData
 * converts its text to ANSI bytes, has CopyDataFrame pack them and writes the frame to a local
 * socket. Free space is asked through one global function object that FreeSpaceQuery hands out by
 * reference, so an assignment to it holds for the whole process until ResetFreeSpaceQuery.
 */
#include "common/system_helpers.h"

#include "common/local_socket.h"
#include "platform/vb/vb_codepage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>

QString GetDefaultCharset()
{
    const QString page = vb::AnsiCodePage().toLower();
    if (page == QLatin1String("windows-1251") || page == QLatin1String("1251") ||
        page == QLatin1String("cp1251"))
        return QStringLiteral("WINDOWS-1251");
    return QStringLiteral("ISO-8859-1");
}

bool IsThemed()
{
    return false;
}

uint32_t ThemedBackColor()
{
    return IsThemed() ? 0x00FFFFFFu : 0x8000000Fu;
}

QByteArray CopyDataFrame(int32_t number, const QByteArray& bytes)
{
    QByteArray frame(12, '\0');
    qToLittleEndian<qint32>(static_cast<qint32>(QCoreApplication::applicationPid()), frame.data());
    qToLittleEndian<qint32>(number, frame.data() + 4);
    // The size includes the closing zero: three text bytes give 4 here and a frame of 16 bytes.
    qToLittleEndian<qint32>(static_cast<qint32>(bytes.size() + 1), frame.data() + 8);
    return frame + bytes + QByteArray(1, '\0');
}

void SendCopyData(const QString& target, int32_t number, const QString& text)
{
    if (target.isEmpty())
        return;
    LocalConnection socket = LocalConnection::Connect(LocalSocketPath(target), 500);
    if (socket.Valid())
        socket.WriteAll(CopyDataFrame(number, vb::ToAnsi(text)), 2000);
}

QString LastDllErrorText(int code)
{
    const char* text = std::strerror(code);
    if (!text || !*text)
        return QString();
    return QStringLiteral("Error Number: ") + QString::number(code) +
           QStringLiteral("\r\nError Description: ") + QString::fromLocal8Bit(text);
}

QString LastDllErrorText()
{
    // Later calls may change errno, so ask directly after the one that failed.
    return LastDllErrorText(errno);
}

namespace {

std::optional<int64_t> SystemFreeSpace(const QString& path)
{
    // The folder is asked, so path may name a file that does not exist yet.
    QStorageInfo info(QFileInfo(path).absolutePath());
    if (!info.isValid() || !info.isReady())
        return std::nullopt;
    return info.bytesAvailable();
}

std::function<std::optional<int64_t>(const QString&)> g_freeSpace = SystemFreeSpace;

}  // namespace

std::function<std::optional<int64_t>(const QString&)>& FreeSpaceQuery()
{
    return g_freeSpace;
}
void ResetFreeSpaceQuery()
{
    g_freeSpace = SystemFreeSpace;
}
