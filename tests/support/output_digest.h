#pragma once
// Digests of what the image codec and the file codec give, so that tests can pin their
// outputs to values recorded once: a change of a single byte of an image, a file or a
// decoded document changes the digest. Also documents and bytes far rougher than the
// editors make, since a file or a radio can hand the decoders anything.

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <type_traits>

#include "core/files/document_fields.h"
#include "support/random_document.h"

namespace rv38::test {

// 64-bit FNV-1a over everything added, in order.
class Digest {
public:
    void bytes(std::span<const uint8_t> data) {
        for (const uint8_t b : data) hash_ = (hash_ ^ b) * kPrime;
    }
    template <class T>
    requires std::is_integral_v<T>
    void value(T v) {
        const auto u = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(v));
        for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ ((u >> (8 * i)) & 0xFFu)) * kPrime;
    }
    void value(double v) { value(std::bit_cast<uint64_t>(v)); }
    template <std::size_t N>
    void value(const FixedText<N>& text) {
        for (const char c : text.bytes) value(static_cast<uint8_t>(c));
    }
    uint64_t result() const { return hash_; }

private:
    static constexpr uint64_t kPrime = 0x100000001B3ull;
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Adds every field of the settings record and of every slot of the store, reserved slots
// included, walking the fields as the data file does.
class DocumentDigest {
public:
    explicit DocumentDigest(Digest& digest) : d_(digest) {}

    void add(const Document& doc) {
        VisitSettingsFields(*this, doc.Settings);
        for (const ChannelData& slot : doc.Store.AllSlots()) VisitChannelFields(*this, slot);
    }

    template <class T>
    void field(const char*, std::size_t, const T& value) {
        d_.value(value);
    }
    template <class A>
    void perBank(const char*, std::size_t, const A& array) {
        for (const auto& row : array) {
            for (const auto& v : row) d_.value(v);
        }
    }
    template <class A>
    void array(const char*, std::size_t, const A& array) {
        for (const auto& v : array) d_.value(v);
    }
    template <class Fn>
    void object(const char*, Fn&& fn) {
        fn();
    }
    template <class Fn>
    void records(const char*, int count, std::size_t first, std::size_t stride, Fn&& fn) {
        for (int i = 1; i <= count; ++i) fn(i, first + stride * static_cast<std::size_t>(i - 1));
    }

private:
    Digest& d_;
};

// Values of every kind a field can hold, the odd ones often: only the generator's raw
// output is used, which the standard fixes, so the values are the same everywhere.
class Wild {
public:
    explicit Wild(unsigned seed) : rng_(seed) {}

    uint32_t below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
    bool chance(uint32_t percent) { return below(100) < percent; }
    uint8_t byte() { return static_cast<uint8_t>(rng_()); }

    template <class T>
    requires std::is_integral_v<T> T integer() {
        if (chance(50)) return static_cast<T>(static_cast<int>(below(304)) - 4);  // -4..299
        return static_cast<T>(rng_());
    }
    double real() {
        switch (below(12)) {
            case 0: return std::numeric_limits<double>::quiet_NaN();
            case 1:
                return below(2) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
            case 2: return -static_cast<double>(below(100000)) / 1000.0;
            case 3: return (static_cast<double>(below(100000000)) + 0.5) / 100000.0;  // halfway between units
            case 4: return static_cast<double>(below(200000000)) / 100000.0;          // a tenth above the top too
            case 5: return 1e300;
            case 6: {
                const uint64_t high = rng_() & 0xFFFFFFFFu;
                return std::bit_cast<double>(high << 32 | (rng_() & 0xFFFFFFFFu));
            }
            case 7: return 999.999995;
            default: return static_cast<double>(below(100000000)) / 100000.0;
        }
    }
    // Stored texts as a file may hold them: digits, short digits padded with blanks or cut
    // by a NUL, the erased text, and anything at all.
    template <std::size_t N>
    FixedText<N> text() {
        static constexpr char kPool[] = "0123456789 F.-A\xB0";
        FixedText<N> t;
        const uint32_t kind = below(6);
        const std::size_t length = below(N + 1);
        for (std::size_t i = 0; i < N; ++i) {
            char c = static_cast<char>('0' + below(10));
            if (kind == 1 && i >= length) c = ' ';
            if (kind == 2 && i == length) c = '\0';
            if (kind == 3) c = 'F';
            if (kind == 4) c = kPool[below(sizeof kPool - 1)];
            if (kind == 5) c = static_cast<char>(byte());
            t.bytes[i] = c;
        }
        return t;
    }

    template <class T>
    void set(T& field) {
        if constexpr (std::is_same_v<T, double>) {
            field = real();
        } else if constexpr (std::is_integral_v<T>) {
            field = integer<T>();
        } else {
            field = text<T::size()>();
        }
    }

    // A field walk that gives each field a wild value, `percent` of them.
    struct Roughen {
        Wild& w;
        uint32_t percent;

        template <class T>
        void field(const char*, std::size_t, T& value) {
            if (w.chance(percent)) w.set(value);
        }
        template <class A>
        void perBank(const char*, std::size_t, A& array) {
            for (auto& row : array) {
                for (auto& v : row) field("", 0, v);
            }
        }
        template <class A>
        void array(const char*, std::size_t, A& array) {
            for (auto& v : array) field("", 0, v);
        }
        template <class Fn>
        void object(const char*, Fn&& fn) {
            fn();
        }
        template <class Fn>
        void records(const char*, int count, std::size_t, std::size_t, Fn&& fn) {
            for (int i = 1; i <= count; ++i) fn(i, 0);
        }
    };

private:
    std::mt19937 rng_;
};

// A random document with a third of its settings and of the fields of a third of its
// slots (reserved ones too) made wild: odd counts of channels, Valid neither 0 nor 1,
// texts that are no frequency, values no byte holds, weather frequencies without a form.
inline Document RoughDocument(unsigned seed) {
    Document doc = RandomDocument(seed);
    Wild w(seed);
    Wild::Roughen settings{w, 33};
    VisitSettingsFields(settings, doc.Settings);
    Wild::Roughen channel{w, 33};
    for (ChannelData& slot : doc.Store.AllSlots()) {
        if (w.chance(33)) VisitChannelFields(channel, slot);
    }
    return doc;
}

// Bytes as a radio or a damaged file may hand over: every byte random, or mostly decimal
// digit pairs (so frequencies read as numbers), or `start` with a few bytes changed.
inline void Scramble(Wild& w, std::span<uint8_t> bytes, int kind) {
    for (uint8_t& b : bytes) {
        if (kind == 0) b = w.byte();
        if (kind == 1) {
            const uint32_t high = w.below(10);
            b = w.chance(80) ? static_cast<uint8_t>(high << 4 | w.below(10)) : w.byte();
        }
        if (kind == 2 && w.chance(5)) b = w.byte();
    }
}

}  // namespace rv38::test
