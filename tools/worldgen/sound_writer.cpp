// Sound effects and music of the sample world.

#include "worldgen/sound_writer.h"

#include "worldgen/combat_view_writer.h"

#include "sound/wave_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
// Creates the sounds and music by calculation, together with the text files that list them. A
// description, an SToneSettings or a list of note frequencies, is turned into 16-bit samples
// shaped by Envelope, and CWaveFile packs them into a wave file. BuildSoundFiles and
// BuildMusicFiles each fetch one list of entries and use it both for the definitions and for the
// file names, so that the two match. Nothing is random, so equal input gives equal samples.
constexpr double PI = 3.14159265358979323846;

// Turns a value from -1 to 1 into a signed 16-bit sample and appends it as two bytes, low byte
// first, as wave files require. For example, 0.5 becomes 16384, or 0x4000, and is stored as 00 40.
void AppendSample(std::vector<std::uint8_t>& samples, double value)
{
    // Without the limit, a value beyond 1 would not fit 16 bits and would wrap round to the other
    // sign, which is heard as a crack.
    const double clipped = std::clamp(value, -1.0, 1.0);
    const auto sample = static_cast<std::int16_t>(std::lround(clipped * 32767.0));
    // The unsigned copy keeps the bits of a negative sample and makes the shift below plain: -1.0
    // gives -32767, which is 0x8001 and is stored as 01 80.
    const auto bits = static_cast<std::uint16_t>(sample);
    samples.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    samples.push_back(static_cast<std::uint8_t>(bits >> 8));
}

// Rises over the first 5 ms, then decays linearly to silence at the end, so
// that no piece starts or stops with a click.
double Envelope(std::size_t index, std::size_t count, std::uint32_t sampleRate)
{
    // The length of the rise in samples: 220.5 at a rate of 44100.
    const double attack = 0.005 * sampleRate;
    const double position = static_cast<double>(index);
    const double rise = attack > 0.0 ? std::min(1.0, position / attack) : 1.0;
    // The fall runs from the very first sample, not from the end of the rise, so the peak stays a
    // little under 1: about 0.87 for 1764 samples at 44100. A piece of one sample has no length to
    // divide by and takes 1.
    const double fall = count > 1 ? 1.0 - position / static_cast<double>(count - 1) : 1.0;
    return rise * fall;
}

// Guards names that are placed between quotes in a definition and after a folder in a path. A
// quote would end the text early, and a separator or ".." would lead out of the folder. Spaces are
// allowed.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte >= 32 && byte < 128 && c != '/' && c != '\\' && c != ':' && c != '"';
    });
}

bool IsSoundName(const std::string& name)
{
    // The name is written without quotes as the key of a block, so a space or a brace would change
    // the structure of the text. The test for an empty name is needed because all_of is true when
    // there is nothing to check.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Shorthand for the table of effects. An end frequency of 0 means a steady tone; the other
// settings stay as SToneSettings sets them up.
SToneSettings Tone(float frequency, float seconds, float endFrequency = 0.0f)
{
    SToneSettings tone;
    tone.m_Frequency = frequency;
    tone.m_Seconds = seconds;
    tone.m_EndFrequency = endFrequency;
    return tone;
}

// Notes of a simple tune in one key, picked by a step pattern per piece so
// that every piece sounds different and the output is the same on every run.
std::vector<float> Tune(int piece, int notes)
{
    static const float SCALE[] = {261.63f, 293.66f, 329.63f, 349.23f, 392.00f, 440.00f, 493.88f, 523.25f};
    std::vector<float> tune;
    // The piece number selects the first note and must not be negative, since it becomes an index.
    int degree = piece % 8;
    for (int i = 0; i < notes; ++i)
    {
        tune.push_back(SCALE[degree]);
        // The step is 2, 3 or 4 places within 8, so a note never follows itself. Piece 0 visits
        // the places 0, 2, 5, 1, 3, 6, 2, 4. Pieces whose numbers differ by 24 get the same tune.
        degree = (degree + 2 + (piece + i) % 3) % 8;
    }
    return tune;
}
} // namespace

