#pragma once
// The main window's review-pause panel, which holds a script until the user answers it, and
// the file drag that a press on the bare window starts.
#include <QString>
#include <QStringList>

class MainForm;
class QEventLoop;

struct ReviewPauseState {
    QEventLoop* Loop = nullptr;  // the innermost pause waiting
};
ReviewPauseState& ReviewPauseModule();
void ResetReviewPause();

void LayOutSmallPanels(MainForm& w);
void WireSmallPanels(MainForm& w);

// Shows the text on the panel and waits, while the program goes on, for OK ("0") or
// "Not OK" ("1"); empty when the database closed or the window went first.
QString ReviewPause(const QString& text);
void ReviewPauseButtClick(int index);
void ReviewPausePicMouseDown(int button, int shift, double x, double y);
void ReviewPausePicMouseMove(int button, int shift, double x, double y);

// The two files of the program folder that the drag out of the window carries.
QStringList DraggedProgramFiles();
