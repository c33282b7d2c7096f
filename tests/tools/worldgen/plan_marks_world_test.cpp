// The marks of the player's plans on the tiny generated world's map: which
// units under a plan show their objectives, in which variant and with which
// label, the headquarters' axis arrows, what another country's unit or none
// leaves, and the province indices a plan may hold that the map lacks.

#include "graphical_map_world_fixture.h"

#include "application/graphical_province.h"
#include "application/plan_marks.h"
#include "graphics/3d_object_group.h"
#include "map/province.h"
#include "mapobjects/map_label.h"
#include "mapobjects/unit_arrow.h"
#include "maprender/province_manager.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Checks which objective marks, labels and axis arrows CPlanMarks puts on the graphical map for a
// selected unit. The fixture picks two countries and six provinces, switches off the plans of
// those countries' units, then builds the map and the marks on it. The tests make units with
// plans, call Show, and compare the marks as plain values as well as the provinces' markers and
// the map's object groups. The marks last from one Show to the next, so the tests also check that
// a new call takes away what the last one left.
struct SExpectedMark
{
    int m_Province;
    int m_Variant;
    std::string m_Label;

    friend bool operator==(const SExpectedMark&, const SExpectedMark&) = default;
    friend void PrintTo(const SExpectedMark& mark, std::ostream* out)
    {
        *out << mark.m_Province << " variant " << mark.m_Variant << " " << mark.m_Label;
    }
};

// The fixture keeps the countries, the province ids and the marks that both tests share; unit
// creation and planning go through its helpers, so each test sets up only the plans it names.
class PlanMarksWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        GraphicalMapWorldFixture::SetUp();
        // An ASSERT in the base SetUp returns only from that function, so the failure has to be
        // looked for here before the world is used.
        if (HasFatalFailure())
            return;
        // Only countries with an acting capital location qualify, because MakeUnit places its
        // units there.
        std::vector<CCountry*> real;
        for (CCountry* country : Countries())
            if (country->Exists() && country->GetActingCapitalLocation() != nullptr)
                real.push_back(country);
        ASSERT_GE(real.size(), 2u);
        m_Player = real[0];
        m_Enemy = real[1];
        // Only the units made here hold plans.
        for (CCountry* country : {m_Player, m_Enemy})
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                unit->GetPlan().SetActive(false);
        // The first six positive ids are kept. The tests give each a fixed part by index, from
        // p[0] to p[5], so fewer than six would leave an index out of range.
        for (CProvince* province : LandInPlay())
            if (province->GetProvinceID() > 0 && m_Provinces.size() < 6)
                m_Provinces.push_back(province->GetProvinceID());
        ASSERT_EQ(m_Provinces.size(), 6u);
        MakeGraphicalMap();
        // The marks are built last because they take the map and the graphics as raw pointers.
        m_Marks = std::make_unique<CPlanMarks>(m_GraphicalMap.get(), m_Graphics.get());
    }

    void TearDown() override
    {
        // The marks go before the base fixture is taken down, since they were built on raw
        // pointers to the map and graphics.
        m_Marks.reset();
        GraphicalMapWorldFixture::TearDown();
    }

    // Finds the first valid land type of the wanted kind, or null when there is none. Comparing
    // the name test with the flag serves both kinds: with true only "hq_brigade" matches, with
    // false the first land type of any other name does.
    static const CSubUnitDefinition* FindType(bool headquarters)
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsLand() && (type->GetName() == "hq_brigade") == headquarters)
                return type;
        return nullptr;
    }

    // A land unit of the country at its capital with one brigade of a
    // headquarters or a line type.
    CUnit& MakeUnit(CCountry& owner, int level, bool headquarters)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->RegisterId(CUnit::TakeNewId());
        made->SetOwner(owner.GetTag());
        // Ownership moves to the country here and leaves the local pointer empty, so the unit is
        // reached through the returned reference from now on.
        CUnit& unit = owner.AddUnit(std::move(made));
        const CSubUnitDefinition* type = FindType(headquarters);
        // An ASSERT cannot stand here, as it returns without a value and this method returns a
        // reference; the null case is therefore also guarded by the if below.
        EXPECT_NE(type, nullptr);
        if (type != nullptr)
        {
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            brigade->RegisterId(CUnit::TakeNewId());
            brigade->SetDefinition(*type);
            unit.AddSubUnit(std::move(brigade));
        }
        unit.SetLocation(owner.GetActingCapitalLocation());
        return unit;
    }

    // Replaces the unit's whole plan: its active flag, its objectives and its axis. Leaving out
    // the axis sets an empty path. The objectives differ only in their province, as the other
    // arguments are the same for each.
    static void Plan(CUnit& unit, bool active, const std::vector<int>& objectives, const std::vector<int>& axis = {})
    {
        CUnitPlan& plan = unit.GetPlan();
        plan.SetActive(active);
        std::vector<CObjective> list;
        for (const int province : objectives)
            list.emplace_back(province, 100, 0, false);
        plan.SetObjectives(list);
        plan.SetPath(axis);
    }

    // Copies the marks into values that compare and print, leaving out the label pointer. The
    // order is kept, so a comparison also checks the order of the marks.
    std::vector<SExpectedMark> Marks() const
    {
        std::vector<SExpectedMark> marks;
        for (const SObjectiveMark& mark : m_Marks->GetObjectives())
            marks.push_back({mark.m_Province, mark.m_Variant, mark.m_LabelType});
        return marks;
    }

    std::vector<std::string> AxisTypes() const
    {
        std::vector<std::string> types;
        for (const SAxisArrow& axis : m_Marks->GetAxisArrows())
            types.push_back(axis.m_Type);
        return types;
    }

    // Null means either that the map has no entry for the province or that the entry has no marker
    // object yet.
    const C3dObject* Marker(int province) const
    {
        const CGraphicalProvince* entry = m_GraphicalMap->FindEntry(province);
        return entry != nullptr ? entry->m_ObjectiveMarker.m_pObject : nullptr;
    }

    // The size counts whatever else the group holds too, so it is useful only against a size taken
    // earlier.
    std::size_t GroupSize(int group) const { return m_GraphicalMap->GetGroup(group).GetObjects().size(); }

    CCountry* m_Player = nullptr;
    CCountry* m_Enemy = nullptr;
    std::vector<int> m_Provinces;
    std::unique_ptr<CPlanMarks> m_Marks;
};
} // namespace

