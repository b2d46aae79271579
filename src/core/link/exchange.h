#pragma once
// The programming exchange with the radio: requests and replies over the serial line,
// driven by two events, bytes received and the wait time-out. The engine owns no port and
// no timer; its host sends bytes, runs the timer, closes the port and shows the progress,
// and feeds what it receives and the time-outs back in. Real lines lose, garble and echo
// bytes: the engine finds the awaited reply among what arrives and asks again for a block
// whose reply did not come whole.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/dialogs.h"
#include "core/codec/radio_image.h"
#include "core/files/backups.h"
#include "core/files/file_io.h"

namespace rv38 {

struct AppContext;

inline constexpr int kWaitTimeoutMs = 300;

// Real cables lose and garble bytes. A block whose reply is lost, late or garbled is asked
// for (or sent) again, up to this many times in all, before the user is asked whether to
// go on: one bad reply costs a block, not the transfer.
inline constexpr int kBlockAttempts = 8;
// A radio may take a while to leave programming mode after an exchange, and ignores the
// line meanwhile: the programming request is repeated silently this many times in all
// (three seconds of waits) before the user is asked.
inline constexpr int kProgramAttempts = 10;
// How long a block's reply is waited for: a few times the slowest recent round trip, not
// less than kMinBlockWaitMs and not more than kWaitTimeoutMs. Until a block has been
// answered the full kWaitTimeoutMs.
inline constexpr int kMinBlockWaitMs = 50;

enum class LinkOp : int16_t { Idle = 0, Read = 1, Write = 2 };

// Steps of an exchange; reads use 1, 3, 5, 69, 70 and writes 1, 3, 4, 69, 70.
namespace step {
inline constexpr int16_t None = 0;
inline constexpr int16_t Program = 1;  // programming request sent
inline constexpr int16_t Ident = 3;    // identification request sent
inline constexpr int16_t WriteBlocks = 4;
inline constexpr int16_t ReadBlocks = 5;
inline constexpr int16_t End = 69;        // end request sent after the last block
inline constexpr int16_t EndFailed = 70;  // end request sent after a refused identification
}  // namespace step

// What the engine needs from the program around it.
class LinkHost {
public:
    virtual ~LinkHost() = default;
    // Empties both port buffers and writes the frame; `expectedLength` is the length of the
    // reply it waits for. Whatever arrives afterwards goes to OnReceive as it comes.
    virtual void send(std::span<const uint8_t> frame, int expectedLength) = 0;
    // The one-shot wait timer: OnWaitTimeout once `milliseconds` have passed.
    virtual void startWaitTimer(int milliseconds) = 0;
    virtual void stopWaitTimer() = 0;
    // The clock the round trips of the blocks are measured with.
    virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
    virtual void closePort() = 0;
    // The progress window: a new percentage, and its end.
    virtual void showProgress(int percent) = 0;
    virtual void closeProgress() = 0;
    // Around the decoding of a successful read: editor windows close before the document
    // is replaced and reopen afterwards. Empty for a host without windows.
    virtual void beforeReadDecoded() {}
    virtual void afterReadDecoded() {}
    // The write is in the radio and the radio is read back to verify it: the progress starts
    // again from 0 for the second phase.
    virtual void verifyStarting() {}
    // The exchange has ended (after every message was shown).
    virtual void finished(bool success) { (void)success; }
};

// Frames of the protocol.
namespace frame {
// Requests.
inline constexpr std::string_view kProgram = "PROGRAM";  // into programming mode
inline constexpr uint8_t kIdent = 0x02;                  // asks the radio to identify itself
inline constexpr std::string_view kEnd = "END";          // out of programming mode
inline constexpr uint8_t kRead = 'R';                    // a block read
inline constexpr uint8_t kWrite = 'W';                   // a block write, and the reply to a block read
// Replies.
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kProgramAccepted[] = {0x5A, 0x42, kAck};  // "ZB" and an acknowledge
inline constexpr uint8_t kIdentPrefix = 'I';
// The identification: the prefix, the model name (NUL-padded), one byte, the firmware's
// data version, padding.
inline constexpr std::size_t kIdentModel = 1;
inline constexpr std::size_t kIdentModelLength = 7;
inline constexpr std::size_t kIdentVersion = 9;
inline constexpr std::size_t kIdentVersionLength = 4;
// Block frames: the command, the address (high byte first), the length; a block write and
// a block read's reply go on with the data, the checksum of the address, length and data
// bytes, and an acknowledge.
inline constexpr std::size_t kCommandAt = 0;
inline constexpr std::size_t kAddressAt = 1;
inline constexpr std::size_t kLengthAt = 3;
inline constexpr std::size_t kDataAt = 4;

std::vector<uint8_t> ProgramRequest();
std::vector<uint8_t> IdentRequest();
std::vector<uint8_t> ReadRequest(int address, int length);
std::vector<uint8_t> BlockWrite(const RadioImage& image, int address, int length);
std::vector<uint8_t> EndRequest();
uint8_t Checksum(std::span<const uint8_t> bytes);
inline constexpr int kAckLength = 1;
inline constexpr int kProgramReplyLength = static_cast<int>(std::size(kProgramAccepted));
inline constexpr int kIdentReplyLength = 16;
inline constexpr int kBlockOverhead = static_cast<int>(kDataAt) + 2;  // the header, checksum and acknowledge
}  // namespace frame

// Where an exchange stands, as the engine's host and windows may read it.
struct LinkState {
    LinkOp LinkOperation = LinkOp::Idle;
    int16_t ReadStep = step::None;
    int16_t WriteStep = step::None;
    int BlockAddress = -static_cast<int>(memmap::kBlockSize);
    int BlockLength = static_cast<int>(memmap::kBlockSize);
    int EndAddress = static_cast<int>(memmap::kTransferEnd);
    int16_t ProgramRetries = 0;  // silent repeats of the programming request
    int16_t IdentRetries = 0;
    int16_t BlockAttempts = 0;  // times the current block was asked for or sent
    int16_t LastPercent = 0;
    std::string RadioModel;  // as the radio identified itself
    int ExpectedLength = 0;  // of the reply the last request waits for
};

class LinkEngine {
public:
    LinkEngine(AppContext& app, LinkHost& host) : app_(app), host_(host) {}

