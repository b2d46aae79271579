// The programming exchange driven by hand: replies and time-outs fed in, frames checked.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include "core/codec/channel_codec.h"
#include "core/files/backups.h"
#include "core/files/document_files.h"
#include "core/files/document_ranges.h"
#include "core/link/exchange.h"
#include "core/link/link_commands.h"
#include "core/link/port.h"
#include "core/model/default_document.h"
#include "core/startup/factory_document.h"
#include "support/app_fixture.h"
#include "support/random_document.h"

namespace rv38 {
namespace {

using Bytes = std::vector<uint8_t>;

// The requests byte for byte as the radio takes them, written out here rather than made by
// the program's own frame functions: a fault in those then shows as a mismatch instead of
// being copied into what is expected.
const Bytes kProgramRequest = {'P', 'R', 'O', 'G', 'R', 'A', 'M'};
const Bytes kIdentRequest = {0x02};
const Bytes kEndRequest = {'E', 'N', 'D'};

struct FakeHost : LinkHost {
    std::vector<Bytes> sent;
    std::vector<int> expected;
    bool timerRunning = false;
    int timerStarts = 0;
    std::vector<int> waits;  // every wait the timer was started for
    bool portOpen = true;
    bool progressOpen = true;
    std::vector<int> progress;
    int replies = 0;                        // given to the engine
    std::vector<int> unansweredAtProgress;  // requests on the line as each percent was shown
    std::optional<bool> result;
    std::function<void()> onDecode;

    void send(std::span<const uint8_t> frame, int expectedLength) override {
        EXPECT_TRUE(timerRunning) << "every request starts the wait timer first";
        EXPECT_TRUE(portOpen);
        sent.emplace_back(frame.begin(), frame.end());
        expected.push_back(expectedLength);
    }
    void startWaitTimer(int milliseconds) override {
        timerRunning = true;
        ++timerStarts;
        waits.push_back(milliseconds);
    }
    // A clock that moves only when the test moves it.
    std::chrono::steady_clock::time_point clock{};
    std::chrono::steady_clock::time_point now() const override { return clock; }
    void stopWaitTimer() override { timerRunning = false; }
    void closePort() override { portOpen = false; }
    void showProgress(int percent) override {
        progress.push_back(percent);
        if (percent > 0) unansweredAtProgress.push_back(static_cast<int>(sent.size()) - replies);
    }
    void closeProgress() override { progressOpen = false; }
    void beforeReadDecoded() override {
        if (onDecode) onDecode();
    }
    void finished(bool success) override { result = success; }

    const Bytes& last() const { return sent.back(); }
};

// The radio's side: the right reply to each request.
struct FakeRadio {
    RadioImage memory;
    std::string model = "ZB7171K";
    std::string version = "V300";
    std::vector<Bytes> written;  // block frames received

    Bytes reply(const Bytes& request) {
        if (request == kProgramRequest) return {0x5A, 0x42, 0x06};
        if (request == kIdentRequest) {
            Bytes r(16, 0);
            r[0] = 'I';
            std::copy(model.begin(), model.begin() + std::min<std::size_t>(7, model.size()), r.begin() + 1);
            std::copy(version.begin(), version.begin() + 4, r.begin() + 9);
            return r;
        }
        if (request == kEndRequest) return {0x06};
        if (request.size() == 4 && request[0] == 'R') {
            const int address = request[1] << 8 | request[2];
            return block(address);
        }
        if (request.size() == 22 && request[0] == 'W') {
            written.push_back(request);
            const int address = request[1] << 8 | request[2];
            std::copy(request.begin() + 4, request.begin() + 20, memory.bytes.begin() + address);
            return {0x06};
        }
        return {};
    }
    Bytes block(int address) const {
        Bytes r = {'W', static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF), 16};
        for (int i = 0; i < 16; ++i) r.push_back(memory[static_cast<std::size_t>(address + i)]);
        // The radio's checksum: the low byte of the sum of the address, length and data bytes.
        unsigned sum = 0;
        for (std::size_t i = 1; i < r.size(); ++i) sum += r[i];
        r.push_back(static_cast<uint8_t>(sum & 0xFF));
        r.push_back(0x06);
        return r;
    }
};

struct ExchangeTest : ::testing::Test {
    test::AppFixture f;
    FakeHost host;
    FakeRadio radio;
    LinkEngine engine{*f.app, host};

    ExchangeTest() {
        MakeDefaultDocument(*f.app);
        // A radio holding a document of its own.
        const Document other = test::RandomDocument(7);
        radio.memory.Prepare();
        EncodeAll(other, radio.memory);
    }

