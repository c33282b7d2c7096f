#pragma once
// Small key/value records that live in lists inside larger objects and are
// saved with them: the AI's per-country scores and war targets, per-province
// and per-object numbers, named scores, and country-and-date pairs. The owner
// writes each record as a nested block and reads it back with Read.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

class CDecision;

// What the records ask of the decision definitions: the decision of a name
// and the name of a decision. The decision database installs one; without it
// every name finds no decision.
class CDecisionLookup
{
public:
    virtual ~CDecisionLookup() = default;
    // Null when no decision has the name.
    virtual const CDecision* FindDecision(std::string_view name) const = 0;
    virtual std::string GetDecisionName(const CDecision& decision) const = 0;

    // Installed by the decision database (not owned); null removes it.
    static void SetInstance(const CDecisionLookup* lookup);
    static const CDecisionLookup* GetInstance();
};

class CCountryValue : public CPersistent
{
public:
    CCountryValue() = default;
    CCountryValue(const CCountryTag& country, std::int32_t value) : m_Country(country), m_Value(value) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CCountryTag m_Country;
    std::int32_t m_Value = 0;
};

class CCountryWarTargetValue : public CPersistent
{
public:
    CCountryWarTargetValue() = default;

    // id, value, decision only when there is one, limited only when set, date.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CCountryTag m_Country;
    float m_Value = 0.0f;
    bool m_Limited = false;
    const CDecision* m_Decision = nullptr;  // not owned
    COrvDate m_Date = DEFAULT_DATE;
};

class CCountryDate : public CPersistent
{
public:
    CCountryDate() = default;
    CCountryDate(const CCountryTag& country, const COrvDate& date) : m_Country(country), m_Date(date) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CCountryTag m_Country;
    COrvDate m_Date = DEFAULT_DATE;
};

class CIDValue : public CPersistent
{
public:
    CIDValue(const CID& id, CFixedPoint value) : m_Id(id), m_Value(value) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CID m_Id;
    CFixedPoint m_Value;
};

class CProvinceValue : public CPersistent
{
public:
    CProvinceValue() = default;
    CProvinceValue(std::int32_t province, std::int32_t value) : m_Province(province), m_Value(value) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    std::int32_t m_Province = 0;
    std::int32_t m_Value = 0;
};

class CProvinceFloat : public CPersistent
{
public:
    CProvinceFloat(std::int32_t province, float value) : m_Province(province), m_Value(value) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    std::int32_t m_Province;
    float m_Value;
};

class CStringIntInt : public CPersistent
{
public:
    CStringIntInt() = default;
    CStringIntInt(std::int32_t number, std::string name, std::int32_t value)
        : m_Number(number), m_Name(std::move(name)), m_Value(value)
    {
    }

    // key, then id, then value.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    std::int32_t m_Number = 0;
    std::string m_Name;
    std::int32_t m_Value = 0;
};
