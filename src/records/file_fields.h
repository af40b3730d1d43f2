#pragma once
// Image and file fields: storing a file into the field of an element.
#include <QString>

#include <cstdint>

class FormHost;
struct RecordData;

// Stores the file at path as the value of the element's field; checkPicture refuses a file
// that holds no picture. True when the field took the file.
bool SetFieldFile(FormHost& host, RecordData& record, int16_t elementIndex, const QString& path,
                  bool checkPicture);
