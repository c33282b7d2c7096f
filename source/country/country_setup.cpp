// A country's set-up: the reset before a scenario, the repairs after a block
// was read, and the per-country tables made once every country exists.

#include "country/country.h"

#include "ai/ai_strategy.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "country/distribute_leadership.h"
#include "country/distribution_setting.h"
#include "country/graphical_culture_type.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/ties_revision.h"
#include "gamestate/country_history.h"
#include "gamestate/history_database.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/leader.h"
#include "institutions/minister.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/game_state_access.h"
#include "rules/strategic_resource.h"
#include "rules/value_records.h"
#include "script/active_mission.h"
#include "units/division_template.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/unit_kinds.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/memory_stream.h"
#include "vfs/stream.h"

#include <algorithm>

// Brings a country back to a blank state, repairs it after reading and builds its per-country
// tables. InitRelations sizes the tables by the number of countries; the reset then clears most of
// them in place, so it relies on those sizes. KeepDefinedHistory stores the defined history as
// text, and the reset reads it back to drop what a game has recorded since. OnLoaded runs after a
// block was read, because it links units and constructions and fills in a missing culture or
// ruling ideology. The leader methods keep two lists apart: the pool of candidates and those
// serving.
void CCountry::ResetFromHistory()
{
    m_TransportNeeds.fill(0);
    m_SpiesCaught = 0;
    ResetSavedTemplates();
    m_KeysToSkip.clear();
    ClearLendLease();
    ClearIncomingProposals();
    // One level per resource of the database as loaded now.
    m_StrategicResources.assign(static_cast<std::size_t>(CStrategicResourceDataBase::GetInstance().GetCount()), 0);
    // The leaders go back to the data's rank, skill and experience; the
    // list itself is the history's (a new game) or the save's.
    for (CLeader* leader : m_LeaderPool)
        leader->ResetFromHistory();
    // Serving leaders who are also in the pool were reset by the loop above; this one catches
    // those who serve without being in it.
    for (CLeader* leader : m_Leaders)
        if (std::find(m_LeaderPool.begin(), m_LeaderPool.end(), leader) == m_LeaderPool.end())
            leader->ResetFromHistory();

    m_HighestThreat = CCountryTag();
    m_ProvinceVictoryPoints = CFixedPoint();
    m_OffMapVictoryPoints = CFixedPoint();
    m_Officers = CFixedPoint();
    // Raw 1000 is a ratio of 1.0, not 0 like its neighbours.
    m_OfficerRatio = CFixedPoint::FromRaw(1000);
    m_Mobilised = 0;
    m_GovernmentInExile = 0;
    m_InPlay = 1;
    m_Dissent = CFixedPoint();
    // Unity moves every day: a game must not start from the last one's.
    m_NationalUnity = CFixedPoint();
    m_Spies = CFixedPoint();
    m_ActingCapital = 0;
    m_BattlesFought.fill(0);
    m_Nukes = CFixedPoint();
    m_Threat = CFixedPoint();
    m_Decisions.clear();
    m_OrderOfBattleFile.clear();
    std::fill(m_PracticalWorkingValues.begin(), m_PracticalWorkingValues.end(), 0);
    m_Neutrality = CFixedPoint::FromRaw(50000);
    // The day recomputes it from the neutrality; a new game starts without
    // the last one's.
    m_EffectiveNeutrality = CFixedPoint();
    m_DailySupplyNeed = CFixedPoint();
    m_StrategicWarfare.Reset();
    DeleteConstructionsAndDeployments();
    DeleteConvoys();
    m_Strategy->Reset();
    m_EventStrategy->Reset();
    m_HistoricalFriends.RemoveAll();
    m_Alignment.Reset();
    m_Faction = &CNullFaction::GetInstance();
    // Called after both the alignment and the faction were reset, so that the noted change covers
    // the two of them.
    NoteTiesChange();
    m_Automation.fill(1);
    m_Flags.RemoveAll();
    m_Variables.RemoveAll();
    for (CGoodsPool& goods : m_Goods)
        goods.Clear();
    m_ResearchQueue.clear();
    m_PossibleMinisters.RemoveAll();
    m_CumulativeModifier.Clear();
    m_ActiveTriggeredModifiers.clear();
    m_ModifierFromSave = false;
    m_LeadershipFromSave = false;
    m_BlockadeShareFromSave = false;
    ResetEconomy();
    ResetPolitics();
    m_WarExhaustion = CFixedPoint();
    std::fill(m_Abilities.begin(), m_Abilities.end(), CFixedPoint());
    m_Capital = 0;
    m_Manpower = CFixedPoint();
    m_FreeManpower = CFixedPoint();
    m_AtWar = 0;
    m_AtWarWith.clear();
    m_InUndeclaredWar = false;
    m_UndeclaredWarWith.clear();
    m_WarStatusChanged = 0;
    m_Rules.Clear();
    m_Influenced = false;
    m_OwnerAreaGroups.RemoveAll();
    m_AccessAreaGroups.RemoveAll();
    m_LastMission.clear();
    m_LastCancelledMission.clear();
    *m_ActiveMission = CActiveMission();
    m_TimedModifiers.DeleteAll();
    m_RemoveFog.DeleteAll();
    // The changes the last game recorded are not this game's: the own
    // history goes back to the definition's, a save brings its own.
    RestoreDefinedHistory();
    m_LastElection = m_ElectionReference;
    m_LastMissionCancel = COrvDate();
    m_LastSurrender = COrvDate();
    m_LastRebelAcceptance = COrvDate();
    SetEqualShares(m_ProductionSliders);
    SetEqualShares(m_LeadershipSliders);
    GetEspionageSetting().ResetCursors();
    std::fill(m_SliderLocks.begin(), m_SliderLocks.end(), 0);
    m_TechnologyStatus->Clear();
    m_TechnologyStatus->Recalculate();
    for (CDiplomacyStatus& status : m_Relations)
        status.Clear();
    for (CSpyPresence& presence : m_SpyPresence)
        presence.Reset();
    // The loop above wiped the country's own entry as well, so its counter-espionage priority is
    // set again, just as InitRelations does for new entries.
    if (CSpyPresence* own = GetSpyPresence(m_Tag.GetIndex()))
    {
        own->SetPriority(1);
        own->SetMissionPriority(1, SPYMISSION_COUNTER_ESPIONAGE);
    }
    std::fill(m_NameCounters.begin(), m_NameCounters.end(), 0);
    m_ReadUsedUnitNames.reset();
    m_ReadRadarProvinces.reset();
    m_Government = &CNullGovernment::GetInstance();
    // The parties drift and elections change the ruler: a game starts from
    // the history's values, not the last game's.
    m_RulingIdeology = &CNullIdeology::GetInstance();
    m_Popularity = CIdeologyData();
    m_Organization = CIdeologyData();
    m_OwnedProvinces.RemoveAll();
    // Announced once the list of owned provinces is already empty.
    CProvince::NoteOwnerMapChange();
    m_ControlledProvinces.RemoveAll();
    m_CoreProvinces.RemoveAll();
    m_RadarProvinces.RemoveAll();
    m_BlockadedPortShare = CFixedPoint();
    m_UsedUnitNames.clear();
    m_SupplyBalance = SBalanceStatistics();
    m_MoneyBalance = SBalanceStatistics();
}

