// What the intelligence screen's spies report of the target on a generated
// world: the figures blurred by the spies' strength and hidden below one
// spy, the party chart, the constructions found month by month, the
// cabinet, the research and the tooltips; and the estimates drawn from the
// screen's own generator, never the game's.

#include "espionage_view_fixture.h"

#include "commands/console_switch_cheats.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "gui/instant_text_box.h"
#include "gui/pie_chart.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "maths/mersenne_twister.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "screens/espionage/espionage_figures.h"
#include "screens/espionage/foreign_minister_item.h"
#include "screens/espionage/intel_estimates.h"
#include "screens/espionage/spy_mission_entry.h"
#include "screens/espionage/spy_production_entry.h"
#include "screens/minister_look.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/construction.h"
#include "persistence/id_registry.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// Names of the target panel's text boxes that the tests read together through Figures(). The
// industrial capacity box is left out because it hides as "?/?/?" and is checked on its own, while
// the boxes named here read exactly "?" when the spies are too few.
constexpr const char* SPIED_FIGURES[] = {"energy_number",    "metal_number",    "raremat_number",        "oil_number",
                                   "fuel_number",      "supplies_number", "money_number",          "dissent_number",
                                   "national_unity_number", "diplomacy_number", "manpower_number",
                                   "leadership_number", "espionage_number"};

// Drives the intelligence screen against one foreign country: a test sets the spies' level and the
// country's real values, calls a Show method or Update, then reads the widgets' texts back and
// compares them with the model. The world, the defines and the date are shared state, so a test
// that changes the target puts the old values back at its end, while the date and the added
// constructions are undone in TearDown. Estimates depend on the game's month, so a redraw brings
// new ones only after NextMonth has moved the date.
class EspionageIntelTest : public EspionageViewTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp only leaves that function, so the check that follows
        // is needed to keep the rest from using a world that was not made.
        EspionageViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The date is kept before the tests move it, since NextMonth pushes the shared game state
        // forward.
        m_SavedDate = State().GetDate();
        OpenView();
        m_View->SelectTarget(Target().GetTag());
    }
    void TearDown() override
    {
        // The cheat switch is turned off here as well as in the tests, because a failed ASSERT
        // leaves a test early and would otherwise carry exact figures into the next one.
        SetSuperiorEspionage(false);
        // The constructions are taken out of the target before the base tears down, while the
        // pointers and the country are still valid.
        for (CConstruction* construction : m_Added)
            Target().RemoveConstruction(*construction);
        m_Added.clear();
        State().SetDate(m_SavedDate);
        EspionageViewTest::TearDown();
    }

    // The first of the other countries. Each helper asks for it anew, so they agree on the target
    // only while the order of Others() stays the same.
    static CCountry& Target() { return *Others().front(); }
    // The player's spies in the target and the target's counter-intelligence.
    static void SetSpies(int level, int counterIntelligence = 0)
    {
        // Levels are raw thousandths: 1000 is one spy and 999 is just short of one. The
        // counter-intelligence is written on each call too, so leaving out the second argument
        // sets it back to zero.
        PresenceIn(Target()).SetLevel(CFixedPoint::FromRaw(level));
        Target().GetCumulativeModifier().SetValue(MODIFIER_COUNTER_INTELLIGENCE,
                                                  CFixedPoint::FromRaw(counterIntelligence));
    }
    // Writes a raw thousandth straight into the shared defines, where 500 means 0.5. The value
    // stays after the call, so each step of a test sets the one it relies on.
    static void SetDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    CWindow& Info() const { return *m_View->GetTargetInfo(); }
    std::string TextOf(const char* name) const
    {
        // A missing box gives a marker text with its name instead of a null access, so a renamed
        // element shows up as a readable mismatch.
        const CInstantTextBox* box = Info().FindInstantTextBox(name);
        return box != nullptr ? box->GetShownText() : "<missing " + std::string(name) + ">";
    }
    std::vector<std::string> Figures() const
    {
        // The texts are copied in the array's order, so a result can be kept and compared with one
        // taken after a later redraw.
        std::vector<std::string> texts;
        for (const char* name : SPIED_FIGURES)
            texts.push_back(TextOf(name));
        return texts;
    }
    CListBox& List(const char* name) const { return *Info().FindListBox(name); }
    std::vector<std::string> Labels(const char* list) const
    {
        // Keeps the rows' order from top to bottom, which the research test needs to check the
        // sorting.
        std::vector<std::string> labels;
        for (CStandardlistboxItem* row : List(list).GetOptions())
            labels.push_back(row->GetWindow()->FindInstantTextBox("label")->GetShownText());
        return labels;
    }
    CConstruction& AddConvoy(int size, int progress = 0)
    {
        // The convoy has to be complete, with size, duration, progress and country, before it is
        // handed over. A duration of 10000 is 10.000, so a progress of the same raw value means it
        // is finished.
        auto convoy = std::make_unique<CConvoyConstruction>(false);
        convoy->SetSize(size);
        convoy->SetDuration(CFixedPoint::FromRaw(10000));
        convoy->SetProgress(CFixedPoint::FromRaw(progress));
        convoy->SetCountry(Target().GetTag());
        // The production rows hold only a construction's id, and the test resolves that id back to
        // the object, so the convoy needs a registered id of its own.
        convoy->RegisterId(CIdRegistry::GetInstance().ReserveIds(1));
        // Ownership passes to the target here. The reference that comes back is what the tests and
        // TearDown use, as the unique pointer is empty from now on.
        CConstruction& added = Target().AddConstruction(std::move(convoy));
        m_Added.push_back(&added);
        return added;
    }
    std::set<std::uint32_t> ListedConstructions() const
    {
        // A set, because the tests compare which constructions were found and not their order. The
        // cast to a reference throws if a row of another kind gets into the list, which fails the
        // test.
        std::set<std::uint32_t> ids;
        for (CStandardlistboxItem* row : List(CEspionageView::PRODUCTION_LIST).GetOptions())
            ids.insert(dynamic_cast<CSpyProductionEntry&>(*row).GetConstructionId().GetId());
        return ids;
    }
    static void NextMonth()
    {
        // Steps day by day until the month changes, so it lands on the first day of the next
        // month: from the 15th of January, 17 steps lead to the 1st of February. The months are
        // compared for being different, not greater, so December to January works too.
        const COrvDate today = State().GetDate();
        COrvDate date = today;
        while (date.GetMonthOfYear() == today.GetMonthOfYear())
            date.AddDays(1);
        State().SetDate(date);
    }
    static std::string Render(const CLocalisedText& text) { return text.Format(GetCurrentTextFormat()); }

    COrvDate m_SavedDate;
    // Plain pointers to constructions that the target owns, kept only so that TearDown can remove
    // them.
    std::vector<CConstruction*> m_Added;
};
} // namespace

