#pragma once
// The effects that change how the scope's country and another one stand
// towards each other: a casus belli for one against the other
// ("casus_belli", "add_casus_belli"), their relation value ("relation"), an
// alliance made at once ("create_alliance"), and the fog of war lifted for
// some months ("remove_fow"). Against the null country or the scope's own
// they do nothing and describe nothing.

#include "script/effect_values.h"

// casus_belli = <tag|this|from>: the scope's country gains a casus belli
// against the other ("this" the root's country, "from" the scope's from
// country).
class CCasusBelliEffect final : public CDiplomaticEffect
{
public:
    // "GAIN_CB" with WHO.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// add_casus_belli = <tag|this|from>: the other gains one against the scope's country.
class CReversedCasusBelliEffect final : public CDiplomaticEffect
{
public:
    // "REV_GAIN_CB" with ACTIVE (the other) and PASSIVE (the scope's country).
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// relation = { who = <tag|this|from> value = <number> }; other keys are
// ignored. Without "who" the effect acts on nobody.
class CRelationEffect final : public CEffect
{
public:
    bool ReadMember(CReader& reader, int keyToken) override;
    // "RELATION_CHANGE_SHORT" in the local player's own scope, else
    // "RELATION_CHANGE"; MUCH is the whole part of the value, coloured by its sign.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The pair's relation changes by the value, clamped, on both sides.
    void Execute(CEventScope& scope, int option) const override;

    // The other country, found as CCountryTargetEffect::GetTarget finds it.
    CCountryTag GetTarget(const CEventScope& scope) const;
    const CCountryTag& GetTag() const { return m_Target; }
    CFixedPoint GetValue() const { return m_Value; }

private:
    CCountryTag m_Target;
    CFixedPoint m_Value;
};

// create_alliance = <tag|this|from>: an alliance proposal of the scope's
// country that counts as accepted, carried out at once: nothing is paid and
// nobody is asked.
class CCreateAllianceEffect final : public CCountryTargetEffect
{
public:
    // "ALLIANCE_EFFECT" with WHO; empty when the two are allied already.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

// remove_fow = <months>: the root's country sees through the fog of war of
// the scope's country (of the owner of the scope's province, when the scope
// has one) from today for the months; a second run starts the months again.
class CRemoveFoWEffect final : public CIntEffect
{
public:
    // Months beyond this are taken as this many.
    static constexpr int MAX_MONTHS = 12000;

    // "REMOVE_FOW" with COUNTRY and MONTHS.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    // The whole months, held within +-MAX_MONTHS.
    int GetMonths() const;
};
