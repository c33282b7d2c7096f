// Rebel types, their database and the loader of rebel_types.txt.

#include "map/rebel_type.h"

#include "gamestate/current_game_state.h"
#include "institutions/ideology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/defines.h"
#include "script/effect.h"
#include "script/event_scope.h"
#include "script/mean_time_to_happen.h"
#include "script/trigger.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace
{
// Holds the rebel types in one process-wide database and fills it from a reader. Load makes a
// CRebelType for each named block, and the reader hands the block's members to ReadMember, which
// overwrites the defaults set by the constructor. Unit and ideology names are resolved at that
// moment, so their databases must be filled before Load runs. The database owns its types through
// raw pointers, which stay valid until Clear, Load or SetInstance deletes them.
std::unique_ptr<CRebelTypeDataBase>& RebelTypes()
{
    static std::unique_ptr<CRebelTypeDataBase> instance;
    return instance;
}

// The leading decimal digits with an optional sign; 0 without digits. The
// value saturates to the int range.
int ReadLeadingDigits(std::string_view text)
{
    // Reading stops at the first character that is no digit: "12abc" gives 12, "-3" gives -3 and
    // "3.7" gives 3.
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    {
        negative = text[at] == '-';
        ++at;
    }
    std::int64_t value = 0;
    // One above the int maximum, so that the magnitude of the int minimum still fits. Capping at
    // each digit keeps the next multiplication by 10 far inside 64 bits: "99999999999" stops at
    // 2147483648 and returns 2147483647, with a minus sign -2147483648.
    constexpr std::int64_t LIMIT = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), LIMIT);
    if (negative)
        return static_cast<int>(std::max<std::int64_t>(-value, std::numeric_limits<int>::min()));
    return static_cast<int>(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

// A block never counts as a keyword, and its value type is not asked for.
bool IsKeyword(const CReader& reader, int token)
{
    return !reader.IsValueBlock() && reader.GetValueType() == token;
}
} // namespace

// The triggers, effects and weights are created even if the file never names them, because the
// getters dereference them unchecked. Ideology and unit start at the null objects for the same
// reason: callers get a usable pointer.
CRebelType::CRebelType(std::string_view name)
    : m_Name(name),
      m_SpawnChance(std::make_unique<CMeanTimeToHappen>()),
      m_MovementEvaluation(std::make_unique<CMeanTimeToHappen>()),
      m_SiegeWonTrigger(std::make_unique<CAndTrigger>()),
      m_CanEnforceTrigger(std::make_unique<CAndTrigger>()),
      m_SiegeWonEffect(std::make_unique<CEffect>()),
      m_DemandsEnforcedEffect(std::make_unique<CEffect>()),
      m_Ideology(&CNullIdeology::GetInstance()),
      m_Unit(&CNullSubUnitDefinition::GetInstance())
{
    // Years truncated toward zero, then months.
    const std::int64_t years = CDefines::GetInstance().Get(ECountryDefine::YEARS_UNTIL_BROKEN).GetRaw() / 1000;
    // The fraction of a year is gone before the multiplication: a raw value of 2500 gives 2 years
    // and so 24 months, not 30.
    m_DefectDelay = static_cast<int>(std::clamp<std::int64_t>(years * 12, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
}

CRebelType::~CRebelType() = default;

void CRebelType::Write(CWriter&) const
{
}

void CRebelType::WriteMembers(CWriter&) const
{
}

// Each case must consume its value, by SkipValue or by reading it, or the reader would take the
// value for the next member. Text and keyword are therefore looked at before SkipValue. The result
// is true even for unknown members.
bool CRebelType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:
        // An unknown name is ignored without a message; the unit stays what it was, at first the
        // null type.
        if (CSubUnitDefinition* unit = CSubUnitDataBase::GetInstance().FindByName(reader.GetValueText()))
            m_Unit = unit;
        reader.SkipValue();
        return true;
    case TOKEN_ideology:
        if (CIdeology* ideology = CIdeologyDataBase::GetInstance().FindByName(reader.GetValueText()))
            m_Ideology = ideology;
        reader.SkipValue();
        return true;
    case TOKEN_area:
        // Anything but the keyword `nation`, a block included, means all areas.
        m_Area = IsKeyword(reader, TOKEN_nation) ? AREA_NATION : AREA_ALL;
        reader.SkipValue();
        return true;
    case TOKEN_defection:
        // Only `none` switches defection off; any other value, even a block, switches it on.
        // Without the member it stays off.
        m_Defection = IsKeyword(reader, TOKEN_none) ? 0 : 1;
        reader.SkipValue();
        return true;
    case TOKEN_independence:
        m_Independence = IsKeyword(reader, TOKEN_none) ? 0 : 1;
        reader.SkipValue();
        return true;
    case TOKEN_defect_delay:
        // A block or a text without digits gives 0, not the delay the constructor derived from the
        // defines. The number is taken as months, with no conversion from years.
        m_DefectDelay = reader.IsValueBlock() ? 0 : ReadLeadingDigits(reader.GetValueText());
        reader.SkipValue();
        return true;
    case TOKEN_resilient:
    case TOKEN_reinforcing:
    case TOKEN_smart:
    case TOKEN_auto_convert:
    {
        // Anything but `yes` clears the flag, even one set by an earlier member. The conditional
        // chain below picks the field itself, so a token added to these cases needs its own branch
        // or it would land in m_AutoConvert.
        const bool yes = IsKeyword(reader, TOKEN_yes);
        reader.SkipValue();
        (token == TOKEN_resilient     ? m_Resilient
         : token == TOKEN_reinforcing ? m_Reinforcing
         : token == TOKEN_smart       ? m_Smart
                                      : m_AutoConvert) = yes;
        return true;
    }
    case TOKEN_is_triggered_only:
    {
        // Unlike the flags above, a value that ReadBool refuses leaves the flag as it was.
        bool value = false;
        if (reader.ReadBool(value))
            m_TriggeredOnly = value;
        return true;
    }
    case TOKEN_spawn_chance: reader.ReadBlock(*m_SpawnChance); return true;
    case TOKEN_movement_evaluation: reader.ReadBlock(*m_MovementEvaluation); return true;
    case TOKEN_siege_won_trigger: reader.ReadBlock(*m_SiegeWonTrigger); return true;
    case TOKEN_can_enforce_trigger: reader.ReadBlock(*m_CanEnforceTrigger); return true;
    case TOKEN_siege_won_effect: reader.ReadBlock(*m_SiegeWonEffect); return true;
    case TOKEN_demands_enforced_effect: reader.ReadBlock(*m_DemandsEnforcedEffect); return true;
    default: reader.SkipValue(); return true;
    }
}