    void start(LinkOp op) {
        engine.SetOperation(op);
        engine.ResetState();
        engine.PrepareImage();
        engine.StartLink();
    }
    // Answers requests until the exchange ends or `steps` replies were given.
    void answer(int steps = 1 << 30) {
        while (steps-- > 0 && engine.running() && !host.sent.empty()) {
            const Bytes reply = radio.reply(host.last());
            if (reply.empty()) return;
            ++host.replies;
            const std::size_t sent = host.sent.size();
            engine.OnReceive(reply);
            if (host.sent.size() == sent) return;  // the exchange waits for something else
        }
    }
    // Lets every wait of the current block run out, up to the question that follows.
    void timeOutBlock() {
        for (int i = 0; i < kBlockAttempts; ++i) engine.OnWaitTimeout();
    }
    int requestsOf(char kind) const {
        return static_cast<int>(std::count_if(host.sent.begin(), host.sent.end(), [&](const Bytes& b) {
            return b[0] == static_cast<uint8_t>(kind) && (kind != 'R' || b.size() == 4);
        }));
    }
};

TEST_F(ExchangeTest, FullReadFillsTheImageAndReplacesTheDocument) {
    f.app->CurrentFileName = "club.dat";
    f.app->Untitled = false;
    bool decodedAfterWindowsClosed = false;
    host.onDecode = [&] { decodedAfterWindowsClosed = !host.portOpen && !host.progressOpen; };
    start(LinkOp::Read);
    EXPECT_EQ(host.sent[0], kProgramRequest);
    EXPECT_EQ(host.expected[0], 3);
    answer();

    ASSERT_EQ(host.result, std::optional<bool>(true));
    EXPECT_EQ(host.sent[1], kIdentRequest);
    EXPECT_EQ(host.expected[1], 16);
    EXPECT_EQ(requestsOf('R'), 1692);
    EXPECT_EQ(host.sent[2], (Bytes{'R', 0x00, 0x00, 0x10}));
    EXPECT_EQ(host.sent[2 + 1691], (Bytes{'R', 0x69, 0xB0, 0x10}));  // the last block, at 27056
    EXPECT_EQ(host.expected[2], 22);
    EXPECT_EQ(host.last(), kEndRequest);
    EXPECT_TRUE(
        std::equal(radio.memory.bytes.begin(), radio.memory.bytes.begin() + 27072, engine.image().bytes.begin()));
    EXPECT_TRUE(decodedAfterWindowsClosed);

    Document expected = f.app->Snapshot;  // what the program held before the read
    DecodeDocument(radio.memory, expected);
    BringIntoRange(expected);  // as a file's are
    EXPECT_EQ(f.app->Live, expected);
    EXPECT_EQ(f.app->CurrentFileName, "new.dat");
    EXPECT_TRUE(f.app->Untitled);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Read Data Completed."});
    EXPECT_FALSE(host.portOpen);
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(engine.state().LinkOperation, LinkOp::Idle);
    EXPECT_EQ(engine.state().ReadStep, 0);
    // Progress rises one percent at a time up to 100.
    ASSERT_FALSE(host.progress.empty());
    EXPECT_EQ(host.progress.front(), 1);
    EXPECT_EQ(host.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(host.progress.begin(), host.progress.end()));
}

TEST_F(ExchangeTest, FullWriteSendsTheEncodedDocumentAfterTheIdentification) {
    const Document before = f.app->Live;
    start(LinkOp::Write);
    answer(1);  // programming accepted
    EXPECT_EQ(engine.image()[0], 0xFF) << "nothing is encoded before the radio identified itself";
    answer();
    ASSERT_EQ(host.result, std::optional<bool>(true));
    ASSERT_EQ(radio.written.size(), 1692u);
    RadioImage expected;
    expected.Prepare();
    EncodeAll(before, expected);
    EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.begin() + 27072, radio.memory.bytes.begin()));
    EXPECT_EQ(radio.written[0][1], 0);
    EXPECT_EQ(radio.written.back()[1] << 8 | radio.written.back()[2], 27056);
    EXPECT_EQ(f.app->Live, before);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Write Data Completed."});
    EXPECT_FALSE(host.portOpen);
}

// Showing the progress may paint; the line must not stand idle meanwhile.
TEST_F(ExchangeTest, TheNextRequestIsOnTheLineBeforeTheProgressIsShown) {
    for (LinkOp op : {LinkOp::Read, LinkOp::Write}) {
        host = FakeHost{};
        start(op);
        answer();
        ASSERT_EQ(host.result, std::optional<bool>(true));
        ASSERT_EQ(host.unansweredAtProgress.size(), 100u);
        EXPECT_EQ(std::count(host.unansweredAtProgress.begin(), host.unansweredAtProgress.end(), 1), 100);
    }
}

// A radio slow to leave programming mode after an exchange ignores the line for a while:
// the programming request is repeated for three seconds before the user is asked.
TEST_F(ExchangeTest, ProgrammingRequestIsRepeatedSilentlyThenTheRetryPrompt) {
    start(LinkOp::Read);
    for (int i = 1; i < kProgramAttempts; ++i) engine.OnWaitTimeout();
    EXPECT_EQ(host.sent, std::vector<Bytes>(kProgramAttempts, kProgramRequest));
    EXPECT_EQ(host.waits, std::vector<int>(kProgramAttempts, 300));
    EXPECT_TRUE(f.dialogs.shown.empty());

    f.dialogs.answer(Answer::Retry);
    engine.OnWaitTimeout();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, "Check Connection. Retry or Cancel?");
    EXPECT_EQ(f.dialogs.shown[0].buttons, Buttons::RetryCancel);
    EXPECT_EQ(host.last(), kProgramRequest);
    EXPECT_EQ(host.sent.size(), kProgramAttempts + 1u);

    // The repeats are available again after a retry; then Cancel ends the exchange.
    for (int i = 1; i < kProgramAttempts; ++i) engine.OnWaitTimeout();
    EXPECT_EQ(host.sent.size(), 2u * kProgramAttempts);
    f.dialogs.answer(Answer::Cancel);
    engine.OnWaitTimeout();
    EXPECT_EQ(host.result, std::optional<bool>(false));
    EXPECT_EQ(f.dialogs.shown.size(), 2u) << "no completion message after a cancel";
    EXPECT_FALSE(host.portOpen);
    EXPECT_FALSE(host.progressOpen);
    EXPECT_EQ(engine.state().LinkOperation, LinkOp::Idle);

    // A radio that wakes up in the meantime is read as any other.
    host = FakeHost{};
    f.dialogs.shown.clear();
    start(LinkOp::Read);
    for (int i = 1; i < kProgramAttempts - 1; ++i) engine.OnWaitTimeout();
    answer();
    EXPECT_EQ(host.result, std::optional<bool>(true));
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Read Data Completed."});
}

TEST_F(ExchangeTest, IdentificationGetsOneSilentRepeatThenTheRetryPrompt) {
    start(LinkOp::Write);
    answer(1);
    engine.OnWaitTimeout();
    EXPECT_EQ(host.last(), kIdentRequest);
    EXPECT_TRUE(f.dialogs.shown.empty());
    f.dialogs.answer(Answer::Retry);
    engine.OnWaitTimeout();
    EXPECT_EQ(host.last(), kProgramRequest) << "a retry starts over";
    answer();
    EXPECT_EQ(host.result, std::optional<bool>(true));
}

