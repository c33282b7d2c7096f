#pragma once
// Hands a province to a country as its owner and controller. No code makes it
// with data; it arrives only through the registry.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>

class CProvince;

class CConquerProvinceCommand : public TCommand<CConquerProvinceCommand, TOKEN_conquercommand, false>
{
public:
    CConquerProvinceCommand() = default;
    CConquerProvinceCommand(std::int32_t province, const CCountryTag& owner);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Only the host hands provinces out: no player may take another's land
    // by his own word. The owner must be a real country other than the
    // rebels, who never own, and the province a land province in play.
    bool IsValid() const override;
    void Execute() override;

private:
    // The province of the id when it is a land province in play; null otherwise.
    CProvince* FindProvince() const;

    std::int32_t m_Province = 0;
    CCountryTag m_Owner;
};
