// The country object: its members, look-ups and tests and the saving of its
// colour into its definition file.

#include "ai/ai_strategy.h"
#include "country/country.h"

#include "country/convoy.h"
#include "country/country_database.h"
#include "country/distribute_consumer_goods.h"
#include "country/distribute_leadership.h"
#include "country/distribute_lend_lease.h"
#include "country/distribute_manpower.h"
#include "country/distribute_production.h"
#include "country/distribute_research.h"
#include "country/distribute_supply.h"
#include "country/distribution_setting.h"
#include "country/graphical_culture_type.h"
#include "country/historical_model.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/ties_revision.h"
#include "diplomacy/undeclared_war.h"
#include "gamestate/country_history.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/map_point.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/static_modifier.h"
#include "rules/value_records.h"
#include "script/active_mission.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/division_template.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <locale>
#include <memory>
#include <sstream>

namespace
{
bool IsWordCharacter(char c)
{
    // Plain ASCII ranges keep the answer independent of the program's locale.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The line's first word is exactly "color".
bool IsColorLine(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.compare(start, 5, "color") != 0)
        return false;
    // The character after the word decides: "color = {" and "color" alone match, while "color2 =
    // {" does not, so the second colour's line is left as it is.
    return start + 5 == line.size() || !IsWordCharacter(line[start + 5]);
}

} // namespace

// Members are initialised in the order the class declares them: m_Tag comes before the strategies
// that take it, and m_Abilities before the two vectors that copy its size. Culture, government,
// ideology and faction start at their null objects, because the getters dereference these pointers
// without a test.
CCountry::CCountry(std::string_view letters, int index)
    : m_Tag(letters, index),
      m_GraphicalCulture(&CNullGraphicalCultureType::GetInstance()),
      m_Units(std::make_unique<COwnedUnits>()),
      m_Government(&CNullGovernment::GetInstance()),
      m_RulingIdeology(&CNullIdeology::GetInstance()),
      m_Faction(&CNullFaction::GetInstance()),
      m_Abilities(static_cast<std::size_t>(GetTechnologies().GetCategoryCount())),
      m_AbilitySources(m_Abilities.size()),
      m_PracticalWorkingValues(m_Abilities.size()),
      m_StrategicWarfare(this),
      m_AttritionModifier(std::make_unique<CStaticModifier>("attrition_mod")),
      m_History(std::make_unique<CCountryHistory>(this)),
      m_HardStrategy(std::make_unique<CAIStrategy>(m_Tag)),
      m_EventStrategy(std::make_unique<CAIStrategy>(m_Tag)),
      m_Strategy(std::make_unique<CAIStrategy>(m_Tag)),
      m_ActiveMission(std::make_unique<CActiveMission>())
{
    NoteTiesChange();
    // The order of these calls fixes each setting's index, which GetProductionSlider and
    // GetLeadershipSlider use directly. A new or moved entry shifts the meaning of every index
    // after it.
    m_ProductionSliders.push_back(std::make_unique<CDistributeLendLease>(this));
    m_ProductionSliders.push_back(std::make_unique<CDistributeConsumerGoods>(this));
    m_ProductionSliders.push_back(std::make_unique<CDistributeProduction>(this));
    m_ProductionSliders.push_back(std::make_unique<CDistributeSupply>(this));
    m_ProductionSliders.push_back(std::make_unique<CDistributeReinforcement>(this));
    m_ProductionSliders.push_back(std::make_unique<CDistributeUpgrade>(this));
    m_LeadershipSliders.push_back(std::make_unique<CDistributeNCO>(this));
    m_LeadershipSliders.push_back(std::make_unique<CDistributeDiplomacy>(this));
    m_LeadershipSliders.push_back(std::make_unique<CDistributeEspionage>(this));
    m_LeadershipSliders.push_back(std::make_unique<CDistributeResearch>(this));
    // The tables below take their sizes from the databases as they stand now, so the sub-unit
    // types, government positions and laws have to be loaded before a country is made.
    const int typeCount = CSubUnitDataBase::GetInstance().GetTypeCount();
    m_UnitNames.resize(static_cast<std::size_t>(typeCount));
    m_NameCounters.resize(static_cast<std::size_t>(typeCount));
    // Empty posts and law groups hold null objects rather than null pointers, since GetMinister
    // and GetLaw return references.
    m_Ministers.assign(static_cast<std::size_t>(CGovernmentPositionDataBase::GetInstance().GetCount()),
                       &CNullMinister::GetInstance());
    m_Laws.assign(CLawDataBase::GetInstance().GetGroups().size(), &CNullLaw::GetInstance());
    m_SliderLocks.assign(PRODUCTION_SLIDER_COUNT, 0);
    m_TechnologyStatus = std::make_unique<CTechnologyStatus>(*this);
    // The reset comes last, when the sliders, tables and technology status it may work on all
    // exist.
    ResetFromHistory();
}

