// The map modes on the tiny generated world taken up for play, seen by the
// country with the most based air units: the fills' colour rules at their
// edges, and the air and naval icons from the battles of the last week.

#include "graphical_map_world_fixture.h"

#include "ai/ai_strategy.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/interface_types.h"
#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/faction.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/3d_object.h"
#include "map/building.h"
#include "map/port.h"
#include "map/province_building.h"
#include "map/region.h"
#include "map/unit_base_province.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/map_mode_shell.h"
#include "maprender/map_mode_viewer.h"
#include "maprender/province_manager.h"
#include "orders/air_combat_orders.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "rules/game_settings.h"
#include "rules/modifier_key.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <functional>
#include <tuple>
#include <string>
#include <vector>

namespace
{
// Drives the province manager's map-mode fills and icon builders over a generated world, then
// compares the colours and icon handles left in the province entries with expected values. Set-up
// picks one country as the viewer and makes it the local country; the tests look for land and a
// second country relative to it. A test first changes ownership, intelligence, modifiers, orders
// or combat history, then runs a fill or builder and reads the outcome through Entry(). World
// state that a test body changes in shared places, such as a template's in-play flag or the
// theatre source, is put back in its last steps.
std::uint32_t Argb(float r, float g, float b)
{
    // Alpha is fixed at 1, so expectations built here match opaque fills; translucent ones such as
    // 0x80ff5858 are written out as packed numbers.
    return CColor(r, g, b, 1.0f).ToARGB();
}

class MapModeWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        // The qualified call runs this one set-up and no other override, which leaves the game and
        // the map to be made below in a fixed order.
        OwnerAreaWorldTest::SetUp();
        // A fatal assertion inside the called set-up returns from that function alone, so without
        // this check the steps below would run on a half-made world.
        if (HasFatalFailure())
            return;
        // The starting forces must exist before PickViewer() runs, because it counts the units at
        // each country's air bases.
        NewGameWithStartingForces();
        MakeGraphicalMap();
        m_Viewer = PickViewer();
        ASSERT_NE(m_Viewer, nullptr);
        // The fills take no country argument; the local tag is what ties their result to m_Viewer.
        State().SetLocalTag(m_Viewer->GetTag());
        m_Log.clear();
    }

    // A country with a country of land beside it to which it is bound by no
    // relation, and then the most units at its air bases (the most land
    // provinces on a tie).
    static CCountry* PickViewer()
    {
        CCountry* best = nullptr;
        // A real score is at least (0, 0, 0), so the first country beats this start value and the
        // result is null just when there are no countries.
        std::tuple<int, int, int> bestScore{-1, -1, -1};
        for (CCountry* country : Countries())
        {
            // Ranked first so that the tests calling Neighbour() get a country whenever the world
            // has a suitable one. If no country has such a neighbour, a viewer is still picked and
            // those tests stop at their own null checks.
            const int free = FindUnbound(*country) != nullptr ? 1 : 0;
            int based = 0;
            for (const CProvince* base : country->GetAirBases())
                based += base != nullptr ? base->GetAirBase().GetUnits().GetSize() : 0;
            int land = 0;
            for (const CProvince* province : LandInPlay())
                land += province->GetOwner() == country->GetTag() ? 1 : 0;
            // Tuples compare from the left: (1, 0, 3) beats (0, 12, 40), and (1, 4, 9) beats (1,
            // 4, 7). The strict comparison keeps the earlier country on a full tie, so the pick is
            // stable for a given world.
            if (std::make_tuple(free, based, land) > bestScore)
            {
                bestScore = {free, based, land};
                best = country;
            }
        }
        return best;
    }

    CProvinceManager& Manager() { return m_GraphicalMap->GetProvinceManager(); }
    CGraphicalProvince& Entry(const CProvince& province)
    {
        // The entries are indexed by province ID and dereferenced unchecked, so the province must
        // have an entry. The result is a reference into the manager's own data, so reading it
        // after a fill shows the new colours.
        return *Manager().GetProvinceEntries()[static_cast<std::size_t>(province.GetProvinceID())];
    }

    // A land province in play owned and held by the country, other than the one given.
    static CProvince* LandOf(const CCountry& country, const CProvince* other = nullptr)
    {
        // Both owner and controller must match, so a province stops qualifying once a test hands
        // it to another controller. Tests therefore look up their provinces before they call
        // ChangeController(). With nothing changed, repeated calls give the same first match,
        // hence the parameter to leave one out.
        for (CProvince* province : LandInPlay())
            if (province != other && province->GetOwner() == country.GetTag() &&
                province->GetController() == country.GetTag())
                return province;
        return nullptr;
    }

    // A country with land in play other than the viewer, bound to it by no
    // dependency, alliance, faction or war.
    CCountry* Neighbour() const { return FindUnbound(*m_Viewer); }
    // Takes the viewer as a parameter because PickViewer() calls it for candidates while m_Viewer
    // is still unset.
    static CCountry* FindUnbound(const CCountry& viewer)
    {
        for (CCountry* country : Countries())
        {
            // The relation is read from the candidate's side, indexed by the viewer's tag. A
            // candidate without a relation object is passed over instead of being counted as
            // unbound.
            const CDiplomacyStatus* relation = country->GetRelation(viewer.GetTag().GetIndex());
            // Factions are compared by address after the validity test; without that test, two
            // countries in no faction could be taken for members of the same one.
            if (country != &viewer && LandOf(*country) != nullptr && relation != nullptr &&
                relation->GetDependency() == nullptr && !relation->HasAlliance() && !relation->HasWar() &&
                !relation->IsFightingWarTogether() &&
                !(country->GetFaction().IsValid() && &country->GetFaction() == &viewer.GetFaction()))
                return country;
        }
        return nullptr;
    }

    static void ReadHistory(const std::string& entries)
    {
        // The entries are wrapped in one block and read through the text reader, so a test
        // describes battles as text instead of building combat records.
        const std::string text = "history = { " + entries + " }";
        CReader reader(CReader::UNNAMED_SESSION,
                       new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true),
                                      true));
        State().GetCombatManager().GetHistory().Read(reader);
    }

    static std::string Combat(int kind, int location, const CCountryTag& attacker, const CCountryTag& defender)
    {
        // Each entry closes its own braces, so results can be joined with +. Location 12 and kind
        // 5 give { location = 12 type = 5 attacker = "..." defender = "..." }.
        return "{ location = " + std::to_string(location) + " type = " + std::to_string(kind) + " attacker = \"" +
               attacker.ToString() + "\" defender = \"" + defender.ToString() + "\" }";
    }

    CCountry* m_Viewer = nullptr;
};
} // namespace