// A lost reply costs its block: the same block is asked for (or sent) again, silently, and
// only a line that stays silent brings the question, whose OK starts again from address 0.
TEST_F(ExchangeTest, ABlockIsAskedAgainBeforeTheRestartPrompt) {
    const Document before = f.app->Live;
    for (const LinkOp op : {LinkOp::Read, LinkOp::Write}) {
        host = FakeHost{};
        f.dialogs.shown.clear();
        start(op);
        answer(2 + 100);  // into the blocks
        const Bytes asked = host.last();
        const std::size_t sentBefore = host.sent.size();
        for (int i = 1; i < kBlockAttempts; ++i) engine.OnWaitTimeout();
        EXPECT_TRUE(f.dialogs.shown.empty());
        ASSERT_EQ(host.sent.size(), sentBefore + kBlockAttempts - 1);
        for (std::size_t i = sentBefore; i < host.sent.size(); ++i) EXPECT_EQ(host.sent[i], asked);

        f.dialogs.answer(Answer::OK);
        engine.OnWaitTimeout();
        ASSERT_EQ(f.dialogs.shown.size(), 1u);
        EXPECT_EQ(f.dialogs.shown[0].buttons, Buttons::OKCancel);
        EXPECT_EQ(f.dialogs.shown[0].icon, Icon::Question);
        EXPECT_EQ(host.last(), kProgramRequest);
        EXPECT_EQ(host.progress.back(), 0);
        EXPECT_EQ(engine.state().BlockAddress, -16);
        answer(2);
        const Bytes first = host.last();
        EXPECT_EQ(first[0], op == LinkOp::Read ? 'R' : 'W');
        EXPECT_EQ(first[1] << 8 | first[2], 0) << "the transfer starts again at 0";

        // A block asked again that is then answered goes on from there.
        answer(5);
        const int address = engine.state().BlockAddress;
        engine.OnWaitTimeout();
        answer(1);
        if (op == LinkOp::Write) engine.OnWaitTimeout();  // the line is given time to fall quiet
        EXPECT_EQ(engine.state().BlockAddress, address + 16);

        f.dialogs.answer(Answer::Cancel);
        timeOutBlock();
        EXPECT_EQ(host.result, std::optional<bool>(false));
        EXPECT_EQ(f.app->Live, before) << "a read that did not complete leaves the document alone";
    }
}

TEST_F(ExchangeTest, WrongModelEndsWithoutTransferAndShowsTheMessageAfterwards) {
    radio.model = "ZB7171M";
    const Document before = f.app->Live;
    for (const LinkOp op : {LinkOp::Read, LinkOp::Write}) {
        host = FakeHost{};
        f.dialogs.shown.clear();
        start(op);
        answer(2);
        EXPECT_EQ(host.last(), kEndRequest);
        EXPECT_TRUE(f.dialogs.shown.empty()) << "the message waits for the end of the exchange";
        bool portClosedWhenShown = false;
        answer(1);
        portClosedWhenShown = !host.portOpen;
        EXPECT_EQ(host.result, std::optional<bool>(false));
        EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Model type is wrong."});
        EXPECT_TRUE(portClosedWhenShown);
        EXPECT_EQ(requestsOf('R') + static_cast<int>(radio.written.size()), 0) << "nothing transferred";
        EXPECT_EQ(f.app->Live, before);
    }
}

TEST_F(ExchangeTest, EndRequestNeverAcknowledged) {
    // After a complete read the missing acknowledge does not matter.
    start(LinkOp::Read);
    answer(2 + 1692);
    EXPECT_EQ(host.last(), kEndRequest);
    engine.OnWaitTimeout();
    EXPECT_EQ(host.result, std::optional<bool>(true));
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Read Data Completed."});

    // After a refused identification the exchange still ends instead of waiting forever.
    radio.model = "OTHER";
    host = FakeHost{};
    f.dialogs.shown.clear();
    start(LinkOp::Write);
    answer(2);
    EXPECT_EQ(engine.state().WriteStep, step::EndFailed);
    engine.OnWaitTimeout();
    EXPECT_EQ(host.result, std::optional<bool>(false));
    EXPECT_FALSE(host.portOpen);
    EXPECT_EQ(engine.state().LinkOperation, LinkOp::Idle);
}

TEST_F(ExchangeTest, VersionMismatchAsksAndHandsOver) {
    radio.version = "V200";
    f.app->versions.VersionPairs = {{"V300", "V300"}, {"V200", "V200"}};
    for (const Answer a : {Answer::No, Answer::Yes}) {
        host = FakeHost{};
        f.dialogs.shown.clear();
        f.launcher.started.clear();
        start(LinkOp::Read);
        f.dialogs.answer(a);
        answer();
        EXPECT_EQ(host.result, std::optional<bool>(false));
        EXPECT_EQ(f.app->CurrentDataVersion, "V200");
        ASSERT_FALSE(f.dialogs.shown.empty());
        EXPECT_NE(f.dialogs.shown[0].text.find("Firmware version is V2.00"), std::string::npos);
        EXPECT_EQ(requestsOf('R'), 0);
        EXPECT_EQ(f.launcher.started.size(), a == Answer::Yes ? 1u : 0u);
    }
}

