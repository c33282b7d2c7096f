// The division designer, its brigade picker and the division's figures on
// the tiny generated world: the list's order, the templates and their
// buttons, the run counters, the orders posted, the figures with their
// means, extremes, terrain lines, combined arms and costs, and the picker's
// order and columns.

#include "screens/production/divisiondesigner/brigade_picker.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/divisiondesigner/selected_brigade_entry.h"

#include "commands/record_commands.h"
#include "commands/unit_construction_commands.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "screens/production/build_runs.h"
#include "source/screens/production/production_panel_fixture.h"
#include "units/brigade_construction_definition.h"
#include "units/division_template.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Holds what every designer test shares: the land types it may build from and a copy of the
// military defines. The defines and the sub-unit database are reached through GetInstance, so a
// change made here is seen by the designer's own code too. That is how the tests steer its
// figures, and why the defines are put back afterwards.
class DivisionDesignerTest : public ProductionPanelTest
{
protected:
    // The defines the designer reads, as the world's script sets them.
    void SetUp() override
    {
        ProductionPanelTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the lines below would run on a world that was not fully built.
        if (HasFatalFailure())
            return;
        // The span is a view into the defines themselves, so the two writes below change them in
        // place. The copy has to be taken before those writes, or TearDown would restore the
        // test's values.
        std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        m_Military.assign(military.begin(), military.end());
        // Raw values count in thousandths: 5000 stands for 5 and -500 for -0.5. The negative river
        // penalty is what lets the terrain test expect a river line from brigades whose own river
        // adjuster is 0.
        military[static_cast<std::size_t>(EMilitaryDefine::BRIGADES_IN_DIVISION)] = 5000;
        military[static_cast<std::size_t>(EMilitaryDefine::RIVER_CROSSING_PENALTY)] = -500;
        // The tests put the same type into a division several times and rewrite its statistics, so
        // a type must have plenty left to build and no minimum of its own. The const is cast away
        // because the database hands out const types while Plain writes to them.
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type != nullptr && type->IsLand() && type->IsBuildable() &&
                Country().CountMaxUnitsStillBuildable(*type) >= 100 && type->GetMinimumOfType() == 0)
                m_Land.push_back(const_cast<CSubUnitDefinition*>(type));
        // The tests index m_Land up to 2. A fatal failure in SetUp makes gtest skip the test body,
        // so none of them reaches past the end.
        ASSERT_GE(m_Land.size(), 3u) << "the world has land brigades to design with";
    }
    void TearDown() override
    {
        std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        // gtest calls TearDown even after SetUp has failed. If SetUp returned before taking its
        // copy, m_Military is empty and this copies nothing.
        std::copy(m_Military.begin(), m_Military.end(), military.begin());
        ProductionPanelTest::TearDown();
    }

    // The type with its statistics read from the text and its technologies
    // at level 0, so that its effective figures are those set here.
    CSubUnitDefinition& Plain(std::size_t index, const std::string& statistics = std::string()) const
    {
        // This is the database's own object, not a copy: calling Plain again on an index also
        // changes the brigades of a designer that already lists the type. An index past m_Land
        // throws.
        CSubUnitDefinition& type = *m_Land.at(index);
        for (const CTechnology* technology : type.GetUpgradeTechnologies())
            if (technology != nullptr)
                Country().GetTechnologyStatus().SetLevelUnbounded(*technology, 0);
        // Keys that the text leaves out keep their values. The daily IC test depends on this when
        // it sets build_time to 0 and still counts on the IC costs it read earlier.
        if (!statistics.empty())
            type.Read(*script_test::MakeTextReader(statistics));
        return type;
    }
    // Rewrites a saved template in place, without going through a command. The types keep the
    // order given and may repeat. An index without a template throws, and a negative one does too,
    // since the cast turns it into a huge number.
    static void SetTemplate(int index, const std::vector<const CSubUnitDefinition*>& types)
    {
        CDivisionTemplate& target = *Country().GetSavedTemplates().at(static_cast<std::size_t>(index));
        target.ClearTypes();
        for (const CSubUnitDefinition* type : types)
            target.AddType(*type);
    }
    // Returns a copy of the pointers, so a list taken before a change can be compared with one
    // taken after it. Types are compared by identity, not by their statistics.
    static std::vector<const CSubUnitDefinition*> Listed(const CDivisionDesigner& designer)
    {
        return {designer.GetBrigades().begin(), designer.GetBrigades().end()};
    }
    // Gives the picker's types from the top row down, skipping rows of another class. A missing
    // list box and an empty one both give an empty result, so a test that needs rows has to assert
    // that there are some.
    static std::vector<const CSubUnitDefinition*> Picked(const CBrigadePicker& picker)
    {
        std::vector<const CSubUnitDefinition*> types;
        if (const CListBox* list = picker.FindList())
            for (const CStandardlistboxItem* row : list->GetOptions())
                if (const auto* entry = dynamic_cast<const CPossibleBrigadeEntry*>(row))
                    types.push_back(&entry->GetType());
        return types;
    }
    // Throws instead of asserting, because gtest's ASSERT macros work only in functions returning
    // void. gtest reports the exception as a failure of the running test, with the button's name
    // in it.
    static CButton& Button(const CWindow* window, const std::string& name)
    {
        auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
        if (button == nullptr)
            throw std::runtime_error("no button " + name);
        return *button;
    }
    // Finds the name among the icons first and then among the buttons. States count from 0 and
    // frames from 1, so state 1 is frame 2, and 0 is left to mean that no such element was found.
    // The window must not be null.
    static int Frame(const CWindow* window, const std::string& name)
    {
        const CIcon* icon = window->FindIcon(name);
        const CButton* button = icon != nullptr ? icon : dynamic_cast<const CButton*>(window->FindButton(name));
        return button != nullptr ? button->GetState() + 1 : 0;
    }
    // The designer with the types added, shown, its figures up to date.
    std::unique_ptr<CDivisionDesigner> Designer(const std::vector<const CSubUnitDefinition*>& types) const
    {
        // The closing Update brings the window in line with the brigades just added. A test that
        // changes the list or the runs later has to call Update or RecalculateStats itself before
        // it reads what depends on them.
        auto designer = std::make_unique<CDivisionDesigner>(*m_Shell);
        designer->Show();
        for (const CSubUnitDefinition* type : types)
            designer->AddBrigade(type);
        designer->Update();
        return designer;
    }

    // Not owned: the pointers lead into the sub-unit database.
    std::vector<CSubUnitDefinition*> m_Land;
    // The military defines as they were before SetUp changed two of them.
    std::vector<std::int32_t> m_Military;
};
} // namespace

