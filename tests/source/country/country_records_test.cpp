// The small records a country holds: its alignment and its distribution settings.

#include "country/alignment.h"
#include "country/distribution_setting.h"

#include "institutions/ideology.h"
#include "source/institutions/institutions_fixture.h"
#include "support/fixed_raw.h"

namespace
{
using CountryRecordsTest = CInstitutionsTest;

// A setting that does no daily work and counts in m_Changes how often the base class runs its
// change hook. The counter is public so that a test can read it between two calls to SetShare.
class CCountingSetting : public CDistributionSetting
{
public:
    CCountingSetting() : CDistributionSetting(nullptr) {}
    CFixedPoint64 ApplyDaily(CFixedPoint64, bool) override { return CFixedPoint64(); }
    std::string GetName() const override { return std::string(); }
    int m_Changes = 0;

private:
    void OnShareChanged() override { ++m_Changes; }
};
} // namespace

TEST_F(CountryRecordsTest, AlignmentSavesItsPositionAndResets)
{
    // Built before the ideologies are loaded, so it has no pulls. It is kept for the Reset below,
    // which must bring its pull count from 0 up to the groups loaded by then.
    CAlignment none;
    EXPECT_EQ(none.GetLastPullCount(), 0);

    CIdeologyDataBase::GetInstance().Load(
        Reader("fascism = { position = { x = 0.5 y = 0.1 } radical_right = { } }\n"
               "democracy = { position = { x = 0.1 y = 0.9 } moderate_left = { } }\n"));
    const int groups = static_cast<int>(CIdeologyDataBase::GetInstance().GetGroups().size());
    CAlignment alignment;
    EXPECT_EQ(alignment.GetLastPullCount(), groups);
    EXPECT_EQ(alignment.GetLastDrift(groups), Fixed(0));
    EXPECT_EQ(Write(alignment, CStream::TYPE_TEXT).find("position="), 0u);
    alignment.SetPosition(Fixed(-12345), Fixed(678));
    ExpectObjectRoundTrip(alignment, [] { return std::make_unique<CAlignment>(); });

    // A second object starts without the position, so a negative x of raw -12345 can reach it only
    // through the binary stream.
    CAlignment read;
    Read(read, Write(alignment, CStream::TYPE_BINARY), CStream::TYPE_BINARY);
    EXPECT_EQ(read.GetX(), Fixed(-12345));
    EXPECT_EQ(read.GetY(), Fixed(678));

    none.Reset();
    EXPECT_EQ(none.GetLastPullCount(), groups);
    read.Reset();
    EXPECT_EQ(read.GetX(), Fixed(0));
    EXPECT_EQ(read.GetY(), Fixed(0));
}

TEST_F(CountryRecordsTest, AlignmentReportsOtherKeysAndKeepsABadPosition)
{
    CAlignment alignment;
    alignment.SetPosition(Fixed(1000), Fixed(2000));
    // The position lacks its y. The x of 1 must not be taken alone: both old coordinates stay, and
    // the whole text leaves exactly one error line.
    Read(alignment, "drift = 3 position = { x = 1 }", CStream::TYPE_TEXT);
    EXPECT_EQ(alignment.GetX(), Fixed(1000));
    EXPECT_EQ(alignment.GetY(), Fixed(2000));
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(CountryRecordsTest, SettingRunsItsChangeOnlyForANewShare)
{
    CCountingSetting setting;
    EXPECT_EQ(setting.GetShare(), CFixedPoint64(1));
    EXPECT_EQ(setting.GetFactor(), CFixedPoint64(1));
    setting.SetShare(CFixedPoint64(1));
    EXPECT_EQ(setting.m_Changes, 0);
    // The same raw share is set twice, and only the first call differs from the stored value, so
    // the count goes from 0 to 1.
    setting.SetShare(CFixedPoint64::FromRaw(5461));
    setting.SetShare(CFixedPoint64::FromRaw(5461));
    EXPECT_EQ(setting.m_Changes, 1);
    EXPECT_EQ(setting.GetShare().GetRaw(), 5461);
    // Shares are not normalised.
    setting.SetShare(CFixedPoint64(3));
    // A share of 3, above the starting 1, is kept as given and counts as the second change.
    EXPECT_EQ(setting.GetShare(), CFixedPoint64(3));
    EXPECT_EQ(setting.m_Changes, 2);
}
