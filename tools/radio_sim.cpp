// rv38-radio-sim: plays the radio's side of the programming link on a pseudo-terminal, for
// end-to-end tests, benchmarks and demos. Standard library and POSIX only, and the
// scheduler's statistics where Linux keeps them.
//
//   rv38-radio-sim [--memory FILE] [--save FILE] [--model TEXT] [--version TEXT]
//                  [--fail-first-program] [--corrupt-block ADDR[:TIMES]] [--forget-block ADDR]
//                  [--hang-up-after BLOCKS] [--no-end-ack] [--delay MS] [--loss SEED:PERCENT]
//                  [--noise SEED:PERCENT] [--slow-exit MS] [--unplug-after BLOCKS [--replug-after MS]]
//                  [--echo] [--burst MS] [--paced] [--idle-exit SECONDS] [--link PATH] [--timeline FILE]
//
// The first line of stdout is the path of the serial device to open; stdout is then closed
// (redirected to /dev/null). Everything else goes to stderr.
//
// The radio, as the program sees it:
//   "PROGRAM"                         -> 5A 42 06 ("ZB", ack); opens a session
//   02                                -> 'I', model (7), 0, data version (4), 0 0 0
//   'R' hi lo 10                      -> 'W' hi lo 10, 16 data bytes, checksum, 06
//   'W' hi lo 10, 16 data, sum, 06    -> 06 (stored only when sum and trailer are right)
//   "END"                             -> 06; closes the session
// The checksum is the sum mod 256 of hi, lo, length and the data. Outside a session only
// "PROGRAM" is heard. Unknown bytes are dropped one at a time; a frame that stays
// incomplete for kStaleFrame is thrown away.
//
// Faults of the radio:
// --corrupt-block ADDR[:TIMES] sends the first TIMES replies (1 unless given) to a read of
// the block at ADDR with a data byte changed that its checksum does not cover.
// --forget-block ADDR acknowledges writes of the block at ADDR but keeps its old bytes, as a
// radio with a failing memory cell would. --hang-up-after BLOCKS exits once that many
// blocks were read or written in all, as when the cable is pulled. --slow-exit MS: once
// END is answered (taken, with --no-end-ack) the radio is still leaving programming mode
// for MS ms and drops every byte it receives, "PROGRAM" included.
//
// Faults of the line and the cable; every random draw comes from a generator of its own,
// seeded, and is made whatever the timing, so a run is the same each time:
// --loss SEED:PERCENT drops that share of the replies whole. --noise SEED:PERCENT garbles
// that share of the reply bytes (0.01 is one byte in 10,000): each is XORed with a random
// non-zero value, so a reply keeps its length.
// --echo hands every byte the simulator receives straight back, ahead of any reply, as a
// single-wire (half-duplex) programming cable does; bytes the radio ignores come back too.
// Unpaced the echo goes out at once; paced, request byte k comes back as it comes in on
// the line, the last one when the request is complete, so the echo adds nothing to the
// exchange and the reply follows as without it.
// --burst MS holds back what the simulator sends, echo included, as a USB adapter's
// latency timer does: a byte meant to leave at t (paced: its due time; else at once)
// leaves at the next multiple of MS ms on a clock started with the simulator, together
// with every other byte held for that tick, in one write.
// --unplug-after BLOCKS takes the port away, as a pulled USB adapter does, once that many
// blocks were read or written in all: after the program has taken the last reply (or 1 s
// has passed), the simulator closes the pseudo-terminal (master and its own slave
// descriptor) and removes the --link path. A program holding the device open then finds
// it hung up: a read waiting at that moment fails with EIO, later reads return 0 (end of
// file), writes and termios calls fail with EIO, poll reports POLLHUP and POLLERR, and the
// device path no longer exists (ENOENT). Without --replug-after the simulator then exits,
// saving --save as on any exit. --replug-after MS plugs a new pseudo-terminal in MS ms
// after the unplug, points --link at it, prints "replugged DEVICE" on a line of its own on
// stderr and serves on with the same memory; the radio has left its session, so the
// program starts again with PROGRAM. The unplug happens once.
//
// --timeline FILE writes what happened on the line when, in monotonic nanoseconds, for
// bench/link_timeline.sh to set against the program's side: a "clock" line with the
// realtime and monotonic clocks read together, "rx TIME COUNT AWAKE" for every read
// from the line (AWAKE: how much of its wait for those bytes the simulator spent awake,
// running or kept from a CPU), for every reply "reply CODE ARRIVED FIRST_DUE FIRST_SENT
// LAST_DUE LAST_SENT SIZE" (the request's first byte as a character code; DUE is when a
// byte was meant to leave, after --burst's hold, SENT when it did; a lost reply has SENT
// 0) and for every run of echoed bytes "echo FIRST_DUE FIRST_SENT LAST_DUE LAST_SENT
// COUNT". Echo bytes are not replies: the reply lines leave them out.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMemorySize = 27072;  // addresses 0..27071 travel over the link
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kWriteFrameSize = 4 + kBlockSize + 2;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kIdentRequest = 0x02;
constexpr std::string_view kProgram = "PROGRAM";
constexpr std::string_view kEnd = "END";
// 9600 baud, 8N1: ten bit times per byte.
constexpr long kByteNs = 1'000'000'000L / 960;
// Bytes of one request arrive together; a part frame left this long is line noise.
constexpr auto kStaleFrame = std::chrono::milliseconds(100);
// A reply the other side does not take within this time is thrown away.
constexpr int kWriteGiveUpMs = 1000;
// The longest time an option takes in milliseconds: a day.
constexpr long kMaxMs = 86'400'000;

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

