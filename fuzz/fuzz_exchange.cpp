// The programming exchange driven by a program of events: replies (proper ones from a
// small radio, late ones, or any bytes), wait time-outs, port failures and the user's
// answers to the questions on the way.
//
// Input: byte 0 chooses the operation (bit 0: read or write), what the radio says it is
// (bits 1..3: 0..4 the expected model and version, 5 another model, 6 a version another
// installed software handles, 7 a version nobody handles) and the cable (bit 4: it hands
// every request back before the radio's reply). Then operations, one byte each, by its
// value modulo 4:
//   0  the next byte gives a length k; the k bytes after it arrive at once
//   1  the wait time-out fires (only while the timer runs, as a real timer would)
//   2  the radio answers properly, next byte + 1 times (up to 64 replies in a row), each
//      behind the echo of its request on an echoing cable
//   3  the port fails when the byte is exactly 3; the user closes the progress window when
//      it is 7; otherwise the radio's proper answer to the request before the last one
//      arrives late
// Every question takes the next byte as the user's choice among its buttons (a plain
// message takes none). When the program is used up, time-outs fire and every question is
// refused until the exchange ends.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/codec/channel_codec.h"
#include "core/link/exchange.h"
#include "fuzz_support.h"

using namespace rv38;
using namespace rv38::fuzz;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kTransferEnd = static_cast<int>(memmap::kTransferEnd);
constexpr int kBlock = static_cast<int>(memmap::kBlockSize);
// Enough for any state to reach the end once nothing answers and every question is refused:
// the programming request's silent repeats are the longest run.
constexpr int kDrainSteps = 40;

// What the radio holds before the exchange: the start-up document as a write would send it.
const RadioImage& radioMemory() {
    static const RadioImage image = [] {
        RadioImage img;
        img.Prepare();
        EncodeAll(StartDocument(), img);
        return img;
    }();
    return image;
}

struct Identity {
    const char* model;
    const char* version;
};
constexpr Identity kIdentities[8] = {
    {"ZB7171K", "V300"}, {"ZB7171K", "V300"}, {"ZB7171K", "V300"}, {"ZB7171K", "V300"},
    {"ZB7171K", "V300"}, {"ZB7171M", "V300"}, {"ZB7171K", "V200"}, {"ZB7171K", "V999"},
};

// The radio's side of the protocol.
struct FakeRadio {
    RadioImage memory = radioMemory();
    Identity identity{};

    Bytes reply(const Bytes& request) {
        if (request == frame::ProgramRequest()) return {0x5A, 0x42, 0x06};
        if (request == frame::IdentRequest()) {
            Bytes r(16, 0);
            r[0] = 'I';
            const std::string_view model = identity.model;
            std::copy(model.begin(), model.end(), r.begin() + 1);
            const std::string_view version = identity.version;
            std::copy(version.begin(), version.end(), r.begin() + 9);
            return r;
        }
        if (request == frame::EndRequest()) return {0x06};
        if (request.size() == 4 && request[0] == 'R') {
            const int address = request[1] << 8 | request[2];
            Bytes r = {'W', request[1], request[2], request[3]};
            for (int i = 0; i < request[3]; ++i) r.push_back(memory[static_cast<std::size_t>(address + i)]);
            r.push_back(frame::Checksum(std::span(r).subspan(1)));
            r.push_back(0x06);
            return r;
        }
        if (request.size() == static_cast<std::size_t>(kBlock + frame::kBlockOverhead) && request[0] == 'W') {
            const int address = request[1] << 8 | request[2];
            std::copy(request.begin() + 4, request.begin() + 4 + kBlock, memory.bytes.begin() + address);
            return {0x06};
        }
        return {};
    }
};

std::vector<int> withoutRepeats(std::vector<int> addresses) {
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    return addresses;
}

bool isProperReply(const Bytes& request, std::span<const uint8_t> reply);

std::vector<int> allBlockAddresses() {
    std::vector<int> out;
    for (int a = 0; a < kTransferEnd; a += kBlock) out.push_back(a);
    return out;
}

