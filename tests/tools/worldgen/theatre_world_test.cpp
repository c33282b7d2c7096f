// Theatres on a generated world whose country holds two owner areas: the
// areas in the order of their provinces, the fronts against a neighbour at
// war, the headquarters province, units finding their theatre and its name,
// and the theatre saved with its country, hostile blocks refused whole.

#include "area_world_fixture.h"

#include "ai/ai_strategy.h"
#include "map/area_border.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Counts a country at war with the other as its enemy.
class CWarHostility : public CFrontHostility
{
public:
    // The war is looked up at the moment of the call, so a war made after this object is installed
    // counts without installing it again.
    bool IsEnemy(const CCountry& country, const CCountryTag& other) const override
    {
        return country.IsAtWarWith(other, nullptr);
    }
};
} // namespace

// Deals the land in play to two countries so that the owner ends with exactly two owner areas.
// SetUp fills the members the tests work on: FindStrangersAtPeace picks the two countries, and
// ArrangeTwoAreas, which needs both, picks the provinces.
class TheatreWorldTest : public OwnerAreaWorldTest
{
protected:
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        // A fatal failure in the base's SetUp only leaves that function, so without this check the
        // lines below would run on a world that was never set up.
        if (HasFatalFailure())
            return;
        // ASSERT_TRUE leaves SetUp on failure, so ArrangeTwoAreas never follows a null m_Owner or
        // m_Other.
        ASSERT_TRUE(FindStrangersAtPeace());
        ASSERT_TRUE(ArrangeTwoAreas());
        // The theatres play built are not these tests' own: they make theirs
        // by hand.
        for (CCountry* country : Countries())
            country->GetAIStrategy().DeleteTheatres();
    }

    void TearDown() override
    {
        // The tests install the address of m_WarHostility, a member of this fixture. Clearing it
        // here keeps a destroyed object from being asked later, also when a failed ASSERT ends a
        // test before its own clean-up.
        SetFrontHostility(nullptr);
        OwnerAreaWorldTest::TearDown();
    }

    // Two countries on no side together and not at war.
    bool FindStrangersAtPeace()
    {
        const std::vector<CCountry*> countries = Countries();
        // Tries ordered pairs and asks every relation from both sides, so a record held by only
        // one of the two is enough to reject a pair. The first pair that passes is taken, which
        // makes the choice depend on the order of Countries().
        for (CCountry* first : countries)
            for (CCountry* second : countries)
                if (first != second && !first->IsWarPartnerOf(second->GetTag()) &&
                    !second->IsWarPartnerOf(first->GetTag()) && !first->IsFriend(second->GetTag(), true) &&
                    !second->IsFriend(first->GetTag(), true) && !first->IsAtWarWith(second->GetTag(), nullptr) &&
                    !second->IsAtWarWith(first->GetTag(), nullptr))
                {
                    m_Owner = first;
                    m_Other = second;
                    return true;
                }
        return false;
    }

    // Lists the land one step away from the province in the order of its adjacency records, each
    // neighbour once. The type of a record is not looked at, so an impassable border counts as a
    // neighbour here too.
    static std::vector<CProvince*> LandNeighbours(const CProvince& province)
    {
        std::vector<CProvince*> neighbours;
        for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
        {
            // The record's number may have no province in the state, may lead back to the province
            // itself, or may repeat a neighbour already listed by another record; the test below
            // drops all three.
            CProvince* neighbour = State().GetProvince(record.m_Neighbour);
            if (neighbour != nullptr && neighbour != &province && IsLandInPlay(*neighbour) &&
                std::find(neighbours.begin(), neighbours.end(), neighbour) == neighbours.end())
                neighbours.push_back(neighbour);
        }
        return neighbours;
    }

    // The owner holds its capital with the land around it, and one province
    // apart from them; the other country holds every other land province.
    bool ArrangeTwoAreas()
    {
        m_Capital = m_Owner->GetCapitalLocation();
        if (m_Capital == nullptr || !IsLandInPlay(*m_Capital))
            return false;
        // The capital goes in first and the province apart goes in last. The tests rely on this
        // order when they expect the capital's area before the other one.
        m_Held = {m_Capital};
        for (CProvince* neighbour : LandNeighbours(*m_Capital))
            m_Held.push_back(neighbour);
        // A copy of the capital's group, because m_Held is rebuilt for each candidate tried in the
        // loop.
        const std::vector<CProvince*> cluster = m_Held;
        for (CProvince* province : LandInPlay())
        {
            // Adjacency is asked in both directions, so a border recorded on one side only still
            // counts as touching. The first comparison rejects members of the group themselves.
            const auto touches = [&](const CProvince* held) {
                return held == province || held->GetTemplate()->IsAdjacentTo(province->GetProvinceID()) ||
                       province->GetTemplate()->IsAdjacentTo(held->GetProvinceID());
            };
            if (std::any_of(cluster.begin(), cluster.end(), touches))
                continue;
            // Apart when the areas keep it apart (a crossing may join it).
            m_Held = cluster;
            m_Held.push_back(province);
            // The areas can be counted only after the land has been dealt out, so each candidate
            // is arranged for real and a failed one is replaced by the next. With a capital and
            // four neighbours, m_Held has six provinces here; a crossing that joins the sixth to
            // the rest gives one area, and the search goes on.
            Arrange(m_Held, *m_Owner, *m_Other);
            if (m_Owner->GetOwnerAreas().size() == 2)
            {
                // The search stops at once, so m_Held and the arrangement in force stay in step.
                m_Apart = province;
                return true;
            }
        }
        // No candidate gave two areas. The last arrangement tried is still in place, and the
        // assertion in SetUp ends the test.
        return false;
    }

    // Hands the owner's strategy a theatre with the given identity and provinces. Neither areas
    // nor fronts are built here: a test that needs them calls RebuildAreas and then RebuildFronts.
    // The strategy owns the theatre, so the reference must not be used after DeleteTheatres.
    CTheatre& AddTheatre(std::uint32_t id, const std::vector<CProvince*>& provinces)
    {
        auto theatre = std::make_unique<CTheatre>(m_Owner->GetTag());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        theatre->AddProvinces(provinces);
        return m_Owner->GetAIStrategy().AddTheatre(std::move(theatre));
    }

    // Puts a unit with one full-strength infantry regiment into the country's units, which own it
    // from then on. The sub-unit database must be loaded and know "infantry_brigade", since the
    // definition is dereferenced directly.
    CUnit& AddUnit(CCountry& country, CProvince& location, int level)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        auto regiment = std::make_unique<CRegiment>();
        regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        // The maximum strength is asked of the regiment itself, so its definition has to be set
        // first.
        regiment->SetStrength(regiment->GetMaxStrength(false, false));
        unit->AddSubUnit(std::move(regiment));
        // Comes after AddSubUnit so that the unit's figures take in the regiment just added.
        unit->RecalculateStats(true);
        unit->SetLocation(&location);
        return country.GetUnits().Add(std::move(unit));
    }

    // Keeps the order of the list, so comparing two results also compares their order; callers
    // that don't care about order pass the result through Sorted.
    static std::vector<int> Ids(const std::vector<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const CProvince* province : provinces)
            ids.push_back(province->GetProvinceID());
        return ids;
    }

    // Takes its argument by value, so the sort leaves the caller's list as it was. Duplicates
    // stay, and a province counted twice still shows up in a comparison.
    static std::vector<int> Sorted(std::vector<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Every province of the theatre and of its fronts, as saved.
    static std::string Describe(const CTheatre& theatre)
    {
        // Builds one line that two theatres can be compared by, for example "7 unit 12 hot
        // provinces 4 9 key 4 front ABC! 4". The lists are not sorted, so a changed order makes
        // the texts differ. The owner areas are not part of it.
        std::string text = std::to_string(theatre.GetId().GetId()) + " unit " +
                           std::to_string(theatre.GetUnitId().GetId()) + (theatre.IsHot() ? " hot" : "") + " provinces";
        for (int id : Ids(theatre.GetProvinces()))
            text += " " + std::to_string(id);
        text += " key";
        for (int id : Ids(theatre.GetKeyProvinces()))
            text += " " + std::to_string(id);
        for (const auto& front : theatre.GetFronts())
        {
            // The mark "!" records IsFront, so a front that loses that flag on reading is noticed
            // even if its enemy and provinces are unchanged.
            text += " front " + front->GetLocalEnemy().ToString() + (front->IsFront() ? "!" : "");
            for (int id : Ids(front->GetProvinces()))
                text += " " + std::to_string(id);
        }
        return text;
    }

    // The member read into the owner as its saved block would give it.
    void ReadIntoOwner(const std::string& text)
    {
        std::unique_ptr<CReader> reader = script_test::MakeTextReader(text);
        // Each top-level member is passed on by its key, so a text of the form "ai = { ... }"
        // makes one call with the key "ai".
        while (reader->NextMember())
            m_Owner->ReadMember(*reader, reader->GetKey());
    }

    CCountry* m_Owner = nullptr;
    CCountry* m_Other = nullptr;
    CProvince* m_Capital = nullptr;
    CProvince* m_Apart = nullptr;
    std::vector<CProvince*> m_Held;
    // Installed by address through SetFrontHostility, so it has to live until TearDown clears that
    // pointer.
    CWarHostility m_WarHostility;
};

