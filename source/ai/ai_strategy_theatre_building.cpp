// Theatre building: a country's theatres made from its owner areas and the
// borders they share with hostile countries, merged, matched with the old
// theatres, refreshed as control changes, and given headquarters and an
// importance share. Every machine runs it alike in its serial steps.

#include "ai/ai_strategy.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/area_border.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/id_registry.h"
#include "unitcommands/headquarters_commands.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace
{
using CTheatreList = std::vector<std::unique_ptr<CTheatre>>;

// Below this many provinces a hostile border without enough enemy land
// behind it makes no theatre; the ratio is in thousandths.
constexpr std::int64_t MIN_ENEMY_SIDE = 8;
// Compared as enemySide * 1000 against 250 * ownSide, so the enemy side counts as small when it is
// under a quarter of the own side.
constexpr std::int64_t MIN_ENEMY_RATIO = 250;
// From this size on a theatre merges only with one facing the same war.
constexpr int LARGE_THEATRE = 30;
// Stands for no limit on the number of theatres. A real list stays below it, so whether the
// smallest theatre may be choosy about its partner then depends on its size alone.
constexpr int UNLIMITED_THEATRES = 100000;
// In thousandths: a new theatre must hold at least half of an old theatre's provinces to take that
// theatre's place.
constexpr std::int64_t HALF = 500;
// On the same scale as enemy industry, which is multiplied by 1000 in WeighTheatre: the capital
// weighs as much as an enemy whose GetTotalIC is 10.
constexpr std::int64_t CAPITAL_BONUS = 10000;
// Given once per full LARGE_THEATRE provinces, so a theatre of 29 gets nothing and one of 65 gets
// 2000.
constexpr std::int64_t SIZE_BONUS = 1000;

// One row of the home table. The order of the rows matters, because a counted row looks at how
// many theatres stand when its turn comes.
struct SFixedProvince
{
    int m_Slot;
    int m_Province;
    // When true, the number of theatres already made can rule the row out; when false, only the
    // checks on the province itself apply.
    bool m_Counted;
};
// The countries whose home provinces get theatres of their own, in order.
constexpr SFixedProvince HOME_THEATRES[] = {
    {SLOT_GER, 2613, true}, {SLOT_GER, 1928, true}, {SLOT_USA, 3658, false}, {SLOT_USA, 4530, false}};

// The strategy's enemy answers of one build, each country asked once: the
// build changes theatres and their marks only, which the answers never read.
// An answer depends on the tag only through its country.
class CEnemyMemo
{
public:
    // Keeps a reference to the strategy, so the memo must not outlive it. UpdateTheatres makes a
    // fresh one for each build, and no answer is carried over to a later diplomatic state.
    explicit CEnemyMemo(const CAIStrategy& strategy) : m_Strategy(strategy) {}

    // Const for its callers although it stores new answers, which is why the list is mutable. The
    // search is linear and returns at the first entry for the country.
    bool IsEnemy(const CCountryTag& tag) const
    {
        // Tags that lead to the same country share an entry, and so do tags without a country,
        // whose pointer is null.
        const CCountry* country = tag.GetCountry();
        for (const SAnswer& answer : m_Answers)
            if (answer.m_Country == country)
                return answer.m_Enemy;
        const bool enemy = m_Strategy.IsEnemy(tag);
        m_Answers.push_back(SAnswer{country, enemy});
        return enemy;
    }

private:
    struct SAnswer
    {
        const CCountry* m_Country;
        bool m_Enemy;
    };
    const CAIStrategy& m_Strategy;
    mutable std::vector<SAnswer> m_Answers;
};

// A province without a template counts as out of play, so callers that have checked this need no
// template test of their own.
bool InPlay(const CProvince& province)
{
    return province.GetTemplate() != nullptr && province.GetTemplate()->IsInPlay();
}

// The in-play neighbours through passable links; a true answer of the
// visitor stops the walk.
template <class FVisit>
void ForEachNeighbour(const CProvince& province, FVisit visit)
{
    if (province.GetTemplate() == nullptr)
        return;
    for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
    {
        // An impassable link joins two provinces on the map but not for movement, so it must not
        // carry a theatre or a front across.
        if (record.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        CProvince* neighbour = FindMapProvince(record.m_Neighbour);
        if (neighbour != nullptr && InPlay(*neighbour) && visit(*neighbour))
            return;
    }
}

// Goes by the theatre marks on the neighbours, not by the theatre's own list, so the marks must be
// current when this is asked.
bool BordersTheatre(const CProvince& province, const CTheatre& theatre)
{
    bool found = false;
    ForEachNeighbour(province, [&](const CProvince& neighbour) {
        found = neighbour.GetTheatre() == theatre.GetId();
        return found;
    });
    return found;
}

// Sixteen times the squared map distance, the x difference wrapping.
std::int64_t DistanceSquared(const CProvince& a, const CProvince& b)
{
    const CProvinceTemplate* first = a.GetTemplate();
    const CProvinceTemplate* second = b.GetTemplate();
    const CMap* map = CMap::GetInstance();
    // Without both templates there are no centres to measure between, and the distance counts as
    // zero.
    if (first == nullptr || second == nullptr)
        return 0;
    const std::int64_t width = map != nullptr ? map->GetWidth() : 0;
    std::int64_t dx = std::int64_t{first->GetCentreX()} - second->GetCentreX();
    if (dx < 0)
        dx = -dx;
    // The shorter way round is taken: on a map 1000 wide, an x difference of 900 becomes 100.
    // Without a map the width is 0 and nothing wraps.
    if (width > 0 && dx > width / 2)
        dx = width - dx;
    const std::int64_t dy = std::int64_t{first->GetCentreY()} - second->GetCentreY();
    // With differences of 3 and 4 the result is 16 * 25 = 400. The square root is left out, as
    // callers compare distances, and integers give the same result on different machines.
    return 16 * (dx * dx + dy * dy);
}

// An empty set gives the largest 64-bit value, which callers read as no distance found; nothing
// may be added to it.
std::int64_t DistanceToSet(const CProvince& province, const std::vector<CProvince*>& set)
{
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (const CProvince* other : set)
        least = std::min(least, DistanceSquared(province, *other));
    return least;
}

// Compares all pairs of provinces, so the cost grows with the product of the two sizes.
std::int64_t TheatreDistance(const CTheatre& a, const CTheatre& b)
{
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (const CProvince* province : a.GetAllProvinces())
        least = std::min(least, DistanceToSet(*province, b.GetAllProvinces()));
    // If either theatre is empty, the largest value is turned into 0, because MergeSmallest adds
    // province counts to the result and multiplies it, which would overflow.
    return least == std::numeric_limits<std::int64_t>::max() ? 0 : least;
}

// The validity test comes first, so an invalid tag is simply no rebel.
bool IsRebel(const CCountryTag& tag)
{
    return tag.IsValid() && tag.IsRebel();
}

bool IsHuman(const CCountry& country)
{
    return GetCountryGameState().IsHuman(country.GetTag().GetIndex());
}

bool IsPlayRunning()
{
    return GetCountryGameState().IsGameRunning();
}

// Null when there is no game state yet or the country has no AI object; callers must check before
// use.
COrvAI* FindAIObject(const CCountry& country)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->FindAI(country.GetTag().GetIndex()) : nullptr;
}

// Takes the next counter value and moves the counter on. Ids agree between machines only if
// theatres are made in the same order on each, so this must not be called from code that runs on
// one machine alone.
CID NewTheatreId()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const std::int32_t counter = state.GetTheatreCounter();
    state.SetTheatreCounter(counter + 1);
    return CID(CTheatre::ID_TYPE, static_cast<std::uint32_t>(counter));
}

