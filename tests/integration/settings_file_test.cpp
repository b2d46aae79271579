// Which settings file the programs use: the installation's or the user's own copy. The
// cases where the user may not write into the installation are run as an ordinary user
// against a read-only installation by user_settings_test.sh; here the decision is given
// the installation's writability directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/program_paths.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::size_t entries(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

constexpr const char* kInstalledText = "[language]\r\nIsFirstRun=1\r\nCurrentLanguage=1\r\ncomPort=1\r\n";
constexpr const char* kUserText = "[language]\nIsFirstRun=0\nCurrentLanguage=2\ncomPort=4\n";

struct SettingsFiles {
    test::TempDir dir;
    fs::path installed = dir / "opt" / "language" / "mysetup.ini";
    fs::path userCopy = dir / "home" / ".config" / "RV38" / "RV38" / "mysetup.ini";
    SettingsFiles() {
        put(installed, kInstalledText);
        fs::permissions(installed, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
};

TEST(SettingsFile, TheUsersCopyWinsAndIsMadeOnlyWhenTheInstallationMayNotBeWritten) {
    struct Case {
        const char* name;
        bool userCopyExists;
        bool installedWritable;
        bool userCopyUsed;
        const char* userCopyAfter;  // nullptr: there is none
    };
    const Case cases[] = {
        {"an existing copy, installation writable", true, true, true, kUserText},
        {"an existing copy, installation read only", true, false, true, kUserText},
        {"no copy, installation writable", false, true, false, nullptr},
        {"no copy, installation read only", false, false, true, kInstalledText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFiles files;
        if (c.userCopyExists) put(files.userCopy, kUserText);
        const fs::path chosen = ChooseSettingsFile(files.installed, files.userCopy, c.installedWritable);
        EXPECT_EQ(chosen, c.userCopyUsed ? files.userCopy : files.installed);
        EXPECT_EQ(contents(files.installed), kInstalledText);
        EXPECT_EQ(entries(files.installed.parent_path()), 1u);
        if (c.userCopyAfter) {
            EXPECT_EQ(contents(files.userCopy), c.userCopyAfter);
            // The installation's file is read-only; the user's copy must not be.
            EXPECT_NE(fs::status(files.userCopy).permissions() & fs::perms::owner_write, fs::perms::none);
            EXPECT_EQ(entries(files.userCopy.parent_path()), 1u);  // no temporary file left beside it
        } else {
            EXPECT_FALSE(fs::exists(files.dir / "home"));
        }
    }
}

TEST(SettingsFile, WithoutAConfigurationFolderTheInstallationsFileIsUsed) {
    SettingsFiles files;
    EXPECT_EQ(ChooseSettingsFile(files.installed, {}, false), files.installed);
    EXPECT_EQ(contents(files.installed), kInstalledText);
}

TEST(SettingsFile, AnInstallationWithoutSettingsStartsTheUserFromNothing) {
    SettingsFiles files;
    fs::remove(files.installed);
    EXPECT_EQ(ChooseSettingsFile(files.installed, files.userCopy, false), files.userCopy);
    // The program's first write makes the file; until then the defaults apply.
    EXPECT_FALSE(fs::exists(files.userCopy));
    EXPECT_FALSE(fs::exists(files.installed));
}

TEST(SettingsFile, WhenNoCopyCanBeMadeTheInstallationIsReadAsItIs) {
    SettingsFiles files;
    put(files.dir / "home" / ".config" / "RV38", "a file where the folder belongs");
    EXPECT_EQ(ChooseSettingsFile(files.installed, files.userCopy, false), files.installed);
    EXPECT_EQ(contents(files.installed), kInstalledText);
    EXPECT_EQ(contents(files.dir / "home" / ".config" / "RV38"), "a file where the folder belongs");
}

// What the superuser may do says nothing about the permissions; the cases an ordinary user
// meets are in user_settings_test.sh. These hold for anyone.
TEST(SettingsFile, RewritingIsPossibleWhereTheFileOrItsFoldersCanBeMade) {
    test::TempDir dir;
    put(dir / "base" / "language" / "mysetup.ini", kInstalledText);
    put(dir / "plain", "not a folder");
    fs::create_directories(dir / "folder" / "mysetup.ini");
    EXPECT_TRUE(CanRewriteSettingsFile(dir / "base" / "language" / "mysetup.ini"));
    EXPECT_TRUE(CanRewriteSettingsFile(dir / "base" / "other" / "mysetup.ini"));
    EXPECT_TRUE(CanRewriteSettingsFile(dir / "new" / "language" / "mysetup.ini"));
    EXPECT_FALSE(CanRewriteSettingsFile(dir / "plain" / "mysetup.ini"));
    EXPECT_FALSE(CanRewriteSettingsFile(dir / "plain" / "language" / "mysetup.ini"));
    EXPECT_FALSE(CanRewriteSettingsFile(dir / "folder" / "mysetup.ini"));
}

}  // namespace
}  // namespace rv38