volatile sig_atomic_t gStop = 0;
volatile sig_atomic_t gSaveRequested = 0;

void onStopSignal(int) { gStop = 1; }
void onSaveSignal(int) { gSaveRequested = 1; }

struct Options {
    std::string memoryFile;
    std::string saveFile;
    std::string model = "ZB7171K";
    std::string version = "V300";
    bool failFirstProgram = false;
    std::optional<unsigned> corruptBlock;
    unsigned corruptTimes = 1;  // replies to that block sent corrupted, the first ones
    std::optional<unsigned> forgetBlock;
    std::optional<unsigned> hangUpAfter;
    bool noEndAck = false;
    long delayMs = 0;
    std::optional<uint32_t> lossSeed;
    double lossPercent = 0;
    std::optional<uint32_t> noiseSeed;
    double noisePercent = 0;
    long slowExitMs = 0;
    std::optional<unsigned> unplugAfter;
    std::optional<long> replugAfterMs;
    bool echo = false;
    long burstMs = 0;
    bool paced = false;
    double idleExitSeconds = 30;
    std::string linkPath;
    std::string timelineFile;
};

// The usage text: on standard output with status 0 when asked for (--help), on standard
// error with status 2 after a problem with the command line.
[[noreturn]] void usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "rv38-radio-sim: %s\n", problem.c_str());
    FILE* out = problem.empty() ? stdout : stderr;
    std::fputs(
        "usage: rv38-radio-sim [--memory FILE] [--save FILE] [--model TEXT] [--version TEXT]\n"
        "                      [--fail-first-program] [--corrupt-block ADDR[:TIMES]] [--forget-block ADDR]\n"
        "                      [--hang-up-after BLOCKS] [--no-end-ack]\n"
        "                      [--delay MS] [--loss SEED:PERCENT] [--noise SEED:PERCENT]\n"
        "                      [--slow-exit MS] [--unplug-after BLOCKS [--replug-after MS]]\n"
        "                      [--echo] [--burst MS] [--paced]\n"
        "                      [--idle-exit SECONDS] [--link PATH] [--timeline FILE]\n",
        out);
    std::fflush(out);
    std::exit(problem.empty() ? 0 : 2);
}

template <typename T>
T parseNumber(std::string_view text, const std::string& option, int base = 10) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (ec != std::errc{} || ptr != end || text.empty()) usage("bad value for " + option);
    return value;
}

double parseDecimal(const std::string& text, const std::string& option) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !(value >= 0)) usage("bad value for " + option);
    return value;
}

// SEED:PERCENT, the percentage at most 100.
std::pair<uint32_t, double> parseSeedPercent(const std::string& text, const std::string& option) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) usage(option + " wants SEED:PERCENT");
    const auto seed = parseNumber<uint32_t>(std::string_view(text).substr(0, colon), option);
    const double percent = parseDecimal(text.substr(colon + 1), option);
    if (percent > 100) usage(option + " percentage above 100");
    return {seed, percent};
}

long parseMs(std::string_view text, const std::string& option, long least) {
    const auto ms = parseNumber<long>(text, option);
    if (ms < least || ms > kMaxMs) usage("bad value for " + option);
    return ms;
}