TEST_P(DivisionDesignerTest, AnEmptyDivisionShowsZeroesAndCannotBeOrdered)
{
    const auto designer = Designer({});
    const CWindow* window = designer->GetWindow();
    ASSERT_NE(window, nullptr);
    for (const char* name : {"size_value", "org_value", "speed_value", "cw_value", "sa_value", "piercing_value"})
        EXPECT_EQ(Text(window, name), "0") << name;
    EXPECT_EQ(Text(window, "sof_value"), "0%");
    EXPECT_EQ(Text(window, "sc_value"), "0.00");
    EXPECT_EQ(Text(window, "ic_cost_value"), "0.00");
    EXPECT_EQ(Text(window, "mp_cost_value"), "0.00");
    EXPECT_EQ(Text(window, "build_time_value"), "0 days");
    EXPECT_EQ(Text(window, "combined_arms_bonus_value"), "0%");
    EXPECT_TRUE(designer->GetTerrainText().empty());
    // The indicator's frames come in two runs: a group that counts shows its own number, one that
    // doesn't shows a frame groups - 1 further on. With 5 groups, group 0 is left out, frames 1 to
    // 4 are the lit ones, and unlit group 1 shows 5 and unlit group 4 shows 8.
    const int groups = static_cast<int>(CSubUnitDataBase::GetInstance().GetUnitGroups().size());
    for (int group = 1; group < groups; ++group)
        EXPECT_EQ(Frame(window, "combined_arms_indicator_" + std::to_string(group)), group + groups - 1) << group;
    EXPECT_FALSE(IsEnabled(window, "accept"));
    EXPECT_FALSE(IsShown(window, "save_template")) << "no template loaded";

    designer->AddBrigade(m_Land[0]);
    designer->Update();
    EXPECT_FALSE(IsEnabled(window, "accept")) << "one brigade is no division";
    // The second brigade is the one that makes an order possible. It may be of another type, as
    // here, or of the same one, as in the division the accept test orders.
    designer->AddBrigade(m_Land[1]);
    designer->Update();
    EXPECT_TRUE(IsEnabled(window, "accept"));
}

TEST_P(DivisionDesignerTest, TheFiguresAreMeansSlowestOrSumsOfTheBrigades)
{
    // Organisation is a mean, (30 + 60) / 2 = 45, and so is softness, (0.8 + 0.5) / 2 = 65%. Speed
    // is that of the slowest brigade, and a lone 3.5 keeps its decimals. Soft attack is a sum, 2.5
    // + 3 = 5.5, cut to 5. Piercing is the highest value, 7 rather than 9. A null second text
    // makes a division of one brigade.
    const struct
    {
        const char* m_First;
        const char* m_Second;
        const char* m_Element;
        const char* m_Shown;
    } cases[] = {
        {"default_organisation = 30", "default_organisation = 60", "org_value", "45"},
        {"softness = 0.8", "softness = 0.5", "sof_value", "65%"},
        {"maximum_speed = 4", "maximum_speed = 6", "speed_value", "4"},
        {"maximum_speed = 3.5", nullptr, "speed_value", "3.50"},
        {"soft_attack = 2.5", "soft_attack = 3", "sa_value", "5"},
        {"ap_attack = 2", "ap_attack = 7", "piercing_value", "7"},
    };
    for (const auto& c : cases)
    {
        std::vector<const CSubUnitDefinition*> types = {&Plain(0, c.m_First)};
        if (c.m_Second != nullptr)
            types.push_back(&Plain(1, c.m_Second));
        const auto designer = Designer(types);
        EXPECT_EQ(Text(designer->GetWindow(), c.m_Element), c.m_Shown) << c.m_First;
    }
}

