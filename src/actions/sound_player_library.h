#pragma once
// What the sound action asks of the sound library (sound_library/sound_player.cpp, built as
// its own shared library): Qt Multimedia and the audio libraries behind it are loaded at the
// first sound, not at every start.
#include <QString>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Opens the file; false when the player reports an error for it.
    virtual bool Open(const QString& path) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    // 0 silent .. 1 full.
    virtual void SetVolume(float volume) = 0;
};

using MakeSoundPlayerFn = SoundPlayer* (*)();
inline constexpr const char* kSoundLibrary = "zym_sound";
inline constexpr const char* kMakeSoundPlayer = "ZymMakeSoundPlayer";
