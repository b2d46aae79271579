#include "core/link/exchange.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"
#include "core/codec/channel_codec.h"
#include "core/files/document_ranges.h"
#include "core/link/ident_check.h"
#include "core/link/verify.h"

namespace rv38 {

namespace frame {

namespace {

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> blockHeader(uint8_t command, int address, int length) {
    return {command, static_cast<uint8_t>((address >> 8) & 0xFF), static_cast<uint8_t>(address & 0xFF),
            static_cast<uint8_t>(length)};
}

}  // namespace

std::vector<uint8_t> ProgramRequest() { return bytesOf(kProgram); }
std::vector<uint8_t> IdentRequest() { return {kIdent}; }
std::vector<uint8_t> EndRequest() { return bytesOf(kEnd); }

std::vector<uint8_t> ReadRequest(int address, int length) { return blockHeader(kRead, address, length); }

uint8_t Checksum(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (const uint8_t b : bytes) sum += b;
    return static_cast<uint8_t>(sum & 0xFF);
}

std::vector<uint8_t> BlockWrite(const RadioImage& image, int address, int length) {
    std::vector<uint8_t> out = blockHeader(kWrite, address, length);
    for (int i = 0; i < length; ++i) out.push_back(image[static_cast<std::size_t>(address + i)]);
    out.push_back(Checksum(std::span(out).subspan(kAddressAt)));
    out.push_back(kAck);
    return out;
}

}  // namespace frame

namespace {

bool isIdent(std::span<const uint8_t> r) { return r.size() == frame::kIdentReplyLength && r[0] == frame::kIdentPrefix; }
std::string identField(std::span<const uint8_t> r, std::size_t at, std::size_t length) {
    const auto field = r.subspan(at, length);
    return {field.begin(), field.end()};
}

// A question on screen while the exchange waits: late replies must not move it on.
class PromptGuard {
public:
    explicit PromptGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~PromptGuard() { flag_ = false; }
    PromptGuard(const PromptGuard&) = delete;
    PromptGuard& operator=(const PromptGuard&) = delete;

private:
    bool& flag_;
};

}  // namespace

int TransferPercent(int blockAddress, int endAddress) {
    if (endAddress <= 0) return 0;
    return static_cast<int>(RoundHalfEven(static_cast<double>(blockAddress) * 100.0 / endAddress));
}

void LinkEngine::SetOperation(LinkOp operation) {
    state_.LinkOperation = operation;
    state_.ReadStep = step::None;
    state_.WriteStep = step::None;
}

void LinkEngine::ResetState() {
    state_.EndAddress = static_cast<int>(memmap::kTransferEnd);
    state_.BlockLength = static_cast<int>(memmap::kBlockSize);
    state_.BlockAddress = -state_.BlockLength;
    state_.ProgramRetries = 0;
    state_.IdentRetries = 0;
    state_.BlockAttempts = 0;
    state_.LastPercent = 0;
    portLost_.reset();
    writeBackedUp_ = false;
    slowestTrip_ = std::chrono::microseconds{0};
    resentAfterSilence_ = false;
    settling_ = false;
    writtenEnd_ = 0;
    stoppedByUser_ = false;
}

void LinkEngine::send(const std::vector<uint8_t>& bytes, int expectedLength) {
    state_.ExpectedLength = expectedLength;
    if (&bytes != &request_) request_ = bytes;
    received_.clear();
    echoDropped_ = false;
    host_.startWaitTimer(replyWaitMs());
    sentAt_ = host_.now();
    host_.send(request_, expectedLength);
}

void LinkEngine::resend() { send(request_, state_.ExpectedLength); }

int LinkEngine::replyWaitMs() const {
    const int16_t current = state_.LinkOperation == LinkOp::Write ? state_.WriteStep : state_.ReadStep;
    const bool block = current == step::ReadBlocks || current == step::WriteBlocks;
    if (!block || slowestTrip_.count() == 0) return kWaitTimeoutMs;
    // Twice the slowest recent round trip and a margin for a busy computer.
    const auto wait = 2 * slowestTrip_.count() / 1000 + 20;
    return static_cast<int>(std::clamp<long long>(wait, kMinBlockWaitMs, kWaitTimeoutMs));
}

void LinkEngine::measureRoundTrip() {
    const auto trip = std::chrono::duration_cast<std::chrono::microseconds>(host_.now() - sentAt_);
    // A slow reply counts at once; it is forgotten slowly, a sixteenth a block.
    slowestTrip_ = std::max(trip, slowestTrip_ - slowestTrip_ / 16);
}

void LinkEngine::StartLink() {
    switch (state_.LinkOperation) {
        case LinkOp::Read:
            state_.ReadStep = step::Program;
            state_.WriteStep = step::None;
            break;
        case LinkOp::Write:
            state_.WriteStep = step::Program;
            state_.ReadStep = step::None;
            break;
        default:
            state_.LinkOperation = LinkOp::Idle;
            state_.ReadStep = state_.WriteStep = step::None;
            return;
    }
    settling_ = false;
    resentAfterSilence_ = false;
    send(frame::ProgramRequest(), frame::kProgramReplyLength);
}

std::ptrdiff_t LinkEngine::findBlockReply() const {
    using namespace frame;
    const auto length = static_cast<std::size_t>(state_.BlockLength);
    const std::size_t whole = length + kBlockOverhead;
    const uint8_t header[] = {kWrite, static_cast<uint8_t>((state_.BlockAddress >> 8) & 0xFF),
                              static_cast<uint8_t>(state_.BlockAddress & 0xFF), static_cast<uint8_t>(length)};
    const auto complete = [&](std::size_t at) {
        const auto r = std::span(received_).subspan(at, whole);
        return r[kLengthAt] == length && r.back() == kAck &&
               Checksum(r.subspan(kAddressAt, kDataAt - kAddressAt + length)) == r[kDataAt + length];
    };
    bool pending = false;
    std::size_t explained = 0;  // bytes up to the end of a whole reply to another block
    for (std::size_t at = 0; at < received_.size(); ++at) {
        if (received_[at] != kWrite) continue;
        const std::size_t have = std::min(received_.size() - at, whole);
        if (std::equal(header, header + std::min(have, sizeof header), received_.begin() + at)) {
            if (have < whole) {
                pending = true;
            } else if (complete(at)) {
                return static_cast<std::ptrdiff_t>(at);
            }
        } else if (have == whole && complete(at)) {
            // A late reply to a block asked for before: not this one, and not garbage.
            explained = at + whole;
        }
    }
    return pending || received_.size() - explained < whole ? kPending : kNoReply;
}

void LinkEngine::OnReceive(std::span<const uint8_t> bytes) {
    if (!running() || prompting_ || settling_ || bytes.empty()) return;
    // A line pouring out noise must not grow the buffer without end; nothing awaited is
    // longer than a block reply behind the echo of a block.
    constexpr std::size_t kKept = 256;
    if (received_.size() > 16 * kKept) received_.erase(received_.begin(), received_.end() - kKept);
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    if (dropEcho()) takeReply();
}

bool LinkEngine::dropEcho() {
    if (echoDropped_) return true;
    if (received_.empty() || request_.empty()) return false;
    // No reply starts with the first byte of its request, so bytes that do are the request
    // handed back by the cable (single-wire and half-duplex cables do). A block's reply is
    // looked for anywhere among what arrived, echo or not.
    const bool blockReply = step() == step::ReadBlocks;
    if (!blockReply && received_.front() == request_.front()) {
        if (received_.size() < request_.size()) return false;
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(request_.size()));
    }
    echoDropped_ = true;
    return true;
}