TEST_P(DivisionDesignerTest, CombinedArmsNeedABaseBrigadeAndCountEachGroupOnce)
{
    const std::vector<SUnitGroup>& groups = CSubUnitDataBase::GetInstance().GetUnitGroups();
    const int count = static_cast<int>(groups.size());
    const CSubUnitDefinition* base = nullptr;
    const CSubUnitDefinition* other = nullptr;
    // Group 0 is passed over, as it is in the indicators. The second type must come from a group
    // with a value above 0, or the bonus checked below would be the same with and without it.
    for (const CSubUnitDefinition* type : m_Land)
    {
        const int group = type->GetUnitGroup();
        if (group > 0 && groups[static_cast<std::size_t>(group)].m_Base && base == nullptr)
            base = type;
        else if (group > 0 && !groups[static_cast<std::size_t>(group)].m_Base && other == nullptr &&
                 groups[static_cast<std::size_t>(group)].m_Value.GetRaw() > 0)
            other = type;
    }
    ASSERT_TRUE(base != nullptr && other != nullptr) << "brigades of a base group and of another one";
    const int baseGroup = base->GetUnitGroup();
    const int otherGroup = other->GetUnitGroup();
    // The country's list of researched values can be shorter than the list of groups. A group past
    // its end counts as 0 instead of being read out of bounds.
    const auto research = [](int group) {
        const std::vector<CFixedPoint>& values = Country().GetTechnologyStatus().GetUnitGroupValues();
        return static_cast<std::size_t>(group) < values.size() ? values[static_cast<std::size_t>(group)].GetRaw() : 0;
    };

    // Two brigades of a group that is no base: without a base brigade beside them their indicator
    // stays unlit and the bonus stays 0%.
    const auto alone = Designer({other, other});
    EXPECT_EQ(Frame(alone->GetWindow(), "combined_arms_indicator_" + std::to_string(otherGroup)),
              otherGroup + count - 1);
    EXPECT_EQ(Text(alone->GetWindow(), "combined_arms_bonus_value"), "0%");

    const auto mixed = Designer({base, other, other});
    EXPECT_EQ(Frame(mixed->GetWindow(), "combined_arms_indicator_" + std::to_string(otherGroup)), otherGroup);
    EXPECT_EQ(Frame(mixed->GetWindow(), "combined_arms_indicator_" + std::to_string(baseGroup)), baseGroup);
    // The bonus adds the group's own value and the researched one for both groups. Raw thousandths
    // divided by 10 give per cent: group values of 0.100 and 0.050 without research make 150,
    // shown as 15%. Counting the doubled group twice would show 20%.
    const std::int64_t bonus = groups[static_cast<std::size_t>(baseGroup)].m_Value.GetRaw() + research(baseGroup) +
                               groups[static_cast<std::size_t>(otherGroup)].m_Value.GetRaw() + research(otherGroup);
    EXPECT_EQ(Text(mixed->GetWindow(), "combined_arms_bonus_value"), std::to_string(bonus / 10) + "%")
        << "each group once, however many brigades it has";
}

