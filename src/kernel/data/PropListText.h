#pragma once

#include "kernel/data/PropertyTable.h"
#include "kernel/data/RecordSet.h"

#include <string>
#include <string_view>

// The text form of chosen properties and records of one object: the content of the save files.
// With "," and "|" as the two separators:
//
//     Level,2,5|@bag_rec,6^3,A^10^B^20
//
// A property is its name, its VarType number and its value. A record is "@" and its name, its column kinds, and its
// cells row after row. Nothing is escaped, so names and texts must not hold a separator, nor cells a "^".
namespace DruneEngine::PropListText {

// `propList` holds property names, and record names after an "@". Whatever is missing or empty is left out.
std::string Write(const PropertyTable& properties, const RecordSet& records, const IVarList& propList, char separator1,
                  char separator2);

// Applies a text with ordinary writes, so hooks run; each record named is cleared and refilled. Malformed entries
// are skipped and bad numbers read as 0. Stops when a hook releases the object, which the caller keeps alive.
void Read(PropertyTable& properties, RecordSet& records, std::string_view text, char separator1, char separator2);

} // namespace DruneEngine::PropListText
