// Strategic resource provinces and the countries' access to them.

#include "gamestate/strategic_resource_access.h"

#include "gamestate/chunked_pass.h"
#include "gamestate/pass_outbox.h"
#include "map/province.h"
#include "map/province_template.h"
#include "rules/strategic_resource.h"

#include <algorithm>
#include <iterator>
#include <limits>

// Keeps lists of the provinces that hold strategic resources and walks them to raise each
// country's access levels and to list what the local country may use. A rebuild fills the lists
// per resource, and the id-ordered, land and mark lists are derived from those in turn. The daily
// walk reads the per-resource lists, asks the world object about rights and figures, and writes
// levels back through it. The lists hold plain pointers, so they must be rebuilt whenever the
// provinces are replaced.
void CStrategicResourceAccess::Reset()
{
    m_ResourceProvinces.assign(static_cast<std::size_t>(CStrategicResourceDataBase::GetInstance().GetCount()), {});
    m_ById.clear();
    m_LandById.clear();
    m_LandMarks.clear();
    m_LocalProvinces.clear();
}

// The order of steps matters, as each list is built from the one before. The local list is left
// alone here and is only remade by the next walk.
void CStrategicResourceAccess::RebuildStrategicResourceProvinces(const std::vector<CProvince*>& provinces)
{
    // One list per resource of the database as loaded now.
    m_ResourceProvinces.assign(static_cast<std::size_t>(CStrategicResourceDataBase::GetInstance().GetCount()), {});
    for (CProvince* province : provinces)
    {
        if (province == nullptr)
            continue;
        const CStrategicResource& resource = province->GetStrategicResource();
        const int index = resource.GetIndex();
        // Index 0 is the null resource, and an index past the database's count would write outside
        // the lists.
        if (resource.IsValid() && index > 0 && index < GetResourceCount())
            m_ResourceProvinces[static_cast<std::size_t>(index)].push_back(province);
    }
    m_ById.clear();
    for (const std::vector<CProvince*>& held : m_ResourceProvinces)
        m_ById.insert(m_ById.end(), held.begin(), held.end());
    // Removing duplicates only drops neighbours, so the sort must come first to bring repeated
    // entries of a province together.
    std::stable_sort(m_ById.begin(), m_ById.end(),
                     [](const CProvince* a, const CProvince* b) { return a->GetProvinceID() < b->GetProvinceID(); });
    m_ById.erase(std::unique(m_ById.begin(), m_ById.end()), m_ById.end());
    m_LandById.clear();
    std::copy_if(m_ById.begin(), m_ById.end(), std::back_inserter(m_LandById), [](const CProvince* province) {
        return province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
    });
    // The list is in id order: its last id is the highest.
    const int highest = m_LandById.empty() ? -1 : m_LandById.back()->GetProvinceID();
    // Ids 3 and 7 give 8 marks, with 3 and 7 set. No land provinces give none, and the inner
    // maximum keeps a negative id from becoming a huge size.
    m_LandMarks.assign(static_cast<std::size_t>(std::max(highest, -1) + 1), 0);
    for (const CProvince* province : m_LandById)
        if (province->GetProvinceID() >= 0)
            m_LandMarks[static_cast<std::size_t>(province->GetProvinceID())] = 1;
}

