#pragma once
// The update server's answer: "***ZYM_UPDATE***" at its first character, then fields
// separated by "***": format version (1), latest build, a value for the newer-build text,
// notes and the download page. Read through a pure function, since the bytes come from outside.
#include <QByteArray>
#include <QString>

// Answers are short; the fetch stops here and a longer one counts as damaged.
inline constexpr int kUpdateAnswerMaxBytes = 64 * 1024;

enum class UpdateAnswerKind { NoAnswer, Damaged, SameBuild, NewerBuild };

struct UpdateAnswer {
    UpdateAnswerKind Kind = UpdateAnswerKind::NoAnswer;
    QString Latest;
    QString Value;
    QString Notes;
    QString Page;
};

// Any build text other than the running one counts as newer. A download page that is no
// https address makes the answer damaged: the program hands only https pages to the browser.
UpdateAnswer ParseUpdateAnswer(const QByteArray& bytes, const QString& runningBuild);
// True for an https address with a host.
bool IsHttpsAddress(const QString& address);
