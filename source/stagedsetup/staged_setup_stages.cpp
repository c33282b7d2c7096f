// The staged setup's stages: the records made as the mode starts, the work of
// each stage change, and undoing a country's choices of a stage.

#include "stagedsetup/staged_setup_manager.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "messagehandler/message_handler.h"

#include <algorithm>

namespace
{
// Owner, display state and the first refresh bit: the whole map anew.
constexpr std::uint32_t STAGE_MAP_REFRESH = 11;

// The country's effective neutrality from its neutrality and the threat of
// its highest-threat relation.
void SetStagedNeutrality(CCountry& country, CFixedPoint neutrality)
{
    // Set before the update, because the effective value is derived from the neutrality the
    // country holds at that moment.
    country.SetNeutrality(neutrality);
    country.UpdateEffectiveNeutrality();
}
} // namespace

// Snapshot of the country's diplomatic position as the mode starts; ResetDiplomacyEntry puts these
// values back. The cost, range and weight lists get one slot per faction counted at creation, so
// the entry relies on that count staying the same.
CCgmDiplomacyEntry::CCgmDiplomacyEntry(const CCountry& country, std::size_t factionCount)
    : m_Tag(country.GetTag()),
      m_SavedNeutrality(country.GetNeutrality()),
      m_SavedAlignmentX(country.GetAlignment().GetX()),
      m_SavedAlignmentY(country.GetAlignment().GetY()),
      m_AlignmentCosts(factionCount, 0),
      m_FactionRanges(factionCount),
      m_FactionWeights(factionCount)
{
}

// Records the level and progress of each technology as the mode starts. The saved levels are the
// baseline for the refunds, the spent points and the minimums of the technology stage.
CCgmTechnologyEntry::CCgmTechnologyEntry(CCountry& country) : m_Tag(country.GetTag())
{
    CTechnologyStatus& status = country.GetTechnologyStatus();
    // Runs before the levels are read, so that whatever it changes is already part of the
    // snapshot.
    status.CheckDependencies(true);
    const CTechnologyDataBase& technologies = GetTechnologies();
    const int count = technologies.GetTechnologyCount();
    m_SavedLevels.reserve(static_cast<std::size_t>(count));
    m_SavedProgress.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
    {
        const CTechnology* technology = technologies.GetTechnology(index);
        // An index without a technology still takes a slot with 0, which keeps the position in the
        // list equal to the technology's index. Skipping it would shift the later ones.
        m_SavedLevels.push_back(technology != nullptr ? status.GetLevel(*technology) : 0);
        m_SavedProgress.push_back(technology != nullptr ? status.GetProgress(*technology) : CFixedPoint64());
    }
    // No lower limit applies until ApplyTechMinimums fills this list at the start of the
    // technology stage.
    m_MinimumLevels.assign(static_cast<std::size_t>(count), 0);
}

CCgmDeploymentEntry::CCgmDeploymentEntry(const CCountry& country) : m_Tag(country.GetTag()) {}

// Activating also clears the started flag, which Start sets again as its last step. Deactivating
// leaves that flag as it is.
void CStagedSetupManager::SetActive(bool active)
{
    m_Active = active;
    if (active)
        m_Started = false;
}

// Does nothing unless SetActive(true) came first. The Create methods append without clearing, so
// the entry lists must be empty here; Reset and EndMode both empty them.
void CStagedSetupManager::Start(const std::string& settingsPath)
{
    if (!m_Active)
        return;
    LoadSettings(settingsPath);
    CreateDiplomacyEntries();
    CreateTechnologyEntries();
    CreateDeploymentEntries();
    CreatePlayerEntries();
    m_Stage = STAGE_DIPLOMACY;
    // The stage is set first and STAGE_NONE passed as the previous one, the pair that makes
    // ApplyStageChange call BeginMode. The entries have to exist by now, since BeginMode walks the
    // deployment entries.
    ApplyStageChange(STAGE_NONE);
    m_Started = true;
}