void CCountry::AddToResearchQueue(const CTechnology& technology)
{
    // The entry keeps only the technology's address, so the technology must outlive it. A
    // technology already queued is added again, and growth may move the entries, so no reference
    // into the queue should be held across this call.
    m_ResearchQueue.push_back({&technology, false});
}

bool CCountry::RemoveFromResearchQueue(const CTechnology& technology)
{
    auto entry = std::find_if(m_ResearchQueue.begin(), m_ResearchQueue.end(), [&technology](const SResearchEntry& e) {
        // Marked entries are passed over, so removing the same technology twice during a walk
        // answers false the second time, unless it was queued twice.
        return e.m_Technology == &technology && !e.m_Removed;
    });
    if (entry == m_ResearchQueue.end())
        return false;
    // Erasing would shift the later entries under the walk; a mark leaves every index as it was
    // until SetWalkingResearchQueue(false) sweeps the marked ones out.
    if (m_WalkingResearchQueue)
        entry->m_Removed = true;
    else
        m_ResearchQueue.erase(entry);
    return true;
}

void CCountry::SetWalkingResearchQueue(bool walking)
{
    m_WalkingResearchQueue = walking;
    if (!walking)
        std::erase_if(m_ResearchQueue, [](const SResearchEntry& e) { return e.m_Removed; });
}

CFixedPoint CCountry::GetOwnAbility(int category) const
{
    // A negative category becomes a huge number in the cast, so this one comparison refuses -1 as
    // well as an index past the end.
    return static_cast<std::size_t>(category) < m_Abilities.size() ? m_Abilities[static_cast<std::size_t>(category)]
                                                                   : CFixedPoint();
}

void CCountry::SetAbility(int category, CFixedPoint ability)
{
    if (static_cast<std::size_t>(category) < m_Abilities.size())
        m_Abilities[static_cast<std::size_t>(category)] = ability;
}

void CCountry::SetAbilitySource(int category, const CCountryTag& source)
{
    if (static_cast<std::size_t>(category) < m_AbilitySources.size())
        m_AbilitySources[static_cast<std::size_t>(category)] = source;
}

// Only the source's own ability is asked for, never its GetAbility, so borrowing does not pass
// along a chain and two countries drawing on each other cannot recurse. With 3.000 of its own and
// a source at 5.000 the country gets 5.000; with a source at 2.000 it keeps 3.000.
CFixedPoint CCountry::GetAbility(const CTechnologyCategory& category) const
{
    const int index = category.GetIndex();
    CFixedPoint ability = GetOwnAbility(index);
    if (static_cast<std::size_t>(index) >= m_AbilitySources.size())
        return ability;
    const CCountryTag& source = m_AbilitySources[static_cast<std::size_t>(index)];
    const CCountry* other =
        source.IsValid() ? CCountryDataBase::GetInstance().GetCountryByIndex(source.GetIndex()) : nullptr;
    if (other != nullptr && other != this)
        ability = std::max(ability, other->GetOwnAbility(index));
    return ability;
}

