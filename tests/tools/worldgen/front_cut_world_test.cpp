// An area's fronts on the large generated world at war, against a plain cut that
// searches every section opened so far for each province: the same sections
// in the same order, with the same provinces in the same order, the same
// front flags, local enemies and faced areas, for the area's controller, the
// rebels and each neighbouring controller, with and without a hostile
// neighbour.

#include "area_world_fixture.h"

#include "country/country.h"
#include "map/area_border.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Runs GetFronts and CutPlainly on the same area, tag and hostility, writes both results as text
// through Describe and compares the two strings. CutPlainly takes a province's flag and enemy from
// ClassifyPlainly and a front's faced area from MostTouchedPlainly, and counts in an SCutShapes
// the joins it met, so the test also fails when the world gave it nothing to decide. The hostility
// is shared state: a round sets it, compares and clears it again. After the first comparison
// controllers change hands by a fixed random sequence, and the same comparison runs once more.
class FrontCutWorldTest : public OwnerAreaWorldTest
{
};

// How often the plain cut met the shapes that decide the order.
struct SCutShapes
{
    // Counted per province that touches two or more open sections; one that touches three counts
    // here and in m_JoinedThree as well.
    int m_JoinedTwo = 0;
    int m_JoinedThree = 0;
    // Merges where one of the two sections was a front and the other was not; the flag of the
    // result then differs from one of its parts.
    int m_MixedJoins = 0;
    int m_FacedJoins = 0;
    // Fronts and quiet sections are counted before fronts facing one area are put together, so
    // m_Fronts may exceed the number of fronts returned.
    int m_Fronts = 0;
    int m_Quiet = 0;
};

// Gives null for an impassable record, an unknown province or one out of play, so callers need a
// single check. The null test stands before GetTemplate, which is called on the neighbour.
const CProvince* PassableInPlay(const SAdjacency& record)
{
    const CProvince* neighbour = CMap::GetInstance()->GetProvince(record.m_Neighbour);
    if (record.m_Type == ADJACENCY_IMPASSABLE || neighbour == nullptr || !neighbour->GetTemplate()->IsInPlay())
        return nullptr;
    return neighbour;
}

// Walks the land neighbours in the order of the adjacency records and stops at the first one that
// makes the province a front. The enemy is then the one named up to that record; later neighbours
// no longer change it. The caller must pass an enemy that is not yet valid, or the first holder
// met would not be taken.
bool ClassifyPlainly(const CProvince& province, const CCountryTag& tag, CCountryTag& enemy)
{
    const CCountry* country = tag.GetCountry();
    const CFrontHostility& hostility = GetFrontHostility();
    for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
    {
        const CProvince* neighbour = PassableInPlay(record);
        if (neighbour == nullptr || !neighbour->GetTemplate()->IsLand())
            continue;
        const CCountryTag& holder = neighbour->GetController();
        if (holder.GetIndex() == province.GetController().GetIndex())
            continue;
        // The first foreign holder is taken; a later one replaces it if it is hostile itself or if
        // the one held so far is not. With holders A, B, C, none at war and B alone hostile, A is
        // taken, B replaces A and C is refused, which leaves B. With none hostile the last one, C,
        // stays. A tag without a country keeps the first.
        if (!enemy.IsValid() ||
            (country != nullptr && (hostility.IsEnemy(*country, holder) || !hostility.IsEnemy(*country, enemy))))
            enemy = holder;
        // A neighbour held by the tag itself makes no front, though the lines above may already
        // have named it as the enemy.
        if (holder.GetIndex() != tag.GetIndex() &&
            ((country != nullptr && country->IsAtWarWith(holder, nullptr)) || holder.IsRebel() || tag.IsRebel()))
            return true;
    }
    return false;
}

// Counts one contact for each adjacency record, so a neighbour province touched by two provinces
// of the section counts twice. Gives the null area, not a null pointer, when the section touches
// no other valid area.
const COwnerArea* MostTouchedPlainly(const CAreaBorder& section, const COwnerArea& self)
{
    std::vector<COwnerArea::SNeighbourLink> counts;
    for (const CProvince* province : section.GetProvinces())
        for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = PassableInPlay(record);
            if (neighbour == nullptr)
                continue;
            COwnerArea& faced = neighbour->GetOwnerArea();
            if (!faced.IsValid() || &faced == &self)
                continue;
            auto held = std::find_if(counts.begin(), counts.end(),
                                     [&faced](const COwnerArea::SNeighbourLink& link) { return link.m_Area == &faced; });
            if (held == counts.end())
                counts.push_back({&faced, 1});
            else
                ++held->m_Count;
        }
    // Together with the strict comparison below, the sorting gives a tie to the area with the
    // lowest first province: with three contacts each for areas 12 and 40, 12 is met first and 3 >
    // 3 does not replace it.
    std::sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.m_Area->GetFirstProvinceId() < b.m_Area->GetFirstProvinceId();
    });
    const COwnerArea* best = &GetNullOwnerArea();
    int bestCount = 0;
    for (const COwnerArea::SNeighbourLink& count : counts)
        if (count.m_Count > bestCount)
        {
            bestCount = count.m_Count;
            best = count.m_Area;
        }
    return best;
}