TEST_P(MapModeWorldTest, PoliticalFillsOutsideThePlayableAreaAndUnderAnotherController)
{
    CCountry* other = Neighbour();
    ASSERT_NE(other, nullptr);
    CProvince* ours = LandOf(*m_Viewer);
    CProvince* held = LandOf(*other);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(held, nullptr);
    // No break follows the match below, so this ends as the last sea province without an owner;
    // the missing owner is what the grey expectations rest on.
    CProvince* sea = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            !province->GetOwner().IsValid())
            sea = province;
    ASSERT_NE(sea, nullptr);
    // The other's province, held by the viewer, which sees it.
    held->ChangeController(m_Viewer->GetTag());
    held->SetIntelLevel(m_Viewer->GetTag(), 9);
    // The in-play flag belongs to the province template, not to the province, so both flags are
    // set back at the end of the body.
    ours->GetTemplate()->SetInPlay(false);
    sea->GetTemplate()->SetInPlay(false);
    const std::uint32_t black = Argb(0.0f, 0.0f, 0.0f);

    Manager().FillPoliticalMapModeForViewer();
    EXPECT_EQ(Entry(*held).m_PrimaryColor, m_Viewer->GetColor().ToARGB()) << "the controller's colour is primary";
    EXPECT_EQ(Entry(*held).m_SecondaryColor, other->GetColor().ToARGB());
    // The mask keeps the top byte: a country colour of 0xFF3366CC would give 0xFF000000, which is
    // black with that colour's alpha.
    const std::uint32_t alpha = m_Viewer->GetColor().ToARGB() & 0xFF000000u;
    EXPECT_EQ(Entry(*ours).m_PrimaryColor, alpha) << "black with the country colour's alpha";
    EXPECT_EQ(Entry(*ours).m_SecondaryColor, alpha);
    EXPECT_EQ(Entry(*sea).m_PrimaryColor, 0x99999999u);

    // Runs over the entries the previous fill left, so each expected value below also shows that
    // the old colour was overwritten. The roles of owner and controller swap, and the sea turns
    // from grey to opaque black.
    Manager().FillPoliticalMapMode();
    EXPECT_EQ(Entry(*held).m_PrimaryColor, other->GetColor().ToARGB()) << "the owner's colour is primary";
    EXPECT_EQ(Entry(*held).m_SecondaryColor, m_Viewer->GetColor().ToARGB());
    EXPECT_EQ(Entry(*ours).m_PrimaryColor, black);
    EXPECT_EQ(Entry(*ours).m_SecondaryColor, black);
    EXPECT_EQ(Entry(*sea).m_PrimaryColor, black);
    EXPECT_EQ(Entry(*sea).m_SecondaryColor, black);

    // The country colours: the controller's over the owner's, clear where
    // the province is not played, grey without an owner.
    const auto withAlpha = [](const CCountry& country, float alpha) {
        // Keeps the country's red, green and blue and replaces the alpha alone, so a province out
        // of play is expected to hold its country's colour at alpha 0, not black.
        const CColor& colour = country.GetColor();
        return CColor(colour.m_R, colour.m_G, colour.m_B, alpha).ToARGB();
    };
    Manager().FillCountryColors();
    EXPECT_EQ(Entry(*held).m_PrimaryColor, withAlpha(*m_Viewer, 1.0f));
    EXPECT_EQ(Entry(*held).m_SecondaryColor, withAlpha(*other, 1.0f));
    EXPECT_EQ(Entry(*ours).m_PrimaryColor, withAlpha(*m_Viewer, 0.0f));
    EXPECT_EQ(Entry(*ours).m_SecondaryColor, withAlpha(*m_Viewer, 0.0f));
    // The sea is both ownerless and out of play, yet grey is expected: the missing owner takes
    // precedence over the in-play flag.
    EXPECT_EQ(Entry(*sea).m_PrimaryColor, 0x99999999u);
    EXPECT_EQ(Entry(*sea).m_SecondaryColor, 0x99999999u);
    ours->GetTemplate()->SetInPlay(true);
    sea->GetTemplate()->SetInPlay(true);
}

