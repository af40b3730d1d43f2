#pragma once
// Writes first-version database files in the byte layout that the reader's header gives, for
// the tests and the fuzz seeds: no file of the first version exists to take them from.
#include "common/md5.h"
#include "platform/vb/vb_codepage.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct OldElementSpec {
    QString Name;
    QString Text;        // a label's tip, a combo's items
    int16_t Number = 0;  // a text's value type, a button's action
};

struct OldFormSpec {
    QString Name;
    QString Icon;
    // Elements by kind 0 to 6; a kind without elements is written as an empty group (U = -1).
    std::array<std::vector<OldElementSpec>, 7> Kinds;
};

struct OldRecordSpec {
    int16_t Form = 0;
    int16_t Folder = 0;
    // Values by kind, written for the kinds 0, 2, 3, 4, 5, 6: texts, a combo's line as a number
    // and a flag as "1" or "".
    std::array<std::vector<QString>, 7> Values;
};

struct OldFolderSpec {
    QString Name;
    int16_t Parent = -1;
    QString Icon;
};

class OldFileWriter {
public:
    QByteArray Bytes;

    void I2(int v)
    {
        const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
        Bytes.append(static_cast<char>(u & 0xff));
        Bytes.append(static_cast<char>(u >> 8));
    }
    void I4(int32_t v)
    {
        const auto u = static_cast<uint32_t>(v);
        for (int s = 0; s < 32; s += 8)
            Bytes.append(static_cast<char>((u >> s) & 0xff));
    }
    void Flag(bool v) { I2(v ? -1 : 0); }
    void Text(const QString& text)
    {
        const QByteArray bytes = vb::ToAnsi(text);
        I4(static_cast<int32_t>(bytes.size()));
        Bytes.append(bytes);
    }
    void Font(const QString& name = QStringLiteral("Arial"), int size = 10)
    {
        Text(name);
        Flag(false);
        Flag(false);
        I2(size);
    }

    void Element(int32_t version, int kind, const OldElementSpec& e)
    {
        I2(300);
        I2(1500);
        I2(100);
        I2(200);
        Text(e.Name);
        I2(2);
        I4(0);
        I4(0xffffff);
        Flag(false);
        I2(0);
        if (version > 12) {
            I4(0);
            Flag(false);
            I2(0);
        }
        Font();
        switch (kind) {
        case 0:
        case 5:
            I2(0);
            I2(0);
            break;
        case 1:
        case 4:
            Text(e.Text);
            break;
        case 2:
            I2(0);
            I2(e.Number);
            break;
        case 3:
            I2(e.Number);
            break;
        default:
            I2(0);
            break;
        }
    }

    void Form(int32_t version, const OldFormSpec& f)
    {
        I2(0);
        I4(0xc0c0c0);
        I2(1);
        I2(4000);
        Text(f.Icon);
        Text(f.Name);
        I2(6000);
        I4(0);
        I4(0);
        I2(1);
        if (version > 12)
            I2(0);
        for (int kind = 0; kind < 7; ++kind) {
            const auto& list = f.Kinds[static_cast<size_t>(kind)];
            if (list.empty()) {
                I2(-1);
                continue;
            }
            I2(static_cast<int>(list.size()));
            for (const OldElementSpec& e : list)
                Element(version, kind, e);
            // The last record of a group is read and dropped.
            Element(version, kind, OldElementSpec{QStringLiteral("dropped"), {}, 0});
        }
    }

    void Record(const OldRecordSpec& r)
    {
        I2(r.Form);
        I2(r.Folder);
        for (const int kind : {0, 2, 3, 4, 5, 6}) {
            for (const QString& v : r.Values[static_cast<size_t>(kind)]) {
                if (kind == 4)
                    I2(v.toInt());
                else if (kind == 5)
                    Flag(v == QLatin1String("1"));
                else
                    Text(v);
            }
        }
    }
};

inline QByteArray WriteOldFile(int32_t version, const QString& password,
                               const std::vector<OldFormSpec>& forms,
                               const std::vector<OldRecordSpec>& records,
                               const std::vector<OldFolderSpec>& folders)
{
    OldFileWriter w;
    w.I4(version);
    if (version == 12 || version == 22)
        w.Bytes.append(QByteArray::fromHex(MD5String(password).toLatin1()));
    w.I2(static_cast<int>(forms.size()));
    for (const OldFormSpec& f : forms)
        w.Form(version, f);
    w.I2(0);
    w.I2(0);
    w.I2(0);
    w.Font();
    w.I2(static_cast<int>(records.size()));
    w.I2(static_cast<int>(folders.size()));
    for (const OldRecordSpec& r : records)
        w.Record(r);
    for (const OldFolderSpec& f : folders) {
        w.Text(f.Name);
        w.I2(f.Parent);
        w.Text(f.Icon);
        w.I2(0);
    }
    return w.Bytes;
}