void LinkEngine::takeReply() {
    const std::span<const uint8_t> r(received_);
    if (r.empty()) return;
    // Only the reply the current step waits for moves the exchange on. Anything else before
    // a block is dropped and the wait time-out decides; a block's reply that came garbled
    // costs that block only.
    switch (step()) {
        case step::Program:
            // A radio waking up may send a stray byte before its acceptance.
            if (std::search(r.begin(), r.end(), std::begin(frame::kProgramAccepted),
                            std::end(frame::kProgramAccepted)) == r.end()) {
                return;
            }
            break;
        case step::Ident: {
            if (r.size() < frame::kIdentReplyLength) return;
            const auto ident = r.first(frame::kIdentReplyLength);
            if (!isIdent(ident)) return;
            state_.RadioModel = TrimAtNul(identField(ident, frame::kIdentModel, frame::kIdentModelLength));
            app_.CurrentDataVersion = identField(ident, frame::kIdentVersion, frame::kIdentVersionLength);
            break;
        }
        case step::ReadBlocks: {
            if (state_.LinkOperation != LinkOp::Read) return;
            const std::ptrdiff_t at = findBlockReply();
            if (at == kPending) return;
            if (at == kNoReply) return retryBlock(false);
            measureRoundTrip();
            RadioImage& into = verifying_ ? readBack_ : image_;
            std::copy_n(r.begin() + at + static_cast<std::ptrdiff_t>(frame::kDataAt), state_.BlockLength,
                        into.bytes.begin() + state_.BlockAddress);
            // The next request goes out before the progress is shown: showing it may paint,
            // and the line would stand idle meanwhile.
            const int percent = TransferPercent(state_.BlockAddress, state_.EndAddress);
            OnReplyOk();
            if (running()) showProgress(percent);
            return;
        }
        case step::WriteBlocks:
            if (r.front() != frame::kAck) return retryBlock(false);
            measureRoundTrip();
            if (std::exchange(resentAfterSilence_, false)) {
                // The block went out twice, and the acknowledge of the first may only now be
                // on its way: it must not be taken for the next block's. The line is given
                // the time of a reply to fall quiet.
                host_.stopWaitTimer();
                settling_ = true;
                received_.clear();
                host_.startWaitTimer(replyWaitMs());
                return;
            }
            break;
        case step::End:
        case step::EndFailed:
            if (r.front() != frame::kAck) return;
            break;
        default: return;
    }
    OnReplyOk();
}