// Whatever arrives that is not the awaited reply is never taken: a garbled block reply has
// the same block asked for again at once; a late reply to an earlier block is passed over.
TEST_F(ExchangeTest, NoWrongReplyIsEverTaken) {
    start(LinkOp::Read);
    answer(2 + 10);
    using Change = std::function<void(Bytes&, int)>;
    struct Case {
        const char* what;
        Change change;    // the good reply made into what arrives
        bool askedAgain;  // at once, as the bytes cannot be the reply
    };
    const Case cases[] = {
        {"an acknowledge", [](Bytes& b, int) { b = {0x06}; }, false},
        {"programming accepted",
         [](Bytes& b, int) {
             b = {0x5A, 0x42, 0x06};
         },
         false},
        {"a data byte changed", [](Bytes& b, int) { b[10] ^= 0x01; }, true},
        {"the checksum changed", [](Bytes& b, int) { b[20] ^= 0x01; }, true},
        {"another length", [](Bytes& b, int) { b[3] = 8; }, true},
        {"no trailing 06", [](Bytes& b, int) { b.back() = 0x15; }, true},
        {"the first byte changed", [](Bytes& b, int) { b[0] = 'R'; }, true},
        {"short", [](Bytes& b, int) { b.pop_back(); }, false},
        {"the reply to the block before", [&](Bytes& b, int address) { b = radio.block(address - 16); }, false},
        {"noise", [](Bytes& b, int) { b = Bytes(22, 0x55); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int address = engine.state().BlockAddress;
        const Bytes asked = host.last();
        const RadioImage image = engine.image();
        Bytes bytes = radio.block(address);
        c.change(bytes, address);
        const std::size_t sent = host.sent.size();
        engine.OnReceive(bytes);
        EXPECT_EQ(engine.state().BlockAddress, address);
        EXPECT_EQ(engine.image().bytes, image.bytes);
        EXPECT_EQ(host.sent.size(), sent + (c.askedAgain ? 1 : 0));
        EXPECT_EQ(host.last(), asked);
        if (!c.askedAgain) engine.OnWaitTimeout();  // the reply never comes: asked again
        EXPECT_EQ(host.sent.size(), sent + 1);
        answer(1);
        EXPECT_EQ(engine.state().BlockAddress, address + 16);
    }
    EXPECT_TRUE(f.dialogs.shown.empty());
    // The reply, behind a late one to the block before and a stray byte, in pieces.
    const int address = engine.state().BlockAddress;
    Bytes late = radio.block(address - 16);
    late.push_back(0x00);
    const Bytes good = radio.block(address);
    late.insert(late.end(), good.begin(), good.end());
    engine.OnReceive(std::span(late).first(30));
    EXPECT_EQ(engine.state().BlockAddress, address);
    engine.OnReceive(std::span(late).subspan(30));
    EXPECT_EQ(engine.state().BlockAddress, address + 16);
    answer();
    ASSERT_EQ(host.result, std::optional<bool>(true));
    EXPECT_TRUE(
        std::equal(radio.memory.bytes.begin(), radio.memory.bytes.begin() + 27072, engine.image().bytes.begin()));
}

// A cable as real ones are: it may hand back every byte sent before the reply, lose a
// reply now and then, garble one, and deliver a reply in pieces.
struct Cable {
    const char* name;
    bool echo = false;
    int loseEvery = 0;      // every n-th reply never arrives
    int garbleEvery = 0;    // every n-th reply has a byte changed
    std::size_t piece = 0;  // bytes handed over at a time; 0 for all at once
};

// Runs the exchange to its end through the cable: the line falls silent (the wait runs
// out) whenever nothing the exchange could act on arrived.
void runThrough(LinkEngine& engine, FakeHost& host, FakeRadio& radio, const Cable& cable) {
    for (int n = 1; engine.running() && n < 100000; ++n) {
        const std::size_t sent = host.sent.size();
        const Bytes request = host.last();
        Bytes reply = radio.reply(request);
        if (cable.garbleEvery && n % cable.garbleEvery == 0 && !reply.empty()) reply[n % reply.size()] ^= 0x5A;
        Bytes line = cable.echo ? request : Bytes{};
        if (!(cable.loseEvery && n % cable.loseEvery == 0)) line.insert(line.end(), reply.begin(), reply.end());
        const std::size_t piece = cable.piece ? cable.piece : std::max<std::size_t>(line.size(), 1);
        for (std::size_t at = 0; at < line.size() && engine.running() && host.sent.size() == sent; at += piece) {
            engine.OnReceive(std::span(line).subspan(at, std::min(piece, line.size() - at)));
        }
        if (engine.running() && host.sent.size() == sent) engine.OnWaitTimeout();
    }
}

// Whatever the cable does, the exchange ends with exactly the radio's memory read, or
// exactly the image written, and asks nothing on the way.
TEST_F(ExchangeTest, ReadsAndWritesGoThroughImperfectCables) {
    const Cable cables[] = {
        {"a byte at a time", false, 0, 0, 1},
        {"echo", true},
        {"echo, a byte at a time", true, 0, 0, 1},
        {"echo, in pieces of 5", true, 0, 0, 5},
        {"every 7th reply lost", false, 7},
        {"every 11th reply garbled", false, 0, 11},
        {"echo, losses, garbling, pieces of 3", true, 13, 17, 3},
    };
    const Document written = test::RandomDocument(21);
    for (const Cable& cable : cables) {
        for (const LinkOp op : {LinkOp::Read, LinkOp::Write}) {
            SCOPED_TRACE(std::string(cable.name) + (op == LinkOp::Read ? ", read" : ", write"));
            host = FakeHost{};
            f.dialogs.shown.clear();
            FakeRadio fresh;
            fresh.memory = radio.memory;
            f.app->Live = written;
            start(op);
            runThrough(engine, host, fresh, cable);
            ASSERT_EQ(host.result, std::optional<bool>(true));
            EXPECT_EQ(f.dialogs.texts(),
                      std::vector<std::string>{op == LinkOp::Read ? "Read Data Completed." : "Write Data Completed."});
            if (op == LinkOp::Read) {
                EXPECT_TRUE(std::equal(radio.memory.bytes.begin(), radio.memory.bytes.begin() + 27072,
                                       engine.image().bytes.begin()));
            } else {
                RadioImage expected;
                expected.Prepare();
                EncodeAll(written, expected);
                EXPECT_TRUE(
                    std::equal(expected.bytes.begin(), expected.bytes.begin() + 27072, fresh.memory.bytes.begin()));
            }
        }
    }
}

// A block's reply is waited for twice the slowest recent round trip and a margin, within
// 50 and 300 ms; until the first block is answered, the full 300 ms.
TEST_F(ExchangeTest, TheWaitForABlockFollowsTheLine) {
    using std::chrono::milliseconds;
    const std::pair<int, int> cases[] = {{27, 74}, {10, 50}, {200, 300}};
    for (const auto& [trip, wait] : cases) {
        SCOPED_TRACE(trip);
        host = FakeHost{};
        start(LinkOp::Read);
        answer(2);
        EXPECT_EQ(host.waits.back(), 300);
        for (int i = 0; i < 20; ++i) {
            host.clock += milliseconds(trip);
            answer(1);
        }
        EXPECT_EQ(host.waits.back(), wait);
        // One slow reply counts at once, and is forgotten block by block.
        host.clock += milliseconds(trip * 2);
        answer(1);
        EXPECT_EQ(host.waits.back(), std::min(300, std::max(50, 4 * trip + 20)));
        for (int i = 0; i < 60; ++i) {
            host.clock += milliseconds(trip);
            answer(1);
        }
        EXPECT_EQ(host.waits.back(), wait);
        engine.FinishLink(false);
    }
}

// A block written again after its acknowledge did not come may bring two: the second must
// not pass for the next block's, so the line is given a wait to fall quiet first.
TEST_F(ExchangeTest, AWriteBlockSentAgainWaitsOutASecondAcknowledge) {
    start(LinkOp::Write);
    answer(2 + 10);
    const Bytes block = host.last();
    engine.OnWaitTimeout();
    EXPECT_EQ(host.last(), block);
    const std::size_t sent = host.sent.size();
    engine.OnReceive(Bytes{0x06});
    engine.OnReceive(Bytes{0x06});
    EXPECT_EQ(host.sent.size(), sent) << "nothing goes out while the line settles";
    EXPECT_TRUE(host.timerRunning);
    engine.OnWaitTimeout();
    ASSERT_EQ(host.sent.size(), sent + 1);
    EXPECT_EQ(host.last()[1] << 8 | host.last()[2], (block[1] << 8 | block[2]) + 16);
    answer();
    EXPECT_EQ(host.result, std::optional<bool>(true));
}

// Escape or the close box: a read stops at once and says so; a write under way asks, goes
// on after No, and after Yes says what the radio holds, naming the write's backup, which is
// listed as not completed.
TEST_F(ExchangeTest, StoppingAReadOrAWrite) {
    const std::string stopQuestion =
        "Stop writing? The radio will hold part of the new data and part of the old until it is written again.";
    const Document before = f.app->Live;
    f.app->BackupFolder = f.dir / "backups";

    start(LinkOp::Read);
    answer(2 + 500);
    engine.RequestStop();
    EXPECT_EQ(host.result, std::optional<bool>(false));
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Reading stopped. The document is as it was."});
    EXPECT_EQ(f.app->Live, before);

    host = FakeHost{};
    f.dialogs.shown.clear();
    start(LinkOp::Write);
    answer(1);
    engine.RequestStop();
    EXPECT_EQ(f.dialogs.texts(),
              std::vector<std::string>{"Writing stopped before any data was sent. The radio is as it was."});
    EXPECT_TRUE(radio.written.empty());

    host = FakeHost{};
    f.dialogs.shown.clear();
    start(LinkOp::Write);
    answer(2 + 100);
    const Bytes block = host.last();
    f.dialogs.answer(Answer::No);
    engine.RequestStop();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, stopQuestion);
    EXPECT_EQ(f.dialogs.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(f.dialogs.shown[0].icon, Icon::Warning) << "No is the default";
    EXPECT_EQ(host.last(), block) << "the block goes out again";
    answer(1);
    engine.OnWaitTimeout();  // a second acknowledge may follow: the line is given time
    answer();
    EXPECT_EQ(host.result, std::optional<bool>(true));
    EXPECT_EQ(f.dialogs.texts().back(), "Write Data Completed.");

    host = FakeHost{};
    f.dialogs.shown.clear();
    start(LinkOp::Write);
    answer(2 + 1100);  // 1101 blocks sent: 17616 of 27072 bytes
    f.dialogs.answer(Answer::Yes);
    engine.RequestStop();
    EXPECT_EQ(host.result, std::optional<bool>(false));
    ASSERT_EQ(f.dialogs.texts(),
              (std::vector<std::string>{stopQuestion,
                                        "The radio holds part of the new data (up to 65 %). Write again, or write "
                                        "the backup's image to put it back."}));
    const auto backups = ListBackups(f.app->BackupFolder);
    ASSERT_EQ(backups.size(), 2u);  // the two writes that sent blocks; a stopped read leaves none
    EXPECT_EQ(f.dialogs.shown.back().detail, "The document written is in the backup " + backups[0].dataFile().string());
    EXPECT_FALSE(backups[0].completed);
    EXPECT_TRUE(backups[1].completed);
}

// A cable pulled in the middle of a write: the loss is told, then what the radio holds.
TEST_F(ExchangeTest, AWriteCutOffSaysWhatTheRadioHolds) {
    start(LinkOp::Write);
    answer(2 + 400);
    engine.OnPortFailure("Input/output error");
    EXPECT_EQ(host.result, std::optional<bool>(false));
    ASSERT_EQ(f.dialogs.texts(),
              (std::vector<std::string>{"Connection to the radio was lost.",
                                        "The radio holds part of the new data (up to 24 %). Write again, or write "
                                        "the backup's image to put it back."}));
}

// A reply that arrives while a question is on screen must not move the exchange on.
TEST_F(ExchangeTest, RepliesDuringAQuestionAreIgnored) {
    struct ReentrantDialogs : Dialogs {
        std::function<void()> during;
        Answer answer = Answer::Cancel;
        Answer message(const MessageRequest&) override {
            if (during) during();
            return answer;
        }
        std::optional<std::string> openFileName(const std::string&, const std::string&) override { return {}; }
        std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
            return {};
        }
    } dialogs;
    AppContext app(dialogs, f.app->paths);
    LinkEngine e(app, host);
    e.SetOperation(LinkOp::Read);
    e.ResetState();
    e.StartLink();
    e.OnReceive(radio.reply(host.last()));
    e.OnReceive(radio.reply(host.last()));
    for (int i = 1; i < kBlockAttempts; ++i) e.OnWaitTimeout();
    const std::size_t sent = host.sent.size();
    dialogs.during = [&] {
        e.OnReceive(radio.block(0));
        e.OnWaitTimeout();
    };
    e.OnWaitTimeout();  // restart prompt, answered Cancel
    EXPECT_EQ(host.sent.size(), sent);
    EXPECT_EQ(host.result, std::optional<bool>(false));
}

// The port keeps failing until it is closed; the user hears of it once, in words of its
// own rather than as a port that could not be opened.
TEST_F(ExchangeTest, PortFailureEndsTheExchangeWithAMessageOfItsOwn) {
    const Document before = f.app->Live;
    const std::pair<int, std::string> languages[] = {{kEnglish, "Connection to the radio was lost."},
                                                     {kChinese, "与电台的连接已断开。"}};
    for (const auto& [language, text] : languages) {
        host = FakeHost{};
        f.dialogs.shown.clear();
        f.app->UiLanguage = static_cast<int16_t>(language);
        start(LinkOp::Read);
        answer(2 + 50);
        engine.OnPortFailure("The device was removed.");
        engine.OnPortFailure("Input/output error");
        EXPECT_EQ(host.result, std::optional<bool>(false));
        EXPECT_FALSE(host.portOpen);
        EXPECT_FALSE(host.progressOpen);
        ASSERT_EQ(f.dialogs.shown.size(), 1u) << language;
        EXPECT_EQ(f.dialogs.shown[0].text, text);
        EXPECT_EQ(f.dialogs.shown[0].detail, "The device was removed.");
        EXPECT_EQ(f.dialogs.shown[0].icon, Icon::Critical);
        EXPECT_EQ(f.app->Live, before);
    }
}

TEST(TransferPercent, RoundsHalvesToEven) {
    EXPECT_EQ(TransferPercent(0, 27072), 0);
    EXPECT_EQ(TransferPercent(27056, 27072), 100);
    EXPECT_EQ(TransferPercent(1, 200), 0);  // 0.5
    EXPECT_EQ(TransferPercent(3, 200), 2);  // 1.5
    EXPECT_EQ(TransferPercent(5, 200), 2);  // 2.5
}

// ---- Commands and port ------------------------------------------------------------------

struct FakePort : SerialPort {
    bool opened = false;
    bool canOpen = true;
    std::string device;
    bool open(const std::string& d, const PortSettings&, std::string& reason) override {
        device = d;
        if (!canOpen) {
            reason = "Permission denied.";
            return false;
        }
        opened = true;
        return true;
    }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
};

// The line fails while a question is on screen: no box on top of it, and whatever the
// answer, the exchange ends once it is given, with the loss told once.
TEST_F(ExchangeTest, PortFailureDuringAQuestionIsToldOnceItIsAnswered) {
    struct RecordingDialogs : Dialogs {
        std::function<void()> during;
        Answer answer = Answer::OK;
        std::vector<std::string> texts;
        Answer message(const MessageRequest& request) override {
            texts.push_back(request.text);
            if (during) std::exchange(during, nullptr)();
            return answer;
        }
        std::optional<std::string> openFileName(const std::string&, const std::string&) override { return {}; }
        std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
            return {};
        }
    };
    struct Case {
        const char* name;
        Answer answer;  // the one that would carry on
        std::string question;
    };
    const Case cases[] = {
        {"confirmation", Answer::OK, "Read data from radio.\r\nDo you wish continue?"},
        {"retry prompt", Answer::Retry, "Check Connection. Retry or Cancel?"},
        {"restart prompt", Answer::OK, "Check Connection. Retry or Cancel?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDialogs dialogs;
        dialogs.answer = c.answer;
        AppContext app(dialogs, f.app->paths);
        app.port.portName = "ttyUSB0";
        FakeHost h;
        LinkEngine e(app, h);
        FakePort port;
        const auto cut = [&] {
            e.OnPortFailure("Input/output error");
            e.OnPortFailure("Input/output error");
        };
        std::size_t sent = 0;
        if (c.name == std::string("confirmation")) {
            dialogs.during = cut;
            EXPECT_FALSE(BeginRead(app, e, port, PortNaming::DeviceNames));
        } else {
            e.SetOperation(LinkOp::Read);
            e.ResetState();
            e.StartLink();
            if (c.name == std::string("restart prompt")) {
                for (int i = 0; i < 4; ++i) e.OnReceive(radio.reply(h.last()));
                for (int i = 1; i < kBlockAttempts; ++i) e.OnWaitTimeout();  // the block asked again
            } else {
                for (int i = 1; i < kProgramAttempts; ++i) e.OnWaitTimeout();  // the silent repeats
            }
            sent = h.sent.size();
            dialogs.during = cut;
            e.OnWaitTimeout();
        }
        EXPECT_EQ(dialogs.texts, (std::vector<std::string>{c.question, "Connection to the radio was lost."}));
        EXPECT_EQ(h.sent.size(), sent) << "nothing sent after the answer";
        EXPECT_EQ(h.result, std::optional<bool>(false));
        EXPECT_FALSE(h.portOpen);
        EXPECT_FALSE(e.running());
    }
}

TEST_F(ExchangeTest, CommandsOpenThePortAskAndPrepareTheImage) {
    FakePort port;
    f.app->port.portName = "ttyUSB0";
    // The image as an earlier read of a radio holding 0x33 everywhere left it.
    radio.memory.bytes.fill(0x33);
    start(LinkOp::Read);
    answer();
    ASSERT_EQ(host.result, std::optional<bool>(true));
    f.dialogs.shown.clear();
    f.app->Snapshot = f.app->Live;  // the read document saved: no save question before a read

    // Cancelled: port closed again, nothing running, image as it was.
    f.dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(BeginRead(*f.app, engine, port, PortNaming::DeviceNames));
    EXPECT_EQ(f.dialogs.shown.back().text, "Read data from radio.\r\nDo you wish continue?");
    EXPECT_EQ(f.dialogs.shown.back().buttons, Buttons::OKCancel);
    EXPECT_FALSE(port.opened);
    EXPECT_EQ(engine.state().LinkOperation, LinkOp::Idle);
    EXPECT_EQ(engine.image()[0], 0x33);

    f.dialogs.answer(Answer::OK);
    EXPECT_TRUE(BeginWrite(*f.app, engine, port, PortNaming::DeviceNames));
    EXPECT_EQ(f.dialogs.shown.back().text, "Write data to radio.\r\nDo you wish continue?");
    EXPECT_EQ(port.device, "ttyUSB0");
    EXPECT_TRUE(port.opened);
    EXPECT_EQ(engine.state().LinkOperation, LinkOp::Write);
    EXPECT_EQ(engine.state().BlockAddress, -16);
    EXPECT_EQ(engine.image()[0], 0xFF);
    EXPECT_EQ(engine.image()[25344], 0x00);
    EXPECT_EQ(engine.image()[26624], 0x33);

    // A port that cannot be opened says so, with the reason.
    port.canOpen = false;
    EXPECT_FALSE(BeginRead(*f.app, engine, port, PortNaming::DeviceNames));
    EXPECT_EQ(f.dialogs.shown.back().text, "Cannot Open Communication Port.");
    EXPECT_EQ(f.dialogs.shown.back().detail, "Permission denied.");
    EXPECT_EQ(f.dialogs.shown.back().icon, Icon::Critical);
    EXPECT_EQ(engine.state().LinkOperation, LinkOp::Idle);

    // No port chosen at all.
    f.app->port.portName.clear();
    EXPECT_FALSE(BeginRead(*f.app, engine, port, PortNaming::DeviceNames));
    EXPECT_FALSE(f.dialogs.shown.back().detail.empty());
    f.app->port.comPort = 0;
    EXPECT_EQ(PortDevice(f.app->port, PortNaming::ComNumbers), "");
    f.app->port.comPort = 12;
    EXPECT_EQ(PortDevice(f.app->port, PortNaming::ComNumbers), "COM12");
}

// A read replaces the document: unsaved edits are offered for saving first, as before an
// open, and nothing touches the port until that is settled.
TEST_F(ExchangeTest, AReadOffersUnsavedEditsForSavingBeforeThePortOpens) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;        // the save question, then the read's confirmation
        std::optional<std::string> saveAs;  // the document is untitled: Yes goes through Save As
        bool reads;
    };
    const Case cases[] = {
        {"Cancel", {Answer::Cancel}, std::nullopt, false},
        {"Yes, Save As cancelled", {Answer::Yes}, std::nullopt, false},
        {"Yes, save fails", {Answer::Yes}, "no-such-folder/club", false},
        {"Yes, saved", {Answer::Yes, Answer::OK}, "club", true},
        {"No", {Answer::No, Answer::OK}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::AppFixture g;
        MakeDefaultDocument(*g.app);
        g.app->port.portName = "ttyUSB0";
        ++g.app->Live.Settings.AsqLevel;
        const Document edited = g.app->Live;
        LinkEngine reader{*g.app, host};
        FakePort port;
        for (const Answer answer : c.answers) g.dialogs.answer(answer);
        if (c.answers.front() == Answer::Yes) {
            g.dialogs.file(c.saveAs ? std::optional(g.file(*c.saveAs)) : std::nullopt);
        }
        EXPECT_EQ(BeginRead(*g.app, reader, port, PortNaming::DeviceNames), c.reads);
        ASSERT_FALSE(g.dialogs.shown.empty());
        EXPECT_EQ(g.dialogs.shown[0].text, "File has been modify,save it now?");
        EXPECT_EQ(port.device.empty(), !c.reads) << "the port was tried";
        EXPECT_EQ(g.app->Live, edited);
        EXPECT_EQ(std::filesystem::exists(g.file("club.dat")), c.saveAs == std::string("club"));
        EXPECT_TRUE(g.dialogs.allAnswered());
        EXPECT_EQ(reader.state().LinkOperation, c.reads ? LinkOp::Read : LinkOp::Idle);
    }
}

