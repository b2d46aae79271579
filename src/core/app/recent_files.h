#pragma once
// The File menu's recent documents: the last ones opened or saved, newest first, each
// once. Kept per user with the main window's placement.

#include <string>
#include <string_view>
#include <vector>

namespace rv38 {

inline constexpr std::size_t kRecentFilesKept = 6;
inline constexpr const char* kRecentFilesKey = "RecentFiles";  // under kPlacementSection

// `list` with `path` moved (or added) to the front, at most kRecentFilesKept entries.
// Empty paths are not remembered.
std::vector<std::string> RememberRecentFile(std::vector<std::string> list, const std::string& path);
// `list` without `path`.
std::vector<std::string> ForgetRecentFile(std::vector<std::string> list, std::string_view path);
// The stored list cleaned up: empty entries and repeats dropped, at most kRecentFilesKept.
std::vector<std::string> CleanRecentFiles(const std::vector<std::string>& stored);

// The menu entry of the index-th file (0-based): "&1 name.dat  (folder)"; the folder is
// shown with the home folder as "~" and an ampersand in a name stays an ampersand.
std::string RecentFileMenuText(std::size_t index, const std::string& path, std::string_view home);

}  // namespace rv38
