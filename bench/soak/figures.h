#pragma once
// What the process holds, measured and reported as the soak goes: one line of figures per
// report, and the growth between two reports at the end.

#include <map>
#include <string>

#include "ui/shell/frm_main.h"

namespace rv38::soak {

struct Figures {
    long rss = 0;
    long heap = 0;
    long fds = 0;
    long objects = 0;
    long widgets = 0;
    long windows = 0;
    std::map<std::string, long> classes;  // live objects by class
};

// Taken once every event posted so far has been handled.
Figures measure(const frmMain& window);

// What came and went among the open descriptors.
void printDescriptorChange(const std::map<int, std::string>& before, const std::map<int, std::string>& after);

// The column heads; `unit` names what the first column counts (cycles, edits).
void printHeader(const char* unit);
void printFigures(int count, const Figures& f, const std::string& notes);

// Growth between two reports, told and judged; false when the descriptors grew.
bool reportGrowth(const char* unit, int firstCount, const Figures& first, int lastCount, const Figures& last);

}  // namespace rv38::soak
