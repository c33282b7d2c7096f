// A country's active mission: starting, the failure test, the texts and the
// saved form.

#include "script/active_mission.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "script/event_text.h"
#include "script/mission.h"

namespace
{
constexpr const char* DEFAULT_HEADER_KEY = "default_mission_header_";

const CProvince* FindMissionProvince(int id)
{
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    // A province's id is its index in the list, and 0 stands for none: with 10 entries the ids 1
    // to 9 are found, anything else gives null.
    return id > 0 && id < static_cast<int>(provinces.size()) ? provinces[static_cast<std::size_t>(id)] : nullptr;
}

// Adds the scope's countries, provinces and seed. The random state is left out because it equals
// the seed.
void HashScope(CStateHash& hash, const CEventScope& scope)
{
    hash.AddInt(scope.GetCountry().GetIndex());
    hash.AddInt(scope.GetProvince());
    hash.AddInt(scope.GetFromCountry().GetIndex());
    hash.AddInt(scope.GetFromProvince());
    hash.AddInt(scope.GetSeed());
}
} // namespace

// The current generation is stored with the null mission, so Mission() returns it without a lookup
// until the database changes.
CActiveMission::CActiveMission()
    : m_Mission(&CNullMission::Get()), m_MissionName(CNullMission::NAME),
      m_Generation(CMissionDataBase::GetGeneration())
{
}

// Mission() is called on the source first because it may renew the source's pointer and
// generation; m_Generation, declared later, then copies the renewed value. Reroot is needed since
// the copied scope would otherwise still refer to the source's parent scope.
CActiveMission::CActiveMission(const CActiveMission& other)
    : CPersistent(other), m_Mission(&other.Mission()), m_MissionName(other.m_MissionName),
      m_Generation(other.m_Generation), m_Scope(other.m_Scope), m_ParentScope(other.m_ParentScope),
      m_StartDate(other.m_StartDate), m_Owner(other.m_Owner)
{
    Reroot();
}

CActiveMission& CActiveMission::operator=(const CActiveMission& other)
{
    if (this == &other)
        return *this;
    // Renews the source's pointer and generation before the generation is copied below.
    m_Mission = &other.Mission();
    m_MissionName = other.m_MissionName;
    m_Generation = other.m_Generation;
    m_Scope = other.m_Scope;
    m_ParentScope = other.m_ParentScope;
    m_StartDate = other.m_StartDate;
    m_Owner = other.m_Owner;
    Reroot();
    return *this;
}

// The scope refers to the parent scope by address, so this must run after every replacement of
// either one: copying, assignment, Start and Read.
void CActiveMission::Reroot()
{
    m_ParentScope.MakeRoot();
    m_Scope.SetRoot(&m_ParentScope);
}

// Pointer, name and generation are set together: the pointer is good only for that generation, and
// the name is what finds the mission again afterwards.
void CActiveMission::SetMission(const CMission& mission)
{
    m_Mission = &mission;
    m_MissionName = mission.GetName();
    m_Generation = CMissionDataBase::GetGeneration();
}

const CMission& CActiveMission::Mission() const
{
    const std::uint64_t generation = CMissionDataBase::GetGeneration();
    // A changed generation means the held pointer may no longer be valid, so it is replaced before
    // being used. m_MissionName is kept even when the lookup fails, so a later generation that has
    // the mission again finds it.
    if (m_Generation != generation)
    {
        const CMission* found = CMissionDataBase::GetInstance().FindMission(m_MissionName);
        m_Mission = found != nullptr ? found : &CNullMission::Get();
        m_Generation = generation;
    }
    return *m_Mission;
}

void CActiveMission::Start(std::string_view excluded, const CCountryTag& country)
{
    // The target's seed is drawn before the parent's. Both come from the shared generator, so
    // swapping the two draws would give different scopes from the same generator state.
    m_Scope = CEventScope(GetRandom(), nullptr);
    m_Scope.SetCountry(country);
    m_ParentScope = CEventScope(GetRandom(), nullptr);
    m_ParentScope.SetCountry(country);
    // Rooted before the choice, which already works with m_Scope.
    Reroot();
    m_StartDate = CCurrentGameState::Get().GetDate();
    // Cleared first, so a mission without a province target does not keep the owner of the
    // previous one.
    m_Owner = CCountryTag();
    SetMission(*CMissionDataBase::GetInstance().Choose(m_Scope, excluded));
    // Read only after the choice: Start itself puts no province into the new scope, so a target
    // can only come from Choose.
    if (const CProvince* province = FindMissionProvince(m_Scope.GetProvince()))
        m_Owner = province->GetOwner();
}

