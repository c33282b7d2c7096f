// The game state's victory conditions: the faction aims, the choices made at
// the start and the daily check that ends the game.

#include "gamestate/game_state.h"

#include "institutions/faction.h"
#include "institutions/victory_conditions.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/scenario.h"
#include "maths/mersenne_twister.h"
#include "vfs/virtual_file_system.h"

namespace
{
constexpr const char* FACTION_AIMS_FILE = "faction_aims.txt";

// Without mounted data (a state made for a test or a tool) there are no aims.
void LoadFactionAims(CVictoryConditionManager& manager)
{
    if (!CVirtualFileSystem::IsInitialised())
        return;
    std::unique_ptr<CReader> reader = OpenDataFileReader(DIRECTORY_COMMON, FACTION_AIMS_FILE);
    if (reader)
        manager.Load(*reader);
}

// The scenario's own file of conditions, a path under the game's folder;
// null, with a log line, when the scenario names none that can be read.
std::unique_ptr<CReader> OpenScenarioVictoryConditions(const CScenario& scenario)
{
    const std::string& named = scenario.GetVictoryConditions();
    if (named.empty() || !CVirtualFileSystem::IsInitialised())
        return nullptr;
    std::string path;
    if (!CVirtualFileSystem::NormalisePath(named, path))
    {
        LOG(LOG_CATEGORY_ERROR) << "The victory conditions '" << named << "' of scenario " << scenario.GetName()
                                << " name no file of the game's folder" << std::endl;
        return nullptr;
    }
    try
    {
        return std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
    }
    catch (const CFileException&)
    {
        LOG(LOG_CATEGORY_ERROR) << "Could not read the victory conditions " << path << " of scenario "
                                << scenario.GetName() << std::endl;
        return nullptr;
    }
}

// Each machine's own until the game's seed is shared: the host sends its
// choices to every machine as the game is launched.
std::int32_t ChoiceSeed(std::int32_t gameSeed, const COrvDate& date)
{
    const std::uint32_t mixed = static_cast<std::uint32_t>(gameSeed) * 2654435761u ^
                                static_cast<std::uint32_t>(date.GetHours());
    return static_cast<std::int32_t>(mixed & 0x7FFFFFFF);
}
} // namespace

void CGameState::UpdateVictoryConditions()
{
    if (const CFaction* winner = m_VictoryConditions->Update(m_Date))
        AnnounceVictory(*winner);
}

void CGameState::AnnounceVictory(const CFaction& faction)
{
    LOG(LOG_CATEGORY_GAME) << "Victory: faction " << faction.GetTag() << " (" << faction.GetName()
                           << ") fulfilled its victory conditions on " << m_Date.ToString() << std::endl;
}

void CGameState::ClearVictoryConditions()
{
    m_VictoryConditions->Clear();
}

void CGameState::SetDefinedVictoryCounts()
{
    m_VictoryConditions->SetNumberToChoose(
        CDefines::GetInstance().Get(ECountryDefine::NUMBER_OF_VICTORY_CONDITIONS).GetRaw() / 1000);
    m_VictoryConditions->SetNumberToWin(
        CDefines::GetInstance().Get(ECountryDefine::VICTORY_CONDITIONS_TO_WIN).GetRaw() / 1000);
}

void CGameState::ReadFactionAims()
{
    m_VictoryConditions->ClearFlags();
    SetDefinedVictoryCounts();
    LoadFactionAims(*m_VictoryConditions);
}

// A scenario that names no file of its own, or one that cannot be read,
// plays for the faction aims.
void CGameState::ReadScenarioVictoryConditions(const CScenario& scenario)
{
    if (std::unique_ptr<CReader> reader = OpenScenarioVictoryConditions(scenario))
    {
        m_VictoryConditions->ClearFlags();
        SetDefinedVictoryCounts();
        m_VictoryConditions->Load(*reader);
    }
    else
        ReadFactionAims();
    if (scenario.GetNumberOfVictoryConditions() > 0)
        m_VictoryConditions->SetNumberToChoose(scenario.GetNumberOfVictoryConditions());
    if (scenario.GetVictoryConditionsToWin() > 0)
        m_VictoryConditions->SetNumberToWin(scenario.GetVictoryConditionsToWin());
}

// Nothing of an earlier game in this program stays: neither its choices,
// nor the dates its conditions held since, nor whether it was won.
void CGameState::ChooseVictoryConditions()
{
    m_VictoryConditions->ClearChoices();
    m_VictoryConditions->ResetChoices();
    m_VictoryConditions->RandomiseChoices(ChoiceSeed(GetRandomSeed(), m_Date));
    m_VictoryConditions->ApplyChoices();
}
