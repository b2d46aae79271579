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

// Writes each visited field at its offset.
struct ByteWriter : FlatWalk {
    std::span<uint8_t> out;

    template <class T>
    void field(const char*, std::size_t at, const T& value) {
        PutLE(out, at, value);
    }
    template <class A>
    void perBank(const char*, std::size_t at, const A& array) {
        ForEachPerBank(at, array, [&](std::size_t pos, const auto& v) { PutLE(out, pos, v); });
    }
    template <class A>
    void array(const char*, std::size_t at, const A& array) {
        ForEachElement(at, array, [&](std::size_t pos, const auto& v) { PutLE(out, pos, v); });
    }
};

// Reads each visited field from its offset.
struct ByteReader : FlatWalk {
    std::span<const uint8_t> in;

    template <class T>
    void read(std::size_t at, T& value) {
        value = GetLE<T>(in, at);
    }
    template <std::size_t N>
    void read(std::size_t at, FixedText<N>& value) {
        GetText(in, at, value);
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
    std::size_t at = 0;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            for (int ch = 1; ch <= counts[bank][group]; ++ch) {
                EncodeChannelRecord(doc.Store(bank, group, ch),
                                    ChannelRecordBytes(bytes.data() + at, layout::kChannelRecordSize));
                at += layout::kChannelRecordSize;
            }
        }
    }
    return bytes;
}

bool IsChannelCountInRange(int count) { return count >= 0 && count <= kMaxChannels; }

void DecodeChannelFile(std::span<const uint8_t> bytes, Document& doc) {
    doc.Store.clear();
    std::size_t at = 0;
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            const int count = doc.Settings.ChCount[bank][group];
            for (int ch = 1; ch <= count; ++ch) {
                if (at + layout::kChannelRecordSize > bytes.size()) {
                    RecountChannels(doc);
                    return;
                }
                const ConstChannelRecordBytes record(bytes.data() + at, layout::kChannelRecordSize);
                at += layout::kChannelRecordSize;
                if (IsRealSlot(bank, group, ch)) doc.Store(bank, group, ch) = DecodeChannelRecord(record);
            }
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
