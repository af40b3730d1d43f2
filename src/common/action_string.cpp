#include "common/action_string.h"

#include <QStringList>

namespace {
const QChar kSep(8);
}

ActionCall ParseActionStr(const QString& text)
{
    ActionCall call;
    if (text.size() < 6 || !text.startsWith(QString(kSep) + QStringLiteral("ACT")))
        return call;
    const QStringList f = text.split(kSep);
    call.Code = f[1].mid(3);
    for (int i = 0; i < 5 && i + 2 < f.size(); ++i)
        call.Params[static_cast<size_t>(i)] = f[i + 2];
    // A last parameter that held character 8 itself keeps its whole text.
    for (int i = 7; i < f.size(); ++i)
        call.Params[4] += kSep + f[i];
    // Older strings named the records to move by word.
    if (call.Code == QLatin1String("moverec")) {
        QString& which = call.Params[1];
        if (which == QLatin1String("cur"))
            which = QStringLiteral("1");
        else if (which.isEmpty() || which == QLatin1String("sel"))
            which = QStringLiteral("3");
    }
    return call;
}

QString BuildActionStr(const ActionCall& action)
{
    QString s = QString(kSep) + QStringLiteral("ACT") + action.Code;
    for (const QString& p : action.Params)
        s += kSep + p;
    return s;
}

QString VarRef(const QString& name)
{
    return QStringLiteral("[$") + name + QLatin1Char(']');
}

QString ActionStrFromCode(const QString& code)
{
    ActionCall call;
    call.Code = code;
    return BuildActionStr(call);
}
