#include "core/app/window_placement.h"

#include <algorithm>
#include <charconv>

#include "core/base/text_util.h"

namespace rv38 {

namespace {
std::optional<int> number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string t = TrimBlanks(*text);
    int value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return value;
}
}  // namespace

Placement PlacementFromSettings(const std::optional<std::string> values[4]) {
    Placement p;
    const Placement defaults;
    p.left = number(values[0]).value_or(defaults.left);
    p.top = number(values[1]).value_or(defaults.top);
    const auto w = number(values[2]);
    const auto h = number(values[3]);
    p.width = w && *w >= 1500 ? *w : defaults.width;
    p.height = h && *h >= 1500 ? *h : defaults.height;
    return p;
}

namespace {
long long overlap(const ScreenRect& a, const ScreenRect& b) {
    const long long w = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

ScreenRect KeepOnScreen(ScreenRect window, const std::vector<ScreenRect>& screens) {
    if (screens.empty()) return window;
    const ScreenRect* best = &screens.front();
    long long bestArea = 0;
    for (const ScreenRect& screen : screens) {
        const long long area = overlap(window, screen);
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    window.width = std::clamp(window.width, 1, std::max(best->width, 1));
    window.height = std::clamp(window.height, 1, std::max(best->height, 1));
    window.x = std::clamp(window.x, best->x, best->x + best->width - window.width);
    window.y = std::clamp(window.y, best->y, best->y + best->height - window.height);
    return window;
}

}  // namespace rv38