struct FakeHost : LinkHost {
    LinkEngine* engine = nullptr;
    bool timerRunning = false;
    bool portOpen = true;
    bool progressOpen = true;
    int finishedCount = 0;
    bool success = false;
    Bytes last;
    Bytes beforeLast;
    int sends = 0;
    // Since the last programming request: blocks asked for and blocks written.
    std::vector<int> readAddresses;
    std::vector<int> writeAddresses;
    RadioImage written;
    // The data of every block reply the exchange accepted, at the block's address.
    RadioImage accepted;
    bool decodedOnce = false;
    // Everything delivered since the last request went out.
    Bytes since;

    void send(std::span<const uint8_t> frameBytes, int expectedLength) override {
        CHECK(timerRunning);
        CHECK(portOpen);
        CHECK(progressOpen);
        CHECK(!frameBytes.empty());
        const Bytes f(frameBytes.begin(), frameBytes.end());
        if (f != last && !last.empty()) checkAnswered(f);
        if (f == frame::ProgramRequest()) {
            CHECK(expectedLength == frame::kProgramReplyLength);
            readAddresses.clear();
            writeAddresses.clear();
        } else if (f == frame::IdentRequest()) {
            CHECK(expectedLength == frame::kIdentReplyLength);
        } else if (f == frame::EndRequest()) {
            CHECK(expectedLength == frame::kAckLength);
        } else if (f[0] == 'R') {
            CHECK(f.size() == 4);
            CHECK(f[3] == kBlock);
            CHECK(expectedLength == kBlock + frame::kBlockOverhead);
            CHECK(engine->state().LinkOperation == LinkOp::Read);
            readAddresses.push_back(f[1] << 8 | f[2]);
        } else {
            CHECK(f[0] == 'W');
            CHECK(f.size() == static_cast<std::size_t>(kBlock + frame::kBlockOverhead));
            CHECK(f[3] == kBlock);
            CHECK(f.back() == 0x06);
            CHECK(frame::Checksum(std::span(f).subspan(1, 3 + kBlock)) == f[4 + kBlock]);
            CHECK(expectedLength == frame::kAckLength);
            CHECK(engine->state().LinkOperation == LinkOp::Write);
            const int address = f[1] << 8 | f[2];
            CHECK(address + kBlock <= kTransferEnd);
            writeAddresses.push_back(address);
            std::copy(f.begin() + 4, f.begin() + 4 + kBlock, written.bytes.begin() + address);
        }
        if (f != last) beforeLast = std::move(last);
        last = f;
        since.clear();
        ++sends;
    }