TEST_P(MapModeWorldTest, DiplomacyCoresAndWar)
{
    CCountry* other = Neighbour();
    ASSERT_NE(other, nullptr);
    CProvince* ours = LandOf(*m_Viewer);
    CProvince* theirs = LandOf(*other);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    // The cores are set against ownership, so the secondary colour can't be explained by who owns
    // the province.
    ours->RemoveCore(m_Viewer->GetTag());
    theirs->AddCore(m_Viewer->GetTag());
    // War comes after Neighbour() has chosen, since FindUnbound() rejects a country at war with
    // the viewer.
    MakeWar(*m_Viewer, *other);
    const std::uint32_t green = Argb(0.0f, 0.9f, 0.0f);

    // The primary colour follows the relation to the province's country and the secondary follows
    // the viewer's core. Green serves both, so each province is checked on both colours to tell
    // the two rules apart.
    Manager().FillDiplomacyMapMode();
    EXPECT_EQ(Entry(*ours).m_PrimaryColor, green);
    EXPECT_EQ(Entry(*ours).m_SecondaryColor, 0x66666666u) << "the viewer's own province without its core";
    EXPECT_EQ(Entry(*theirs).m_PrimaryColor, Argb(0.7f, 0.0f, 0.0f));
    EXPECT_EQ(Entry(*theirs).m_SecondaryColor, green) << "a foreign province with the viewer's core";
}

