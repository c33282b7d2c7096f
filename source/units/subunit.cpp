// Sub-units: their type copy and upgrade levels, names, owner, and their
// saved block.

#include "units/subunit.h"

#include "country/country.h"
#include "country/country_game_state.h"
#include "country/historical_model.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/battle_modifier_list.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdlib>

namespace
{
CSubUnitDataBase& GetTypes()
{
    return CSubUnitDataBase::GetInstance();
}

// A figure inside a value block: raw in the binary form, a decimal in text.
CToken FigureToken(const CWriter& writer, CFixedPoint value)
{
    return writer.IsBinary() ? CToken(std::to_string(value.GetRaw()), TOKEN_NUMBER)
                             : CToken(value.ToString(), TOKEN_DECIMAL);
}

// Undoes FigureToken. The reader's form must be the one the figure was written in: 1.5 is the raw
// number 1500 in the binary form, and read as a decimal that would be a thousand times too much.
CFixedPoint ReadFigure(const CToken& token, bool binary)
{
    return binary ? CFixedPoint::FromRaw(token.GetInt()) : token.GetFixedPoint();
}
} // namespace

// Null for any other token, which ReadSubUnit passes on to its caller.
std::unique_ptr<CSubUnit> CSubUnit::Create(int token)
{
    switch (token)
    {
    case TOKEN_regiment: return std::make_unique<CRegiment>();
    case TOKEN_ship:     return std::make_unique<CShip>();
    case TOKEN_wing:     return std::make_unique<CWing>();
    default:             return nullptr;
    }
}

// Null has two meanings: for a token that names no sub-unit nothing has been read, while for a
// block without a known type the block has been read and the sub-unit is dropped.
std::unique_ptr<CSubUnit> CSubUnit::ReadSubUnit(int token, CReader& reader, CUnit* unit)
{
    std::unique_ptr<CSubUnit> subUnit = Create(token);
    if (subUnit == nullptr)
        return nullptr;
    // The unit and owner are set before the block is read because members of the block need them:
    // a name is entered for the owner's country, and a ship hands its carried air to the unit.
    subUnit->SetUnit(unit);
    if (unit != nullptr)
        subUnit->SetOwner(unit->GetOwner());
    reader.ReadBlock(*subUnit);
    if (!subUnit->HasDefinition())
        return nullptr;
    return subUnit;
}

// The type copy exists from the start, with an empty key, so the other methods use m_Type without
// a null test and HasDefinition can tell that no type was set.
CSubUnit::CSubUnit() : m_Type(std::make_unique<CSubUnitDefinition>(std::string(), 0))
{
    RefreshTypeStatistics();
}

CSubUnit::~CSubUnit()
{
    ClearBattleModifiers();
    // Gives the name back to the country that GetOwnerCountry finds through m_Unit, so a unit
    // still linked here must be alive at this point.
    if (!GetName().empty())
        if (CCountry* country = GetOwnerCountry())
            GetUnitServices().RemoveUsedUnitName(*country, GetName());
}

// The key of the copy is not enough; the database must know it too.
bool CSubUnit::HasDefinition() const
{
    return !m_Type->GetKey().empty() && GetTypes().FindByName(m_Type->GetKey()) != nullptr;
}

// Works on a private copy, so that upgrades can change the figures without touching the database's
// type. The entries are appended at level 0 and old ones stay, so whoever replaces a type empties
// m_Upgrades first, as ReadType and ChangeType do.
void CSubUnit::SetDefinition(const CSubUnitDefinition& type)
{
    type.CopyTo(*m_Type);
    for (const CTechnology* technology : type.GetUpgradeTechnologies())
        m_Upgrades.push_back(SSubUnitUpgrade{technology, 0, CFixedPoint()});
    RefreshTypeStatistics();
}

// Must follow every change of m_Type: the default organisation and morale are kept outside the
// copy, and the unit holds values worked out from it.
void CSubUnit::RefreshTypeStatistics()
{
    m_DefaultOrganisation = m_Type->GetStatistic(STAT_DEFAULT_ORGANISATION);
    m_DefaultMorale = m_Type->GetStatistic(STAT_DEFAULT_MORALE);
    ForgetUnitsSettledOrganisation();
    // What the unit worked out from its sub-units' types is stale.
    if (m_Unit != nullptr)
        m_Unit->MarkValuesChanged();
}

void CSubUnit::ForgetUnitsSettledOrganisation() const
{
    if (m_Unit != nullptr)
        m_Unit->ForgetSettledOrganisation();
}

