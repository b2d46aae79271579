/*
 * Integration tests that run IniFile against real files in a temporary folder. Reading a missing,
 * unreadable or FIFO file gives nullopt and creates nothing. A write creates the missing folders
 * and changes only its key's value, keeping the other lines and their "\r\n" endings, and leaves
 * no extra file in the folder. A write that cannot be done returns false and leaves whatever is in
 * the way untouched.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace rv38 {
namespace {

namespace fs = std::filesystem;

QString qpath(const fs::path& path) { return QString::fromStdString(path.string()); }

// The file is read in binary so "\r\n" endings are compared byte for byte.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(IniFile, AMissingFileReadsAsNothing) {
    test::TempDir dir;
    IniFile ini(qpath(dir / "Version.ini"));
    EXPECT_EQ(ini.read("Version", "FirmVersionCount"), std::nullopt);
    EXPECT_FALSE(fs::exists(dir / "Version.ini"));  // reading creates nothing
}

TEST(IniFile, AWriteCreatesTheFileAndItsFolders) {
    test::TempDir dir;
    const fs::path file = dir / "base" / "language" / "mysetup.ini";
    IniFile ini(qpath(file));
    ASSERT_TRUE(ini.write("language", "comPort", "3"));
    EXPECT_EQ(contents(file), "[language]\ncomPort=3\n");
    // Section and key names are matched without regard to case, so "LANGUAGE"/"comport" finds
    // "comPort".
    EXPECT_EQ(ini.read("LANGUAGE", "comport"), "3");
    EXPECT_EQ(ini.read("language", "StopBit"), std::nullopt);
}

TEST(IniFile, AWriteKeepsTheRestOfTheFile) {
    test::TempDir dir;
    const fs::path file = dir / "mysetup.ini";
    put(file,
        "[language]\r\nIsFirstRun=1\r\nCurrentLanguage=2\r\ncomPort=1\r\n"
        "Handshaking=0\r\nStopBit=1\r\n");
    IniFile ini(qpath(file));
    ASSERT_TRUE(ini.write("language", "IsFirstRun", "0"));
    ASSERT_TRUE(ini.write("language", "comPort", "4"));
    EXPECT_EQ(contents(file),
              "[language]\r\nIsFirstRun=0\r\nCurrentLanguage=2\r\ncomPort=4\r\n"
              "Handshaking=0\r\nStopBit=1\r\n");
    EXPECT_EQ(ini.read("language", "CurrentLanguage"), "2");
    EXPECT_EQ(ini.read("language", "comPort"), "4");
    // Nothing is left behind beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(IniFile, AWriteThatCannotBeDoneLeavesEverythingAsItWas) {
    test::TempDir dir;
    // A plain file where a folder is needed makes folder creation fail.
    put(dir / "language", "not a folder");
    IniFile ini(qpath(dir / "language" / "mysetup.ini"));
    EXPECT_FALSE(ini.write("language", "comPort", "3"));
    EXPECT_EQ(contents(dir / "language"), "not a folder");
}

TEST(IniFile, AFileThatCannotBeReadIsNotOverwritten) {
    test::TempDir dir;
    const fs::path file = dir / "mysetup.ini";
    put(file, "[language]\nIsFirstRun=0\nStopBit=2\n");
    // Only owner_write remains, so the owner cannot read the file unless privileged, which is why
    // the check runs as an ordinary user. An empty string means the read found nothing and the
    // write was refused.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::replace);
    // Only an ordinary user is kept from reading it.
    EXPECT_EQ(test::AsOrdinaryUser([&]() -> std::string {
                  IniFile ini(qpath(file));
                  if (ini.read("language", "StopBit")) return "read a file it may not read";
                  return ini.write("language", "comPort", "3") ? "wrote it" : "";
              }),
              "");
    // Read permission is restored so contents() can check that the bytes are unchanged.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_EQ(contents(file), "[language]\nIsFirstRun=0\nStopBit=2\n");
}

// A pipe in the settings file's place is neither waited on nor replaced.
TEST(IniFile, APipeInItsPlaceIsNotReadNorReplaced) {
    test::TempDir dir;
    const fs::path file = dir / "mysetup.ini";
    // A FIFO opened for reading would block until a writer appears, so the read must return
    // without waiting.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    IniFile ini(qpath(file));
    EXPECT_EQ(ini.read("language", "comPort"), std::nullopt);
    EXPECT_FALSE(ini.write("language", "comPort", "3"));
    EXPECT_TRUE(fs::is_fifo(file));
}

}  // namespace
}  // namespace rv38
