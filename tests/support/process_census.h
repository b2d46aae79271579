#pragma once
// What a process holds, for endurance runs and the random-action test: live QObjects
// (counted through QtCore's object hooks) and their classes, open descriptors and what each
// one is, resident memory and the heap in use.

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>

#include <QObject>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

namespace rv38::test {

// QtCore keeps a table of hooks for debugging tools, "qtHookData": slots 3 and 4 are called by
// every QObject's constructor and destructor, and counting through them gives the number of
// live objects. The table is looked up in the library itself: a reference from this program
// would get a copy of its own, which the library never reads.
namespace census_detail {

constexpr std::size_t kHookDataSize = 1;
constexpr std::size_t kHookAddObject = 3;
constexpr std::size_t kHookRemoveObject = 4;
using ObjectHook = void (*)(QObject*);

inline ObjectHook gNextAdd = nullptr;
inline ObjectHook gNextRemove = nullptr;
inline bool gInstalled = false;
inline bool gCounting = false;
inline std::mutex gLock;  // objects come and go on other threads too (sound, the port's)

inline std::unordered_set<QObject*>& liveObjects() {
    static auto* objects = new std::unordered_set<QObject*>;  // outlives every object
    return *objects;
}

inline void onObjectAdded(QObject* object) {
    {
        const std::lock_guard lock(gLock);
        liveObjects().insert(object);
    }
    if (gNextAdd) gNextAdd(object);
}

inline void onObjectRemoved(QObject* object) {
    {
        const std::lock_guard lock(gLock);
        liveObjects().erase(object);
    }
    if (gNextRemove) gNextRemove(object);
}

}  // namespace census_detail

// Objects made since the hooks went in and still alive.
inline long LiveObjectCount() {
    const std::lock_guard lock(census_detail::gLock);
    return static_cast<long>(census_detail::liveObjects().size());
}

// The live objects by class, to tell what grew.
inline std::map<std::string, long> LiveObjectClasses() {
    std::map<std::string, long> classes;
    const std::lock_guard lock(census_detail::gLock);
    for (const QObject* object : census_detail::liveObjects()) ++classes[object->metaObject()->className()];
    return classes;
}

// Installs the counting hooks (once), and makes sure they count: an object made and dropped
// must show up in the count and go again. Objects made before are not counted, so growth is
// measured between two counts taken afterwards. False when objects cannot be counted here.
inline bool InstallObjectCount() {
    using namespace census_detail;
    if (gInstalled) return gCounting;
    gInstalled = true;
    Dl_info core{};
    if (dladdr(reinterpret_cast<void*>(&qVersion), &core) == 0 || !core.dli_fname) return false;
    void* library = dlopen(core.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    auto* qtHookData = library ? static_cast<quintptr*>(dlsym(library, "qtHookData")) : nullptr;
    if (library) dlclose(library);
    if (!qtHookData || qtHookData[kHookDataSize] <= kHookRemoveObject) return false;
    gNextAdd = reinterpret_cast<ObjectHook>(qtHookData[kHookAddObject]);
    gNextRemove = reinterpret_cast<ObjectHook>(qtHookData[kHookRemoveObject]);
    qtHookData[kHookAddObject] = reinterpret_cast<quintptr>(&onObjectAdded);
    qtHookData[kHookRemoveObject] = reinterpret_cast<quintptr>(&onObjectRemoved);
    // The first object of a thread brings the thread's own object along: the check is made
    // with a second one.
    delete new QObject;
    const long before = LiveObjectCount();
    long during = 0;
    {
        QObject probe;
        during = LiveObjectCount();
    }
    gCounting = during == before + 1 && LiveObjectCount() == before;
    return gCounting;
}

inline bool CountingObjects() { return census_detail::gCounting; }

inline long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

inline long HeapInUseKiB() { return static_cast<long>(mallinfo2().uordblks / 1024); }

// The open descriptors and what each one is.
inline std::map<int, std::string> OpenDescriptors() {
    namespace fs = std::filesystem;
    std::map<int, std::string> fds;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        std::error_code ignored;
        fds[fd] = fs::read_symlink(entry.path(), ignored).string();
    }
    // The directory listing's own descriptor is gone again by now.
    std::erase_if(fds, [](const auto& fd) { return fcntl(fd.first, F_GETFD) == -1; });
    return fds;
}

// The descriptors that came and went between two listings, one per line.
inline std::string DescriptorChange(const std::map<int, std::string>& before, const std::map<int, std::string>& after) {
    std::string out;
    for (const auto& [fd, target] : after) {
        if (!before.contains(fd)) out += "    new descriptor " + std::to_string(fd) + " -> " + target + "\n";
    }
    for (const auto& [fd, target] : before) {
        if (!after.contains(fd)) out += "    closed descriptor " + std::to_string(fd) + " -> " + target + "\n";
    }
    return out;
}

// The classes whose live objects changed in number, one per line ("    +3 QAction").
inline std::string ClassChange(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
    std::map<std::string, long> change;
    for (const auto& [name, count] : after) change[name] += count;
    for (const auto& [name, count] : before) change[name] -= count;
    std::string out;
    for (const auto& [name, count] : change) {
        if (count == 0) continue;
        char line[160];
        std::snprintf(line, sizeof line, "    %+ld %s\n", count, name.c_str());
        out += line;
    }
    return out;
}

}  // namespace rv38::test