// Organisation goes through here, or is followed by the same call where the member is written
// directly, because the unit keeps a settled state that a new value makes stale.
void CSubUnit::SetOrganisation(CFixedPoint organisation)
{
    m_Organisation = organisation;
    ForgetUnitsSettledOrganisation();
}

void CSubUnit::SetReserve(bool reserve)
{
    m_IsReserve = reserve;
    ForgetUnitsSettledOrganisation();
}

void CSubUnit::NoteSearchedChange() const
{
    if (m_Unit != nullptr)
        CSearchInputs::TouchUnitPlace(*m_Unit);
}

// Both notices are given twice, since they reach whatever m_Unit points to: first the unit that
// loses the sub-unit, then the one that gains it. Either may be null, which the notices pass over.
void CSubUnit::SetUnit(CUnit* unit)
{
    NoteSearchedChange();
    ForgetUnitsSettledOrganisation();
    m_Unit = unit;
    NoteSearchedChange();
    ForgetUnitsSettledOrganisation();
}

// Rebuilds the type's figures from the database and then adds each upgrade's change times its
// level. Starting from the plain type is what lets this run repeatedly without adding the same
// upgrades twice.
void CSubUnit::RecalculateStats(bool keepValues)
{
    if (const CSubUnitDefinition* type = GetTypes().FindByName(m_Type->GetKey()))
        type->CopyTo(*m_Type);
    CSubUnitDefinition scratch;
    std::int64_t levelSum = 0;
    for (const SSubUnitUpgrade& upgrade : m_Upgrades)
    {
        levelSum += upgrade.m_Level;
        if (upgrade.m_Level == 0 || upgrade.m_Technology == nullptr)
            continue;
        // Level 3 makes the factor 3, so an upgrade that adds 0.5 per level adds 1.5 in all.
        const CFixedPoint factor = ScaleSaturated(CFixedPoint(1), upgrade.m_Level, 1);
        for (const CSubUnitDefinition* delta : upgrade.m_Technology->GetUnitUpgrades())
        {
            if (delta->GetKey() != m_Type->GetKey())
                continue;
            // The change belongs to the technology and is shared by every sub-unit, so a copy is
            // scaled. It is copied afresh for each change because ScaleBy alters it in place.
            delta->CopyTo(scratch);
            scratch.ScaleBy(factor);
            m_Type->AddFrom(scratch);
        }
    }
    // Summed in 64 bits and limited here, so that large levels cannot overflow the int.
    m_UpgradeLevelSum = static_cast<int>(std::clamp<std::int64_t>(levelSum, INT32_MIN, INT32_MAX));
    RefreshTypeStatistics();
    // The limits only lower: with a maximum of 25 a strength of 30 becomes 25, while 20 stays 20.
    // A caller that passes true keeps both values as they are, as PostRead does to apply limits of
    // its own.
    if (!keepValues)
    {
        NoteSearchedChange();
        m_Strength = std::min(m_Strength, GetMaxStrength(false, false));
        m_Organisation = std::min(m_Organisation, GetMaxOrganisation(false, false));
        ForgetUnitsSettledOrganisation();
    }
    // Keeps the highest strength from falling below the present one; it is never lowered here,
    // even when the strength was just cut.
    m_Highest = std::max(m_Highest, m_Strength);
}

// Levels and values carry over for the technologies both types share. Those only the new type has
// start at 0, and those only the old one had are lost.
void CSubUnit::ChangeType(const CSubUnitDefinition& type)
{
    const std::vector<SSubUnitUpgrade> old = std::move(m_Upgrades);
    // A moved-from vector may hold anything, and SetDefinition appends, so it is emptied
    // explicitly.
    m_Upgrades.clear();
    SetDefinition(type);
    for (SSubUnitUpgrade& upgrade : m_Upgrades)
    {
        const auto same = std::find_if(old.begin(), old.end(), [&upgrade](const SSubUnitUpgrade& entry) {
            return entry.m_Technology == upgrade.m_Technology;
        });
        if (same != old.end())
        {
            upgrade.m_Level = same->m_Level;
            upgrade.m_Value = same->m_Value;
        }
    }
    // False because the new type may allow less strength or organisation than the sub-unit has.
    RecalculateStats(false);
}

void CSubUnit::SetName(const std::string& name)
{
    CCountry* country = GetOwnerCountry();
    // The old name is given back before it is overwritten, and the new one entered after, so
    // setting the same name again leaves it in use.
    if (country != nullptr)
        GetUnitServices().RemoveUsedUnitName(*country, GetName());
    CReferenceObject::SetName(name);
    if (country != nullptr)
        GetUnitServices().AddUsedUnitName(*country, name);
}

