#pragma once
// Conversion between a document and the bytes of its two files. No file access here: the
// callers read and write the bytes (document_files.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/files/data_file_layout.h"
#include "core/model/document.h"

namespace rv38 {

using Bytes = std::vector<uint8_t>;

// The settings record exactly as stored (2077 bytes), counts as they are in the record.
Bytes EncodeSettingsRecord(const RadioSettings& settings);
// Reads the first 2077 bytes; nothing when there are fewer.
std::optional<RadioSettings> DecodeSettingsRecord(std::span<const uint8_t> bytes);

using ChannelRecordBytes = std::span<uint8_t, layout::kChannelRecordSize>;
using ConstChannelRecordBytes = std::span<const uint8_t, layout::kChannelRecordSize>;
void EncodeChannelRecord(const ChannelData& channel, ChannelRecordBytes out);
ChannelData DecodeChannelRecord(ConstChannelRecordBytes in);

// The count a group gets in the data file: the highest programmed slot, so every
// programmed channel is saved even when deleted channels left gaps before it.
int FileChannelCount(const Document& doc, int bank, int group);
// Data file of a document: its settings record with each group's file count.
Bytes EncodeDataFile(const Document& doc);
// Channel file: records of slots 1..file count of every group, bank 0 then 1, groups 1..15.
Bytes EncodeChannelFile(const Document& doc);

// Whether a file count is one a group can hold: 0 to the 99 slots of the largest group.
bool IsChannelCountInRange(int count);
// Fills `doc.Store` from a channel file, given the counts read from the data file: the
// store is cleared first, the records of real slots are kept, records of slots the radio
// does not have are skipped, a short file leaves the missing slots cleared. Afterwards
// ChCount holds the number of programmed slots of each group. The counts must be in range.
void DecodeChannelFile(std::span<const uint8_t> bytes, Document& doc);
// Recounts ChCount from the store: programmed slots within each real group, 0 elsewhere.
void RecountChannels(Document& doc);

}  // namespace rv38
