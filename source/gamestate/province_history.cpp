// Province history: the reader of province files and the entries' apply,
// undo and written forms.

#include "gamestate/province_history.h"

#include "map/building.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/rebel_type.h"
#include "map/terrain.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"

#include <algorithm>

namespace
{
// The letters XXX stand for no country.
CCountryTag ReadTag(CReader& reader, std::string& text)
{
    // The letters go back to the caller as well, because an invalid tag alone does not tell XXX
    // from an unknown country.
    text = reader.ReadString();
    if (text == "XXX")
        return CCountryTag();
    return CCountryTag::FromText(text);
}

// Guards manpower, leadership and revolt risk: a value of -2 is set as 0. Points are set without
// it.
CFixedPoint NotNegative(CFixedPoint value)
{
    return value.GetRaw() < 0 ? CFixedPoint() : value;
}
} // namespace

// Tries the key as a fixed token, then as a good, then as a building's name, and reports it if
// none fits. Each recognised key gives at most one entry, filed under the date.
void CProvinceHistory::ReadEntry(const COrvDate& date, CReader& reader, int token)
{
    CProvince& province = *m_Province;
    const auto unknownTag = [&](const std::string& text, const char* before, const char* after) {
        LOG(LOG_CATEGORY_ERROR) << before << text << after << province.GetName() << std::endl;
    };
    std::string text;
    switch (token)
    {
    case TOKEN_owner:
    {
        const CCountryTag tag = ReadTag(reader, text);
        // Only the message depends on this test: XXX passes silently as "no country", and an
        // unknown tag is logged but its entry is still added.
        if (!tag.IsValid() && text != "XXX")
            unknownTag(text, "Unknown countrytag for ", " owner-change in ");
        AddDated(std::make_unique<COwnerChange>(province, tag), date);
        return;
    }
    case TOKEN_controller:
    {
        const CCountryTag tag = ReadTag(reader, text);
        if (!tag.IsValid() && text != "XXX")
            unknownTag(text, "Unknown countrytag ", " for control-change in ");
        AddDated(std::make_unique<CControllerChange>(province, tag), date);
        return;
    }
    case TOKEN_add_core:
    case TOKEN_remove_core:
    {
        const CCountryTag tag = ReadTag(reader, text);
        const bool add = token == TOKEN_add_core;
        // XXX is reported here too, since a core has to belong to some country.
        if (!tag.IsValid())
            unknownTag(text, "Unknown countrytag ", add ? " for add-core in " : " for remove-core in ");
        if (add)
            AddDated(std::make_unique<CAddCoreChange>(province, tag), date);
        else
            AddDated(std::make_unique<CRemoveCoreChange>(province, tag), date);
        return;
    }
    case TOKEN_manpower:
    case TOKEN_leadership:
    case TOKEN_revolt_risk:
    case TOKEN_points:
        // The token goes into the entry and later selects which of the four values it reads, sets
        // and is written under.
        AddDated(std::make_unique<CProvinceValueChange>(province, token, reader.ReadFixedPoint()), date);
        return;
    case TOKEN_terrain:
    {
        text = reader.ReadString();
        const CMap* map = CMap::GetInstance();
        CTerrain* terrain = map != nullptr ? map->FindTerrainByName(text) : nullptr;
        // Without a map no terrain can be found, so this also covers that case. The name has been
        // read already, so there is no value left to skip.
        if (terrain == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Unknown terrain " << text << " in " << reader.GetPath() << " line "
                                    << reader.GetLine() << ", skipped" << std::endl;
            return;
        }
        AddDated(std::make_unique<CTerrainChange>(province, *terrain), date);
        return;
    }
    case TOKEN_strategic_resource:
    {
        CStrategicResource* resource = CStrategicResourceDataBase::GetInstance().FindByName(reader.ReadString());
        // A name that is not found gives the null resource instead of dropping the entry, so
        // applying it still replaces the resource the province had.
        AddDated(std::make_unique<CStrategicResourceChange>(
                     province, resource != nullptr ? *resource : CNullStrategicResource::GetInstance()),
                 date);
        return;
    }
    case TOKEN_revolt:
    {
        // The block is read before the entry is handed over, because the move leaves this pointer
        // empty.
        auto revolt = std::make_unique<CRevoltChange>(province);
        reader.ReadBlock(*revolt);
        AddDated(std::move(revolt), date);
        return;
    }
    default: break;
    }
    const int goods = GetGoodsOfHistoryKey(token);
    if (goods >= 0)
    {
        AddDated(std::make_unique<CProvinceDataChange>(province, goods, reader.ReadFixedPoint()), date);
        return;
    }
    // Buildings are known by their names in the data base and not by a token here, so the key's
    // own text is looked up.
    const std::string key(reader.GetKeyText());
    if (CBuilding* building = CBuildingDataBase::GetInstance().FindByName(key))
    {
        AddDated(std::make_unique<CBuildingChange>(province, *building, reader.ReadFixedPoint()), date);
        return;
    }
    LOG(LOG_CATEGORY_ERROR) << "Unknown History Command ==>'" << key << "'<==  for province: " << reader.GetPath()
                            << " line: " << reader.GetLine() << std::endl;
    // Passes over the unknown key's value, so that it is not taken for the next key.
    reader.SkipValue();
}