CCountry::~CCountry()
{
    // Constructions go before the units, because an upgrade construction leaves its target unit as
    // it is destroyed and needs that unit to be there still.
    DeleteConstructionsAndDeployments();
    DeleteConvoys();
    // These three lists own the objects behind their raw pointers. m_PossibleMinisters refers to
    // ministers only by identity, so nothing is deleted through it here.
    m_HistoricalMinisters.DeleteAll();
    m_TimedModifiers.DeleteAll();
    m_RemoveFog.DeleteAll();
    // A lent unit leaves this country's list of loans as it ends: the units
    // go while that list still stands.
    m_Units->Clear();
}

std::string CCountry::GetName() const
{
    return m_Tag.GetName();
}

void CCountry::SetColor(const CColor& color)
{
    m_Color = color;
    // Entry 0 of the set repeats the map colour, so both are written together.
    m_ColorSet[0] = color;
}

const CColor& CCountry::GetColorSetEntry(int index) const
{
    // An index outside the set falls back to entry 0 instead of failing.
    return m_ColorSet[static_cast<std::size_t>(index >= 0 && index < COLOR_SET_SIZE ? index : 0)];
}

void CCountry::SetColorSetEntry(int index, const CColor& color)
{
    if (index >= 0 && index < COLOR_SET_SIZE)
        m_ColorSet[static_cast<std::size_t>(index)] = color;
}

bool CCountry::IsMajor() const
{
    // The limit itself is not enough: an IC of 100 does not count, 101 does. As m_MaxIC changes in
    // play, a country without the flag can gain and lose this standing.
    return m_Major != 0 || m_MaxIC > 100;
}

const std::vector<std::string>& CCountry::GetUnitNames(int subUnitType) const
{
    // Static because the function returns a reference, which must stay good after the call.
    static const std::vector<std::string> none;
    return subUnitType >= 0 && subUnitType < static_cast<int>(m_UnitNames.size())
               ? m_UnitNames[static_cast<std::size_t>(subUnitType)]
               : none;
}

int CCountry::GetNameCounter(int subUnitType) const
{
    return subUnitType >= 0 && subUnitType < static_cast<int>(m_NameCounters.size())
               ? m_NameCounters[static_cast<std::size_t>(subUnitType)]
               : 0;
}

void CCountry::SetNameCounter(int subUnitType, int value)
{
    if (subUnitType >= 0 && subUnitType < static_cast<int>(m_NameCounters.size()))
        m_NameCounters[static_cast<std::size_t>(subUnitType)] = value;
}

CProvince* CCountry::GetCapitalLocation() const
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(m_Capital) : nullptr;
}

CProvince* CCountry::GetActingCapitalLocation() const
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(m_ActingCapital) : nullptr;
}

void CCountry::RemoveOwnerAreaGroup(CAreaGroup* group)
{
    if (auto* node = m_OwnerAreaGroups.FindFrom(group, m_OwnerAreaGroups.GetHead()))
        m_OwnerAreaGroups.RemoveNode(node);
}

void CCountry::RemoveAccessAreaGroup(CAreaGroup* group)
{
    if (auto* node = m_AccessAreaGroups.FindFrom(group, m_AccessAreaGroups.GetHead()))
        m_AccessAreaGroups.RemoveNode(node);
}

