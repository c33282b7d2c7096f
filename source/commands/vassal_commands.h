#pragma once
// The commands that release a new vassal from an overlord's provinces,
// return a government in exile to the provinces it still owns, and rename
// a province.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>
#include <string>

// The pattern of the two: the base keys, then from = "TAG" and to = "TAG".
template <class TDerived, int TOKEN>
class TFromToCommand : public TCommand<TDerived, TOKEN, false>
{
public:
    TFromToCommand() = default;
    TFromToCommand(const CCountryTag& from, const CCountryTag& to) : m_From(from), m_To(to) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    const CCountryTag& GetFrom() const { return m_From; }
    const CCountryTag& GetTo() const { return m_To; }

private:
    CCountryTag m_From;
    CCountryTag m_To;
};

// From is the new vassal, to the overlord that releases it.
class CCreateVassalCommand : public TFromToCommand<CCreateVassalCommand, TOKEN_createvassal>
{
public:
    using TFromToCommand::TFromToCommand;
    // Sent for the overlord; the vassal among its possible puppets.
    bool IsValid() const override;
    int GetControllingCountry() const override { return GetTo().GetIndex(); }
    void Execute() override;
};

// From is the government in exile, to the liberator.
class CLiberateCountryCommand : public TFromToCommand<CLiberateCountryCommand, TOKEN_liberate_country>
{
public:
    using TFromToCommand::TFromToCommand;
    // Sent for the liberator; the exile among its possible liberations.
    bool IsValid() const override;
    int GetControllingCountry() const override { return GetTo().GetIndex(); }
    void Execute() override;
};

class CChangeProvinceNameCommand : public TCommand<CChangeProvinceNameCommand, TOKEN_change_province_name, false>
{
public:
    static constexpr std::size_t MAX_NAME_LENGTH = 255;

    CChangeProvinceNameCommand() = default;
    // The name is kept without escape bytes.
    CChangeProvinceNameCommand(std::int32_t province, const std::string& name);

    // The base keys, then name and location.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // From the host or the machine that controls the owner; a province in
    // the game and a name of at most 255 bytes.
    bool IsValid() const override;
    void Execute() override;

    // The text without its escape bytes (colour codes and control bytes).
    static std::string StripEscapes(const std::string& text);

private:
    std::string m_Name;
    std::int32_t m_Province = 0;
};
