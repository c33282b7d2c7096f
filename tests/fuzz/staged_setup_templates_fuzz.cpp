// Fuzzes the staged setup's templates file: any bytes as the templates of the
// tiny generated world's bookmark, read into the manager with the world's
// brigade types loaded. A file that reads as sound has a default template
// that every country falls back to; every template's values stay in range.

#include "fuzz_world.h"
#include "fuzz_input.h"
#include "stagedsetup/staged_setup_manager.h"

#include <climits>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::CWorld::LoadTiny();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CStagedSetupManager& manager = CStagedSetupManager::GetInstance();
    manager.ClearTemplates();
    const bool sound = manager.LoadTemplates(*fuzz::MakeTextReader(data, size, "templates.txt"), "templates.txt");
    fuzz::Require(!sound || manager.GetTemplate("ZZZ") != nullptr, "A sound file has a default template");
    for (const CCGMTemplate& entry : manager.GetTemplates())
    {
        const CCGMTemplate::CDiplomacy& diplomacy = entry.GetDiplomacy();
        fuzz::Require(diplomacy.m_TotalPoints >= 0 && diplomacy.m_FactionLeaveCost >= 0 &&
                          diplomacy.m_AlignmentCost >= 0 && diplomacy.m_NeutralityCost >= 0,
                      "Diplomacy points are whole numbers from 0");
        fuzz::Require(entry.GetTechnology().m_ExtraPoints >= 0 && entry.GetDeployment().m_ExtraPoints >= 0 &&
                          entry.GetDeployment().m_Manpower >= 0,
                      "Stage points are whole numbers from 0");
        fuzz::Require(manager.FindTemplate(entry.GetName()) != nullptr, "Every template is found by its name");
    }
    manager.ClearTemplates();
    return 0;
}