    const LinkState& state() const { return state_; }
    // The radio's memory as read, or as built for a write.
    const RadioImage& image() const { return image_; }

    // Chooses the exchange StartLink begins, both steps at rest; Idle withdraws the choice.
    // Only while no exchange runs.
    void SetOperation(LinkOp operation);
    // The image made ready for the chosen exchange (RadioImage::Prepare).
    void PrepareImage() { image_.Prepare(); }
    // Makes the next write send `image` byte for byte instead of encoding the document (a
    // backup restored); nothing gives the document back. The choice lasts until that
    // exchange ends. Only while no exchange runs.
    void SetImageToWrite(std::optional<RadioImage> image) { imageToWrite_ = std::move(image); }
    bool writesImage() const { return imageToWrite_.has_value(); }
    // Makes the next write read the radio back once it is written and compare block by
    // block: equal, it ends with "Verified"; different or not read back, it fails and says
    // so, naming the write's backup. The read-back is kept as a read backup. The choice
    // lasts until that exchange ends. Only while no exchange runs.
    void SetVerify(bool verify) { verify_ = verify; }
    // The write is done and the radio is being read back.
    bool verifying() const { return verifying_; }
    // The counters and the block position as a fresh exchange needs them.
    void ResetState();
    // Begins (or begins again) the chosen exchange with the programming request.
    void StartLink();
    // Bytes as the port delivered them: a reply, part of one, an echo of the request, noise.
    void OnReceive(std::span<const uint8_t> bytes);
    void OnWaitTimeout();
    // The port failed under the exchange (cable pulled, adapter removed): the exchange ends
    // without success and "Connection to the radio was lost." is shown with `reason`. While
    // a question is on screen this waits until it is answered, so the user never gets a box
    // on top of a box and hears of the loss once.
    void OnPortFailure(const std::string& reason);
    void FinishLink(bool success);
    // Asks a question of the exchange (the confirmation before it starts): replies, time-outs
    // and port failures that arrive meanwhile are held back like during the engine's own.
    Answer Ask(const MessageRequest& request);
    // The port failed and the exchange has not reported it yet.
    bool PortLost() const { return portLost_.has_value(); }
    // The user closed the progress window (Escape, the close box). A read, the read-back of
    // a write and a write that has sent no block yet stop at once and say so; a write under
    // way asks first and goes on after No.
    void RequestStop();