void LinkEngine::retryBlock(bool timedOut) {
    host_.stopWaitTimer();
    if (state_.BlockAttempts >= kBlockAttempts) {
        restartPrompt();
        return;
    }
    ++state_.BlockAttempts;
    if (timedOut && state_.LinkOperation == LinkOp::Write) resentAfterSilence_ = true;
    resend();
}

void LinkEngine::OnReplyOk() {
    host_.stopWaitTimer();
    if (!running()) return;
    const bool write = state_.LinkOperation == LinkOp::Write;
    int16_t& current = step();
    switch (current) {
        case step::Program:
            current = step::Ident;
            send(frame::IdentRequest(), frame::kIdentReplyLength);
            return;
        case step::Ident: {
            // A write builds its image only now that a radio has answered.
            if (write && imageToWrite_) {
                image_ = *imageToWrite_;
            } else if (write) {
                EncodeAll(app_.Live, image_);
            }
            bool accepted = false;
            if (verifying_) {
                // The radio just written, and no other, may answer the read-back.
                accepted = state_.RadioModel == writtenModel_;
            } else {
                PromptGuard guard(prompting_);
                accepted = IdentCheck(app_, state_.RadioModel);
            }
            if (endIfPortLost()) return;
            if (!accepted) {
                current = step::EndFailed;
                send(frame::EndRequest(), frame::kAckLength);
                return;
            }
            if (write) {
                backUpWrite();
                current = step::WriteBlocks;
                nextWriteBlock();
            } else {
                nextReadBlock();
            }
            return;
        }
        case step::ReadBlocks: nextReadBlock(); return;
        case step::WriteBlocks: nextWriteBlock(); return;
        case step::End: transferEnded(); return;
        default:  // the end request after a refused identification, among others
            FinishLink(false);
            return;
    }
}

void LinkEngine::nextReadBlock() {
    state_.ReadStep = step::ReadBlocks;
    state_.BlockAddress += state_.BlockLength;
    state_.BlockAttempts = 1;
    if (state_.BlockAddress >= state_.EndAddress) {
        state_.ReadStep = step::End;
        send(frame::EndRequest(), frame::kAckLength);
        return;
    }
    send(frame::ReadRequest(state_.BlockAddress, state_.BlockLength), state_.BlockLength + frame::kBlockOverhead);
}

void LinkEngine::nextWriteBlock() {
    state_.BlockAddress += state_.BlockLength;
    state_.BlockAttempts = 1;
    if (state_.BlockAddress >= state_.EndAddress) {
        state_.WriteStep = step::End;
        send(frame::EndRequest(), frame::kAckLength);
        return;
    }
    writtenEnd_ = std::max(writtenEnd_, state_.BlockAddress + state_.BlockLength);
    send(frame::BlockWrite(image_, state_.BlockAddress, state_.BlockLength), frame::kAckLength);
    showProgress(TransferPercent(state_.BlockAddress, state_.EndAddress));  // after the block is on its way
}

void LinkEngine::transferEnded() {
    if (state_.LinkOperation == LinkOp::Write && verify_ && !verifying_) {
        startVerify();
        return;
    }
    FinishLink(true);
}

void LinkEngine::startVerify() {
    verifying_ = true;
    writtenModel_ = state_.RadioModel;
    readBack_ = RadioImage{};
    readBack_.Prepare();
    state_.LinkOperation = LinkOp::Read;
    state_.BlockAddress = -state_.BlockLength;
    state_.ProgramRetries = 0;
    state_.IdentRetries = 0;
    state_.BlockAttempts = 0;
    state_.LastPercent = 0;
    host_.verifyStarting();
    host_.showProgress(0);
    StartLink();
}

