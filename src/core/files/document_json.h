#pragma once
// The whole document as JSON, every field under its own name (rv38-cli dump).

#include <string>

namespace rv38 {

struct Document;

// {"Settings": {...}, "Channels": [...]}: the settings record field by field (per-bank
// arrays as [[bank 0], [bank 1]]), then every channel slot the data file holds (slots 1 to
// the highest programmed slot of each group), each with its bank, group and slot. Texts
// are their exact bytes: control characters and bytes above 127 are written as \u00XX.
std::string DocumentToJson(const Document& doc);

}  // namespace rv38