void CStagedSetupManager::Reset()
{
    m_DiplomacyEntries.clear();
    m_TechnologyEntries.clear();
    m_DeploymentEntries.clear();
    ClearTemplates();
    // A later game in this process starts with no players, confirmations or
    // factions of this one.
    m_Players.clear();
    m_PostedDisconnects.clear();
    m_PendingMembers.clear();
    m_Started = false;
    m_Active = false;
    m_Stage = STAGE_NONE;
    m_RemainingPoints = {};
    m_RefreshNeeded = true;
    m_PostedResearch.clear();
    // Nor the settings: the next game's file names only what it changes.
    m_UnitCostMult = CCGMUnitCostMult();
    m_ExtraPracticeDecay = CCGExtraPracticeDecay();
    m_Destroyable.clear();
    m_OfficersRatio = CFixedPoint(1);
    // With zero months the change worked out in ApplyKnowledgeDecay is 0, so knowledge does not
    // shrink unless the next settings say otherwise.
    m_TheoryDecayMonths = 0;
    m_PracticeDecayMonths = 0;
}

// Only countries played by humans get an entry, here and in the two methods below. Code that looks
// an entry up by tag must therefore expect null for the others.
void CStagedSetupManager::CreateDiplomacyEntries()
{
    const std::size_t factions = CCurrentGameState::Get().GetFactions().size();
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && IsHumanCountry(country->GetTag()))
            m_DiplomacyEntries.push_back(std::make_unique<CCgmDiplomacyEntry>(*country, factions));
}

void CStagedSetupManager::CreateTechnologyEntries()
{
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && IsHumanCountry(country->GetTag()))
            m_TechnologyEntries.push_back(std::make_unique<CCgmTechnologyEntry>(*country));
}

void CStagedSetupManager::CreateDeploymentEntries()
{
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && IsHumanCountry(country->GetTag()))
            m_DeploymentEntries.push_back(std::make_unique<CCgmDeploymentEntry>(*country));
}

// Expects m_Stage to hold the new stage already and takes the old one as the argument. The work of
// leaving a stage comes before that of entering the next: going from diplomacy to technology,
// factions change first and budgets are computed afterwards.
void CStagedSetupManager::ApplyStageChange(int previous)
{
    CPlayerScreen& screen = CPlayerScreen::GetCurrent();
    // The display is held while the state is half changed and released at the end. An early return
    // added in between would leave it held.
    screen.HoldDisplay(true);
    if (m_Stage == STAGE_DIPLOMACY && previous == STAGE_NONE)
        BeginMode();
    if (previous == STAGE_DIPLOMACY && m_Stage != STAGE_DIPLOMACY)
        EndDiplomacyStage();
    if (m_Stage == STAGE_TECHNOLOGY)
        BeginTechnologyStage();
    // Unlike the technology stage, which begins whatever came before, this one begins only when
    // reached from technology, whose levels it turns into theory.
    if (m_Stage == STAGE_DEPLOYMENT && previous == STAGE_TECHNOLOGY)
        BeginDeploymentStage();
    if (m_Stage == STAGE_NONE)
        EndMode();
    m_RefreshNeeded = true;
    screen.HoldDisplay(false);
}

// The grants of the deployment template, and no faction awaits members.
void CStagedSetupManager::BeginMode()
{
    for (const std::unique_ptr<CCgmDeploymentEntry>& entry : m_DeploymentEntries)
    {
        CCountry* country = entry->m_Tag.GetCountry();
        if (country == nullptr)
            continue;
        entry->m_TotalPoints = 0;
        const CCGMTemplate* own = GetTemplate(entry->m_Tag.ToString());
        // Raw values are thousandths, so a template manpower of 5 becomes a grant of 5000 raw. A
        // country without a template gets no grant.
        const std::int64_t grant = own != nullptr ? std::int64_t{own->GetDeployment().m_Manpower} * 1000 : 0;
        const std::int64_t manpower = std::int64_t{country->GetManpower().GetRaw()} + grant;
        // The sum is made in 64 bits and then clamped, as a large stock plus the grant may not fit
        // an int: 2,147,000,000 + 1,000,000 raw ends as 2,147,483,647. A negative total becomes 0.
        country->SetManpower(CFixedPoint::FromRaw(static_cast<int>(std::clamp<std::int64_t>(manpower, 0, INT32_MAX))));
        entry->m_SavedOfficerRatio = country->GetOfficerRatio();
    }
    m_PendingMembers.clear();
    for (const CFaction* faction : CCurrentGameState::Get().GetFactions())
        if (faction != nullptr)
            GetPendingMembers(*faction).clear();
}

