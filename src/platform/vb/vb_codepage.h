#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// Code pages. The ANSI code page (what the original's byte/text conversions used)
// is a setting, windows-1252 unless changed. windows-1252 is built in (its five
// unassigned bytes map to the C1 controls of the same value, as Windows does, so
// every byte round-trips); other code pages go through Qt's converters.
namespace vb {

QString AnsiCodePage();
// Returns false (and keeps the current one) when the name is not available.
bool SetAnsiCodePage(const QString& name);
void ResetCodePageState();  // back to windows-1252, for tests

bool IsCodePageAvailable(const QString& name);

// Decode/encode with a named code page ("windows-1252", "cp850", "UTF-8", ...).
// An unknown name falls back to the ANSI code page. Characters the code page
// lacks are written as '?'.
QString DecodeText(const QByteArray& bytes, const QString& codePage);
QByteArray EncodeText(const QString& text, const QString& codePage);

// With the ANSI code page.
QString FromAnsi(const QByteArray& bytes);
QByteArray ToAnsi(const QString& text);

// The byte of ch in the ANSI code page, or -1 when it has none (single-byte
// code pages only; a multi-byte result also gives -1).
int AnsiByteOf(QChar ch);

// The windows-1252 mapping itself.
QChar Windows1252ToChar(unsigned char byte);
int CharToWindows1252(QChar ch);  // -1 when not in the code page

// Decodes a byte stream piece by piece: a character split between two pieces
// comes out whole with the second.
class StreamDecoder {
public:
    explicit StreamDecoder(const QString& codePage);
    QString Decode(QByteArrayView bytes);

private:
    bool builtIn1252_ = false;
    QStringDecoder decoder_;
};

}  // namespace vb