// The seed's month, the spread of the spies' strength, the stocks shown in
// thousands and the two linear steps of the monthly roll, pinned.
TEST(EspionageIntelEstimates, TheSpreadsStocksAndRollsArePinned)
{
    // The pairs follow 1.1 less the relative level, held between 0.1 and 1.0: 0.5 gives 0.6, while
    // 1.5 stays at 0.1 and -2.0 at 1.0. Even the best spies therefore leave some blur.
    const struct
    {
        float m_Relative;
        float m_Spread;
    } spreads[] = {{1.5f, 0.1f}, {1.0f, 0.1f}, {0.5f, 0.6f}, {0.1f, 1.0f}, {-2.0f, 1.0f}};
    for (const auto& c : spreads)
        EXPECT_NEAR(espionage::SpreadOf(c.m_Relative), c.m_Spread, 1e-6) << c.m_Relative;

    // Every stock is formatted with a spread of zero, so the seed has no influence and only the
    // rounding and the shortening are tested.
    espionage::CIntelSource source(7);
    // Stocks are raw thousandths and are cut, not rounded: 1500 is 1.5 and shows "1". The short
    // form begins just above 99999 units, so 99999000 shows "99999" and one raw unit more shows
    // "99K".
    const struct
    {
        std::int64_t m_Stock;
        const char* m_Shown;
    } stocks[] = {{123456789, "123K"}, {99999000, "99999"}, {99999001, "99K"}, {0, "0"}, {1500, "1"}};
    for (const auto& c : stocks)
        EXPECT_EQ(espionage::FormatResourceEstimate(source, c.m_Stock, 0.0f), c.m_Shown) << c.m_Stock;

    // The threshold is a percentage, the product of two thousandths: 500 and 600 are 0.5 times
    // 0.6, which gives 30. A negative factor must stay below zero and not wrap round to a large
    // chance.
    EXPECT_EQ(espionage::GetDetectionThreshold(1000, 1000), 100);
    EXPECT_EQ(espionage::GetDetectionThreshold(500, 600), 30);
    EXPECT_EQ(espionage::GetDetectionThreshold(1000, 0), 0);
    EXPECT_LT(espionage::GetDetectionThreshold(1000, -50), 0);
    // The roll depends only on the construction's identity and the month's seed, which keeps a
    // find stable through the month. The largest identity with seed 1 rolls 22, just as 0 with 0
    // does, as a 32-bit sum that wraps to zero would.
    const struct
    {
        std::uint32_t m_Identity;
        std::int32_t m_Seed;
        int m_Roll;
    } rolls[] = {{0, 0, 22}, {1, 0, 47}, {7, 3, 29}, {12345, 11, 80}, {0xFFFFFFFFu, 1, 22},
                 {4000000000u, 300000000, 24}, {100, -5, 80}};
    for (const auto& c : rolls)
    {
        // The roll must be strictly below the threshold: identity 0 with seed 0 rolls 22, so it is
        // missed at 22 and found at 23. Checking both sides pins the exact roll.
        EXPECT_FALSE(espionage::IsConstructionFound(c.m_Identity, c.m_Seed, c.m_Roll)) << c.m_Identity;
        EXPECT_TRUE(espionage::IsConstructionFound(c.m_Identity, c.m_Seed, c.m_Roll + 1)) << c.m_Identity;
    }
    EXPECT_FALSE(espionage::IsConstructionFound(0, 0, -3));

    // At full spread the lowest draw takes 49 points off, so a finished project reads 51. The
    // highest draw would pass 100 and is held at 99, and an unstarted project stays between 0 and
    // 48. The extra raw unit after 37/100 makes up for what the integer division cuts off, so the
    // percentage does not drop to 36.
    const struct
    {
        std::int64_t m_Progress;
        float m_Draw;
        float m_Spread;
        int m_Percent;
    } research[] = {{CFixedPoint64::ONE, 0.0f, 1.0f, 51}, {CFixedPoint64::ONE, 0.99f, 1.0f, 99},
                    {0, 0.0f, 1.0f, 0},                   {0, 0.99f, 1.0f, 48},
                    {CFixedPoint64::ONE * 37 / 100 + 1, 0.9f, 0.0f, 37},
                    {CFixedPoint64::ONE / 2, 0.0f, 0.5f, 26}};
    for (const auto& c : research)
        EXPECT_EQ(espionage::EstimateResearchPercent(c.m_Progress, c.m_Draw, c.m_Spread), c.m_Percent)
            << c.m_Progress << " " << c.m_Draw;
}