// Inside a unit the unit alone decides, its expeditionary owner before its owner; the sub-unit's
// own builder and owner count only while it has no unit. The reference points into the unit or
// this sub-unit and must not outlive it.
const CCountryTag& CSubUnit::GetOwnerCountryTag() const
{
    if (m_Unit != nullptr)
        return m_Unit->GetExpeditionaryOwner().IsValid() ? m_Unit->GetExpeditionaryOwner() : m_Unit->GetOwner();
    return m_Builder.IsValid() ? m_Builder : m_Owner;
}

CCountry* CSubUnit::GetOwnerCountry() const
{
    return GetOwnerCountryTag().GetCountry();
}

// The target is kept as an identity and looked up at each call, so no pointer to it is held
// between calls. An identity that belongs to something other than a sub-unit gives null.
CSubUnit* CSubUnit::GetCombatTarget() const
{
    if (m_CombatTarget.IsNull())
        return nullptr;
    return dynamic_cast<CSubUnit*>(CIdRegistry::GetInstance().FindById(m_CombatTarget));
}

// Keeps the identity instead of a pointer, so the record does not depend on the sinker staying
// alive and can be written to a save. Null clears it.
void CSubUnit::SetSunkBy(const CReferenceObject* sinker)
{
    m_SunkBy = sinker != nullptr ? sinker->GetId() : CID();
}

void CSubUnit::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(GetId());
    writer.WriteStringMember(TOKEN_name, GetName());
    if (m_Home != nullptr)
        writer.WriteInt(TOKEN_home, m_Home->GetProvinceID());
    // Has to come before the upgrades at the end: reading the type creates the entries, and
    // ReadUpgrade only fills entries that exist.
    writer.WriteStringMember(TOKEN_type, m_Type->GetKey());
    writer.WriteFixedPoint(m_Organisation, TOKEN_organisation);
    writer.WriteFixedPoint(m_Strength, TOKEN_strength);
    writer.WriteFixedPoint(m_Highest, TOKEN_highest);
    writer.WriteFixedPoint(m_Experience, TOKEN_experience);
    if (m_IsReserve)
        writer.WriteBool(TOKEN_is_reserve, true);
    if (m_Pride)
        writer.WriteBool(TOKEN_pride, true);
    if (m_Unit != nullptr && m_Unit->IsInCombat())
        writer.WriteFixedPoint(m_CurrentDistance, TOKEN_current_distance);
    // Hits a sub-unit took in the round its unit left the battle stay pending
    // until a later round applies them: a game taken up from its save goes
    // on with them.
    if (m_PendingStrengthLoss.GetRaw() != 0 || m_PendingOrganisationLoss.GetRaw() != 0)
    {
        writer.WriteMemberName(TOKEN_losses);
        writer.WriteToken(TOKEN_OPEN_BRACE);
        // Strength first, then organisation; ReadPendingLosses takes the two by position.
        writer.WriteToken(FigureToken(writer, m_PendingStrengthLoss));
        writer.WriteToken(TOKEN_SPACE);
        writer.WriteToken(FigureToken(writer, m_PendingOrganisationLoss));
        writer.WriteToken(TOKEN_CLOSE_BRACE);
        writer.WriteNewline();
    }
    WriteIntVector(writer, TOKEN_battle_modifiers, SubUnitRoundFigures(*this));
    if (m_Builder.IsValid())
        writer.WriteStringMember(TOKEN_builder, m_Builder.ToString());
    if (!m_SunkBy.IsNull())
    {
        writer.WriteMemberName(TOKEN_sunk_by);
        writer.WriteId(m_SunkBy);
    }
    for (const SSubUnitUpgrade& upgrade : m_Upgrades)
    {
        // The technology's own name is the key, which is how ReadMember recognises an upgrade.
        // Level 0 is written as well.
        writer.WriteMemberName(upgrade.m_Technology->GetToken());
        writer.WriteToken(TOKEN_OPEN_BRACE);
        writer.WriteToken(CToken(std::to_string(upgrade.m_Level), TOKEN_NUMBER));
        writer.WriteToken(TOKEN_SPACE);
        writer.WriteToken(FigureToken(writer, upgrade.m_Value));
        writer.WriteToken(TOKEN_CLOSE_BRACE);
        writer.WriteNewline();
    }
}