// A fallback: the concrete province entries each answer with their own key.
int CProvinceHistoryEntry::GetType() const
{
    return TOKEN_province;
}

void CProvinceTagEntry::WriteMembers(CWriter& writer) const
{
    // The virtual type supplies the key, so this one writer serves the owner, controller and both
    // core entries.
    writer.WriteStringMember(GetType(), m_Tag.GetLetters());
}

int COwnerChange::GetType() const
{
    return TOKEN_owner;
}

// The controller is remembered too: an owner change also moves control.
void COwnerChange::Execute(bool forward)
{
    CProvince& province = Province();
    if (forward)
    {
        // Both old values are taken before either change. With owner A and controller B, an entry
        // for C makes both C, and the undo gives back A and B separately.
        m_OldOwner = province.GetOwner();
        m_OldController = province.GetController();
        province.ChangeOwner(GetTag());
        province.ChangeController(GetTag());
        return;
    }
    province.ChangeOwner(m_OldOwner);
    province.ChangeController(m_OldController);
}

int CControllerChange::GetType() const
{
    return TOKEN_controller;
}

void CControllerChange::Execute(bool forward)
{
    CProvince& province = Province();
    if (!forward)
    {
        province.ChangeController(m_OldController);
        return;
    }
    // A missing owner is only logged and control still changes. Order matters between the entries:
    // an owner change applied after this one overwrites the controller set here.
    if (!province.GetOwner().IsValid() && GetTag().IsValid())
        LOG(LOG_CATEGORY_ERROR) << province.GetProvinceID() << "-" << province.GetName() << " has no owner set when "
                                << GetTag().ToString() << " is set as controller. " << std::endl;
    m_OldController = province.GetController();
    province.ChangeController(GetTag());
}

int CAddCoreChange::GetType() const
{
    return TOKEN_add_core;
}

void CAddCoreChange::Execute(bool forward)
{
    CProvince& province = Province();
    if (forward)
    {
        // Worked out anew at each apply. For an invalid tag it is false, so neither direction
        // touches the cores.
        m_Changed = GetTag().IsValid() && !province.HasCore(GetTag());
        if (m_Changed)
            province.AddCore(GetTag());
    }
    else if (m_Changed)
    {
        province.RemoveCore(GetTag());
    }
}

int CRemoveCoreChange::GetType() const
{
    return TOKEN_remove_core;
}

void CRemoveCoreChange::Execute(bool forward)
{
    CProvince& province = Province();
    // The result tells whether a core was really removed; without it the undo could add a core
    // that the province never had.
    if (forward)
        m_Changed = province.RemoveCore(GetTag());
    else if (m_Changed)
        province.AddCore(GetTag());
}

CFixedPoint CProvinceValueChange::Get() const
{
    switch (m_Type)
    {
    case TOKEN_manpower:    return Province().GetBaseManpower();
    case TOKEN_leadership:  return Province().GetBaseLeadership();
    case TOKEN_revolt_risk: return Province().GetBaseRevoltRisk();
    // Points are whole numbers and are scaled to thousandths here: 5 points become the raw value
    // 5000, which Set divides back to 5.
    default:                return CFixedPoint::FromRaw(Province().GetVictoryPoints() * 1000);
    }
}

void CProvinceValueChange::Set(CFixedPoint value)
{
    switch (m_Type)
    {
    case TOKEN_manpower:    Province().SetManpower(NotNegative(value), false); return;
    case TOKEN_leadership:  Province().SetLeadership(NotNegative(value), false); return;
    case TOKEN_revolt_risk: Province().SetRevoltRisk(NotNegative(value), false); return;
    // The division drops the fraction: 2.7 has the raw value 2700 and sets 2 points.
    default:                Province().SetVictoryPoints(value.GetRaw() / 1000); return;
    }
}

// The remembered value keeps its thousandths, so the undo gives back
// exactly the value the apply replaced.
void CProvinceValueChange::Execute(bool forward)
{
    // Entries on the same value must be undone in reverse order. If manpower goes from 5 to 8 and
    // then to 3, undoing the later entry first gives 8 and then 5; the other way round it would
    // end at 8.
    if (forward)
    {
        m_Old = Get();
        Set(m_Value);
    }
    else
    {
        Set(m_Old);
    }
}

void CProvinceValueChange::WriteMembers(CWriter& writer) const
{
    // Writes the value as it was read, not as it was set: -2 manpower applies as 0 but is still
    // written as -2.
    writer.WriteFixedPoint(m_Value, m_Type);
}

int CTerrainChange::GetType() const
{
    return TOKEN_terrain;
}

void CTerrainChange::Execute(bool forward)
{
    // The terrain is kept in the province's template, so for a province without one both
    // directions do nothing.
    CProvinceTemplate* provinceTemplate = Province().GetTemplate();
    if (provinceTemplate == nullptr)
        return;
    if (forward)
    {
        m_Old = provinceTemplate->GetTerrain();
        provinceTemplate->SetTerrain(m_Terrain);
    }
    else
    {
        provinceTemplate->SetTerrain(m_Old);
    }
}