// The id is registered before the theatre is handed out, because provinces are marked with it and
// BordersTheatre compares those marks.
std::unique_ptr<CTheatre> NewTheatre(const CCountryTag& owner)
{
    auto theatre = std::make_unique<CTheatre>(owner);
    theatre->RegisterId(NewTheatreId());
    return theatre;
}

const CCountryTag& FixedTag(int slot)
{
    return CCountryDataBase::GetInstance().GetFixedTag(slot);
}

// The sum of the province counts of the distinct valid areas of the list.
std::int64_t CountAreaProvinces(const std::vector<const CProvince*>& provinces)
{
    std::vector<const COwnerArea*> areas;
    std::int64_t sum = 0;
    for (const CProvince* province : provinces)
    {
        // Areas are told apart by address, so the reference must be kept as one and not copied.
        // Ten provinces of one area add its province count once.
        const COwnerArea& area = province->GetOwnerArea();
        if (!area.IsValid() || std::find(areas.begin(), areas.end(), &area) != areas.end())
            continue;
        areas.push_back(&area);
        sum += area.GetProvinceCount();
    }
    return sum;
}

// A border earns a theatre unless the enemy holds little land behind it.
bool IsBorderWorthATheatre(const CAreaBorder& border)
{
    std::vector<const CProvince*> own;
    std::vector<const CProvince*> enemy;
    // The tag's index is compared with the controllers' below, so land counts as enemy by who
    // controls it now, not by who owns it.
    const int enemyIndex = border.GetLocalEnemy().GetIndex();
    for (const CProvince* province : border.GetProvinces())
    {
        if (!InPlay(*province))
            continue;
        own.push_back(province);
        // One enemy province may be added several times, once for each own province beside it.
        // That does no harm, because CountAreaProvinces counts an area once.
        ForEachNeighbour(*province, [&](const CProvince& neighbour) {
            if (neighbour.GetController().GetIndex() == enemyIndex)
                enemy.push_back(&neighbour);
            return false;
        });
    }
    // A border with no province in play gives -1, which makes the ratio count as low; the enemy's
    // size then decides alone.
    const std::int64_t ownSide = own.empty() ? -1 : CountAreaProvinces(own);
    const std::int64_t enemySide = CountAreaProvinces(enemy);
    // With 7 enemy provinces against 40 own, 7000 is below 10000 and the border is dropped.
    // Against 20 own, 7000 is not below 5000 and it is kept. The test multiplies instead of
    // dividing, so nothing is lost to rounding.
    const bool lowRatio = ownSide <= 0 || enemySide * 1000 < MIN_ENEMY_RATIO * ownSide;
    return !(enemySide < MIN_ENEMY_SIDE && lowRatio);
}

// The distance measure of the nearest-theatre pass: to the provinces of
// the fronts that are at war or face an enemy, and to the home provinces.
std::int64_t DistanceToFighting(const CProvince& province, const CTheatre& theatre, const CEnemyMemo& enemies)
{
    // Stays at the largest value for a theatre with neither a fighting front nor a key province,
    // so that theatre loses to one that has either.
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
        if (front->IsFront() || enemies.IsEnemy(front->GetLocalEnemy()))
            least = std::min(least, DistanceToSet(province, front->GetProvinces()));
    return std::min(least, DistanceToSet(province, theatre.GetKeyProvinces()));
}

