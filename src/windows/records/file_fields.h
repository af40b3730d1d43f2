#pragma once
// Image and file fields: storing a file into the field of an element.
#include <QString>

#include <cstdint>

class FormHost;
struct RecordData;
struct ElementDef;

// Stores the file at path (a disk file, or a web address to download) as the stored file of
// the element (index in the record's form); checkPicture refuses an image field's file that
// holds no picture. Failures are reported as events. True when the field took the file.
bool SetFieldFile(FormHost& host, RecordData& record, int16_t elementIndex, const QString& path,
                  bool checkPicture);

// Adds the file as a new stored file when the field is empty, else replaces the content of
// the stored file its value names; then the field's value and change handling follow (with
// onlyWhenShown, only for the record the host shows). False when storing failed, with the
// field as it was.
bool PutFileIntoField(FormHost& host, RecordData& record, const ElementDef& element, const QString& path,
                      bool onlyWhenShown);

// Downloads a web file to target; true when it arrived.
bool DownloadFieldFile(const QString& url, const QString& target);