void CTerrainChange::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_terrain, m_Terrain->GetKey());
}

int CStrategicResourceChange::GetType() const
{
    return TOKEN_strategic_resource;
}

void CStrategicResourceChange::Execute(bool forward)
{
    if (forward)
    {
        // Keeps the address and not a copy, so the resource object has to outlive the entry. The
        // pointer is null until the first apply, and an undo before that changes nothing.
        m_Old = &Province().GetStrategicResource();
        Province().SetStrategicResource(*m_Resource);
    }
    else if (m_Old != nullptr)
    {
        Province().SetStrategicResource(*m_Old);
    }
}

bool CStrategicResourceChange::HasMembers() const
{
    return m_Resource->IsValid();
}

void CStrategicResourceChange::WriteMembers(CWriter& writer) const
{
    // Tested here as well, so that a direct call writes nothing for a resource that is not valid.
    if (HasMembers())
        writer.WriteStringMember(TOKEN_strategic_resource, m_Resource->GetTag());
}

int CProvinceDataChange::GetType() const
{
    // The reverse of the look-up in ReadEntry, so the entry is written under a key that the reader
    // turns back into the same good.
    return GetHistoryKeyOfGoods(m_Goods);
}

void CProvinceDataChange::Execute(bool forward)
{
    CGoodsPool& maximum = Province().GetMaxProduction();
    CGoodsPool& current = Province().GetCurrentProduction();
    if (forward)
    {
        // The two can differ beforehand and are remembered apart. With maximum 10 and current 6,
        // an entry of 4 sets both to 4, and the undo restores 10 and 6.
        m_OldMaximum = maximum.Get(m_Goods);
        m_OldCurrent = current.Get(m_Goods);
        maximum.Set(m_Goods, m_Value);
        current.Set(m_Goods, m_Value);
    }
    else
    {
        maximum.Set(m_Goods, m_OldMaximum);
        current.Set(m_Goods, m_OldCurrent);
    }
}

void CProvinceDataChange::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPoint(m_Value, GetType());
}

int CBuildingChange::GetType() const
{
    // One type for all buildings; the written key is the building's own, since the reader finds it
    // by that name.
    return TOKEN_building;
}

void CBuildingChange::Execute(bool forward)
{
    // A province without this building is left alone in both directions.
    CProvinceBuilding* building = Province().GetBuilding(m_Building->GetIndex());
    if (building == nullptr)
        return;
    if (forward)
    {
        m_OldSize = building->GetSize();
        m_OldCurrentSize = building->GetCurrentSize();
        Province().SetBuildingLevel(*m_Building, m_Level, false);
    }
    else
    {
        // The current size comes first: a building of size 5 with current size 3 is restored by
        // (3, 5). The sizes are set on the building itself, so the province's maximum
        // infrastructure is brought up to date in a separate step afterwards.
        building->SetSizes(m_OldCurrentSize, m_OldSize);
        Province().UpdateMaxInfrastructure(*building);
    }
}

void CBuildingChange::WriteMembers(CWriter& writer) const
{
    writer.WriteFixedPointMember(m_Level, m_Building->GetKey());
}

int CRevoltChange::GetType() const
{
    return TOKEN_revolt;
}

bool CRevoltChange::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_type:
        reader.ReadString(m_RebelType);
        // Both the name and the type found are kept. An unknown name leaves the type null for the
        // apply, but its text is still written back.
        m_Type = CRebelTypeDataBase::GetInstance().Find(m_RebelType);
        if (m_Type == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Unknown rebel type '" << m_RebelType << "' in the history of "
                                    << Province().GetName() << " in file " << reader.GetPath() << " near line "
                                    << reader.GetLine() << std::endl;
        return true;
    case TOKEN_name:   reader.ReadString(m_Name); return true;
    case TOKEN_leader: reader.ReadString(m_Leader); return true;
    case TOKEN_size:   reader.ReadInt(m_Size); return true;
    // Unknown members are passed over without a message and count as handled.
    default:           reader.SkipValue(); return true;
    }
}

void CRevoltChange::Execute(bool forward)
{
    CProvince& province = Province();
    if (forward)
    {
        m_OldType = province.GetInitialRebelType();
        m_OldSize = province.GetInitialRebelStrength();
        province.SetInitialRebels(m_Type, m_Size);
    }
    else
        province.SetInitialRebels(m_OldType, m_OldSize);
}

void CRevoltChange::WriteMembers(CWriter& writer) const
{
    // A revolt whose type was never read is not written, even if it has a name, leader or size.
    if (!HasMembers())
        return;
    writer.WriteMemberName(TOKEN_revolt);
    writer.BeginBlock();
    writer.WriteStringMember(TOKEN_type, m_RebelType);
    // The name and leader are only carried from reading to writing; applying the entry uses the
    // type and size alone.
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteStringMember(TOKEN_leader, m_Leader);
    writer.WriteInt(TOKEN_size, m_Size);
    writer.EndBlock();
}