// One province of the unassigned list per sweep joins a theatre of the
// list; sweeps repeat while one assigned something.
template <class FChoose>
void AssignInSweeps(std::vector<CProvince*>& unassigned, FChoose choose)
{
    // A sweep may place several provinces, and one placed early can be the neighbour that lets a
    // later one in, so the order of the list affects the result. It ends because a sweep either
    // shortens the list or stops the loop.
    bool assigned = true;
    while (assigned && !unassigned.empty())
    {
        assigned = false;
        std::vector<CProvince*> left;
        for (CProvince* province : unassigned)
        {
            if (CTheatre* theatre = choose(*province))
            {
                theatre->JoinProvince(*province);
                assigned = true;
            }
            else
                left.push_back(province);
        }
        // What no sweep could place stays in the caller's list, ready for a pass with a looser
        // choice.
        unassigned = std::move(left);
    }
}

// The provinces of an untaken border, one new border per theatre holding
// some of them, with the same neighbour and both flags clear.
void SplitBorder(const CAreaBorder& border, CTheatreList& theatres)
{
    for (const std::unique_ptr<CTheatre>& theatre : theatres)
    {
        // A border of five provinces, three marked for one theatre and two for another, becomes
        // two borders that keep the original order of provinces. A province without a theatre
        // falls out.
        auto part = std::make_unique<CAreaBorder>();
        for (CProvince* province : border.GetProvinces())
            if (province->GetTheatre() == theatre->GetId())
                part->GetProvinces().push_back(province);
        // A theatre that holds none of the border must not get an empty one, as FrontsTouch and
        // others would have to step over it.
        if (part->GetProvinces().empty())
            continue;
        part->SetLocalEnemy(border.GetLocalEnemy());
        theatre->TakeBorder(std::move(part), false);
    }
}

// Lists each enemy once, however many fronts it has here. SameEnemies depends on this.
std::vector<CCountryTag> EnemiesOf(const CTheatre& theatre, const CEnemyMemo& answers)
{
    std::vector<CCountryTag> enemies;
    for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
    {
        const CCountryTag& enemy = front->GetLocalEnemy();
        if (answers.IsEnemy(enemy) && std::find(enemies.begin(), enemies.end(), enemy) == enemies.end())
            enemies.push_back(enemy);
    }
    return enemies;
}

bool SameEnemies(const std::vector<CCountryTag>& mine, const std::vector<CCountryTag>& theirs)
{
    // Equal sizes and no duplicates on either side mean that a one-way search is enough to prove
    // the two lists equal in any order.
    if (mine.size() != theirs.size())
        return false;
    for (const CCountryTag& enemy : mine)
        if (std::find(theirs.begin(), theirs.end(), enemy) == theirs.end())
            return false;
    return true;
}

// An end province of one of S's enemy borders is adjacent to a province of
// one of O's enemy borders.
bool FrontsTouch(const CTheatre& small, const CTheatre& other, const CEnemyMemo& enemies)
{
    // Used for lookups only and never walked. Its order follows addresses, which differ between
    // machines, so a loop over it could make their results differ.
    std::unordered_set<const CProvince*> theirs;
    for (const std::unique_ptr<CAreaBorder>& front : other.GetFronts())
        if (enemies.IsEnemy(front->GetLocalEnemy()))
            theirs.insert(front->GetProvinces().begin(), front->GetProvinces().end());
    for (const std::unique_ptr<CAreaBorder>& front : small.GetFronts())
    {
        if (!enemies.IsEnemy(front->GetLocalEnemy()) || front->GetProvinces().empty())
            continue;
        // Only the two ends are tried, so the order of provinces inside a border matters. For a
        // border of one province both ends are the same one.
        for (const CProvince* end : {front->GetProvinces().front(), front->GetProvinces().back()})
        {
            bool touches = false;
            ForEachNeighbour(*end, [&](const CProvince& neighbour) {
                touches = theirs.count(&neighbour) != 0;
                return touches;
            });
            if (touches)
                return true;
        }
    }
    return false;
}

// S's fronts and provinces move to the winner, which rebuilds its areas.
void MergeInto(CTheatre& small, CTheatre& winner)
{
    // Being hot is passed on: the winner is hot if it already was or if one of the fronts it takes
    // is a front.
    bool hot = winner.IsHot();
    for (std::unique_ptr<CAreaBorder>& front : small.ReleaseFronts())
    {
        // The flag must be read before the move on the next line empties the pointer.
        hot = hot || front->IsFront();
        winner.TakeBorder(std::move(front), false);
    }
    winner.SetHot(hot);
    for (CProvince* province : small.GetAllProvinces())
        winner.JoinProvince(*province);
    // Comes after the last province has joined, so that the areas describe the merged theatre.
    winner.RebuildAreas();
}

// One merging step; false when no theatre may be merged any more.
bool MergeSmallest(CTheatreList& theatres, int limit, const CEnemyMemo& answers)
{
    // The first of several equally small theatres is taken, which keeps the choice the same
    // wherever the list order is the same.
    std::size_t smallest = 0;
    for (std::size_t i = 1; i < theatres.size(); ++i)
        if (theatres[i]->GetProvinceCount() < theatres[smallest]->GetProvinceCount())
            smallest = i;
    const CTheatre& small = *theatres[smallest];
    const std::vector<CCountryTag> enemies = EnemiesOf(small, answers);
    // As this is the smallest theatre, being choosy means that all of them have at least 30
    // provinces. Above the limit size gives no protection: with five theatres and a limit of 3,
    // even one of 40 must merge.
    const bool choosy = small.GetProvinceCount() >= LARGE_THEATRE && static_cast<int>(theatres.size()) <= limit;
    const COwnerArea& mainArea = small.GetLargestArea();
    std::size_t best = theatres.size();
    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < theatres.size(); ++i)
    {
        if (i == smallest)
            continue;
        const CTheatre& other = *theatres[i];
        // A choosy theatre needs a partner with the same largest area, an enemy of its own, and
        // either the same set of enemies or a front that touches. The costly touch test runs last.
        if (choosy && (&other.GetLargestArea() != &mainArea || enemies.empty() ||
                       !(SameEnemies(enemies, EnemiesOf(other, answers)) || FrontsTouch(small, other, answers))))
            continue;
        // For a distance of 400 and sizes 20 and 12 the cost is 432000. Adding the sizes favours a
        // small partner when two are about equally near.
        const std::int64_t cost =
            (TheatreDistance(other, small) + other.GetProvinceCount() + small.GetProvinceCount()) * 1000;
        if (cost < lowest)
        {
            lowest = cost;
            best = i;
        }
    }
    if (best == theatres.size())
        return false;
    // The merge must come before the erase, which destroys the small theatre.
    MergeInto(*theatres[smallest], *theatres[best]);
    theatres.erase(theatres.begin() + static_cast<std::ptrdiff_t>(smallest));
    return true;
}

