#pragma once
// The two ways a script reaches code outside the action language: a function of a shared
// library, and a piece of VBScript run in the bridge's restricted subset.
#include <QString>

struct ActionContext;
struct RecordData;

// Calls function of the library (a bare name found in the plug-in folders) with two argument
// texts; the text it answers, or the empty text when the call could not be made.
QString CallDllFunction(const QString& library, const QString& function, const QString& argument1,
                        const QString& argument2);
// Runs the code with the script's variables and record; what it computes comes back through
// the variables. Always the empty text.
QString RunVBScript(const QString& code, ActionContext& context, RecordData& record);
// The engine of the bridge goes with the open database: its globals, Functions and Subs stay
// from run to run until the database closes or another opens.
void InstallVBScriptBridge();