std::vector<std::uint8_t> SynthesizeToneWav(const SToneSettings& tone)
{
    // At least one sample is made, even for a length of 0, so the wave file has data.
    const std::size_t count = static_cast<std::size_t>(std::max(1.0f, tone.m_Seconds * tone.m_SampleRate));
    std::vector<std::uint8_t> samples;
    samples.reserve(count * 2);
    const double endFrequency = tone.m_EndFrequency > 0.0f ? tone.m_EndFrequency : tone.m_Frequency;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        // The frequency moves in a straight line and reaches its end value at the last sample:
        // from 392 to 294 it passes 343 halfway.
        const double frequency = tone.m_Frequency + (endFrequency - tone.m_Frequency) * t;
        AppendSample(samples, tone.m_Amplitude * Envelope(i, count, tone.m_SampleRate) * std::sin(phase));
        // The phase is summed step by step because the frequency changes. Taking the sine of
        // frequency times elapsed time instead would make a gliding tone move too far and miss its
        // end frequency.
        phase += 2.0 * PI * frequency / tone.m_SampleRate;
    }
    return CWaveFile::Build(CWaveFile::MakePcmFormat(1, tone.m_SampleRate, 16), samples);
}

// Plays the notes one after another in equal shares of the given time. A frequency of 0 or less is
// a rest.
std::vector<std::uint8_t> SynthesizeMelodyWav(const std::vector<float>& frequencies, float seconds,
                                              std::uint32_t sampleRate)
{
    std::vector<std::uint8_t> samples;
    if (!frequencies.empty())
    {
        // The share is cut to whole samples: 8 notes in 2 seconds at 22050 get 5512 each, so the
        // piece is 4 samples shorter than asked. The lower limit of 1 keeps very short pieces from
        // losing their notes.
        const std::size_t noteCount =
            static_cast<std::size_t>(std::max(1.0f, seconds * sampleRate / static_cast<float>(frequencies.size())));
        samples.reserve(noteCount * frequencies.size() * 2);
        for (const float frequency : frequencies)
        {
            for (std::size_t i = 0; i < noteCount; ++i)
            {
                // A note and its octave, for a little colour.
                const double time = static_cast<double>(i) / sampleRate;
                // The two parts add up to 0.45 at most, well below the limit in AppendSample. Time
                // starts again at 0 with each note; the break is not heard because the envelope is
                // 0 at both ends of a note.
                const double value = frequency > 0.0f ? 0.35 * std::sin(2.0 * PI * frequency * time) +
                                                            0.1 * std::sin(4.0 * PI * frequency * time)
                                                      : 0.0;
                AppendSample(samples, value * Envelope(i, noteCount, sampleRate));
            }
        }
    }
    else
    {
        // With no notes there is nothing to divide the time by, so the file gets a single silent
        // sample.
        AppendSample(samples, 0.0);
    }
    return CWaveFile::Build(CWaveFile::MakePcmFormat(1, sampleRate, 16), samples);
}