// N's provinces also in O, per thousand of O's.
std::int64_t Overlap(const CTheatre& built, const std::unordered_set<const CProvince*>& old)
{
    // Also keeps an empty old theatre from causing a division by zero below.
    if (built.GetAllProvinces().empty() || old.empty())
        return 0;
    std::int64_t shared = 0;
    for (const CProvince* province : built.GetAllProvinces())
        shared += old.count(province);
    // The share is of the old theatre, not the new: if 12 of an old 20 provinces lie in a new
    // theatre of 60, the result is 600.
    return shared * 1000 / static_cast<std::int64_t>(old.size());
}

// Makes the theatres of one owner area, first around hostile borders and home provinces, then by
// growing these over the rest. Meant for one use, since Build moves the result out.
class CAreaTheatreBuilder
{
public:
    CAreaTheatreBuilder(CAIStrategy& strategy, const CEnemyMemo& enemies, CCountry& country, COwnerArea& area)
        : m_Strategy(strategy), m_Enemies(enemies), m_Country(country), m_Area(area)
    {
    }

    CTheatreList Build()
    {
        // A working copy of the area's list. Provinces leave it as they get a theatre, and its
        // order decides who goes first in a sweep.
        std::vector<CProvince*> unassigned = m_Area.GetProvinces();
        std::vector<std::unique_ptr<CAreaBorder>> borders;
        m_Area.GetFronts(borders, m_Country.GetTag());
        TakeHostileBorders(borders, unassigned);
        AddHomeTheatres(unassigned);
        // Equal sizes mean that no border or home province was taken, so there is no theatre to
        // grow from. The whole area then becomes a single one.
        if (unassigned.size() == m_Area.GetProvinces().size())
        {
            std::unique_ptr<CTheatre> whole = NewTheatre(m_Country.GetTag());
            for (CProvince* province : unassigned)
                whole->JoinProvince(*province);
            m_Theatres.push_back(std::move(whole));
            unassigned.clear();
        }
        // The first pass is strict and takes a province only into its nearest theatre. The second
        // places what is left in the first theatre that touches it. A province linked to none,
        // such as one cut off from the rest, stays without.
        AssignInSweeps(unassigned, [this](const CProvince& province) { return NearestAdjacent(province); });
        AssignInSweeps(unassigned, [this](const CProvince& province) { return FirstAdjacent(province); });
        // The borders that made no theatre are shared out last, because SplitBorder goes by the
        // marks and these are final only after the sweeps.
        for (const std::unique_ptr<CAreaBorder>& border : borders)
            if (border != nullptr)
                SplitBorder(*border, m_Theatres);
        // The list is a member, so it would be copied without the explicit move, and a list of
        // unique pointers cannot be.
        return std::move(m_Theatres);
    }

private:
    void TakeHostileBorders(std::vector<std::unique_ptr<CAreaBorder>>& borders, std::vector<CProvince*>& unassigned)
    {
        for (std::unique_ptr<CAreaBorder>& border : borders)
        {
            // Refers into the border, so it may be used only until the border is moved away below.
            const CCountryTag& enemy = border->GetLocalEnemy();
            if (IsRebel(enemy) || !m_Enemies.IsEnemy(enemy) || !IsBorderWorthATheatre(*border))
                continue;
            std::unique_ptr<CTheatre> theatre = NewTheatre(m_Country.GetTag());
            // Read now because the border is gone once the theatre has taken it.
            const bool front = border->IsFront();
            // The border's provinces leave the open list here, also before the move, so that the
            // sweeps do not place them a second time.
            for (const CProvince* province : border->GetProvinces())
                std::erase(unassigned, province);
            theatre->TakeBorder(std::move(border), true);
            theatre->SetHot(front);
            m_Theatres.push_back(std::move(theatre));
        }
        // Borders taken by a theatre have left null pointers behind; the others stay for
        // SplitBorder.
        std::erase(borders, nullptr);
    }

