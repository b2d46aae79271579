#include "core/files/document_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "core/files/data_file.h"
#include "core/files/document_fields.h"
#include "core/model/document.h"

namespace rv38 {

namespace {

class JsonWriter {
public:
    std::string out;

    void key(const char* name) {
        separate();
        quote(name);
        out += ": ";
        pendingValue_ = true;
    }
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void value(int64_t v) {
        separate();
        out += std::to_string(v);
    }
    void value(double v) {
        separate();
        if (!std::isfinite(v)) {
            out += "null";
            return;
        }
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        out.append(buffer, result.ptr);
    }
    void value(std::string_view text) {
        separate();
        quote(text);
    }

private:
    void separate() {
        if (pendingValue_) {
            pendingValue_ = false;
            return;
        }
        if (needComma_) out += ", ";
        needComma_ = true;
    }
    void open(char c) {
        separate();
        out += c;
        needComma_ = false;
    }
    void close(char c) {
        out += c;
        needComma_ = true;
    }
    void quote(std::string_view text) {
        out += '"';
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += ch;
            } else if (c < 0x20 || c >= 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += ch;
            }
        }
        out += '"';
    }

    bool needComma_ = false;
    bool pendingValue_ = false;
};

struct JsonVisitor {
    JsonWriter& json;

    template <class T>
    void scalar(const T& v) {
        if constexpr (std::is_same_v<T, double>) {
            json.value(v);
        } else if constexpr (std::is_integral_v<T>) {
            json.value(static_cast<int64_t>(v));
        } else {
            json.value(std::string_view(v.bytes.data(), v.bytes.size()));
        }
    }

    template <class T>
    void field(const char* name, std::size_t, const T& v) {
        json.key(name);
        scalar(v);
    }
    template <class A>
    void perBank(const char* name, std::size_t, const A& array) {
        json.key(name);
        json.beginArray();
        for (int bank = 0; bank < kBankCount; ++bank) {
            json.beginArray();
            for (const auto& v : array[bank]) scalar(v);
            json.endArray();
        }
        json.endArray();
    }
    template <class A>
    void array(const char* name, std::size_t, const A& array) {
        json.key(name);
        json.beginArray();
        for (const auto& v : array) scalar(v);
        json.endArray();
    }
    template <class Fn>
    void object(const char* name, Fn&& fn) {
        json.key(name);
        json.beginObject();
        fn();
        json.endObject();
    }
    template <class Fn>
    void records(const char* name, int count, std::size_t first, std::size_t stride, Fn&& fn) {
        json.key(name);
        json.beginArray();
        for (int i = 1; i <= count; ++i) {
            json.beginObject();
            fn(i, first + stride * static_cast<std::size_t>(i - 1));
            json.endObject();
        }
        json.endArray();
    }
};

}  // namespace

std::string DocumentToJson(const Document& doc) {
    JsonWriter json;
    JsonVisitor visitor{json};
    json.beginObject();
    visitor.object("Settings", [&] { VisitSettingsFields(visitor, doc.Settings); });
    json.key("Channels");
    json.beginArray();
    for (int bank = 0; bank < kBankCount; ++bank) {
        for (int group = 1; group <= kMaxGroups; ++group) {
            const int count = FileChannelCount(doc, bank, group);
            for (int ch = 1; ch <= count; ++ch) {
                json.beginObject();
                json.key("Bank");
                json.value(int64_t{bank});
                json.key("Group");
                json.value(int64_t{group});
                json.key("Slot");
                json.value(int64_t{ch});
                VisitChannelFields(visitor, doc.Store(bank, group, ch));
                json.endObject();
            }
        }
    }
    json.endArray();
    json.endObject();
    json.out += '\n';
    return json.out;
}

}  // namespace rv38