// The nodes take the groups in place; a list under a walk, or holding nodes
// a walk removed, is emptied and filled again node by node instead.
void CCountry::Relist(CList<CAreaGroup*>& list, const std::vector<CAreaGroup*>& groups)
{
    // Overwriting values in place would disturb a walk in progress, and a node marked as removed
    // would take a group that then counts as gone. Either case sends the list down the slower way.
    bool marked = list.IsIterating();
    for (const CList<CAreaGroup*>::CNode* node = list.GetHead(); node != nullptr && !marked; node = node->GetNext())
        marked = node->IsRemoved();
    if (marked)
    {
        // The groups are copied out first, so that the removals do not change the sequence being
        // looped over.
        const std::vector<CAreaGroup*> named(list.begin(), list.end());
        for (CAreaGroup* group : named)
            if (auto* node = list.FindFrom(group, list.GetHead()))
                list.RemoveNode(node);
        for (CAreaGroup* group : groups)
            AddUnique(list, group);
        return;
    }
    CList<CAreaGroup*>::CNode* node = list.GetHead();
    std::size_t at = 0;
    // Nodes are reused as far as they go. With three nodes and two groups, two are overwritten and
    // the third is removed below; with two nodes and four groups, the last two groups are
    // appended.
    for (; node != nullptr && at < groups.size(); node = node->GetNext())
        node->GetValue() = groups[at++];
    while (node != nullptr)
    {
        // The successor is read before the removal, since the node may no longer exist afterwards.
        CList<CAreaGroup*>::CNode* next = node->GetNext();
        list.RemoveNode(node);
        node = next;
    }
    for (; at < groups.size(); ++at)
        list.AddTail(groups[at]);
}

bool CCountry::IsEnemy(const CCountryTag& other) const
{
    // Without a province an undeclared war never counts; only a declared war or the rebels make an
    // enemy here.
    return IsAtWarWith(other, nullptr);
}

bool CCountry::IsAtWarWith(const CCountryTag& other, const CProvince* province) const
{
    // Tested first, so that the rebels do not come out at war with themselves.
    if (other.GetIndex() == m_Tag.GetIndex())
        return false;
    const CDiplomacyStatus* status = GetRelation(other.GetIndex());
    if (status != nullptr && status->HasWar())
        return true;
    // The rebels are hostile to every other country, with or without a status between the two.
    if (other.GetLetters() == "REB" || m_Tag.GetLetters() == "REB")
        return true;
    // Where an undeclared war between the two covers the province.
    return province != nullptr && status != nullptr && status->GetUndeclaredWar() != nullptr &&
           status->GetUndeclaredWar()->CoversProvince(*province);
}

// The pointer leads into m_Relations, which InitRelations fills afresh, so callers should look it
// up again rather than keep it.
CDiplomacyStatus* CCountry::GetRelation(int countryIndex) const
{
    // The statuses are the country's own, not part of what a const country
    // promises to its callers, as when each was held apart.
    return countryIndex >= 0 && countryIndex < static_cast<int>(m_Relations.size())
               ? const_cast<CDiplomacyStatus*>(&m_Relations[static_cast<std::size_t>(countryIndex)])
               : nullptr;
}

CSpyPresence* CCountry::GetSpyPresence(int countryIndex)
{
    return countryIndex >= 0 && countryIndex < static_cast<int>(m_SpyPresence.size())
               ? &m_SpyPresence[static_cast<std::size_t>(countryIndex)]
               : nullptr;
}

const CSpyPresence* CCountry::GetSpyPresence(int countryIndex) const
{
    // The other overload only looks up and changes nothing, so casting const away here is
    // harmless.
    return const_cast<CCountry*>(this)->GetSpyPresence(countryIndex);
}

void CCountry::SetSliderLock(int position, int locked)
{
    if (position >= 0 && static_cast<std::size_t>(position) < m_SliderLocks.size())
        m_SliderLocks[static_cast<std::size_t>(position)] = locked;
}

CDistributionSetting& CCountry::GetProductionSlider(int slider) const
{
    // Unlike the look-ups that fall back to a default, at() throws std::out_of_range for a bad
    // index.
    return *m_ProductionSliders.at(static_cast<std::size_t>(slider));
}

CDistributionSetting& CCountry::GetLeadershipSlider(int slider) const
{
    return *m_LeadershipSliders.at(static_cast<std::size_t>(slider));
}

