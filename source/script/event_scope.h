#pragma once
// The context in which script conditions are tested: the scope's country, the
// country and province it came from, its province, a random seed word that
// script effects advance, the caller's context and the root scope. Only what
// the game's users so far need is here; the script subsystem extends it.

#include "persistence/country_tag.h"

#include <cstdint>

class CEventScope
{
public:
    static constexpr int NO_PROVINCE = -1;

    // The countries are the null tag "---", no province, and the scope is its own root.
    CEventScope(std::uint32_t seed, void* context);
    CEventScope(const CEventScope& other);
    CEventScope& operator=(const CEventScope& other);

    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    const CCountryTag& GetFromCountry() const { return m_FromCountry; }
    void SetFromCountry(const CCountryTag& country) { m_FromCountry = country; }
    int GetProvince() const { return m_Province; }
    void SetProvince(int province) { m_Province = province; }
    int GetFromProvince() const { return m_FromProvince; }
    void SetFromProvince(int province) { m_FromProvince = province; }

    // The state that GetScopeRandom advances.
    std::uint32_t* GetSeed() { return &m_Seed; }
    std::uint32_t GetSeedValue() const { return m_Seed; }
    void* GetContext() const { return m_Context; }
    const CEventScope* GetRoot() const { return m_Root != nullptr ? m_Root : this; }
    void SetRoot(const CEventScope* root) { m_Root = root; }

private:
    CCountryTag m_Country;
    CCountryTag m_FromCountry;
    int m_Province = NO_PROVINCE;
    int m_FromProvince = NO_PROVINCE;
    std::uint32_t m_Seed;
    void* m_Context;
    // Null: the scope is its own root (a copy must not point at the original).
    const CEventScope* m_Root = nullptr;
};