// Estimates keep within their spread: at 0.1 a value of 50 points stays
// within 5 points, at 1.0 within 50 and within 0 and 100.
TEST(EspionageIntelEstimates, EstimatesKeepWithinTheirSpread)
{
    // One source serves all 500 rounds, so each round continues its sequence and meets new draws,
    // while the fixed seed keeps the run repeatable.
    espionage::CIntelSource source(3);
    for (int draw = 0; draw < 500; ++draw)
    {
        // The blur is half the spread times the whole range, not a share of the value: 0.1 of
        // 100000 is 10000, so 5000 to each side.
        EXPECT_LE(std::abs(source.EstimateWithin(0.1f, 50000, 0, 100000) - 50000), 5000);
        // With 90000 at full spread the blur reaches from 40000 to 140000, so the upper limit of
        // 100000 has to cut in. The next check does the same for the lower limit, with a value of
        // only 100.
        const std::int64_t wide = source.EstimateWithin(1.0f, 90000, 0, 100000);
        EXPECT_TRUE(wide >= 40000 && wide <= 100000) << wide;
        EXPECT_GE(source.EstimateAtLeast(1.0f, 100, 0, 100000), 0);
        EXPECT_EQ(source.EstimateWithin(0.0f, 42000, 0, 100000), 42000);
    }
}