unsigned parseAddress(std::string_view text, const std::string& option) {
    if (text.starts_with("0x") || text.starts_with("0X")) return parseNumber<unsigned>(text.substr(2), option, 16);
    return parseNumber<unsigned>(text, option);
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= argc) usage(name + " needs a value");
            return argv[++i];
        };
        auto flag = [&]() {
            if (inlineValue) usage(name + " takes no value");
            return true;
        };
        if (name == "--memory") o.memoryFile = value();
        else if (name == "--save") o.saveFile = value();
        else if (name == "--model") o.model = value();
        else if (name == "--version") o.version = value();
        else if (name == "--fail-first-program") o.failFirstProgram = flag();
        else if (name == "--corrupt-block") {
            const std::string v = value();
            const auto colon = v.find(':');
            o.corruptBlock = parseAddress(std::string_view(v).substr(0, colon), name);
            if (colon != std::string::npos)
                o.corruptTimes = parseNumber<unsigned>(std::string_view(v).substr(colon + 1), name);
        } else if (name == "--forget-block") o.forgetBlock = parseAddress(value(), name);
        else if (name == "--hang-up-after") o.hangUpAfter = parseNumber<unsigned>(value(), name);
        else if (name == "--no-end-ack") o.noEndAck = flag();
        else if (name == "--delay") o.delayMs = parseNumber<long>(value(), name);
        else if (name == "--loss") std::tie(o.lossSeed, o.lossPercent) = parseSeedPercent(value(), name);
        else if (name == "--noise") std::tie(o.noiseSeed, o.noisePercent) = parseSeedPercent(value(), name);
        else if (name == "--slow-exit") o.slowExitMs = parseMs(value(), name, 0);
        else if (name == "--unplug-after") o.unplugAfter = parseNumber<unsigned>(value(), name);
        else if (name == "--replug-after") o.replugAfterMs = parseMs(value(), name, 0);
        else if (name == "--echo") o.echo = flag();
        else if (name == "--burst") o.burstMs = parseMs(value(), name, 1);
        else if (name == "--paced") o.paced = flag();
        else if (name == "--idle-exit") o.idleExitSeconds = parseDecimal(value(), name);
        else if (name == "--link") o.linkPath = value();
        else if (name == "--timeline") o.timelineFile = value();
        else if (name == "--help" || name == "-h") usage("");
        else usage("unknown option " + name);
    }
    if (o.delayMs < 0) usage("bad value for --delay");
    if (o.replugAfterMs && !o.unplugAfter) usage("--replug-after needs --unplug-after");
    if (o.model.size() > 7) usage("--model is at most 7 characters");
    if (o.version.size() > 4) usage("--version is at most 4 characters");
    return o;
}

// ---- Memory file --------------------------------------------------------------------------

bool loadMemory(const std::string& path, Bytes& memory) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "rv38-radio-sim: cannot open %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    Bytes data(kMemorySize + 2);
    const std::size_t got = std::fread(data.data(), 1, data.size(), f);
    const bool readError = std::ferror(f);
    std::fclose(f);
    // A full image file carries one byte more than the link moves.
    if (readError || (got != kMemorySize && got != kMemorySize + 1)) {
        std::fprintf(stderr, "rv38-radio-sim: %s must hold %zu or %zu bytes\n", path.c_str(), kMemorySize,
                     kMemorySize + 1);
        return false;
    }
    memory.assign(data.begin(), data.begin() + kMemorySize);
    return true;
}

