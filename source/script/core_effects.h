#pragma once
// The effects that tie countries to provinces: "add_core" and "remove_core"
// give or take a national core, "capital" moves the capital, and a rebel
// type's name raises rebels of that type in the scope's province.

#include "persistence/country_tag.h"
#include "script/effect_values.h"

#include <cstdint>

class CRebelType;

// The value of "add_core" and "remove_core": a province id (the scope's
// country there), a tag (that country in the scope's province), "this" or
// "from".
class CCoreTarget
{
public:
    void Read(const CToken& token);

    // The province and the country of the effect in the scope; a province
    // outside the map or a country of index 0 is no target (false).
    bool Find(const CEventScope& scope, bool isThis, bool isFrom, CProvince*& province, CCountryTag& country) const;

    const CCountryTag& GetCountry() const { return m_Country; }
    std::int32_t GetProvince() const { return m_Province; }

private:
    CCountryTag m_Country;
    std::int32_t m_Province = 0;
};

class CAddCoreEffect final : public CEffect
{
public:
    void ReadValue(CToken token) override;
    // "NEW_CORE_EFFECT" naming the merged provinces and the target's;
    // empty when there is no new core to give.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The target province's name when it gains a core; empty otherwise.
    std::string GetTargetName(const CEventScope& scope) const override;
    void Execute(CEventScope& scope, int option) const override;

    const CCoreTarget& GetTarget() const { return m_Target; }

private:
    CCoreTarget m_Target;
};

class CRemCoreEffect final : public CIntEffect
{
public:
    void ReadValue(CToken token) override;
    // "LOSE_CORE_EFFECT" naming the merged provinces and the target's.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    std::string GetTargetName(const CEventScope& scope) const override;
    void Execute(CEventScope& scope, int option) const override;

    const CCoreTarget& GetTarget() const { return m_Target; }

private:
    CCoreTarget m_Target;
};

// capital = <province id>: both the capital and the acting capital move.
class CCapitalEffect final : public CIntEffect
{
public:
    // "CAPITAL_CHANGE"; empty when the capital stands there already or the
    // province is none of the map's.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// <rebel type> = <factor>: a revolt of the type in the scope's province,
// the factor times the province's manpower strong.
class CCreateRebelsEffect final : public CIntEffect
{
public:
    explicit CCreateRebelsEffect(const CRebelType& type) : m_Type(&type) {}

    // "CREATE_REBELS" with WHERE, TYPE and SIZE.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    const CRebelType& GetRebelType() const { return *m_Type; }
    // The factor times the manpower, truncated; saturated to 32 bits.
    std::int32_t GetSize(const CProvince& province) const;

private:
    const CRebelType* m_Type;
};

// The size of a revolt of the factor (thousandths) in the province: the
// product in 64 bits, each division truncating, saturated to 32 bits.
std::int32_t GetRevoltSize(std::int32_t factor, const CProvince& province);

// The countries behind the scope's rebel faction (its identity in the
// scope, looked up as a rebel faction only), for the province the effect
// acts on. For cores: an independence faction's country to free, a
// defecting faction's defection target there (the null tag when it has
// none), else the rebel tag itself. For secession: the defection target
// there; the null tag without a faction or for a faction that does not
// defect.
CCountryTag GetRebelCoreTag(const CEventScope& scope, const CProvince& province, const CCountryTag& rebels);
CCountryTag GetRebelSecessionTag(const CEventScope& scope, const CProvince& province);

// A revolt of the size in the province, of the type the rebel types choose
// for it; nothing when they choose none.
void StartEffectRevolt(CProvince& province, std::int32_t size);