std::string LinkEngine::writeBackupLine() const {
    if (writeBackup_.empty()) return {};
    return MessageText(Msg::WriteBackupIs, app_.UiLanguage, {writeBackup_.string()});
}

bool LinkEngine::reportVerification(bool readBack) {
    const std::string backupLine = writeBackupLine();
    if (!readBack) {
        app_.ask(Msg::VerifyNotRead, Buttons::OK, Icon::Warning, backupLine);
        return false;
    }
    // Read into the document that was written, as every read is.
    Document found = app_.Live;
    DecodeDocument(readBack_, found);
    BringIntoRange(found);
    storeBackup(BackupKind::Read, readBack_, found);
    const VerifyFindings findings = CompareReadBack(image_, readBack_, state_.EndAddress, app_.Live, app_.UiLanguage);
    if (findings.equal()) {
        app_.ask(Msg::WriteVerified);
        return true;
    }
    std::string detail;
    for (const std::string& line : findings.lines) detail += line + '\n';
    if (!backupLine.empty()) detail += '\n' + backupLine;
    else if (!detail.empty()) detail.pop_back();
    app_.ask(Msg::VerifyFailed, Buttons::OK, Icon::Critical, detail);
    return false;
}

void LinkEngine::showProgress(int percent) {
    if (percent - state_.LastPercent >= 1) {
        state_.LastPercent = static_cast<int16_t>(percent);
        host_.showProgress(percent);
    }
}

void LinkEngine::OnWaitTimeout() {
    host_.stopWaitTimer();
    if (!running() || prompting_) return;
    if (settling_) {
        settling_ = false;
        OnReplyOk();
        return;
    }
    switch (step()) {
        case step::Program:
            if (state_.ProgramRetries + 1 < kProgramAttempts) {
                ++state_.ProgramRetries;
                StartLink();
            } else {
                state_.ProgramRetries = 0;
                retryPrompt();
            }
            return;
        case step::Ident:
            if (state_.IdentRetries == 0) {
                state_.IdentRetries = 1;
                send(frame::IdentRequest(), frame::kIdentReplyLength);
            } else {
                state_.IdentRetries = 0;
                retryPrompt();
            }
            return;
        case step::ReadBlocks:
        case step::WriteBlocks: retryBlock(true); return;
        case step::End:
            // A radio that never acknowledges the end still holds a complete transfer.
            transferEnded();
            return;
        case step::EndFailed: FinishLink(false); return;
        default: return;
    }
}

void LinkEngine::retryPrompt() {
    Answer answer;
    {
        PromptGuard guard(prompting_);
        answer = app_.ask(Msg::CheckConnection, Buttons::RetryCancel);
    }
    if (endIfPortLost()) return;
    if (answer == Answer::Retry) {
        StartLink();
    } else {
        FinishLink(false);
    }
}

void LinkEngine::restartPrompt() {
    Answer answer;
    {
        PromptGuard guard(prompting_);
        answer = app_.ask(Msg::CheckConnection, Buttons::OKCancel, Icon::Question);
    }
    if (endIfPortLost()) return;
    if (answer != Answer::OK) {
        FinishLink(false);
        return;
    }
    state_.ProgramRetries = 0;
    state_.IdentRetries = 0;
    state_.BlockAttempts = 0;
    StartLink();
    state_.BlockAddress = -state_.BlockLength;
    state_.LastPercent = 0;
    host_.showProgress(0);
}

void LinkEngine::OnPortFailure(const std::string& reason) {
    if (!running() || portLost_) return;
    portLost_ = reason;
    if (prompting_) return;  // reported once the question on screen is answered
    FinishLink(false);
}

void LinkEngine::RequestStop() {
    if (!running() || prompting_) return;
    // The transfer is complete and only the end request is out: it ends on its own.
    if (step() == step::End) return;
    if (state_.LinkOperation == LinkOp::Write && writtenEnd_ > 0) {
        Answer answer;
        {
            PromptGuard guard(prompting_);
            answer = app_.ask(Msg::StopWriting, Buttons::YesNo, Icon::Warning);
        }
        if (endIfPortLost() || !running()) return;
        if (answer != Answer::Yes) {
            // What arrived during the question was dropped: the request goes out again, and
            // a block twice is harmless but may bring a second acknowledge.
            if (settling_) {
                host_.startWaitTimer(replyWaitMs());
                return;
            }
            if (step() == step::WriteBlocks) resentAfterSilence_ = true;
            resend();
            return;
        }
    }
    stoppedByUser_ = true;
    FinishLink(false);
}

