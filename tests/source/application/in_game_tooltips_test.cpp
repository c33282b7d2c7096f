// Which rule answers an element's tooltip in game and in the front end, and
// where the box stands: a table of names and scopes over a shell without a
// window (keys without a text database render as themselves), the counts of
// the selection, the switch that turns tooltips off, and the anchoring.

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"

#include "console/console_switches.h"
#include "gui/gui_object.h"
#include "map/selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An element with a name, a scope and a place on the screen.
class CPlacedElement : public CGuiObject
{
public:
    CPlacedElement(const std::string& name, const std::string& scope, SGuiPoint at = {}) : CGuiObject(nullptr, nullptr), m_At(at)
    {
        m_Name = name;
        SetTooltipScope(scope);
    }
    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }
    SGuiPoint GetPosition() const override { return m_At; }

private:
    SGuiPoint m_At;
};

class CArmySelectable : public CSelectable
{
public:
    int GetSelectableType() const override { return TYPE_ARMY; }
    bool CanBeSelected() const override { return true; }
    void OnSelected(CSelection&) override {}
    void OnDeselected() override {}
    void Notify(int, int) override {}
    std::string GetName() const override { return "army"; }
};

struct SRuleCase
{
    const char* m_Name;
    const char* m_Scope;
    const char* m_Instant;
    const char* m_Delayed;
};

class InGameTooltipsTest : public ::testing::Test
{
protected:
    void TearDown() override { SetTooltipsShown(true); }

    STooltip Ask(const std::string& name, const std::string& scope = std::string(), SGuiPoint at = {}) const
    {
        const CPlacedElement element(name, scope, at);
        return m_Shell.GetElementTooltip(&element);
    }

    CInGameIdler m_Shell;
};
} // namespace

TEST_F(InGameTooltipsTest, TheFirstRuleThatAppliesAnswers)
{
    const SRuleCase cases[] = {
        {"closebutton", "", "CLOSE", ""},
        // A scope row above a name row takes the element, though it has
        // nothing to say yet.
        {"closebutton", "message_setting_item", "", ""},
        {"closebutton", "diplo_message", "", ""},
        {"strat_resources_label", "", "STRAT_RESOURCE_EXPLANATION", ""},
        {"mergebutton", "", "MERGE_UNITS", "MERGE_UNITS_DRO"},
        {"transferbutton", "", "TRANSFER_SUB", "TRANSFER_SUB_DRO"},
        {"crossing", "", "COMBAT_CROSSING", ""},
        {"menu_button", "", "M_MENU_BUTTON", ""},
        {"mapmode_1", "", "MAPMODE_1", ""},
        {"mapmode_7", "", "MAPMODE_7G", ""},
        {"mapmode_16", "", "MAPMODE_16", ""},
        {"mapmode_17", "", "", ""},
        {"mapmode_07", "", "", ""},
        {"province_modifier", "", "", ""},
        {"modifier_icon", "no_such_modifier", "", ""},
        // An identity the registry does not know, and a scope too short.
        {"counter", "unit.4999.123456", "", ""},
        {"counter", "unit", "", ""},
        {"EventOptionButton2", "987654_0_17_0_GER", "", ""},
        {"EventPOptionButton", "12", "", ""},
        {"unmount_multiunit", "", "UNMOUNT_MULTILOAD_NONE", ""},
        {"load_multiunit", "", "NO_MULTILOAD", "TOTAL_LOAD_WILL_BE \xA7Y" "0\xA7W"},
        {"load_on_air_multiunit", "", "NO_MULTILOAD_AIR", "TOTAL_LOAD_WILL_BE \xA7Y" "0\xA7W"},
        // The multi-unit panel is hidden: its boxes fall through to the
        // general rules, which have nothing for them.
        {"prio_checkbox", "", "", ""},
        {"upgrade_all", "", "", ""},
        {"messagecat_all", "", "MESSAGECAT_ALL", ""},
        {"menubar_goals_button", "", "VC_BUTTON_TOOLTIP", ""},
        // A single-player game may change its speed.
        {"button_speedup", "", "", ""},
        {"on_complete_icon", "no_such_category", "", ""},
        // No top bar before the game is entered.
        {"ic_number", "topbar", "", ""},
        {"anything", "court_view", "", ""},
    };
    for (const SRuleCase& rule : cases)
    {
        const STooltip tooltip = Ask(rule.m_Name, rule.m_Scope);
        EXPECT_EQ(tooltip.m_Texts[0], rule.m_Instant) << rule.m_Name << " / " << rule.m_Scope;
        EXPECT_EQ(tooltip.m_Texts[1], rule.m_Delayed) << rule.m_Name << " / " << rule.m_Scope;
        EXPECT_TRUE(tooltip.m_Texts[2].empty()) << rule.m_Name;
    }
}

