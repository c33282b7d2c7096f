#pragma once
// Hands a province to a country as its owner and controller. No code makes it
// with data; it arrives only through the registry.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>

class CConquerProvinceCommand : public TCommand<CConquerProvinceCommand, TOKEN_conquercommand, false>
{
public:
    CConquerProvinceCommand() = default;
    CConquerProvinceCommand(std::int32_t province, const CCountryTag& owner);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A real owner, and provinces that can change owner, which they cannot yet.
    bool IsValid() const override;
    void Execute() override;

private:
    std::int32_t m_Province = 0;
    CCountryTag m_Owner;
};
