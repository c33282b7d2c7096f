#pragma once
// The effects on one number of the scope's country: its officer pool
// ("officer_pool"), its dissent ("dissent"), and the organisation and
// popularity of its ruling party ("organisation", "popularity"). A value of 0
// changes nothing; "this" and "from" read 0.

#include "script/effect_values.h"

class COfficerPoolEffect final : public CValueEffect
{
public:
    // "ADD_OFFICERS_EFFECT" (0 included) or "REMOVE_OFFICERS_EFFECT", with
    // COUNTRY and the signed VALUE.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Officers + value, not below 0.
    void Execute(CEventScope& scope, int option) const override;
};

class CDissentEffect final : public CValueEffect
{
public:
    // "ADD_DISSENT_EFFECT" (0 included) or "REMOVE_DISSENT_EFFECT" with the
    // amount without its sign.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Dissent + value, not below 0.
    void Execute(CEventScope& scope, int option) const override;
};

// The ruling party's organisation or popularity, held to 0 .. 100; the
// events' tally of the party receives the new value. Nothing for a country
// whose ruling ideology selects no party entry.
class CRulingPartyEffect : public CValueEffect
{
public:
    // "ADD_<key>" above 0, else "REMOVE_<key>", with NAME (the party) and
    // the amount without its sign.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

protected:
    CRulingPartyEffect(bool organisation, const char* key) : m_Organisation(organisation), m_Key(key) {}

private:
    bool m_Organisation;
    const char* m_Key;
};

class COrganisationEffect final : public CRulingPartyEffect
{
public:
    COrganisationEffect() : CRulingPartyEffect(true, "RULING_PARTY_ORG_EFFECT") {}
};

class CPopularityEffect final : public CRulingPartyEffect
{
public:
    CPopularityEffect() : CRulingPartyEffect(false, "RULING_PARTY_POP_EFFECT") {}
};
