#pragma once
// The command that makes an empty army, navy or air unit of a country at
// once, in a province, optionally at a naval or air base. The military
// computer opponent sends it; a client-only one runs on every machine but
// the host.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <cstdint>

class CProvince;

class CCreateUnitCommand : public TCommand<CCreateUnitCommand, TOKEN_create_unit, false>
{
public:
    enum EUnitKind : std::int32_t
    {
        KIND_ARMY = 0,
        KIND_NAVY = 1,
        KIND_AIR = 2
    };

    CCreateUnitCommand() = default;
    // Reserves the one identity the unit takes.
    CCreateUnitCommand(const CCountryTag& country, std::int32_t province, std::int32_t type, std::int32_t base,
                       bool allowedEmpty);
    // Reserves nothing: the outbox that posts it gives the token's identity
    // (the AI's units made in its parallel pass).
    CCreateUnitCommand(const CCountryTag& country, std::int32_t province, std::int32_t type, std::int32_t base,
                       std::uint32_t idToken);

    std::uint32_t GetIdToken() const override { return m_IdToken; }
    CID ReserveTokenId() override;
    void TakeTokenId(const CID& id) override { m_Id = id; }

    // The base members, then country, province, id, type, client_only (when
    // set), base and is_allowed_empty (when set).
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A kind of unit, a province where that kind may stand, no base or a
    // base of that kind; the sender acts for the country, the identity is his
    // and free; client_only only from the host.
    bool IsValid() const override;
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetUnitId() const { return m_Id; }
    std::int32_t GetUnitType() const { return m_Type; }
    std::int32_t GetProvince() const { return m_Province; }
    std::int32_t GetBase() const { return m_Base; }
    bool IsClientOnly() const { return m_ClientOnly; }
    bool IsAllowedEmpty() const { return m_AllowedEmpty; }
    // Sets the client-only flag as a text would (for tests and the host's
    // own posts).
    void SetClientOnly(bool clientOnly) { m_ClientOnly = clientOnly; }

    // Whether a unit of the kind may be made in the province, based in the
    // base province (null for none): what the command checks of them.
    static bool MayBeMadeIn(std::int32_t type, const CProvince& province, const CProvince* base);

private:
    static bool MayStandIn(std::int32_t type, const CProvince& province);
    static bool HasBaseIn(std::int32_t type, const CProvince& province);

    CCountryTag m_Country;
    std::int32_t m_Province = -1;
    std::int32_t m_Base = -1;
    CID m_Id;
    std::int32_t m_Type = KIND_ARMY;
    bool m_ClientOnly = false;
    bool m_AllowedEmpty = false;
    std::uint32_t m_IdToken = 0;
};