// A headquarters with a plan and an axis, a division under it (its own plan
// not in force, its objectives its own), a division of the player under no
// plan and an enemy unit with a plan: each selected in turn.
TEST_P(PlanMarksWorldTest, TheSelectedUnitDecidesWhichObjectivesShowAndHow)
{
    const std::vector<int>& p = m_Provinces;
    CUnit& headquarters = MakeUnit(*m_Player, LEVEL_CORPS, true);
    Plan(headquarters, true, {p[0]}, {p[1], p[2]});
    CUnit& division = MakeUnit(*m_Player, LEVEL_DIVISION, false);
    // This link alone brings the division under a plan: its own is inactive, while the
    // headquarters' is active.
    division.AttachTo(headquarters);
    Plan(division, false, {p[3]});
    CUnit& free = MakeUnit(*m_Player, LEVEL_DIVISION, false);
    Plan(free, false, {p[4]});
    CUnit& enemy = MakeUnit(*m_Enemy, LEVEL_CORPS, true);
    Plan(enemy, true, {p[5]}, {p[1], p[2]});
    ASSERT_TRUE(CPlanMarks::IsUnderPlan(division));
    ASSERT_FALSE(CPlanMarks::IsUnderPlan(free));

    // One selection with the marks, axis types and counter state it must leave.
    struct SCase
    {
        const char* m_Name;
        const CUnit* m_Selected;
        std::vector<SExpectedMark> m_Marks;
        std::vector<std::string> m_Axes;
        int m_CounterState;
    };
    const std::string own = CPlanMarks::OWN_LABEL;
    const std::string other = CPlanMarks::OTHER_LABEL;
    const std::string ownAxis = CPlanMarks::OWN_AXIS_ARROW;
    const std::string otherAxis = CPlanMarks::OTHER_AXIS_ARROW;
    // The selected unit's own objectives have variant 0 and the own label, the others variant 1
    // and the other label. With the division selected, p[0] of the headquarters is 1 and p[3] is
    // 0; with the headquarters selected the two swap. The counter state is 2 under a plan, 1 for
    // the player's unit without one, and 0 for an enemy unit or none.
    const SCase cases[] = {
        {"under its superior's plan", &division, {{p[0], 1, other}, {p[3], 0, own}}, {otherAxis, otherAxis}, 2},
        {"the headquarters", &headquarters, {{p[0], 0, own}, {p[3], 1, other}}, {ownAxis, ownAxis}, 2},
        {"under no plan", &free, {}, {}, 1},
        {"an enemy unit", &enemy, {}, {}, 0},
        {"nothing", nullptr, {}, {}, 0},
    };
    // The sizes are taken before the first Show, so objects already in the groups do not count as
    // marks.
    const std::size_t labelsBefore = GroupSize(CGraphicalMap::TEXT_GROUP);
    const std::size_t arrowsBefore = GroupSize(CGraphicalMap::AXIS_ARROW_GROUP);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Each showing follows one that left marks.
        m_Marks->Show(&division, m_Player->GetTag());
        m_Marks->Show(c.m_Selected, m_Player->GetTag());
        EXPECT_EQ(Marks(), c.m_Marks);
        EXPECT_EQ(AxisTypes(), c.m_Axes);
        EXPECT_EQ(m_Marks->GetCounterState(), c.m_CounterState);
        // An exact size shows that the earlier labels are gone: after the division's two, the
        // headquarters must give the starting size plus 2, not plus 4, and an empty selection the
        // starting size itself.
        EXPECT_EQ(GroupSize(CGraphicalMap::TEXT_GROUP), labelsBefore + c.m_Marks.size());
        EXPECT_EQ(GroupSize(CGraphicalMap::AXIS_ARROW_GROUP), arrowsBefore + c.m_Axes.size());
        for (const int province : p)
        {
            const auto shown = std::find_if(c.m_Marks.begin(), c.m_Marks.end(),
                                            [province](const SExpectedMark& mark) { return mark.m_Province == province; });
            const C3dObject* marker = Marker(province);
            if (shown == c.m_Marks.end())
            {
                // A marker from an earlier showing may stay on the province, as long as it is
                // hidden.
                EXPECT_TRUE(marker == nullptr || !marker->IsVisible()) << province;
                // Skips the checks below, which would otherwise read through the end iterator.
                continue;
            }
            ASSERT_NE(marker, nullptr) << province;
            EXPECT_TRUE(marker->IsVisible()) << province;
            EXPECT_EQ(marker->GetFrameOverride(), shown->m_Variant) << province;
        }
        for (const SObjectiveMark& mark : m_Marks->GetObjectives())
        {
            ASSERT_NE(mark.m_pLabel, nullptr);
            EXPECT_EQ(mark.m_pLabel->GetLabelText(), State().GetProvince(mark.m_Province)->GetName());
            EXPECT_GT(mark.m_pLabel->GetPixelScale(), 0.0f);
        }
    }
}

