#pragma once
// The tail of a save that reaches the other copies of a shared database: a server tells its
// clients what changed, a client sends the change (or the release of an unchanged record) to
// the server. The engine writes; this runs once it has, for every saved record and folder.
struct ElementSaved;

void SendSaveNotices(const ElementSaved& saved);
