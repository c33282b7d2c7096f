// The staged setup's technology stage: what levels are worth in research
// days, the budget and the lowest levels allowed, the points left flowing
// into the first queued research, and the knowledge rebuilt and decayed.

#include "stagedsetup/staged_setup_manager.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/session_door.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "net/session.h"
#include "rules/defines.h"
#include "stagedsetup/staged_setup_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <limits>

namespace
{
// Frames after which a posted research command that changed nothing may be
// posted again: one refused on the way is not waited for forever.
constexpr int REPOST_FRAMES = 120;

// Day totals are summed in 64 bits and narrowed here, so 3,000,000,000 becomes 2,147,483,647
// instead of wrapping to a negative number.
int SaturateToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// Accepts null. The flag picks one side, theoretical or practical, so rebuilding one kind of
// knowledge leaves the abilities of the other kind alone.
bool IsValidCategory(const CTechnologyCategory* category, bool theory)
{
    return category != nullptr && category->IsValid() && category->IsTheoretical() == theory;
}

// Entries marked as removed still sit in the queue and are skipped, so the result may not be the
// queue's front element. Null means nothing is left to research.
const CTechnology* FirstQueued(const CCountry& country)
{
    for (const SResearchEntry& entry : country.GetResearchQueue())
        if (!entry.m_Removed && entry.m_Technology != nullptr)
            return entry.m_Technology;
    return nullptr;
}

} // namespace

// Signed research days between the current level and the target. From level 2 to 5 it adds the
// days of levels 3, 4 and 5; from level 2 down to 0 it returns minus the days of levels 1 and 2.
// Equal levels cost 0, and so does a country that can't be found.
int CStagedSetupManager::GetResearchCost(const CCgmTechnologyEntry& entry, const CTechnology& technology,
                                         int target, bool fromZero) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return 0;
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    const int current = status.GetLevel(technology);
    const int low = std::min(current, target);
    const int high = std::max(current, target);
    std::int64_t days = 0;
    // A level of no progress counts -1 (GetDaysToComplete gives -1 for it).
    for (int level = low + 1; level <= high; ++level)
        days += status.GetDaysToComplete(technology, level, CFixedPoint(1), fromZero);
    return SaturateToInt(target >= current ? days : -days);
}

// Values all the levels the country holds now and adds the template's extra points. It reads
// current levels, so it belongs at the start of the stage, before any are traded.
void CStagedSetupManager::ComputeTechnologyPoints(CCgmTechnologyEntry& entry)
{
    const CTechnologyDataBase& technologies = GetTechnologies();
    std::int64_t worth = 0;
    for (int index = 0; index < technologies.GetTechnologyCount(); ++index)
        if (const CTechnology* technology = technologies.GetTechnology(index);
            technology != nullptr && technology->IsValid())
            worth -= GetResearchCost(entry, *technology, 0, false);
    const CCGMTemplate* setup = GetTemplate(entry.m_Tag.ToString());
    entry.m_Points = SaturateToInt((setup != nullptr ? setup->GetTechnology().m_ExtraPoints : 0) + worth);
}

// Sets how far each technology may be lowered. The limit is never above the level the country
// started with: with a saved level of 3, a template minimum of 5 gives 3 and one of 2 gives 2.
// Negative minimums become 0, as do technologies the template doesn't name.
void CStagedSetupManager::ApplyTechMinimums(CCgmTechnologyEntry& entry)
{
    const CCGMTemplate* setup = GetTemplate(entry.m_Tag.ToString());
    entry.m_MinimumLevels.assign(entry.m_SavedLevels.size(), 0);
    if (setup == nullptr)
        return;
    for (const auto& [index, level] : setup->GetTechnology().m_TechMinimums.GetLevels())
        if (index >= 0 && index < static_cast<int>(entry.m_SavedLevels.size()))
        {
            const auto slot = static_cast<std::size_t>(index);
            entry.m_MinimumLevels[slot] = std::max(0, std::min(entry.m_SavedLevels[slot], level));
        }
}