TEST_P(MapModeWorldTest, ColourRulesAtTheirEdges)
{
    CProvince* province = LandOf(*m_Viewer);
    ASSERT_NE(province, nullptr);
    CGraphicalProvince& entry = Entry(*province);
    CProvinceModifier& modifier = province->GetModifier();
    // Raw values count thousandths: 700 is 0.7, and 699 is the next lower value the type can hold.
    // The local and global modifiers are zeroed so that they can't shift the value across a band's
    // edge.
    const auto setInfrastructure = [&](int raw) {
        modifier.SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(raw));
        modifier.SetValue(MODIFIER_LOCAL_INFRASTRUCTURE, CFixedPoint());
        modifier.SetValue(MODIFIER_GLOBAL_INFRASTRUCTURE, CFixedPoint());
    };
    // Rows sit on both sides of an edge where there is one, such as 700 against 699 raw or 14
    // against 15 points. The rows share one province, so each sets the value its own fill depends
    // on and doesn't rely on what an earlier row left.
    const struct
    {
        const char* m_Name;
        int m_Intel;
        std::function<void()> m_Prepare;
        void (CProvinceManager::*m_Fill)();
        std::uint32_t m_Colour;
    } cases[] = {
        {"infrastructure 0.7 is band 7", 9, [&] { setInfrastructure(700); }, &CProvinceManager::FillInfrastructureMapMode,
         Argb(0.1f, 0.4f, 0.0f)},
        {"infrastructure 0.699 is band 6", 9, [&] { setInfrastructure(699); },
         &CProvinceManager::FillInfrastructureMapMode, Argb(0.65f, 0.75f, 0.0f)},
        {"infrastructure unknown", 0, [&] { setInfrastructure(700); }, &CProvinceManager::FillInfrastructureMapMode,
         Argb(0.0f, 0.0f, 0.0f)},
        {"supply below 0.2 is black when known", 9, [&] { setInfrastructure(100); },
         &CProvinceManager::FillSupplyMapMode, Argb(0.0f, 0.0f, 0.0f)},
        {"supply below 0.2 is black when unknown", 0, [&] { setInfrastructure(100); },
         &CProvinceManager::FillSupplyMapMode, Argb(0.0f, 0.0f, 0.0f)},
        {"14 points give 0.7", 9, [&] { province->SetVictoryPoints(14); },
         &CProvinceManager::FillVictoryPointMapMode, Argb(0.3f, 0.7f, 0.3f)},
        {"15 points give 1.0", 9, [&] { province->SetVictoryPoints(15); },
         &CProvinceManager::FillVictoryPointMapMode, Argb(0.3f, 1.0f, 0.3f)},
        {"no intelligence", 0, [] {}, &CProvinceManager::FillIntelligenceMapMode, Argb(0.3f, 0.0f, 0.0f)},
        {"intelligence 1", 1, [] {}, &CProvinceManager::FillIntelligenceMapMode, Argb(0.2f, 0.3f, 0.0f)},
        {"full intelligence", 9, [] {}, &CProvinceManager::FillIntelligenceMapMode, Argb(0.2f, 1.0f, 0.2f)},
    };
    for (const auto& c : cases)
    {
        // Intelligence is set for every row, because a level left over from the row before would
        // change the outcome: infrastructure 0.7 is coloured at level 9 but black at level 0.
        province->SetIntelLevel(m_Viewer->GetTag(), c.m_Intel);
        c.m_Prepare();
        (Manager().*c.m_Fill)();
        EXPECT_EQ(entry.m_PrimaryColor, c.m_Colour) << c.m_Name;
        EXPECT_EQ(entry.m_SecondaryColor, c.m_Colour) << c.m_Name;
    }
}