TEST(EspionageIntelEstimates, OnlyAPlainNameIsAPortrait)
{
    // The picture name comes from data and becomes part of a file path, so separators, a leading
    // dot, a double dot, a control character and an empty name all give an empty path.
    const struct
    {
        const char* m_Picture;
        const char* m_Path;
    } cases[] = {{"otto_brandt", "gfx/pictures/portraits/otto_brandt.tga"},
                 {"../x", ""},
                 {"a/b", ""},
                 {"a\\b", ""},
                 {".hidden", ""},
                 {"x..y", ""},
                 {"bell\x07", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetMinisterPortraitPath(c.m_Picture), c.m_Path) << c.m_Picture;
}

// The figures for the spies' strength: hidden below one spy but for the
// header and the chart; exact with superior espionage; within the spread's
// points otherwise; the spy count coloured by the relative level.
TEST_P(EspionageIntelTest, TheFiguresFollowTheSpiesStrength)
{
    CCountry& target = Target();
    // A unity of 50.0 lies in the middle of 0 to 100, so even the widest blur of 50 points is not
    // cut at one end.
    target.SetNationalUnity(CFixedPoint::FromRaw(50000));
    const std::string counterTitle = CSpyPresence::GetMissionTitle(SPYMISSION_COUNTER_ESPIONAGE) + ": ";

    // One raw unit short of a single spy, the highest level at which the figures must still be
    // hidden.
    SetSpies(999);
    m_View->ShowTargetFigures();
    for (const std::string& text : Figures())
        EXPECT_EQ(text, "?");
    EXPECT_EQ(TextOf("counter_intel"), counterTitle + "?");
    EXPECT_EQ(TextOf("ic_number"), "?/?/?");
    EXPECT_EQ(TextOf("label_nation"), target.GetTag().GetName());

    // The level is still 999 here, so these checks also show that superior espionage overrides the
    // one-spy limit.
    SetSuperiorEspionage(true);
    m_View->ShowTargetFigures();
    EXPECT_EQ(TextOf("national_unity_number"), "50.0");
    EXPECT_EQ(TextOf("dissent_number"), ThousandthsToString(target.GetDissent().GetRaw(), 2));
    EXPECT_EQ(TextOf("manpower_number"), ThousandthsToString(target.GetManpower().GetRaw(), 0));
    EXPECT_EQ(TextOf("leadership_number"), FixedToStringTrimmed(target.GetTotalLeadership().GetRaw()));
    EXPECT_EQ(TextOf("espionage_number"), std::to_string(target.GetSpies().GetRaw() / 1000));
    // With a spread of zero the source's seed does not matter, so this gives the text of the exact
    // stock to compare with.
    espionage::CIntelSource exact(0);
    EXPECT_EQ(TextOf("money_number"), espionage::FormatResourceEstimate(exact, target.GetPool().Get(2).GetRaw(), 0));
    EXPECT_EQ(TextOf("ic_number").find('?'), std::string::npos);
    SetSuperiorEspionage(false);

    // Without counter-intelligence a level of 10000 gives the narrowest spread, 0.1 or 5 points
    // each way, and 1000 gives the widest, 1.0 or 50 points.
    const struct
    {
        int m_Level;
        double m_Points;
    } spreads[] = {{10000, 5.0}, {1000, 50.0}};
    for (const auto& c : spreads)
    {
        SetSpies(c.m_Level);
        for (int month = 0; month < 12; ++month)
        {
            m_View->ShowTargetFigures();
            const double unity = std::stod(TextOf("national_unity_number"));
            EXPECT_LE(std::abs(unity - 50.0), c.m_Points + 1e-9) << c.m_Level;
            EXPECT_TRUE(unity >= 0.0 && unity <= 100.0);
            // Redraws within a month repeat the same estimate, so the month has to move on for the
            // twelve rounds to test different draws.
            NextMonth();
        }
    }

    // Each pair stands on both sides of a limit: yellow begins at 3000 and green at 6000, with the
    // limit itself belonging to the better colour.
    const struct
    {
        int m_Level;
        const char* m_Colour;
    } colours[] = {{2990, espionage::RED}, {3000, espionage::YELLOW}, {5990, espionage::YELLOW},
                   {6000, espionage::GREEN}};
    for (const auto& c : colours)
    {
        SetSpies(c.m_Level);
        // The spy count is checked after selecting the target anew, unlike the blurred figures,
        // which ShowTargetFigures rewrites. The colour is the first two characters of the text.
        m_View->SelectTarget(target.GetTag());
        EXPECT_EQ(TextOf("value_active_spies").substr(0, 2), c.m_Colour) << c.m_Level;
    }
}

// Two redraws in a month agree, the next month's differ; the game's
// generator is neither drawn nor moved by a hundred redraws; parties that
// hold exactly 1.000 leave the chart empty.
TEST_P(EspionageIntelTest, TheEstimatesComeFromTheScreensOwnMonthlySource)
{
    // One spy is the least that shows figures and gives the widest blur, which makes it all but
    // certain that some figure differs in the next month.
    SetSpies(1000);
    m_View->ShowTargetFigures();
    const std::vector<std::string> first = Figures();
    m_View->ShowTargetFigures();
    EXPECT_EQ(Figures(), first);
    NextMonth();
    m_View->ShowTargetFigures();
    EXPECT_NE(Figures(), first);

    // A copy, not a reference, since the generator's state has to be compared with what it was
    // before the redraws.
    const CMersenneTwister before = GetGlobalRandomGenerator();
    const std::int32_t count = GetRandomCount();
    for (int redraw = 0; redraw < 100; ++redraw)
    {
        m_View->ShowTargetFigures();
        m_View->FillProductionList();
    }
    EXPECT_EQ(GetGlobalRandomGenerator().GetState(), before.GetState());
    EXPECT_EQ(GetGlobalRandomGenerator().GetIndex(), before.GetIndex());
    EXPECT_EQ(GetRandomCount(), count);

    CIdeologyData& popularity = Target().AccessIdeologyPopularity();
    // The popularity is edited in place through the reference above, so this copy is what the last
    // line of the test writes back.
    const CIdeologyData saved = popularity;
    // The second ideology gets 1.000 and the rest zero, which puts the total exactly on the limit
    // that still counts as no support. One raw unit more, set below, fills the chart.
    for (int index = 0; index < popularity.GetCount(); ++index)
        popularity.SetValueAt(index, CFixedPoint::FromRaw(index == 1 ? 1000 : 0), CIdeologyData::KIND_EVENTS);
    m_View->ShowTargetFigures();
    const auto* chart =
        dynamic_cast<CPieChart*>(Info().FindIcon(CEspionageView::POPULARITY_CHART)->GetDrawingObject());
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->GetEntries().empty());
    popularity.SetValueAt(1, CFixedPoint::FromRaw(1001), CIdeologyData::KIND_EVENTS);
    m_View->ShowTargetFigures();
    // The chart leaves out one entry of the ideology database and keeps those with no support. The
    // only ideology with support takes the whole 100 and comes first.
    EXPECT_EQ(chart->GetEntries().size(), CIdeologyDataBase::GetInstance().GetIdeologies().size() - 1);
    EXPECT_EQ(chart->GetEntries().front().m_Value, 100);
    popularity = saved;
}

