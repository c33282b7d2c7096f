#pragma once
// A country and a date: the countries whose fog of war a country has lifted,
// each until its date.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

class CCountryDate : public CPersistent
{
public:
    CCountryDate() = default;
    CCountryDate(const CCountryTag& tag, const COrvDate& date) : m_Tag(tag), m_Date(date) {}

    // id = "<tag>", date = "<date>".
    void WriteMembers(CWriter& writer) const override;
    // Letters that name no country leave the null tag; other keys are skipped silently.
    bool ReadMember(CReader& reader, int token) override;

    const CCountryTag& GetTag() const { return m_Tag; }
    const COrvDate& GetDate() const { return m_Date; }

private:
    CCountryTag m_Tag;
    COrvDate m_Date;
};