// Members may change what the unit has settled, so organisation and the reserve flag, which are
// read straight into their members, are followed by the same notice their setters give.
bool CSubUnit::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name:             SetName(reader.ReadString()); return true;
    case TOKEN_type:             ReadType(reader); return true;
    case TOKEN_home:             ReadHome(reader); return true;
    case TOKEN_strength:
        reader.ReadFixedPoint(m_Strength);
        // Set by strength and by highest alike; PostRead fills in full strength only when a block
        // named neither.
        m_StrengthRead = true;
        return true;
    case TOKEN_organisation:
        reader.ReadFixedPoint(m_Organisation);
        ForgetUnitsSettledOrganisation();
        return true;
    case TOKEN_experience:       reader.ReadFixedPoint(m_Experience); return true;
    case TOKEN_highest:
        reader.ReadFixedPoint(m_Highest);
        m_StrengthRead = true;
        return true;
    case TOKEN_current_distance: reader.ReadFixedPoint(m_CurrentDistance); return true;
    case TOKEN_losses:           ReadPendingLosses(reader); return true;
    case TOKEN_battle_modifiers:
    {
        std::vector<int> figures;
        ReadIntVector(reader, figures);
        TakeSubUnitRoundFigures(*this, figures);
        return true;
    }
    case TOKEN_historical_model: reader.ReadInt(m_HistoricalModel); return true;
    case TOKEN_builder:          m_Builder = CCountryTag::FromText(reader.ReadString()); return true;
    case TOKEN_is_reserve:
        reader.ReadBool(m_IsReserve);
        ForgetUnitsSettledOrganisation();
        return true;
    case TOKEN_pride:            reader.ReadBool(m_Pride); return true;
    case TOKEN_sunk_by:          reader.ReadId(m_SunkBy); return true;
    case TOKEN_id:
    {
        // Only read and compared here; the registration waits for PostRead. Another holder of the
        // same identity therefore came earlier.
        CReferenceObject::ReadMember(reader, token);
        // Two sub-units or units of one identity: the file is refused.
        const CReferenceObject* holder = CIdRegistry::GetInstance().FindById(GetId());
        if (!GetId().IsNull() && holder != nullptr && holder != this)
            reader.ReportMalformed();
        return true;
    }
    default:
        // Upgrade keys are technology names and not fixed tokens, so they are tried once no case
        // fits, and before the base class gets the key.
        if (ReadUpgrade(reader))
            return true;
        return CReferenceObject::ReadMember(reader, token);
    }
}

// An unknown name leaves the type as it was. If the block sets no other type, HasDefinition then
// fails and ReadSubUnit drops the sub-unit.
void CSubUnit::ReadType(CReader& reader)
{
    const std::string name = reader.ReadString();
    if (const CSubUnitDefinition* type = GetTypes().FindByName(name))
    {
        // A second type in one block replaces the first with its entries, so
        // that what is written reads back the same.
        m_Upgrades.clear();
        SetDefinition(*type);
    }
    else
        LOG(LOG_CATEGORY_ERROR) << "Unknown subunit '" << name << "' in " << reader.GetPath() << ":" << reader.GetLine()
                                << std::endl;
}

// Needs the map to be there already: without a map or without the province the value is reported
// as malformed and the home stays as it was.
void CSubUnit::ReadHome(CReader& reader)
{
    const int id = reader.ReadInt();
    CMap* map = CMap::GetInstance();
    CMapProvince* province = map != nullptr ? map->GetProvince(id) : nullptr;
    if (province == nullptr)
    {
        reader.ReportMalformed();
        return;
    }
    m_Home = province;
}

void CSubUnit::ReadPendingLosses(CReader& reader)
{
    const bool binary = reader.IsBinary();
    std::vector<CToken> values(2);
    // Both losses keep their values unless the block gives the two figures.
    if (!ReadValueBlock(reader, values, 2))
        return;
    m_PendingStrengthLoss = ReadFigure(values[0], binary);
    m_PendingOrganisationLoss = ReadFigure(values[1], binary);
}