// Must run while the history holds the definition's entries and nothing else, since whatever is in
// it now comes back at every later reset.
void CCountry::KeepDefinedHistory()
{
    CByteBuffer buffer;
    {
        CMemoryStream stream(&buffer, CStream::TYPE_TEXT, false, true);
        CWriter writer(&stream, false);
        m_History->WriteMembers(writer);
        writer.Close();
    }
    // Taken after the inner block, when the writer is closed and the stream is gone, so the text
    // is complete.
    m_DefinedHistory = buffer.TakeBytes();
}

void CCountry::RestoreDefinedHistory()
{
    m_History->Clear();
    m_History->SetDate(COrvDate());
    // With no text kept, the history simply stays empty and undated.
    if (m_DefinedHistory.empty())
        return;
    // Declared before the reader, so it outlives the reader that parses from it.
    CByteBuffer buffer(m_DefinedHistory.data(), m_DefinedHistory.size());
    auto* stream = new CMemoryStream(&buffer, CStream::TYPE_TEXT, false);
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
    m_History->Read(reader);
}

void CCountry::ResetEconomy()
{
    m_Transports = 0;
    m_Escorts = 0;
    m_TotalConvoyTransports = 0;
    m_KeptNeededTransports = 0;
    m_ReportedNeededTransports = 0;
    m_TotalIC = 0;
    m_MaxIC = 0;
    m_TotalLeadership = CFixedPoint();
    m_ICLostToShortage = CFixedPoint();
    m_ConnectedCoreIC = CFixedPoint();
    m_LendLeaseICToday = 0;
    m_DiploInfluence = CFixedPoint();
    m_Puppet = 0;
    m_Overlord = CCountryTag();
    CDiplomacyStatus::NoteStandingChange();
    m_TechnologyShares.clear();
    m_Idler = nullptr;
    // These tables are zeroed but keep their length, one entry per country from InitRelations;
    // clearing them would break access by country index.
    std::fill(m_Neighbours.begin(), m_Neighbours.end(), 0);
    std::fill(m_NonExileNeighbours.begin(), m_NonExileNeighbours.end(), 0);
    std::fill(m_PerCountryCounters.begin(), m_PerCountryCounters.end(), 0);
    m_Lists = SCountryLists{};
    m_ListsFromSave = false;
    m_CoreBuildingLevels.clear();
}

