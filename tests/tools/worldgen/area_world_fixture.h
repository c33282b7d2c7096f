/*
 * Takes a generated world from its history to a running game, then lets tests rearrange control of
 * its provinces and check the owner areas built from it. The set-up loads the world, starts the
 * game and enters it; the tear-down takes back the wars and the hostility rule before the base
 * tears down. Dump turns areas and groups into text that two builds can be compared by.
 * ReferenceSupplySource and ExpectConnected work out the same results the slow way, from provinces
 * and adjacency records. FreshBuild fixes the order of building, and Arrange goes through it after
 * changing control.
 */
#pragma once
// A generated world's new game taken up for play, for the tests of the owner
// areas, the province queries and the countries' access tests.

#include "loaded_world_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/history_database.h"
#include "gamestate/new_game.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Counts one country hostile, as the AI's strategy would.
class CHostileTo : public CFrontHostility
{
public:
    // Keeps its own copy of the tag, so the caller's tag may go away while the rule is still in
    // use.
    explicit CHostileTo(const CCountryTag& tag) : m_Tag(tag) {}
    // The asking country is ignored: whoever asks, the one tag is hostile, even when the country
    // asks about itself.
    bool IsEnemy(const CCountry&, const CCountryTag& other) const override { return other == m_Tag; }

private:
    CCountryTag m_Tag;
};

