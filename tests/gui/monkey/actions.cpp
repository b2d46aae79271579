#include "gui/monkey/actions.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <random>
#include <utility>

namespace rv38::monkey {

namespace {

struct KindEntry {
    Act kind;
    std::string_view name;
    double weight;  // relative; reads, writes and the language scaled by the mix
};

// Edits through the editors' controls come most often, as with a user; the commands that
// replace the document less often, so that edits pile up between them and undo has much
// to take back.
constexpr KindEntry kKinds[] = {
    {Act::FileNew, "FileNew", 1.5},
    {Act::FileOpen, "FileOpen", 2.5},
    {Act::FileSave, "FileSave", 1},
    {Act::FileSaveAs, "FileSaveAs", 1.5},
    {Act::ExportCsv, "ExportCsv", 1},
    {Act::ImportCsv, "ImportCsv", 1.5},
    {Act::Undo, "Undo", 8},
    {Act::Redo, "Redo", 5},
    {Act::Language, "Language", 1},
    {Act::ReadRadio, "ReadRadio", 1},
    {Act::WriteRadio, "WriteRadio", 1},
    {Act::WriteSeveral, "WriteSeveral", 0.5},
    {Act::OpenEditor, "OpenEditor", 5},
    {Act::CloseEditor, "CloseEditor", 3.5},
    {Act::FrameState, "FrameState", 2.5},
    {Act::WindowMenu, "WindowMenu", 1},
    {Act::ViewToggle, "ViewToggle", 0.5},
    {Act::BandSwitch, "BandSwitch", 3},
    {Act::GroupSwitch, "GroupSwitch", 4},
    {Act::ChannelCell, "ChannelCell", 12},
    {Act::GridClick, "GridClick", 3},
    {Act::WeatherCell, "WeatherCell", 7},
    {Act::OptionText, "OptionText", 4},
    {Act::ListChoice, "ListChoice", 18},
    {Act::CheckBox, "CheckBox", 4},
    {Act::ToneTab, "ToneTab", 2},
    {Act::TonePreview, "TonePreview", 0.5},
    {Act::PasteClick, "PasteClick", 2},
    {Act::KeyPress, "KeyPress", 4},
    {Act::CompareWith, "CompareWith", 1},
    {Act::FillPlan, "FillPlan", 1},
    {Act::Census, "Census", 0},  // placed, never drawn
};

// Texts typed into grid cells and text boxes: frequencies inside and outside the bands,
// numbers of every form the boxes filter, letters they drop, and nothing at all.
constexpr std::string_view kTexts[] = {
    "",          "28.125",  "29.6999", "28",     "27.405",   "26.965", "24.715", "30.105", "31",
    "162.4",     "162.55",  "136",     "174.01", "161.6375", ".",      "28..1",  "2x8.5",  "-28",
    "28.123456", "0",       "999.99",  "12.5",   "1",        "20",     "25",     "0.6",    "5",
    "6",         "0.0001",  "A",       "z",      "-",        " ",      "x",      "Z9",     "1.2",
    "13.85",     "0.00005", "28.0001", "7",      "\xC3\xA9", "29.7",   "1e3",    "28,5",   "162.4125",
};

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 32 || u >= 127) {
            // Octal, so that no following character can be taken into the escape.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A small reader of the listing's own lines.
class LineReader {
public:
    explicit LineReader(std::string_view line) : s_(line) {}

    bool skip(char c) {
        blanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool at(char c) {
        blanks();
        return i_ < s_.size() && s_[i_] == c;
    }
    std::optional<std::string> name() {
        blanks();
        const std::size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == ':'))
            ++i_;
        if (i_ == start) return std::nullopt;
        return std::string(s_.substr(start, i_ - start));
    }
    template <class T>
    std::optional<T> number() {
        blanks();
        T value{};
        const auto [end, error] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), value);
        if (error != std::errc()) return std::nullopt;
        i_ = static_cast<std::size_t>(end - s_.data());
        if (i_ < s_.size() && s_[i_] == 'u') ++i_;
        return value;
    }
    std::optional<std::string> text() {
        if (!skip('"')) return std::nullopt;
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\' && i_ < s_.size()) {
                if (s_[i_] >= '0' && s_[i_] <= '7') {
                    int value = 0;
                    for (int k = 0; k < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k)
                        value = value * 8 + (s_[i_++] - '0');
                    c = static_cast<char>(value);
                } else {
                    c = s_[i_++];
                }
            }
            out += c;
        }
        if (!skip('"')) return std::nullopt;
        return out;
    }

private:
    void blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

