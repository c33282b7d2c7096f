// The technology minister.

#include "ai/ai_tech_minister.h"

#include "ai/ai_minister_support.h"
#include "ai/ai_script_context.h"
#include "ai/orv_ai_record.h"
#include "commands/research_commands.h"
#include "country/country.h"
#include "institutions/technology.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr const char* TECH_TICK_FUNCTION = "TechMinister_Tick";

// A sub-unit type counts by its completion size, at least once.
double CompletionFactor(float completionSize)
{
    // A type of completion size 0.5 still counts 1.0 and one of 3.0 counts 3.0, so the smallest
    // types are not weighed below their share.
    return std::max(static_cast<double>(completionSize), 1.0);
}

void AddWeight(CArray<float>& weights, int index, double amount)
{
    // An index outside the array is dropped without a sign. The addition is done in double and
    // narrowed to float each time.
    if (weights.IsValidIndex(index))
        weights[static_cast<std::size_t>(index)] =
            static_cast<float>(static_cast<double>(weights[static_cast<std::size_t>(index)]) + amount);
}

// Divides by the sum, or sets every weight to the fallback when the sum is
// too small to divide by.
void Normalise(CArray<float>& weights, float fallback)
{
    double sum = 0.0;
    for (const float weight : weights)
        sum += static_cast<double>(weight);
    // Weights 1.0 and 0.3 sum to 1.3 and become about 0.769 and 0.231. An array of zeros would
    // divide by 0, so it takes the fallback instead.
    if (sum > -CAITechMinister::LEAST_SUM && sum < CAITechMinister::LEAST_SUM)
    {
        // The spare element is filled as well, and the result is not scaled to sum to 1.
        std::fill(weights.begin(), weights.end(), fallback);
        return;
    }
    for (float& weight : weights)
        weight = static_cast<float>(static_cast<double>(weight) / sum);
}

// One weight per entry and a spare one.
std::size_t WeightCount(int count)
{
    // A count of 0 still gives one element. Tick reads an empty array as not weighed yet, so an
    // array that has been weighed must never come out empty.
    return static_cast<std::size_t>(std::max(count, 0)) + 1;
}

void Reset(CArray<float>& weights, int count)
{
    // resize keeps the values already there, so the fill is what stops last month's weights from
    // being added to.
    weights.resize(WeightCount(count));
    std::fill(weights.begin(), weights.end(), 0.0f);
}
} // namespace

CAITechMinister::CAITechMinister(const CCountryTag& country, COrvAI* owner) : CAIAgent(country, owner) {}

CAITechMinister::~CAITechMinister() = default;

void CAITechMinister::Activate()
{
    CAIAgent::Activate();
    Subscribe(AI_EVENT_RESEARCH_COMPLETED);
    SetCountdown(DrawFirstCountdown(GetCountryTag().GetIndex(), 3));
}

void CAITechMinister::Deactivate()
{
    Unsubscribe(AI_EVENT_RESEARCH_COMPLETED);
    m_PendingStops.clear();
    CAIAgent::Deactivate();
}

void CAITechMinister::Update()
{
    // The stops go first because the base update may tick and call the script; they are thus in
    // the outbox ahead of the script's own commands.
    PostPendingStops();
    CAIAgent::Update();
}

void CAITechMinister::Tick()
{
    SetCountdown(1);
    const int day = GetMinisterDayOfMonth();
    // A new month shows as a day lower than the last one seen, such as 1 after 31. The initial -1
    // is below every day, so the first weighing comes from the empty arrays, as it does after a
    // restore that took up no weights.
    if (m_TechnologyWeights.empty() || m_FolderWeights.empty() || m_LastDayOfMonth > day)
    {
        ComputeWeights();
    }
    // Stored only after the comparison above, which needs the day of the previous tick.
    m_LastDayOfMonth = day;
    // The weights are settled before the script runs, so it reads this month's. By the header's
    // formula, country index 30 has its hour at (30 + 3) mod 24 = 9.
    if (IsMinisterHour(GetCountryTag().GetIndex(), HOUR_OFFSET))
        CallScript();
}

void CAITechMinister::CallScript()
{
    // The call is made whatever the two flags say; they are handed over with it.
    CallMinisterScript(TECH_TICK_FUNCTION, *this, m_Leadership, m_Research);
}