class OwnerAreaWorldTest : public LoadedWorldTest
{
protected:
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the game would be started on a world that did not load.
        if (HasFatalFailure())
            return;
        // The map's own load reports are not this game's.
        m_Log.clear();
        NewGameFromHistory();
        State().EnterGame();
    }

    void TearDown() override
    {
        // The relations hold the address of m_MadeWar, a member of this fixture, so they must let
        // go of it before the fixture is destroyed. Null is written whatever stood there before
        // MakeWar, so an earlier war between the two is not put back.
        for (const auto& [a, b] : m_MadeWars)
        {
            a->GetRelation(b->GetTag().GetIndex())->SetWar(nullptr);
            b->GetRelation(a->GetTag().GetIndex())->SetWar(nullptr);
        }
        // A test may have installed a CHostileTo of its own that is gone by now; the global must
        // not keep pointing at it.
        SetFrontHostility(nullptr);
        LoadedWorldTest::TearDown();
    }

    // A new game with the countries' starting forces, taken up.
    static void NewGameWithStartingForces()
    {
        // The fresh state comes first, then the seed and the draw count, and only then the new
        // game, so that random draws made while starting it repeat from run to run. The
        // expectation is not fatal: after a failed start the remaining steps still run.
        StartGameState();
        SetRandomSeed(53);
        SetRandomCount(0);
        EXPECT_TRUE(StartNewGame(nullptr));
        State().RefreshChecksums();
        State().EnterGame();
    }

    // The two countries' relations record a war, ended again at tear-down.
    void MakeWar(CCountry& a, CCountry& b)
    {
        // Each country keeps its own relation to the other, found by the other's tag index, so the
        // war is recorded twice. All pairs share the one CWar of the fixture, which tells nothing
        // about who is fighting whom.
        a.GetRelation(b.GetTag().GetIndex())->SetWar(&m_MadeWar);
        b.GetRelation(a.GetTag().GetIndex())->SetWar(&m_MadeWar);
        m_MadeWars.push_back({&a, &b});
    }

    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CDefines::LoadFromLua(CDefines::GetInstance());
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    std::string Errors() const
    {
        // The lines are joined without separators; an empty result means that no error was logged,
        // which makes it handy both to compare and to print.
        std::string errors;
        for (const std::string& line : ErrorLines())
            errors += line;
        return errors;
    }

    static bool IsLandInPlay(const CProvince& province)
    {
        // The template can be null and is tested first, since both later conditions read through
        // it.
        return province.GetTemplate() != nullptr && province.GetTemplate()->IsLand() &&
               province.GetTemplate()->IsInPlay();
    }

    static std::vector<CProvince*> LandInPlay()
    {
        std::vector<CProvince*> land;
        // The game's province list can have null entries. The order of the list is kept, which
        // decides what FindChain comes upon first.
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && IsLandInPlay(*province))
                land.push_back(province);
        return land;
    }

    static std::vector<CCountry*> Countries()
    {
        std::vector<CCountry*> countries;
        // Empty slots, the invalid tag and rebels are left out, so what remains can take part in
        // wars and hold provinces in a test.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
                countries.push_back(country);
        return countries;
    }

    static void DumpIds(std::ostringstream& out, const std::vector<CProvince*>& provinces)
    {
        // Provinces 4 and 9 give "[ 4 9 ]", and an empty list gives "[ ]".
        out << "[";
        for (const CProvince* province : provinces)
            out << " " << province->GetProvinceID();
        out << " ]";
    }

    // Everything the areas and groups hold, by province ids, in their orders.
    static std::string Dump()
    {
        // Orders are part of the text: two builds with the same areas listed in a different order
        // give different dumps. Nothing is sorted here.
        std::ostringstream out;
        for (const CCountry* country : State().GetCountries())
        {
            // A country without areas leaves no trace, not even its tag.
            if (country == nullptr || country->GetOwnerAreas().empty())
                continue;
            out << country->GetTag().ToString() << "\n";
            for (const COwnerArea* area : country->GetOwnerAreas())
            {
                out << " area";
                DumpIds(out, area->GetProvinces());
                out << " links";
                // A linked area is named by its first province id, since its address would differ
                // between builds. An area starting at province 12 with a count of 3 is written
                // "12x3".
                for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
                    out << " " << link.m_Area->GetFirstProvinceId() << "x" << link.m_Count;
                out << " ports";
                DumpIds(out, area->GetNavalBasePorts());
                out << " air";
                DumpIds(out, area->GetAirBases());
                // The two flags print as digits side by side: an area without ports that is no
                // supply anchor reads "10".
                out << " flags " << area->IsPortLess() << area->IsSupplyAnchor() << "\n";
                for (const auto& border : area->GetLandBorders())
                {
                    out << "  land";
                    DumpIds(out, border->GetProvinces());
                    out << "\n";
                }
                for (const auto& border : area->GetSeaBorders())
                {
                    out << "  sea";
                    DumpIds(out, border->GetProvinces());
                    out << "\n";
                }
            }
        }
        // The owner area groups come first and the access groups second, both under the same
        // heading, so only their position tells them apart.
        for (const auto* list : {&GetOwnerAreaGroupList(), &GetAccessAreaGroupList()})
        {
            out << "groups\n";
            for (const CAreaGroup* group : *list)
            {
                out << " group " << group->GetSupplySource() << ":";
                for (const COwnerArea* area : group->GetAreas())
                    out << " " << area->GetFirstProvinceId();
                out << "\n";
            }
        }
        out << "sources";
        // A supply source of 0 stands for none and is skipped; province 17 supplied from 4 is
        // written "17>4".
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetSupplySource() != 0)
                out << " " << province->GetProvinceID() << ">" << province->GetSupplySource();
        return out.str();
    }

    static void FreshBuild()
    {
        // The order matters: groups are made up of areas, and a supply source can only be chosen
        // for a group that already has its areas.
        BuildOwnerAreas();
        RebuildAreaGroups();
        for (CAreaGroup* group : GetAccessAreaGroupList())
            ChooseAccessGroupSupplySource(*group);
    }

    // The access group's supply source as its rule scores it, province by
    // province: the first of the highest scores above 0.
    static int ReferenceSupplySource(const CAreaGroup& group)
    {
        const auto& areas = group.GetAreas();
        // A group with no areas has no source, and neither has a lone area that is not a supply
        // anchor. A lone anchor is scored like a larger group.
        if (areas.empty() || (areas.size() == 1 && !areas.front()->IsSupplyAnchor()))
            return 0;
        // Null when the tag has no country or the country no acting capital. Callers compare the
        // result by address, and null equals no area, so without a capital every area counts as
        // lying outside the capital's.
        const auto capitalArea = [](const CCountryTag& tag) -> const COwnerArea* {
            const CCountry* country = tag.GetCountry();
            const CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
            return capital != nullptr ? &capital->GetOwnerArea() : nullptr;
        };
        const auto navalBase = [](const CProvince& province) -> std::int64_t {
            const CProvinceBuilding* building = province.GetNavalBaseBuilding();
            return building != nullptr ? building->GetSize().GetRaw() : 0;
        };
        // Starting from 0 and replacing only on a strictly higher score means that a score of 0 is
        // never chosen and that ties stay with the province met first.
        std::int64_t best = 0;
        int source = 0;
        for (const COwnerArea* area : areas)
        {
            if (area->IsEmpty())
                continue;
            // The owner of the first province speaks for the whole area. The empty check above is
            // what allows front() here.
            const COwnerArea* own = capitalArea(area->GetProvinces().front()->GetOwner());
            for (const CProvince* province : area->GetProvinces())
            {
                if (!province->GetTemplate()->IsInPlay())
                    continue;
                std::int64_t score = province->GetMaxInfrastructure().GetRaw();
                if (&province->GetOwnerArea() != own)
                    score += navalBase(*province);
                const auto& nearby = province->GetNearbyProvinces();
                for (const CProvince* near : nearby)
                    if (near->GetOwnerArea().IsValid() && near->GetOwnerArea().GetAccessAreaGroup() == &group)
                    {
                        score += near->GetMaxInfrastructure().GetRaw();
                        if (&near->GetOwnerArea() != capitalArea(near->GetOwner()))
                            score += navalBase(*province);
                    }
                // The sum becomes an average over the province and its nearby ones, where those
                // outside the group add nothing but still count in the divisor. With
                // infrastructure 500 here and in two nearby provinces of the group, and no naval
                // base, 1500 * 1000 / 3000 gives 500.
                score = score * 1000 / ((static_cast<std::int64_t>(nearby.size()) + 1) * 1000);
                const CCountry* controller = province->GetController().GetCountry();
                // Capital bonuses are added after averaging, so they are not diluted. An average
                // of 500 in the capital of an independent country that heads its faction ends at
                // 500 + 2000 + 1000000 + 10000000 = 11002500.
                if (controller != nullptr && controller->GetActingCapital() == province->GetProvinceID())
                {
                    score += 2000;
                    if (!controller->GetOverlord().IsValid())
                        score += 1000000;
                    const auto& members = controller->GetFaction().GetMembers();
                    // The first member of the list is taken as the faction's head; an empty list
                    // is ruled out before its head is read.
                    if (!members.IsEmpty() && members.GetHead()->GetValue().GetIndex() == controller->GetTag().GetIndex())
                        score += 10000000;
                }
                if (score > best)
                {
                    best = score;
                    source = province->GetProvinceID();
                }
            }
        }
        return source;
    }

    // The area holds exactly the provinces a walk over adjacency records
    // reaches through provinces of its controller that may hold an area.
    static void ExpectConnected(const COwnerArea& area)
    {
        ASSERT_FALSE(area.IsEmpty());
        const int controller = area.GetOwnerTag().GetIndex();
        // Indexed by province id, so ids must lie below the size of the province list.
        std::vector<char> seen(State().GetProvinces().size(), 0);
        std::vector<const CProvince*> reached{area.GetProvinces().front()};
        seen[static_cast<std::size_t>(reached.front()->GetProvinceID())] = 1;
        // The list of reached provinces is also the queue. It grows during the walk, so it is read
        // by index; an iterator would be invalidated by push_back.
        for (std::size_t next = 0; next < reached.size(); ++next)
            for (const SAdjacency& record : reached[next]->GetTemplate()->GetAdjacencies())
            {
                const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
                if (neighbour != nullptr && !seen[static_cast<std::size_t>(record.m_Neighbour)] &&
                    neighbour->GetController().GetIndex() == controller && CanHoldOwnerArea(*neighbour))
                {
                    // Marked when queued rather than when visited, so a province bordering several
                    // reached ones enters the list once.
                    seen[static_cast<std::size_t>(record.m_Neighbour)] = 1;
                    reached.push_back(neighbour);
                }
            }
        EXPECT_EQ(reached.size(), area.GetProvinces().size()) << area.GetFirstProvinceId();
    }

    // Makes the country hold exactly the given land provinces and another
    // country every other land province, then builds afresh.
    static void Arrange(const std::vector<CProvince*>& held, CCountry& holder, CCountry& rest)
    {
        // The old areas go before control changes hands, and the new ones are built once from the
        // final state.
        ClearOwnerAreas();
        for (CProvince* province : LandInPlay())
        {
            // Only land in play is walked, so a held province that is sea or out of play is passed
            // over.
            const bool mine = std::find(held.begin(), held.end(), province) != held.end();
            province->ChangeController(mine ? holder.GetTag() : rest.GetTag());
            // With the same raw 500 everywhere, differences in infrastructure no longer decide
            // between supply sources; naval bases, capitals and the makeup of the neighbourhood
            // do.
            province->SetMaxInfrastructure(CFixedPoint::FromRaw(500));
        }
        FreshBuild();
    }

    // Two countries that stand on no side together.
    static bool FindStrangers(CCountry*& a, CCountry*& b)
    {
        // Both directions are asked, so one country siding with the other is enough to reject the
        // pair. The first pair in list order is taken; if there is none, a and b stay as they
        // were.
        const std::vector<CCountry*> countries = Countries();
        for (CCountry* first : countries)
            for (CCountry* second : countries)
                if (first != second && !first->IsWarPartnerOf(second->GetTag()) &&
                    !second->IsWarPartnerOf(first->GetTag()) && !first->IsFriend(second->GetTag(), true) &&
                    !second->IsFriend(first->GetTag(), true))
                {
                    a = first;
                    b = second;
                    return true;
                }
        return false;
    }

    // A province with two land neighbours in play that do not touch.
    static bool FindChain(CProvince*& a, CProvince*& b, CProvince*& c)
    {
        // On success b touches both a and c, and neither a nor c records the other. On failure the
        // three pointers are left unchanged, so callers must check the result.
        for (CProvince* middle : LandInPlay())
        {
            std::vector<CProvince*> neighbours;
            for (const SAdjacency& record : middle->GetTemplate()->GetAdjacencies())
            {
                CProvince* neighbour = State().GetProvince(record.m_Neighbour);
                // Records that lead nowhere, back to the province itself, to sea or out of play
                // are dropped.
                if (neighbour != nullptr && neighbour != middle && IsLandInPlay(*neighbour))
                    neighbours.push_back(neighbour);
            }
            for (CProvince* first : neighbours)
                for (CProvince* last : neighbours)
                    if (first != last && !first->GetTemplate()->IsAdjacentTo(last->GetProvinceID()) &&
                        !last->GetTemplate()->IsAdjacentTo(first->GetProvinceID()))
                    {
                        a = first;
                        b = middle;
                        c = last;
                        return true;
                    }
        }
        return false;
    }

private:
    // Stands for every war MakeWar records. Relations point at it, so it must outlive their use,
    // which the tear-down sees to.
    CWar m_MadeWar;
    std::vector<std::pair<CCountry*, CCountry*>> m_MadeWars;
};