    void AddHomeTheatres(std::vector<CProvince*>& unassigned)
    {
        // Counts the theatres made from hostile borders, before a home theatre is added.
        const std::size_t before = m_Theatres.size();
        for (const SFixedProvince& home : HOME_THEATRES)
        {
            const CCountryTag& fixed = FixedTag(home.m_Slot);
            if (!fixed.IsValid() || fixed != m_Country.GetTag())
                continue;
            // The second home province only while exactly one theatre stands.
            const bool first = home.m_Province == 2613;
            // With no border theatre, 2613 is added and then 1928 too, since exactly one stands.
            // With one, adding 2613 makes two and 1928 is skipped; if 2613 fails its own checks,
            // 1928 can still be added. With two or more, neither is.
            if (home.m_Counted && (first ? before >= 2 : m_Theatres.size() != 1))
                continue;
            CProvince* province = FindMapProvince(home.m_Province);
            // The province must lie in this area, be under the country's own control, have no
            // enemy beside it and not be in a border theatre already.
            if (province == nullptr || !m_Area.Contains(*province) ||
                province->GetController().GetIndex() != m_Country.GetTag().GetIndex() || BordersEnemyProvince(*province) ||
                std::find(unassigned.begin(), unassigned.end(), province) == unassigned.end())
                continue;
            std::unique_ptr<CTheatre> theatre = NewTheatre(m_Country.GetTag());
            theatre->JoinProvince(*province);
            // Such a theatre starts without fronts; the key province gives DistanceToFighting
            // something to measure to, so that land around it can join.
            theatre->AddKeyProvince(*province);
            std::erase(unassigned, province);
            m_Theatres.push_back(std::move(theatre));
        }
    }

    bool BordersEnemyProvince(const CProvince& province) const
    {
        bool hostile = false;
        ForEachNeighbour(province, [&](const CProvince& neighbour) {
            // Sea provinces and those without a valid controller do not count, nor does the
            // country's own land. This asks IsHostile of the strategy, a different question from
            // the IsEnemy that the memo answers.
            hostile = neighbour.GetTemplate()->IsLand() && neighbour.GetController().IsValid() &&
                      neighbour.GetController().GetIndex() != m_Country.GetTag().GetIndex() &&
                      m_Strategy.IsHostile(neighbour.GetController());
            return hostile;
        });
        return hostile;
    }

    CTheatre* NearestAdjacent(const CProvince& province) const
    {
        CTheatre* nearest = nullptr;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        {
            const std::int64_t distance = DistanceToFighting(province, *theatre, m_Enemies);
            // The null test lets the first theatre be chosen even when its distance is the largest
            // value. After that only a smaller distance wins, so a tie goes to the earlier
            // theatre.
            if (nearest == nullptr || distance < least)
            {
                least = distance;
                nearest = theatre.get();
            }
        }
        // If the nearest theatre does not touch the province, no second best is tried. The
        // province waits for a later sweep, when that theatre may have grown up to it.
        return nearest != nullptr && BordersTheatre(province, *nearest) ? nearest : nullptr;
    }

    // Ignores distance, so the order of the theatres decides when several touch the province.
    CTheatre* FirstAdjacent(const CProvince& province) const
    {
        for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
            if (BordersTheatre(province, *theatre))
                return theatre.get();
        return nullptr;
    }

    CAIStrategy& m_Strategy;
    const CEnemyMemo& m_Enemies;
    CCountry& m_Country;
    COwnerArea& m_Area;
    CTheatreList m_Theatres;
};

// The theatre's weight before the shares: the enemies' industry, the
// capital, its size and its headquarters' wants, more when it is at war.
std::int64_t WeighTheatre(const CTheatre& theatre, const CCountry& country, const COwnerArea* capitalArea)
{
    std::vector<int> neighbours;
    std::int64_t value = 0;
    bool war = false;
    const CAIStrategy& strategy = country.GetAIStrategy();
    for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
    {
        const CCountryTag& neighbour = front->GetLocalEnemy();
        // Looked at for every front before the skips below, so a front with rebels counts as war
        // even where it adds no industry.
        war = war || IsRebel(neighbour) || IsRebel(country.GetTag()) ||
              (neighbour.IsValid() && country.IsAtWarWith(neighbour, nullptr));
        // An enemy with two fronts here adds its industry once.
        if (!neighbour.IsValid() || !strategy.IsEnemy(neighbour) ||
            std::find(neighbours.begin(), neighbours.end(), neighbour.GetIndex()) != neighbours.end())
            continue;
        neighbours.push_back(neighbour.GetIndex());
        if (const CCountry* enemy = neighbour.GetCountry())
            value += std::int64_t{enemy->GetTotalIC()} * 1000;
    }
    const std::vector<COwnerArea*>& areas = theatre.GetAreas();
    const bool holdsCapital =
        capitalArea != nullptr && std::find(areas.begin(), areas.end(), capitalArea) != areas.end();
    if (holdsCapital)
        value += CAPITAL_BONUS;
    value += SIZE_BONUS * (theatre.GetProvinceCount() / LARGE_THEATRE);
    // With an enemy GetTotalIC of 100, the capital and 65 provinces, the value is 112000, doubled
    // to 224000 by war. Without the capital it is 102000, raised by half to 153000.
    if (war)
        value = holdsCapital ? value * 2 : value * 3 / 2;
    return value;
}

// Every unit of the country at theatre level, in unit-list order.
template <class FVisit>
void ForEachTheatreHeadquarters(CCountry& country, FVisit visit)
{
    // The visitor must not add or remove units, since that would upset this walk. Callers note
    // what they need and act afterwards.
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (unit != nullptr && unit->GetLevel() == LEVEL_THEATRE && unit->IsLand())
            visit(*unit);
}
} // namespace

// A theatre knows only the id of its headquarters, so a division is first followed up to the top
// of its hierarchy and the strategy is asked about that unit.
CTheatre* CUnit::FindTheatre(const CUnit& unit, const CAIStrategy& strategy)
{
    const CUnit* top = &unit;
    // The hierarchy is a few levels deep; the bound only guards the walk.
    for (int step = 0; step < 64 && top->GetParent() != nullptr; ++step)
        top = top->GetParent();
    return strategy.FindTheatreOfUnit(top->GetId());
}