TEST_P(DivisionDesignerTest, TheDailyICSpreadsTheBrigadesOverTheLongestBuildTime)
{
    CSubUnitDefinition& quick = Plain(0, "build_time = 90 build_cost_ic = 1 build_cost_manpower = 1");
    CSubUnitDefinition& slow = Plain(1, "build_time = 120 build_cost_ic = 2 build_cost_manpower = 2");
    // The country's modifiers stretch both brigades alike: the rate is that
    // of 90 and 120 days at 1.00 and 2.00 IC, (90 + 240) / 120 = 2.75 a day,
    // at the country's IC factor.
    const int slowDays = Country().GetBuildTime(slow, 0);
    const std::int64_t ic = Country().GetBuildCostIC(quick, 0, false).GetRaw();
    // Checks that the country's modifiers left the build times in the ratio 90 to 120 and the IC
    // costs at 1 to 2. The products are compared crosswise so that no integer division can hide a
    // difference. Were either ratio off, the factor of 2.75 below would not hold.
    ASSERT_EQ(std::int64_t{Country().GetBuildTime(quick, 0)} * 120, std::int64_t{slowDays} * 90);
    ASSERT_EQ(Country().GetBuildCostIC(slow, 0, false).GetRaw(), 2 * ic);
    const auto designer = Designer({&quick, &slow});
    // 2.75 is written as 11 / 4 to stay in integers, and the multiplication comes first so that
    // nothing is cut early: a raw cost of 1000 gives 11000 / 4 = 2750.
    EXPECT_EQ(designer->GetICCost().GetRaw(), ic * 11 / 4);
    // Two divisions in a row on each of three lines. The runs touch each figure differently: daily
    // IC grows with the lines, 2.75 * 3 = 8.25, build time with the row, slowDays * 2, and
    // manpower with both, 2 * 3 = 6 divisions.
    designer->GetRuns().SetSerial(2);
    designer->GetRuns().SetParallel(3);
    designer->RecalculateStats();
    const CWindow* window = designer->GetWindow();
    EXPECT_EQ(designer->GetICCost().GetRaw(), ic * 11 / 4 * 3) << "each parallel line, not the serial ones";
    EXPECT_EQ(Text(window, "build_time_value"), std::to_string(slowDays * 2) + " days");
    const std::int64_t manpower =
        Country().GetBuildCostMP(quick, false).GetRaw() + Country().GetBuildCostMP(slow, false).GetRaw();
    EXPECT_EQ(designer->GetManpowerCost().GetRaw(), manpower * 6) << "manpower of every division of the order";

    // Rewrites the type that slow refers to, so the designer's second brigade changes with it. A
    // time this long is shown in whole months of 30 days: 400 days would read 13 months. The
    // assertion below makes sure that the country's modifiers leave it at 366 days or more.
    Plain(1, "build_time = 400");
    designer->GetRuns().SetSerial(1);
    designer->RecalculateStats();
    const int longDays = Country().GetBuildTime(slow, 0);
    ASSERT_GE(longDays, 366);
    EXPECT_EQ(Text(window, "build_time_value"), std::to_string(longDays / 30) + " months");

    // Without any build time the division needs its brigades' IC together.
    Plain(0, "build_time = 0");
    Plain(1, "build_time = 0");
    // Back to a single line, so that the 1 + 2 = 3 IC of the two brigades is not multiplied. With
    // both times at 0 there is no longest time to spread the cost over.
    designer->GetRuns().SetParallel(1);
    designer->RecalculateStats();
    EXPECT_EQ(designer->GetICCost().GetRaw(), 3 * ic);

    // Counts past every bound saturate instead of wrapping.
    Country().SetManpower(CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::max()));
    // In raw thousandths this manpower is 2,000,000,000, which still fits below the 32-bit limit
    // of 2,147,483,647. The two counts set next multiply to 2,500,000,000 divisions, past that
    // limit on their own, so both the count and the cost must stop at the bound.
    Plain(0, "build_cost_manpower = 2000000");
    designer->GetRuns().SetSerial(50000);
    designer->GetRuns().SetParallel(50000);
    designer->RecalculateStats();
    EXPECT_EQ(designer->GetManpowerCost().GetRaw(), std::numeric_limits<std::int32_t>::max());
}

TEST_P(DivisionDesignerTest, TheTerrainTextHoldsTheMeanAdjustersAndTheDefinesPenalties)
{
    // With both river adjusters at 0 the brigades add nothing to the river line, which leaves the
    // define as its one source. The night adjusters differ from 0 in both brigades, so their mean,
    // -0.3, must bring up the night line.
    CSubUnitDefinition& first = Plain(0, "river = { attack = 0 } night = { attack = -0.2 }");
    CSubUnitDefinition& second = Plain(1, "river = { attack = 0 } night = { attack = -0.4 }");
    const auto designer = Designer({&first, &second});
    const std::string& text = designer->GetTerrainText();
    const std::int32_t river = MilitaryDefine(EMilitaryDefine::RIVER_CROSSING_PENALTY).GetRaw();
    EXPECT_EQ(text.find("Across rivers: ") != std::string::npos, river != 0)
        << "the penalty alone makes the river line:\n" << text;
    EXPECT_NE(text.find("At night: "), std::string::npos) << text;
    // The terrain icon's tooltip has to carry the same text as its first part, so the player reads
    // what the designer worked out.
    STooltip tooltip = designer->GetTooltip(designer->GetWindow()->FindIcon("terrainbonus"));
    EXPECT_EQ(tooltip.m_Texts[0], text);
}