// ---- Backups -----------------------------------------------------------------------------

// Whether a backup's data file and channel file are what saving `doc` in the program
// state of `app` writes.
void expectSavedFiles(const BackupEntry& entry, const AppContext& app, const Document& doc) {
    test::AppFixture g;
    g.app->Live = doc;
    g.app->RadioModelName = app.RadioModelName;
    g.app->BandText = app.BandText;
    g.app->CurrentFileName = g.file("saved.dat");
    ASSERT_TRUE(SaveDataFile(*g.app));
    EXPECT_EQ(ReadFileBytes(entry.dataFile()), ReadFileBytes(g.file("saved.dat")));
    EXPECT_EQ(ReadFileBytes(ChannelFileOf(entry.dataFile().string())), ReadFileBytes(g.file("saved.fre")));
}

TEST_F(ExchangeTest, ReadAndWriteLeaveBackupsOfWhatWasExchanged) {
    f.app->BackupFolder = f.dir / "backups";
    start(LinkOp::Read);
    answer();
    ASSERT_EQ(host.result, std::optional<bool>(true));
    auto entries = ListBackups(f.app->BackupFolder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, BackupKind::Read);
    EXPECT_EQ(entries[0].model, "ZB7171K");
    EXPECT_EQ(ReadBackupImage(entries[0].image)->bytes, engine.image().bytes);
    expectSavedFiles(entries[0], *f.app, f.app->Live);
    EXPECT_EQ(f.dialogs.texts(), std::vector<std::string>{"Read Data Completed."});

    // A write that restarts after a lost block is still one backup.
    host = FakeHost{};
    f.dialogs.shown.clear();
    MakeChannel(f.app->Live, 1, 1, 7, "28.505000");
    start(LinkOp::Write);
    answer(2 + 50);
    f.dialogs.answer(Answer::OK);
    timeOutBlock();
    answer();
    ASSERT_EQ(host.result, std::optional<bool>(true));
    entries = ListBackups(f.app->BackupFolder);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, BackupKind::Write);
    EXPECT_EQ(ReadBackupImage(entries[0].image)->bytes, engine.image().bytes);
    expectSavedFiles(entries[0], *f.app, f.app->Live);
}

