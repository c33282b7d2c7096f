// The build-units row of the right-click menu on the tiny generated world:
// its button names the entry and is enabled only while the player's country
// controls the province, has the manpower the entry needs and no land battle
// is fought there; a press marks the row done.

#include "screens/right_click_items.h"

#include "combat/combat.h"
#include "combat/combat_kinds.h"
#include "country/country.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "worldgen/menu_bar_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Each test starts a new game and borrows three objects from it: a controlled province, the
// country controlling it, which becomes the local player, and a second country to hand the
// province to. The test changes manpower, controller and battles on these objects and checks how a
// row built over them responds, so the changes of one case must not leak into the next.
class RightClickBuildUnitsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {MENU_BAR_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before the world is used.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetController().IsValid() && province->GetController().GetCountry())
            {
                m_Province = province;
                break;
            }
        ASSERT_NE(m_Province, nullptr);
        m_Player = m_Province->GetController().GetCountry();
        // The row is never handed a country, so the local tag is what ties its checks to m_Player.
        State().SetLocalTag(m_Player->GetTag());
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country != m_Player && country->GetTag().IsValid())
            {
                m_Other = country;
                break;
            }
        ASSERT_NE(m_Other, nullptr);
    }
    void TearDown() override
    {
        // Peek allows for there being no game state, for example when SetUp stopped early.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        ScreenWorldTest::TearDown();
    }

    CProvince* m_Province = nullptr;
    CCountry* m_Player = nullptr;
    CCountry* m_Other = nullptr;
};

TEST_P(RightClickBuildUnitsTest, TheButtonIsEnabledOnlyWhileTheEntryCanBeBuilt)
{
    const SBuildUnitsEntry infantry{"Infantry", true};
    // The flag is the need for manpower: the fort is available at 0, while infantry is refused at
    // 999 thousandths and accepted at 1000.
    const SBuildUnitsEntry fort{"Fort", false};
    const struct
    {
        const char* what;
        const SBuildUnitsEntry* entry;
        int manpowerThousandths;
        bool otherController;
        int battleKind;
        bool available;
    } cases[] = {
        {"manpower 1.000", &infantry, 1000, false, 0, true},
        {"manpower 0.999", &infantry, 999, false, 0, false},
        {"no manpower needed", &fort, 0, false, 0, true},
        {"controlled by another country", &fort, 5000, true, 0, false},
        {"a land battle", &fort, 5000, false, CCombat::KIND_LAND, false},
        {"a naval battle does not count", &fort, 5000, false, CCombat::KIND_NAVAL, true},
        {"no entry", nullptr, 5000, false, 0, false},
    };
    // Copied before the loop, since the cases change the controller and later ones need the first
    // one back.
    const CCountryTag controller = m_Province->GetController();
    for (const auto& c : cases)
    {
        m_Player->SetManpower(CFixedPoint::FromRaw(c.manpowerThousandths));
        m_Province->ChangeController(c.otherController ? m_Other->GetTag() : controller);
        // The battle lives for one pass of the loop, and the province is given only a raw pointer
        // to it.
        std::unique_ptr<CCombat> battle = c.battleKind != 0 ? CreateCombat(c.battleKind) : nullptr;
        if (battle != nullptr)
            m_Province->AddBattle(battle.get());

        CRightClickBuildUnitsItem row(m_Gui.get(), m_Gui->GetRootGroup(), c.entry, m_Province);
        EXPECT_EQ(row.IsAvailable(), c.available) << c.what;
        ASSERT_NE(row.GetButton(), nullptr) << c.what;
        EXPECT_EQ(row.GetButton()->IsDisabled(), !c.available) << c.what;
        const auto* labelled = dynamic_cast<const CLabelledButton*>(row.GetButton());
        ASSERT_NE(labelled, nullptr) << c.what;
        EXPECT_EQ(labelled->GetLabel(), c.entry != nullptr ? c.entry->m_Name : std::string()) << c.what;

        // Taken out before the unique_ptr frees it; a land battle left behind would also spoil the
        // naval case that follows.
        if (battle != nullptr)
            m_Province->GetBattles().RemoveValue(battle.get());
    }
    m_Province->ChangeController(controller);

    // The state follows the game at the next refresh; a press marks the row done.
    m_Player->SetManpower(CFixedPoint(2));
    CRightClickBuildUnitsItem row(m_Gui.get(), m_Gui->GetRootGroup(), &infantry, m_Province);
    EXPECT_FALSE(row.GetButton()->IsDisabled());
    // This row was built enabled with manpower 2, so only Update can turn its button off.
    m_Player->SetManpower(CFixedPoint());
    row.Update();
    EXPECT_TRUE(row.GetButton()->IsDisabled());
    EXPECT_FALSE(row.IsDone());
    // Select is called directly while the button is disabled, so being done does not depend on
    // availability.
    row.Select();
    EXPECT_TRUE(row.IsDone());
}
INSTANTIATE_TEST_SUITE_P(Worlds, RightClickBuildUnitsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
