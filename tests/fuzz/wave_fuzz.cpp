// Fuzzes the WAV reader: any bytes as a sound file. What parses must hold no
// more samples than the file, and a refused file keeps nothing.

#include "sound/wave_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CWaveFile wave;
    if (!wave.Parse(data, size))
    {
        if (!wave.GetSamples().empty())
            std::abort();
        return 0;
    }
    if (wave.GetSamples().size() + 12 > size)
        std::abort();
    // A playable format is one a device can be asked to make a buffer of.
    const SWaveFormat& format = wave.GetFormat();
    if (CWaveFile::IsPlayable(format) &&
        (format.m_BlockAlign == 0 || format.m_Channels == 0 || format.m_SamplesPerSecond == 0))
        std::abort();
    return 0;
}
