#pragma once
// Helpers of the effect tests: countries that have names but no country
// objects, and a leaf that names a target, describes itself and records
// where it ran.

#include "persistence/country_tag.h"
#include "script/effect.h"
#include "script/event_scope.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace effect_test
{
class CNamedCountries : public CCountryLookup
{
public:
    CCountry* GetCountryByIndex(int) const override { return nullptr; }
    CCountryTag GetTag(std::string_view text) const override
    {
        for (std::size_t i = 1; i < m_Tags.size(); ++i)
        {
            bool same = text.size() >= 3;
            for (std::size_t c = 0; same && c < 3; ++c)
                same = std::toupper(static_cast<unsigned char>(text[c])) == m_Tags[i][c];
            if (same)
                return CCountryTag(m_Tags[i], static_cast<int>(i));
        }
        return CCountryTag();
    }
    std::string GetCountryName(int index) const override
    {
        return index > 0 && index < static_cast<int>(m_Names.size()) ? m_Names[static_cast<std::size_t>(index)]
                                                                      : std::string();
    }

private:
    std::vector<std::string> m_Tags{"---", "GER", "ENG", "SOV"};
    std::vector<std::string> m_Names{"", "Germany", "England", "Soviet"};
};

struct SRun
{
    std::string m_Country;
    int m_Province = 0;
    int m_Option = 0;
    std::int32_t m_Draw = -1;
    bool operator==(const SRun& other) const = default;
};

// Describes itself as "Gain " with the merged names, its name and the end
// (nothing when both are empty); records each run, drawing once from the
// scope when asked to.
class CNamedLeaf : public CEffect
{
public:
    CNamedLeaf(int type, std::string name, std::string end = "\n", std::vector<SRun>* runs = nullptr,
               bool draws = false)
        : m_Name(std::move(name)), m_End(std::move(end)), m_Runs(runs), m_Draws(draws)
    {
        SetType(type);
    }
    std::string GetTargetName(const CEventScope&) const override { return m_Name; }
    std::string GetDescription(const CEventScope&, std::string merged, int) const override
    {
        return m_End.empty() && m_Name.empty() ? std::string() : "Gain " + merged + m_Name + m_End;
    }
    void Execute(CEventScope& scope, int option) const override
    {
        const std::int32_t draw = m_Draws ? scope.GetSeededRandom() : -1;
        if (m_Runs != nullptr)
            m_Runs->push_back({scope.GetCountry().ToString(), scope.GetProvince(), option, draw});
    }

private:
    std::string m_Name;
    std::string m_End;
    std::vector<SRun>* m_Runs;
    bool m_Draws;
};

template <typename T>
T& Add(CEffect& parent, std::unique_ptr<T> child)
{
    T& added = *child;
    parent.AddChild(std::move(child));
    return added;
}
} // namespace effect_test
