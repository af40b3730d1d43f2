#pragma once
// Record sources: stored texts naming a set of records (a folder, a query, related records,
// a variable), resolved for a record.
#include <QString>

#include <cstdint>
#include <vector>

struct RecordData;

// The IDs of the records the source names, evaluated for the record; empty when none.
std::vector<int32_t> GetRecordsOfSource(const QString& source, RecordData& record);