std::optional<Action> parseLine(std::string_view line) {
    LineReader r(line);
    if (!r.skip('{')) return std::nullopt;
    Action a;
    const auto kind = r.name();
    if (!kind) return std::nullopt;
    const std::string_view bare =
        std::string_view(*kind).substr(kind->rfind(':') == std::string::npos ? 0 : kind->rfind(':') + 1);
    const auto act = ActNamed(bare);
    if (!act || !r.skip(',') || !r.skip('{')) return std::nullopt;
    a.kind = *act;
    for (std::size_t k = 0; k < a.p.size(); ++k) {
        const auto n = r.number<int>();
        if (!n) return std::nullopt;
        a.p[k] = *n;
        if (k + 1 < a.p.size() && !r.skip(',')) return std::nullopt;
    }
    if (!r.skip('}') || !r.skip(',')) return std::nullopt;
    const auto text = r.text();
    const auto seed = text && r.skip(',') ? r.number<uint32_t>() : std::nullopt;
    if (!seed || !r.skip(',') || !r.skip('{')) return std::nullopt;
    a.text = *text;
    a.seed = *seed;
    while (!r.at('}')) {
        const auto reply = r.text();
        if (!reply) return std::nullopt;
        a.replies.push_back(*reply);
        if (!r.skip(',')) break;
    }
    if (!r.skip('}') || !r.skip('}')) return std::nullopt;
    return a;
}

}  // namespace

std::string_view ActName(Act kind) {
    for (const KindEntry& k : kKinds) {
        if (k.kind == kind) return k.name;
    }
    return "?";
}

std::optional<Act> ActNamed(std::string_view name) {
    for (const KindEntry& k : kKinds) {
        if (k.name == name) return k.kind;
    }
    return std::nullopt;
}

std::vector<Action> RandomActions(uint32_t seed, int count, int warmUp, const Mix& mix) {
    std::mt19937 rng(seed);
    std::vector<double> weights;
    for (const KindEntry& k : kKinds) {
        double w = k.weight;
        if (k.kind == Act::ReadRadio || k.kind == Act::WriteRadio || k.kind == Act::WriteSeveral) w *= mix.radio;
        if (k.kind == Act::Language) w *= mix.language;
        weights.push_back(w);
    }
    std::discrete_distribution<std::size_t> kinds(weights.begin(), weights.end());
    std::uniform_int_distribution<int> number(0, 9999);
    std::uniform_int_distribution<std::size_t> texts(0, std::size(kTexts) - 1);
    std::vector<Action> actions;
    actions.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        if (i == warmUp) actions.push_back(Action{Act::Census, {}, {}, static_cast<uint32_t>(rng()), {}});
        Action a;
        a.kind = kKinds[kinds(rng)].kind;
        for (int& p : a.p) p = number(rng);
        a.text = std::string(kTexts[texts(rng)]);
        a.seed = static_cast<uint32_t>(rng());
        actions.push_back(std::move(a));
    }
    return actions;
}

std::string ActionLine(const Action& a) {
    std::string line = "{Act::";
    line.append(ActName(a.kind)).append(", {");
    for (std::size_t k = 0; k < a.p.size(); ++k) {
        if (k > 0) line.append(", ");
        line.append(std::to_string(a.p[k]));
    }
    line.append("}, ").append(quoted(a.text)).append(", ").append(std::to_string(a.seed)).append("u, {");
    for (std::size_t k = 0; k < a.replies.size(); ++k) {
        if (k > 0) line.append(", ");
        line.append(quoted(a.replies[k]));
    }
    return line.append("}},");
}

std::string ActionListing(const std::vector<Action>& actions) {
    std::string out;
    for (const Action& a : actions) out.append(ActionLine(a)).append("\n");
    return out;
}

std::optional<std::vector<Action>> ParseListing(std::string_view text) {
    std::vector<Action> actions;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] != '{') continue;
        auto action = parseLine(line.substr(start));
        if (!action) return std::nullopt;
        actions.push_back(std::move(*action));
    }
    return actions;
}

std::string Describe(const Action& a) {
    std::string out(ActName(a.kind));
    out.append(" ").append(std::to_string(a.p[0]));
    for (std::size_t k = 1; k < a.p.size(); ++k) out.append(",").append(std::to_string(a.p[k]));
    if (!a.text.empty()) out.append(" ").append(quoted(a.text));
    if (!a.replies.empty()) {
        out.append(" [");
        for (std::size_t k = 0; k < a.replies.size(); ++k) out.append(k ? " " : "").append(a.replies[k]);
        out.append("]");
    }
    return out;
}

}  // namespace rv38::monkey
