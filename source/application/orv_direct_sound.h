#pragma once
// The game's sound object: the engine's device-backed sound object whose
// definitions name their WAV files relative to the game's sound folder, which
// a mod may replace or extend.

#include "sound/direct_sound.h"
#include "sound/sound_configurator.h"

#include <string>

// A sound definition whose "file" is resolved against the sound folder.
class COrvSoundConfigurator : public CSoundConfigurator
{
public:
    using CSoundConfigurator::CSoundConfigurator;

    // The file in the program's sound folder (rules/directory_settings.h):
    // "sound/" + file, the mod's sound folder + "/" + file when a mod replaces
    // it, and when a mod extends it the mod's file if there is one.
    static std::string ResolveSoundFile(const std::string& file);

protected:
    std::string ResolveFile(const std::string& file) const override;
};

class COrvDirectSound : public CDirectSound
{
public:
    // The engine's object on the audio device; when no device can be opened
    // (the engine has logged why) it throws CSoundException, so that the
    // start-up puts the silent object in its place.
    COrvDirectSound();
    // Reads the definitions with COrvSoundConfigurator.
    void LoadDefinitions(CReader& reader) override;
};
