// The current sound object, the operations every sound object shares, the
// definition reader and the silent sound.

#include "sound/sound.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "sound/sound_configurator.h"

#include <cstdlib>

namespace
{
// Keeps the one sound object in use and supplies the operations built on top of its virtual ones.
// The convenience calls all end in the virtual Play: PlayByName turns a name into an id,
// PlayIfIdle drops it if it is already playing, and PlayOnce adds the default volume and pan.
// Definitions are read entry by entry, each into a configurator of its own that is given the sound
// object. CNullSound fills the place of a device with calls that do nothing.
std::unique_ptr<CSound>& Current()
{
    static std::unique_ptr<CSound> current;
    return current;
}
} // namespace

CSound::CSound() = default;

CSound::~CSound() = default;

CSound* CSound::GetInstance()
{
    std::unique_ptr<CSound>& current = Current();
    if (current == nullptr)
        current = std::make_unique<CNullSound>();
    return current.get();
}

void CSound::SetInstance(std::unique_ptr<CSound> sound)
{
    std::unique_ptr<CSound>& current = Current();
    if (sound.get() == current.get())
    {
        // Installing the installed object again must not delete it.
        (void)sound.release();
        return;
    }
    // The previous object is destroyed here, so pointers obtained earlier from GetInstance become
    // invalid.
    current = std::move(sound);
}

void CSound::LoadDefinitions(CReader& reader)
{
    // Capturing this is sound because ReadDefinitions calls the maker only while it runs and does
    // not keep it.
    ReadDefinitions(reader, [this](const std::string& name) { return std::make_unique<CSoundConfigurator>(name, this); });
}

void CSound::ReadDefinitions(CReader& reader, const CConfiguratorMaker& makeConfigurator)
{
    while (reader.Peek() != TOKEN_END_OF_INPUT)
    {
        // Ends the reading when no further member can be had, even though the end of input was not
        // reached; without it the loop could spin on the same spot.
        if (!reader.NextMember())
            break;
        const std::string name(reader.GetKeyText());
        // Lives for one entry only and is destroyed at the end of this pass, so nothing may hold
        // on to it.
        std::unique_ptr<CSoundConfigurator> configurator = makeConfigurator(name);
        if (!reader.ReadBlock(*configurator))
        {
            // An entry without a block: reported here, so that its error does
            // not fail every later entry.
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: \"" << reader.GetErrorText() << "\" in file: \""
                                               << reader.GetPath() << "\" near line: " << reader.GetLine()
                                               << std::endl;
            reader.ClearErrors();
        }
    }
}

void CSound::PlayOneOf(int a, int b, int c, int d, int e)
{
    const int ids[] = {a, b, c, d, e};
    // The remainder is 0 to 4, matching the five array positions. Repeating an id raises its
    // chance: passing 7, 7, 7, 7, 9 plays 7 about four times in five. The shorter overloads work
    // alike with their own counts.
    PlayOnce(ids[std::rand() % 5]);
}

void CSound::PlayOneOf(int a, int b, int c, int d)
{
    const int ids[] = {a, b, c, d};
    PlayOnce(ids[std::rand() % 4]);
}

void CSound::PlayOneOf(int a, int b, int c)
{
    const int ids[] = {a, b, c};
    PlayOnce(ids[std::rand() % 3]);
}

void CSound::PlayOneOf(int a, int b)
{
    const int ids[] = {a, b};
    PlayOnce(ids[std::rand() % 2]);
}

void CSound::PlayOnce(int id)
{
    Play(id, 0, m_DefaultPlayVolume, DEFAULT_PLAY_PAN);
}

void CSound::PlayLooping(int id, int looping)
{
    Play(id, looping, m_DefaultPlayVolume, DEFAULT_PLAY_PAN);
}

void CSound::SetMasterVolumePercent(int percent)
{
    m_DefaultPlayVolume = percent;
}

void CSound::PlayByName(const std::string& name)
{
    // The id goes through the idle check, so calling this again while the sound plays does not
    // start it a second time.
    PlayIfIdle(CSoundConfigurator::GetSound(name, true));
}

void CSound::PlayIfIdle(int id)
{
    if (!IsPlaying(id))
        PlayOnce(id);
}

void CSound::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
}

// LoadDefinitions is not overridden, so the silent object still reads through the definitions
// although each load is refused.
bool CNullSound::LoadSound(int, const std::string&, bool)
{
    return false;
}

void CNullSound::ReleaseSound(int) {}
void CNullSound::Play(int, int, int, int) {}
void CNullSound::Stop(int) {}
void CNullSound::FadeOut(int) {}
void CNullSound::Pause(int) {}
void CNullSound::Resume(int) {}
void CNullSound::SetFrequency(int, int) {}
void CNullSound::SetPan(int, int) {}
void CNullSound::SetMasterVolume(float) {}
// Overridden to keep the base from storing the percent, so the default play volume stays at
// FULL_VOLUME. SetEnabled has no such override, and its flag is still kept.
void CNullSound::SetMasterVolumePercent(int) {}
void CNullSound::SetSoundVolume(int, int) {}
void CNullSound::SetEffectsVolume(float) {}
void CNullSound::ApplyVolumeFactor(float, int) {}
void CNullSound::SetDefinitionVolume(float, int) {}

bool CNullSound::IsPlaying(int) const
{
    return false;
}

bool CNullSound::IsFading(int) const
{
    return false;
}

void CNullSound::Update(float) {}