void CAIStrategy::DropTheatres()
{
    // With no theatres there is also no change to tell the AI, so repeated calls cost nothing.
    if (m_Theatres.empty())
        return;
    // The provinces keep their marks, as a game loaded while the country held
    // nothing has them without the theatres; their new controllers mark them
    // again.
    COrvAI* ai = FindAIObject(*m_Country.GetCountry());
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        if (ai != nullptr)
        {
            // The flag is true for a theatre that is going away and false for one that stays. The
            // AI gets a reference, so this must happen before the list is cleared.
            ai->UpdateTheatreAgent(*theatre, true);
            // A human's headquarters are left for the player to arrange.
            if (!IsHuman(*m_Country.GetCountry()))
                ai->SetHeadquartersAttachmentPending(true);
        }
    m_Theatres.clear();
}

void CAIStrategy::UpdateTheatres(bool forced)
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Country.GetIndex() == 0 || IsRebel(m_Country))
        return;
    // While the game runs, existing theatres are only refreshed; a full build needs force and a
    // country not played by a human. Before play starts, or with no theatres yet, the build below
    // runs in either case.
    if (IsPlayRunning() && !m_Theatres.empty() && (!forced || IsHuman(*country)))
    {
        RefreshTheatres(true);
        return;
    }
    if (!ControlsProvince())
    {
        // Nothing to fight from: the saved game leaves the theatres out too.
        DropTheatres();
        m_TheatreRefresh = false;
        return;
    }
    // The old theatres' marks go, so that a mark tells which new theatre
    // holds a province while they are built.
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        for (CProvince* province : theatre->GetAllProvinces())
            if (province->GetTheatre() == theatre->GetId())
                province->SetTheatre(CID());
    CTheatreList built;
    // Shared by all areas and by the merging, so a country is asked about once in the whole build.
    const CEnemyMemo enemies(*this);
    for (COwnerArea* area : country->GetOwnerAreas())
        if (area != nullptr && area->IsValid() && !area->IsEmpty())
        {
            // Areas are handled one by one, so a new theatre lies within one area at first;
            // merging may later join theatres from different areas.
            CTheatreList made = CAreaTheatreBuilder(*this, enemies, *country, *area).Build();
            for (std::unique_ptr<CTheatre>& theatre : made)
                built.push_back(std::move(theatre));
        }
    // Comes before the merging, which compares the largest areas of theatres.
    for (const std::unique_ptr<CTheatre>& theatre : built)
        theatre->RebuildAreas();
    // A human at war should not find more theatres than before if merging can help it: with three
    // old and five new, size stops protecting a theatre until three are left.
    int limit = UNLIMITED_THEATRES;
    if (IsHuman(*country) && country->IsAtWar() && !m_Theatres.empty())
        limit = static_cast<int>(m_Theatres.size());
    // The work is done in the condition. A successful step removes one theatre, so the loop ends
    // at one theatre or when no partner is left.
    while (built.size() > 1 && MergeSmallest(built, limit, enemies))
    {
    }
    // The new list must be in place first, as the headquarters step and the notices to others work
    // on the strategy's own list.
    ReplaceTheatres(std::move(built));
    UpdateTheatreHeadquarters(true);
    NotifyTheatreNeighbours();
    m_TheatreRefresh = false;
}

void CAIStrategy::ReplaceTheatres(std::vector<std::unique_ptr<CTheatre>> built)
{
    CCountry& country = *m_Country.GetCountry();
    COrvAI* ai = FindAIObject(country);
    const bool aiControlled = ai != nullptr && !IsHuman(country);
    CTheatreList old = std::move(m_Theatres);
    // A moved-from vector has no promised content, so it is cleared before new theatres are added.
    m_Theatres.clear();
    std::vector<std::unordered_set<const CProvince*>> oldProvinces;
    // Taken before CopyFrom changes a kept theatre. The sets match the old theatres by position,
    // so the two lists must be shortened together.
    for (const std::unique_ptr<CTheatre>& theatre : old)
        oldProvinces.emplace_back(theatre->GetAllProvinces().begin(), theatre->GetAllProvinces().end());
    std::vector<CTheatre*> changed;
    for (std::unique_ptr<CTheatre>& theatre : built)
    {
        std::size_t best = old.size();
        std::int64_t highest = 0;
        // The search stops at the first old theatre with half or more, not at the best: with 300,
        // 550 and 900 the second is taken.
        for (std::size_t i = 0; i < old.size() && highest < HALF; ++i)
            if (const std::int64_t overlap = Overlap(*theatre, oldProvinces[i]); overlap > highest)
            {
                highest = overlap;
                best = i;
            }
        std::unique_ptr<CTheatre> kept;
        if (highest >= HALF)
        {
            // The old object lives on with the new layout, so that what refers to it, such as its
            // headquarters, need not be set up again. Taking it out of the list keeps a second new
            // theatre from claiming it.
            kept = std::move(old[best]);
            old.erase(old.begin() + static_cast<std::ptrdiff_t>(best));
            oldProvinces.erase(oldProvinces.begin() + static_cast<std::ptrdiff_t>(best));
            kept->CopyFrom(*theatre);
        }
        else
        {
            kept = std::move(theatre);
            // A theatre with no forerunner changes which headquarters belong where, so the AI has
            // to go through the attachments again.
            if (aiControlled)
                ai->SetHeadquartersAttachmentPending(true);
        }
        kept->ClaimControlled(country.GetTag().GetIndex());
        kept->NormaliseOrder();
        // The plain pointer stays valid while the list grows, because the list owns pointers and
        // the theatres themselves do not move.
        changed.push_back(kept.get());
        m_Theatres.push_back(std::move(kept));
    }
    // What is left here found no successor. Its agent is removed while the theatre still exists.
    for (std::unique_ptr<CTheatre>& theatre : old)
    {
        if (ai != nullptr)
            ai->UpdateTheatreAgent(*theatre, true);
        if (aiControlled)
            ai->SetHeadquartersAttachmentPending(true);
        // Only marks that still name this theatre are cleared; a province that a new theatre has
        // claimed keeps its new mark.
        for (CProvince* province : theatre->GetAllProvinces())
            if (province->GetTheatre() == theatre->GetId())
                province->SetTheatre(CID());
    }
    old.clear();
    // The remaining theatres are announced last, after the old ones and their agents are gone.
    if (ai != nullptr)
        for (CTheatre* theatre : changed)
            ai->UpdateTheatreAgent(*theatre, false);
}

