#pragma once
// What the engine tells whoever watches it, once a thing has happened: peers of a saved
// record or folder (the session sends the notices), messages to the other copies (net sends
// them), and the views of records and folders (the windows follow). Nobody has to answer; an
// empty list means nobody is watching.
#include "common/listener_list.h"

#include <QString>

#include <cstdint>

struct RecordData;

// A record or folder was saved. Notice is what the other copies read of it: the change, or on
// a client a release of an unchanged record ("rec_free"). A stand-alone copy has no peers and
// gets no notice text.
struct ElementSaved {
    int32_t ID = 0;
    bool Changed = false;
    // The saver asked that no other copy be told (a change that came from a peer).
    bool NoNotice = false;
    QString Notice;
};
ListenerList<const ElementSaved&>& ElementSavedListeners();

// Messages to the other copies of a shared database, which net sends: on a server to every
// client but clientToSkip, on a client to the server. A copy standing alone has no peers and
// nobody listens.
ListenerList<int32_t, const QString&, const QString&>& ClientNoticeListeners();  // clientToSkip, code, body
ListenerList<const QString&, const QString&>& ServerNoticeListeners();           // code, body

// The views of one field of a record: everything that shows or depends on it (with
// writeControl the field's control takes the value too).
ListenerList<RecordData&, int32_t, bool>& FieldViewListeners();
// The views of one record: everything that shows it (with updateForms the windows showing it
// show it again).
ListenerList<RecordData&, bool>& RecordViewListeners();
// The current record was taken for editing: what the user may do with it changed.
ListenerList<>& CurrentRecordAccessListeners();
// The current folder's layout changed.
ListenerList<>& FolderLayoutListeners();
// The main window's title shows the open database's state.
ListenerList<>& MainCaptionListeners();
// The network window: its lists of clients (with locksToo, of record locks too), and its
// activity log.
ListenerList<bool>& ClientListListeners();
ListenerList<>& ActivityLogListeners();

// The open database's state was let go (it closes, or another opens): what a script loaded
// for it, such as its plug-in libraries, goes too.
ListenerList<>& DatabaseStateResetListeners();

void ResetEngineNotices();