// The factions' leaves and joins, the intelligence they change, the map
// anew; no messages until the mode ends.
void CStagedSetupManager::EndDiplomacyStage()
{
    // The pending factions as the state gives them on every machine, not
    // as this machine's last frame left them.
    UpdatePendingFactionMembers();
    for (const std::unique_ptr<CCgmDiplomacyEntry>& entry : m_DiplomacyEntries)
    {
        // Leaves come before joins within each entry, so a country that changes sides is out of
        // the old faction before it enters the new one.
        ApplyFactionLeaves(*entry);
        ApplyFactionJoins(*entry);
    }
    // Updated once, after the last entry, so that it sees the final memberships.
    CCurrentGameState::Get().UpdateIntel();
    CPlayerScreen::GetCurrent().RequestProvinceRefresh(CPlayerScreen::REFRESH_ALL, STAGE_MAP_REFRESH);
    // EndMode switches messages on again. Leaving diplomacy straight for STAGE_NONE still works,
    // because EndMode runs later in the same ApplyStageChange.
    CMessageHandler::GetInstance().SetEnabled(false);
}

// Every entry's budget and minimums, on every machine: the research
// commands' checks read the minimums wherever they run.
void CStagedSetupManager::BeginTechnologyStage()
{
    // Old records would make PostResearch hold back commands for technologies that look unchanged
    // since an earlier visit to this stage.
    m_PostedResearch.clear();
    for (const std::unique_ptr<CCgmTechnologyEntry>& entry : m_TechnologyEntries)
    {
        ComputeTechnologyPoints(*entry);
        ApplyTechMinimums(*entry);
    }
}

void CStagedSetupManager::BeginDeploymentStage()
{
    for (const std::unique_ptr<CCgmTechnologyEntry>& entry : m_TechnologyEntries)
        if (CCountry* country = entry->m_Tag.GetCountry())
        {
            // The status is recalculated before RecalculateTheory reads the levels, which rebuilds
            // theoretical knowledge from them.
            country->GetTechnologyStatus().Recalculate();
            RecalculateTheory(entry->m_Tag);
        }
    for (const std::unique_ptr<CCgmDeploymentEntry>& entry : m_DeploymentEntries)
    {
        SettleDeploymentStart(*entry);
        // This is the baseline AddBuildingPractice later subtracts from the current levels. Taken
        // any later, it would hide construction done during the stage.
        SaveBuildingLevels(*entry);
        if (const CCountry* country = entry->m_Tag.GetCountry())
        {
            entry->m_SavedEscorts = country->GetEscorts();
            entry->m_SavedTransports = country->GetTransports();
        }
    }
    // Runs after the loop, when each entry has been settled and its starting values saved.
    SettleDeploymentTotals();
}

// The mode ends on every machine as the command that ends it runs: from here
// the game is a normal one.
void CStagedSetupManager::EndMode()
{
    // Runs while the entries still exist; after the clears below no saved levels or counts can be
    // looked up. Templates and settings are left for Reset or the next bookmark to replace.
    SettleDeploymentEnd();
    m_DiplomacyEntries.clear();
    m_TechnologyEntries.clear();
    m_DeploymentEntries.clear();
    m_Active = false;
    CMessageHandler::GetInstance().SetEnabled(true);
}