TEST_P(DivisionDesignerTest, BrigadesFollowTheirPriorityAndTheFirstOfATypeIsRemoved)
{
    CSubUnitDefinition& first = Plain(0, "priority = 5");
    CSubUnitDefinition& low = Plain(1, "priority = 1");
    CSubUnitDefinition& second = Plain(2, "priority = 5");
    const auto designer = Designer({&first, &low, &second});
    // Higher priority comes first, and equal priorities keep the order in which they were added:
    // 5, 1, 5 becomes first, second, low. The picture is that of the brigade at the head of the
    // list.
    EXPECT_EQ(Listed(*designer), (std::vector<const CSubUnitDefinition*>{&first, &second, &low}));
    EXPECT_EQ(designer->GetPictureType(), &first);

    // The first of a doubled type goes; the rows follow at the next update.
    const auto doubled = Designer({&first, &low, &first});
    ASSERT_EQ(Listed(*doubled), (std::vector<const CSubUnitDefinition*>{&first, &first, &low}));
    // Both types now have priority 1. The list goes from first, first, low to first, low, then to
    // first alone, and the brigade added last lines up behind its equal. Removing takes one
    // brigade at a time, not every brigade of the type.
    Plain(0, "priority = 1");
    doubled->RemoveBrigade(first);
    doubled->RemoveBrigade(low);
    doubled->AddBrigade(&low);
    EXPECT_EQ(Listed(*doubled), (std::vector<const CSubUnitDefinition*>{&first, &low}));
    CListBox* rows = doubled->FindList(CDivisionDesigner::BRIGADE_QUEUE);
    ASSERT_NE(rows, nullptr);
    // No Update has run since the removals, yet the rows must already match the two brigades
    // listed.
    ASSERT_EQ(rows->GetOptions().size(), 2u);
    auto* row = dynamic_cast<CSelectedBrigadeEntry*>(rows->GetOptions().front());
    ASSERT_NE(row, nullptr);
    // The row's own cancel button removes its brigade from the list at once. The row pointer isn't
    // used after this click, because the Update further down reduces the rows to one.
    ClickButton(Button(row->GetWindow(), "cancel"));
    EXPECT_EQ(Listed(*doubled), (std::vector<const CSubUnitDefinition*>{&low}));
    EXPECT_EQ(doubled->GetPictureType(), &low) << "the new first brigade's picture";
    doubled->Update();
    EXPECT_EQ(rows->GetOptions().size(), 1u);
    doubled->RemoveBrigade(low);
    EXPECT_EQ(doubled->GetPictureType(), &low) << "the last one leaves its picture";

    // A full division takes no more.
    const auto full = Designer({});
    // Tries two brigades more than the country allows. The surplus calls are dropped without an
    // error, and the list stays at the limit.
    for (int added = 0; added < Country().GetMaxSubUnitsInUnit() + 2; ++added)
        full->AddBrigade(&low);
    EXPECT_EQ(static_cast<int>(full->GetBrigades().size()), Country().GetMaxSubUnitsInUnit());
}

TEST_P(DivisionDesignerTest, TemplatesLoadByTheirButtonsAndSaveUnderTheirName)
{
    ASSERT_GE(Country().GetSavedTemplates().size(), 12u);
    // Template 3 belongs to button 4, since the buttons count from 1. A repeated type with another
    // between its two copies shows whether loading keeps both the order and the duplicates.
    SetTemplate(3, {m_Land[2], m_Land[0], m_Land[2]});
    const auto designer = Designer({m_Land[1]});
    const CWindow* window = designer->GetWindow();
    EXPECT_EQ(Text(window, "divdesign_button4_label"), GetLocalisedText(Country().GetSavedTemplates()[3]->GetName()));
    ClickButton(Button(window, "divdesign_button4"));
    EXPECT_EQ(Listed(*designer), (std::vector<const CSubUnitDefinition*>{m_Land[2], m_Land[0], m_Land[2]}))
        << "the template replaces the list in its own order";
    designer->Update();
    // Frame 2 marks the button of the loaded template and frame 1 the others. The save button,
    // hidden as long as no template is loaded, appears with it.
    EXPECT_EQ(Frame(window, "divdesign_button4"), 2);
    EXPECT_EQ(Frame(window, "divdesign_button1"), 1);
    EXPECT_TRUE(IsShown(window, "save_template"));

    designer->RemoveBrigade(*m_Land[0]);
    // Saving posts a command and leaves the template itself alone; the change arrives when the
    // command is executed below. What it saves is the edited list, two of m_Land[2], not the
    // template as it was loaded.
    ClickButton(Button(window, "save_template"));
    const std::vector<const CChangeTemplateCommand*> saved = Posted<CChangeTemplateCommand>();
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved.front()->IsValid());
    // A copy, not a reference. After Execute a reference could be showing the new name, and the
    // check would compare that name with itself.
    const std::string name = Country().GetSavedTemplates()[3]->GetName();
    const_cast<CChangeTemplateCommand*>(saved.front())->Execute();
    EXPECT_EQ(Country().GetSavedTemplates()[3]->GetName(), name);
    EXPECT_EQ(Country().GetSavedTemplates()[3]->GetTypes(),
              (std::vector<const CSubUnitDefinition*>{m_Land[2], m_Land[2]}));

    // The shell's armour form adds template 0 to what is there.
    SetTemplate(0, {m_Land[1]});
    // Here LoadTemplate appends where a click on the template's button replaces: the two brigades
    // left from before stay, and the one of template 0 follows them.
    designer->LoadTemplate(0);
    EXPECT_EQ(Listed(*designer), (std::vector<const CSubUnitDefinition*>{m_Land[2], m_Land[2], m_Land[1]}));
}

