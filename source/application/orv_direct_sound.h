#pragma once
// The game's sound object: the engine's device-backed sound object whose
// definitions name their WAV files relative to the game's sound folder.

#include "sound/direct_sound.h"
#include "sound/sound_configurator.h"

#include <string>

// A sound definition whose "file" is resolved against the sound folder.
class COrvSoundConfigurator : public CSoundConfigurator
{
public:
    // The folder of the sound kind of data while no mod replaces or extends it.
    static constexpr const char* SOUND_FOLDER = "sound";

    using CSoundConfigurator::CSoundConfigurator;

    // SOUND_FOLDER + "/" + file.
    static std::string ResolveSoundFile(const std::string& file);

protected:
    std::string ResolveFile(const std::string& file) const override;
};

class COrvDirectSound : public CDirectSound
{
public:
    // Reads the definitions with COrvSoundConfigurator.
    void LoadDefinitions(CReader& reader) override;
};
