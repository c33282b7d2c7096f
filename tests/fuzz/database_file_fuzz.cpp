// Fuzzes one definition file of the common folder at a time, quickly: the
// tiny generated world is loaded once, and the first byte of each input picks
// a database, whose file the rest stands for; a database of that kind of its
// own reads it beside the loaded world's, which its entries look up, and goes
// again. The databases target beside it loads the whole world for every
// input, with the definition files that need the rest of the load.

#include "combat/combat_tactic.h"
#include "diplomacy/casus_belli_type.h"
#include "fuzz_input.h"
#include "fuzz_world.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister_type.h"
#include "institutions/occupation_policy.h"
#include "institutions/technology.h"
#include "map/rebel_type.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"
#include "rules/triggered_modifier.h"
#include "script/on_action.h"
#include "units/traits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using FRead = void (*)(std::unique_ptr<CReader> reader);

// The world's first file of technologies, which its entry stands for.
std::string g_TechnologyFile;

template <class T>
void ReadInto(std::unique_ptr<CReader> reader)
{
    T database;
    database.Load(std::move(reader));
}

struct SDatabaseFile
{
    const char* m_File;
    FRead m_Read;
};

const SDatabaseFile FILES[] = {
    {"common/ideologies.txt", &ReadInto<CIdeologyDataBase>},
    {"common/laws.txt", &ReadInto<CLawDataBase>},
    {"common/traits.txt", &ReadInto<CTraitDataBase>},
    {"common/combat_tactics.txt", &ReadInto<CCombatTacticDataBase>},
    {"common/governments.txt", &ReadInto<CGovernmentDataBase>},
    {"common/minister_types.txt", &ReadInto<CMinisterTypeDataBase>},
    {"common/government_positions.txt", &ReadInto<CGovernmentPositionDataBase>},
    {"common/occupation_policies.txt", &ReadInto<COccupationPolicyDataBase>},
    {"common/on_actions.txt", &ReadInto<COnActionDataBase>},
    {"common/cb_types.txt", &ReadInto<CCasusBelliTypeDataBase>},
    {"common/covert_ops.txt", &ReadInto<CCovertOpsMissionDataBase>},
    {"common/static_modifiers.txt",
     [](std::unique_ptr<CReader> reader) {
         CStaticModifierDataBase database;
         LoadStaticModifiers(database, std::move(reader));
     }},
    {"common/strategic_resources.txt",
     [](std::unique_ptr<CReader> reader) {
         CStrategicResourceDataBase database;
         LoadStrategicResources(database, std::move(reader));
     }},
    {"common/triggered_modifiers.txt",
     [](std::unique_ptr<CReader> reader) {
         CTriggeredModifierDataBase database;
         LoadTriggeredModifiers(database, std::move(reader));
     }},
    {"common/technology.txt",
     [](std::unique_ptr<CReader> reader) {
         CTechnologyDataBase database;
         database.LoadStructure(std::move(reader));
     }},
    // The file of technologies, on the world's structure of them.
    {nullptr,
     [](std::unique_ptr<CReader> reader) {
         CTechnologyDataBase database;
         database.LoadStructure(fuzz::MakeTextReader(fuzz::CWorld::Get().ReadFile("common/technology.txt"),
                                                     "common/technology.txt"));
         std::vector<std::unique_ptr<CReader>> files;
         files.push_back(std::move(reader));
         database.LoadTechnologies(std::move(files));
     }},
    {"common/rebel_types.txt",
     [](std::unique_ptr<CReader> reader) {
         CRebelTypeDataBase database;
         CRebelTypeDataBase::Load(database, std::move(reader));
     }},
};
constexpr std::size_t FILE_COUNT = sizeof(FILES) / sizeof(FILES[0]);

const char* FileOf(const SDatabaseFile& file)
{
    return file.m_File != nullptr ? file.m_File : g_TechnologyFile.c_str();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::CWorld& world = fuzz::CWorld::Get();
    world.Make();
    const std::vector<std::string> technologies = world.ListFiles({"technologies/"});
    if (technologies.empty())
        fuzz::CWorld::Fail("the tiny world has no technologies");
    g_TechnologyFile = technologies.front();
    if (const char* seeds = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"))
    {
        for (std::size_t i = 0; i < FILE_COUNT; ++i)
            fuzz::CWorld::WriteSeed(seeds, FileOf(FILES[i]),
                                    std::string(1, static_cast<char>(i)) + world.ReadFile(FileOf(FILES[i])));
        std::exit(0);
    }
    if (!world.Load())
        fuzz::CWorld::Fail("the tiny world does not load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;
    const SDatabaseFile& file = FILES[data[0] % FILE_COUNT];
    file.m_Read(fuzz::MakeTextReader(data + 1, size - 1, FileOf(file)));
    return 0;
}