// Nothing is found without a relative level; everything at a chance of
// 1.000 and the highest level; a found construction keeps its row for the
// month, its progress and series followed, and is rolled again next month.
TEST_P(EspionageIntelTest, TheProductionListShowsWhatTheSpiesFoundThisMonth)
{
    std::vector<CConstruction*> added;
    // Six convoys of size 1 and six of size 4, so that rows with and without a series text both
    // occur.
    for (int n = 0; n < 12; ++n)
        added.push_back(&AddConvoy(n % 2 == 0 ? 1 : 4));
    SetSpies(0);
    m_View->ShowProductionSection();
    EXPECT_TRUE(ListedConstructions().empty());

    // A base chance of 1.000 with the highest level gives a threshold of 100, above the rolls
    // pinned earlier, so the list must hold every construction of the target, not only the added
    // ones.
    SetDefine(ECountryDefine::SPY_BASE_PRODUCTION_DETECTION_CHANCE, 1000);
    SetSpies(10000);
    m_View->ShowProductionSection();
    EXPECT_EQ(ListedConstructions().size(), Target().GetConstructions().size());
    EXPECT_EQ(TextOf("units_label"), GetLocalisedText("SPY_PRODUCTION_LABEL"));

    SetDefine(ECountryDefine::SPY_BASE_PRODUCTION_DETECTION_CHANCE, 500);
    // Repeats the choice from the target's constructions with a threshold of 50, which is 0.5 at
    // full strength. It is a lambda because the seed follows the date, so it has to be worked out
    // again after NextMonth.
    const auto expected = [&] {
        std::set<std::uint32_t> ids;
        for (const std::unique_ptr<CConstruction>& construction : Target().GetConstructions())
            if (espionage::IsConstructionFound(construction->GetId().GetId(),
                                               espionage::GetIntelSeed(PlayerTag()), 50))
                ids.insert(construction->GetId().GetId());
        return ids;
    };
    m_View->ShowProductionSection();
    const std::set<std::uint32_t> thisMonth = ListedConstructions();
    EXPECT_EQ(thisMonth, expected());
    // An update within the month must keep the found rows. The one after NextMonth must roll again
    // without the section being opened anew.
    m_View->Update();
    EXPECT_EQ(ListedConstructions(), thisMonth);
    NextMonth();
    m_View->Update();
    EXPECT_EQ(ListedConstructions(), expected());

    // Back to certain detection, so that rows of both sizes are listed for the checks of their
    // contents.
    SetDefine(ECountryDefine::SPY_BASE_PRODUCTION_DETECTION_CHANCE, 1000);
    m_View->ShowProductionSection();
    for (CStandardlistboxItem* option : List(CEspionageView::PRODUCTION_LIST).GetOptions())
    {
        auto& row = dynamic_cast<CSpyProductionEntry&>(*option);
        CConstruction* construction = CRef<CConstruction>::Resolve(row.GetConstructionId());
        ASSERT_NE(construction, nullptr);
        CIcon* progress = row.GetWindow()->FindIcon(CSpyProductionEntry::PROGRESS);
        // The icon's parameter counts from 1, so it is the percentage plus one: 1 for nothing done
        // and 101 for finished.
        EXPECT_EQ(progress->GetObjectParameter(), 1);
        // The series text counts the units after the current one, so a size of 4 reads "+3" and a
        // single unit shows nothing.
        EXPECT_EQ(row.GetWindow()->FindInstantTextBox(CSpyProductionEntry::SERIES)->GetShownText(),
                  construction->GetSize() == 4 ? "+3" : "");
        construction->SetProgress(construction->GetDuration());
        // The update comes inside the loop over the rows, which works only because rows are
        // refreshed in place during a month. Rebuilding the list here would leave the row and the
        // loop's iterator dangling.
        m_View->Update();
        EXPECT_EQ(progress->GetObjectParameter(), 101);
    }
}

