#include "core/files/data_file.h"

#include "core/files/byte_io.h"
#include "core/files/data_file_layout.h"
#include "core/files/document_fields.h"

namespace rv38 {

namespace {

// Sub-records and record runs are only a matter of offsets in the files.
struct FlatWalk {
    template <class Fn>
    void object(const char*, Fn&& fn) {
        fn();
    }
    template <class Fn>
    void records(const char*, int count, std::size_t first, std::size_t stride, Fn&& fn) {
        for (int i = 1; i <= count; ++i) fn(i, first + stride * static_cast<std::size_t>(i - 1));
    }
};

// Writes each visited field at its offset, from `base` on. A run of channel records is
// written by one writer whose base moves from record to record.
struct ByteWriter : FlatWalk {
    std::span<uint8_t> out;
    std::size_t base = 0;

    template <class T>
    void field(const char*, std::size_t at, const T& value) {
        PutLE(out, base + at, value);
    }
    template <class A>
    void perBank(const char*, std::size_t at, const A& array) {
        ForEachPerBank(base + at, array, [&](std::size_t pos, const auto& v) { PutLE(out, pos, v); });
    }
    template <class A>
    void array(const char*, std::size_t at, const A& array) {
        ForEachElement(base + at, array, [&](std::size_t pos, const auto& v) { PutLE(out, pos, v); });
    }
};

// Reads each visited field from its offset, from `base` on, as the writer writes them.
struct ByteReader : FlatWalk {
    std::span<const uint8_t> in;
    std::size_t base = 0;

    template <class T>
    void read(std::size_t at, T& value) {
        value = GetLE<T>(in, base + at);
    }
    template <std::size_t N>
    void read(std::size_t at, FixedText<N>& value) {
        GetText(in, base + at, value);
    }

    template <class T>
    void field(const char*, std::size_t at, T& value) {
        read(at, value);
    }
    template <class A>
    void perBank(const char*, std::size_t at, A& array) {
        ForEachPerBank(at, array, [&](std::size_t pos, auto& v) { read(pos, v); });
    }
    template <class A>
    void array(const char*, std::size_t at, A& array) {
        ForEachElement(at, array, [&](std::size_t pos, auto& v) { read(pos, v); });
    }
};

}  // namespace

Bytes EncodeSettingsRecord(const RadioSettings& settings) {
    Bytes bytes(layout::kDataFileSize, 0);
    ByteWriter writer{{}, bytes};
    VisitSettingsFields(writer, settings);
    return bytes;
}

std::optional<RadioSettings> DecodeSettingsRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() < layout::kDataFileSize) return std::nullopt;
    RadioSettings settings;
    ByteReader reader{{}, bytes.first(layout::kDataFileSize)};
    VisitSettingsFields(reader, settings);
    return settings;
}

void EncodeChannelRecord(const ChannelData& channel, ChannelRecordBytes out) {
    ByteWriter writer{{}, out};
    VisitChannelFields(writer, channel);
}

ChannelData DecodeChannelRecord(ConstChannelRecordBytes in) {
    ChannelData channel;
    ByteReader reader{{}, in};
    VisitChannelFields(reader, channel);
    return channel;
}

int FileChannelCount(const Document& doc, int bank, int group) { return HighestProgrammed(doc.Store, bank, group); }

Bytes EncodeDataFile(const Document& doc) {
    RadioSettings settings = doc.Settings;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            settings.ChCount[bank][group] = static_cast<int16_t>(FileChannelCount(doc, bank, group));
        }
    }
    return EncodeSettingsRecord(settings);
}

Bytes EncodeChannelFile(const Document& doc) {
    std::size_t records = 0;
    PerGroup<int> counts;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            counts[bank][group] = FileChannelCount(doc, bank, group);
            records += static_cast<std::size_t>(counts[bank][group]);
        }
    }
    Bytes bytes(records * layout::kChannelRecordSize);
    ByteWriter writer{{}, bytes};
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            for (int ch = 1; ch <= counts[bank][group]; ++ch) {
                VisitChannelFields(writer, doc.Store(bank, group, ch));
                writer.base += layout::kChannelRecordSize;
            }
        }
    }
    return bytes;
}

bool IsChannelCountInRange(int count) { return count >= 0 && count <= kMaxChannels; }

void DecodeChannelFile(std::span<const uint8_t> bytes, Document& doc) {
    // The file holds the records in the store's own order, so one pass over the store
    // writes every slot once: cleared, then read from its record when the file has one.
    // The file ends for good at the first record it lacks.
    const ChannelData cleared;
    ByteReader reader{{}, bytes};
    std::size_t next = 0;  // where the next record starts
    bool more = true;
    auto nextRecord = [&] {
        more = more && next + layout::kChannelRecordSize <= bytes.size();
        reader.base = next;
        if (more) next += layout::kChannelRecordSize;
        return more;
    };
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            const int count = doc.Settings.ChCount[bank][group];
            const int slots = GroupSize(bank, group);
            for (int ch = 1; ch <= kMaxChannels; ++ch) {
                ChannelData& slot = doc.Store(bank, group, ch);
                slot = cleared;
                // Records of slots the radio does not have are read past.
                if (ch <= count && nextRecord() && ch <= slots) VisitChannelFields(reader, slot);
            }
            // So are records beyond the last slot of a group.
            for (int ch = kMaxChannels + 1; ch <= count && nextRecord(); ++ch) continue;
        }
    }
    RecountChannels(doc);
}

void RecountChannels(Document& doc) {
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            doc.Settings.ChCount[bank][group] = static_cast<int16_t>(CountProgrammed(doc.Store, bank, group));
        }
    }
}

}  // namespace rv38
