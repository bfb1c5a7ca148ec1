#pragma once
// The write burst of the settings crash test, shared by the writer program
// and the test that kills it: step s changes a few keys, and the store's
// whole content after step s is a function of s alone.
#include <string>

#include "engine/services/Settings.h"

namespace engine::test {

inline constexpr int kBurstSlots = 8;
inline constexpr int kBurstCounters = 3;

// Long, and full of what the file must escape, so a save takes a while and a
// torn one would show.
inline std::string burstText(int step) {
    std::string text = "step " + std::to_string(step) + " & <more> \"quoted\"\n\t\r";
    for (int i = 0; i < step % 4; ++i) text += "\xC3\xA9";
    text += std::string(2000 + static_cast<size_t>(step * 37 % 3000), static_cast<char>('a' + step % 26));
    return text;
}

inline void applyBurstStep(SettingsStore& store, int step) {
    store.setInt("step", step);
    store.setBool("even", step % 2 == 0);
    store.setString("slot" + std::to_string(step % kBurstSlots), burstText(step));
    store.setInt("counter" + std::to_string(step % kBurstCounters), step * 7);
}

inline SettingsMap burstState(int step) {
    SettingsMap values;
    if (step < 1) return values;
    values["step"] = step;
    values["even"] = step % 2 == 0;
    for (int s = step; s >= 1 && s > step - kBurstSlots; --s)
        values["slot" + std::to_string(s % kBurstSlots)] = burstText(s);
    for (int s = step; s >= 1 && s > step - kBurstCounters; --s)
        values["counter" + std::to_string(s % kBurstCounters)] = s * 7;
    return values;
}

}  // namespace engine::test
