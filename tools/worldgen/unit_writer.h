#pragma once
// The military definitions of the sample world: a unit type file per type in
// "units" (every named slot of the game and a dozen more), the combined-arms
// groups, the upgrade paths, the leader traits and the graphical cultures,
// with their texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

// "units/<type>.txt", one file per type.
std::vector<SGeneratedFile> BuildUnitTypeFiles();
// The size of the unit model pictures.
inline constexpr int UNIT_MODEL_PICTURE_WIDTH = 96;
inline constexpr int UNIT_MODEL_PICTURE_HEIGHT = 48;
// "units/models/<TAG>_models.txt" for the first few tags: models 0 up of the
// types with upgrade technologies, each naming every such technology. With
// them the pictures of "gfx/models/": "<type>_0.tga" for every sub-unit
// type, "<type>_<n>.tga" for every model written, and the first tag's own
// "<TAG>_<type>_1.tga" of the first model type.
std::vector<SGeneratedFile> BuildUnitModelFiles(const std::vector<std::string>& tags);
// The model texts: "NO", "MODEL_TAG", "Default", and a name for the first
// tag's models and for the plain models of the first model type.
std::vector<SLocalisationRow> GetUnitModelTextRows(const std::vector<std::string>& tags);
std::string BuildCombinedArms();
std::string BuildUnitUpgrades();
std::string BuildTraits();
// The keys of the traits traits.txt defines, in its order.
std::vector<std::string> GetTraitKeys();
// gainable_traits.txt: traits learned in land, naval and air combat.
std::string BuildGainableTraits();
// Ranks, the leader window's labels and the trait-gain texts.
std::vector<SLocalisationRow> GetLeaderTextRows();

// "common/graphicalculturetype.txt": the names of the unit model sets, one a
// line, "Generic" (the set every other falls back to) first.
std::string BuildGraphicalCultureTypes();
std::vector<std::string> GetGraphicalCultureNames();
// The model types of the units (each type's `sprite`, once each, in file
// order), then the defaults of units without sub-units that no sprite names.
std::vector<std::string> GetUnitModelTypeNames();

// The officers every regiment, ship and wing type requires.
inline constexpr const char* REGIMENT_OFFICERS = "80";
inline constexpr const char* SHIP_OFFICERS = "20";
inline constexpr const char* WING_OFFICERS = "10";

// The sub-unit type the defines name as the militia.
const char* GetMilitiaTypeName();
// The type names, in file order.
std::vector<std::string> GetUnitTypeNames();
// The types that start inactive, in file order.
std::vector<std::string> GetInactiveUnitTypeNames();
// The combined-arms groups' names, in file order.
std::vector<std::string> GetUnitGroupNames();
// Every key these files define: types, groups, traits and cultures.
std::vector<std::string> GetUnitKeys();
// The texts of every key and of the texts the unit code renders.
std::vector<SLocalisationRow> GetUnitTextRows();