bool CActiveMission::IsOrdinary() const
{
    return Mission().IsOrdinary();
}

bool CActiveMission::IsAborted() const
{
    // Index 0 names no country and skips the land test. Otherwise a country that cannot be found
    // counts as one without provinces.
    const CCountryTag& country = m_Scope.GetCountry();
    if (country.GetIndex() != 0)
    {
        const CCountry* holder = CCurrentGameState::Get().GetCountry(country.GetIndex());
        if (holder == nullptr || holder->GetNumberOfOwnedProvinces() == 0)
            return true;
    }
    // A mission without an abort block ends only through the land test; an empty block is not
    // evaluated.
    if (Mission().GetAbort().IsEmpty())
        return false;
    const CEventScope copy(m_Scope);
    return Mission().GetAbort().IsTrue(copy);
}

std::string CActiveMission::FormatText(const std::string& key) const
{
    const CEventScope copy(m_Scope);
    return TrimScriptText(FormatEventText(key, copy, m_Owner));
}

std::string CActiveMission::GetTitleText() const
{
    return FormatText(Mission().GetName() + "_title");
}

std::string CActiveMission::GetDescText() const
{
    return FormatText(Mission().GetName() + "_desc");
}

std::string CActiveMission::GetHeaderText() const
{
    const std::string key = Mission().GetName() + "_header";
    const std::string header = FormatText(key);
    // A text equal to its own key counts as no text, as do an empty one and "*". For a holder with
    // the tag GER the fallback key is then default_mission_header_GER.
    if (!header.empty() && header != "*" && header != key)
        return header;
    return FormatText(DEFAULT_HEADER_KEY + m_ParentScope.GetCountry().ToString());
}

std::string CActiveMission::GetEffectText() const
{
    const CEventScope copy(m_Scope);
    return TrimScriptText(Mission().GetEffect().GetListDescription(copy, 0, std::string(), 0));
}

void CActiveMission::WriteMembers(CWriter& writer) const
{
    // The name comes from the mission now held, so one dropped from the database is saved under
    // the null mission's name.
    writer.WriteStringMember(TOKEN_type, Mission().GetName());
    writer.WriteObjectMember(TOKEN_scope, m_Scope);
    writer.WriteObjectMember(TOKEN_parent_scope, m_ParentScope);
    writer.WriteStringMember(TOKEN_start_date, m_StartDate.ToString());
    // Without this member a read leaves m_Owner as it was, which in a new object is no owner.
    if (m_Owner.GetIndex() != 0)
        writer.WriteStringMember(TOKEN_owner, m_Owner.GetLetters());
}

void CActiveMission::Read(CReader& reader)
{
    CPersistent::Read(reader);
    // The saved seeds are the random states: conditions never draw from them.
    *m_Scope.GetRandomState() = static_cast<std::uint32_t>(m_Scope.GetSeed());
    *m_ParentScope.GetRandomState() = static_cast<std::uint32_t>(m_ParentScope.GetSeed());
    Reroot();
}

bool CActiveMission::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_type:
    {
        std::string name;
        reader.ReadString(name);
        const CMission* found = CMissionDataBase::GetInstance().FindMission(name);
        if (found == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown mission '" << name << "' in " << reader.GetPath() << " - line "
                                    << reader.GetLine() << "; the country holds no mission" << std::endl;
            // The null mission stands in so that m_Mission is never null.
            found = &CNullMission::Get();
        }
        // After a failed lookup this also stores the null mission's name; the unknown name is not
        // kept, and a later change of the database does not bring that mission back.
        SetMission(*found);
        return true;
    }
    case TOKEN_scope: reader.ReadBlock(m_Scope); return true;
    case TOKEN_parent_scope: reader.ReadBlock(m_ParentScope); return true;
    case TOKEN_start_date:
    {
        std::string text;
        // A date that cannot be read leaves the start date unchanged.
        if (reader.ReadString(text))
            m_StartDate.FromString(text);
        return true;
    }
    case TOKEN_owner:
    {
        std::string text;
        reader.ReadString(text);
        m_Owner = CCountryTag::FromText(text);
        return true;
    }
    // Unknown keys are skipped with their value and reported as handled, so the rest of the block
    // is still read.
    default: reader.SkipValue(); return true;
    }
}

void CActiveMission::Hash(CStateHash& hash) const
{
    // The name is added, not the pointer, whose value differs from one run to the next.
    hash.AddText(Mission().GetName());
    HashScope(hash, m_Scope);
    HashScope(hash, m_ParentScope);
    hash.AddInt(m_StartDate.GetHours());
    hash.AddInt(m_Owner.GetIndex());
}