// Each province searches every open section for a neighbour; the earliest
// section it may join takes the others, the latest first. Fronts facing one
// area then go into the next of them, one pass over the list.
std::vector<std::unique_ptr<CAreaBorder>> CutPlainly(const COwnerArea& area, const CCountryTag& tag,
                                                     SCutShapes& shapes)
{
    // The list owns the sections. The raw pointers kept below stay good while the list grows or
    // shrinks, since only the owning pointers move; erasing an entry destroys its section.
    std::vector<std::unique_ptr<CAreaBorder>> fronts;
    for (const auto& section : area.GetLandBorders())
        for (CProvince* province : section->GetProvinces())
        {
            // Made anew for each province, because ClassifyPlainly reads the value it is given.
            CCountryTag enemy;
            const bool front = ClassifyPlainly(*province, tag, enemy);
            std::vector<CAreaBorder*> touched;
            for (const auto& candidate : fronts)
            {
                // Two fronts may join whatever enemies they name; otherwise both must name the
                // same local enemy, so a quiet province can join a front.
                if (!((front && candidate->IsFront()) || candidate->GetLocalEnemy().GetIndex() == enemy.GetIndex()))
                    continue;
                for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
                {
                    const CProvince* neighbour = PassableInPlay(record);
                    if (neighbour != nullptr && candidate->Contains(*neighbour))
                    {
                        // One contact is enough: leaving the loop keeps a section from being
                        // listed twice. The sections stand in touched in the order of the list,
                        // which the merging below relies on.
                        touched.push_back(candidate.get());
                        break;
                    }
                }
            }
            if (touched.empty())
            {
                auto added = std::make_unique<CAreaBorder>();
                added->GetProvinces().push_back(province);
                added->SetFront(front);
                added->SetLocalEnemy(enemy);
                fronts.push_back(std::move(added));
                continue;
            }
            shapes.m_JoinedTwo += touched.size() >= 2;
            shapes.m_JoinedThree += touched.size() >= 3;
            // With A, B and C touched, C goes into A first and then B, so A ends with its own
            // provinces, C's, B's and last the new province. A keeps its local enemy; its flag is
            // set if either part was a front.
            while (touched.size() > 1)
            {
                CAreaBorder* last = touched.back();
                touched.pop_back();
                CAreaBorder* first = touched.front();
                shapes.m_MixedJoins += first->IsFront() != last->IsFront();
                first->GetProvinces().insert(first->GetProvinces().end(), last->GetProvinces().begin(),
                                             last->GetProvinces().end());
                first->SetFront(first->IsFront() || last->IsFront());
                // Must follow the copying of the provinces and the flag, as erasing the entry
                // destroys the section last points to.
                fronts.erase(std::find_if(fronts.begin(), fronts.end(),
                                          [last](const auto& held) { return held.get() == last; }));
            }
            // The province is added alone: the section keeps the flag and the local enemy it had.
            touched.front()->GetProvinces().push_back(province);
        }
    // The faced area depends on all contacts of a section, so it is worked out after the last
    // province has found its place.
    for (const auto& section : fronts)
    {
        (section->IsFront() ? shapes.m_Fronts : shapes.m_Quiet) += 1;
        if (section->IsFront())
            section->SetFacedArea(MostTouchedPlainly(*section, area));
    }
    // The pass does not step forward after a join, because the erased entry's successor takes its
    // index. With fronts facing 7, 9, 7, 7, the first goes into the third, which leaves 9, 7, 7; 9
    // stays, and the next 7 goes into the last. The target keeps its own provinces in front and
    // its faced area is not worked out again.
    for (std::size_t index = 0; index < fronts.size();)
    {
        CAreaBorder* section = fronts[index].get();
        CAreaBorder* target = nullptr;
        if (section->IsFront())
            for (const auto& other : fronts)
                if (other.get() != section && other->IsFront() && other->GetFacedArea() == section->GetFacedArea())
                {
                    target = other.get();
                    break;
                }
        if (target == nullptr)
        {
            ++index;
            continue;
        }
        ++shapes.m_FacedJoins;
        target->GetProvinces().insert(target->GetProvinces().end(), section->GetProvinces().begin(),
                                      section->GetProvinces().end());
        fronts.erase(fronts.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return fronts;
}

// Writes one line per section, so equal strings mean equal order, flags, enemies, faced areas and
// provinces. A section without a faced area shows -1.
std::string Describe(const std::vector<std::unique_ptr<CAreaBorder>>& fronts)
{
    std::ostringstream out;
    for (const auto& section : fronts)
    {
        out << (section->IsFront() ? "front" : "quiet") << " " << section->GetLocalEnemy().ToString() << " faces "
            << (section->GetFacedArea() != nullptr ? section->GetFacedArea()->GetFirstProvinceId() : -1) << ":";
        for (const CProvince* province : section->GetProvinces())
            out << " " << province->GetProvinceID();
        out << "\n";
    }
    return out.str();
}
} // namespace

// Compared on the world as taken up, then after captures along the borders,
// some by the rebels, have cut the areas into ragged shapes.
TEST_P(FrontCutWorldTest, TheCutMatchesAPlainSearchOfEverySection)
{
    const CCountryTag rebels = CCountryTag::FromText("REB");
    SCutShapes shapes;
    int compared = 0;
    // Both cuts run one after the other under whatever hostility is set at that moment, and the
    // plain one adds to the same shape counts on each call.
    const auto matches = [&](const COwnerArea& area, const CCountryTag& tag) {
        std::vector<std::unique_ptr<CAreaBorder>> fronts;
        area.GetFronts(fronts, tag);
        const std::string expected = Describe(CutPlainly(area, tag, shapes));
        ++compared;
        return Describe(fronts) == expected;
    };
    const auto compareAll = [&](const char* when) {
        for (const CCountry* country : State().GetCountries())
        {
            if (country == nullptr)
                continue;
            for (const COwnerArea* area : country->GetOwnerAreas())
            {
                // The first two places are the area's owner and the rebels; the neighbours' owners
                // follow from index 2, each once. The hostile rounds below count on that order.
                std::vector<CCountryTag> tags{area->GetOwnerTag(), rebels};
                for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
                    if (std::find(tags.begin(), tags.end(), link.m_Area->GetOwnerTag()) == tags.end())
                        tags.push_back(link.m_Area->GetOwnerTag());
                for (const CCountryTag& tag : tags)
                    EXPECT_TRUE(matches(*area, tag)) << when << ": " << area->GetFirstProvinceId() << " for " << tag.ToString();
                // A hostile neighbour decides which controller a province names.
                for (std::size_t k = 2; k < tags.size(); ++k)
                {
                    // The object lives for one round while SetFrontHostility holds its address, so
                    // the pointer is cleared before the round ends. EXPECT_TRUE goes on after a
                    // mismatch, so the clearing is still reached.
                    const CHostileTo hostile(tags[k]);
                    SetFrontHostility(&hostile);
                    EXPECT_TRUE(matches(*area, area->GetOwnerTag()))
                        << when << ": " << area->GetFirstProvinceId() << " hostile to " << tags[k].ToString();
                    SetFrontHostility(nullptr);
                }
            }
        }
    };
    compareAll("taken up");

    const std::vector<CProvince*> land = LandInPlay();
    ASSERT_FALSE(land.empty());
    // A fixed seed and plain remainders, with no library distribution, give the same captures in
    // each run for the same list of land.
    std::mt19937 random(1918);
    for (int change = 1; change <= 3000; ++change)
    {
        CProvince* province = land[random() % land.size()];
        std::vector<CCountryTag> around;
        // A controller is added once for each record, so one that touches the province more often
        // is drawn more often.
        for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
            if (neighbour != nullptr && neighbour->GetController().GetCountry() != nullptr &&
                neighbour->GetController() != province->GetController())
                around.push_back(neighbour->GetController());
        }
        // A province with no foreign neighbour stays as it is, so captures spread from the
        // borders. Changes 8, 16 and so on go to the rebels and draw no second number.
        if (!around.empty())
            province->ChangeController(change % 8 == 0 ? rebels : around[random() % around.size()]);
    }
    compareAll("after captures");

    // Guards against a pass in which almost no area was compared.
    EXPECT_GT(compared, 100);
    // The world holds every shape whose order the cut must keep.
    EXPECT_GT(shapes.m_JoinedTwo, 0);
    EXPECT_GT(shapes.m_JoinedThree, 0);
    EXPECT_GT(shapes.m_MixedJoins, 0);
    EXPECT_GT(shapes.m_FacedJoins, 0);
    EXPECT_GT(shapes.m_Fronts, 0);
    EXPECT_GT(shapes.m_Quiet, 0);
}

INSTANTIATE_TEST_SUITE_P(Large, FrontCutWorldTest, ::testing::Values(EWorldSize::LARGE), WorldSizeTestName);