// The cabinet fills the first column with the first half of the positions;
// a vacant one reads "???" twice with no colour and no tooltip; a picture
// name outside the portraits' folder keeps the empty frame. A new month
// while the cabinet is shown renews the cabinet.
TEST_P(EspionageIntelTest, TheMinistersSectionShowsTheCabinet)
{
    const int count = CGovernmentPositionDataBase::GetInstance().GetCount();
    // Position 0 is not part of the cabinet, so three entries are the least that give each column
    // one minister.
    ASSERT_GE(count, 3);
    CCountry& target = Target();
    CMinister& vacated = target.GetMinister(1);
    target.SetMinister(1, CNullMinister::GetInstance());
    CMinister stranger;
    const CMinister& sample = target.GetMinister(2);
    // The made-up minister borrows the ideology of a real one where there is one, so that the
    // legend's tooltip has a proper name to show.
    const std::string ideology = sample.IsValid() ? sample.GetIdeology().GetKey() : "";
    // The picture name "../x" is one that GetMinisterPortraitPath turns into an empty path, so the
    // row must show no portrait although the minister is valid.
    stranger.Read(*script_test::MakeTextReader("name = \"Stranger\" picture = \"../x\" ideology = " +
                                               (ideology.empty() ? std::string("none") : ideology)));
    CMinister& held = target.GetMinister(count - 1);
    target.SetMinister(count - 1, stranger);

    m_View->ShowMinistersSection();
    // Position 0 is left out before halving: with 11 entries the half is 5, so positions 1 to 5 go
    // left and 6 to 10 right. With an odd number the second column takes the extra one.
    const int half = (count - 1) / 2;
    const auto positions = [this](const char* list) {
        std::vector<int> shown;
        for (CStandardlistboxItem* row : List(list).GetOptions())
            shown.push_back(dynamic_cast<CForeignMinisterItem&>(*row).GetPositionIndex());
        return shown;
    };
    std::vector<int> first;
    std::vector<int> second;
    for (int position = 1; position < count; ++position)
        (position <= half ? first : second).push_back(position);
    EXPECT_EQ(positions(CEspionageView::MINISTER_LISTS[0]), first);
    EXPECT_EQ(positions(CEspionageView::MINISTER_LISTS[1]), second);
    EXPECT_TRUE(List(CEspionageView::PRODUCTION_LIST).GetOptions().empty());
    EXPECT_EQ(TextOf("units_label"), target.GetGovernmentName());

    // Position 1 was vacated above and is the first row of the first column, while the last row of
    // the second column is the position given to the stranger.
    auto& vacant = dynamic_cast<CForeignMinisterItem&>(*List(CEspionageView::MINISTER_LISTS[0]).GetOptions().front());
    CWindow& row = *vacant.GetWindow();
    EXPECT_EQ(row.FindInstantTextBox(CForeignMinisterItem::NAME)->GetShownText(), CForeignMinisterItem::UNKNOWN);
    EXPECT_EQ(row.FindInstantTextBox(CForeignMinisterItem::PERSONALITY)->GetShownText(),
              CForeignMinisterItem::UNKNOWN);
    EXPECT_FALSE(row.FindIcon(CForeignMinisterItem::LEGEND_COLOUR)->IsVisible());
    EXPECT_TRUE(vacant.GetShownPortrait().empty());
    EXPECT_TRUE(m_View->GetTooltip(row.FindInstantTextBox(CForeignMinisterItem::NAME)).m_Texts[0].empty());
    auto& foreign = dynamic_cast<CForeignMinisterItem&>(*List(CEspionageView::MINISTER_LISTS[1]).GetOptions().back());
    EXPECT_EQ(foreign.GetWindow()->FindInstantTextBox(CForeignMinisterItem::NAME)->GetShownText(), "Stranger");
    EXPECT_TRUE(foreign.GetShownPortrait().empty());
    const CWindow& strangerRow = *foreign.GetWindow();
    EXPECT_EQ(m_View->GetTooltip(strangerRow.FindIcon(CForeignMinisterItem::LEGEND_COLOUR)).m_Texts[0],
              stranger.GetIdeology().GetQualifiedName(target.GetTag().ToString()));
    const CGovernmentPosition& last =
        CGovernmentPositionDataBase::GetInstance().GetGovernmentPositionByIndex(count - 1);
    EXPECT_EQ(m_View->GetTooltip(strangerRow.FindInstantTextBox(CForeignMinisterItem::NAME)).m_Texts[0],
              stranger.GetPersonality(last).GetDescription());

    // The new month must rebuild the section that is open. Falling back to the production list
    // would empty the columns and change the button's state.
    NextMonth();
    m_View->Update();
    EXPECT_TRUE(m_View->IsShowingMinisters());
    EXPECT_EQ(positions(CEspionageView::MINISTER_LISTS[0]), first);
    EXPECT_TRUE(List(CEspionageView::PRODUCTION_LIST).GetOptions().empty());
    EXPECT_EQ(Info().FindWindow(CEspionageView::SECTIONS)->FindIcon("button_viewministers")->GetObjectParameter(), 2);

    m_View->ShowProductionSection();
    EXPECT_FALSE(m_View->IsShowingMinisters());
    EXPECT_TRUE(List(CEspionageView::MINISTER_LISTS[0]).GetOptions().empty());
    // The old ministers go back before the test ends, as the stranger is a local object and the
    // country lives on.
    target.SetMinister(1, vacated);
    target.SetMinister(count - 1, held);
}