// The constructor makes the espionage setting at its place in the vector.
CDistributeEspionage& CCountry::GetEspionageSetting() const
{
    // The cast is not checked at run time: if the constructor places the espionage setting
    // elsewhere, LEADERSHIP_SLIDER_ESPIONAGE has to follow.
    return static_cast<CDistributeEspionage&>(*m_LeadershipSliders.at(LEADERSHIP_SLIDER_ESPIONAGE));
}

CFixedPoint CCountry::GetDiplomaticDistance(const CCountryTag& other) const
{
    const CMap* map = CMap::GetInstance();
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(other.GetIndex());
    if (map == nullptr || country == nullptr)
        return CFixedPoint();
    // A map distance of 250 becomes raw 250000, which reads as 250.000. The product is formed in
    // 64 bits, and anything beyond the 32-bit raw range, from about 2.1 million on, is held at the
    // limit.
    const std::int64_t distance = std::int64_t{map->GetDistance(m_ActingCapital, country->m_ActingCapital)} * 1000;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(distance, INT32_MIN, INT32_MAX)));
}

bool CCountry::IsNeighbour(int countryIndex) const
{
    return countryIndex >= 0 && countryIndex < static_cast<int>(m_Neighbours.size()) &&
           m_Neighbours[static_cast<std::size_t>(countryIndex)] != 0;
}

// The stored flag may be older than the other country's present state, so exile is asked for again
// at the moment of the call.
bool CCountry::IsNonExileNeighbour(int countryIndex) const
{
    if (countryIndex < 0 || countryIndex >= static_cast<int>(m_NonExileNeighbours.size()) ||
        m_NonExileNeighbours[static_cast<std::size_t>(countryIndex)] == 0)
        return false;
    const CCountry* other = CCountryDataBase::GetInstance().GetCountryByIndex(countryIndex);
    return other != nullptr && !other->IsGovernmentInExile();
}

void CCountry::SetNeighbour(int countryIndex, bool neighbour, bool nonExileNeighbour)
{
    // One range check serves both tables, because each holds one byte per country and they must
    // keep the same size.
    if (countryIndex < 0 || countryIndex >= static_cast<int>(m_Neighbours.size()))
        return;
    m_Neighbours[static_cast<std::size_t>(countryIndex)] = neighbour ? 1 : 0;
    m_NonExileNeighbours[static_cast<std::size_t>(countryIndex)] = nonExileNeighbour ? 1 : 0;
}

CMinister& CCountry::GetMinister(int positionIndex) const
{
    // A position outside the table answers with the null minister, so callers always get a usable
    // reference.
    return positionIndex >= 0 && positionIndex < static_cast<int>(m_Ministers.size())
               ? *m_Ministers[static_cast<std::size_t>(positionIndex)]
               : CNullMinister::GetInstance();
}

void CCountry::SetMinister(int positionIndex, CMinister& minister)
{
    if (positionIndex >= 0 && positionIndex < static_cast<int>(m_Ministers.size()))
        m_Ministers[static_cast<std::size_t>(positionIndex)] = &minister;
}

CLaw& CCountry::GetLaw(int groupIndex) const
{
    return groupIndex >= 0 && groupIndex < static_cast<int>(m_Laws.size()) ? *m_Laws[static_cast<std::size_t>(groupIndex)]
                                                                           : CNullLaw::GetInstance();
}

void CCountry::SetLaw(int groupIndex, CLaw& law)
{
    if (groupIndex >= 0 && groupIndex < static_cast<int>(m_Laws.size()))
        m_Laws[static_cast<std::size_t>(groupIndex)] = &law;
}

bool CCountry::GetAutomation(int index) const
{
    return index >= 0 && index < AUTOMATION_COUNT && m_Automation[static_cast<std::size_t>(index)] != 0;
}

void CCountry::FlipAutomation(int index)
{
    if (index >= 0 && index < AUTOMATION_COUNT)
        m_Automation[static_cast<std::size_t>(index)] = m_Automation[static_cast<std::size_t>(index)] != 0 ? 0 : 1;
}

