// The sound library: one sound file played through Qt Multimedia, opened by the sound
// action at the first sound. It uses nothing of the program but the interface it implements.
#include "actions/sound_player_library.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace {

class QtSoundPlayer : public SoundPlayer {
public:
    QtSoundPlayer() { m_player.setAudioOutput(&m_output); }
    bool Open(const QString& path) override
    {
        m_player.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        return m_player.error() == QMediaPlayer::NoError;
    }
    void Play() override { m_player.play(); }
    void Stop() override { m_player.stop(); }
    void Pause() override { m_player.pause(); }
    void SetVolume(float volume) override { m_output.setVolume(volume); }

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) SoundPlayer* ZymMakeSoundPlayer()
{
    return new QtSoundPlayer;
}