std::string CRebelType::GetTitle() const
{
    return GetLocalisedText(GetTitleKey());
}

CFixedPoint CRebelType::GetWeight(const CMeanTimeToHappen& block, const CEventScope& scope)
{
    return block.GetValue(scope);
}

std::string CRebelType::GetSiegeWonEffectText(const CEventScope& scope) const
{
    CEventScope copy(scope);
    // MakeRoot is applied to the copy, so the caller's scope keeps its own root.
    copy.MakeRoot();
    return m_SiegeWonEffect->GetListDescription(copy, 0, std::string(), 0);
}

CRebelTypeDataBase::CRebelTypeDataBase() = default;

CRebelTypeDataBase::~CRebelTypeDataBase()
{
    // The vector holds plain pointers and would not delete the types itself.
    Clear();
}

CRebelTypeDataBase& CRebelTypeDataBase::GetInstance()
{
    // Tested on each call, so an empty database is also made after SetInstance was given null.
    if (!RebelTypes())
        RebelTypes() = std::make_unique<CRebelTypeDataBase>();
    return *RebelTypes();
}

bool CRebelTypeDataBase::SetInstance(std::unique_ptr<CRebelTypeDataBase> database)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // Without a game state there can be no factions pointing at the types, so replacing is
    // allowed.
    if (state != nullptr && !state->GetRebelFactions().empty())
    {
        LOG(LOG_CATEGORY_ERROR) << "The rebel types cannot be replaced while rebel factions exist" << std::endl;
        return false;
    }
    // The old database and its types are deleted here; references from an earlier GetInstance end
    // with it.
    RebelTypes() = std::move(database);
    return true;
}

CRebelType* CRebelTypeDataBase::Find(std::string_view name) const
{
    for (CRebelType* type : m_Types)
        if (type->GetName() == name)
            return type;
    return nullptr;
}

void CRebelTypeDataBase::Clear()
{
    // The member list is emptied before the first type is deleted, so it never holds a dangling
    // pointer. There is no check for factions as in SetInstance: callers must make sure that
    // nothing still points at the types.
    std::vector<CRebelType*> types;
    types.swap(m_Types);
    for (CRebelType* type : types)
        delete type;
}

bool CRebelTypeDataBase::Add(std::unique_ptr<CRebelType> type)
{
    // The null test must come first, since the name is read through the pointer.
    if (!type || Find(type->GetName()) != nullptr)
        return false;
    m_Types.push_back(type.release());
    return true;
}

void CRebelTypeDataBase::Load(CRebelTypeDataBase& database, std::unique_ptr<CReader> reader)
{
    database.Clear();
    std::string name;
    // Without a reader the loop does not run and the database stays empty.
    while (reader && ReadNextNamedBlock(*reader, name))
    {
        auto type = std::make_unique<CRebelType>(name);
        // The block is read before the name is checked, so that a duplicate is consumed too and
        // the next search starts behind it.
        reader->ReadBlock(*type);
        if (database.Find(name) != nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Rebel type '" << name << "' is defined again in file " << reader->GetPath()
                                    << " near line " << reader->GetLine() << "; the first is kept" << std::endl;
            continue;
        }
        database.Add(std::move(type));
    }
    for (std::size_t i = 0; i < database.m_Types.size(); ++i)
        LOG(LOG_CATEGORY_SETUP) << "Rebel Type #" << i << " tag = " << database.m_Types[i]->GetName() << std::endl;
}
