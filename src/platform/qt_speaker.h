#pragma once
// The computer's speaker for the roger-beep preview: plays a tone of a frequency and a
// length from generated samples, without waiting for it. Without an audio output it stays
// silent; whoever times the preview keeps the same timing either way.

#include <QByteArray>
#include <QObject>

class QAudioSink;
class QBuffer;

namespace rv38 {

class QtSpeaker : public QObject {
    Q_OBJECT
public:
    explicit QtSpeaker(QObject* parent = nullptr);
    ~QtSpeaker() override;

    bool available() const { return available_; }
    // Starts a tone and returns at once; a tone still sounding is replaced.
    void play(int hz, int ms);
    void stop();

private:
    bool available_ = false;
    int sampleRate_ = 44100;
    QAudioSink* sink_ = nullptr;
    QBuffer* buffer_ = nullptr;
    QByteArray samples_;
};

}  // namespace rv38
