#pragma once
// The context in which script conditions are tested and effects carried out:
// the country a script speaks of, a province, the from side, a rebel faction,
// the scope's own random generator and the root scope where the script
// started. Scope switches derive new scopes from it through a CScopeTarget.

#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/persistent.h"
#include "persistence/token.h"

#include <cstdint>

class CCombatant;
class CLeader;

// The key of a scope-switch block, taken apart once when it is read.
class CScopeTarget
{
public:
    CScopeTarget() = default;
    explicit CScopeTarget(const CToken& token);

    const CToken& GetToken() const { return m_Token; }
    int GetProvince() const { return m_Province; }
    const CCountryTag& GetCountry() const { return m_Country; }

private:
    CToken m_Token;
    int m_Province = 0;
    CCountryTag m_Country;
};

class CEventScope : public CPersistent
{
public:
    // Province id 0 is no province.
    static constexpr int NO_PROVINCE = 0;

    // The countries are the null tag, no province, valid, and the scope is its own root.
    CEventScope(std::int32_t seed, const CCombatant* combatant);
    // A copy keeps its source's root; an owner that keeps a scope beyond the
    // source's life makes it its own root with MakeRoot.
    CEventScope(const CEventScope& other);
    CEventScope& operator=(const CEventScope& other);

    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    const CCountryTag& GetFromCountry() const { return m_FromCountry; }
    void SetFromCountry(const CCountryTag& country) { m_FromCountry = country; }
    const CID& GetRebelFaction() const { return m_RebelFaction; }
    void SetRebelFaction(const CID& faction) { m_RebelFaction = faction; }
    int GetProvince() const { return m_Province; }
    void SetProvince(int province) { m_Province = province; }
    int GetFromProvince() const { return m_FromProvince; }
    void SetFromProvince(int province) { m_FromProvince = province; }
    std::int32_t GetSeed() const { return m_Seed; }

    // The random state advances in a const scope too: a condition's switch
    // to "ally" or "local_enemy" draws from the scope it is tested in.
    std::uint32_t* GetRandomState() const { return &m_RandomState; }
    std::uint32_t GetRandomStateValue() const { return m_RandomState; }
    // 0 to 1,073,676,289; advances the random state.
    std::int32_t GetSeededRandom() const;

    const CEventScope* GetRoot() const { return m_Root; }
    void SetRoot(const CEventScope* root) { m_Root = root != nullptr ? root : this; }
    void MakeRoot() { m_Root = this; }

    bool IsValid() const { return m_Valid; }
    void SetValid(bool valid) { m_Valid = valid; }
    bool IsNotAScopeName() const { return m_NotAScopeName; }

    const CCombatant* GetCombatant() const { return m_Combatant; }
    void SetCombatant(const CCombatant* combatant) { m_Combatant = combatant; }
    const CLeader* GetLeader() const { return m_Leader; }
    void SetLeader(const CLeader* leader) { m_Leader = leader; }

    // Whole days by which date conditions look past the current date; 0 in
    // a new scope, kept by copies and switches, never saved. No caller sets
    // it yet: the periodic event poll will set it to the current month's
    // length.
    int GetLookAheadDays() const { return m_LookAheadDays; }
    void SetLookAheadDays(int days) { m_LookAheadDays = days; }

    // The root's country; for a root with a province and no country, the
    // owner of that province.
    CCountryTag GetRootCountry() const;
    CCountryTag GetThisTag() const { return GetRootCountry(); }

    // The scope the target names, derived from this one; may advance this
    // scope's random state.
    CEventScope SwitchScope(const CScopeTarget& target) const;

    // "country", "province", "from_country", "from_province", "rebel_faction"
    // and "seed"; the root, flags, random state, combatant and leader are not
    // saved. A province id outside the map fails the read.
    void WriteMembers(CWriter& writer) const override;
    // A scope read is kept by its owner: it becomes its own root.
    void Read(CReader& reader) override;
    bool ReadMember(CReader& reader, int token) override;

private:
    void SwitchToAlly(CEventScope& result) const;
    void SwitchToLocalEnemy(CEventScope& result) const;

    mutable std::uint32_t m_RandomState;
    CCountryTag m_Country;
    CCountryTag m_FromCountry;
    CID m_RebelFaction;
    std::int32_t m_Province = NO_PROVINCE;
    std::int32_t m_Seed;
    std::int32_t m_FromProvince = NO_PROVINCE;
    const CEventScope* m_Root;
    bool m_Valid = true;
    bool m_NotAScopeName = false;
    const CCombatant* m_Combatant;
    const CLeader* m_Leader = nullptr;
    int m_LookAheadDays = 0;
};

// The scope with its province, or its country, replaced: the target of an
// iteration or a pick, under the same root.
CEventScope WithTarget(const CEventScope& scope, int province);
CEventScope WithTarget(const CEventScope& scope, const CCountryTag& country);

// Whether the id names a game province of the loaded map.
bool IsMapProvince(int province);
// Whether the key of a block names a scope: a tag the country database
// holds, a province id of the map or a scope word.
bool IsScopeName(const CToken& key);
