#pragma once
// An in-memory IniStore that records every write.

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/ini_store.h"

namespace rv38::test {

class MapIni : public IniStore {
public:
    using Write = std::tuple<std::string, std::string, std::string>;  // section, key, value

    std::optional<std::string> read(const std::string& section, const std::string& key) override {
        const auto it = values.find({section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    bool write(const std::string& section, const std::string& key, const std::string& value) override {
        writes.emplace_back(section, key, value);
        values[{section, key}] = value;
        return true;
    }

    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<Write> writes;
};

}  // namespace rv38::test
