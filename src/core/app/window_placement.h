#pragma once
// Where the main window sits, kept per user in twips (1/1440 inch) under "Settings":
// "MainLeft", "MainTop", "MainWidth", "MainHeight".

#include <optional>
#include <string>
#include <vector>

namespace rv38 {

struct Placement {
    int left = 100;
    int top = 100;
    int width = 14500;
    int height = 10500;
};

inline constexpr const char* kPlacementSection = "Settings";
inline constexpr const char* kPlacementKeys[4] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};

// The stored values, each falling back to its default when missing or not a number; a
// width or height below 1500 twips (about an inch) would leave no usable window and is
// taken as missing too.
Placement PlacementFromSettings(const std::optional<std::string> values[4]);

// A rectangle on the desktop, in pixels.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Where a window goes so that the user can see and reach it: on the screen it overlaps most
// (the first screen when it overlaps none, as after a monitor was removed), no larger than
// that screen's free area and moved inside it. `screens` are the screens' available areas;
// with none the window stays as it is.
ScreenRect KeepOnScreen(ScreenRect window, const std::vector<ScreenRect>& screens);

inline int TwipsToPixels(int twips, double dotsPerInch) { return static_cast<int>(twips * dotsPerInch / 1440.0 + 0.5); }
inline int PixelsToTwips(int pixels, double dotsPerInch) {
    return dotsPerInch > 0 ? static_cast<int>(pixels * 1440.0 / dotsPerInch + 0.5) : pixels * 15;
}

}  // namespace rv38