    // The exchange moves on from the last request to `next`: when that is the step after
    // it, the last request must have had its reply, and no other, among what arrived.
    void checkAnswered(const Bytes& next) {
        const bool nextBlock = next.size() >= 4 && (next[0] == 'R' || next[0] == 'W') && last.size() >= 4 &&
                               last[0] == next[0] && (next[1] << 8 | next[2]) == (last[1] << 8 | last[2]) + kBlock;
        const bool lastBlockDone = next == frame::EndRequest() && last.size() >= 4 &&
                                   (last[0] == 'R' || last[0] == 'W') &&
                                   (last[1] << 8 | last[2]) + kBlock == kTransferEnd;
        const bool identAsked = next == frame::IdentRequest() && last == frame::ProgramRequest();
        if (!nextBlock && !lastBlockDone && !identAsked) return;
        if (last[0] == 'R') {
            // The first whole reply for the block asked, with its sum right, wherever it is.
            const int address = last[1] << 8 | last[2];
            const std::size_t whole = kBlock + frame::kBlockOverhead;
            for (std::size_t at = 0; at + whole <= since.size(); ++at) {
                const auto reply = std::span(since).subspan(at, whole);
                if (isProperReply(last, reply)) {
                    std::copy(reply.begin() + 4, reply.begin() + 4 + kBlock, accepted.bytes.begin() + address);
                    CHECK(std::equal(reply.begin() + 4, reply.begin() + 4 + kBlock,
                                     engine->image().bytes.begin() + address));
                    return;
                }
            }
            CHECK(false);
        }
        // Behind the echo of the request, when the cable gave one.
        std::span<const uint8_t> reply(since);
        if (!reply.empty() && reply[0] == last[0] && reply.size() >= last.size()) reply = reply.subspan(last.size());
        if (last == frame::ProgramRequest()) {
            const Bytes accepted = {0x5A, 0x42, 0x06};
            CHECK(std::search(reply.begin(), reply.end(), accepted.begin(), accepted.end()) != reply.end());
        } else {
            CHECK(!reply.empty() && reply[0] == 0x06);  // a block written
        }
    }
    void startWaitTimer(int milliseconds) override {
        CHECK(milliseconds >= kMinBlockWaitMs && milliseconds <= kWaitTimeoutMs);
        timerRunning = true;
    }
    void stopWaitTimer() override { timerRunning = false; }
    void closePort() override { portOpen = false; }
    void showProgress(int percent) override {
        CHECK(progressOpen);
        CHECK(percent >= 0 && percent <= 100);
    }
    void closeProgress() override { progressOpen = false; }
    void beforeReadDecoded() override {
        // A document is only ever replaced by a complete read: every block asked for, in
        // order (again when its reply did not come), since the exchange last started over.
        CHECK(engine->state().LinkOperation == LinkOp::Read);
        CHECK(withoutRepeats(readAddresses) == allBlockAddresses());
        CHECK(!portOpen);
        CHECK(!progressOpen);
        CHECK(!decodedOnce);
        decodedOnce = true;
        CHECK(std::equal(accepted.bytes.begin(), accepted.bytes.begin() + kTransferEnd, engine->image().bytes.begin()));
    }
    void finished(bool ok) override {
        ++finishedCount;
        success = ok;
    }
};

// Whether a reply is the one a request waits for, judged from the protocol alone.
bool isProperReply(const Bytes& request, std::span<const uint8_t> reply) {
    const Bytes r(reply.begin(), reply.end());
    if (request == frame::ProgramRequest()) return r == Bytes{0x5A, 0x42, 0x06};
    if (request == frame::IdentRequest()) return r.size() == 16 && r[0] == 'I';
    if (request == frame::EndRequest()) return r == Bytes{0x06};
    if (request[0] == 'W') return r == Bytes{0x06};
    if (request[0] != 'R' || r.size() != static_cast<std::size_t>(kBlock + frame::kBlockOverhead)) return false;
    unsigned sum = 0;
    for (int i = 1; i < 4 + kBlock; ++i) sum += r[static_cast<std::size_t>(i)];
    return r[0] == 'W' && r[1] == request[1] && r[2] == request[2] && r[3] == request[3] &&
           r[4 + kBlock] == (sum & 0xFF) && r.back() == 0x06;
}

