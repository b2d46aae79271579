#include "core/link/exchange.h"

#include <cmath>
#include <utility>

#include "core/codec/channel_codec.h"
#include "core/link/ident_check.h"
#include "core/app/app_context.h"
#include "core/base/dialogs.h"
#include "core/base/text_util.h"

namespace rv38 {

namespace frame {

std::vector<uint8_t> ProgramRequest() { return {'P', 'R', 'O', 'G', 'R', 'A', 'M'}; }
std::vector<uint8_t> IdentRequest() { return {0x02}; }
std::vector<uint8_t> EndRequest() { return {'E', 'N', 'D'}; }

std::vector<uint8_t> ReadRequest(int address, int length) {
    return {'R', static_cast<uint8_t>((address >> 8) & 0xFF), static_cast<uint8_t>(address & 0xFF),
            static_cast<uint8_t>(length)};
}

uint8_t Checksum(std::span<const uint8_t> bytes) {
    unsigned sum = 0;
    for (const uint8_t b : bytes) sum += b;
    return static_cast<uint8_t>(sum & 0xFF);
}

std::vector<uint8_t> BlockWrite(const RadioImage& image, int address, int length) {
    std::vector<uint8_t> out = {'W', static_cast<uint8_t>((address >> 8) & 0xFF),
                                static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(length)};
    for (int i = 0; i < length; ++i) out.push_back(image[static_cast<std::size_t>(address + i)]);
    out.push_back(Checksum(std::span(out).subspan(1)));
    out.push_back(0x06);
    return out;
}

}  // namespace frame

namespace {

bool isAck(std::span<const uint8_t> r) { return r.size() == 1 && r[0] == 0x06; }
bool isProgramAccepted(std::span<const uint8_t> r) {
    return r.size() == 3 && r[0] == 0x5A && r[1] == 0x42 && r[2] == 0x06;
}
bool isIdent(std::span<const uint8_t> r) { return r.size() == 16 && r[0] == 0x49; }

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
    return static_cast<int>(std::nearbyint(static_cast<double>(blockAddress) * 100.0 / endAddress));
}

void LinkEngine::ResetState() {
    EndAddress = static_cast<int>(memmap::kTransferEnd);
    BlockLength = static_cast<int>(memmap::kBlockSize);
    BlockAddress = -BlockLength;
    ProgramRetries = 0;
    IdentRetries = 0;
    LastPercent = 0;
    portLost_.reset();
}

void LinkEngine::send(const std::vector<uint8_t>& bytes, int expectedLength) {
    ExpectedLength = expectedLength;
    host_.startWaitTimer();
    host_.send(bytes, expectedLength);
}

void LinkEngine::StartLink() {
    switch (LinkOperation) {
        case LinkOp::Read:
            ReadStep = step::Program;
            WriteStep = step::None;
            break;
        case LinkOp::Write:
            WriteStep = step::Program;
            ReadStep = step::None;
            break;
        default:
            LinkOperation = LinkOp::Idle;
            ReadStep = WriteStep = step::None;
            return;
    }
    send(frame::ProgramRequest(), frame::kProgramReplyLength);
}

bool LinkEngine::acceptBlock(std::span<const uint8_t> r) const {
    const std::size_t length = static_cast<std::size_t>(BlockLength);
    if (r.size() != length + frame::kBlockOverhead || r[0] != 'W' || r.back() != 0x06) return false;
    if (((r[1] << 8) | r[2]) != BlockAddress || r[3] != BlockLength) return false;
    return frame::Checksum(r.subspan(1, 3 + length)) == r[4 + length];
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
            RadioModel = TrimAtNul(std::string(reply.begin() + 1, reply.begin() + 8));
            app_.CurrentDataVersion = std::string(reply.begin() + 9, reply.begin() + 13);
            break;
        case step::ReadBlocks:
            if (LinkOperation != LinkOp::Read || !acceptBlock(reply)) return;
            std::copy(reply.begin() + 4, reply.begin() + 4 + BlockLength,
                      Image.bytes.begin() + BlockAddress);
            updateProgress();
            break;
        case step::WriteBlocks:
        case step::End:
        case step::EndFailed:
            if (!isAck(reply)) return;
            break;
        default:
            return;
    }
    OnReplyOk();
}

