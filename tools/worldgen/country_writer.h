#pragma once
// The countries of the sample world: "REB", the fixed tags in slot order,
// then generated tags, each with its land, capital, government, ruling
// ideology, colours and ministers, the majors with an own history; the
// files "common/countries.txt",
// "common/countries/<TAG>.txt" and "common/country_colors.txt", and the
// texts of the countries' names and adjectives.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/world_map.h"

#include <cstdint>
#include <string>
#include <vector>

// The portrait every minister names (gfx/pictures/portraits/<name>.tga).
inline constexpr const char* MINISTER_PICTURE = "empty_position";

struct SWorldMinister
{
    int m_Id = 0;
    std::string m_Name;
    std::string m_Ideology;
    // (position, minister type) pairs.
    std::vector<std::pair<std::string, std::string>> m_Positions;
};

struct SWorldCountry
{
    std::string m_Tag;
    std::string m_Name;
    std::string m_Adjective;
    std::uint32_t m_Colour = 0;   // 0xRRGGBB
    std::uint32_t m_Colour2 = 0;
    bool m_Major = false;
    std::string m_GraphicalCulture;
    // Whether the country's file gives default division templates.
    bool m_DefaultTemplates = false;
    std::vector<int> m_Provinces;  // land province ids, ascending
    int m_Capital = 0;             // 0 for a country without land
    // A country without land whose history still names a capital (and whose
    // cores lie there): the province, held by another country; else 0.
    int m_HistoricalCapital = 0;
    std::string m_Government;
    std::string m_Ideology;
    std::vector<SWorldMinister> m_Ministers;
    // The minister id that holds each position, in the positions' order.
    std::vector<int> m_Cabinet;
};

// The countries of a map: about 4, 40 or 200 by the map's number of land
// provinces, "REB" first and without land; every land province belongs to
// one country. From 50 land provinces on, one more country comes last: it
// has no land, but its history names a capital (the second province of the
// first country), which is its core, so that rebels there can make it
// independent. The same map and seed give the same countries.
std::vector<SWorldCountry> GenerateWorldCountries(const SWorldMap& map, std::uint32_t seed);
// The share of land a country of the slot (from 0, the rebels not counted)
// takes among the playable ones: the great powers the most, then the middle
// countries (the next third), then the small ones.
int GetCountrySizeWeight(int slot, int playable);
// The countries the world generator writes for the map: the seed is taken
// from the map, so every user of the world model finds the same countries.
std::vector<SWorldCountry> GenerateWorldCountries(const SWorldMap& map);

// The tags that play: every country but "REB".
std::vector<std::string> GetPlayableTags(const std::vector<SWorldCountry>& countries);

// The country list, the countries' files and the colours file.
std::vector<SGeneratedFile> BuildCountryFiles(const std::vector<SWorldCountry>& countries);

// The name and the adjective ("<TAG>_ADJ") of every country.
std::vector<SLocalisationRow> GetCountryTextRows(const std::vector<SWorldCountry>& countries);