    bool running() const { return state_.LinkOperation != LinkOp::Idle; }

private:
    int16_t& step() { return state_.LinkOperation == LinkOp::Write ? state_.WriteStep : state_.ReadStep; }
    void send(const std::vector<uint8_t>& bytes, int expectedLength);
    void OnReplyOk();
    // Whether the echo of the request has been taken off what arrived; false while part of
    // it may still come.
    bool dropEcho();
    // Looks for the awaited reply among what arrived and acts on it.
    void takeReply();
    // The current block asked for or sent again after a reply that was lost, late
    // (`timedOut`) or garbled; the restart question once its attempts are used up.
    void retryBlock(bool timedOut);
    // Sends the last request again, as it was.
    void resend();
    // The wait for the reply to the request about to go out.
    int replyWaitMs() const;
    void measureRoundTrip();
    void nextReadBlock();
    void nextWriteBlock();
    // The end request was answered (or never will be): the write goes on to its read-back
    // when it is to be verified, otherwise the exchange ends well.
    void transferEnded();
    void startVerify();
    // "The document written is in the backup ..." below a message; empty without a backup.
    std::string writeBackupLine() const;
    // The messages of a verified write's end; whether the radio holds what was sent.
    bool reportVerification(bool readBack);
    // Shows how far the transfer is, when it moved on by a whole percent.
    void showProgress(int percent);
    void retryPrompt();
    void restartPrompt();
    // Where the reply to the block asked for starts among the bytes received; kPending
    // while one may still complete, kNoReply when none can.
    static constexpr std::ptrdiff_t kPending = -1;
    static constexpr std::ptrdiff_t kNoReply = -2;
    std::ptrdiff_t findBlockReply() const;
    // A write that ends without success once blocks went out: what the radio now holds.
    void reportPartialWrite();
    // Ends the exchange when the port failed during a question; true when it did.
    bool endIfPortLost();
    // The backup of the write about to start: once per exchange, however often it restarts.
    void backUpWrite();
    // Stores a backup of image_ and `document` when the program keeps backups; a failure
    // is kept to be told when the exchange ends.
    void storeBackup(BackupKind kind, const RadioImage& image, const Document& document,
                     std::filesystem::path* stored = nullptr);

    AppContext& app_;
    LinkHost& host_;
    LinkState state_;
    RadioImage image_;
    bool prompting_ = false;                    // a question is on screen: replies that still arrive are ignored
    std::optional<std::string> portLost_;       // the system's reason, until reported
    std::optional<RadioImage> imageToWrite_;    // sent instead of the encoded document
    bool writeBackedUp_ = false;                // this exchange's write backup is taken
    std::optional<FileFailure> backupFailure_;  // until told at the end of the exchange
    bool verify_ = false;                       // this write is read back and compared
    bool verifying_ = false;                    // ... and is being read back now
    RadioImage readBack_;                       // what the radio gave back
    std::string writtenModel_;                  // the radio that was written, as it identified itself
    std::filesystem::path writeBackup_;         // the write's backup (its data file), when taken
    // Reception: the last request, the bytes received since, and what is known of the line.
    std::vector<uint8_t> request_;
    std::vector<uint8_t> received_;
    bool echoDropped_ = false;  // the echo of request_ (if any) is off received_
    std::chrono::steady_clock::time_point sentAt_{};
    std::chrono::microseconds slowestTrip_{0};  // decaying maximum of recent block round trips
    bool resentAfterSilence_ = false;           // the current write block was sent again after a time-out
    bool settling_ = false;                     // waiting out a duplicate acknowledge before the next block
    int writtenEnd_ = 0;                        // end of the furthest block sent in this write
    bool stoppedByUser_ = false;
};

// Percentage of a transfer, to the nearest integer with halves to even.
int TransferPercent(int blockAddress, int endAddress);

}  // namespace rv38
