#include "platform/qt_speaker.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include "core/base/tone_samples.h"
#include "core/editing/tones/tone_rules.h"

namespace rv38 {

QtSpeaker::QtSpeaker(QObject* parent) : QObject(parent) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return;
    QAudioFormat format;
    format.setSampleRate(sampleRate_);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
        if (format.sampleFormat() != QAudioFormat::Int16 || format.channelCount() != 1) return;
        sampleRate_ = format.sampleRate();
    }
    sink_ = new QAudioSink(device, format, this);
    buffer_ = new QBuffer(this);
    available_ = true;
}

QtSpeaker::~QtSpeaker() { stop(); }

void QtSpeaker::play(int hz, int ms) {
    if (!available_ || hz <= 0 || ms <= 0) return;
    stop();
    const std::vector<short> samples = ToneSamples(hz, ms, sampleRate_);
    samples_ = QByteArray(reinterpret_cast<const char*>(samples.data()),
                          static_cast<qsizetype>(samples.size() * sizeof(short)));
    buffer_->setData(samples_);
    buffer_->open(QIODevice::ReadOnly);
    sink_->start(buffer_);
}

void QtSpeaker::stop() {
    if (!available_) return;
    sink_->stop();
    if (buffer_->isOpen()) buffer_->close();
}

}  // namespace rv38