namespace
{
// Kept at namespace scope because the theatre source is a plain function, which can't capture a
// test's locals. The pointers don't own the theatres, so the list must be emptied before the
// test's theatres are destroyed.
std::vector<const CTheatre*> g_Theatres;

void ListTestTheatres(const CCountryTag&, std::vector<const CTheatre*>& theatres)
{
    // The tag is ignored and the caller's list is replaced, so whichever country is asked about
    // gets the same theatres.
    theatres = g_Theatres;
}
} // namespace

// The regions serve the theatres as a palette: theatre k takes region k's
// colour, and a theatre beyond the region list keeps the grey.
TEST_P(MapModeWorldTest, TheatresTakeTheRegionsColours)
{
    // The theatres play built give way to the case's own.
    for (CCountry* country : Countries())
        country->GetAIStrategy().DeleteTheatres();
    CProvince* first = LandOf(*m_Viewer);
    ASSERT_NE(first, nullptr);
    // A second, distinct province is needed because each one shows the colour of a single theatre.
    CProvince* beyond = LandOf(*m_Viewer, first);
    ASSERT_NE(beyond, nullptr);
    const std::vector<CRegion*>& regions = m_Map->GetRegions();
    ASSERT_FALSE(regions.empty());
    first->SetIntelLevel(m_Viewer->GetTag(), 9);
    beyond->SetIntelLevel(m_Viewer->GetTag(), 9);
    std::vector<std::unique_ptr<CTheatre>> theatres;
    // The <= makes one theatre more than there are regions: with 5 regions the theatres are 0 to
    // 5, and theatre 5 has no region to take a colour from.
    for (std::size_t k = 0; k <= regions.size(); ++k)
        theatres.push_back(std::make_unique<CTheatre>(m_Viewer->GetTag()));
    theatres.front()->AddProvince(*first);
    theatres.back()->AddProvince(*beyond);
    for (const std::unique_ptr<CTheatre>& theatre : theatres)
        g_Theatres.push_back(theatre.get());
    SetCountryTheatreSource(&ListTestTheatres);

    Manager().FillTheatreMapMode();
    EXPECT_EQ(Entry(*first).m_PrimaryColor, regions.front()->GetColor().ToARGB());
    EXPECT_EQ(Entry(*beyond).m_PrimaryColor, Argb(0.5f, 0.5f, 0.5f));
    SetCountryTheatreSource(nullptr);
    g_Theatres.clear();
    // The first fill left a region's colour on the province, so this one has to write the grey
    // over it and not merely skip provinces without a theatre.
    Manager().FillTheatreMapMode();
    EXPECT_EQ(Entry(*first).m_PrimaryColor, Argb(0.5f, 0.5f, 0.5f)) << "no theatres: all grey";
    // The provinces outlive these theatres, which are destroyed at the end of the body, so they
    // are taken out first.
    theatres.front()->RemoveProvince(*first);
    theatres.back()->RemoveProvince(*beyond);
}

TEST_P(MapModeWorldTest, RevoltRiskZeroIsNeverDimmed)
{
    CProvince* province = LandOf(*m_Viewer);
    ASSERT_NE(province, nullptr);
    // Suppression below any risk the country's modifiers give: R is 0.
    province->GetModifier().SetValue(MODIFIER_LOCAL_REVOLT_RISK, CFixedPoint::FromRaw(-100000));
    // A minimum above 0 could lift the risk again despite the large negative local value.
    province->GetModifier().SetValue(MODIFIER_MINIMUM_REVOLT_RISK, CFixedPoint());
    ASSERT_LE(province->GetRevoltRisk().GetRaw(), 0);
    // Unknown to the viewer and out of play together: the two conditions under which a dimmed
    // colour might be expected, set at once to show that zero risk ignores both.
    province->SetIntelLevel(m_Viewer->GetTag(), 0);
    province->GetTemplate()->SetInPlay(false);
    Manager().FillRevoltRiskMapMode();
    EXPECT_EQ(Entry(*province).m_PrimaryColor, Argb(0.3f, 0.9f, 0.3f)) << "controlled by the viewer, out of play";
    province->GetTemplate()->SetInPlay(true);
}

