#pragma once
// What a peer asks of this copy: the record and folder operations a client hands to the server
// (DBAC) and the change notices (DBCH), read from their bodies without touching anything, so
// that every field is checked before a handler acts on it. Also the state of the requests this
// copy waits for, and the scope in which the server runs a peer's request.
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// A whole number as a peer writes one: digits with an optional minus, within 32 bits.
bool PeerNumber(const QString& text, int32_t& value);

// A client's request, read from the action text of a DBAC body (the request number split off).
struct ActionRequest {
    bool Valid = false;  // false: damaged, refused whole
    bool Known = false;  // an action this copy carries out
    QString Name;
    std::vector<int32_t> Numbers;  // the numeric fields before the IDs, in their order
    std::vector<int32_t> Ids;      // the record IDs, as many as the count says
    bool NoShow = false;           // "new_record" and "clone_recs"
    bool SecondFlag = false;       // "clone_recs": the linked records too
    QString Text;                  // "new_record": the text argument; "new_root": the name
};
ActionRequest ParseActionRequest(const QString& actionText);

// A change notice, read from a DBCH body.
struct ChangeNotice {
    bool Valid = false;
    QString Kind;
    QStringList Fields;         // the body split at character 8
    int32_t ID = 0;             // the record, folder or stored file; new_pass: the user index
    std::vector<int32_t> Ids;   // rec_change_begin: the IDs, the request number taken off
    int32_t RequestNumber = 0;  // rec_change_begin and new_pass; 0 when none
    RecordData Record;          // rec_changed: the record its text form gives
    QString OldPassword, NewPassword;
};
ChangeNotice ParseChangeNotice(const QString& body);

// The longest name, text or value a peer's request may carry, and the most IDs in one.
inline constexpr int kPeerMaxText = 1000000;
inline constexpr int kPeerMaxName = 1000;
inline constexpr int kPeerMaxIds = 100000;

// This copy's requests and the state they leave.
struct SharedWorkState {
    int32_t ActionRequestSeq = 0;  // never reset while the program runs
    int16_t ActionRequestDepth = 0;
    RecordData NetRecordBuffer;
    int32_t LockRequestSeq = 0;
    bool NetBlocked = false;
};
SharedWorkState& SharedWork();
void ResetSharedWork();

// While a peer's request runs on the server no box opens: the first text a box would have
// shown is kept as the refusal, questions answer No or Cancel, and a warning is logged.
class PeerRequestScope {
public:
    PeerRequestScope();
    ~PeerRequestScope();
    PeerRequestScope(const PeerRequestScope&) = delete;
    PeerRequestScope& operator=(const PeerRequestScope&) = delete;
    const QString& FirstText() const { return first_; }

private:
    std::function<int32_t(const QString&, int32_t, const QString&)> saved_;
    QString first_;
};

// How long a client waits for the server's answer to an action or a lock.
inline constexpr int kNetAnswerWaitMs = 60000;