// False means that the key is no technology and its value is still unread, so ReadMember may offer
// it to the base class. Every other outcome is true, even when nothing is stored.
bool CSubUnit::ReadUpgrade(CReader& reader)
{
    const CTechnology* technology = CTechnologyDataBase::GetInstance().GetTechnology(reader.GetKeyText());
    if (technology == nullptr)
        return false;
    const bool binary = reader.IsBinary();
    std::vector<CToken> values(2);
    if (!ReadValueBlock(reader, values, 2))
        return true;
    const auto entry = std::find_if(m_Upgrades.begin(), m_Upgrades.end(), [technology](const SSubUnitUpgrade& upgrade) {
        return upgrade.m_Technology == technology;
    });
    // The type has no such upgrade, or has not been read yet: the block is consumed and its values
    // dropped.
    if (entry == m_Upgrades.end())
        return true;
    // Held within the technology's range: with a maximum of 5, a level of 7 becomes 5 and -1
    // becomes 0.
    entry->m_Level = std::clamp(values[0].GetInt(), 0, technology->GetMaxLevel());
    entry->m_Value = ReadFigure(values[1], binary);
    return true;
}

// The owner's model of the number sets the levels it names; the technologies
// without the change flag still at 0 then take the owner's level. Nothing
// without such a model, and nothing in a saved game, whose levels are those
// the running game reached (upgraded since the model was applied).
void CSubUnit::ApplyHistoricalModel()
{
    if (m_HistoricalModel == -1 || GetCountryGameState().IsReadingSave())
        return;
    // Takes the sub-unit's own owner, not GetOwnerCountry, so neither an expeditionary owner nor a
    // builder changes whose models apply. The type's index comes from the database entry that the
    // key finds.
    const CCountry* owner = m_Owner.GetCountry();
    const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(m_Type->GetKey());
    const CHistoricalModelDataBase* models =
        owner != nullptr && type != nullptr ? owner->GetHistoricalModels(type->GetIndex()) : nullptr;
    const CHistoricalModel* model = models != nullptr ? models->GetModel(m_HistoricalModel) : nullptr;
    if (model == nullptr)
        return;
    // The model goes first because the loop below fills only levels still at 0; the other way
    // round, it would meet levels already taken from the owner. A level the model itself leaves at
    // 0 is filled too.
    model->ApplyToSubUnit(*this);
    for (SSubUnitUpgrade& upgrade : m_Upgrades)
        if (upgrade.m_Technology != nullptr && !upgrade.m_Technology->IsChange() && upgrade.m_Level == 0)
            upgrade.m_Level = owner->GetTechnologyStatus().GetLevel(*upgrade.m_Technology);
}

// The steps build on each other: the identity is settled, the model sets the levels, the figures
// are worked out from those levels, and only then can strength and organisation be held to their
// maximum.
void CSubUnit::PostRead()
{
    const CID read = GetId();
    if (!read.IsNull())
    {
        CUnit::RaiseCounter(read);
        RegisterId(read);
    }
    else
        // At the counter's end the null identity is filed under a fresh run-time one.
        RegisterId(CUnit::TakeNewId());
    ApplyHistoricalModel();
    // True keeps the values as read, since the limits below use different arguments from those
    // RecalculateStats would apply.
    RecalculateStats(true);
    if (m_HistoricalModel != -1)
    {
        // RecalculateStats has just raised the highest to the strength before its limit. Read
        // strength 30 with a maximum of 25 would leave 30 standing; starting from zero, the last
        // line makes it 25.
        m_Highest = CFixedPoint();
        m_Strength = std::min(m_Strength, GetMaxStrength(true, false));
        m_Organisation = std::min(m_Organisation, GetMaxOrganisation(true, false));
        ForgetUnitsSettledOrganisation();
        m_Highest = std::max(m_Highest, m_Strength);
    }
    else if (!m_StrengthRead)
    {
        // A block that names neither strength nor highest (a scenario's unit
        // file) holds a sub-unit at full strength, whatever its type's
        // maximum: the default strength must not stand as its highest, or
        // the unit would count as the broken remnant of a stronger one.
        m_Strength = std::min(m_Strength, GetMaxStrength(true, false));
        m_Highest = m_Strength;
    }
}

// The unit keeps the record of which air a ship carries, so the unit writes it; a ship without a
// unit writes the common members alone.
void CShip::WriteMembers(CWriter& writer) const
{
    CSubUnit::WriteMembers(writer);
    if (GetUnit() != nullptr)
        GetUnit()->WriteCarriedAir(*this, writer);
}

// Relies on ReadSubUnit having set the unit before the block is read.
bool CShip::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_air)
        return CSubUnit::ReadMember(reader, token);
    // A ship in no unit carries nothing: the block is passed over.
    if (GetUnit() != nullptr && reader.IsValueBlock())
        GetUnit()->ReadCarriedAir(*this, reader);
    else
        reader.SkipValue();
    return true;
}