// Net days spent since the mode began, found by comparing current levels with the saved ones. Only
// whole levels count; partial progress does not. The result is negative when more was given up
// than gained.
int CStagedSetupManager::GetSpentTechnologyPoints(const CCgmTechnologyEntry& entry) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return 0;
    const CTechnologyDataBase& technologies = GetTechnologies();
    std::int64_t spent = 0;
    for (int index = 0; index < technologies.GetTechnologyCount(); ++index)
    {
        const CTechnology* technology = technologies.GetTechnology(index);
        if (technology == nullptr || !technology->IsValid() ||
            static_cast<std::size_t>(index) >= entry.m_SavedLevels.size())
            continue;
        const int saved = entry.m_SavedLevels[static_cast<std::size_t>(index)];
        // The cost is taken back towards the saved level, hence the subtraction. Raised from 2 to
        // 4, the way back is negative and the spending grows by levels 3 and 4; lowered from 3 to
        // 1, it shrinks by levels 2 and 3.
        if (country->GetTechnologyStatus().GetLevel(*technology) != saved)
            spent -= GetResearchCost(entry, *technology, saved, true);
    }
    return SaturateToInt(spent);
}

// Works out the local player's remaining points and steers them into the first queued research. It
// changes no technology itself: it posts commands and sees their effect on a later call.
void CStagedSetupManager::UpdateTechnologyWork()
{
    // Counted before any early return, as PostResearch measures its waiting time with it.
    ++m_Frame;
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry();
    const CCgmTechnologyEntry* entry = GetTechnologyEntry(tag);
    const CCountry* country = tag.GetCountry();
    if (entry == nullptr || country == nullptr)
        return;
    const CCGMTemplate* setup = GetTemplate(tag.ToString());
    const std::int64_t extra = setup != nullptr ? setup->GetTechnology().m_ExtraPoints : 0;
    // Never below zero: 500 extra points with 620 spent leave 0.
    const int remaining = SaturateToInt(std::max<std::int64_t>(extra - GetSpentTechnologyPoints(*entry), 0));
    SetRemainingPoints(STAGE_TECHNOLOGY, remaining);
    const CTechnology* first = FirstQueued(*country);
    if (first == nullptr)
        return;
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    const int cost = GetResearchCost(*entry, *first, status.GetLevel(*first) + 1, true);
    // A level that research never completes takes no points.
    if (cost > 0)
    {
        // The share of the next level that the points can pay for. With 150 points and a cost of
        // 200 it is three quarters of ONE_LEVEL, posted as progress; 200 points or more complete
        // the level instead. The product is widened to 64 bits first, and the check above keeps
        // the divisor positive.
        const std::int64_t ratio = std::int64_t{remaining} * CTechnologyStatus::ONE_LEVEL / cost;
        if (ratio >= CTechnologyStatus::ONE_LEVEL)
            PostResearch(*country, *first, POSTED_EXECUTE, 0);
        else
        {
            if (status.GetProgress(*first).GetRaw() != ratio)
                PostResearch(*country, *first, POSTED_PROGRESS, ratio);
            // The points now sit in the research as progress, so none are shown as left. When a
            // level is completed instead, the amount set above stands until the new level shows up
            // as spending.
            SetRemainingPoints(STAGE_TECHNOLOGY, 0);
        }
    }
    // Points back only one research at a time. After the queue is reordered, progress left on a
    // technology that is no longer first is set back to 0, or the same points would count twice.
    for (const SResearchEntry& queued : country->GetResearchQueue())
        if (!queued.m_Removed && queued.m_Technology != nullptr && queued.m_Technology != first &&
            status.GetProgress(*queued.m_Technology).GetRaw() > 0)
            PostResearch(*country, *queued.m_Technology, POSTED_PROGRESS, 0);
}