void CCountry::ResetPolitics()
{
    // Sized anew from the ideologies loaded now, while ministers and laws keep their number of
    // places. Those places get null objects instead of null pointers, so code such as OnLoaded can
    // call through them without a check.
    m_Cabinet.assign(static_cast<std::size_t>(CIdeologyDataBase::GetInstance().GetIdeologyCount()), 0);
    std::fill(m_Ministers.begin(), m_Ministers.end(), &CNullMinister::GetInstance());
    std::fill(m_Laws.begin(), m_Laws.end(), &CNullLaw::GetInstance());
}

// Divides by the number of sliders, so the list must not be empty. For 6 sliders each share is raw
// 5461, and together they make 32766, a little under the 32768 that stands for 1.0, because the
// division rounds down.
void CCountry::SetEqualShares(std::vector<std::unique_ptr<CDistributionSetting>>& sliders)
{
    // 2^30 / (count x 2^15): one count-th of 1.0 in 64-bit fixed point.
    const std::int64_t share = (std::int64_t{1} << 30) / (static_cast<std::int64_t>(sliders.size()) << 15);
    for (const std::unique_ptr<CDistributionSetting>& slider : sliders)
        slider->SetShare(CFixedPoint64::FromRaw(share));
}

void CCountry::ResetSavedTemplates()
{
    m_SavedTemplates.clear();
    // Copies, so that editing a saved template leaves the default untouched for the next reset.
    for (const std::unique_ptr<CDivisionTemplate>& defaults : m_DefaultTemplates)
        m_SavedTemplates.push_back(std::make_unique<CDivisionTemplate>(*defaults));
    // Fillers are numbered by their position: after two defaults the first one is PW_TEMPLATE_2.
    while (m_SavedTemplates.size() < static_cast<std::size_t>(MIN_SAVED_TEMPLATES))
        m_SavedTemplates.push_back(
            std::make_unique<CDivisionTemplate>("PW_TEMPLATE_" + std::to_string(m_SavedTemplates.size())));
}