TEST_P(MapModeWorldTest, StrengthAtIntelligenceTwoCountsEveryLandUnitAsOne)
{
    CProvince* garrisoned = nullptr;
    int armies = 0;
    for (CProvince* province : LandInPlay())
    {
        // The controller decides here, not the owner, so an army standing in occupied land counts
        // too.
        if (province->GetController() != m_Viewer->GetTag())
            continue;
        int count = 0;
        for (const CUnit* unit : province->GetUnits())
            count += unit != nullptr && unit->AsArmy() != nullptr ? 1 : 0;
        if (count > 0)
        {
            garrisoned = province;
            armies = count;
            break;
        }
    }
    if (garrisoned == nullptr)
        GTEST_SKIP() << "the viewer has no army on the map";
    // Set after the search, and before the fill, which at this level is expected to see how many
    // units there are but not their strength.
    garrisoned->SetIntelLevel(m_Viewer->GetTag(), 2);
    CProvince* sea = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea())
            sea = province;
    ASSERT_NE(sea, nullptr);
    // A marker colour no fill here produces; finding it unchanged afterwards shows that the fill
    // skipped the sea instead of writing a default.
    SetBothColours(Entry(*sea), 0x12345678u);
    Manager().FillStrengthMapMode();
    // The shade is taken from the number of army units, so two armies of very different size must
    // give the same colour as any other two.
    const float t = GetStrengthShade(armies);
    EXPECT_EQ(Entry(*garrisoned).m_PrimaryColor, Argb(0.3f, t, 0.3f)) << armies;
    EXPECT_EQ(Entry(*sea).m_PrimaryColor, 0x12345678u) << "sea provinces keep the colours they had";
}

TEST_P(MapModeWorldTest, AirMissionAreasEndGreenOverRedInEitherOrder)
{
    std::vector<CUnit*> wings;
    for (const std::unique_ptr<CUnit>& unit : m_Viewer->GetUnits().GetUnits())
        if (unit->IsAir() && COrder::GetHomeProvince(*unit) != nullptr)
            wings.push_back(unit.get());
    if (wings.size() < 2)
        GTEST_SKIP() << "the viewer has fewer than two based air units";
    // The first wing's base is the target of both orders, and the second wing may be based
    // elsewhere, hence the range check below.
    CProvince* home = COrder::GetHomeProvince(*wings[0]);
    // The second pass swaps the orders between the wings, so a walk over the country's units meets
    // them in the opposite sequence while the expected colours stay the same.
    for (const bool interceptFirst : {true, false})
    {
        auto intercept = std::make_unique<CAirInterceptOrder>(wings[interceptFirst ? 0 : 1], home);
        auto patrol = std::make_unique<CAirPatrol>(wings[interceptFirst ? 1 : 0], home);
        intercept->AddTargetProvince(home);
        patrol->AddTargetProvince(home);
        // Targets are inspected before the orders are moved into the wings, as the local pointers
        // are empty after that. An empty list means the order didn't accept the province.
        if (intercept->GetTargets().empty() || patrol->GetTargets().empty())
            GTEST_SKIP() << "the base is out of the other wing's range";
        wings[interceptFirst ? 0 : 1]->SetOrder(std::move(intercept));
        wings[interceptFirst ? 1 : 0]->SetOrder(std::move(patrol));
        Manager().FillAirMapMode();
        EXPECT_EQ(Entry(*home).m_PrimaryColor, 0x8058ff58u) << interceptFirst;
        EXPECT_EQ(Entry(*home).m_SecondaryColor, 0x80ff5858u) << interceptFirst;
    }
}

