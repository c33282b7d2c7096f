#pragma once
// The sample world generator: every file of a complete data folder made from
// a seed and a size. The same seed, size and start give byte-identical files.

#include "worldgen/sound_writer.h"
#include "worldgen/world_map.h"

#include <cstdint>
#include <string>
#include <vector>

// How the world stands on its start date: countries at war across their
// borders with their forces engaged (see start_wars.h), or all at peace
// until the later wars of its history.
enum class EWorldStart
{
    WAR,
    PEACE,
};

struct SWorldOptions
{
    std::uint32_t m_Seed = 1;
    EWorldSize m_Size = EWorldSize::DEFAULT;
    EWorldStart m_Start = EWorldStart::WAR;
    // The data folder to fill; made when missing.
    std::string m_OutputFolder;
};

// Every file of the world, sorted by path; map/default.map comes last, so
// that a written default.map means a finished world.
std::vector<SGeneratedFile> BuildWorldFiles(const SWorldOptions& options);
// The same for a map made already (tests use it to look at both).
std::vector<SGeneratedFile> BuildWorldFiles(const SWorldMap& map, EWorldStart start = EWorldStart::WAR);

// Builds the world and writes each file into the output folder through a
// temporary file in the same folder renamed over the old one. False, with a
// description in error, when the folder is not given or a file cannot be
// written; files written before the failure stay.
bool GenerateWorld(const SWorldOptions& options, std::string* error = nullptr);
// Writes files made by BuildWorldFiles.
bool WriteWorldFiles(const std::vector<SGeneratedFile>& files, const std::string& folder, std::string* error = nullptr);
