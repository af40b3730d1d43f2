#pragma once
// mErrHandlerForm: the error that reached the central handler, its report, and the choice
// to send the report, to ignore the error or to close the program.
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

#include <QByteArray>
#include <QString>

#include <functional>

class ErrHandlerForm : public ui::Window {
public:
    ErrHandlerForm();

    ui::Label Label1{this, "Label1"};
    ui::TextBox ErrText{this, "ErrText"};
    ui::Label Label2{this, "Label2"};
    ui::TextBox LogText{this, "LogText"};
    ui::Label Label3{this, "Label3"};
    ui::CommandButton MoreButt{this, "MoreButt"};
    ui::CommandButton SendButt{this, "SendButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::Frame SubmitFrame{this, "SubmitFrame"};
    ui::Label SubmitLab{&SubmitFrame, "SubmitLab"};

    void Init(const QString& errorText, const QString& report);
    void SendErrorReport();

protected:
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
};

ErrHandlerForm& ErrHandlerWindow();

// Posts the body to the address and waits for the reply; false when none came. Tests
// replace it; by default it is an HTTPS POST that waits at most 30 seconds.
using ReportPoster = std::function<bool(const QString& address, const QByteArray& body, QString& reply)>;
ReportPoster& ErrorReportPoster();
void ResetErrorReportPoster();

// Shows the window modally for the error; true when the user chose to ignore it.
bool ShowErrorWindow(const QString& errorText, const QString& report);