void LinkEngine::OnReplyOk() {
    host_.stopWaitTimer();
    if (!running()) return;
    const bool write = LinkOperation == LinkOp::Write;
    int16_t& current = step();
    switch (current) {
        case step::Program:
            current = step::Ident;
            send(frame::IdentRequest(), frame::kIdentReplyLength);
            return;
        case step::Ident: {
            // A write builds its image only now that a radio has answered.
            if (write) EncodeAll(app_.Live, Image);
            bool accepted = false;
            {
                PromptGuard guard(prompting_);
                accepted = IdentCheck(app_, RadioModel);
            }
            if (endIfPortLost()) return;
            if (!accepted) {
                current = step::EndFailed;
                send(frame::EndRequest(), frame::kAckLength);
                return;
            }
            if (write) {
                current = step::WriteBlocks;
                nextWriteBlock();
            } else {
                nextReadBlock();
            }
            return;
        }
        case step::ReadBlocks:
            nextReadBlock();
            return;
        case step::WriteBlocks:
            nextWriteBlock();
            return;
        case step::End:
            FinishLink(true);
            return;
        default:  // the end request after a refused identification, among others
            FinishLink(false);
            return;
    }
}

void LinkEngine::nextReadBlock() {
    ReadStep = step::ReadBlocks;
    BlockAddress += BlockLength;
    if (BlockAddress >= EndAddress) {
        ReadStep = step::End;
        send(frame::EndRequest(), frame::kAckLength);
        return;
    }
    send(frame::ReadRequest(BlockAddress, BlockLength), BlockLength + frame::kBlockOverhead);
}

void LinkEngine::nextWriteBlock() {
    BlockAddress += BlockLength;
    if (BlockAddress >= EndAddress) {
        WriteStep = step::End;
        send(frame::EndRequest(), frame::kAckLength);
        return;
    }
    const auto block = frame::BlockWrite(Image, BlockAddress, BlockLength);
    updateProgress();
    send(block, frame::kAckLength);
}

void LinkEngine::updateProgress() {
    const int percent = TransferPercent(BlockAddress, EndAddress);
    if (percent - LastPercent >= 1) {
        LastPercent = static_cast<int16_t>(percent);
        host_.showProgress(percent);
    }
}

void LinkEngine::OnWaitTimeout() {
    host_.stopWaitTimer();
    if (!running() || prompting_) return;
    switch (step()) {
        case step::Program:
            if (ProgramRetries == 0) {
                ProgramRetries = 1;
                StartLink();
            } else {
                ProgramRetries = 0;
                retryPrompt();
            }
            return;
        case step::Ident:
            if (IdentRetries == 0) {
                IdentRetries = 1;
                send(frame::IdentRequest(), frame::kIdentReplyLength);
            } else {
                IdentRetries = 0;
                retryPrompt();
            }
            return;
        case step::ReadBlocks:
        case step::WriteBlocks:
            restartPrompt();
            return;
        case step::End:
            // A radio that never acknowledges the end still holds a complete transfer.
            FinishLink(true);
            return;
        case step::EndFailed:
            FinishLink(false);
            return;
        default:
            return;
    }
}

void LinkEngine::retryPrompt() {
    Answer answer;
    {
        PromptGuard guard(prompting_);
        answer = app_.dialogs.message(app_.message(Msg::CheckConnection), Buttons::RetryCancel);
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
        answer = app_.dialogs.message(app_.message(Msg::CheckConnection), Buttons::OKCancel, Icon::Question);
    }
    if (endIfPortLost()) return;
    if (answer != Answer::OK) {
        FinishLink(false);
        return;
    }
    ProgramRetries = 0;
    IdentRetries = 0;
    StartLink();
    BlockAddress = -BlockLength;
    LastPercent = 0;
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

Answer LinkEngine::Ask(const MessageRequest& request) {
    PromptGuard guard(prompting_);
    return app_.dialogs.message(request);
}

void LinkEngine::FinishLink(bool success) {
    PromptGuard guard(prompting_);
    const LinkOp operation = LinkOperation;
    const std::optional<std::string> lost = std::exchange(portLost_, std::nullopt);
    if (lost) success = false;
    host_.closeProgress();
    host_.stopWaitTimer();
    host_.closePort();
    app_.MessageQueue.ShowAll(app_.dialogs);
    if (lost) {
        app_.dialogs.message(MessageRequest{app_.message(Msg::ConnectionLost), Buttons::OK, Icon::Critical, *lost});
    }
    if (success) {
        if (operation == LinkOp::Read) {
            host_.beforeReadDecoded();
            DecodeAll(app_, Image);
            app_.CurrentFileName = "new.dat";
            app_.Untitled = true;
            app_.notifyCaption();
            host_.afterReadDecoded();
        }
        app_.dialogs.message(app_.message(operation == LinkOp::Read ? Msg::ReadCompleted : Msg::WriteCompleted));
    }
    portLost_.reset();
    LinkOperation = LinkOp::Idle;
    ReadStep = step::None;
    WriteStep = step::None;
    host_.finished(success);
}

}  // namespace rv38
