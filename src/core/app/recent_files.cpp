#include "core/app/recent_files.h"

#include <algorithm>

namespace rv38 {

namespace {

// In a menu text "&" marks the accelerator; a literal one is written twice.
std::string menuLiteral(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out.push_back(c);
        if (c == '&') out.push_back('&');
    }
    return out;
}

}  // namespace

std::vector<std::string> RememberRecentFile(std::vector<std::string> list, const std::string& path) {
    if (path.empty()) return CleanRecentFiles(list);
    list = ForgetRecentFile(std::move(list), path);
    list.insert(list.begin(), path);
    return CleanRecentFiles(list);
}

std::vector<std::string> ForgetRecentFile(std::vector<std::string> list, std::string_view path) {
    std::erase(list, path);
    return list;
}

std::vector<std::string> CleanRecentFiles(const std::vector<std::string>& stored) {
    std::vector<std::string> out;
    for (const auto& path : stored) {
        if (path.empty() || std::find(out.begin(), out.end(), path) != out.end()) continue;
        out.push_back(path);
        if (out.size() == kRecentFilesKept) break;
    }
    return out;
}

std::string RecentFileMenuText(std::size_t index, const std::string& path, std::string_view home) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    if (!home.empty() && folder.starts_with(home) && (folder.size() == home.size() || folder[home.size()] == '/')) {
        std::string shortened = "~";
        shortened.append(folder, home.size());
        folder = shortened;
    }
    std::string text = "&";
    text += std::to_string(index + 1);
    text.push_back(' ');
    text += menuLiteral(name);
    if (!folder.empty()) {
        text.append("  (");
        text += menuLiteral(folder);
        text.push_back(')');
    }
    return text;
}

}  // namespace rv38
