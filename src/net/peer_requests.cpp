/*
 * Splits the text of peers' requests and notices at character 8 and checks it into plain
 * structures, and also holds the state of this copy's own requests. ParseActionRequest passes
 * known actions to ParseAction, while ParseChangeNotice handles its kinds itself. Both may return
 * with some fields filled after a check has failed, so Valid has to be looked at before anything
 * else is used. PeerRequestScope replaces the message-box hook for as long as it lives.
 */
#include "net/peer_requests.h"

#include "net/record_serial.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/message_box.h"

namespace {

const QChar kSep(8);

bool Whole(const QString& text, int32_t& value)
{
    return PeerNumber(text, value);
}

bool Flag(const QString& text)
{
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// Reads the numeric fields from..from + n - 1 into out.
bool Numbers(const QStringList& f, qsizetype from, int n, std::vector<int32_t>& out)
{
    for (int i = 0; i < n; ++i) {
        int32_t v = 0;
        // Past the end of the list value() gives an empty string, which PeerNumber refuses, so a
        // request with too few fields fails here instead of reading out of range.
        if (!Whole(f.value(from + i), v))
            return false;
        out.push_back(v);
    }
    return true;
}

// count record IDs from field from on: every one a positive number, no more than the fields.
bool Ids(const QStringList& f, qsizetype from, int32_t count, std::vector<int32_t>& out)
{
    // This check makes the indexing below valid. With six fields and from 4, a count of 2 passes
    // (4 + 2 = 6) and a count of 3 is refused.
    if (count < 0 || count > kPeerMaxIds || from + count > f.size())
        return false;
    for (int32_t k = 0; k < count; ++k) {
        int32_t id = 0;
        if (!Whole(f[from + k], id) || id < 1)
            return false;
        out.push_back(id);
    }
    return true;
}

bool ParseAction(const QStringList& f, ActionRequest& r)
{
    const QString& name = r.Name;
    if (name == QLatin1String("new_record")) {
        if (f.size() < 4 || !Numbers(f, 1, 2, r.Numbers))
            return false;
        r.NoShow = Flag(f[3]);
        // The text is the last argument and may hold character 8 itself, so the remaining fields
        // are joined again. With exactly four fields it is empty.
        r.Text = f.mid(4).join(kSep);
        return r.Text.size() <= kPeerMaxText;
    }
    if (name == QLatin1String("clone_recs")) {
        if (f.size() < 5 || !Numbers(f, 1, 2, r.Numbers))
            return false;
        r.NoShow = Flag(f[3]);
        r.SecondFlag = Flag(f[4]);
        return Ids(f, 5, r.Numbers[0], r.Ids);
    }
    // The order matters: Numbers[0], the count of IDs, exists once Numbers has succeeded.
    if (name == QLatin1String("move_recs"))
        return Numbers(f, 1, 3, r.Numbers) && Ids(f, 4, r.Numbers[0], r.Ids);
    // Here the folder comes first and the count second, unlike the copy and move requests, so the
    // count is Numbers[1].
    if (name == QLatin1String("del_recs"))
        return Numbers(f, 1, 2, r.Numbers) && Ids(f, 3, r.Numbers[1], r.Ids);
    if (name == QLatin1String("new_root")) {
        if (f.size() < 4 || !Numbers(f, 1, 2, r.Numbers))
            return false;
        r.Text = f.mid(3).join(kSep);
        return r.Text.size() <= kPeerMaxName;
    }
    if (name == QLatin1String("move_root"))
        return Numbers(f, 1, 3, r.Numbers);
    return false;
}

}  // namespace

bool PeerNumber(const QString& text, int32_t& value)
{
    // Eleven characters is the length of "-2147483648". A shorter text can still be too large,
    // such as "2147483648", and toInt then reports failure. An over-long or empty text leaves
    // value untouched.
    if (text.isEmpty() || text.size() > 11)
        return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

ActionRequest ParseActionRequest(const QString& actionText)
{
    ActionRequest r;
    const QStringList f = actionText.split(kSep);
    r.Name = f.value(0);
    static const QStringList known = {QStringLiteral("new_record"), QStringLiteral("clone_recs"),
                                      QStringLiteral("move_recs"),  QStringLiteral("del_recs"),
                                      QStringLiteral("new_root"),   QStringLiteral("move_root")};
    r.Known = known.contains(r.Name);
    // An action this copy does not know is answered as done, with nothing done.
    r.Valid = !r.Known || ParseAction(f, r);
    return r;
}

ChangeNotice ParseChangeNotice(const QString& body)
{
    ChangeNotice n;
    n.Fields = body.split(kSep);
    const QStringList& f = n.Fields;
    n.Kind = f.value(0);
    const QString& kind = n.Kind;
    if (kind == QLatin1String("rec_change_begin")) {
        if (f.size() < 2)
            return n;
        const QStringList items = f[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (items.isEmpty() || items.size() > kPeerMaxIds)
            return n;
        for (qsizetype i = 0; i < items.size(); ++i) {
            int32_t id = 0;
            if (!Whole(items[i], id))
                return n;
            // A negative last item is the request number: "12 15 -7" gives the IDs 12 and 15 and
            // request 7, while "12 15" leaves the request number 0.
            if (i == items.size() - 1 && id < 0)
                n.RequestNumber = -id;
            else
                n.Ids.push_back(id);
        }
        n.Valid = true;
        return n;
    }
    if (kind == QLatin1String("rec_changed")) {
        if (f.size() < 4 || !Whole(f[1], n.ID))
            return n;
        // The record's text form may hold character 8 itself: it is taken by position.
        const QString text = body.mid(f[0].size() + f[1].size() + f[2].size() + 3);
        // With "rec_changed", "42" and a third field of one character the text starts at 11 + 2 +
        // 1 + 3 = 17, the 3 being the separators. The ID inside the record must equal the one in
        // the notice, so that a notice for one record cannot carry another.
        n.Valid = netTextToRecord(n.Record, text) && n.Record.ID == n.ID && n.ID > 0;
        return n;
    }
    if (kind == QLatin1String("rec_free") || kind == QLatin1String("file_changed")) {
        n.Valid = f.size() >= 2 && Whole(f[1], n.ID) && n.ID > 0;
        return n;
    }
    if (kind == QLatin1String("root_changed")) {
        int32_t colour = 0;
        // The last part may hold separators, hence at least six fields and a limit on the whole
        // body. The colour is parsed just to check it; its text stays in Fields.
        n.Valid = f.size() >= 6 && Whole(f[1], n.ID) && n.ID > 0 && f[2].size() <= kPeerMaxName &&
                  Whole(f[3], colour) && f[4].size() <= kPeerMaxName && body.size() <= kPeerMaxText;
        return n;
    }
    if (kind == QLatin1String("new_pass")) {
        // The count is exact because a separator inside a password would shift the fields after
        // it.
        n.Valid = f.size() == 5 && Whole(f[1], n.ID) && Whole(f[4], n.RequestNumber) && n.RequestNumber > 0 &&
                  f[3].size() <= kPeerMaxName;
        n.OldPassword = f.value(2);
        n.NewPassword = f.value(3);
        return n;
    }
    if (kind == QLatin1String("msg")) {
        n.Valid = f.size() >= 4 && body.size() <= kPeerMaxText;
        return n;
    }
    if (kind == QLatin1String("stat")) {
        // The saved variable's own receiver checks its name and size.
        n.Valid = f.size() >= 3;
        return n;
    }
    return n;
}

SharedWorkState& SharedWork()
{
    static SharedWorkState state;
    return state;
}

void ResetSharedWork()
{
    // The request numbers go on counting, so that a late answer never meets a new request.
    SharedWorkState& s = SharedWork();
    // Saved before the whole state is replaced and put back after it: with the counter at 7, the
    // next request is still 8.
    const int32_t actions = s.ActionRequestSeq;
    const int32_t locks = s.LockRequestSeq;
    s = SharedWorkState();
    s.ActionRequestSeq = actions;
    s.LockRequestSeq = locks;
    // -1 marks the buffer as holding no record.
    s.NetRecordBuffer.ID = -1;
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetSharedWork)

PeerRequestScope::PeerRequestScope() : saved_(MessageBoxes().Show)
{
    // The hook captures this object, so it must be taken out before the object dies; the
    // destructor does that. Nested scopes have to end in reverse order, since each puts back the
    // hook it found.
    MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
        if (first_.isEmpty())
            first_ = text;
        ReportEvent(QStringLiteral("A peer's request met a message: ") + text.left(200),
                    QStringLiteral("warning"), true);
        // The low four bits of a style name its buttons and the higher ones the icon and the like:
        // in the usual numbering 36 is Yes/No (4) with a question icon (32), and 36 & 15 gives 4.
        switch (style & 15) {
        case kMsgYesNo:
            return static_cast<int32_t>(kMsgNo);
        case kMsgOkCancel:
        case kMsgYesNoCancel:
        case kMsgRetryCancel:
            return static_cast<int32_t>(kMsgCancel);
        case kMsgAbortRetryIgnore:
            return static_cast<int32_t>(kMsgAbort);
        default:
            return static_cast<int32_t>(kMsgOk);
        }
    };
}

PeerRequestScope::~PeerRequestScope()
{
    MessageBoxes().Show = saved_;
}
