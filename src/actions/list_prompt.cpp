#include "actions/list_prompt.h"

#include "actions/arm_window_calls.h"

#include <QStringList>

QString PromptFromList(const QString& caption, const QString& items, const QString& mode)
{
    if (items.isEmpty())
        return QString();
    QStringList lines = items.split(QStringLiteral("\r\n"));
    if (lines.size() > kMaxListPromptLines)
        lines = lines.mid(0, kMaxListPromptLines);
    QStringList values;
    QStringList captions;
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("->"))) {
            const QStringList parts = line.split(QStringLiteral("->"));
            values << parts[0];
            captions << parts[1];
        } else {
            values << line;
            captions << line;
        }
    }
    const QStringList head = caption.split(QStringLiteral("\r\n"));
    const QString title = head.value(0);
    const QString caption2 = head.size() > 1 ? head[1] : QString();
    const int32_t chosen =
        ArmWindowCalls().ChooseListItem(title, caption2, captions, mode.left(3) == QLatin1String("pop"));
    return chosen >= 0 && chosen < values.size() ? values[chosen] : QString();
}