void CCountry::OnLoaded()
{
    // The armies read aboard their carriers go back under the parents they
    // name, then every unit's children stand in their saved order.
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        if (CArmy* army = unit->AsArmy())
            army->ResolvePendingParent();
    // A loop of its own, because a unit's children are complete only after every army has found
    // its parent.
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        unit->RestoreChildOrder();
    for (const std::unique_ptr<CConstruction>& construction : m_Constructions)
        if (CMilitaryConstruction* military = construction->GetMilitary())
            military->RelinkUpgradeTarget();
    if (!m_GraphicalCulture->IsValid())
    {
        // If there is no generic culture either, the invalid one stays. The log line is written in
        // both cases.
        const CGraphicalCultureType* generic = GetGraphicalCultureDataBase().FindByName("Generic");
        if (generic != nullptr)
            m_GraphicalCulture = generic;
        LOG(LOG_CATEGORY_GAME) << "No gfxculturetype set for " << m_Tag.ToString() << std::endl;
    }
    m_TechnologyStatus->Recalculate();
    // Falls back on the ideology of the minister in the first real position. That minister may be
    // the null one, so the result is not sure to be a valid ideology.
    if (!m_RulingIdeology->IsValid())
    {
        // Position 1 is the first the data defines; index 0 is the null position.
        if (CGovernmentPositionDataBase::GetInstance().GetCount() > 1)
            m_RulingIdeology = &GetMinister(1).GetIdeology();
        else
            LOG(LOG_CATEGORY_GAME) << "No government position to take the ruling ideology of " << m_Tag.ToString()
                                   << " from" << std::endl;
    }
    // A country's definition brings its party values to percentages; a saved
    // game holds them as the running game had them (raw from the history
    // until the first monthly step), so they are read back unchanged.
    if (!GetCountryGameState().IsReadingSave())
    {
        m_Popularity.NormaliseToPercent();
        m_Organization.NormaliseToPercent();
    }
    // Comes last, when the ruling ideology and the party values are settled.
    DistributeCabinetSeats();
}

// Makes one entry per country in database order, the country itself included. Existing relations
// and spy presences are thrown away, so this has to come before any are read or set.
void CCountry::InitRelations()
{
    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    const std::size_t count = countries.size();
    m_CountryCount = static_cast<int>(count);
    m_Neighbours.assign(count, 0);
    m_NonExileNeighbours.assign(count, 0);
    m_PerCountryCounters.assign(count, 0);
    m_Relations.clear();
    m_Relations.reserve(count);
    m_SpyPresence.clear();
    for (const CCountry* country : countries)
    {
        m_Relations.emplace_back(country->GetTag());
        m_SpyPresence.emplace_back(country->GetTag(), m_Tag);
    }
    if (CSpyPresence* own = GetSpyPresence(m_Tag.GetIndex()))
    {
        own->SetPriority(1);
        own->SetMissionPriority(1, SPYMISSION_COUNTER_ESPIONAGE);
    }
}

// Keeps unity between 1 and 100: raw 500 becomes 1000 and raw 120000 becomes 100000. The reset
// writes the field directly and so can put it at 0, below this range.
void CCountry::SetNationalUnity(CFixedPoint unity)
{
    m_NationalUnity = CFixedPoint::FromRaw(std::clamp(unity.GetRaw(), 1000, 100000));
}

bool CCountry::RemoveHistoricalFriend(const CCountryTag& tag)
{
    for (const CCountryTag& friendTag : m_HistoricalFriends)
    {
        if (friendTag.GetIndex() != tag.GetIndex())
            continue;
        m_HistoricalFriends.RemoveValue(friendTag);
        // Returns at once, since the loop must not go on over a list that has just changed. At
        // most one call to remove is made, and the result tells whether the tag was found.
        return true;
    }
    return false;
}

