#pragma once
// The sample world's technologies: one file per technology folder in
// "technologies", named so that their byte-wise order is the folders' order,
// with the texts of every technology and of the technology screen.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

// A technology of the generated tree, as the tests check it.
struct STechnologySample
{
    std::string m_Key;
    int m_Id = 0;
    int m_MaxLevel = 1;
    // Earlier technologies the allow condition names.
    std::vector<std::string> m_Prerequisites;
};

// The technologies in index order (id 1 first).
std::vector<STechnologySample> GetTechnologySamples();
// The technologies that upgrade the types the orders of battle field, which
// every country's history holds at their highest level while its units stand
// at level 0.
std::vector<STechnologySample> GetTechnologiesAheadOfUnits();
// The technologies that change the unit type (a block of the type's key),
// in index order.
std::vector<STechnologySample> GetTypeUpgradeTechnologies(const std::string& type);
// "technologies/<nn>_<folder>.txt", one file per folder.
std::vector<SGeneratedFile> BuildTechnologyFiles();
// Every technology's name, short name and descriptions, one description for
// a level of the given country, and the texts the technology screen renders.
std::vector<SLocalisationRow> GetTechnologyTextRows(const std::string& countryTag);