TEST_P(DivisionDesignerTest, AnIndexOutsideTheTemplatesDoesNothing)
{
    CCountry& country = Country();
    country.Read(*script_test::MakeTextReader("saved_templates = { \"A\" = { } \"B\" = { } \"C\" = { } \"D\" = { } "
                                      "\"E\" = { } \"F\" = { } \"G\" = { } \"H\" = { } \"I\" = { } }"));
    ASSERT_EQ(country.GetSavedTemplates().size(), 9u);
    const auto designer = Designer({m_Land[0], m_Land[1]});
    const CWindow* window = designer->GetWindow();
    for (int button = 1; button <= 9; ++button)
        EXPECT_EQ(Text(window, ("divdesign_button" + std::to_string(button) + "_label").c_str()),
                  std::string(1, static_cast<char>('A' + button - 1)));
    // 9 is the first index past the nine templates, and -1 lies before the first. Each call must
    // leave both the selection, with -1 for none, and the two brigades as they were.
    for (const int index : {9, 11, 12, -1})
    {
        designer->LoadTemplate(index);
        EXPECT_EQ(designer->GetSelectedTemplate(), -1) << index;
        EXPECT_EQ(designer->GetBrigades().size(), 2u) << index;
    }
    // A scope the interface set itself past the templates.
    CButton& tenth = Button(window, "divdesign_button10");
    // The handler takes the button's number from its scope. "10" leads to index 9, one past the
    // last template, and "x" is no number at all; both must be ignored.
    tenth.SetTooltipScope("10");
    designer->OnTemplateButton(&tenth);
    EXPECT_EQ(designer->GetBrigades().size(), 2u);
    tenth.SetTooltipScope("x");
    designer->OnTemplateButton(&tenth);
    // None of the loads above took effect, so no template is selected and saving must post
    // nothing.
    designer->OnSaveTemplate();
    EXPECT_EQ(PostedCount(), 0u) << "nothing to save into";
}

TEST_P(DivisionDesignerTest, AcceptPostsOneOrderPerLineWithTheBrigadesInListOrder)
{
    const auto designer = Designer({m_Land[1], m_Land[0], m_Land[1]});
    // Each parallel line becomes a command of its own, and the serial count goes into the command
    // as its amount. Three lines with a serial count of 0 therefore make three commands of amount
    // 1.
    designer->GetRuns().SetParallel(3);
    designer->GetRuns().SetSerial(0);
    designer->OnAccept();
    const std::vector<const CConstructUnitCommand*> posted = Posted<CConstructUnitCommand>();
    ASSERT_EQ(posted.size(), 3u);
    for (const CConstructUnitCommand* command : posted)
    {
        EXPECT_EQ(command->GetAmount(), 1) << "the serial count raised to 1 first";
        EXPECT_TRUE(command->IsValid());
        std::vector<const CSubUnitDefinition*> types;
        for (const auto& brigade : command->GetBrigades().Get())
            types.push_back(&brigade->GetType());
        // Compared with the designer's list and not with the order of adding, because the types'
        // priorities may have rearranged it. The list can still be read after the order has been
        // given.
        EXPECT_EQ(types, Listed(*designer));
    }
    EXPECT_FALSE(designer->IsVisible());
}

TEST_P(DivisionDesignerTest, TheRunButtonsFollowTheirCounts)
{
    const auto designer = Designer({m_Land[0], m_Land[1]});
    const CWindow* window = designer->GetWindow();
    // A count past the plus button's limit is kept and shown as it is; what changes is that the
    // button goes dead. One parallel line is the least there can be, so its minus button is dead
    // as well.
    designer->GetRuns().SetSerial(105);
    designer->GetRuns().SetParallel(1);
    designer->Update();
    EXPECT_FALSE(IsEnabled(window, "serial_plus")) << "until the count falls below 99";
    EXPECT_TRUE(IsEnabled(window, "serial_minus"));
    EXPECT_FALSE(IsEnabled(window, "parallel_minus"));
    EXPECT_EQ(Text(window, "serial_value"), "105");
    EXPECT_EQ(designer->GetTooltip(window->FindButton("serial_plus")).m_Texts[0],
              GetLocalisedTextWithParameter("NUM", "BUILD_ADD_REM_BUNDLE", "10"));
}

