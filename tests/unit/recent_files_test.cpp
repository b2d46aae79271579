/*
 * Checks the recent-file helpers, which keep the list newest first, hold each path once and keep
 * at most six entries. It also checks RecentFileMenuText, which numbers an entry, shows its file
 * name and folder, and shortens the home folder to ~.
 */
#include "core/app/recent_files.h"

#include <gtest/gtest.h>

namespace rv38 {
namespace {

using List = std::vector<std::string>;

TEST(RecentFiles, NewestFirstEachOnceAtMostSix) {
    List list;
    // Trace: a, then b in front of a, then a moves back to the front, the empty path is skipped,
    // and c goes first, giving c, a, b.
    for (const char* path : {"/a.dat", "/b.dat", "/a.dat", "", "/c.dat"}) list = RememberRecentFile(list, path);
    EXPECT_EQ(list, (List{"/c.dat", "/a.dat", "/b.dat"}));
    // Seven more paths make ten distinct entries in all, and only the newest six stay.
    for (int i = 1; i <= 7; ++i) list = RememberRecentFile(list, "/n" + std::to_string(i) + ".dat");
    EXPECT_EQ(list, (List{"/n7.dat", "/n6.dat", "/n5.dat", "/n4.dat", "/n3.dat", "/n2.dat"}));
    EXPECT_EQ(ForgetRecentFile(list, "/n5.dat").size(), 5u);
    EXPECT_EQ(ForgetRecentFile(list, "/none.dat"), list);
    // A list edited by hand in the settings file.
    EXPECT_EQ(CleanRecentFiles({"", "/x.dat", "/x.dat", "/1", "/2", "/3", "/4", "/5", "/6"}),
              (List{"/x.dat", "/1", "/2", "/3", "/4", "/5"}));
}

TEST(RecentFiles, MenuTextNumbersNamesAndShortensTheHomeFolder) {
    struct Case {
        std::size_t index;
        const char* path;
        const char* text;
    };
    for (const Case& c : {
             Case{0, "/home/ann/radio/car.dat", "&1 car.dat  (~/radio)"},
             Case{5, "/home/anna/car.dat", "&6 car.dat  (/home/anna)"},
             Case{1, "/home/ann/R&D/a&b.dat", "&2 a&&b.dat  (~/R&&D)"},
             Case{2, "/car.dat", "&3 car.dat  (/)"},
             Case{3, "car.dat", "&4 car.dat"},
         }) {
        // With home /home/ann, the folder /home/anna is not shortened, since only a whole folder
        // matches. Every & in a name or folder is doubled, while the leading &digit stays single.
        EXPECT_EQ(RecentFileMenuText(c.index, c.path, "/home/ann"), c.text) << c.path;
    }
}

}  // namespace
}  // namespace rv38