void CAIStrategy::RefreshTheatres(bool complete)
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Country.GetIndex() == 0 || IsRebel(m_Country))
        return;
    if (!ControlsProvince())
    {
        DropTheatres();
        m_TheatreRefresh = false;
        return;
    }
    const int index = country->GetTag().GetIndex();
    // Only a complete refresh moves provinces between the lists; a lighter one goes straight to
    // rebuilding from what the theatres have.
    if (complete && !m_Theatres.empty())
    {
        // Gains come before losses, so a new province with no neighbour in a theatre can still be
        // measured against land that is about to be dropped.
        for (CProvince* province : country->GetControlledProvinces())
            if (province != nullptr && FindTheatre(province->GetTheatre()) == nullptr)
                AssignProvinceToTheatre(*province);
        for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        {
            // Lost provinces are gathered first, because dropping one while walking the theatre's
            // own list would disturb the walk.
            std::vector<CProvince*> lost;
            for (CProvince* province : theatre->GetAllProvinces())
                if (province->GetController().GetIndex() != index)
                    lost.push_back(province);
            for (CProvince* province : lost)
                theatre->DropProvince(*province);
        }
    }
    COrvAI* ai = FindAIObject(*country);
    std::vector<CTheatre*> kept;
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
    {
        // Control is settled before areas and fronts are rebuilt, as both depend on which
        // provinces the theatre has; the order is normalised last.
        theatre->ClaimControlled(index);
        theatre->RebuildAreas();
        theatre->RebuildFronts();
        theatre->NormaliseOrder();
        if (ai == nullptr)
            continue;
        if (theatre->GetProvinceCount() > 0)
            kept.push_back(theatre.get());
        else
        {
            // An empty theatre stays in the list but loses its agent. This is done in the first
            // loop, so removals reach the AI before the updates below.
            ai->UpdateTheatreAgent(*theatre, true);
            if (!IsHuman(*country))
                ai->SetHeadquartersAttachmentPending(true);
        }
    }
    for (CTheatre* theatre : kept)
        ai->UpdateTheatreAgent(*theatre, false);
    UpdateTheatreHeadquarters(true);
    NotifyTheatreNeighbours();
    m_TheatreRefresh = false;
}

void CAIStrategy::AssignProvinceToTheatre(CProvince& province)
{
    const COwnerArea& area = province.GetOwnerArea();
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || !area.IsValid() || !InPlay(province) || m_Theatres.empty())
        return;
    // A single province on its own, such as a landing on a foreign coast, has little around it to
    // judge by. It joins the theatre of the first suitable land unit standing in it.
    if (area.GetProvinceCount() == 1)
        for (const CUnit* unit : province.GetUnits())
        {
            if (unit == nullptr || unit->GetOwner() != m_Country || !unit->IsLand() || unit->IsRetreating())
                continue;
            const CUnit* top = unit;
            for (int step = 0; step < 64 && top->GetParent() != nullptr; ++step)
                top = top->GetParent();
            // A unit whose hierarchy does not end in a theatre headquarters says nothing about
            // where the province belongs.
            if (top->GetLevel() != LEVEL_THEATRE)
                continue;
            if (CTheatre* theatre = CUnit::FindTheatre(*unit, *this))
            {
                theatre->JoinProvince(province);
                return;
            }
        }
    // Most neighbours: the first theatre in list order wins a tie.
    std::vector<int> counts(m_Theatres.size(), 0);
    ForEachNeighbour(province, [&](const CProvince& neighbour) {
        // Land under another country's control may still carry an old mark, so it gets no vote.
        if (neighbour.GetController().GetIndex() != country->GetTag().GetIndex())
            return false;
        for (std::size_t i = 0; i < m_Theatres.size(); ++i)
            if (m_Theatres[i]->GetId() == neighbour.GetTheatre())
                ++counts[i];
        return false;
    });
    // There is at least one count, because an empty theatre list was turned away at the top, so
    // the result can be read. With counts of 1, 3 and 3 the second theatre gets the province.
    const auto most = std::max_element(counts.begin(), counts.end());
    if (*most > 0)
    {
        m_Theatres[static_cast<std::size_t>(most - counts.begin())]->JoinProvince(province);
        return;
    }
    // No own neighbour is in a theatre, so the theatre holding the nearest province is taken,
    // whatever lies between.
    const CMap* map = CMap::GetInstance();
    CTheatre* nearest = nullptr;
    std::int64_t least = std::numeric_limits<std::int64_t>::max();
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        for (const CProvince* held : theatre->GetAllProvinces())
        {
            const std::int64_t distance = map != nullptr && held->GetTemplate() != nullptr && province.GetTemplate() != nullptr
                                              ? map->GetDistance(*province.GetTemplate(), *held->GetTemplate())
                                              : DistanceSquared(province, *held);
            if (distance < least)
            {
                least = distance;
                nearest = theatre.get();
            }
        }
    // Null when none of the theatres holds a province; the new one then stays without a theatre.
    if (nearest != nullptr)
        nearest->JoinProvince(province);
}