TEST_P(DivisionDesignerTest, TheStagedSetupPricesTheWholeListAndHidesTheSerialRuns)
{
    const auto designer = Designer({});
    auto staged = std::make_unique<CTestStagedSetup>();
    // Ownership moves into the designer on the next line. This reference stays usable for as long
    // as the designer keeps the setup, and the test needs it to change the budget later.
    CTestStagedSetup& setup = *staged;
    designer->SetStagedSetupCosts(std::move(staged));
    designer->AddBrigade(m_Land[0]);
    designer->AddBrigade(m_Land[1]);
    designer->GetRuns().SetParallel(2);
    designer->GetRuns().SetSerial(3);
    designer->RecalculateStats();
    designer->Update();
    const CWindow* window = designer->GetWindow();
    // Both totals come from the staged setup rather than from the country's build costs. In this
    // mode the serial runs and the build time have no meaning for the player, so their elements
    // are hidden.
    EXPECT_EQ(Text(window, "ic_cost_value"), "16.00");
    EXPECT_EQ(Text(window, "mp_cost_value"), "4.00");
    EXPECT_EQ(Text(window, "accept_label"), GetLocalisedText("BUILD"));
    EXPECT_FALSE(IsShown(window, "serial_value"));
    EXPECT_FALSE(IsShown(window, "build_time_value"));
    EXPECT_FALSE(IsEnabled(window, "serial_plus"));
    EXPECT_TRUE(IsShown(window, "selected_brigade_green"));
    // One below the 16.00 that the list costs. The designer isn't told of the change, so the
    // figures have to be recalculated before accept goes dead and the marker turns from green to
    // red.
    setup.m_Budget = 15;
    designer->RecalculateStats();
    designer->Update();
    EXPECT_FALSE(IsEnabled(window, "accept"));
    EXPECT_TRUE(IsShown(window, "selected_brigade_red"));
}

TEST_P(DivisionDesignerTest, TheTemplateButtonsFollowTheCountryAndEveryElementWorksAfterAReload)
{
    const auto designer = Designer({m_Land[0], m_Land[1]});
    ASSERT_TRUE(designer->Reload());
    designer->Show();
    // The window is fetched after the reload and not before it, since a pointer from before might
    // lead to elements that are gone. The clicks that follow check that the new elements are bound
    // to their handlers.
    const CWindow* window = designer->GetWindow();
    ClickButton(Button(window, "parallell_plus"));
    EXPECT_EQ(designer->GetRuns().GetParallel(), 2);
    SetTemplate(1, {m_Land[1], m_Land[1]});
    ClickButton(Button(window, "divdesign_button2"));
    EXPECT_EQ(designer->GetSelectedTemplate(), 1);
    ClickButton(Button(window, "save_template"));
    EXPECT_EQ(Posted<CChangeTemplateCommand>().size(), 1u);
    CCheckBox* reserves = window->FindCheckBox("as_reserves");
    ASSERT_NE(reserves, nullptr);
    // Held by value, as the cost before the reserves box is ticked. The raw 500 set next means
    // 0.5, so ticking the box must raise the cost to 1.5 times this figure. No recalculation is
    // asked for by hand.
    const CFixedPoint plain = designer->GetManpowerCost();
    Country().GetCumulativeModifier().SetValue(MODIFIER_RESERVES_PENALTY_SIZE, CFixedPoint::FromRaw(500));
    reserves->Check();
    EXPECT_EQ(designer->GetManpowerCost().GetRaw(), plain.GetRaw() * 3 / 2) << "the box recalculates";
    ASSERT_TRUE(designer->GetPicker().Reload());
    designer->GetPicker().Show();
    const std::vector<const CSubUnitDefinition*> before = Picked(designer->GetPicker());
    ClickButton(Button(designer->GetPicker().GetWindow(), "sort_str"));
    // Pressing the same column twice turns the order round, so what is compared is the number of
    // rows and not their order.
    ClickButton(Button(designer->GetPicker().GetWindow(), "sort_str"));
    EXPECT_EQ(Picked(designer->GetPicker()).size(), before.size()) << "the columns answer after a reload";

    // Another country's templates on the buttons when the player changes.
    CCountry& other = *State().GetCountries().at(2);
    other.Read(*script_test::MakeTextReader("saved_templates = { \"Only\" = { } }"));
    // The designer is hidden while both the local tag and the human player's country change, and
    // shown again afterwards. It is on showing that the template buttons take the new country's
    // names.
    designer->Hide();
    State().SetLocalTag(other.GetTag());
    State().FindHumanPlayer(m_Session->GetMachineId()).SetCountry(other.GetTag());
    designer->Show();
    EXPECT_EQ(Text(window, "divdesign_button1_label"), "Only");
    ClickButton(Button(window, "divdesign_button2"));
    EXPECT_EQ(designer->GetSelectedTemplate(), 1) << "the old country's second button is bound no more";
}

