// The game's sound definitions find their WAV files in the sound folder of the
// directory settings, so a mod can replace or extend the sounds.

#include "application/orv_direct_sound.h"

#include "rules/directory_settings.h"
#include "sound/sound_configurator.h"
#include "valkenrathlib/sound/sound_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace sound_test;

namespace
{
class OrvDirectSoundTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        WriteBase("sound/click.wav", SineWav(0.1f));
        WriteBase("sound/boom.wav", SineWav(0.2f));
        WriteBase("mod/m/sound/click.wav", SineWav(0.3f));
    }

    void TearDown() override
    {
        CDirectorySettings::SetInstance(nullptr);
        SoundTest::TearDown();
    }

    // Installs the directory settings of a mod folder "m" with its mod file.
    static void UseMod(const std::string& modFile)
    {
        auto settings = std::make_unique<CDirectorySettings>();
        settings->SetModFolderName("m");
        settings->Read(*MakeTextReader(modFile, "modfile.txt"));
        CDirectorySettings::SetInstance(std::move(settings));
    }

    // The file a named sound was loaded from; "" when it has no sound.
    static std::string LoadedPath(const CDirectSound& sound, const std::string& name)
    {
        const int slot = sound.GetSlot(CSoundConfigurator::GetSound(name, false));
        return slot < 0 ? "" : sound.GetSlotPath(slot);
    }
};
} // namespace

TEST_F(OrvDirectSoundTest, SoundFilesComeFromTheSoundFolderOfTheDirectorySettings)
{
    const struct
    {
        const char* m_Name;  // sound names are process-wide, so each case has its own
        const char* m_ModFile;
        const char* m_Click;
        const char* m_Boom;
    } cases[] = {
        {"plain", "", "sound/click.wav", "sound/boom.wav"},
        // Only the mod's folder: its click, and no boom at all.
        {"replaced", "replace = sound\n", "mod/m/sound/click.wav", ""},
        // The mod's file where it has one, the default file otherwise.
        {"extended", "extend = sound\n", "mod/m/sound/click.wav", "sound/boom.wav"},
    };
    for (const auto& c : cases)
    {
        UseMod(c.m_ModFile);
        COrvDirectSound sound;
        ASSERT_TRUE(sound.HasDevice());
        sound.PauseDevice(true);
        const std::string name = c.m_Name;
        sound.LoadDefinitions(*MakeTextReader(name + "_click = { file = \"click.wav\" }\n" + name +
                                              "_boom = { file = \"boom.wav\" }\n"));
        EXPECT_EQ(LoadedPath(sound, name + "_click"), c.m_Click) << name;
        EXPECT_EQ(LoadedPath(sound, name + "_boom"), c.m_Boom) << name;
    }
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Couldn't load file: mod/m/sound/boom.wav"));
}
