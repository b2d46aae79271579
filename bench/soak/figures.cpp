// What the process holds, for the soak's reports. Every report is one line: resident memory
// (VmRSS), the heap in use (glibc's main arena, its own caches of freed blocks included),
// open descriptors, live QObjects (counted through QtCore's object hooks), widgets and open
// child windows, and how long the run has taken. The growth at the end names the classes of
// objects that came or went.

#include "figures.h"

#include <QApplication>
#include <QMdiArea>
#include <chrono>
#include <cstdio>

#include "program.h"
#include "support/process_census.h"

namespace rv38::soak {
namespace {

const auto gStarted = std::chrono::steady_clock::now();

}  // namespace

Figures measure(const frmMain& window) {
    settle();
    Figures f;
    f.rss = test::ResidentKiB();
    f.heap = test::HeapInUseKiB();
    f.fds = static_cast<long>(test::OpenDescriptors().size());
    f.objects = test::CountingObjects() ? test::LiveObjectCount() : -1;
    if (test::CountingObjects()) f.classes = test::LiveObjectClasses();
    f.widgets = QApplication::allWidgets().size();
    f.windows = window.findChild<QMdiArea*>("mdiArea")->subWindowList().size();
    return f;
}

void printDescriptorChange(const std::map<int, std::string>& before, const std::map<int, std::string>& after) {
    std::fputs(test::DescriptorChange(before, after).c_str(), stdout);
}

void printHeader(const char* unit) {
    std::printf("%8s %10s %10s %5s %8s %8s %8s  %s\n", unit, "rss_kib", "heap_kib", "fds", "objects", "widgets",
                "windows", "notes");
}

void printFigures(int count, const Figures& f, const std::string& notes) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - gStarted;
    std::printf("%8d %10ld %10ld %5ld %8ld %8ld %8ld  %s; %.0f s\n", count, f.rss, f.heap, f.fds, f.objects, f.widgets,
                f.windows, notes.c_str(), elapsed.count());
    std::fflush(stdout);
}

bool reportGrowth(const char* unit, int firstCount, const Figures& first, int lastCount, const Figures& last) {
    std::printf(
        "growth from %s %d to %d: resident %+ld KiB, heap %+ld KiB, descriptors %+ld, objects %+ld, widgets "
        "%+ld, windows %+ld\n",
        unit, firstCount, lastCount, last.rss - first.rss, last.heap - first.heap, last.fds - first.fds,
        last.objects - first.objects, last.widgets - first.widgets, last.windows - first.windows);
    std::map<std::string, long> change;
    for (const auto& [name, count] : last.classes) change[name] += count;
    for (const auto& [name, count] : first.classes) change[name] -= count;
    for (const auto& [name, count] : change) {
        if (count != 0) std::printf("    %+ld %s\n", count, name.c_str());
    }
    return last.fds <= first.fds;
}

}  // namespace rv38::soak
