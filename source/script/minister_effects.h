#pragma once
// The effects on the cabinet and the national values of the scope's
// country: "remove_minister", a government position's name (puts a minister
// into it), "national_unity", "neutrality", and an ideology's name with a
// block that changes that party's organisation and popularity.

#include "maths/fixed_point.h"
#include "script/effect_values.h"

class CCountry;
class CGovernmentPosition;
class CIdeology;
class CMinister;

// Its value: "yes" (a random changeable minister), a position's name, or a
// minister id.
class CRemoveMinisterEffect final : public CIntEffect
{
public:
    void ReadValue(CToken token) override;
    // "REMOVE_MINISTER_EFFECT" with the minister's name.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Vacates the minister's first changeable position and, unless he holds
    // a position that cannot change, drops him from the possible ministers.
    void Execute(CEventScope& scope, int option) const override;

    // The minister the effect names in the scope, or null. The random form
    // draws on a copy of the scope, so the scope itself does not advance and
    // the text and the deed name the same minister.
    CMinister* GetMinister(const CEventScope& scope) const;

    bool IsRandom() const { return m_Random; }
    const CGovernmentPosition* GetPosition() const { return m_Position; }

private:
    CMinister* DrawMinister(const CEventScope& scope, const CCountry& country) const;

    const CGovernmentPosition* m_Position = nullptr;
    bool m_Random = false;
};

// Made for a government position's name; its value is a minister id.
class CReplaceMinisterEffect final : public CIntEffect
{
public:
    explicit CReplaceMinisterEffect(const CGovernmentPosition& position) : m_Position(&position) {}

    // "REPLACE_MINISTER_EFFECT" with NAME and POSITION.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Makes the minister the holder of the position when he may hold it and
    // does not already; nothing else changes.
    void Execute(CEventScope& scope, int option) const override;

    const CGovernmentPosition& GetPosition() const { return *m_Position; }

private:
    // The minister of the id who may take the position from the country's
    // holder; null otherwise.
    CMinister* FindNewHolder(const CCountry& country) const;

    const CGovernmentPosition* m_Position;
};

class CNationalUnityEffect final : public CIntEffect
{
public:
    // "ADD_UNITY_EFFECT" or "REMOVE_UNITY_EFFECT" with the change scaled by
    // the country's national unity modifier.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

class CNeutralityEffect final : public CValueEffect
{
public:
    // "ADD_NEUTRALITY_EFFECT" or "REMOVE_NEUTRALITY_EFFECT" with COUNTRY and VALUE.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Neutrality grows by the change, not below 0, with a history entry.
    void Execute(CEventScope& scope, int option) const override;
};

// Made for an ideology's name: { organisation = <change> popularity = <change> }.
class CAllOrganisationPopularityEffect final : public CIntEffect
{
public:
    explicit CAllOrganisationPopularityEffect(const CIdeology& ideology) : m_Ideology(&ideology) {}

    // "organisation" and "popularity"; any other key is skipped whole.
    bool ReadMember(CReader& reader, int keyToken) override;
    // "ADD_ORGANISATION_POPULARITY_EFFECT", or the removal text when both
    // changes are negative.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Adds each change that is not 0 where the result is not negative.
    void Execute(CEventScope& scope, int option) const override;

    CFixedPoint GetOrganisation() const { return m_Organisation; }
    CFixedPoint GetPopularity() const { return m_Popularity; }

private:
    const CIdeology* m_Ideology;
    CFixedPoint m_Organisation;
    CFixedPoint m_Popularity;
};