// The axis is drawn for an army of the headquarters class only, as two
// arrows over one another along the provinces the map knows; objectives and
// axis nodes that name no province of the map are passed over.
TEST_P(PlanMarksWorldTest, AxesOfHeadquartersAndProvincesTheMapLacks)
{
    const std::vector<int>& p = m_Provinces;
    // The index lies past the last entry: with 100 entries it would be 107, while the valid ones
    // end at 99.
    const int missing = static_cast<int>(m_GraphicalMap->GetProvinceManager().GetProvinceEntries().size()) + 7;
    CUnit& headquarters = MakeUnit(*m_Player, LEVEL_CORPS, true);
    // Unknown ids stand before, between and after the known ones, so skipping must work at each
    // place; p[0] is left as objective and p[1], p[2] as axis.
    Plan(headquarters, true, {missing, p[0], -4}, {missing, p[1], -2, p[2]});
    // This unit has the same level, an active plan and an axis; only its brigade type differs from
    // the headquarters', so that is what decides DrawsAxis here.
    CUnit& line = MakeUnit(*m_Player, LEVEL_CORPS, false);
    Plan(line, true, {}, {p[3], p[4]});
    ASSERT_TRUE(CPlanMarks::DrawsAxis(headquarters));
    ASSERT_FALSE(CPlanMarks::DrawsAxis(line));

    m_Marks->Show(&headquarters, m_Player->GetTag());
    EXPECT_EQ(Marks(), (std::vector<SExpectedMark>{{p[0], 0, CPlanMarks::OWN_LABEL}}));
    const std::vector<SAxisArrow>& axes = m_Marks->GetAxisArrows();
    ASSERT_EQ(axes.size(), 2u);
    for (const SAxisArrow& axis : axes)
    {
        ASSERT_NE(axis.m_pArrow, nullptr);
        // The path begins with the missing index, so the arrows must hang on p[1], the second node
        // given.
        EXPECT_EQ(m_GraphicalMap->FindMapObjectProvince(axis.m_pArrow), p[1]) << "hung on its first known province";
    }
    EXPECT_EQ(axes[0].m_pArrow->GetPoints(), axes[1].m_pArrow->GetPoints()) << "the two arrows coincide";
    // Both arrows hang on the same province, so its count is 2; it must return to 0 once nothing
    // is selected.
    EXPECT_EQ(m_GraphicalMap->FindEntry(p[1])->m_MapObjectCount, 2);

    m_Marks->Show(nullptr, m_Player->GetTag());
    EXPECT_TRUE(m_Marks->GetAxisArrows().empty());
    EXPECT_EQ(m_GraphicalMap->FindEntry(p[1])->m_MapObjectCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Tiny, PlanMarksWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
