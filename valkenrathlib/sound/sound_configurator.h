#pragma once
// One entry of the sound definition file while it is read, and the
// process-wide table from sound names to ids.

#include "persistence/persistent.h"

#include <string>

class CSound;

class CSoundConfigurator : public CPersistent
{
public:
    static constexpr int NO_PITCH = -1;
    static constexpr int DEFAULT_VOLUME = 100;

    // The entry named name, with its defaults: no file, no pitch, pan 0,
    // multi-voice, volume 100 %. Its sound is loaded into target (the current
    // sound object when null).
    CSoundConfigurator(const std::string& name, CSound* target = nullptr);

    // "file" (a string, resolved by ResolveFile), "volume", "pitch" and "pan"
    // (integers), "voicetype" ("single" for one voice, anything else for 64).
    bool ReadMember(CReader& reader, int token) override;
    // Loads the sound under the next id, enters the name (logging "Duplicate
    // sound: " and keeping the first id when the name is known), sets its
    // definition volume, its frequency when a pitch was given and its pan when
    // not 0, takes the next id and logs "Loaded sound <file> <next id> <volume>".
    void PostRead() override;

    // The id of the name (case-insensitive), or -1 when no definition gave it;
    // with logMissing a missing name logs "Sound <name> not found."
    // (LOG_CATEGORY_VALKENRATH_ERROR).
    static int GetSound(const std::string& name, bool logMissing);
    // Plays the named sound once on the current sound object unless it is
    // playing already (a missing name is logged as GetSound logs it).
    static void PlayUnlessPlaying(const std::string& name);
    // The id the next definition gets; starts at 0 and only grows.
    static int GetNextId();

    const std::string& GetName() const { return m_Name; }
    const std::string& GetFile() const { return m_File; }
    int GetPitch() const { return m_Pitch; }
    int GetPan() const { return m_Pan; }
    bool IsMultiVoice() const { return m_MultiVoice; }
    int GetVolume() const { return m_Volume; }

protected:
    // The path a "file" value names; the engine keeps the text as written.
    virtual std::string ResolveFile(const std::string& file) const;

private:
    std::string m_Name;
    std::string m_File;
    int m_Pitch = NO_PITCH;
    int m_Pan = 0;
    bool m_MultiVoice = true;
    int m_Volume = DEFAULT_VOLUME;
    CSound* m_Target;
};