// Hands bytes to the exchange, as the port does.
void deliver(LinkEngine& engine, FakeHost& host, std::span<const uint8_t> bytes) {
    host.since.insert(host.since.end(), bytes.begin(), bytes.end());
    engine.OnReceive(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    ByteReader in(data, size);
    const uint8_t setup = in.next();
    const LinkOp operation = setup & 1 ? LinkOp::Write : LinkOp::Read;

    FuzzDialogs dialogs;
    RecordingLauncher launcher;
    AppContext app(dialogs, ScratchPaths());
    app.launcher = &launcher;
    // Another installed software handles V200, so that answer leads to a hand-over.
    app.versions.SoftVersions.push_back("V200");
    app.versions.VersionPairs.emplace_back("V200", "V200");
    StartUp(app);
    app.CurrentFileName = "club.dat";
    app.Untitled = false;
    // The start-up document is both the live one and the snapshot.
    CHECK(SameDocument(app.Live, StartDocument()) && SameDocument(app.Snapshot, StartDocument()));

    bool draining = false;
    dialogs.chooser = [&](const MessageRequest& request) {
        // A plain message has one answer and takes no byte of the program.
        if (draining || request.buttons == Buttons::OK) return RefusingAnswer(request.buttons);
        return PickAnswer(request.buttons, in.next());
    };

    FakeRadio radio;
    radio.identity = kIdentities[(setup >> 1) & 7];
    const bool echo = (setup & 0x10) != 0;
    FakeHost host;
    LinkEngine engine(app, host);
    host.engine = &engine;

    engine.SetOperation(operation);
    engine.ResetState();
    engine.PrepareImage();
    engine.StartLink();
    CHECK(engine.running());

    auto settled = [&] {
        // A running exchange always waits for something: a reply or the time-out.
        CHECK(engine.running() == host.timerRunning);
        CHECK(host.finishedCount <= 1);
        CHECK(engine.running() == (host.finishedCount == 0));
    };
    settled();

    while (!in.empty()) {
        const uint8_t op = in.next();
        switch (op % 4) {
            case 0: {
                const std::string_view bytes = in.take(in.next());
                deliver(engine, host, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
                break;
            }
            case 1:
                if (host.timerRunning) engine.OnWaitTimeout();
                break;
            case 2: {
                const int count = in.next() % 64 + 1;
                for (int i = 0; i < count && engine.running(); ++i) {
                    Bytes line = echo ? host.last : Bytes{};
                    const Bytes reply = radio.reply(host.last);
                    if (reply.empty()) break;
                    line.insert(line.end(), reply.begin(), reply.end());
                    const int sends = host.sends;
                    deliver(engine, host, line);
                    // A write block sent again waits for the line to fall quiet.
                    if (host.sends == sends && engine.running() && host.timerRunning) engine.OnWaitTimeout();
                }
                break;
            }
            case 3:
                if (op == 3) {
                    engine.OnPortFailure("device removed");
                } else if (op == 7) {
                    engine.RequestStop();
                } else if (!host.beforeLast.empty()) {
                    const Bytes late = radio.reply(host.beforeLast);
                    deliver(engine, host, late);
                }
                break;
        }
        settled();
    }

    draining = true;
    for (int i = 0; i < kDrainSteps && engine.running(); ++i) {
        engine.OnWaitTimeout();
        settled();
    }
    CHECK(!engine.running());
    CHECK(host.finishedCount == 1);
    CHECK(!host.portOpen);
    CHECK(!host.progressOpen);
    CHECK(!host.timerRunning);

    CHECK(SameDocument(app.Snapshot, StartDocument()));
    if (host.success) {
        // Only a radio that identified itself as the expected model with a version this
        // software handles gets this far.
        CHECK(engine.state().RadioModel == "ZB7171K");
        CHECK(app.CurrentDataVersion == "V300");
        CHECK(dialogs.lastText == app.message(operation == LinkOp::Read ? Msg::ReadCompleted : Msg::WriteCompleted));
    }
    if (operation == LinkOp::Read && host.success) {
        CHECK(host.decodedOnce);
        CHECK(CountsAgree(app.Live));
        for (int bank = 0; bank < kBankCount; ++bank) CHECK(app.Live.Store(bank, VfoGroup(bank), 1).Valid == 1);
        CHECK(app.CurrentFileName == "new.dat");
        CHECK(app.Untitled);
        CHECK(app.BandText == BandTextOf(app.Live.Settings.WorkBand));
    } else {
        CHECK(!host.decodedOnce);
        CHECK(SameDocument(app.Live, StartDocument()));
        CHECK(app.CurrentFileName == "club.dat");
        CHECK(!app.Untitled);
    }
    if (operation == LinkOp::Write && host.success) {
        // Every block went out, in order (again when its acknowledge did not come), carrying
        // the document as encoded.
        CHECK(withoutRepeats(host.writeAddresses) == allBlockAddresses());
        RadioImage expected;
        expected.Prepare();
        EncodeAll(app.Live, expected);
        CHECK(std::equal(expected.bytes.begin(), expected.bytes.begin() + kTransferEnd, host.written.bytes.begin()));
    }
    return 0;
}