TEST_P(MapModeWorldTest, AirIconsCountOurRaidsAndIgnoreStrangers)
{
    CCountry* other = Neighbour();
    ASSERT_NE(other, nullptr);
    CProvince* occupied = LandOf(*m_Viewer);
    ASSERT_NE(occupied, nullptr);
    // Ownership stays with the viewer while control passes to the other country, which is what
    // makes the raid below count as one on the viewer's own land although neither side in it is
    // the viewer.
    occupied->ChangeController(other->GetTag());
    // A battle over a country the viewer neither fights nor sides with.
    CCountry* stranger = nullptr;
    for (CCountry* country : Countries())
        if (country != m_Viewer && country != other && !m_Viewer->IsEnemy(country->GetTag()) &&
            !m_Viewer->IsWarPartnerOf(country->GetTag()) && !m_Viewer->IsMasterOrPuppetOf(country->GetTag()) &&
            LandOf(*country) != nullptr)
            stranger = country;
    // The fallback still suits the check, since the neighbour is itself bound to the viewer by no
    // alliance, dependency or war.
    if (stranger == nullptr)
        stranger = other;
    // LandOf() wants owner and controller to agree, so the occupied province can't be returned
    // here, even when the stranger is the neighbour that now controls it.
    CProvince* faraway = LandOf(*stranger);
    ASSERT_NE(faraway, nullptr);
    ReadHistory(Combat(5, occupied->GetProvinceID(), other->GetTag(), other->GetTag()) +
                Combat(3, faraway->GetProvinceID(), stranger->GetTag(), stranger->GetTag()));

    Manager().BuildAirIcons();
    EXPECT_FALSE(Entry(*occupied).m_AirBombedUsIcon.IsEmpty()) << "a raid on the viewer's own province";
    EXPECT_TRUE(Entry(*occupied).m_AirBombedThemIcon.IsEmpty());
    EXPECT_TRUE(Entry(*faraway).m_AirBattleIcon.IsEmpty()) << "a battle of strangers";
    // Counted after the first build, so a second build that made new icons in place of reusing the
    // old ones would show as a larger group.
    const std::size_t made = m_GraphicalMap->GetGroup(CGraphicalMap::ICON_GROUP).GetObjects().size();
    Manager().BuildAirIcons();
    EXPECT_EQ(m_GraphicalMap->GetGroup(CGraphicalMap::ICON_GROUP).GetObjects().size(), made)
        << "a rebuild of an unchanged map makes no icon";

    Manager().ReleaseAirIcons();
    EXPECT_TRUE(Entry(*occupied).m_AirBombedUsIcon.IsEmpty());
    // Releasing again with the handles already empty must be harmless.
    Manager().ReleaseAirIcons();
    // Icons the graphical map's lists lost already are only forgotten.
    Manager().BuildAirIcons();
    // Empties the group behind the manager's back, leaving it to release icons that no longer
    // exist; deleting them a second time would be an error.
    m_GraphicalMap->GetGroup(CGraphicalMap::ICON_GROUP).DeleteAll();
    Manager().ReleaseAirIcons();
    EXPECT_TRUE(Entry(*occupied).m_AirBombedUsIcon.IsEmpty());
}

