#pragma once
// The commands that put new items into a country's production queue. The
// maker reserves every identity the construction will hand out, so that all
// machines number its items alike; every machine checks the block again.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <cstdint>

class CBuilding;

class CConstructBuildingCommand : public TCommand<CConstructBuildingCommand, TOKEN_constructbuilding, false>
{
public:
    // The most levels one order may queue.
    static constexpr std::int32_t MAX_AMOUNT = 1000;

    CConstructBuildingCommand() = default;
    // Reserves 3 x amount + 1 identities; an amount outside 1 to MAX_AMOUNT
    // reserves none and leaves the command invalid.
    CConstructBuildingCommand(const CCountryTag& country, const CBuilding* building, std::int32_t province,
                              std::int32_t amount);
    // The same order with no identities until an outbox posts it.
    CConstructBuildingCommand(SIdsAtPost, const CCountryTag& country, const CBuilding* building,
                              std::int32_t province, std::int32_t amount);

    // The base members, then country, building (its index), id, amount and
    // province.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A building of the database; province 0, or one where the country may
    // build it; the sender acts for the country; the block is his and free.
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    // Takes a fresh block of 3 x amount + 1 (none outside the bound).
    void ReserveIdsAtPost() override;
    // Adds to the queued construction of the building in the province (up to
    // the building's highest level), or queues a new one.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CBuilding* GetBuilding() const { return m_Building; }
    std::int32_t GetProvince() const { return m_Province; }
    const CID& GetFirstId() const { return m_Id; }
    std::int32_t GetAmount() const { return m_Amount; }

    // The identities one order of the amount reserves; 0 outside the bound.
    static std::uint32_t GetBlockSize(std::int32_t amount);

private:
    void ReadBuilding(CReader& reader);

    const CBuilding* m_Building = nullptr;
    std::int32_t m_Province = -1;
    CID m_Id;
    std::int32_t m_Amount = 0;
    CCountryTag m_Country;
};