std::int64_t CStrategicResourceAccess::GetProvinceAmount(const CResourceAccessWorld::SProvinceFigures& figures)
{
    std::int64_t amount = -1;
    // Without weight the -1 stays, so an efficiency of 0 ends at 0 and one of 500 at 499. This
    // test also guards the division.
    if (figures.m_Weight != 0)
    {
        const std::int64_t factor = std::int64_t{1000} + figures.m_LocalInfrastructure.GetRaw() +
                                    figures.m_GlobalInfrastructure.GetRaw();
        const std::int64_t infrastructure = figures.m_Infrastructure.GetRaw();
        std::int64_t product = 0;
        // The product of two extreme modifier sums passes 64 bits; it is
        // clamped below anyway, so saturating keeps the result.
        if (__builtin_mul_overflow(infrastructure, factor, &product))
            product = (infrastructure < 0) != (factor < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        // Infrastructure 500 with modifiers 200 and 100 gives 500 x 1300 / 1000 = 650, and weight
        // 2 makes that 325000. At 900 the result 1170 is cut to 1000.
        const std::int64_t effective = std::clamp(product / 1000, MIN_INFRASTRUCTURE, MAX_INFRASTRUCTURE);
        amount = effective * 1000 / figures.m_Weight;
    }
    amount += figures.m_Efficiency.GetRaw();
    return std::max<std::int64_t>(amount, 0);
}

void CStrategicResourceAccess::UpdateStrategicResourceAccess(CResourceAccessWorld& world, int localCountry)
{
    // The world is passed twice, once to read and once to write. Levels only go up, so one already
    // above every usable amount stays as it was.
    VisitUsableProvinces(world, localCountry, &world);
}

void CStrategicResourceAccess::ListLocalResourceProvinces(const CResourceAccessWorld& world, int localCountry)
{
    VisitUsableProvinces(world, localCountry, nullptr);
}

void CStrategicResourceAccess::VisitUsableProvinces(const CResourceAccessWorld& world, int localCountry,
                                                    CResourceAccessWorld* raised)
{
    // Cleared before any return, so a local country that owns no provinces ends with an empty
    // list.
    m_LocalProvinces.clear();
    const int countryCount = std::max(world.GetCountryCount(), 0);
    std::vector<int> users;
    for (int country = 0; country < countryCount; ++country)
        if (world.OwnsProvinces(country))
            users.push_back(country);
    // Without levels to raise, only the local country's list is made.
    if (raised == nullptr)
    {
        // The amounts may be empty here because they are read only when there are levels to raise.
        if (std::find(users.begin(), users.end(), localCountry) != users.end())
            VisitUsableProvincesOf(world, localCountry, true, {}, nullptr);
        return;
    }
    // Each province's amount once, in the walk's order of resources and provinces.
    std::vector<std::int64_t> amounts;
    // The loops must match those of the per-country walk exactly, since amounts are found by
    // position and not by province.
    for (int resource = 1; resource < GetResourceCount(); ++resource)
        for (const CProvince* province : m_ResourceProvinces[static_cast<std::size_t>(resource)])
            amounts.push_back(GetProvinceAmount(world.GetFigures(*province)));
    // A user raises only its own levels, and only the local country lists
    // provinces: the users walk at once.
    const auto userCount = static_cast<unsigned>(users.size());
    const CParallelPassMark mark;
    // Up to 16 users form a single chunk; from 17 on the chunks are of 2.
    const unsigned grain = userCount <= LEAST_USERS_PER_CHUNK ? userCount : USERS_PER_CHUNK;
    RunChunkedPass(userCount, grain, [&](const tbb::blocked_range<unsigned>& range) {
        for (unsigned user = range.begin(); user != range.end(); ++user)
            VisitUsableProvincesOf(world, users[user], users[user] == localCountry, amounts, raised);
    });
}

void CStrategicResourceAccess::VisitUsableProvincesOf(const CResourceAccessWorld& world, int country, bool local,
                                                      const std::vector<std::int64_t>& amounts,
                                                      CResourceAccessWorld* raised)
{
    const int countryCount = std::max(world.GetCountryCount(), 0);
    // Who may use whose resources holds for the whole walk: each controller
    // is asked once, as most hold many resource provinces.
    std::vector<signed char> mayUse(static_cast<std::size_t>(countryCount), -1);
    const auto canUse = [&](int controller) {
        // A controller outside the countries has no slot in the cache, so the world is asked every
        // time.
        if (controller < 0 || controller >= countryCount)
            return world.CanUseStrategicResourcesOf(country, controller);
        signed char& known = mayUse[static_cast<std::size_t>(controller)];
        if (known < 0)
            known = world.CanUseStrategicResourcesOf(country, controller) ? 1 : 0;
        return known == 1;
    };
    std::size_t walked = 0;
    for (int resource = 1; resource < GetResourceCount(); ++resource)
        for (CProvince* province : m_ResourceProvinces[static_cast<std::size_t>(resource)])
        {
            // The position advances before any province is skipped; otherwise one refused
            // controller would shift all later amounts.
            const std::size_t at = walked++;
            if (!canUse(province->GetController().GetIndex()))
                continue;
            // Provinces do not add up, the best one counts: amounts 300, 500 and 400 from level 0
            // end at 500.
            if (raised != nullptr && amounts[at] > world.GetAccessLevel(country, resource))
                raised->SetAccessLevel(country, resource, amounts[at]);
            if (local)
                m_LocalProvinces.push_back(province);
        }
}

const std::vector<CProvince*>& CStrategicResourceAccess::GetResourceProvinces(int resource) const
{
    // Static, so that the returned reference outlives the call.
    static const std::vector<CProvince*> none;
    if (resource < 0 || resource >= GetResourceCount())
        return none;
    return m_ResourceProvinces[static_cast<std::size_t>(resource)];
}