// Follows one theatre from peace into war and then loses its provinces to a second theatre. The
// steps build on each other: every RebuildFronts call works from the hostility, war and claims
// left by the lines before it.
TEST_P(TheatreWorldTest, AreasFollowTheProvincesAndFrontsFaceTheWar)
{
    CTheatre& theatre = AddTheatre(1, m_Held);
    theatre.RebuildAreas();
    ASSERT_EQ(theatre.GetAreas().size(), 2u);
    // m_Held begins with the capital and ends with m_Apart, so these two positions show that the
    // areas are listed by the first province that leads to them.
    EXPECT_EQ(theatre.GetAreas()[0], &m_Capital->GetOwnerArea());
    EXPECT_EQ(theatre.GetAreas()[1], &m_Apart->GetOwnerArea());
    EXPECT_EQ(&theatre.GetLargestArea(), &m_Capital->GetOwnerArea());

    // Without a war the borders are fronts of no battle.
    theatre.RebuildFronts();
    ASSERT_FALSE(theatre.GetFronts().empty());
    EXPECT_FALSE(theatre.IsHot());
    // Building fronts may divide the provinces between the theatre and its fronts. Comparing the
    // sorted union shows that none is lost and none is held twice.
    EXPECT_EQ(Sorted(Ids(theatre.GetAllProvinces())), Sorted(Ids(m_Held)));
    for (const auto& front : theatre.GetFronts())
    {
        // ArrangeTwoAreas gave all other land in play to m_Other, so no third country can stand
        // across a border.
        EXPECT_EQ(front->GetLocalEnemy(), m_Other->GetTag());
        for (const CProvince* province : front->GetProvinces())
            EXPECT_EQ(province->GetTheatre(), theatre.GetId());
    }

    MakeWar(*m_Owner, *m_Other);
    // The fronts are built again after the war begins, and the theatre is expected to be hot only
    // from this point.
    theatre.RebuildFronts();
    EXPECT_TRUE(theatre.IsHot());
    EXPECT_EQ(Sorted(Ids(theatre.GetAllProvinces())), Sorted(Ids(m_Held)));
    // The strategy counts the war: the front faces the enemy.
    EXPECT_EQ(theatre.GetFrontEnemies(), std::vector<CCountryTag>{m_Other->GetTag()});
    // The same enemy is expected with the installed hostility as was found before with none
    // installed.
    SetFrontHostility(&m_WarHostility);
    EXPECT_EQ(theatre.GetFrontEnemies(), std::vector<CCountryTag>{m_Other->GetTag()});
    EXPECT_LT(theatre.DistanceToFront(*m_Capital), CTheatre::MAX_FRONT_DISTANCE);

    // Another theatre's hostile front meets this one's where its end lies
    // beside an end of this one's, and not from afar.
    const CAreaBorder& front = *theatre.GetFronts().front();
    CProvince* beside = nullptr;
    // The loop has no break, so the last passable land neighbour of the front's first province is
    // the one used. Any of them would do, since each lies beside that end.
    for (const SAdjacency& record : front.GetProvinces().front()->GetTemplate()->GetAdjacencies())
        if (record.m_Type != ADJACENCY_IMPASSABLE && State().GetProvince(record.m_Neighbour) != nullptr &&
            IsLandInPlay(*State().GetProvince(record.m_Neighbour)))
            beside = State().GetProvince(record.m_Neighbour);
    ASSERT_NE(beside, nullptr);
    // Asks whether a second theatre with a hostile front of just one province meets this one's
    // front. With a single province, both ends of that front are the same place, so only the
    // position of "end" decides.
    const auto meets = [&](CProvince& end) {
        CTheatre other(m_Owner->GetTag());
        auto border = std::make_unique<CAreaBorder>();
        border->GetProvinces().push_back(&end);
        border->SetLocalEnemy(m_Other->GetTag());
        other.AddFront(std::move(border), false);
        // The answer is stored before the provinces are claimed back, because the claim changes
        // what both theatres hold.
        const bool met = theatre.FrontsMeet(other);
        // The provinces go back to the theatre they came from.
        theatre.ClaimControlled(m_Owner->GetTag().GetIndex());
        return met;
    };
    EXPECT_TRUE(meets(*beside));
    CProvince* far = nullptr;
    // Picks the last province more than 40 away from the front. The assertion below fails on a map
    // too small to have one.
    for (CProvince* province : LandInPlay())
        if (theatre.DistanceToFront(*province) > 40)
            far = province;
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(meets(*far));
    SetFrontHostility(nullptr);
    // Nothing but the hostility has changed since the same province met the front, so position
    // alone is not enough for two fronts to meet.
    EXPECT_FALSE(meets(*beside));
    SetFrontHostility(&m_WarHostility);

    // The same provinces in the other order list the areas the other way;
    // claimed by this later theatre, they leave the first without fronts.
    std::vector<CProvince*> reversed(m_Held.rbegin(), m_Held.rend());
    CTheatre& later = AddTheatre(2, reversed);
    later.RebuildAreas();
    ASSERT_EQ(later.GetAreas().size(), 2u);
    EXPECT_EQ(later.GetAreas()[0], &m_Apart->GetOwnerArea());
    // The first theatre still has its old fronts until it rebuilds them, so this call has to come
    // before its fronts are expected to be gone.
    theatre.RebuildFronts();
    EXPECT_TRUE(theatre.GetFronts().empty());
    EXPECT_FALSE(theatre.IsHot());
    EXPECT_TRUE(later.IsLinkedTo(theatre));
}