void CStagedSetupManager::UpdateStageWork()
{
    switch (m_Stage)
    {
    case STAGE_DIPLOMACY:
        UpdatePendingFactionMembers();
        UpdateDiplomacyPoints();
        break;
    case STAGE_TECHNOLOGY: UpdateTechnologyWork(); break;
    case STAGE_DEPLOYMENT:
        UpdateDeploymentWork();
        // Cleared once the deployment work has run. The other cases leave the flag set here.
        m_RefreshNeeded = false;
        break;
    default: break;
    }
}

// Undoes the choices one country made in the given stage, using the snapshot in its entry. A
// country without an entry has nothing restored, yet a refresh is still asked for.
void CStagedSetupManager::ResetStage(const CCountryTag& tag, int stage)
{
    switch (stage)
    {
    case STAGE_DIPLOMACY:
        if (CCgmDiplomacyEntry* entry = GetDiplomacyEntry(tag))
            ResetDiplomacyEntry(*entry);
        // Empties the lists of all valid factions, not just those naming this country.
        // UpdateStageWork calls UpdatePendingFactionMembers again while the diplomacy stage lasts.
        for (auto& [faction, members] : m_PendingMembers)
            if (faction != nullptr && faction->IsValid())
                members.clear();
        break;
    case STAGE_TECHNOLOGY:
        if (CCgmTechnologyEntry* entry = GetTechnologyEntry(tag))
            RestoreAllTechnologies(*entry);
        break;
    case STAGE_DEPLOYMENT:
        if (CCgmDeploymentEntry* entry = GetDeploymentEntry(tag))
            ResetDeployment(*entry);
        break;
    default: break;
    }
    m_RefreshNeeded = true;
}

void CStagedSetupManager::ResetDiplomacyEntry(CCgmDiplomacyEntry& entry)
{
    CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return;
    SetStagedNeutrality(*country, entry.m_SavedNeutrality);
    country->SetAlignmentPosition(entry.m_SavedAlignmentX, entry.m_SavedAlignmentY);
    entry.m_PendingFaction = nullptr;
    // The mark to leave is withdrawn only while the country can leave its faction; otherwise it
    // stays set.
    if (entry.m_Leave && country->CanLeaveFaction())
        entry.m_Leave = false;
}

void CStagedSetupManager::RestoreTechnology(CCgmTechnologyEntry& entry, const CTechnology& technology)
{
    CCountry* country = entry.m_Tag.GetCountry();
    const auto index = static_cast<std::size_t>(technology.GetIndex());
    // The sign is tested on the int itself, since a negative index turns into a huge number in the
    // unsigned cast.
    if (country == nullptr || technology.GetIndex() < 0 || index >= entry.m_SavedLevels.size())
        return;
    CTechnologyStatus& status = country->GetTechnologyStatus();
    // The saved level is capped at the technology's maximum: a saved 5 with a maximum of 4 gives
    // 4. Progress is written after the level, so the saved progress is what remains.
    status.SetLevel(technology, std::min(technology.GetMaxLevel(), entry.m_SavedLevels[index]), false);
    status.SetProgress(technology, entry.m_SavedProgress[index]);
}

void CStagedSetupManager::RestoreAllTechnologies(CCgmTechnologyEntry& entry)
{
    const CTechnologyDataBase& technologies = GetTechnologies();
    for (int index = 0; index < technologies.GetTechnologyCount(); ++index)
        if (const CTechnology* technology = technologies.GetTechnology(index))
            RestoreTechnology(entry, *technology);
    // Emptied as well, or the points freed by the restored levels would flow straight back into
    // the first queued research.
    if (CCountry* country = entry.m_Tag.GetCountry())
        EmptyResearchQueue(*country);
}

// Collects the technologies first and removes them in a second loop, because removing while
// walking the queue could invalidate the iteration. Entries already marked as removed are passed
// over.
void CStagedSetupManager::EmptyResearchQueue(CCountry& country)
{
    std::vector<const CTechnology*> queued;
    for (const SResearchEntry& entry : country.GetResearchQueue())
        if (!entry.m_Removed && entry.m_Technology != nullptr)
            queued.push_back(entry.m_Technology);
    for (const CTechnology* technology : queued)
        country.RemoveFromResearchQueue(*technology);
}