bool saveMemory(const std::string& path, const Bytes& memory) {
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < memory.size();) {
        const ssize_t n = ::write(fd, memory.data() + done, memory.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::fprintf(stderr, "rv38-radio-sim: cannot save %s: %s\n", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
    }
    return ok;
}

// ---- Timing -------------------------------------------------------------------------------

timespec nowMonotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

timespec addNs(timespec t, long long ns) {
    long long total = static_cast<long long>(t.tv_nsec) + ns;
    long long seconds = total / 1'000'000'000LL;
    total %= 1'000'000'000LL;
    if (total < 0) total += 1'000'000'000LL, --seconds;
    t.tv_sec += static_cast<time_t>(seconds);
    t.tv_nsec = static_cast<long>(total);
    return t;
}

long long toNs(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

// How long this process has been ready to run but kept from a CPU, in nanoseconds, from
// Linux's scheduler statistics; always 0 where there are none.
long long cpuWaitNs() {
    static const int fd = ::open("/proc/self/schedstat", O_RDONLY | O_CLOEXEC);
    char text[96];
    const ssize_t n = fd < 0 ? -1 : ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = '\0';
    // "time on a CPU" "time waiting for one" "time slices"
    const char* second = std::strchr(text, ' ');
    long long waited = 0;
    if (second) std::from_chars(second + 1, text + n, waited);
    return waited;
}

// How long this process has been awake: running (the thread's CPU clock, up to date
// where the statistics may lag) or ready to run and kept from a CPU.
long long awakeNs() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return toNs(cpu) + cpuWaitNs();
}

void sleepUntil(const timespec& deadline) {
    // Signals are blocked outside ppoll, so EINTR only comes from a stopped-and-continued run.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

// ---- The line's clock ---------------------------------------------------------------------

// When the bytes of a paced reply are due. A request is complete on the line its own line
// time after it is seen, and reply byte k is due k byte times after that; each byte waits
// for its due time, so a sleep that overruns delays that byte alone and not the ones after
// it. The program answers only once it holds the last byte of a reply, though: when that
// byte went out late, the answer comes in as much later, and were the clock started again
// from there, each block's lateness would add to the exchange. Likewise a request can sit
// unread while the simulator is awake and not yet reading it - kept from a CPU, or held
// in the system on its way out of the pseudo-terminal - where a radio takes its bytes in
// as they come. Time the simulator slept waiting does not count: the request had not come.
// So the line's clock runs on from the due time: the answer is taken to have been that
// much further along the line when it was seen - never from before the line fell quiet,
// and at most its whole line time, so a reply never begins sooner than a byte time after
// its request is seen. A request that comes after the line has been quiet for kLineIdleNs
// answers nothing (a retry, a new exchange): the clock starts again from it.
class LineClock {
public:
    // When the last byte of a request of `size` bytes is in, seen complete at `seen` by a
    // simulator that was awake for `awakeNs` of its wait for it.
    timespec requestComplete(const timespec& seen, std::size_t size, long long awakeNs) const {
        const long long onLine = static_cast<long long>(size) * kByteNs;
        const long long quiet = toNs(seen) - toNs(lastSent_);
        long long ahead = 0;
        if (answering_ && quiet >= 0 && quiet < kLineIdleNs) ahead = lateNs_ + std::clamp(awakeNs, 0LL, quiet);
        return addNs(seen, onLine - std::min(ahead, onLine));
    }
    // The last byte of a reply, due at `due`, went out at `at`.
    void sent(const timespec& due, const timespec& at) {
        answering_ = true;
        lastSent_ = at;
        lateNs_ = std::max(0LL, toNs(at) - toNs(due));
    }
    // Nothing went out: the next request answers nothing.
    void silent() { answering_ = false; }

private:
    static constexpr long long kLineIdleNs = 100'000'000;
    bool answering_ = false;
    timespec lastSent_{};
    long long lateNs_ = 0;
};

// ---- Timeline -----------------------------------------------------------------------------

// The record --timeline asks for; without a file every call does nothing.
class Timeline {
public:
    Timeline() = default;
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;
    ~Timeline() {
        if (file_) std::fclose(file_);
    }

    bool open(const std::string& path) {
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) {
            std::fprintf(stderr, "rv38-radio-sim: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
            return false;
        }
        // A full exchange fits in the buffer, so the file is not written to while pacing.
        buffer_.resize(1 << 20);
        std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
        timespec real{};
        clock_gettime(CLOCK_REALTIME, &real);
        const timespec monotonic = nowMonotonic();
        std::fprintf(file_, "clock %lld %lld\n", toNs(real), toNs(monotonic));
        return true;
    }
    bool on() const { return file_ != nullptr; }

    void received(const timespec& at, std::size_t count, long long awakeNs) {
        if (file_) std::fprintf(file_, "rx %lld %zu %lld\n", toNs(at), count, awakeNs);
    }
    void replied(uint8_t code, const timespec& arrived, const timespec& firstDue, const timespec& firstSent,
                 const timespec& lastDue, const timespec& lastSent, std::size_t size) {
        if (!file_) return;
        std::fprintf(file_, "reply %u %lld %lld %lld %lld %lld %zu\n", code, toNs(arrived), toNs(firstDue),
                     toNs(firstSent), toNs(lastDue), toNs(lastSent), size);
    }
    void echoed(const timespec& firstDue, const timespec& firstSent, const timespec& lastDue, const timespec& lastSent,
                std::size_t count) {
        if (!file_) return;
        std::fprintf(file_, "echo %lld %lld %lld %lld %zu\n", toNs(firstDue), toNs(firstSent), toNs(lastDue),
                     toNs(lastSent), count);
    }

private:
    std::vector<char> buffer_;
    FILE* file_ = nullptr;
};

// ---- The radio ----------------------------------------------------------------------------

class Radio {
public:
    // started: when the simulator started, the origin of --burst's ticks.
    Radio(const Options& options, Bytes memory, int master, Timeline& timeline, const timespec& started)
        : opt_(options),
          memory_(std::move(memory)),
          master_(master),
          timeline_(timeline),
          started_(started),
          loss_(options.lossSeed.value_or(0)),
          noise_(options.noiseSeed.value_or(0)) {}

    // New bytes from the line; answers every complete request among them.
    // awakeNs: how much of its wait for them the simulator spent awake.
    void receive(const uint8_t* data, std::size_t size, long long awakeNs) {
        const timespec seen = nowMonotonic();
        if (opt_.echo) echo_.insert(echo_.end(), data, data + size);
        in_.insert(in_.end(), data, data + size);
        awakeNs_ = awakeNs;
        lastArrival_ = Clock::now();
        parse();
        // The cable hands back what no reply took along - bytes the radio ignored, the start
        // of a request - as they came in: paced, the last of them a line time after `seen`.
        if (!echo_.empty()) {
            std::vector<Outgoing> line;
            const timespec last = opt_.paced ? addNs(seen, static_cast<long long>(size) * kByteNs) : seen;
            const std::size_t count = takeEcho(line, echo_.size(), last);
            transmit(line);
            recordEcho(line, count);
        }
    }

    // Throws away a part frame that has waited too long for the rest.
    void dropStaleFrame() {
        if (!in_.empty() && Clock::now() - lastArrival_ >= kStaleFrame) in_.clear();
    }
    bool hasPartFrame() const { return !in_.empty(); }
    Clock::time_point lastArrival() const { return lastArrival_; }

    const Bytes& memory() const { return memory_; }
    bool hangsUp() const { return opt_.hangUpAfter && blocksRead_ + blocksWritten_ >= *opt_.hangUpAfter; }
    // True once: when --unplug-after's count of blocks has been reached.
    bool unplugDue() {
        if (!opt_.unplugAfter || unplugged_ || blocksRead_ + blocksWritten_ < *opt_.unplugAfter) return false;
        unplugged_ = true;
        return true;
    }
    // A new port: the radio, which lost power with the old one, starts out of any session
    // and keeps its memory.
    void plugInto(int master) {
        master_ = master;
        inSession_ = false;
        in_.clear();
        echo_.clear();
        line_.silent();
        lastArrival_ = Clock::now();
    }
    void report() const {
        std::fprintf(stderr, "rv38-radio-sim: %u sessions, %u blocks read, %u blocks written\n", sessions_, blocksRead_,
                     blocksWritten_);
    }

private:
    enum class Match { Complete, NeedMore, No };

    // A byte on its way to the program.
    struct Outgoing {
        uint8_t value;
        bool send;        // false: lost on the line, only its time passes
        timespec due;     // when it is meant to leave, --burst's hold included
        timespec sent{};  // when it did
    };

    Match matchText(std::string_view text) const {
        const std::size_t n = std::min(in_.size(), text.size());
        for (std::size_t i = 0; i < n; ++i)
            if (in_[i] != static_cast<uint8_t>(text[i])) return Match::No;
        return n == text.size() ? Match::Complete : Match::NeedMore;
    }

    Match matchLength(std::size_t length) const { return in_.size() >= length ? Match::Complete : Match::NeedMore; }

    // Still leaving programming mode after END (--slow-exit): the radio hears nothing.
    bool ignoring() const { return opt_.slowExitMs > 0 && Clock::now() < ignoreUntil_; }

    void parse() {
        while (!in_.empty()) {
            if (ignoring()) {
                in_.clear();
                return;
            }
            const uint8_t first = in_.front();
            Match m = Match::No;
            std::size_t length = 0;
            if (first == 'P') m = matchText(kProgram), length = kProgram.size();
            else if (inSession_) {
                if (first == kIdentRequest) m = Match::Complete, length = 1;
                else if (first == 'R') m = matchLength(4), length = 4;
                else if (first == 'W') m = matchLength(kWriteFrameSize), length = kWriteFrameSize;
                else if (first == 'E') m = matchText(kEnd), length = kEnd.size();
            }
            if (m == Match::NeedMore) return;
            if (m == Match::No) {
                in_.pop_front();
                continue;
            }
            const Bytes frame(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(length));
            in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(length));
            handle(frame);
        }
    }

    static uint8_t checksum(const uint8_t* from, std::size_t count) {
        unsigned sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += from[i];
        return static_cast<uint8_t>(sum);
    }

    // The block's address when hi, lo and the length byte name a whole block inside memory.
    static std::optional<std::size_t> blockAddress(const Bytes& frame) {
        const std::size_t address = static_cast<std::size_t>(frame[1]) << 8 | frame[2];
        if (frame[3] != kBlockSize || address + kBlockSize > kMemorySize) return std::nullopt;
        return address;
    }

    void handle(const Bytes& frame) {
        switch (frame[0]) {
            case 'P':
                if (opt_.failFirstProgram && !programIgnored_) {
                    programIgnored_ = true;  // as if the radio missed it
                    return;
                }
                if (!inSession_) ++sessions_;
                inSession_ = true;
                reply(frame, {0x5A, 0x42, kAck});
                return;
            case kIdentRequest: {
                Bytes ident(16, 0);
                ident[0] = 'I';
                std::memcpy(&ident[1], opt_.model.data(), opt_.model.size());
                std::memcpy(&ident[9], opt_.version.data(), opt_.version.size());
                reply(frame, std::move(ident));
                return;
            }
            case 'R': {
                const auto address = blockAddress(frame);
                if (!address) return;
                Bytes out(frame.begin(), frame.end());
                out[0] = 'W';
                out.insert(out.end(), memory_.begin() + static_cast<std::ptrdiff_t>(*address),
                           memory_.begin() + static_cast<std::ptrdiff_t>(*address + kBlockSize));
                out.push_back(checksum(&out[1], 3 + kBlockSize));
                out.push_back(kAck);
                if (opt_.corruptBlock == *address && corruptionsDone_ < opt_.corruptTimes) {
                    ++corruptionsDone_;
                    out[4] ^= 0x01;  // the checksum still covers the true byte
                }
                ++blocksRead_;
                reply(frame, std::move(out));
                return;
            }
            case 'W': {
                const auto address = blockAddress(frame);
                if (!address || frame[kWriteFrameSize - 1] != kAck ||
                    frame[kWriteFrameSize - 2] != checksum(&frame[1], 3 + kBlockSize))
                    return;
                // A failing memory cell: the block is acknowledged and never stored.
                if (opt_.forgetBlock != *address) {
                    std::copy(frame.begin() + 4, frame.begin() + 4 + kBlockSize,
                              memory_.begin() + static_cast<std::ptrdiff_t>(*address));
                }
                ++blocksWritten_;
                sessionWrote_ = true;
                reply(frame, {kAck});
                return;
            }
            case 'E':
                inSession_ = false;
                // Saved before the acknowledge, so whoever sees the 06 finds the file complete.
                if (sessionWrote_ && !opt_.saveFile.empty()) saveMemory(opt_.saveFile, memory_);
                sessionWrote_ = false;
                if (!opt_.noEndAck) reply(frame, {kAck});
                if (opt_.slowExitMs > 0) ignoreUntil_ = Clock::now() + std::chrono::milliseconds(opt_.slowExitMs);
                return;
        }
    }

    // Sends a reply to a request that has just arrived complete, the request's echo first.
    void reply(const Bytes& request, Bytes out) {
        const timespec arrived = nowMonotonic();
        // The loss and noise draws are made for every reply, so a run is the same whatever the timing.
        const bool lost = opt_.lossSeed && static_cast<double>(loss_()) < opt_.lossPercent / 100.0 * 4294967296.0;
        if (opt_.noiseSeed) {
            for (uint8_t& b : out)
                if (static_cast<double>(noise_()) < opt_.noisePercent / 100.0 * 4294967296.0)
                    b ^= static_cast<uint8_t>(1 + noise_() % 255);
        }
        const long long delayNs = static_cast<long long>(opt_.delayMs) * 1'000'000LL;
        // Unpaced, the echo leaves at once and the whole reply after the delay. On a
        // 9600-baud line the request itself takes its size in byte times to come in, and
        // reply byte k is in the program's hands at the end of its own byte time. Only the
        // first request of a read sat unread; the others follow its reply.
        timespec complete = arrived;
        long long spacing = 0;
        if (opt_.paced) {
            complete = line_.requestComplete(arrived, request.size(), std::exchange(awakeNs_, 0));
            spacing = kByteNs;
        }
        std::vector<Outgoing> line;
        // Paced, the echo of the bytes up to the request's end comes back as they come in;
        // anything after them in the line comes back after the reply.
        const std::size_t echoed =
            takeEcho(line, opt_.paced ? echo_.size() - std::min(echo_.size(), in_.size()) : echo_.size(), complete);
        const timespec first = addNs(complete, delayNs + spacing);
        for (std::size_t k = 0; k < out.size(); ++k)
            line.push_back({out[k], !lost, held(addNs(first, static_cast<long long>(k) * spacing))});
        const bool ok = transmit(line);
        recordEcho(line, echoed);
        if (!ok) {
            line_.silent();
            return;
        }
        const Outgoing& head = line[echoed];
        const Outgoing& tail = line.back();
        if (lost) line_.silent();
        else line_.sent(tail.due, tail.sent);
        timeline_.replied(request[0], arrived, head.due, head.sent, tail.due, tail.sent, out.size());
    }

    // Queues the first `count` bytes still to be echoed, the last due at `last` and, paced,
    // each one before it a byte time earlier. Returns count.
    std::size_t takeEcho(std::vector<Outgoing>& line, std::size_t count, const timespec& last) {
        const long long spacing = opt_.paced ? kByteNs : 0;
        for (std::size_t j = 0; j < count; ++j) {
            const long long early = static_cast<long long>(count - 1 - j) * spacing;
            line.push_back({echo_[j], true, held(addNs(last, -early))});
        }
        echo_.erase(echo_.begin(), echo_.begin() + static_cast<std::ptrdiff_t>(count));
        return count;
    }

    void recordEcho(const std::vector<Outgoing>& line, std::size_t count) {
        if (count > 0) timeline_.echoed(line[0].due, line[0].sent, line[count - 1].due, line[count - 1].sent, count);
    }

    // --burst: a USB adapter passes bytes on only when its latency timer runs out, at the
    // next tick after they came.
    timespec held(const timespec& at) const {
        if (opt_.burstMs <= 0) return at;
        const long long period = opt_.burstMs * 1'000'000LL;
        const long long since = std::max(0LL, toNs(at) - toNs(started_));
        return addNs(started_, (since + period - 1) / period * period);
    }

    // Sends each byte at its due time, those due together in one write; false when the
    // other side stopped taking them.
    bool transmit(std::vector<Outgoing>& line) {
        for (std::size_t i = 0; i < line.size();) {
            const long long at = toNs(line[i].due);
            std::size_t end = i;
            group_.clear();
            for (; end < line.size() && toNs(line[end].due) == at; ++end)
                if (line[end].send) group_.push_back(line[end].value);
            if (at > toNs(nowMonotonic())) sleepUntil(line[i].due);
            if (!group_.empty() && !writeAll(group_.data(), group_.size())) return false;
            const timespec sent = group_.empty() ? timespec{} : nowMonotonic();
            for (; i < end; ++i) line[i].sent = line[i].send ? sent : timespec{};
        }
        return true;
    }

    bool writeAll(const uint8_t* data, std::size_t size) {
        const auto giveUp = Clock::now() + std::chrono::milliseconds(kWriteGiveUpMs);
        while (size > 0) {
            const ssize_t n = ::write(master_, data, size);
            if (n > 0) {
                data += n;
                size -= static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
            if (left.count() <= 0) break;
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
        }
        if (size > 0) std::fprintf(stderr, "rv38-radio-sim: bytes not taken by the other side, dropped\n");
        return size == 0;
    }

    const Options& opt_;
    Bytes memory_;
    int master_;
    Timeline& timeline_;
    const timespec started_;
    LineClock line_;
    std::mt19937 loss_;
    std::mt19937 noise_;
    std::deque<uint8_t> in_;
    Bytes echo_;   // received, not yet handed back
    Bytes group_;  // bytes leaving in one write
    Clock::time_point lastArrival_ = Clock::now();
    Clock::time_point ignoreUntil_{};
    long long awakeNs_ = 0;
    bool inSession_ = false;
    bool sessionWrote_ = false;
    bool programIgnored_ = false;
    unsigned corruptionsDone_ = 0;
    bool unplugged_ = false;
    unsigned sessions_ = 0, blocksRead_ = 0, blocksWritten_ = 0;
};

// ---- Pseudo-terminal ----------------------------------------------------------------------

struct Pty {
    int master = -1;
    int slave = -1;
    std::string path;
};

std::optional<Pty> openPty() {
    Pty pty;
    pty.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) return std::nullopt;
    const char* name = ptsname(pty.master);
    if (!name) return std::nullopt;
    pty.path = name;
    // Holding the slave open ourselves keeps the master free of EIO/HUP while the program
    // closes and reopens the port between exchanges.
    pty.slave = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.slave < 0) return std::nullopt;
    termios raw{};
    if (tcgetattr(pty.slave, &raw) != 0) return std::nullopt;
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    if (tcsetattr(pty.slave, TCSANOW, &raw) != 0) return std::nullopt;
    const int flags = fcntl(pty.master, F_GETFL);
    if (flags < 0 || fcntl(pty.master, F_SETFL, flags | O_NONBLOCK) != 0) return std::nullopt;
    fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    return pty;
}

