#pragma once
// The orders that queue units: a unit of one or more brigades (also a
// licence built to another country's designs) and a unit of one brigade.
// The maker reserves every identity the construction will hand out: one for
// the construction, 2 x amount + 1 for the units and their deployments, and
// amount + 1 for each brigade; every machine checks the blocks again.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBrigadeConstructionDefinition;
class CCountry;
class CMilitaryConstruction;
class CReader;
class CSubUnitDefinition;
class CWriter;

// The brigades an order carries. They never enter the game state and record
// no name in use; a copy of the order copies them.
class CCarriedBrigades
{
public:
    CCarriedBrigades();
    CCarriedBrigades(const CCarriedBrigades& other);
    CCarriedBrigades& operator=(const CCarriedBrigades& other);
    ~CCarriedBrigades();

    // A new brigade of the type for the owner, under the first identity given.
    CBrigadeConstructionDefinition& Add(const CCountryTag& owner, const CID& id, const CSubUnitDefinition& type);
    // Whether the member's key names a sub-unit type; when it does, its block
    // is read as a brigade of that type and appended.
    bool ReadBrigade(CReader& reader, const CCountryTag& owner);
    // Each brigade as a member keyed by its type's name.
    void Write(CWriter& writer) const;
    void Clear();

    bool IsEmpty() const { return m_Brigades.empty(); }
    std::size_t GetCount() const { return m_Brigades.size(); }
    const std::vector<std::unique_ptr<CBrigadeConstructionDefinition>>& Get() const { return m_Brigades; }

private:
    std::vector<std::unique_ptr<CBrigadeConstructionDefinition>> m_Brigades;
};

class CConstructUnitCommand : public TCommand<CConstructUnitCommand, TOKEN_buildunit, false>
{
public:
    // The most units one order may queue.
    static constexpr std::int32_t MAX_AMOUNT = 1000;

    CConstructUnitCommand() = default;
    // Reserves the construction's identity, the unit block and one block per
    // type; each brigade takes the builder's current levels (the country's
    // own without a builder). An amount outside 1 to MAX_AMOUNT reserves
    // nothing and leaves the command invalid.
    CConstructUnitCommand(const std::vector<const CSubUnitDefinition*>& types, std::int32_t province,
                          std::int32_t amount, bool reserve, bool cgm, const CCountryTag& country,
                          const CCountryTag& builder, const CID& target);
    // The same order with no identities until an outbox posts it; is_cgm is false.
    CConstructUnitCommand(SIdsAtPost, const CCountryTag& country, const std::vector<const CSubUnitDefinition*>& types,
                          std::int32_t province, std::int32_t amount, bool reserve, const CCountryTag& builder,
                          const CID& target);

    // The base members, then country, province, id, target, buildunit,
    // amount, builder, is_reserve, is_cgm and the brigades.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The sender acts for the country, or is the host for a licence; the
    // blocks are his and free; the brigades of one kind, buildable, within
    // the unit limit, at no level above the builder's; a purchase of the
    // staged setup only in its deployment stage, for a country of the stage,
    // never under licence.
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    // Takes fresh blocks, in the constructor's order: the construction's,
    // the units' and each brigade's (none outside the bound).
    void ReserveIdsAtPost() override;
    // Queues the construction, names its brigades and takes their manpower.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CCountryTag& GetBuilder() const { return m_Builder; }
    const CID& GetConstructionId() const { return m_Construction; }
    const CID& GetFirstUnitId() const { return m_Id; }
    std::int32_t GetAmount() const { return m_Amount; }
    const CID& GetTarget() const { return m_Target; }
    const CCarriedBrigades& GetBrigades() const { return m_Brigades; }
    CCarriedBrigades& GetBrigades() { return m_Brigades; }
    void SetCgm(bool cgm) { m_IsCgm = cgm; }

private:
    auto ReservedIdsCheck() const
    {
        return [this](const CID& first, std::uint32_t count) { return AreReservedIdsValid(first, count); };
    }
    // The builder whose designs are built: another country for a licence.
    bool IsLicence() const;
    bool MaySend() const;
    // One brigade per type, each with the designer's current levels.
    void AddBrigades(const std::vector<const CSubUnitDefinition*>& types, bool reserve);
    bool AreBrigadesBuildable(const CCountry& country) const;

    CCountryTag m_Country;
    CCountryTag m_Builder;
    std::int32_t m_Province = -1;
    CID m_Construction;
    CID m_Id;
    CCarriedBrigades m_Brigades;
    std::int32_t m_Amount = 0;
    bool m_IsReserve = false;
    CID m_Target;
    bool m_IsCgm = false;
};

class CConstructSingleUnitCommand
    : public TCommand<CConstructSingleUnitCommand, TOKEN_construct_single_unit, false>
{
public:
    static constexpr std::int32_t MAX_AMOUNT = CConstructUnitCommand::MAX_AMOUNT;

    CConstructSingleUnitCommand() = default;
    // Reserves the construction's identity, the unit block and the brigade's
    // block, and names the brigade; the name enters the names in use when the
    // command runs. An amount outside the bound reserves nothing.
    CConstructSingleUnitCommand(const CSubUnitDefinition& type, std::int32_t province, std::int32_t amount,
                                const std::vector<int>& model, bool cgm, const CCountryTag& country,
                                const CID& target);

    // The base members, then country, province, id, target, buildunit,
    // amount, the brigade and is_cgm.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // As the unit order's, for its one brigade.
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetConstructionId() const { return m_Construction; }
    const CID& GetFirstUnitId() const { return m_Id; }
    std::int32_t GetAmount() const { return m_Amount; }
    const CCarriedBrigades& GetBrigade() const { return m_Brigade; }
    CCarriedBrigades& GetBrigade() { return m_Brigade; }
    void SetCgm(bool cgm) { m_IsCgm = cgm; }

private:
    auto ReservedIdsCheck() const
    {
        return [this](const CID& first, std::uint32_t count) { return AreReservedIdsValid(first, count); };
    }

    CCountryTag m_Country;
    std::int32_t m_Province = -1;
    CID m_Construction;
    CID m_Id;
    // Exactly one brigade when sound.
    CCarriedBrigades m_Brigade;
    std::int32_t m_Amount = 0;
    CID m_Target;
    bool m_IsCgm = false;
};

// The level of each component of the type that the builder may build now:
// its technology's levels; a country in exile building its own designs takes
// the higher of its own and its faction's first member's.
std::vector<int> GetBuildableModel(const CCountry& builder, const CSubUnitDefinition& type, bool ownDesigns);
