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

bool isAck(std::span<const uint8_t> r) { return r.size() == frame::kAckLength && r[0] == frame::kAck; }
bool isProgramAccepted(std::span<const uint8_t> r) { return std::ranges::equal(r, frame::kProgramAccepted); }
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
    state_.LastPercent = 0;
    portLost_.reset();
    writeBackedUp_ = false;
}

void LinkEngine::send(const std::vector<uint8_t>& bytes, int expectedLength) {
    state_.ExpectedLength = expectedLength;
    host_.startWaitTimer();
    host_.send(bytes, expectedLength);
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
    send(frame::ProgramRequest(), frame::kProgramReplyLength);
}

bool LinkEngine::acceptBlock(std::span<const uint8_t> r) const {
    using namespace frame;
    const std::size_t length = static_cast<std::size_t>(state_.BlockLength);
    if (r.size() != length + kBlockOverhead || r[kCommandAt] != kWrite || r.back() != kAck) return false;
    const int address = r[kAddressAt] << 8 | r[kAddressAt + 1];
    if (address != state_.BlockAddress || r[kLengthAt] != state_.BlockLength) return false;
    return Checksum(r.subspan(kAddressAt, kDataAt - kAddressAt + length)) == r[kDataAt + length];
}

void LinkEngine::OnReceive(std::span<const uint8_t> reply) {
    if (!running() || prompting_) return;
    // Only the reply the current step waits for moves the exchange on; anything else is
    // dropped and the wait time-out decides.
    switch (step()) {
        case step::Program:
            if (!isProgramAccepted(reply)) return;
            break;
        case step::Ident:
            if (!isIdent(reply)) return;
            state_.RadioModel = TrimAtNul(identField(reply, frame::kIdentModel, frame::kIdentModelLength));
            app_.CurrentDataVersion = identField(reply, frame::kIdentVersion, frame::kIdentVersionLength);
            break;
        case step::ReadBlocks: {
            if (state_.LinkOperation != LinkOp::Read || !acceptBlock(reply)) return;
            RadioImage& into = verifying_ ? readBack_ : image_;
            std::copy_n(reply.begin() + frame::kDataAt, state_.BlockLength, into.bytes.begin() + state_.BlockAddress);
            // The next request goes out before the progress is shown: showing it may paint,
            // and the line would stand idle meanwhile.
            const int percent = TransferPercent(state_.BlockAddress, state_.EndAddress);
            OnReplyOk();
            if (running()) showProgress(percent);
            return;
        }
        case step::WriteBlocks:
        case step::End:
        case step::EndFailed:
            if (!isAck(reply)) return;
            break;
        default: return;
    }
    OnReplyOk();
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
    if (state_.BlockAddress >= state_.EndAddress) {
        state_.ReadStep = step::End;
        send(frame::EndRequest(), frame::kAckLength);
        return;
    }
    send(frame::ReadRequest(state_.BlockAddress, state_.BlockLength), state_.BlockLength + frame::kBlockOverhead);
}

void LinkEngine::nextWriteBlock() {
    state_.BlockAddress += state_.BlockLength;
    if (state_.BlockAddress >= state_.EndAddress) {
        state_.WriteStep = step::End;
        send(frame::EndRequest(), frame::kAckLength);
        return;
    }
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
    state_.LastPercent = 0;
    host_.verifyStarting();
    host_.showProgress(0);
    StartLink();
}

bool LinkEngine::reportVerification(bool readBack) {
    std::string backupLine;
    if (!writeBackup_.empty()) {
        backupLine = MessageText(Msg::WriteBackupIs, app_.UiLanguage, {writeBackup_.string()});
    }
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
    switch (step()) {
        case step::Program:
            if (state_.ProgramRetries == 0) {
                state_.ProgramRetries = 1;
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
        case step::WriteBlocks: restartPrompt(); return;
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

bool LinkEngine::endIfPortLost() {
    if (!portLost_) return false;
    FinishLink(false);
    return true;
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
    if (verifying_) {
        success = reportVerification(success);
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
