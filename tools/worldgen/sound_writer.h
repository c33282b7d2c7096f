#pragma once
// Sound effects and music of the sample world: interface/sound.sfx with a
// synthesized WAV file per sound under sound/, and music/songs.txt with the
// music files it names. Music files keep the names the game asks for
// (".mp3"), but hold WAV data: the music player recognises files by their
// content, and no MP3 encoder is part of the project.

#include <cstdint>
#include <string>
#include <vector>

struct SGeneratedFile
{
    // Relative to the data folder, with '/' separators.
    std::string m_Path;
    std::vector<std::uint8_t> m_Bytes;
};

// A tone: a sine at the frequency with a short attack and a decay to silence,
// optionally gliding to the end frequency.
struct SToneSettings
{
    float m_Frequency = 440.0f;
    float m_EndFrequency = 0.0f;  // 0: no glide
    float m_Seconds = 0.2f;
    float m_Amplitude = 0.5f;
    std::uint32_t m_SampleRate = 22050;
};

// A WAV file (16-bit mono PCM) of the tone.
std::vector<std::uint8_t> SynthesizeToneWav(const SToneSettings& tone);
// A WAV file (16-bit mono PCM) of notes played one after the other, each
// seconds / notes long; frequencies of 0 are rests.
std::vector<std::uint8_t> SynthesizeMelodyWav(const std::vector<float>& frequencies, float seconds,
                                              std::uint32_t sampleRate);

struct SSoundEffect
{
    std::string m_Name;
    std::string m_File;  // below sound/
    SToneSettings m_Tone;
    int m_Volume = 100;
    int m_Pitch = -1;    // -1: not written
    int m_Pan = 0;       // 0: not written
    bool m_Single = false;
};

// Every sound name the game plays, each with its tone.
std::vector<SSoundEffect> GetSampleSoundEffects();

// The text of interface/sound.sfx: one entry per effect, name = { file = ..
// volume = .. [pitch = ..] [pan = ..] [voicetype = "single"] } (LF line ends).
// A name that is not letters, digits and '_' or a file that is not a plain
// file name throws std::invalid_argument.
std::string BuildSoundDefinitions(const std::vector<SSoundEffect>& effects);

// interface/sound.sfx and sound/<file> for every effect.
std::vector<SGeneratedFile> BuildSoundFiles();

struct SSongDefinition
{
    std::string m_Name;  // the file name below music/
    int m_Factor = 1;
    // Modifier blocks, each a factor with one condition "key = value".
    struct SModifier
    {
        std::string m_Factor;
        std::string m_ConditionKey;
        std::string m_ConditionValue;
    };
    std::vector<SModifier> m_Modifiers;
};

// The music files that the game plays by name: the title theme, the
// victory march and the defeat theme.
std::vector<std::string> GetThemeMusicNames();
// The songs of the in-game rotation.
std::vector<SSongDefinition> GetSampleSongs();

// The text of a song file: one "song" block per song (LF line ends). A name
// that is not a plain file name throws std::invalid_argument.
std::string BuildSongDefinitions(const std::vector<SSongDefinition>& songs);

// music/songs.txt and music/<name> for every song and theme.
// secondsPerFile sets the length of each generated piece.
std::vector<SGeneratedFile> BuildMusicFiles(float secondsPerFile = 4.0f, std::uint32_t sampleRate = 22050);