// Once per content: the same command is not posted again until the last one
// changed the technology (it ran) or a while has passed.
void CStagedSetupManager::PostResearch(const CCountry& country, const CTechnology& technology, int kind,
                                       std::int64_t progress)
{
    CSession* session = GetGameSession();
    if (session == nullptr)
        return;
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    // Keeps the level and progress as they are at posting, next to what is asked for, so that a
    // later call can tell whether the technology has moved since.
    SPostedResearch now{kind, progress, status.GetLevel(technology), status.GetProgress(technology).GetRaw(), m_Frame};
    const auto found = m_PostedResearch.find(technology.GetIndex());
    if (found != m_PostedResearch.end())
    {
        const SPostedResearch& last = found->second;
        const bool unchanged = last.m_Level == now.m_Level && last.m_Progress == now.m_Progress;
        // Posted at frame 1000 with level and progress unchanged, the technology waits until frame
        // 1120 before another post; a change in either lets the next one through at once.
        if (unchanged && m_Frame - last.m_Frame < REPOST_FRAMES)
            return;
    }
    m_PostedResearch[technology.GetIndex()] = now;
    if (kind == POSTED_EXECUTE)
        session->PostCommand(std::make_unique<CCgmTechResearchExecuteStackedCommand>(country.GetTag(), &technology));
    else
        session->PostCommand(std::make_unique<CCgmTechResearchSetProgressCommand>(
            country.GetTag(), &technology, CFixedPoint64::FromRaw(progress)));
}

// Rebuilds theoretical knowledge from nothing: one point per level of each technology in the
// category it completes, so levels 3 and 2 in one category give 5 before decay. Setting the
// categories to zero first lets it run again without piling up.
void CStagedSetupManager::RecalculateTheory(const CCountryTag& tag)
{
    CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return;
    const CTechnologyDataBase& technologies = GetTechnologies();
    for (int index = 0; index < technologies.GetCategoryCount(); ++index)
        if (IsValidCategory(technologies.GetCategory(index), true))
            country->SetAbility(index, CFixedPoint());
    for (int index = 0; index < technologies.GetTechnologyCount(); ++index)
    {
        const CTechnology* technology = technologies.GetTechnology(index);
        if (technology == nullptr || !IsValidCategory(&technology->GetOnCompletion(), true))
            continue;
        const int level = country->GetTechnologyStatus().GetLevel(*technology);
        if (level > 0)
            country->AddAbility(technology->GetOnCompletion().GetIndex(), CFixedPoint(level));
    }
    // Decay comes last and once per rebuild. It scales the stored value, so applying it again
    // without a rebuild would shrink the knowledge twice.
    ApplyKnowledgeDecay(tag, true);
}

// The practical counterpart of RecalculateTheory, fed by the brigades the country owns and by
// buildings in the provinces it controls. It too starts from zero and decays once at the end.
void CStagedSetupManager::RecalculatePractice(const CCountryTag& tag)
{
    CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return;
    const CTechnologyDataBase& technologies = GetTechnologies();
    for (int index = 0; index < technologies.GetCategoryCount(); ++index)
        if (IsValidCategory(technologies.GetCategory(index), false))
            country->SetAbility(index, CFixedPoint());
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& brigade : unit->GetSubUnits())
        {
            const CSubUnitDefinition& type = brigade->GetType();
            if (IsValidCategory(&type.GetOnCompletion(), false))
                country->AddAbility(type.GetOnCompletion().GetIndex(), type.GetStatistic(STAT_COMPLETION_SIZE));
        }
    AddBuildingPractice(*country);
    ApplyKnowledgeDecay(tag, false);
}