TEST_P(TheatreWorldTest, TheHeadquartersStandsAwayFromEnemiesNearTheCapital)
{
    CTheatre& theatre = AddTheatre(1, m_Held);
    theatre.RebuildAreas();
    // Without fronts every candidate scores the same distance, and the
    // capital's third of it wins.
    ASSERT_GE(m_Capital->GetInfrastructure().GetRaw(), 200);
    EXPECT_EQ(theatre.ChooseHeadquartersProvince(), m_Capital);

    // The other country's divisions beside every province: no enemy while
    // there is no war, and no candidate once there is one.
    std::vector<CProvince*> beside;
    // LandNeighbours does not ask who holds a province, so the list can take in the owner's own
    // provinces as well as the land around them. Each province is listed once and so gets one
    // division.
    for (const CProvince* held : m_Held)
        for (CProvince* neighbour : LandNeighbours(*held))
            if (std::find(beside.begin(), beside.end(), neighbour) == beside.end())
                beside.push_back(neighbour);
    for (CProvince* province : beside)
        AddUnit(*m_Other, *province, LEVEL_DIVISION);
    EXPECT_EQ(theatre.ChooseHeadquartersProvince(), m_Capital);
    MakeWar(*m_Owner, *m_Other);
    // The divisions have not moved since the check above; the war alone turns them into enemies.
    // With every candidate ruled out the answer is null, not a fallback to the capital.
    EXPECT_EQ(theatre.ChooseHeadquartersProvince(), nullptr);
}

