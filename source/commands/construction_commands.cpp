// The construction commands.

#include "commands/construction_commands.h"

#include "commands/command_members.h"
#include "commands/convoy_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/construction.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
// A "%i" integer member: text that is no whole 32-bit number is reported as
// malformed and reads as the fallback.
std::int32_t ConstructionReadSigned(CReader& reader, std::int32_t fallback)
{
    // The caller picks the fallback so that a malformed number leads to a command that IsValid
    // refuses.
    int value = 0;
    return reader.ReadInt(value) ? value : fallback;
}
} // namespace

CConstructBuildingCommand::CConstructBuildingCommand(const CCountryTag& country, const CBuilding* building,
                                                     std::int32_t province, std::int32_t amount)
    : m_Building(building), m_Province(province), m_Amount(amount), m_Country(country)
{
    // A size of 0 marks an amount out of range. The identity then stays at its default and nothing
    // is reserved.
    if (const std::uint32_t size = GetBlockSize(amount))
        m_Id = ReserveIds(size);
}

// The SIdsAtPost argument only selects this overload. The identity stays at its default until
// ReserveIdsAtPost runs, so an order that is never posted uses up no identities.
CConstructBuildingCommand::CConstructBuildingCommand(SIdsAtPost, const CCountryTag& country,
                                                     const CBuilding* building, std::int32_t province,
                                                     std::int32_t amount)
    : m_Building(building), m_Province(province), m_Amount(amount), m_Country(country)
{
}

void CConstructBuildingCommand::ReserveIdsAtPost()
{
    const std::uint32_t size = GetBlockSize(m_Amount);
    // The old identity is always replaced, so a command whose amount is out of range carries no
    // earlier block along.
    m_Id = size != 0 ? ReserveIds(size) : CID();
}

std::uint32_t CConstructBuildingCommand::GetBlockSize(std::int32_t amount)
{
    // The range is tested before the cast, because a negative amount would turn into a huge
    // unsigned number. An amount of 1 gives 4 identities, and 1000 gives 3001.
    if (amount < 1 || amount > MAX_AMOUNT)
        return 0;
    return 3 * static_cast<std::uint32_t>(amount) + 1;
}

void CConstructBuildingCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    // A missing building is written as index 0, which IsValid refuses on the receiving side.
    writer.WriteInt(TOKEN_building, m_Building != nullptr ? m_Building->GetIndex() : 0);
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_amount, m_Amount);
    writer.WriteInt(TOKEN_province, m_Province);
}

bool CConstructBuildingCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_building: ReadBuilding(reader); return true;
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_amount: m_Amount = ConstructionReadSigned(reader, 0); return true;
    // The fallback is -1 because 0 has a meaning of its own here, an order without a province.
    // IsValid refuses negative provinces, so malformed text cannot pass as such an order.
    case TOKEN_province: m_Province = ConstructionReadSigned(reader, -1); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CConstructBuildingCommand::ReadBuilding(CReader& reader)
{
    int index = 0;
    m_Building = reader.ReadInt(index) ? CBuildingDataBase::GetInstance().GetAt(index) : nullptr;
}

bool CConstructBuildingCommand::IsValid() const
{
    // The block size is worked out from the amount and is not sent, so the identities are checked
    // against exactly the amount that was read.
    const std::uint32_t size = GetBlockSize(m_Amount);
    // Index 0 is the null building, which nobody builds.
    if (m_Building == nullptr || m_Building->GetIndex() <= 0 || size == 0 || m_Province < 0 ||
        !IsCommandedCountry(*this, m_Country) || !AreReservedIdsValid(m_Id, size))
        return false;
    if (m_Province == 0)
        return true;
    const CProvince* province = CCurrentGameState::Get().GetProvince(m_Province);
    // GetCountry can be dereferenced here because IsCommandedCountry has already found the country
    // to exist.
    return province != nullptr && m_Country.GetCountry()->IsBuildingAllowed(*m_Building, *province);
}

void CConstructBuildingCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Building == nullptr || GetBlockSize(m_Amount) == 0)
        return;
    // Province 0 skips the lookup, so a null pointer alone does not mean failure. Only a non-zero
    // number without a province ends the order.
    CProvince* province = m_Province != 0 ? CCurrentGameState::Get().GetProvince(m_Province) : nullptr;
    if (m_Province != 0 && province == nullptr)
        return;

    std::int64_t level = 0;
    CConstruction* queued = nullptr;
    if (province != nullptr)
    {
        // The size is held in thousandths and the division drops the fraction, so a raw 2750
        // counts as level 2. A province without the building starts from 0.
        if (const CProvinceBuilding* built = province->GetBuilding(m_Building->GetIndex()))
            level = built->GetCurrentSize().GetRaw() / 1000;
        // The loop adds up the levels waiting in every matching construction and remembers the
        // last match as the one to enlarge. An order without a province skips this and always
        // makes a new entry.
        for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
        {
            const auto* building = dynamic_cast<const CBuildingConstruction*>(construction.get());
            if (building != nullptr && building->GetLocation() == province && building->GetBuilding() == m_Building)
            {
                level += std::max(construction->GetSize(), 0);
                queued = construction.get();
            }
        }
    }

    if (queued != nullptr)
    {
        // Example: 2 levels built, 3 queued, highest level 10, order for 8. The level is 5, and 5
        // + 8 exceeds 10, so only 5 are added and the queued size becomes 8. At or above the
        // highest level nothing is added. The reserved identities stay unused on this path.
        std::int64_t added = m_Amount;
        const std::int64_t most = m_Building->GetMaxLevel();
        if (level + added > most)
            added = std::max<std::int64_t>(most - level, 0);
        queued->SetSize(static_cast<int>(std::min<std::int64_t>(queued->GetSize() + added, std::numeric_limits<int>::max())));
    }
    else
    {
        auto made = std::make_unique<CBuildingConstruction>(*m_Building);
        made->RegisterId(m_Id);
        made->SetCountry(m_Country);
        made->SetSize(m_Amount);
        // The move hands the construction to the country and leaves the local pointer empty, so
        // later steps use the returned reference. The size is set first, so the cost is calculated
        // with it in place.
        queued = &country->AddConstruction(std::move(made));
        queued->RecalculateCost();
    }
    if (province != nullptr)
    {
        queued->SetLocation(province);
        queued->Refresh();
    }
    // The recount comes last, when the size and place of the entry are settled.
    country->RecountProductionNeed();
}