// The base building icons show state 1 while the player knows the province
// well (intel above 1) and the base holds planes at base or ships in port;
// the large base icons refresh the state when they are set.
TEST_P(MapModeWorldTest, BaseIconsShowPlanesAtBaseAndShipsInPort)
{
    CGraphicalMap& map = *m_GraphicalMap;
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // The icon is looked up afresh for each check, because an update may create it. A type whose
    // index lies past the end of the list gives null, just like one without an object.
    const auto buildingIcon = [](CGraphicalProvince& entry, const CBuilding& type) -> C3dObject* {
        const auto index = static_cast<std::size_t>(type.GetIndex());
        return index < entry.m_BuildingIcons.size() ? entry.m_BuildingIcons[index].m_pObject : nullptr;
    };
    // A full cycle of ICON_FRAMES updates includes an icon frame wherever the count stood at the
    // start.
    const auto runIconFrames = [&map, this](CGraphicalProvince& entry) {
        for (int i = 0; i < CGraphicalProvince::ICON_FRAMES; ++i)
            map.UpdateProvince(entry, *m_Graphics, false);
    };

    CProvince* airBase = nullptr;
    // Having units based there isn't enough: one must be at base at this moment, or the icon's
    // state 1 would have no cause.
    for (CProvince* base : m_Viewer->GetAirBases())
        for (const CUnit* unit : base->GetAirBase().GetUnits())
            if (unit != nullptr && unit->IsAtBase() && airBase == nullptr)
                airBase = base;
    ASSERT_NE(airBase, nullptr) << "the viewer was chosen for its based air units";
    CGraphicalProvince& airEntry = Entry(*airBase);
    // The states are set before the buildings are refreshed: an icon made
    // on one icon frame gets its state on the next.
    runIconFrames(airEntry);
    // The levels go 2, 1, 9, so the expected state changes on every row and a state left from the
    // row before can't pass. Levels 2 and 1 lie on either side of the limit.
    const struct
    {
        int intel;
        int state;
    } cases[] = {{2, 1}, {1, 0}, {9, 1}};
    for (const auto& c : cases)
    {
        airBase->SetIntelLevel(m_Viewer->GetTag(), c.intel);
        runIconFrames(airEntry);
        C3dObject* icon = buildingIcon(airEntry, buildings.GetAirBase());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetFrameOverride(), c.state) << c.intel;
    }
    // Between icon frames the large air base icon sets the state at once.
    airBase->SetIntelLevel(m_Viewer->GetTag(), 1);
    // The last row left the state at 1 and no icon frames run in between, so a 0 can come from
    // this call alone.
    map.SetLargeAirBaseIcon(airEntry, 2);
    EXPECT_EQ(buildingIcon(airEntry, buildings.GetAirBase())->GetFrameOverride(), 0);

    // A port of the viewer's with a naval base: ships in port light it.
    CProvince* harbour = nullptr;
    for (CProvince* province : LandInPlay())
        if (province->GetOwner() == m_Viewer->GetTag() && province->GetPort() != nullptr &&
            province->GetNavalBaseBuilding() != nullptr && province->GetNavalBaseBuilding()->GetSize().GetRaw() > 0)
            harbour = province;
    CUnit* ship = nullptr;
    // The empty list stands in for a null province slot; both branches yield a list by value,
    // which the range-for keeps alive for the whole loop.
    for (CProvince* province : State().GetProvinces())
        for (CUnit* unit : province != nullptr ? province->GetUnits() : CList<CUnit*>())
            if (unit != nullptr && unit->IsNaval() && unit->GetOwner() == m_Viewer->GetTag())
                ship = unit;
    if (harbour == nullptr || ship == nullptr)
        GTEST_SKIP() << "the viewer has no naval base or no ship";
    CGraphicalProvince& navalEntry = Entry(*harbour);
    CPort& port = *harbour->GetPort();
    // The first row expects state 0 from a port without ships, so one already there would spoil
    // it.
    ASSERT_TRUE(port.IsEmpty());
    runIconFrames(navalEntry);
    // The rows depend on their order: the ship added in the second row is still in port for the
    // third, where low intelligence alone turns the state back to 0.
    const struct
    {
        bool ships;
        int intel;
        int state;
    } ports[] = {{false, 2, 0}, {true, 2, 1}, {true, 1, 0}};
    for (const auto& c : ports)
    {
        // The emptiness test keeps the same ship from being listed twice when the third row comes
        // round.
        if (c.ships && port.IsEmpty())
            port.AddTail(ship);
        harbour->SetIntelLevel(m_Viewer->GetTag(), c.intel);
        map.SetLargeNavalBaseIcon(navalEntry, 1);
        C3dObject* icon = buildingIcon(navalEntry, buildings.GetNavalBase());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetFrameOverride(), c.state) << c.ships << " " << c.intel;
    }
    // The ship was listed in the port without its location being changed, so it's taken out again
    // to keep the port from holding a ship that stands elsewhere.
    port.RemoveValue(ship);
}

// The parameterised tests above run through this instantiation, once each, on the tiny world.
INSTANTIATE_TEST_SUITE_P(Tiny, MapModeWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