// Nothing of the research without a shown fraction; with all of it the
// slots' worth of current research and five categories each way (every
// category when there are fewer); exact without noise; with noise the
// strongest never rise and the weakest never fall down their lists.
TEST_P(EspionageIntelTest, TheResearchListsGrowWithTheShownFraction)
{
    CCountry& target = Target();
    // A copy, because the queue itself is emptied and refilled below.
    const std::vector<SResearchEntry> savedQueue = target.GetResearchQueue();
    const auto emptyQueue = [&target] {
        // Takes the front entry afresh each time, since a removal changes the queue and would
        // upset an iterator held across it.
        while (!target.GetResearchQueue().empty())
            target.RemoveFromResearchQueue(*target.GetResearchQueue().front().m_Technology);
    };
    emptyQueue();
    int queued = 0;
    for (int index = 0; index < GetTechnologies().GetTechnologyCount() && queued < 12; ++index)
        if (const CTechnology* technology = GetTechnologies().GetTechnology(index);
            technology != nullptr && technology->IsValid())
        {
            target.AddToResearchQueue(*technology);
            // Just over 37 percent, so the exact display cuts to 37. With twelve projects queued
            // at most, the number of slots can be what limits the list.
            target.GetTechnologyStatus().SetProgress(*technology,
                                                     CFixedPoint64::FromRaw(CFixedPoint64::ONE * 37 / 100 + 1));
            ++queued;
        }
    ASSERT_GT(queued, 0);

    SetSpies(0);
    m_View->ShowTargetFigures();
    for (const char* list : CEspionageView::RESEARCH_LISTS)
        EXPECT_TRUE(List(list).GetOptions().empty()) << list;

    int categories = 0;
    for (const CTechnologyCategory* category : GetTechnologies().GetCategories())
        if (category != nullptr && category->IsValid())
        {
            // Abilities run from 1 to 7 and start again, so the strongest is 7 as soon as there
            // are seven categories, and the weakest is always 1.
            target.SetAbility(category->GetIndex(), CFixedPoint::FromRaw(1000 * (1 + categories % 7)));
            ++categories;
        }
    // Four leadership and all of it on research: four slots or more.
    constexpr int RESEARCH_SLIDER = 3;
    CDistributionSetting& research = target.GetLeadershipSlider(RESEARCH_SLIDER);
    const CFixedPoint64 savedShare = research.GetShare();
    const CFixedPoint savedGlobal = target.GetCumulativeModifier().GetValue(MODIFIER_GLOBAL_LEADERSHIP);
    research.SetShare(CFixedPoint64(1));
    target.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_LEADERSHIP, CFixedPoint::FromRaw(4000));
    // The slots follow from the leadership, so it is worked out again once both the share and the
    // modifier are set, and once more after they are put back.
    target.RecalculateLeadership();
    SetSpies(10000);
    SetSuperiorEspionage(true);
    m_View->ShowTargetFigures();
    // The list is limited by the research slots or by the queue, whichever is smaller.
    const std::size_t slots = std::min<std::size_t>(static_cast<std::size_t>(target.GetAllowedResearchSlots()),
                                                    target.GetResearchQueue().size());
    const std::vector<std::string> current = Labels(CEspionageView::RESEARCH_LISTS[0]);
    EXPECT_EQ(current.size(), slots);
    EXPECT_GE(slots, 4u);
    for (const std::string& label : current)
        EXPECT_NE(label.find(" (37%)"), std::string::npos) << label;
    const std::size_t shown = std::min(categories, 5);
    ASSERT_EQ(Labels(CEspionageView::RESEARCH_LISTS[1]).size(), shown);
    ASSERT_EQ(Labels(CEspionageView::RESEARCH_LISTS[2]).size(), shown);
    // With ten categories the best ability is 7 and the label must contain "(7)"; with only four
    // it is "(4)".
    const std::string strongest = "(" + FixedToStringTrimmed(std::min(categories, 7) * 1000) + ")";
    EXPECT_NE(Labels(CEspionageView::RESEARCH_LISTS[1]).front().find(strongest), std::string::npos);
    EXPECT_NE(Labels(CEspionageView::RESEARCH_LISTS[2]).front().find("(1)"), std::string::npos);

    // The blur returns at its narrowest, as the spies are still at 10000. From here only the order
    // of the shown values can be checked, not the values themselves.
    SetSuperiorEspionage(false);
    const auto valueOf = [](const std::string& label) {
        // Searches for the last bracket, since a category's name may hold one of its own. The
        // number's parsing stops at the closing bracket.
        return std::stod(label.substr(label.rfind('(') + 1));
    };
    for (int month = 0; month < 6; ++month)
    {
        m_View->ShowTargetFigures();
        const std::vector<std::string> top = Labels(CEspionageView::RESEARCH_LISTS[1]);
        const std::vector<std::string> weak = Labels(CEspionageView::RESEARCH_LISTS[2]);
        // The place also indexes the weak list, which relies on both lists having the same length,
        // as checked above.
        for (std::size_t place = 1; place < top.size(); ++place)
        {
            EXPECT_LE(valueOf(top[place]), valueOf(top[place - 1]));
            EXPECT_GE(valueOf(weak[place]), valueOf(weak[place - 1]));
        }
        NextMonth();
    }
    research.SetShare(savedShare);
    target.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_LEADERSHIP, savedGlobal);
    target.RecalculateLeadership();
    emptyQueue();
    // Entries marked as removed or without a technology are skipped, so the queue gets back only
    // its live projects, in their old order.
    for (const SResearchEntry& entry : savedQueue)
        if (!entry.m_Removed && entry.m_Technology != nullptr)
            target.AddToResearchQueue(*entry.m_Technology);
}