int CCountry::GetBattlesFought(int kind) const
{
    return kind >= 0 && kind < BATTLE_COUNT ? m_BattlesFought[static_cast<std::size_t>(kind)] : 0;
}

void CCountry::SetBattlesFought(int kind, int count)
{
    if (kind >= 0 && kind < BATTLE_COUNT)
        m_BattlesFought[static_cast<std::size_t>(kind)] = count;
}

const std::vector<SLendLeaseReceived>& CCountry::GetLendLeaseReceived(bool yesterday) const
{
    return yesterday ? m_LendLeaseReceivedYesterday : m_LendLeaseReceived;
}

std::vector<SLendLeaseReceived>& CCountry::GetLendLeaseReceived(bool yesterday)
{
    return yesterday ? m_LendLeaseReceivedYesterday : m_LendLeaseReceived;
}

const CCountryTag& CCountry::GetAbilitySource(int category) const
{
    // Stands for "draws from no one" when the category is out of range; static because it is
    // returned by reference.
    static const CCountryTag none;
    return static_cast<std::size_t>(category) < m_AbilitySources.size()
               ? m_AbilitySources[static_cast<std::size_t>(category)]
               : none;
}

void CCountry::SetDuration(int months)
{
    // 0 hands the term of office back to the government's own, and a negative number of months is
    // treated the same way.
    m_Duration = months < 0 ? 0 : months;
}

// Reads the whole definition file, rewrites its colour lines in memory and puts the result back
// under the same path. A missing path, a failed read or a short write answers false before Commit
// is reached.
bool CCountry::SaveColorToDefinitionFile() const
{
    const std::string& path = CCountryDataBase::GetInstance().GetCountryFile(m_Tag.GetIndex());
    if (path.empty())
        return false;
    try
    {
        CByteBuffer contents;
        {
            // The inner block ends this file object before the atomic file below opens the same
            // path for writing.
            CFile file(CStream::TYPE_BINARY, path, false);
            if (!file.ReadAll(contents))
                return false;
        }
        const CByteVector& bytes = contents.GetBytes();
        const std::string text = ReplaceColorLines(std::string(bytes.begin(), bytes.end()), m_Color);
        CAtomicFile out(CStream::TYPE_BINARY, path);
        if (out.WriteString(text) != text.size())
            return false;
        // Reached only after every byte was accepted, so a partly written text is never committed.
        out.Commit();
        return true;
    }
    catch (const CFileException&)
    {
        // Only file exceptions are turned into a log line and false; any other kind passes on to
        // the caller.
        LOG(LOG_CATEGORY_ERROR) << "The colour of " << m_Tag.ToString() << " could not be saved into " << path
                                << std::endl;
        return false;
    }
}

std::string FormatColorLine(const CColor& color)
{
    std::ostringstream line;
    // The classic locale keeps a point as the decimal sign and adds no digit grouping, whatever
    // locale the program runs in.
    line.imbue(std::locale::classic());
    // Channels of 1, 0.5 and 0 give "color = {255 127.5 0 }"; the stream's default precision keeps
    // six significant digits.
    line << "color = {" << color.m_R * 255.0 << " " << color.m_G * 255.0 << " " << color.m_B * 255.0 << " }";
    return line.str();
}

// Walks the text line by line and copies each line or its replacement into a new string. Empty
// text gives an empty result.
std::string ReplaceColorLines(const std::string& text, const CColor& color)
{
    std::string result;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // The indentation is kept and the rest of the line is replaced whole. The search for the
        // first other character cannot fail here, because IsColorLine has already found a word.
        if (IsColorLine(line))
            result += std::string(line.substr(0, line.find_first_not_of(" \t"))) + FormatColorLine(color);
        else
            result += line;
        // Every line gets its newline back, so "a\nb" comes out as "a\nb\n", while text that
        // already ends in one gains no extra line.
        result += '\n';
        // For a last line without a newline this steps past the end of the text, which ends the
        // loop.
        start = end + 1;
    }
    return result;
}