// Points the --link path at the device, in place of an older link.
bool linkTo(const std::string& link, const std::string& device) {
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(link.c_str());
    if (::symlink(device.c_str(), link.c_str()) == 0) return true;
    std::fprintf(stderr, "rv38-radio-sim: cannot link %s: %s\n", link.c_str(), std::strerror(errno));
    return false;
}

// Waits, at most kWriteGiveUpMs, until the program has read what was sent: the bytes show
// in the device's input queue a moment after they were written and leave it as the
// program reads them, so it must stay empty a while. Closing the pseudo-terminal would
// throw away what is still queued.
void waitTaken(int slave) {
    const auto giveUp = Clock::now() + std::chrono::milliseconds(kWriteGiveUpMs);
    auto emptySince = Clock::now();
    while (Clock::now() < giveUp) {
        int queued = 0;
        if (::ioctl(slave, TIOCINQ, &queued) != 0) return;
        if (queued > 0) emptySince = Clock::now();
        else if (Clock::now() - emptySince >= std::chrono::milliseconds(20)) return;
        usleep(1'000);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options opt = parseOptions(argc, argv);

    Bytes memory(kMemorySize, 0xFF);
    if (!opt.memoryFile.empty() && !loadMemory(opt.memoryFile, memory)) return 2;

    // Signals are only let in while waiting in ppoll, so no handler interrupts a reply.
    sigset_t handled, waitMask;
    sigemptyset(&handled);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) sigaddset(&handled, s);
    sigprocmask(SIG_BLOCK, &handled, &waitMask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigaction(s, &sa, nullptr);
    }
    struct sigaction sa {};
    sa.sa_handler = onSaveSignal;
    sigaction(SIGUSR1, &sa, nullptr);
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) sigdelset(&waitMask, s);

    Timeline timeline;
    if (!opt.timelineFile.empty() && !timeline.open(opt.timelineFile)) return 2;

    const timespec started = nowMonotonic();
    std::optional<Pty> opened = openPty();
    if (!opened) {
        std::fprintf(stderr, "rv38-radio-sim: cannot set up a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    Pty pty = *opened;
    if (!opt.linkPath.empty() && !linkTo(opt.linkPath, pty.path)) return 1;

    std::printf("%s\n", pty.path.c_str());
    std::fflush(stdout);
    // Nothing else goes to stdout; closing it lets a reader see end of file.
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }

    Radio radio(opt, std::move(memory), pty.master, timeline, started);
    const auto idleLimit =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt.idleExitSeconds));
    bool idleExit = false;
    int status = 0;
    std::optional<Clock::time_point> replugAt;  // while unplugged with --replug-after
    uint8_t chunk[4096];

    while (!gStop) {
        if (gSaveRequested) {
            gSaveRequested = 0;
            if (!opt.saveFile.empty()) saveMemory(opt.saveFile, radio.memory());
        }
        if (replugAt && Clock::now() >= *replugAt) {
            replugAt.reset();
            opened = openPty();
            if (!opened) {
                std::fprintf(stderr, "rv38-radio-sim: cannot set up a pseudo-terminal: %s\n", std::strerror(errno));
                status = 1;
                break;
            }
            pty = *opened;
            if (!opt.linkPath.empty() && !linkTo(opt.linkPath, pty.path)) {
                status = 1;
                break;
            }
            radio.plugInto(pty.master);
            // On a line of its own, for whoever waits for the new device.
            std::fprintf(stderr, "replugged %s\n", pty.path.c_str());
        }
        const auto now = Clock::now();
        std::optional<Clock::time_point> wake = replugAt;
        if (opt.idleExitSeconds > 0) {
            if (now - radio.lastArrival() >= idleLimit) {
                idleExit = true;
                break;
            }
            const auto idleAt = radio.lastArrival() + idleLimit;
            if (!wake || idleAt < *wake) wake = idleAt;
        }
        if (radio.hasPartFrame()) {
            const auto staleAt = radio.lastArrival() + kStaleFrame;
            if (!wake || staleAt < *wake) wake = staleAt;
        }
        timespec timeout{};
        if (wake) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*wake - now).count();
            timeout = addNs(timespec{}, std::max<long long>(ns, 0) + 1'000'000);  // round past the edge
        }
        // While unplugged there is no descriptor (-1): ppoll only waits.
        pollfd p{pty.master, POLLIN, 0};
        // Only pacing needs to know how long a request sat unread.
        const long long awakeBefore = opt.paced ? awakeNs() : 0;
        const int ready = ppoll(&p, 1, wake ? &timeout : nullptr, &waitMask);
        if (ready < 0 && errno != EINTR) {
            std::fprintf(stderr, "rv38-radio-sim: poll: %s\n", std::strerror(errno));
            break;
        }
        if (ready > 0) {
            const ssize_t n = ::read(pty.master, chunk, sizeof chunk);
            if (n > 0) {
                const long long awake = opt.paced ? awakeNs() - awakeBefore : 0;
                timeline.received(nowMonotonic(), static_cast<std::size_t>(n), awake);
                radio.receive(chunk, static_cast<std::size_t>(n), awake);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                // Only seen if the slave side vanished; do not spin.
                usleep(10'000);
            }
        }
        radio.dropStaleFrame();
        if (radio.hangsUp()) {
            std::fprintf(stderr, "rv38-radio-sim: hanging up after %u blocks\n", *opt.hangUpAfter);
            break;
        }
        if (radio.unplugDue()) {
            // The last reply reaches the program before the adapter goes.
            waitTaken(pty.slave);
            // The link goes first: whoever sees the hang-up finds it gone.
            if (!opt.linkPath.empty()) ::unlink(opt.linkPath.c_str());
            ::close(pty.master);
            ::close(pty.slave);
            pty = Pty{};
            std::fprintf(stderr, "rv38-radio-sim: unplugged after %u blocks\n", *opt.unplugAfter);
            if (!opt.replugAfterMs) break;
            replugAt = Clock::now() + std::chrono::milliseconds(*opt.replugAfterMs);
        }
    }

    if (!opt.saveFile.empty() && !saveMemory(opt.saveFile, radio.memory())) status = 1;
    if (!opt.linkPath.empty()) ::unlink(opt.linkPath.c_str());
    if (idleExit) std::fprintf(stderr, "rv38-radio-sim: idle for %g s, exiting\n", opt.idleExitSeconds);
    radio.report();
    return status;
}
