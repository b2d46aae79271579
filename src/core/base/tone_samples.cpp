#include "core/base/tone_samples.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace rv38 {

std::vector<short> ToneSamples(int hz, int ms, int sampleRate) {
    if (ms <= 0 || sampleRate <= 0) return {};
    const auto count = static_cast<std::size_t>(static_cast<long long>(sampleRate) * ms / 1000);
    std::vector<short> samples(count, 0);
    if (hz <= 0) return samples;

    // About a third of full scale: loud enough to hear, never clipping. A 2 ms ramp at
    // either end keeps the speaker from clicking where one step meets the next.
    const double amplitude = 0.3 * 32767.0;
    const std::size_t fade = std::min(count / 2, static_cast<std::size_t>(sampleRate) * 2 / 1000);
    const double step = 2.0 * std::numbers::pi * hz / sampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (fade > 0) {
            const std::size_t edge = std::min(i, count - 1 - i);
            if (edge < fade) gain = static_cast<double>(edge) / static_cast<double>(fade);
        }
        samples[i] = static_cast<short>(std::lround(amplitude * gain * std::sin(step * static_cast<double>(i))));
    }
    return samples;
}

}  // namespace rv38
