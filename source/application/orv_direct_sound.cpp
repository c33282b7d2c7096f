// The game's sound object and its sound definitions.

#include "application/orv_direct_sound.h"

#include "platform/exception.h"
#include "rules/directory_settings.h"

#include <memory>

// Resolves the files of sound definitions through the directory settings, and makes construction
// of the sound object fail when there is no audio device.
std::string COrvSoundConfigurator::ResolveSoundFile(const std::string& file)
{
    return CDirectorySettings::Get().GetFilePath(DIRECTORY_SOUND, "/" + file);
}

std::string COrvSoundConfigurator::ResolveFile(const std::string& file) const
{
    return ResolveSoundFile(file);
}

COrvDirectSound::COrvDirectSound()
{
    if (!HasDevice())
        throw CSoundException(__FILE__, __LINE__, "No sound device could be opened");
}

void COrvDirectSound::LoadDefinitions(CReader& reader)
{
    // The factory makes a COrvSoundConfigurator for each name it is given, so the ResolveFile
    // override applies to these definitions.
    ReadDefinitions(reader, [this](const std::string& name) {
        return std::make_unique<COrvSoundConfigurator>(name, this);
    });
}
