// The mail kinds of text outputs: 7 sends a mail per record, 8 one mail for all records, with
// the files of the template's file set and of the "<FILE=" tags of the texts attached.
#include "exchange/text_output_mail.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "data/file_sets.h"
#include "data/template_fill.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "engine/records/stored_files.h"
#include "exchange/text_output_kinds.h"
#include "net/mail_send.h"
#include "platform/storage/storage_library.h"
#include "startup/debug_panel.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <initializer_list>

namespace {

void Progress(int percent)
{
    StartupCalls().ShowProgress(QString::number(percent), QString(), false);
}

}  // namespace

// Works on the template's own settings, so the older entries are converted for the first record
// and later records find the file set already there. If nothing could be converted, an empty file
// set is stored and the next call tries again.
void ConvertMailAttachSettings(QString& settings)
{
    if (!GetPar(settings, QStringLiteral("fileset")).isEmpty())
        return;
    QStringList lines;
    for (const QString& line :
         GetPar(settings, QStringLiteral("mail_add_files")).split(QStringLiteral("\r\n"))) {
        if (line.isEmpty())
            continue;
        // A line holding '>' is not converted: the user is shown the part before the sign, and the
        // other lines still go into the file set.
        if (!line.contains(u'>')) {
            lines << FileSetLine(QStringLiteral("file"), line, QStringLiteral("*"));
            continue;
        }
        ShowMessage(GetText(2246, 3).replace(QStringLiteral("[*]"), line.section(u'>', 0, 0).trimmed()),
                    kMsgExclamation);
    }
    if (ValD(GetPar(settings, QStringLiteral("mail_add_rec_att"))) != 0)
        lines << FileSetLine(QStringLiteral("current_rec"), QString(), QStringLiteral("*"));
    SetPar(settings, QStringLiteral("fileset"), lines.join(QStringLiteral("\r\n")));
}

// Each pass cuts one tag out of the text before deciding whether its file can be attached, so the
// loop ends and a refused or missing file leaves no tag in the mail. A tag without its closing '>'
// ends the search and stays in the text with all that follows it.
QString ExtractFileTags(const QString& text, QStringList& list, const QString& folder)
{
    QString out = text;
    int tags = 0;
    for (;;) {
        const qsizetype open = out.indexOf(QLatin1String("<FILE="));
        if (open < 0)
            break;
        const qsizetype close = out.indexOf(u'>', open);
        if (close < 0)
            break;
        // The opening marker is 6 characters long. In 'a<FILE=x>b' open is 1 and close is 8, so
        // the value is the 1 character at 7, and removing 8 characters from 1 leaves 'ab'.
        const QString value = out.mid(open + 6, close - open - 6);
        out.remove(open, close - open + 1);
        // Tags past the limit are still cut out but attach nothing. The warning comes at the 257th
        // alone, so a text with 300 tags gives one message.
        if (++tags > kMaxFileTags) {
            if (tags == kMaxFileTags + 1)
                ReportEvent(GetText(7602, 0).replace(QStringLiteral("[*]"), QString::number(kMaxFileTags)),
                            QStringLiteral("warning"));
            continue;
        }
        const int32_t id = static_cast<int32_t>(GetParLong(value, QStringLiteral("file_id")));
        if (id <= 0 || !IsFileEl(id))
            continue;
        const QString name = GetFileName(GetPar(value, QStringLiteral("file_addedfrom")));
        QDir().mkpath(folder);
        // Two stored files of one name both go out: the second gets a free name.
        const QString path = MakeFreeFileName(folder + QStringLiteral("att_") + name);
        if (ffInFile(id, path))
            AppendFilePath(list, path, kMaxFileTags);
        else  // the mail goes without it: the user learns which file is missing
            ReportEvent(GetText(523, 0).replace(QStringLiteral("[*]"), path), QStringLiteral("warning"));
    }
    return out;
}

void AttachFileset(RecordData& record, QString& settings, QStringList& list, const ActionContext* context,
                   const QString& folder, int limit)
{
    ConvertMailAttachSettings(settings);
    CollectMailAttachments(GetPar(settings, QStringLiteral("fileset")), record, list, context, folder, limit);
}

bool ConnectMailService(QString& settings, RecordData&, const ActionContext* context, bool testOnly)
{
    bool result = true;
    const double via = ValD(GetPar(settings, QStringLiteral("mail_send_via")));
    // Applies to a connection test as well: with mailing off no server is contacted and no mail is
    // prepared.
    if (DebugPanel().NoMailing) {
        if (EventHooks().AddLine)
            EventHooks().AddLine(QStringLiteral("Mailing is off. Cancel"), QStringLiteral("debug"));
        return false;
    }
    // Other values open no connection here: a test then answers true at once, and a real run
    // depends on MailPrepare alone.
    if (via == 2) {
        // A record's text never chooses the server or the login the password goes to, and the
        // password is taken as stored (sealed, or a keyring reference), never filled.
        const QString server =
            FillTemplateVariables(GetPar(settings, QStringLiteral("smtp_server")), context);
        const QString login = FillTemplateVariables(GetPar(settings, QStringLiteral("smtp_login")), context);
        const QString pass = GetPar(settings, QStringLiteral("smtp_password"));
        const bool needLogin = GetPar(settings, QStringLiteral("smtp_need_login")) == u"1";
        // The test waits for the server without holding the windows up.
        result = testOnly ? smtpTestConnect(server, login, pass, needLogin, SmtpTestTimeoutMs())
                          : smtpConnect(server, login, pass, needLogin);
        // The mails still go to the mail service, which keeps each in the failed-mail queue.
        if (!result && !testOnly)
            result = true;
    }
    // A test stops before the mail service is prepared. In a real run a failed SMTP connect has
    // been turned into true above, so preparation still happens and its answer is the one
    // returned.
    if (!testOnly && result)
        result = MailPrepare(settings);
    if (!result)
        ReportEvent(QStringLiteral("Connecting to mail service - failed"), QStringLiteral("Error"));
    return result;
}