void CAITechMinister::OnResearchCompleted(CCountry& country, const CTechnology& technology)
{
    if (country.GetTag().GetIndex() != GetCountryTag().GetIndex())
        return;
    // Only the pointer is kept, and a technology that finishes twice before the next post is
    // listed twice.
    m_PendingStops.push_back(&technology);
}

// Every stop of the country's own technologies goes into its outbox in the
// order the research pass put them back, whatever the research flag says.
void CAITechMinister::PostPendingStops()
{
    // While the script may not write, the list is left as it is and tried again on the next
    // update.
    if (m_PendingStops.empty() || !ScriptMayWrite(GetCountryTag().GetIndex()))
        return;
    for (const CTechnology* technology : m_PendingStops)
        PostMinisterCommand(CStopResearchCommand(GetCountryTag(), technology));
    m_PendingStops.clear();
}

void CAITechMinister::SetAutomationLevel(int level)
{
    m_Leadership = level == 1 || level == 3;
    m_Research = level == 1 || level == 2;
}

namespace
{
bool IsQueued(const CCountry& country, const CTechnology* technology)
{
    // Removed entries can still stand in the queue; they are skipped so that a technology taken
    // out of it can be chosen again.
    for (const SResearchEntry& entry : country.GetResearchQueue())
        if (!entry.m_Removed && entry.m_Technology == technology)
            return true;
    return false;
}
} // namespace

bool CAITechMinister::CanResearch(const CTechnology* technology) const
{
    // The null test must stay first, as the other two go through the pointer.
    if (technology == nullptr || !technology->IsValid() || !technology->CanResearch(GetCountryTag(), -1))
        return false;
    const CCountry* country = GetCountry();
    return country != nullptr && !IsQueued(*country, technology);
}

std::vector<CTechnology*> CAITechMinister::ListResearchCandidates() const
{
    std::vector<CTechnology*> candidates;
    const CCountry* country = GetCountry();
    if (country == nullptr || !CTechnologyDataBase::HasInstance())
        return candidates;
    const CCountryTag& tag = GetCountryTag();
    // The list ends at a null entry, as a script's walk of the database does.
    for (CTechnology* technology : GetTechnologies().GetTechnologyList())
    {
        if (technology == nullptr)
            break;
        // These are the tests of CanResearch written out, with the country looked up once for the
        // whole list. The header promises the same result from both, so a change to one belongs in
        // the other.
        if (technology->IsValid() && technology->CanResearch(tag, -1) && !IsQueued(*country, technology))
            candidates.push_back(technology);
    }
    return candidates;
}

std::vector<CAITechMinister::SArmyTechnology> CAITechMinister::WalkArmy() const
{
    std::vector<SArmyTechnology> walk;
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return walk;
    const CCountryTag& tag = GetCountryTag();
    // Nothing is merged: three sub-units of one type give three entries for each of its
    // technologies, so a weight grows with the number of sub-units in the field.
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            const CSubUnitDefinition& type = subUnit->GetType();
            // The raw statistic is in thousandths: 1500 becomes 1.5.
            const float size = static_cast<float>(type.GetStatistic(STAT_COMPLETION_SIZE).GetRaw()) / 1000.0f;
            for (const CTechnology* technology : type.GetUpgradeTechnologies())
                if (technology != nullptr)
                    walk.push_back({technology->GetIndex(), technology->GetFolder().GetIndex(),
                                    technology->CanUpgrade(), technology->CanResearch(tag, -1), size});
        }
    return walk;
}

void CAITechMinister::WeighTechnologies(const std::vector<SArmyTechnology>& walk, int count, CArray<float>& weights)
{
    Reset(weights, count);
    // An upgrade of a type of size 2 adds 2.0 and another technology of a type of size 1 adds 0.3;
    // divided by 2.3 they end at about 0.870 and 0.130.
    for (const SArmyTechnology& technology : walk)
        if (technology.m_Researchable)
            AddWeight(weights, technology.m_Index,
                      (technology.m_CanUpgrade ? UPGRADE_WEIGHT : OTHER_TECHNOLOGY_WEIGHT) *
                          CompletionFactor(technology.m_CompletionSize));
    // With nothing researchable in the walk, every technology weighs 0.
    Normalise(weights, 0.0f);
}