// A backup that cannot be written does not stop the exchange; it is told once, last.
TEST_F(ExchangeTest, BackupThatCannotBeWrittenIsToldOnceAfterTheExchange) {
    std::ofstream(f.file("plain")) << "x";
    f.app->BackupFolder = f.dir / "plain" / "backups";
    struct Case {
        LinkOp op;
        bool cancelMidway;
        std::vector<std::string> texts;
    };
    const std::string failed =
        "The backup of this exchange could not be written. The radio and the document are not "
        "affected.";
    const Case cases[] = {
        {LinkOp::Read, false, {"Read Data Completed.", failed}},
        {LinkOp::Write, false, {"Write Data Completed.", failed}},
        {LinkOp::Write,
         true,
         {"Check Connection. Retry or Cancel?",
          "The radio holds part of the new data (up to 1 %). Write again, or write the backup's image to put it "
          "back.",
          failed}},
    };
    for (const auto& c : cases) {
        host = FakeHost{};
        f.dialogs.shown.clear();
        start(c.op);
        if (c.cancelMidway) {
            answer(2 + 10);
            f.dialogs.answer(Answer::Cancel);
            timeOutBlock();
        }
        answer();
        EXPECT_EQ(host.result, std::optional<bool>(!c.cancelMidway));
        ASSERT_EQ(f.dialogs.texts(), c.texts);
        EXPECT_EQ(f.dialogs.shown.back().id, std::optional<Msg>(Msg::BackupFailed));
        EXPECT_NE(f.dialogs.shown.back().detail.find("plain"), std::string::npos) << f.dialogs.shown.back().detail;
    }
}

