// National unity and dissent: their bounds, the scaled change of unity, the
// day's step under strategic warfare, and the top bar's two tooltips.

#include "country/country.h"
#include "country/distribution_setting.h"

#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "source/institutions/institutions_fixture.h"
#include "support/fixed_raw.h"
#include "worldgen/home_front_text_writer.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace
{
class CountryUnityTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        m_Country = std::make_unique<CCountry>("GER", 1);
    }
    void TearDown() override
    {
        m_Country.reset();
        CInstitutionsTest::TearDown();
    }

    CCountry& Country() { return *m_Country; }
    void SetModifier(int key, int raw) { Country().GetCumulativeModifier().SetValue(key, Fixed(raw)); }
    static bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // The consumer-goods share that leaves the shortfall (raw) below the
    // least demand of 0.010 (327 raw) and the dissent modifier.
    void SetShortfall(std::int64_t shortfall)
    {
        const std::int64_t demand = 327 + Country().GetCumulativeModifier().GetValue(MODIFIER_DISSENT).GetRaw() * 32768 / 1000;
        Country().GetProductionSlider(PRODUCTION_SLIDER_CONSUMER_GOODS).SetShare(CFixedPoint64::FromRaw(demand - shortfall));
    }

    std::unique_ptr<CCountry> m_Country;
};
} // namespace

