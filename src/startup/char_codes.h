#pragma once
// Texts of the start-up module that travel inside other texts: ";" lists, character-code texts
// (the codes of a text's characters joined by ":") and parallel name lists.
#include <QString>
#include <QStringList>

#include <cstdint>

// The 0-based position of word among the ";"-separated items, ignoring case; -1 when absent.
int16_t FindInSemicolonList(const QString& list, const QString& word);

// "abc" -> "97:98:99": each character's ANSI code. A character the code page lacks is written
// as its UTF-16 code (above 255), so that no text is lost on the way.
QString EncodeCharCodes(const QString& text);
// The text back. Parts read their leading number (anything else reads as 0); a code outside
// 0..65535 raises run-time error 5.
QString DecodeCharCodes(const QString& codeText);

// Stores name, id and extra at slot count of the three lists (sized by the caller) and counts
// one more; a count beyond the lists raises run-time error 9.
void AddToLists(QStringList& names, QStringList& ids, QStringList& extras, int32_t& count,
                const QString& name, const QString& id, const QString& extra);