TEST_F(ExchangeTest, ImageWriteSendsTheImageAsItIsAfterTheSameChecks) {
    FakePort port;
    f.app->port.portName = "ttyUSB0";
    f.app->BackupFolder = f.dir / "backups";
    const Document before = f.app->Live;
    RadioImage wanted;
    wanted.Prepare();
    EncodeAll(test::RandomDocument(9), wanted);
    wanted[26700] = 0x5A;  // beyond what a document encodes
    wanted[27071] = 0xA5;  // the last byte that travels
    wanted[27072] = 0x77;  // never travels, but is kept in the backup

    f.dialogs.answer(Answer::OK);
    ASSERT_TRUE(BeginImageWrite(*f.app, engine, port, PortNaming::DeviceNames, wanted));
    EXPECT_EQ(f.dialogs.shown.back().id, std::optional<Msg>(Msg::WriteConfirm));
    engine.StartLink();
    answer();
    ASSERT_EQ(host.result, std::optional<bool>(true));
    EXPECT_TRUE(std::equal(wanted.bytes.begin(), wanted.bytes.begin() + 27072, radio.memory.bytes.begin()));
    EXPECT_EQ(f.app->Live, before) << "the document is not touched";
    const auto entries = ListBackups(f.app->BackupFolder);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, BackupKind::Write);
    EXPECT_EQ(ReadBackupImage(entries[0].image)->bytes, wanted.bytes);
    Document sent = before;
    DecodeDocument(wanted, sent);
    expectSavedFiles(entries[0], *f.app, sent);

    // The next write encodes the document again (onto the image as the radio now holds it).
    EXPECT_FALSE(engine.writesImage());
    host = FakeHost{};
    start(LinkOp::Write);
    answer();
    RadioImage encoded = wanted;
    encoded.Prepare();
    EncodeAll(before, encoded);
    EXPECT_TRUE(std::equal(encoded.bytes.begin(), encoded.bytes.begin() + 27072, radio.memory.bytes.begin()));

    // Declined, the image is forgotten; a radio of another model is refused as for a document.
    f.dialogs.answer(Answer::Cancel);
    EXPECT_FALSE(BeginImageWrite(*f.app, engine, port, PortNaming::DeviceNames, wanted));
    EXPECT_FALSE(engine.writesImage());
    radio.model = "ZB7171M";
    radio.written.clear();
    host = FakeHost{};
    f.dialogs.shown.clear();
    f.dialogs.answer(Answer::OK);
    ASSERT_TRUE(BeginImageWrite(*f.app, engine, port, PortNaming::DeviceNames, wanted));
    engine.StartLink();
    answer();
    EXPECT_EQ(host.result, std::optional<bool>(false));
    EXPECT_TRUE(radio.written.empty());
    EXPECT_EQ(f.dialogs.texts().back(), "Model type is wrong.");
    EXPECT_FALSE(engine.writesImage());
    EXPECT_EQ(ListBackups(f.app->BackupFolder).size(), 2u) << "no backup of a refused write";
}

