// Where a new unit joins a command tree: the headquarters chooser (free
// places one level up, the want list of a plan in force) and the brigade
// chooser (room among the headquarters' own brigades), on a theatre over an
// army group, an army and a corps with its divisions.

#include "source/orders/land_fixture.h"

#include "orders/unit_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace
{
// Small command trees are built, a unit outside the tree is offered to them, and the headquarters
// chosen is compared by name. Unit makes and stores one unit, BuildTree chains four headquarters
// and hangs divisions under the corps, and Want sets a headquarters' plan. m_Named maps names to
// units owned by m_Units, so the two are emptied together before each case, and Want can only
// follow BuildTree.
class UnitHeadquartersTest : public LandOrderTest
{
protected:
    CUnit& Unit(int level, int brigades, CUnit* parent, const char* type = "infantry_brigade")
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(Ger());
        // The kind of subunit follows the level, so a navy gets ships, an air unit wings and the
        // rest regiments. The type passed in has to suit that kind.
        const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        for (int i = 0; i < brigades; ++i)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            made->AddSubUnit(std::move(subUnit));
        }
        made->SetLocation(&Province(1));
        made->RegisterId(CUnit::TakeNewId());
        // The store takes the unit over and made is empty afterwards, so the remaining steps go
        // through the reference.
        CUnit& unit = m_Units.Add(std::move(made));
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    }

    // theatre > army group > army > corps > divisions; the headquarters
    // hold the brigades given, in that order.
    void BuildTree(int divisions, const std::array<int, 4>& brigades)
    {
        static const char* const NAMES[] = {"theatre", "army group", "army", "corps"};
        CUnit* parent = nullptr;
        // The level serves as the index into both NAMES and brigades, from theatre 0 to corps 3.
        // Each unit made becomes the parent of the next, so after the loop parent is the corps,
        // which receives the divisions.
        for (int level = LEVEL_THEATRE; level <= LEVEL_CORPS; ++level)
        {
            parent = &Unit(level, brigades[static_cast<std::size_t>(level)], parent);
            m_Named[NAMES[level]] = parent;
        }
        for (int i = 0; i < divisions; ++i)
            Unit(LEVEL_DIVISION, 1, parent);
    }

    // The headquarters' plan asks for that many brigades of infantry.
    void Want(const std::string& name, int count, bool active = true, bool everyType = true)
    {
        CUnitPlan& plan = m_Named.at(name)->GetPlan();
        plan.SetActive(active);
        // The plan's list has one count per subunit type, placed by the type's index. With
        // everyType false it is one entry short, which makes its size differ from the number of
        // types.
        std::vector<int> forces(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
        forces[static_cast<std::size_t>(CSubUnitDataBase::GetInstance().FindByName("infantry_brigade")->GetIndex())] =
            count;
        if (!everyType)
            forces.pop_back();
        plan.SetForces(forces);
    }

    // Divisions are not in m_Named, so picking one gives "other", while "none" means that no
    // headquarters was returned.
    std::string NameOf(const CUnit* unit) const
    {
        if (unit == nullptr)
            return "none";
        for (const auto& [name, named] : m_Named)
            if (named == unit)
                return name;
        return "other";
    }

    std::map<std::string, CUnit*> m_Named;
};
} // namespace