bool LinkEngine::endIfPortLost() {
    if (!portLost_) return false;
    FinishLink(false);
    return true;
}

void LinkEngine::reportPartialWrite() {
    if (writtenEnd_ <= 0) {
        // Nothing went out: the radio is as it was. Only a stop by the user needs saying so;
        // other ends told their own reason.
        if (stoppedByUser_) app_.ask(Msg::WriteStoppedEarly);
        return;
    }
    if (!writeBackup_.empty()) {
        if (auto failure = MarkBackupIncomplete(writeBackup_); failure && !backupFailure_) backupFailure_ = failure;
    }
    const std::string percent = std::to_string(TransferPercent(writtenEnd_, state_.EndAddress));
    app_.ask(Msg::WritePartial, {percent}, Buttons::OK, Icon::Warning, writeBackupLine());
}

void LinkEngine::backUpWrite() {
    if (std::exchange(writeBackedUp_, true)) return;
    if (!imageToWrite_) {
        storeBackup(BackupKind::Write, image_, app_.Live, &writeBackup_);
        return;
    }
    // The document of an image is what a read of that image would make of the current one.
    Document sent = app_.Live;
    DecodeDocument(image_, sent);
    storeBackup(BackupKind::Write, image_, sent, &writeBackup_);
}

void LinkEngine::storeBackup(BackupKind kind, const RadioImage& image, const Document& document,
                             std::filesystem::path* stored) {
    if (app_.BackupFolder.empty()) return;
    std::string model = state_.RadioModel;
    if (model.empty()) model = TrimAtNul(document.Settings.Model.ModelName.str());
    auto failure =
        StoreBackup(app_.BackupFolder, kind, image, document, model, std::chrono::system_clock::now(), stored);
    if (failure && !backupFailure_) backupFailure_ = std::move(failure);
}

Answer LinkEngine::Ask(const MessageRequest& request) {
    PromptGuard guard(prompting_);
    return app_.dialogs.message(request);
}

void LinkEngine::FinishLink(bool success) {
    PromptGuard guard(prompting_);
    const LinkOp operation = state_.LinkOperation;
    const std::optional<std::string> lost = std::exchange(portLost_, std::nullopt);
    if (lost) success = false;
    host_.closeProgress();
    host_.stopWaitTimer();
    host_.closePort();
    ShowQueuedMessages(app_.MessageQueue, app_.dialogs);
    if (lost) {
        app_.ask(Msg::ConnectionLost, Buttons::OK, Icon::Critical, *lost);
    }
    if (stoppedByUser_ && operation == LinkOp::Read && !verifying_) app_.ask(Msg::ReadStopped);
    if (verifying_) {
        success = reportVerification(success);
    } else if (operation == LinkOp::Write && !success) {
        reportPartialWrite();
    } else if (success) {
        if (operation == LinkOp::Read) {
            host_.beforeReadDecoded();
            DecodeAll(app_, image_);
            // A radio's memory comes from anywhere, as a file does: its counts and references
            // are brought into the range the program works with, as opening a file does, so
            // that the document read saves and opens again as it is.
            BringIntoRange(app_.Live);
            app_.ResetHistory();
            storeBackup(BackupKind::Read, image_, app_.Live);
            app_.CurrentFileName = "new.dat";
            app_.Untitled = true;
            app_.notifyCaption();
            host_.afterReadDecoded();
        }
        app_.ask(operation == LinkOp::Read ? Msg::ReadCompleted : Msg::WriteCompleted);
    }
    // A backup that could not be written is told after everything else, and only once.
    if (const auto failure = std::exchange(backupFailure_, std::nullopt)) {
        app_.ask(Msg::BackupFailed, Buttons::OK, Icon::Warning, FailureDetail(*failure));
    }
    imageToWrite_.reset();
    writeBackedUp_ = false;
    settling_ = false;
    resentAfterSilence_ = false;
    writtenEnd_ = 0;
    stoppedByUser_ = false;
    verify_ = false;
    verifying_ = false;
    writeBackup_.clear();
    portLost_.reset();
    state_.LinkOperation = LinkOp::Idle;
    state_.ReadStep = step::None;
    state_.WriteStep = step::None;
    host_.finished(success);
}

}  // namespace rv38