std::vector<SSoundEffect> GetSampleSoundEffects()
{
    std::vector<SSoundEffect> effects;
    // Adds an effect whose file is named after it, "click" giving "click.wav", and returns it for
    // further settings. The reference points into the vector and may dangle after the next add, so
    // it has to be used at once.
    auto add = [&effects](const char* name, SToneSettings tone) -> SSoundEffect& {
        SSoundEffect effect;
        effect.m_Name = name;
        effect.m_File = std::string(name) + ".wav";
        effect.m_Tone = tone;
        effects.push_back(effect);
        return effects.back();
    };
    add("click", Tone(1200.0f, 0.04f)).m_Single = true;
    add("ding", Tone(1568.0f, 0.3f));
    add("pong", Tone(392.0f, 0.2f, 294.0f));
    add("message", Tone(880.0f, 0.25f, 1100.0f)).m_Volume = 80;
    add("error", Tone(220.0f, 0.3f, 160.0f));
    add("army_selected", Tone(330.0f, 0.15f));
    add("navy_selected", Tone(262.0f, 0.2f));
    add("air_selected", Tone(523.0f, 0.15f));
    add("army_move", Tone(196.0f, 0.2f, 247.0f)).m_Pan = -2000;
    add("navy_move", Tone(147.0f, 0.3f, 175.0f)).m_Pan = 2000;
    add("air_move", Tone(659.0f, 0.2f, 784.0f));
    add("tech_discovered", Tone(523.0f, 0.5f, 1047.0f));
    add("convoys_1", Tone(175.0f, 0.4f, 131.0f));
    add("convoys_2", Tone(262.0f, 0.4f, 349.0f));
    add("diplomaticsuccess", Tone(523.0f, 0.35f, 784.0f));
    add("diplomaticfailure", Tone(392.0f, 0.35f, 262.0f));
    add("diplomaticoffer", Tone(440.0f, 0.3f)).m_Volume = 90;
    add("declarewar", Tone(110.0f, 0.8f, 82.0f));
    // The same tone as declarewar, a fifth higher through its playback frequency.
    SSoundEffect& onus = add("declarewar_onus", Tone(110.0f, 0.8f, 82.0f));
    // Set before another effect is added, while the reference still holds.
    onus.m_Pitch = 33075;
    // The interface's windows, buttons and check boxes.
    add("window_open", Tone(660.0f, 0.12f, 880.0f));
    add("window_close", Tone(880.0f, 0.12f, 660.0f));
    add("button_over", Tone(1400.0f, 0.03f)).m_Volume = 60;
    add("button_down", Tone(900.0f, 0.04f));
    add("button_up", Tone(1000.0f, 0.04f));
    add("check_on", Tone(1300.0f, 0.05f));
    add("check_off", Tone(1100.0f, 0.05f));
    // The battle window's loops: a low rumble for each kind of fight.
    float pitch = 98.0f;
    // The names come from the battle window's writer, so both sides use the same ones. Each tone
    // starts 12 higher than the one before and sinks by a fifth of its value: 98 to 78.4, then 110
    // to 88.
    for (const std::string& name : GetCombatSoundNames())
    {
        add(name.c_str(), Tone(pitch, 0.6f, pitch * 0.8f)).m_Volume = 70;
        pitch += 12.0f;
    }
    return effects;
}

// Writes one block for each effect, in the order given. The names go into the text as they are,
// without escaping, so they are checked first; a bad one throws and no text is returned.
std::string BuildSoundDefinitions(const std::vector<SSoundEffect>& effects)
{
    std::string text;
    for (const SSoundEffect& effect : effects)
    {
        if (!IsSoundName(effect.m_Name))
            throw std::invalid_argument("Not a sound name: " + effect.m_Name);
        if (!IsPlainFileName(effect.m_File))
            throw std::invalid_argument("Not a plain file name: " + effect.m_File);
        text += effect.m_Name + " = {\n";
        text += "\tfile = \"" + effect.m_File + "\"\n";
        text += "\tvolume = " + std::to_string(effect.m_Volume) + "\n";
        // Pitch, pan and voice type are written only if they differ from the values tested here,
        // -1, 0 and false. File and volume are always written.
        if (effect.m_Pitch != -1)
            text += "\tpitch = " + std::to_string(effect.m_Pitch) + "\n";
        if (effect.m_Pan != 0)
            text += "\tpan = " + std::to_string(effect.m_Pan) + "\n";
        if (effect.m_Single)
            text += "\tvoicetype = \"single\"\n";
        text += "}\n";
    }
    return text;
}

std::vector<SGeneratedFile> BuildSoundFiles()
{
    const std::vector<SSoundEffect> effects = GetSampleSoundEffects();
    std::vector<SGeneratedFile> files;
    // The definitions are built before any tone is calculated, so an unusable name stops the work
    // early.
    const std::string definitions = BuildSoundDefinitions(effects);
    files.push_back({"interface/sound.sfx", std::vector<std::uint8_t>(definitions.begin(), definitions.end())});
    for (const SSoundEffect& effect : effects)
        files.push_back({"sound/" + effect.m_File, SynthesizeToneWav(effect.m_Tone)});
    return files;
}

