/*
 * Tests how a window is kept within reach of the screens' available areas, and how stored
 * placement values fall back to defaults one at a time.
 */
#include "core/app/window_placement.h"

#include <gtest/gtest.h>

namespace rv38 {
namespace {

TEST(WindowPlacement, KeepOnScreenBringsTheWindowWhereTheUserCanReachIt) {
    const ScreenRect left{0, 0, 1920, 1040};  // available area: a panel takes the bottom
    const ScreenRect right{1920, 0, 1280, 1024};
    struct Case {
        const char* what;
        ScreenRect window;
        std::vector<ScreenRect> screens;
        ScreenRect placed;
    };
    // A window that lies mostly off every screen is pushed inside the screen it overlaps most, or
    // onto the first screen. For example, the right edge at 2000+800 is pulled back to 1920,
    // giving x 1120. Oversized windows are shrunk to fit.
    const Case cases[] = {
        {"inside: unchanged", {100, 100, 967, 700}, {left}, {100, 100, 967, 700}},
        {"on the second screen: unchanged", {2000, 50, 800, 600}, {left, right}, {2000, 50, 800, 600}},
        {"on a screen since removed: onto the first", {2000, 50, 800, 600}, {left}, {1120, 50, 800, 600}},
        {"far away: onto the first", {-5000, -5000, 800, 600}, {left, right}, {0, 0, 800, 600}},
        {"mostly on the second: moved inside it", {3000, 900, 800, 600}, {left, right}, {2400, 424, 800, 600}},
        {"larger than the screen: shrunk to it", {100, 100, 3000, 2000}, {left}, {0, 0, 1920, 1040}},
        {"over the panel: moved up", {100, 600, 800, 600}, {left}, {100, 440, 800, 600}},
        {"no screens known: unchanged", {-5000, 0, 800, 600}, {}, {-5000, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        const ScreenRect placed = KeepOnScreen(c.window, c.screens);
        EXPECT_EQ(placed, c.placed) << c.what << ": " << placed.x << "," << placed.y << " " << placed.width << "x"
                                    << placed.height;
    }
}

TEST(WindowPlacement, StoredValuesFallBackOneByOne) {
    // The values are left, top, width and height in twips. A missing, non-numeric or unusable
    // value falls back alone: top to 100, width to 14500 and height to 10500.
    const std::optional<std::string> values[4] = {"200", std::nullopt, "wide", "900"};
    const Placement p = PlacementFromSettings(values);
    EXPECT_EQ(p.left, 200);
    EXPECT_EQ(p.top, 100);
    EXPECT_EQ(p.width, 14500);
    EXPECT_EQ(p.height, 10500);  // below 1500 twips: no usable window
}

}  // namespace
}  // namespace rv38