void CAITechMinister::WeighFolders(const std::vector<SArmyTechnology>& walk, int count, CArray<float>& weights)
{
    Reset(weights, count);
    // Technologies that can't be researched now count here too. The upgrade of size 2 and the
    // other technology of size 1, in different folders, add 2.0 and 0.2 and end at about 0.909 and
    // 0.091.
    for (const SArmyTechnology& technology : walk)
        AddWeight(weights, technology.m_Folder,
                  (technology.m_CanUpgrade ? UPGRADE_WEIGHT : OTHER_FOLDER_WEIGHT) *
                      CompletionFactor(technology.m_CompletionSize));
    // A country without sub-units gets 1.0 for every folder, so none is preferred.
    Normalise(weights, 1.0f);
}

void CAITechMinister::ComputeWeights()
{
    // The database is made before any game starts; a worker thread never
    // makes it (two could at once), and without one there is nothing to weigh.
    const bool loaded = CTechnologyDataBase::HasInstance();
    // One walk serves both weighings. Without a database the counts are 0 and the arrays hold a
    // single element each, 0.0 for technologies and 1.0 for folders.
    const std::vector<SArmyTechnology> walk = loaded ? WalkArmy() : std::vector<SArmyTechnology>();
    WeighTechnologies(walk, loaded ? GetTechnologies().GetTechnologyCount() : 0, m_TechnologyWeights);
    WeighFolders(walk, loaded ? static_cast<int>(GetTechnologies().GetFolders().size()) : 0, m_FolderWeights);
}

namespace
{
std::vector<int> WeightBits(const CArray<float>& weights)
{
    std::vector<int> bits;
    bits.reserve(weights.size());
    // The bit pattern brings each float back exactly, without rounding through text: 1.0 is kept
    // as 1065353216.
    for (const float weight : weights)
        bits.push_back(static_cast<int>(std::bit_cast<std::uint32_t>(weight)));
    return bits;
}

void TakeWeights(const std::vector<int>& bits, CArray<float>& weights)
{
    weights.resize(bits.size());
    for (std::size_t i = 0; i < bits.size(); ++i)
        weights[i] = std::bit_cast<float>(static_cast<std::uint32_t>(bits[i]));
}
} // namespace

void CAITechMinister::SaveMinisterState(CAIMinisterState& state) const
{
    CAIAgent::SaveMinisterState(state);
    state.m_LastDayOfMonth = m_LastDayOfMonth;
    state.m_TechnologyWeightBits = WeightBits(m_TechnologyWeights);
    state.m_FolderWeightBits = WeightBits(m_FolderWeights);
    state.m_PendingStops.clear();
    // Indices are saved because a pointer means nothing in another run of the game.
    for (const CTechnology* technology : m_PendingStops)
        state.m_PendingStops.push_back(technology->GetIndex());
}

void CAITechMinister::RestoreMinisterState(const CAIMinisterState& state)
{
    CAIAgent::RestoreMinisterState(state);
    m_LastDayOfMonth = state.m_LastDayOfMonth;
    if (!CTechnologyDataBase::HasInstance())
        return;
    const CTechnologyDataBase& technologies = GetTechnologies();
    // The expected sizes include the spare element: 200 technologies need 201 saved weights. Both
    // arrays must match, or neither is taken up.
    const std::size_t technologyCount = WeightCount(technologies.GetTechnologyCount());
    const std::size_t folderCount = WeightCount(static_cast<int>(technologies.GetFolders().size()));
    // Weights of another count than this game's technologies or folders are
    // not taken up: the minister weighs afresh on its next hour.
    if (state.m_TechnologyWeightBits.size() == technologyCount && state.m_FolderWeightBits.size() == folderCount)
    {
        TakeWeights(state.m_TechnologyWeightBits, m_TechnologyWeights);
        TakeWeights(state.m_FolderWeightBits, m_FolderWeights);
    }
    m_PendingStops.clear();
    // Saved indices outside the database, or without a technology there, are dropped; the rest
    // keep their order.
    for (const int index : state.m_PendingStops)
        if (index >= 0 && index < technologies.GetTechnologyCount())
            if (const CTechnology* technology = technologies.GetTechnology(index))
                m_PendingStops.push_back(technology);
}