std::vector<std::string> GetThemeMusicNames()
{
    // These pieces get a music file in BuildMusicFiles but no entry in songs.txt, which lists just
    // the songs of GetSampleSongs.
    return {"titletheme_korvane.mp3", "victorymarchselvo.mp3", "diesiraeintro.mp3"};
}

std::vector<SSongDefinition> GetSampleSongs()
{
    std::vector<SSongDefinition> songs;
    // As with the effects, the returned reference is good only until the next song is added.
    auto add = [&songs](const char* name, int factor) -> SSongDefinition& {
        SSongDefinition song;
        song.m_Name = name;
        song.m_Factor = factor;
        songs.push_back(song);
        return songs.back();
    };
    add("march_of_the_plains.mp3", 1);
    // A modifier is a factor, a condition key and its value, all as text. The value is copied
    // whole into the definition, so its braces have to balance here.
    add("harbour_at_dawn.mp3", 1).m_Modifiers.push_back({"3", "or", "{ war = yes not = { this = { ai = no } } }"});
    add("steel_and_thunder.mp3", 1).m_Modifiers.push_back({"2", "and", "{ war = yes 1 = { owner = { ai = no } } }"});
    add("long_winter.mp3", 1).m_Modifiers.push_back({"0.5", "war", "yes"});
    add("the_northern_front.mp3", 2);
    add("quiet_fields.mp3", 1).m_Modifiers.push_back({"0", "war", "yes"});
    add("air_over_the_sea.mp3", 1);
    add("last_stand.mp3", 1).m_Modifiers.push_back({"3", "war", "yes"});
    return songs;
}

std::string BuildSongDefinitions(const std::vector<SSongDefinition>& songs)
{
    std::string text;
    for (const SSongDefinition& song : songs)
    {
        // Only the song's name is checked; the modifiers are written as they come.
        if (!IsPlainFileName(song.m_Name))
            throw std::invalid_argument("Not a plain file name: " + song.m_Name);
        text += "song = {\n";
        text += "\tname = \"" + song.m_Name + "\"\n";
        text += "\tchance = {\n";
        text += "\t\tfactor = " + std::to_string(song.m_Factor) + "\n";
        // A song may have no modifiers, and its chance block then holds the factor alone. For
        // long_winter.mp3 the block has factor = 1 and one modifier with factor = 0.5 and war =
        // yes.
        for (const SSongDefinition::SModifier& modifier : song.m_Modifiers)
        {
            text += "\t\tmodifier = {\n";
            text += "\t\t\tfactor = " + modifier.m_Factor + "\n";
            text += "\t\t\t" + modifier.m_ConditionKey + " = " + modifier.m_ConditionValue + "\n";
            text += "\t\t}\n";
        }
        text += "\t}\n";
        text += "}\n";
    }
    return text;
}

std::vector<SGeneratedFile> BuildMusicFiles(float secondsPerFile, std::uint32_t sampleRate)
{
    const std::vector<SSongDefinition> songs = GetSampleSongs();
    std::vector<SGeneratedFile> files;
    const std::string definitions = BuildSongDefinitions(songs);
    files.push_back({"music/songs.txt", std::vector<std::uint8_t>(definitions.begin(), definitions.end())});
    // One counter runs through both loops, so the themes take the tunes 0 to 2 and the songs go on
    // from 3, and no two files share a tune number. Adding a theme therefore changes the tune of
    // every song after it.
    int piece = 0;
    for (const std::string& name : GetThemeMusicNames())
        files.push_back({"music/" + name, SynthesizeMelodyWav(Tune(piece++, 8), secondsPerFile, sampleRate)});
    for (const SSongDefinition& song : songs)
        files.push_back({"music/" + song.m_Name, SynthesizeMelodyWav(Tune(piece++, 8), secondsPerFile, sampleRate)});
    return files;
}