TEST_P(DivisionDesignerTest, ThePickerListsWhatTheCountryMayBuildInItsColumnsOrder)
{
    const auto designer = Designer({});
    CBrigadePicker& picker = designer->GetPicker();
    const std::vector<const CSubUnitDefinition*> initial = Picked(picker);
    ASSERT_FALSE(initial.empty());
    for (const CSubUnitDefinition* type : initial)
        EXPECT_TRUE(type->IsLand() && Country().CountMaxUnitsStillBuildable(*type) >= 1) << type->GetKey();
    // The picker starts out sorted by priority, so the first press finds the rows in the order it
    // would give them. Comparing whole lists also shows that rows of equal priority don't change
    // places.
    ClickButton(Button(picker.GetWindow(), "sort_prio"));
    EXPECT_EQ(Picked(picker), initial) << "the first press of sort_prio keeps the order";

    // Reads the strength the country's technologies give the type, not the bare statistic. The
    // definition may be returned by reference into the local object, so the raw number is taken
    // out before that object goes.
    const auto strength = [](const CSubUnitDefinition* type) {
        CSubUnitDefinition effective;
        return Country().GetEffectiveSubUnitDefinition(*type, effective).GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    };
    // Deals out strengths 1, 2, 3, 1 and so on. SetUp guarantees three land types, so the column
    // has different values to sort and a reversed order can be told from the first one.
    for (std::size_t index = 0; index < m_Land.size(); ++index)
        m_Land[index]->SetStatistic(STAT_MAX_STRENGTH, CFixedPoint(static_cast<int>(index % 3) + 1));
    ClickButton(Button(picker.GetWindow(), "sort_str"));
    const std::vector<const CSubUnitDefinition*> strongest = Picked(picker);
    // Another column is pressed in between on purpose: sort_str must remember its direction, so
    // its next press still turns the order round and puts the weakest first.
    ClickButton(Button(picker.GetWindow(), "sort_sa"));
    ClickButton(Button(picker.GetWindow(), "sort_str"));
    const std::vector<const CSubUnitDefinition*> weakest = Picked(picker);
    ASSERT_EQ(strongest.size(), weakest.size());
    ASSERT_GE(strongest.size(), 3u);
    EXPECT_GE(strength(strongest.front()), strength(strongest.back()));
    EXPECT_LE(strength(weakest.front()), strength(weakest.back()));
    EXPECT_LT(strength(weakest.front()), strength(strongest.front())) << "the second press reverses";

    // A row's select adds its type.
    CListBox* list = picker.FindList();
    ASSERT_TRUE(list != nullptr && !list->GetOptions().empty());
    ClickButton(Button(list->GetOptions().front()->GetWindow(), "select"));
    // The list was last sorted weakest first, so the type expected from the top row is the first
    // of that order.
    EXPECT_EQ(Listed(*designer), std::vector<const CSubUnitDefinition*>{weakest.front()});
}

TEST_P(DivisionDesignerTest, ThePickerLeavesOutWhatTheCountryMayNotBuild)
{
    // Covers every land type of the database, not just those in m_Land, which had already passed a
    // filter. It has to happen before the designer is built, because its picker is filled from
    // these types.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type != nullptr && type->IsLand())
            const_cast<CSubUnitDefinition*>(type)->Read(*script_test::MakeTextReader("is_buildable = no"));
    const auto designer = Designer({});
    EXPECT_TRUE(Picked(designer->GetPicker()).empty());
}

TEST_P(DivisionDesignerTest, ThePickerRowsShowStrengthCompactAndSpeedByItsRule)
{
    const auto designer = Designer({});
    CSubUnitDefinition& type = Plain(0);
    // Strength is shown a hundredfold: 3 reads 300, and 12.5 makes 1250, cut to 1k. Speed keeps
    // two decimals at 1.5 but is cut to a whole number at 1.05 and at 4.5, unlike the designer's
    // own speed, which shows 3.50 for 3.5.
    const struct
    {
        const char* m_Statistics;
        const char* m_Element;
        const char* m_Shown;
    } cases[] = {
        {"max_strength = 12.5", "str", "1k"}, {"max_strength = 3", "str", "300"},
        {"maximum_speed = 1.5", "speed", "1.50"}, {"maximum_speed = 1.05", "speed", "1"},
        {"maximum_speed = 4.5", "speed", "4"},
    };
    for (const auto& c : cases)
    {
        type.Read(*script_test::MakeTextReader(c.m_Statistics));
        // A new row is built for each case, after the statistics have been read, so it shows the
        // values of that case.
        const CPossibleBrigadeEntry row(*m_Shell, type, designer->GetPicker());
        EXPECT_EQ(Text(row.GetWindow(), c.m_Element), c.m_Shown) << c.m_Statistics;
    }
}

// TEST_P only defines a pattern; the tests run for the world sizes named here.
INSTANTIATE_TEST_SUITE_P(Worlds, DivisionDesignerTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