TEST_F(InGameTooltipsTest, ReorganisingAsksForFewerThanThreeSelectedUnits)
{
    std::vector<CArmySelectable> armies(3);
    m_Shell.AddToSelection(armies[0]);
    m_Shell.AddToSelection(armies[1]);
    EXPECT_EQ(Ask("reorganizebutton").m_Texts[0], "REORGANISE_UNITS");
    m_Shell.AddToSelection(armies[2]);
    const STooltip three = Ask("reorganizebutton");
    EXPECT_EQ(three.m_Texts[0], "NO_REORGANISE_UNITS");
    EXPECT_EQ(three.m_Texts[1], "REORGANISE_UNITS_DRO");
    m_Shell.RemoveAllFromSelection();
}

TEST_F(InGameTooltipsTest, SwitchedOffEveryElementGetsTheBareRecord)
{
    const CPlacedElement element("closebutton", "", {100, 40});
    const STooltip on = m_Shell.GetElementTooltip(&element);
    EXPECT_EQ(on.m_Texts[0], "CLOSE");
    EXPECT_EQ(SGuiPoint::Unpack(static_cast<std::uint32_t>(on.m_Number)), (SGuiPoint{100, 104}));
    EXPECT_EQ(m_Shell.GetHoveredElement(), &element);

    SetTooltipsShown(false);
    const STooltip off = m_Shell.GetElementTooltip(&element);
    EXPECT_TRUE(off.m_Texts[0].empty());
    EXPECT_EQ(off.m_Number, 0);
    EXPECT_TRUE(off.m_Flag);
}

TEST(ElementTooltips, TheBoxStandsBelowItsElementUnlessTheElementIsLow)
{
    struct SCase
    {
        SGuiPoint m_Offset;
        SGuiPoint m_Element;
        bool m_AddToOffset;
        SGuiPoint m_Anchor;
        bool m_Below;
    };
    // A 1000-pixel screen: 800 is exactly 0.8 of it.
    const SCase cases[] = {
        {{0, 0}, {10, 800}, true, {10, 864}, true},
        {{0, 0}, {10, 801}, true, {10, 801}, false},
        {{5, -20}, {10, 700}, true, {15, 744}, true},
        // The front end replaces what a provider set.
        {{5, -20}, {10, 700}, false, {10, 764}, true},
        // Held within 16 bits, never wrapped.
        {{30000, 0}, {10000, 32760}, true, {32767, 32760}, false},
        {{0, 32000}, {0, 700}, false, {0, 764}, true},
        {{0, 32500}, {0, 700}, true, {0, 32767}, false},
        {{-30000, 0}, {-10000, 10}, true, {-32768, 74}, true},
    };
    // Without a known screen every box stands below.
    STooltip unknown;
    ElementTooltips::AnchorBelow(unknown, {0, 900}, 0, true);
    EXPECT_TRUE(unknown.m_Flag);
    for (const SCase& c : cases)
    {
        STooltip tooltip;
        tooltip.m_Number = static_cast<int>(c.m_Offset.Pack());
        ElementTooltips::AnchorBelow(tooltip, c.m_Element, 1000, c.m_AddToOffset);
        EXPECT_EQ(SGuiPoint::Unpack(static_cast<std::uint32_t>(tooltip.m_Number)), c.m_Anchor)
            << c.m_Element.m_X << "," << c.m_Element.m_Y;
        EXPECT_EQ(tooltip.m_Flag, c.m_Below) << c.m_Element.m_Y;
    }
    // A box already meant to stand above keeps its y and gets no offset.
    STooltip above;
    above.m_Flag = false;
    ElementTooltips::AnchorBelow(above, {0, 100}, 1000, true);
    EXPECT_EQ(SGuiPoint::Unpack(static_cast<std::uint32_t>(above.m_Number)), (SGuiPoint{0, 164}));
}