// The pool belongs to the acting capital's province, so the reference is good only as long as the
// capital and the exile status stay the same; ask again instead of keeping it. A country in exile
// or without a capital uses a pool of its own.
CGoodsPool& CCountry::GetPool()
{
    CProvince* capital = GetActingCapitalLocation();
    if (IsGovernmentInExile() || capital == nullptr)
        return m_Goods[COUNTRY_GOODS_EXILE_POOL];
    return capital->GetPool();
}

// Has to choose in the same way as the version above, or reads and writes would reach different
// pools.
const CGoodsPool& CCountry::GetPool() const
{
    const CProvince* capital = GetActingCapitalLocation();
    if (IsGovernmentInExile() || capital == nullptr)
        return m_Goods[COUNTRY_GOODS_EXILE_POOL];
    return capital->GetPool();
}

// Adding a leader twice does not list him twice, but he is marked active each time, and with
// record set a further history entry is written each time. The list holds plain pointers, so the
// leader must outlive his place in it.
void CCountry::AddLeader(CLeader& leader, bool record)
{
    leader.SetActive(true);
    if (std::find(m_Leaders.begin(), m_Leaders.end(), &leader) == m_Leaders.end())
        m_Leaders.push_back(&leader);
    if (record)
    {
        auto entry = std::make_unique<CLeaderChange>(*this, leader);
        entry->SetDate(GetCurrentGameDate());
        m_History->AddEntry(std::move(entry));
    }
}

// Takes him off the serving list only. His active flag and his place in the pool remain, so
// CollectActiveLeaders would bring him back as long as the flag is set.
void CCountry::RemoveLeader(const CLeader& leader)
{
    std::erase(m_Leaders, &leader);
}

void CCountry::AddToLeaderPool(CLeader& leader)
{
    if (std::find(m_LeaderPool.begin(), m_LeaderPool.end(), &leader) == m_LeaderPool.end())
        m_LeaderPool.push_back(&leader);
}

// Does not end his service: a leader already on the serving list stays there.
void CCountry::RemoveFromLeaderPool(const CLeader& leader)
{
    std::erase(m_LeaderPool, &leader);
}

void CCountry::CollectActiveLeaders()
{
    for (CLeader* leader : m_LeaderPool)
        if (leader->IsActive())
            AddLeader(*leader);
}

// Adds the pool's leaders whose activation falls on exactly this day. There is no catching up, so
// a day that is skipped leaves its leaders out.
void CCountry::ActivateLeadersOn(const COrvDate& today)
{
    const CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    const int day = today.GetHours() / 24;
    for (CLeader* leader : m_LeaderPool)
    {
        // Whole days are compared, whatever the hour: hours 49 and 71 both fall on day 2.
        if (history.GetActivationDate(*leader).GetHours() / 24 != day)
            continue;
        // Compared by id and not by address, so another object for the same leader also counts as
        // serving. AddLeader alone would compare only the pointers.
        const bool serving = std::any_of(m_Leaders.begin(), m_Leaders.end(), [leader](const CLeader* active) {
            return active->GetId() == leader->GetId();
        });
        if (!serving)
            AddLeader(*leader);
    }
}

// True also means there was nothing to load: no file named, a country that does not exist, or a
// file not found. The rebels are let through even when they do not exist as a country.
bool CCountry::LoadOrderOfBattle()
{
    if (m_OrderOfBattleFile.empty() || (!Exists() && m_Tag.GetLetters() != "REB"))
        return true;
    // The set-up screens choose among a start's own folder and the base
    // folder; until they exist the base folder serves every start.
    std::string path = "history/units/" + m_OrderOfBattleFile;
    // The name is tried as a full path when the units folder does not have it.
    if (!CFile::Exists(path))
        path = m_OrderOfBattleFile;
    if (!CFile::Exists(path))
        return true;
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        // Reads into this country directly. After an error, what was read up to then stays in
        // place and the caller learns of it only through the result.
        Read(reader);
        return !reader.HasErrors();
    }
    catch (const CFileException&)
    {
        // Only file errors are turned into false here; any other exception goes on to the caller.
        return false;
    }
}