TEST(PortWindow, ChoosesTheStoredPortOrTheFirst) {
    PortSettings settings;
    PortChoice choice;
    settings.comPort = 12;
    choice.load({"COM3", "COM12"}, settings, PortNaming::ComNumbers);
    EXPECT_EQ(choice.PortID, "COM12");
    settings.comPort = 5;
    choice.load({"COM3", "COM12"}, settings, PortNaming::ComNumbers);
    EXPECT_EQ(choice.PortID, "COM3");
    choice.load({}, settings, PortNaming::ComNumbers);
    EXPECT_EQ(choice.selected, -1);
    EXPECT_EQ(choice.PortID, "");

    // A chosen port stays chosen while ports come and go, until it disappears.
    choice.load({"COM3", "COM12"}, settings, PortNaming::ComNumbers);
    choice.pick(1);
    choice.refresh({"COM1", "COM3", "COM12"});
    EXPECT_EQ(choice.PortID, "COM12");
    choice.refresh({"COM1", "COM3"});
    EXPECT_EQ(choice.PortID, "COM1");

    // OK stores the number (and writes it); with nothing chosen the port becomes 0 for the
    // run and the file is left alone.
    SettingWrite write = ApplyPortChoice(choice, settings, PortNaming::ComNumbers);
    EXPECT_EQ(settings.comPort, 1);
    EXPECT_EQ(write.key, "comPort");
    EXPECT_EQ(write.value, "1");
    choice.pick(-1);
    write = ApplyPortChoice(choice, settings, PortNaming::ComNumbers);
    EXPECT_EQ(settings.comPort, 0);
    EXPECT_TRUE(write.key.empty());

    // Named ports keep comPort for the sibling versions and store the name apart.
    settings = PortSettings{};
    settings.portName = "ttyUSB1";
    choice.load({"ttyS0", "ttyUSB0", "ttyUSB1"}, settings, PortNaming::DeviceNames);
    EXPECT_EQ(choice.PortID, "ttyUSB1");
    choice.pick(1);
    write = ApplyPortChoice(choice, settings, PortNaming::DeviceNames);
    EXPECT_EQ(settings.portName, "ttyUSB0");
    EXPECT_EQ(settings.comPort, 1);
    EXPECT_EQ(write.key, "portName");
    EXPECT_EQ(write.value, "ttyUSB0");

    EXPECT_EQ(ComNumberOf("COM12"), 12);
    EXPECT_EQ(ComNumberOf("COMX"), 0);
    EXPECT_EQ(ComNumberOf("ttyS0"), 0);
    settings.StopBit = 2;
    EXPECT_EQ(PortSettingsText(settings), "9600,N,8,2");
}

}  // namespace
}  // namespace rv38