// A figure that reads "?" says so; a figure the panel lacks and the chart
// between its slices explain nothing; a mission row at home explains the
// mission as the target's row does.
TEST_P(EspionageIntelTest, TheTooltipsExplainWhatTheElementsShow)
{
    // Half a spy keeps the figures hidden, so the tooltips must carry the same "?" that the boxes
    // show.
    SetSpies(500);
    m_View->SelectTarget(Target().GetTag());
    CLocalisedText estimate("ESP_ESTIMATE_RES");
    estimate.SetParameter("NUM", "?");
    estimate.SetParameter("ITEM", GetGoodsName(4));
    const STooltip metal = m_View->GetTooltip(Info().FindInstantTextBox("metal_number"));
    EXPECT_EQ(metal.m_Texts[0], Render(estimate));
    EXPECT_EQ(metal.m_Texts[1], GetLocalisedText("ESP_ESTIMATE_RES_DELAY"));
    CLocalisedText unity("ESP_ESTIMATE_RES");
    unity.SetParameter("NUM", "?");
    unity.SetParameter("ITEM", GetLocalisedText("ESP_NATIONAL_UNITY"));
    EXPECT_EQ(m_View->GetTooltip(Info().FindInstantTextBox("national_unity_number")).m_Texts[0], Render(unity));

    // A panel that lacks the figures: a mission row's window.
    const CWindow* bare = List(CEspionageView::TARGET_MISSIONS).GetOptions().front()->GetWindow();
    for (const char* figure : {"ic_number", "metal_number"})
    {
        // A known figure without a box gives a tooltip with empty texts, while a name that is no
        // estimate gives no value at all, as the check on label_nation shows. Callers can thus
        // tell the two cases apart.
        const std::optional<STooltip> missing = CEspionageView::GetEstimateTooltip(bare, figure);
        ASSERT_TRUE(missing.has_value()) << figure;
        EXPECT_TRUE(missing->m_Texts[0].empty() && missing->m_Texts[1].empty()) << figure;
    }
    EXPECT_FALSE(CEspionageView::GetEstimateTooltip(&Info(), "label_nation").has_value());

    auto* chart = dynamic_cast<CPieChart*>(Info().FindIcon(CEspionageView::POPULARITY_CHART)->GetDrawingObject());
    ASSERT_NE(chart, nullptr);
    // A single slice of 10 leaves most of the chart uncovered, which gives the case of a point
    // that belongs to no slice.
    chart->SetEntries({{10, CColor()}});
    EXPECT_TRUE(m_View->GetTooltip(Info().FindIcon(CEspionageView::POPULARITY_CHART)).m_Texts[0].empty());

    const auto missionTooltip = [this](const char* info, const char* list) {
        // One side is made a std::string so that the characters are compared; two plain pointers
        // would compare addresses.
        CWindow* window = std::string(info) == CEspionageView::OWN_INFO ? m_View->GetOwnInfo() : &Info();
        for (CStandardlistboxItem* row : window->FindListBox(list)->GetOptions())
            if (dynamic_cast<CSpyMissionEntry&>(*row).GetMission() == SPYMISSION_COUNTER_ESPIONAGE)
                return m_View->GetTooltip(row->GetWindow()->FindInstantTextBox(CSpyMissionEntry::TITLE)).m_Texts[0];
        // Reached when the list has no counter-espionage row, so the comparison fails with a
        // readable text instead of an empty one.
        return std::string("<no row>");
    };
    EXPECT_EQ(missionTooltip(CEspionageView::OWN_INFO, CEspionageView::OWN_MISSIONS),
              CSpyPresence::GetMissionDescription(SPYMISSION_COUNTER_ESPIONAGE));
    EXPECT_EQ(missionTooltip(CEspionageView::TARGET_INFO, CEspionageView::TARGET_MISSIONS),
              CSpyPresence::GetMissionDescription(SPYMISSION_COUNTER_ESPIONAGE));
}

// The TEST_P cases run only through this line, once for each listed world size, which is the
// default one alone. The plain TEST cases above need no world and run without it.
INSTANTIATE_TEST_SUITE_P(Worlds, EspionageIntelTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