TEST_F(UnitHeadquartersTest, TheHeadquartersChooser)
{
    // A corps has 3 places for divisions and loses one point for each taken; the levels above
    // score 3. A plan in force adds its want, up to the unit's own brigades. With one division and
    // a want of 5 for a unit of 2 brigades, the corps scores 2 + 2 = 4 and beats the theatre; with
    // a want of 1 it scores 3, and the tie goes to the theatre, which comes first.
    const struct
    {
        const char* what;
        const char* root;
        int divisions;
        const char* wanting;
        int wanted;
        bool active;
        bool everyType;
        int brigades;
        const char* expected;
    } cases[] = {
        {"a full corps scores 0; the theatre is the first of the 3s", "theatre", 3, "", 0, true, true, 1, "theatre"},
        {"an army whose plan wants infantry", "theatre", 3, "army", 2, true, true, 1, "army"},
        {"a corps with room wanting more than the unit brings", "theatre", 1, "corps", 5, true, true, 2, "corps"},
        {"the want counts up to the unit's own brigades", "theatre", 1, "corps", 1, true, true, 2, "theatre"},
        {"a plan not in force wants nothing", "theatre", 3, "army", 2, false, true, 1, "theatre"},
        {"a want list of another size is not read", "theatre", 3, "army", 2, true, false, 1, "theatre"},
        {"asked of a full corps, the corps itself still scores", "corps", 3, "", 0, true, true, 1, "corps"},
        {"asked of an army: the theatre above is not looked at", "army", 3, "", 0, true, true, 1, "army"},
    };
    for (const auto& c : cases)
    {
        m_Units.Clear();
        m_Named.clear();
        BuildTree(c.divisions, {0, 0, 0, 0});
        if (*c.wanting != '\0')
            Want(c.wanting, c.wanted, c.active, c.everyType);
        // The unit has no parent, so it takes up no place in the tree it is offered to.
        const CUnit& unit = Unit(LEVEL_DIVISION, c.brigades, nullptr);
        EXPECT_EQ(NameOf(m_Named.at(c.root)->FindHeadquartersFor(unit)), c.expected) << c.what;
    }
}

TEST_F(UnitHeadquartersTest, TheHeadquartersChooserForACorps)
{
    BuildTree(0, {0, 0, 0, 0});
    const CUnit& corps = Unit(LEVEL_CORPS, 0, nullptr);
    // The army already holds a corps: 3 - 1; the theatre and army group score 3.
    EXPECT_EQ(NameOf(m_Named.at("army")->FindHeadquartersFor(corps)), "army");
    // Asked from the theatre, the army's 2 loses to the 3 above it; asked from the army, there is
    // no rival, since the corps below is of the new unit's own level.
    EXPECT_EQ(NameOf(m_Named.at("theatre")->FindHeadquartersFor(corps)), "theatre");
    CUnit& division = Unit(LEVEL_DIVISION, 1, m_Named.at("corps"));
    EXPECT_EQ(division.FindHeadquartersFor(corps), &division) << "no candidate: the unit asked";
}

TEST_F(UnitHeadquartersTest, TheBrigadeChooser)
{
    // Room is 3 minus the headquarters' own brigades: 3, 2, 0 and 1 leave 0, 1, 3 and 2, so the
    // army wins. A want adds to that, which lifts a full corps from 0 to 1. Unlike the chooser
    // above, this one returns null when nothing scores above 0, and never falls back on the unit
    // asked.
    const struct
    {
        const char* what;
        std::array<int, 4> brigades;
        const char* wanting;
        int level;
        const char* type;
        const char* expected;
    } cases[] = {
        {"every headquarters has room: the first", {0, 0, 0, 0}, "", LEVEL_DIVISION, "infantry_brigade", "theatre"},
        {"the most room wins", {3, 2, 0, 1}, "", LEVEL_DIVISION, "infantry_brigade", "army"},
        {"no room anywhere", {3, 3, 3, 3}, "", LEVEL_DIVISION, "infantry_brigade", "none"},
        {"a want gives a full headquarters a place", {3, 3, 3, 3}, "corps", LEVEL_DIVISION, "infantry_brigade",
         "corps"},
        {"a ship finds no fleet below its level", {0, 0, 0, 0}, "", LEVEL_NAVY, "transport_ship", "none"},
        {"a wing finds no air unit below its level", {0, 0, 0, 0}, "", LEVEL_AIR, "interceptor", "none"},
    };
    for (const auto& c : cases)
    {
        m_Units.Clear();
        m_Named.clear();
        BuildTree(0, c.brigades);
        if (*c.wanting != '\0')
            Want(c.wanting, 1);
        const CUnit& unit = Unit(c.level, 1, nullptr, c.type);
        EXPECT_EQ(NameOf(m_Named.at("theatre")->FindHeadquartersForBrigade(unit)), c.expected) << c.what;
    }
}