TEST_F(CountryUnityTest, ValuesStayWithinTheirBounds)
{
    const struct
    {
        int set;
        int unity;
    } unities[] = {{0, 1000}, {150000, 100000}, {-5, 1000}, {999, 1000}, {1000, 1000}, {55555, 55555}};
    for (const auto& c : unities)
    {
        Country().SetNationalUnity(Fixed(c.set));
        EXPECT_EQ(Country().GetNationalUnity(), Fixed(c.unity)) << c.set;
    }

    Country().SetDissent(Fixed(-1000));
    EXPECT_EQ(Country().GetDissent(), Fixed(0));
    Country().SetDissent(Fixed(2500));
    EXPECT_EQ(Country().GetDissent(), Fixed(2500));
    // Growth saturates instead of wrapping to a negative dissent; a fall stops at 0.
    const struct
    {
        std::int64_t delta;
        int dissent;
    } changes[] = {{50, 2550},
                   {-3000, 0},
                   {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
                   {1, std::numeric_limits<std::int32_t>::max()},
                   {std::numeric_limits<std::int64_t>::min() / 2, 0}};
    for (const auto& c : changes)
    {
        Country().AddDissent(c.delta);
        EXPECT_EQ(Country().GetDissent(), Fixed(c.dissent)) << c.delta;
    }
}

TEST_F(CountryUnityTest, ChangesAreScaledByTheUnityEffect)
{
    const struct
    {
        int unity;
        int delta;
        int effect;
        int result;
    } cases[] = {
        {50000, -5000, 200, 44000},  {50000, 4000, -500, 52000},  {50000, -4000, -500, 48000},
        {50000, 4000, -1000, 50000}, {3000, -5000, 200, 1000},    {99000, 5000, 0, 100000},
        {50000, -7, 500, 49990},     // -10.5 truncated toward zero
        // The product leaves 32 bits: a wrapped one would come out negative.
        {50000, 2000000000, 1000, 100000}, {50000, -2000000000, 1000, 1000},
    };
    for (const auto& c : cases)
    {
        Country().SetNationalUnity(Fixed(c.unity));
        SetModifier(MODIFIER_NATIONAL_UNITY_EFFECT, c.effect);
        Country().ChangeNationalUnity(Fixed(c.delta));
        EXPECT_EQ(Country().GetNationalUnity(), Fixed(c.result)) << c.unity << " " << c.delta << " " << c.effect;
    }
}

// A thirtieth of the strategic-warfare totals and the national_unity
// modifier (at least -1.000) a day, divided by the root of the points past
// 50 when unity moves away from the middle beyond 49 or 51.
TEST_F(CountryUnityTest, TheDaysStepFollowsStrategicWarfareAndTheModifier)
{
    const COrvDate today("1940.6.1.0");
    const struct
    {
        int unity;
        int convoy;
        int modifier;
        int effect;
        int result;
    } cases[] = {
        {50000, -1500, 0, 0, 49950},  // w = -1638 raw, -49.99 thousandths rounded down
        {48000, -1500, 0, 0, 47950},  // the root of 2 is 1
        {30000, -1500, 0, 0, 29987},  // divided by the root of 20, 4
        {30000, 1500, 0, 0, 30049},   // towards the middle: undamped
        {60000, 0, 3000, 0, 60033},   // divided by the root of 10, 3
        {50500, 1500, 0, 0, 50549},   // within 49 and 51: undamped
        {50000, 0, -2000, 0, 49966},  // the modifier no lower than -1.000
        {50000, -1500, 0, -500, 49975}, // the change halved by the country's own effect
        {1000, -1500, -5000, 0, 1000},
        {50000, 0, 0, 0, 50000},
    };
    for (const auto& c : cases)
    {
        m_Country = std::make_unique<CCountry>("GER", 1);
        Country().SetNationalUnity(Fixed(c.unity));
        SetModifier(MODIFIER_NATIONAL_UNITY, c.modifier);
        SetModifier(MODIFIER_NATIONAL_UNITY_EFFECT, c.effect);
        if (c.convoy != 0)
            Country().GetStrategicWarfare().GetConvoyImpacts().Append(today, Fixed(c.convoy));
        Country().UpdateNationalUnityDaily(today);
        EXPECT_EQ(Country().GetNationalUnity(), Fixed(c.result)) << c.unity << " " << c.convoy << " " << c.modifier;
    }
}

// The step first drops the impacts older than a week and sums the rest: an
// old loss moves nothing, and the totals are the lists' again.
TEST_F(CountryUnityTest, TheDaysStepPrunesTheTalliesFirst)
{
    const COrvDate today("1940.6.8.0");
    CStrategicWarfare& warfare = Country().GetStrategicWarfare();
    warfare.GetBombingImpacts().Append(COrvDate::FromHours(today.GetHours() - 169), Fixed(-2000));
    warfare.GetAlliesImpacts().Append(COrvDate::FromHours(today.GetHours() - 168), Fixed(300));
    warfare.RecalculateTotals();
    Country().SetNationalUnity(Fixed(50000));
    Country().UpdateNationalUnityDaily(today);
    EXPECT_TRUE(warfare.GetBombingImpacts().GetImpacts().empty());
    EXPECT_EQ(warfare.GetBombingImpact(), Fixed(0));
    EXPECT_EQ(warfare.GetAlliesImpact(), Fixed(300));
    // A thirtieth of 0.300, rounded down twice on the way: 0.009.
    EXPECT_EQ(Country().GetNationalUnity(), Fixed(50009));

    // The null country takes no part.
    CCountry none("---", 0);
    none.GetStrategicWarfare().GetBombingImpacts().Append(COrvDate("1930.1.1"), Fixed(-2000));
    none.UpdateNationalUnityDaily(today);
    EXPECT_EQ(none.GetNationalUnity(), Fixed(0));
    EXPECT_EQ(none.GetStrategicWarfare().GetBombingImpacts().GetImpacts().size(), 1u);
}

TEST_F(CountryUnityTest, UnityTooltipShowsTheTotalsThatMoveIt)
{
    SetTexts({{"STW_CONV", "Convoys "},
              {"STW_ALLIES", "Allies "},
              {"STW_BOMB", "Bombing "},
              {"NO_CURR_EFFECTS_ON_NU", "Nothing"},
              {"STRMONTHLY_CHANGE", "Moved by:"},
              {"EFFECT_SIZE_MOD_NU", "Scaled by:"}});
    Country().SetNationalUnity(Fixed(62500));
    EXPECT_EQ(Country().GetNationalUnityText(), "\xA7Y" "62.500%\xA7W\nNothing");

    const COrvDate day("1940.6.1.0");
    Country().GetStrategicWarfare().GetConvoyImpacts().Append(day, Fixed(-500));
    Country().GetStrategicWarfare().GetBombingImpacts().Append(day, Fixed(1250));
    Country().GetStrategicWarfare().RecalculateTotals();
    EXPECT_EQ(Country().GetNationalUnityText(), "\xA7Y" "62.500%\xA7W\nMoved by:\n"
                                                "Convoys \xA7R-0.500\xA7W\nBombing \xA7G+1.250\xA7W\n");

    // The modifier's lines join the totals; the effect gets a block of its own.
    Country().GetStrategicWarfare().Reset();
    SetModifier(MODIFIER_NATIONAL_UNITY, 100);
    SetModifier(MODIFIER_NATIONAL_UNITY_EFFECT, -250);
    const std::string text = Country().GetNationalUnityText();
    EXPECT_TRUE(text.starts_with("\xA7Y" "62.500%\xA7W\nMoved by:\n")) << text;
    EXPECT_FALSE(Holds(text, "Nothing")) << text;
    EXPECT_TRUE(Holds(text, "\nScaled by:\n")) << text;
}

TEST_F(CountryUnityTest, DissentTooltipColoursTheDaysChange)
{
    SetTexts({{"DISSENTV_IRO", "Change $CHANGE$"}, {"DISSENTV_IRO2", "Modifiers: "}, {"DISSENTV_IRO3", "Effects: "}});
    const struct
    {
        std::int64_t shortfall;
        const char* text;
    } cases[] = {{0, "Change \xA7Y" "0.00\xA7W"},
                 {8192, "Change \xA7R" "0.25\xA7W"},
                 {-8192, "Change \xA7G-0.25\xA7W"},
                 {1, "Change \xA7R" "0.00\xA7W"}};
    for (const auto& c : cases)
    {
        SetShortfall(c.shortfall);
        EXPECT_EQ(Country().GetDissentText(), c.text) << c.shortfall;
    }

    // A dissent modifier adds its line; dissent itself adds what it does.
    SetShortfall(0);
    EXPECT_EQ(Country().GetDissentText(), "Change \xA7Y" "0.00\xA7W");
    LoadStaticModifiers(CStaticModifierDataBase::GetInstance(),
                        Reader("dissent = { dissent = 0.010 global_revolt_risk = 1 }"));
    Country().SetDissent(Fixed(2000));
    Country().UpdateModifiers();
    ASSERT_EQ(Country().GetCumulativeModifier().GetValue(MODIFIER_DISSENT), Fixed(20));
    SetShortfall(0);
    const std::string text = Country().GetDissentText();
    EXPECT_TRUE(text.starts_with("Change \xA7Y" "0.00\xA7W\nModifiers: ")) << text;
    EXPECT_TRUE(Holds(text, "\nEffects: ")) << text;
    Country().SetDissent(Fixed(0));
    EXPECT_FALSE(Holds(Country().GetDissentText(), "Effects: "));
}

// The sample world's texts fill every parameter the tooltips and the
// window hand them.
TEST_F(CountryUnityTest, SampleTextsTakeEveryParameter)
{
    SetTexts(GetHomeFrontTextRows());
    Country().SetDissent(Fixed(1000));
    SetModifier(MODIFIER_DISSENT, 10);
    SetModifier(MODIFIER_NATIONAL_UNITY_EFFECT, -100);
    const COrvDate day("1940.6.1.0");
    Country().GetStrategicWarfare().AddConvoyImpact(day, Fixed(-500));
    Country().GetStrategicWarfare().AddAlliesImpact(day, Fixed(700));
    Country().GetStrategicWarfare().AddBombingImpact(day, Fixed(-100));
    const CStrategicWarfare& warfare = Country().GetStrategicWarfare();
    for (const std::string& text : {Country().GetNationalUnityText(), Country().GetDissentText(),
                                    warfare.GetConvoyText(), warfare.GetAlliesText(), warfare.GetBombingText()})
    {
        EXPECT_FALSE(Holds(text, "$")) << text;
        EXPECT_FALSE(Holds(text, "STW_") || Holds(text, "POL_SW") || Holds(text, "DISSENTV") ||
                     Holds(text, "_NU"))
            << text;
    }
}
