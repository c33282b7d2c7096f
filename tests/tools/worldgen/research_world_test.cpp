// Research on generated worlds: the countries start with research queues
// from their history, spend their leadership on them every day, and the
// research slider's texts are all in the world's tables.

#include "area_world_fixture.h"

#include "country/distribution_setting.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <string>

namespace
{
class ResearchWorldTest : public OwnerAreaWorldTest
{
};

// Every country starts with a queue; a few days later most have made
// progress on a technology of it, and none logged an error.
TEST_P(ResearchWorldTest, CountriesResearchTheirQueuesEveryDay)
{
    for (int day = 0; day < 10; ++day)
        State().DailyUpdate();
    int landed = 0;
    int researching = 0;
    for (CCountry* country : Countries())
    {
        if (!country->Exists())
            continue;
        ++landed;
        EXPECT_FALSE(country->GetResearchQueue().empty()) << country->GetTag().ToString();
        for (const SResearchEntry& entry : country->GetResearchQueue())
            if (country->GetTechnologyStatus().GetProgress(*entry.m_Technology).GetRaw() > 0)
            {
                ++researching;
                break;
            }
    }
    EXPECT_GT(researching * 2, landed);
    EXPECT_EQ(Errors(), "");
}

// The ten sliders' names, need texts and tooltips find their texts.
TEST_P(ResearchWorldTest, SliderTextsAreInTheTables)
{
    ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    for (CCountry* country : Countries())
    {
        if (!country->Exists())
            continue;
        for (int slider = 0; slider < LEADERSHIP_SLIDER_COUNT; ++slider)
        {
            const CDistributionSetting& setting = country->GetLeadershipSlider(slider);
            EXPECT_FALSE(setting.GetName().empty()) << slider;
            for (const std::string& text : {setting.GetName(), setting.GetNeedText(), setting.GetTooltip(setting.GetShare())})
                for (const char* key : {"DISTRIBUTE", "SLIDER_NEED", "DCG_"})
                    EXPECT_EQ(text.find(key), std::string::npos) << text;
        }
        for (int slider = 0; slider < PRODUCTION_SLIDER_COUNT; ++slider)
        {
            const CDistributionSetting& setting = country->GetProductionSlider(slider);
            EXPECT_FALSE(setting.GetName().empty()) << slider;
            for (const std::string& text : {setting.GetName(), setting.GetNeedText(), setting.GetTooltip(setting.GetShare())})
                for (const char* key : {"DISTRIBUTE", "SLIDER_NEED", "DCG_", "FROM_TECHNOLOGY"})
                    EXPECT_EQ(text.find(key), std::string::npos) << text;
        }
        break;
    }
    CTextDatabase::SetInstance(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResearchWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
} // namespace