// The levels built since the deployment stage began; a level already there
// counts once more.
void CStagedSetupManager::AddBuildingPractice(CCountry& country) const
{
    const CCgmDeploymentEntry* entry = GetDeploymentEntry(country.GetTag());
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    for (const CProvince* province : country.GetControlledProvinces())
    {
        if (province == nullptr)
            continue;
        // Without an entry the iterator is only a default value and must not be compared; the test
        // below checks the entry first for that reason.
        const auto recordedOfProvince =
            entry != nullptr ? entry->m_SavedBuildingLevels.find(province->GetProvinceID())
                             : decltype(entry->m_SavedBuildingLevels)::const_iterator();
        for (int index = 0; index < buildings.GetCount(); ++index)
        {
            const CBuilding* type = buildings.GetAt(index);
            const CProvinceBuilding* building = province->GetBuilding(index);
            if (type == nullptr || building == nullptr || !type->IsValid() ||
                !IsValidCategory(type->GetCompletionCategory(), false) || type->GetCompletionSize().GetRaw() <= 0)
                continue;
            int recorded = 0;
            if (entry != nullptr && recordedOfProvince != entry->m_SavedBuildingLevels.end())
                if (const auto level = recordedOfProvince->second.find(index); level != recordedOfProvince->second.end())
                    recorded = level->second;
            // Size is in thousandths, so a building at 2500 counts as level 2 and its unfinished
            // part gives nothing.
            const int current = building->GetSize().GetRaw() / 1000;
            // One recorded level is counted again. Recorded 3 and now 5 gives a base of 2 and
            // three levels of practice; recorded 3 and still 3 gives one; a drop to 2 gives none.
            // Without a record the base is 0 and all levels count.
            const int base = std::max(recorded - 1, 0);
            if (base < current)
                country.AddAbility(type->GetCompletionCategory()->GetIndex(),
                                   CFixedPoint::FromRaw(SaturateToInt(std::int64_t{current - base} *
                                                                      type->GetCompletionSize().GetRaw())));
        }
    }
}

// Shrinks one kind of knowledge by the configured months of decay. Rates, shares and factors are
// raw thousandths, where 1000 stands for one.
void CStagedSetupManager::ApplyKnowledgeDecay(const CCountryTag& tag, bool theory)
{
    CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return;
    const std::int64_t months = theory ? m_TheoryDecayMonths : m_PracticeDecayMonths;
    // Refreshed before the refit share and the category decays are read below.
    country->UpdateModifiers();
    const std::int64_t refit = country->GetRefitShare().GetRaw();
    const std::int64_t baseDecay = CDefines::GetInstance().Get(ECountryDefine::BASE_TECH_DECAY).GetRaw();
    const CTechnologyDataBase& technologies = GetTechnologies();
    for (int index = 0; index < technologies.GetCategoryCount(); ++index)
    {
        const CTechnologyCategory* category = technologies.GetCategory(index);
        if (!IsValidCategory(category, theory))
            continue;
        const std::int64_t factor = theory ? 1000 : m_ExtraPracticeDecay.GetFactor(category->GetToken()).GetRaw();
        const std::int64_t rate = (1000 + std::int64_t{country->GetDecay(index).GetRaw()}) * baseDecay / 1000;
        // For example, with a raw rate of -20, no refit share, a factor of 1000 and 6 months, the
        // change is -120, and an ability of 5000 raw becomes 4400. The months add up linearly and
        // do not compound. The clamp keeps decay from raising an ability or pushing it below zero.
        const std::int64_t change = std::clamp<std::int64_t>((1000 - refit) * rate / 1000 * (factor * months) / 1000,
                                                             -1000, 0);
        std::int64_t base = country->GetOwnAbility(index).GetRaw();
        // When the ability has a source country, the higher of the two countries' own values is
        // the one decayed and stored.
        if (const CCountry* source = country->GetAbilitySource(index).GetCountry())
            base = std::max<std::int64_t>(base, source->GetOwnAbility(index).GetRaw());
        country->SetAbility(index, CFixedPoint::FromRaw(SaturateToInt(base * (1000 + change) / 1000)));
    }
}

// Checks a cost in days against the template's extra points. With 500 extra and 450 spent, 50 days
// pass and 51 do not. Steps that cost nothing or give days back pass even when overspent, but a
// country without an entry is refused first.
bool CStagedSetupManager::CanAffordResearch(const CCountryTag& tag, std::int64_t days) const
{
    const CCgmTechnologyEntry* entry = GetTechnologyEntry(tag);
    if (entry == nullptr)
        return false;
    if (days <= 0)
        return true;
    const CCGMTemplate* setup = GetTemplate(tag.ToString());
    const std::int64_t extra = setup != nullptr ? setup->GetTechnology().m_ExtraPoints : 0;
    return std::int64_t{GetSpentTechnologyPoints(*entry)} + days <= extra;
}