void CAIStrategy::NotifyTheatreNeighbours()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || !ControlsProvince() || !CCountryDataBase::HasInstance())
        return;
    // A country's place in the list is its tag's index: the relation is asked
    // first, and the other country read only where it grants access.
    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    for (std::size_t index = 0; index < countries.size(); ++index)
    {
        const CDiplomacyStatus* access = country->GetRelation(static_cast<int>(index));
        if (access == nullptr || !access->HasMilitaryAccess())
            continue;
        CCountry* other = countries[index];
        // A country without land has no use for the notice, and the country itself is left out.
        if (other == nullptr || other == country || other->GetNumberOfControlledProvinces() == 0)
            continue;
        // The neighbour's AI may place units in this country's provinces, so its theatre agents
        // must take note when the theatres here change.
        if (COrvAI* ai = FindAIObject(*other))
            ai->MarkTheatreAgents(*country);
    }
}

void CAIStrategy::UpdateTheatreHeadquarters(bool full)
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || IsRebel(m_Country))
        return;
    const CProvince* capital = country->GetActingCapitalLocation();
    // The area's address is kept and compared with the theatres' areas in WeighTheatre. Null means
    // that no theatre gets the capital bonus.
    const COwnerArea* capitalArea = capital != nullptr && capital->GetOwnerArea().IsValid() ? &capital->GetOwnerArea()
                                                                                           : nullptr;
    std::vector<std::int64_t> values;
    std::int64_t total = 0;
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
    {
        // Comes before the weighing, so a theatre is given its headquarters in the same pass that
        // sets its importance.
        if (theatre->GetUnit() == nullptr)
            AddMissingHeadquarters(*theatre);
        std::int64_t value = theatre->GetImportance();
        // A full update weighs all theatres again; otherwise only those whose importance is below
        // 1.
        if (full || value < 1)
            value = WeighTheatre(*theatre, *country, capitalArea);
        values.push_back(value);
        total += value;
    }
    for (std::size_t i = 0; i < m_Theatres.size(); ++i)
    {
        // Values of 224000 and 153000 give shares of 594 and 405; rounding down means the sum can
        // fall short of 1000. If nothing has weight the shares are equal, 333 for three theatres.
        // The loop does not run for an empty list, so the size is not zero here.
        const std::int64_t share =
            total > 0 ? values[i] * 1000 / total : 1000 / static_cast<std::int64_t>(m_Theatres.size());
        m_Theatres[i]->SetImportance(static_cast<int>(std::clamp<std::int64_t>(share, INT32_MIN, INT32_MAX)));
    }
    if (!full)
        return;
    if (IsHuman(*country))
    {
        // Before play starts a human's unattached headquarters are left as they are. Theatres
        // added here come after the shares were given and take part from the next update.
        if (IsPlayRunning())
            AdoptOrphanedHeadquarters();
    }
    else if (COrvAI* ai = FindAIObject(*country))
        ai->RemoveOrphanedTheatreHeadquarters();
}

void CAIStrategy::AddMissingHeadquarters(CTheatre& theatre)
{
    CCountry& country = *m_Country.GetCountry();
    CUnit* chosen = nullptr;
    // The first fitting unit in list order is kept. It must stand in a province of this theatre
    // and must not already lead another one.
    ForEachTheatreHeadquarters(country, [&](CUnit& unit) {
        if (chosen != nullptr || unit.GetLocation() == nullptr || unit.GetLocation()->GetTheatre() != theatre.GetId())
            return;
        const CTheatre* held = CUnit::FindTheatre(unit, *this);
        if (held == nullptr || held == &theatre)
            chosen = &unit;
    });
    if (chosen != nullptr)
    {
        // The unit's agents learn their theatre with the AI's theatre agents.
        theatre.SetUnitId(chosen->GetId());
        return;
    }
    // No unit could be reused, so a new one is made where the theatre chooses. Without a suitable
    // province the theatre stays without headquarters until a later update.
    CProvince* location = theatre.ChooseHeadquartersProvince();
    if (location == nullptr)
        return;
    // The identities come from the unit counter, as every machine counts it:
    // the unit's, then its regiment's.
    const CID identity = CUnit::TakeNewId();
    // If the first id is null, the second is not taken from the counter. The second is only drawn
    // and checked here, to keep the count in step.
    if (identity.IsNull() || CUnit::TakeNewId().IsNull())
        return;
    CCreateNewHQCommand command(m_Country, LEVEL_THEATRE, location->GetProvinceID(), identity);
    command.Execute();
    // The command may not have made the unit, so the theatre is given the id only once the
    // registry knows it; otherwise it would name a unit that does not exist.
    if (CIdRegistry::GetInstance().FindById(identity) != nullptr)
        theatre.SetUnitId(identity);
}

void CAIStrategy::AdoptOrphanedHeadquarters()
{
    // Gathered in full before any theatre is added, so the new theatres cannot affect which
    // headquarters count as orphaned.
    std::vector<CUnit*> orphans;
    ForEachTheatreHeadquarters(*m_Country.GetCountry(), [&](CUnit& unit) {
        if (CUnit::FindTheatre(unit, *this) == nullptr)
            orphans.push_back(&unit);
    });
    for (CUnit* unit : orphans)
    {
        // The new theatre has a headquarters but no provinces yet, so the player keeps the unit
        // and its theatre can be given land later.
        std::unique_ptr<CTheatre> theatre = NewTheatre(m_Country);
        theatre->SetUnitId(unit->GetId());
        m_Theatres.push_back(std::move(theatre));
    }
}
