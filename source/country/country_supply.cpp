// A country's search for the province that supplies one of its provinces,
// over the owner areas: a depth-first walk whose frames are kept on an
// explicit stack, so that a long chain of areas cannot exhaust the thread's
// stack. The walk visits the areas in the order a recursive search would.

#include "country/country.h"

#include "country/country_database.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
const CCountry* CountryOf(const CCountryTag& tag)
{
    if (!tag.IsValid() || !CCountryDataBase::HasInstance())
        return nullptr;
    return CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
}

bool IsVisited(const std::vector<const COwnerArea*>& visited, const COwnerArea& area)
{
    return std::find(visited.begin(), visited.end(), &area) != visited.end();
}

// The owner's country is the origin, its puppet, or a puppet of the same
// overlord.
bool IsCloseTo(const CCountry& owner, const CCountry& origin)
{
    if (&owner == &origin)
        return true;
    if (!owner.IsPuppet())
        return false;
    return owner.GetOverlord() == origin.GetTag() || (origin.IsPuppet() && owner.GetOverlord() == origin.GetOverlord());
}

// The province of the area best joined to the rest of it: its infrastructure
// and that of its neighbours in the area; 0 when no score is above 0.
int FindBestConnectedProvince(const COwnerArea& area)
{
    const CMap* map = CMap::GetInstance();
    std::int64_t best = 0;
    int bestId = 0;
    for (const CProvince* province : area.GetProvinces())
    {
        std::int64_t score = province->GetInfrastructure().GetRaw();
        if (province->GetTemplate() != nullptr && map != nullptr)
            for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
            {
                const CProvince* neighbour = map->GetProvince(adjacency.m_Neighbour);
                if (neighbour != nullptr && &neighbour->GetOwnerArea() == &area)
                    score += neighbour->GetInfrastructure().GetRaw();
            }
        if (score > best)
        {
            best = score;
            bestId = province->GetProvinceID();
        }
    }
    return bestId;
}

// One search on the stack: the country asked, the province's area, the
// origin, the step reached and the next bordering area of that step.
struct SSupplySearch
{
    enum EStep
    {
        FRIENDS_BEYOND = 0,
        OVERLORD,
        CAPITAL,
        PORT_AREA,
        CLOSE_AGAIN,
        FRIENDS_AGAIN,
        LAST_PORT,
    };
    const CCountry* m_Country = nullptr;
    const COwnerArea* m_Area = nullptr;
    const CCountry* m_Origin = nullptr;
    bool m_Controls = false;
    int m_Step = FRIENDS_BEYOND;
    std::size_t m_Link = 0;
};

class CSupplySourceSearch
{
public:
    explicit CSupplySourceSearch(std::vector<const COwnerArea*>& visited) : m_Visited(visited) {}

    int Run(const CCountry& country, const CProvince& province, const CCountry* origin)
    {
        Enter(country, province, origin);
        while (!m_Stack.empty())
        {
            const int result = Advance();
            if (result > 0)
                return result;
        }
        return 0;
    }

private:
    // The search's first step: a fresh area is marked visited and searched.
    void Enter(const CCountry& country, const CProvince& province, const CCountry* origin)
    {
        const COwnerArea& area = province.GetOwnerArea();
        if (!area.IsValid() || IsVisited(m_Visited, area) || !province.GetOwner().IsValid())
            return;
        m_Visited.push_back(&area);
        SSupplySearch search;
        search.m_Country = &country;
        search.m_Area = &area;
        search.m_Origin = origin != nullptr ? origin : &country;
        search.m_Controls = province.GetController() == country.GetTag();
        m_Stack.push_back(search);
    }

    // The bordering area's owner, when the step may search it next.
    const CCountry* NextOwner(SSupplySearch& search, bool (*accept)(const CCountry&, const CCountry&),
                              const CProvince*& start)
    {
        const std::vector<COwnerArea::SNeighbourLink>& links = search.m_Area->GetNeighbourLinks();
        while (search.m_Link < links.size())
        {
            const COwnerArea& area = *links[search.m_Link++].m_Area;
            const CCountry* owner = CountryOf(area.GetOwnerTag());
            if (owner == nullptr || area.IsEmpty() || IsVisited(m_Visited, area) || !accept(*owner, *search.m_Origin))
                continue;
            start = area.GetProvinces().front();
            return owner;
        }
        search.m_Link = 0;
        ++search.m_Step;
        return nullptr;
    }

    // One move of the top search: a deeper search started, an answer, or
    // the next step; a finished search leaves the stack with its answer.
    int Advance()
    {
        SSupplySearch& search = m_Stack.back();
        const CCountry& origin = *search.m_Origin;
        const bool own = search.m_Origin == search.m_Country;
        bool (*accept)(const CCountry&, const CCountry&) = nullptr;
        switch (search.m_Step)
        {
        case SSupplySearch::FRIENDS_BEYOND:
            if (search.m_Controls && !search.m_Area->IsSupplyAnchor())
                accept = &IsFriendOfOrigin;
            break;
        case SSupplySearch::OVERLORD:
            if (search.m_Controls && origin.IsPuppet())
                accept = &IsOverlordOfOrigin;
            break;
        case SSupplySearch::CAPITAL:
        {
            const CProvince* capital = origin.GetActingCapitalLocation();
            if (search.m_Controls && capital != nullptr && &capital->GetOwnerArea() == search.m_Area)
                return Leave(capital->GetProvinceID());
            break;
        }
        case SSupplySearch::PORT_AREA:
            if (search.m_Controls && own && !search.m_Area->IsPortLess())
                if (const int best = FindBestConnectedProvince(*search.m_Area); best > 0)
                    return Leave(best);
            break;
        case SSupplySearch::CLOSE_AGAIN:
            if (search.m_Controls)
                accept = &IsCloseTo;
            break;
        case SSupplySearch::FRIENDS_AGAIN:
            if (search.m_Controls)
                accept = &IsFriendOfOrigin;
            break;
        default: return Leave(own ? search.m_Area->GetFirstPort() : 0);
        }
        if (accept == nullptr)
        {
            ++search.m_Step;
            return 0;
        }
        const CProvince* start = nullptr;
        if (const CCountry* owner = NextOwner(search, accept, start))
            Enter(*owner, *start, owner);
        return 0;
    }

    int Leave(int result)
    {
        m_Stack.pop_back();
        return result;
    }

    static bool IsFriendOfOrigin(const CCountry& owner, const CCountry& origin)
    {
        return origin.IsFriend(owner.GetTag(), false);
    }
    static bool IsOverlordOfOrigin(const CCountry& owner, const CCountry& origin)
    {
        return owner.GetTag() == origin.GetOverlord();
    }

    std::vector<const COwnerArea*>& m_Visited;
    std::vector<SSupplySearch> m_Stack;
};
} // namespace

int CCountry::FindSupplySource(const CProvince& province) const
{
    std::vector<const COwnerArea*> visited;
    return FindSupplySource(province, visited, nullptr);
}

int CCountry::FindSupplySource(const CProvince& province, std::vector<const COwnerArea*>& visited,
                               const CCountry* origin) const
{
    return CSupplySourceSearch(visited).Run(*this, province, origin);
}