namespace {

// A header value with a line break would let a record's text add headers of its own.
bool HeadersSafe(const OutputJob& job, int32_t i, const std::initializer_list<const QString*>& headers)
{
    // The check stops at the first bad value, so a mail gives at most one report. The index i
    // serves only to name the record in it.
    for (const QString* h : headers)
        if (HasLineBreak(*h)) {
            const RecordData& r = job.Records[static_cast<size_t>(i)];
            ReportEvent(GetText(7602, 1).replace(QStringLiteral("[*]"), QString::number(r.ID)),
                        QStringLiteral("error"));
            return false;
        }
    return true;
}

void MailPerRecord(OutputJob& job)
{
    QString& settings = job.Tpl.Settings;
    for (int32_t i = 0; i < job.Count; ++i) {
        // Sending moves the display from 30 to below 90: with 3 records the steps are 30, 50 and
        // 70. Multiplying before dividing keeps the integer division from giving 0 each time.
        Progress(30 + 60 * i / job.Count);
        RecordData& record = job.Records[static_cast<size_t>(i)];
        const QString folder = MailFolder();
        QStringList atts;
        const QString body = ExtractFileTags(job.Fill(3, i), atts, folder);
        AttachFileset(record, settings, atts, job.Context, folder, kMaxMailPaths);
        const QString to = job.Fill(0, i);
        const QString name = job.Fill(1, i);
        const QString subj = job.Fill(2, i);
        const QString from = GetParTemplate(settings, QStringLiteral("smtp_from"), record, job.Context);
        const QString bcc = GetParTemplate(settings, QStringLiteral("mail_bcc"), record, job.Context);
        // Only this record's mail is dropped; the loop goes on with the next record.
        if (!HeadersSafe(job, i, {&to, &name, &subj, &from, &bcc}))
            continue;
        MailSend(settings, to, name, subj, body, atts, from, bcc);
    }
}

// Area 3 opens the body, area 4 repeats for each record and area 5 closes it. Address, name,
// subject, sender and blind copy come from the first record alone. With no records, the blank one
// that OutputRun::Run puts in place is used, and a mail with just areas 3 and 5 is still handed to
// MailSend.
void OneMailForAll(OutputJob& job)
{
    QString& settings = job.Tpl.Settings;
    QString part;
    QStringList combined;
    const QString folder = MailFolder();
    for (int32_t i = 0; i < job.Count; ++i) {
        Progress(30 + 60 * i / job.Count);
        // A fresh list per record lets kMaxMailPaths apply to one record at a time; the total is
        // held by kMaxCombinedPaths when the paths are merged.
        QStringList atts;
        part += ExtractFileTags(job.Fill(4, i), atts, folder);
        AttachFileset(job.Records[static_cast<size_t>(i)], settings, atts, job.Context, folder,
                      kMaxMailPaths);
        for (const QString& a : atts)
            AppendFilePath(combined, a, kMaxCombinedPaths);
    }
    RecordData& first = job.Records[0];
    const QString to = job.Fill(0, 0);
    const QString name = job.Fill(1, 0);
    const QString subj = job.Fill(2, 0);
    QStringList headAtts;
    const QString body = ExtractFileTags(job.Fill(3, 0), headAtts, folder) + part +
                         ExtractFileTags(job.Fill(5, 0), headAtts, folder);
    for (const QString& a : headAtts)
        AppendFilePath(combined, a, kMaxCombinedPaths);
    const QString from = GetParTemplate(settings, QStringLiteral("smtp_from"), first, job.Context);
    const QString bcc = GetParTemplate(settings, QStringLiteral("mail_bcc"), first, job.Context);
    if (!HeadersSafe(job, 0, {&to, &name, &subj, &from, &bcc}))
        return;
    MailSend(settings, to, name, subj, body, combined, from, bcc);
}

}  // namespace

void WriteMailOutput(OutputJob& job)
{
    Progress(10);
    // A refused connection ends the output before any mail text is filled, and MailEnd is then not
    // called. Otherwise MailEnd runs once after the last mail, also when some were dropped for
    // their headers.
    if (!ConnectMailService(job.Tpl.Settings, job.Records[0], job.Context, false))
        return;
    if (TextOutputKindOf(job.Tpl.Kind).PerRecord)
        MailPerRecord(job);
    else
        OneMailForAll(job);
    MailEnd(job.Tpl.Settings);
}