TEST_P(TheatreWorldTest, UnitsFindTheirTheatreWhichNamesItsHeadquarters)
{
    CTheatre& theatre = AddTheatre(1, m_Held);
    CUnit& headquarters = AddUnit(*m_Owner, *m_Capital, LEVEL_THEATRE);
    CUnit& division = AddUnit(*m_Owner, *m_Capital, LEVEL_DIVISION);
    division.AttachTo(headquarters);
    // Being at theatre level and standing in the theatre's province is not enough: the unit finds
    // no theatre until SetUnitId links the two.
    EXPECT_EQ(headquarters.GetTheatre(), nullptr);
    theatre.SetUnitId(headquarters.GetId());
    EXPECT_EQ(headquarters.GetTheatre(), &theatre);
    // Only the headquarters' identity was given to the theatre, so the division can find it only
    // through the unit it is attached to.
    EXPECT_EQ(division.GetTheatre(), &theatre);
    EXPECT_EQ(theatre.GetUnit(), &headquarters);

    // The leading province names the theatre's headquarters; once that name
    // is taken, or outside any theatre, the numbered pattern names it.
    ASSERT_TRUE(CTextDatabase::Load(STextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    // Makes m_Apart the leading province, so that the expected name differs from one taken from
    // the capital, the location handed in below.
    m_Apart->SetVictoryPoints(50);
    const CSubUnitDefinition& type = *CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    const std::string named = m_Owner->GenerateFormationName(type, LEVEL_THEATRE, m_Capital);
    EXPECT_NE(named.find(m_Apart->GetName()), std::string::npos) << named;
    // The key itself showing up in the name would mean that its text was not found.
    EXPECT_EQ(named.find("NAMED_THEATHRE"), std::string::npos) << named;
    // Marks the name as taken, so the next call with the same arguments has to choose a different
    // one.
    m_Owner->AddUsedUnitName(named);
    EXPECT_EQ(m_Owner->GenerateFormationName(type, LEVEL_THEATRE, m_Capital).find(m_Apart->GetName()),
              std::string::npos);
    // ArrangeTwoAreas rejects a province that touches the capital's group, so no land neighbour of
    // m_Apart can be in m_Held. This one is therefore outside the theatre.
    CProvince* outside = LandNeighbours(*m_Apart).front();
    EXPECT_EQ(m_Owner->GenerateFormationName(type, LEVEL_THEATRE, outside).find(m_Apart->GetName()),
              std::string::npos);
    // Takes the loaded texts away again, so tests that run later do not depend on this one.
    CTextDatabase::SetInstance(nullptr);

    // The country's reset deletes its theatres and the provinces forget them.
    m_Owner->ResetFromHistory();
    EXPECT_TRUE(m_Owner->GetAIStrategy().GetTheatres().empty());
    EXPECT_TRUE(m_Capital->GetTheatre().IsNull());
    // The unit is still there after the reset and keeps its identity, so its lookup must come back
    // empty and not lead to the deleted theatre.
    EXPECT_EQ(headquarters.GetTheatre(), nullptr);
}

TEST_P(TheatreWorldTest, TheTheatreRoundTripsWithItsCountry)
{
    CTheatre& theatre = AddTheatre(7, m_Held);
    theatre.RebuildAreas();
    MakeWar(*m_Owner, *m_Other);
    theatre.RebuildFronts();
    theatre.AddKeyProvince(*m_Capital);
    CUnit& headquarters = AddUnit(*m_Owner, *m_Capital, LEVEL_THEATRE);
    theatre.SetUnitId(headquarters.GetId());
    // Taken before the first save, so every later reading is measured against the theatre built by
    // hand and not against an earlier reading.
    const std::string described = Describe(theatre);
    ASSERT_TRUE(theatre.IsHot());

    std::string error;
    // Saves and loads once before the loop, so the bytes compared there come from a world that has
    // itself been read. The loop takes the theatre afresh from m_Owner and no longer uses the
    // references made above.
    ASSERT_TRUE(State().LoadSavedGameBytes(State().WriteSavedGame(false), "theatres", error)) << error;
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> first = State().WriteSavedGame(binary);
        ASSERT_TRUE(State().LoadSavedGameBytes(first, "theatres", error)) << error;
        const auto& theatres = m_Owner->GetAIStrategy().GetTheatres();
        ASSERT_EQ(theatres.size(), 1u) << binary;
        const CTheatre& read = *theatres.front();
        // A read front keeps the saved order.
        EXPECT_EQ(Describe(read), described) << binary;
        for (const CProvince* province : read.GetAllProvinces())
            EXPECT_EQ(province->GetTheatre(), read.GetId());
        // The theatre must be reachable by its identity as well as through its country's list, and
        // both ways must lead to the same object.
        EXPECT_EQ(FindTheatreById(read.GetId()), &read);
        ASSERT_NE(read.GetUnit(), nullptr);
        EXPECT_EQ(read.GetUnit()->GetTheatre(), &read);
        // Writing what was just read must give the same bytes again. The comparison is made inside
        // EXPECT_TRUE, so a failure does not print two whole saved games.
        EXPECT_TRUE(State().WriteSavedGame(binary) == first) << binary;
    }
}

TEST_P(TheatreWorldTest, HostileTheatreBlocksAreRefusedWhole)
{
    const std::string own = "\"" + m_Owner->GetTag().ToString() + "\"";
    const std::string capital = std::to_string(m_Capital->GetProvinceID());
    const std::string apart = std::to_string(m_Apart->GetProvinceID());
    // Wraps a theatre in a country's "ai" block, with two other members in front of it. For
    // example, id 9 and the rest "provinces = { 12 }" give a theatre 9 listing province 12. The
    // country comes after the provinces, so the block's owner is named only once its provinces
    // have been listed.
    const auto block = [&](const std::string& id, const std::string& tag, const std::string& rest) {
        return "ai = { personality = military conquer_prov = { id = 3 value = 4 } area_theatre = { id = { id = " + id +
               " type = " + std::to_string(CTheatre::ID_TYPE) + " } " + rest +
               " unit = { id = 0 type = 0 } country = " + tag + " hot = yes } }";
    };
    // This theatre stays in place for every case, so a refused block leaves a count of one and an
    // accepted block a count of two.
    AddTheatre(5, {m_Apart});
    // "kept" says whether the block becomes a theatre, and "provinces" is what the theatre's own
    // list must then hold. Refused cases leave that list empty, and it is not looked at.
    const struct
    {
        const char* what;
        std::string text;
        bool kept;
        std::vector<int> provinces;
    } cases[] = {
        {"a province the map lacks is dropped", block("9", own, "provinces = { 99999 " + capital + " }"), true,
         {m_Capital->GetProvinceID()}},
        {"a province listed twice is taken once", block("9", own, "provinces = { " + capital + " " + capital + " }"),
         true, {m_Capital->GetProvinceID()}},
        {"a front province may be listed, and an unknown enemy is none",
         block("9", own,
               "front = { provinces = { " + capital + " } local_enemy = \"QQQ\" front = yes } " +
                   "front = { provinces = { " + capital + " } } provinces = { " + capital + " }"),
         true, {m_Capital->GetProvinceID()}},
        {"an unknown country", block("9", "\"QQQ\"", "provinces = { " + capital + " }"), false, {}},
        {"another country", block("9", "\"" + m_Other->GetTag().ToString() + "\"", "provinces = { " + capital + " }"),
         false, {}},
        {"an identity held by another theatre", block("5", own, "provinces = { " + capital + " }"), false, {}},
        {"an identity of no theatre",
         "ai = { area_theatre = { id = { id = 9 type = 41 } provinces = { " + capital + " } country = " + own + " } }",
         false, {}},
    };
    for (const auto& c : cases)
    {
        // Clears the capital's mark before each case, so a null theatre afterwards shows that this
        // block did not claim it.
        m_Capital->SetTheatre(CID());
        ReadIntoOwner(c.text);
        const auto& theatres = m_Owner->GetAIStrategy().GetTheatres();
        // Looks for identity 9 in every case. The block that reuses identity 5 is caught by the
        // count and by m_Apart still belonging to theatre 5.
        const CTheatre* read = FindTheatreById(CID(CTheatre::ID_TYPE, 9));
        if (!c.kept)
        {
            EXPECT_EQ(theatres.size(), 1u) << c.what;
            EXPECT_EQ(read, nullptr) << c.what;
            EXPECT_TRUE(m_Capital->GetTheatre().IsNull()) << c.what;
            EXPECT_EQ(m_Apart->GetTheatre(), CID(CTheatre::ID_TYPE, 5)) << c.what;
            continue;
        }
        ASSERT_EQ(theatres.size(), 2u) << c.what;
        ASSERT_EQ(read, theatres.back().get()) << c.what;
        EXPECT_EQ(Ids(read->GetProvinces()), c.provinces) << c.what;
        // The capital must come up once in the union, even in the case where two fronts and the
        // theatre all list it.
        EXPECT_EQ(Ids(read->GetAllProvinces()), std::vector<int>{m_Capital->GetProvinceID()}) << c.what;
        EXPECT_EQ(m_Capital->GetTheatre(), read->GetId()) << c.what;
        EXPECT_TRUE(read->IsHot()) << c.what;
        // One front names the unknown "QQQ" and the other names nobody; both must end with no
        // valid enemy. For the cases without fronts the loop does nothing.
        for (const auto& front : read->GetFronts())
            EXPECT_FALSE(front->GetLocalEnemy().IsValid()) << c.what;
        // Taken out again for the next case.
        m_Owner->GetAIStrategy().DeleteTheatres();
        // DeleteTheatres removed theatre 5 along with the one just read, so it is put back for the
        // next case. Refused cases skip this step because they added nothing.
        AddTheatre(5, {m_Apart});
    }

    // A country that controls no province skips the block whole.
    CCountry* landless = nullptr;
    // ArrangeTwoAreas dealt the land in play to two countries only, so the others are where a
    // country without provinces is looked for; the last one found is used.
    for (CCountry* country : Countries())
        if (country->GetNumberOfControlledProvinces() == 0)
            landless = country;
    ASSERT_NE(landless, nullptr);
    const std::string landlessTag = "\"" + landless->GetTag().ToString() + "\"";
    // ReadIntoOwner always reads into m_Owner, so the reader is driven by hand here. Identity 11
    // is used by no other case, and the tag is the landless country's own, which leaves its lack
    // of provinces as the reason for the skip.
    std::unique_ptr<CReader> reader =
        script_test::MakeTextReader(block("11", landlessTag, "provinces = { " + capital + " }"));
    ASSERT_TRUE(reader->NextMember());
    landless->ReadMember(*reader, reader->GetKey());
    EXPECT_TRUE(landless->GetAIStrategy().GetTheatres().empty());
    EXPECT_EQ(FindTheatreById(CID(CTheatre::ID_TYPE, 11)), nullptr);
    // Skipping the block whole includes the members in front of the theatre, so "personality" must
    // not be reported either.
    EXPECT_TRUE(Errors().find("personality") == std::string::npos) << Errors();
}

// Runs on the default size only; the province more than 40 away from the front has to exist on
// that map.
INSTANTIATE_TEST_SUITE_P(Default, TheatreWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
