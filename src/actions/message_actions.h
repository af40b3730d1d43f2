#pragma once
// The message, sound and program actions' reach outside the program: the sound device and
// the desktop's opener and program start. Both default to the real ones (Qt Multimedia,
// QDesktopServices, QProcess); a test replaces them and a reset brings the real ones back.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

struct SoundDeviceHooks {
    // Opens the file on the device; false when it cannot be played.
    std::function<bool(const QString& path)> Open;
    std::function<void()> Play;
    std::function<void()> Stop;
    std::function<void()> Pause;
    std::function<void()> Resume;
    std::function<void()> Close;
    // 0 silent .. 1000 full, as the device's command strings give it.
    std::function<void(int volume)> SetVolume;
};
SoundDeviceHooks& SoundDevice();
void ResetSoundDevice();

// Closes the device when the sound action left it open (a database that closes).
void CloseSoundDeviceIfOpen();

struct DesktopLaunchHooks {
    // A document, folder or address handed to the desktop's opener as one argument.
    std::function<bool(const QUrl& url)> OpenUrl;
    // A program started on its own with its arguments, never through a shell.
    std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;
};
DesktopLaunchHooks& DesktopLaunch();
void ResetDesktopLaunch();

// A parameter text split into arguments as a command line splits it (blanks part them,
// double quotes group), each then given to fill: a placeholder's brackets hold together and
// its value stays within its argument, whatever blanks or quotes it holds. An argument that
// fills to nothing goes, as an empty pair of quotes does.
QStringList SplitArguments(const QString& parameters, const std::function<QString(const QString&)>& fill);
// What "execute" starts for a target: a program (found as an executable file, or by name on
// the search path) with the arguments; any other file, folder or address goes to the opener.
void OpenWithDesktop(const QString& target, const QStringList& arguments);

// The date and time written into backup names, without leading zeros: "2024-7-5", "9_5".
QString BackupDateSuffix();
QString BackupTimeSuffix();
