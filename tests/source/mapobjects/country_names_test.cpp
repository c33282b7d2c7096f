// Country names on the map: the territory reached from the capital, the
// baseline and its limits, sizing and spacing, bending, the regression sums
// and the drawing of the labels.

#include "orv_graphics_fixture.h"

#include "graphics/bitmap_font.h"
#include "map/adjacency.h"
#include "map/country_label_marks.h"
#include "mapobjects/country_names.h"
#include "valkenrathlib/graphics/font_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace graphics_test;

namespace
{
// A bitmap of provinces drawn as rows of characters: a digit is the province
// of that id ('0' is none), '~' is the sea province 9. Every land province
// belongs to the owner given; country 1 has the name and the capital given.
class CDrawnMap : public CCountryLabelSource
{
public:
    CDrawnMap(std::vector<std::string> rows, std::string name, int capital, CBitmapFont* font)
        : m_Rows(std::move(rows)), m_Name(std::move(name)), m_Capital(capital), m_Font(font)
    {
        // One scan finds the boxes and the borders. The rows must not be empty, since the width is
        // taken from the first one.
        for (int y = 0; y < GetHeight(); ++y)
            for (int x = 0; x < GetWidth(); ++x)
            {
                const int id = GetProvinceAt(x, y);
                if (id == 0)
                    continue;
                // A province's box starts as the one pixel where it is first met and is widened by
                // each later pixel. The four numbers are left, top, right and bottom, all
                // inclusive.
                auto [box, made] = m_Boxes.try_emplace(id, std::array<int, 4>{x, y, x, y});
                box->second = {std::min(box->second[0], x), std::min(box->second[1], y),
                               std::max(box->second[2], x), std::max(box->second[3], y)};
                // Looking right and down is enough, because each border found is entered for both
                // provinces. Sea provinces are linked too, so whoever walks the links has to ask
                // IsLand to stay on land.
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}})
                {
                    const int other = GetProvinceAt(x + dx, y + dy);
                    if (other != 0 && other != id)
                    {
                        m_Links[id].insert(other);
                        m_Links[other].insert(id);
                    }
                }
            }
        // The sets are turned into lists only after the scan, so a neighbour appears once however
        // long the common border is.
        for (const auto& [id, links] : m_Links)
            for (const int other : links)
            {
                SAdjacency adjacency;
                adjacency.m_Neighbour = other;
                m_Adjacencies[id].push_back(adjacency);
            }
    }

    int GetWidth() const override { return static_cast<int>(m_Rows.front().size()); }
    int GetHeight() const override { return static_cast<int>(m_Rows.size()); }
    int GetProvinceAt(int x, int y) const override
    {
        // The scan looks one pixel past the right and lower edge, so a position outside the
        // drawing has to count as no province.
        if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
            return 0;
        const char c = m_Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        return c == '~' ? 9 : c - '0';
    }
    int GetProvinceCount() const override { return 10; }
    bool GetBox(int province, int& left, int& top, int& width, int& height) const override
    {
        const auto found = m_Boxes.find(province);
        // A province that is not drawn has no box, and the four outputs are left as they were. For
        // one that is, the inclusive edges make the width right - left + 1, so a single pixel is 1
        // wide.
        if (found == m_Boxes.end())
            return false;
        left = found->second[0];
        top = found->second[1];
        width = found->second[2] - left + 1;
        height = found->second[3] - top + 1;
        return true;
    }
    bool IsLand(int province) const override { return province > 0 && province != 9; }
    const std::vector<SAdjacency>* GetAdjacencies(int province) const override
    {
        const auto found = m_Adjacencies.find(province);
        // Null means no neighbours, as on a map made by Block. The pointer leads into this object
        // and lasts as long as it does.
        return found != m_Adjacencies.end() ? &found->second : nullptr;
    }
    int GetOwner(int province) const override
    {
        const auto found = m_Owners.find(province);
        // An entry in m_Owners wins. Without one, land belongs to country 1 and everything else to
        // 0, so tests can change owners after the map is built.
        return found != m_Owners.end() ? found->second : (IsLand(province) ? 1 : 0);
    }
    int GetCountryCount() const override { return 3; }
    bool HasLabel(int country) const override { return country == 1 || country == 2; }
    int GetCapital(int country) const override { return country == 1 ? m_Capital : 0; }
    std::string GetName(int country) const override
    {
        // Counts the requests for a name, which is how a test sees from outside that a label was
        // built again.
        ++m_Builds;
        return country == 1 ? m_Name : "OTHER";
    }
    int GetFactionNumber(int) const override { return 0; }
    CBitmapFont* GetFont(int) const override { return m_Font; }

    std::map<int, int> m_Owners;
    mutable int m_Builds = 0;

private:
    std::vector<std::string> m_Rows;
    std::string m_Name;
    int m_Capital;
    // Not owned: the font belongs to the test fixture and must outlive this source.
    CBitmapFont* m_Font;
    std::map<int, std::array<int, 4>> m_Boxes;
    std::map<int, std::set<int>> m_Links;
    std::map<int, std::vector<SAdjacency>> m_Adjacencies;
};

// A rectangle of province 1.
std::vector<std::string> Block(int width, int height, char c = '1')
{
    return std::vector<std::string>(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), c));
}

class CountryNamesTest : public ::testing::Test
{
protected:
    // The country names are one shared object that keeps the source, and the source points to this
    // fixture's font. It is dropped here, before the fixture's members are destroyed.
    void TearDown() override { CCountryNames::Get().SetSource(nullptr); }

    // The label of country 1 laid out on the drawn map.
    const SCountryLabel& Build(std::vector<std::string> rows, const std::string& name, int capital = 1)
    {
        auto source = std::make_unique<CDrawnMap>(std::move(rows), name, capital, m_Font.get());
        // The shared object takes over the source in SetSource; this plain pointer stays usable
        // until the next source is set.
        m_Source = source.get();
        CCountryNames& names = CCountryNames::Get();
        names.SetSource(std::move(source));
        names.BuildCountryName(1);
        // The reference leads into the shared list of labels, so a later build of country 1 shows
        // through it.
        return names.GetLabels()[1];
    }

    // The centres of the letters, in map coordinates.
    static std::vector<SVector2> LetterCentres(const SCountryLabel& label)
    {
        std::vector<SVector2> centres;
        // A letter is 6 vertices of 5 floats, 30 in all. Offsets 0 and 25 are the x of the first
        // and the last vertex, 2 and 27 their map y. These two are opposite corners, so their mean
        // is the centre, relative to the label's own position.
        for (std::size_t at = 0; at + 30 <= label.m_Vertices.size(); at += 30)
            centres.push_back({label.m_X + (label.m_Vertices[at] + label.m_Vertices[at + 25]) / 2,
                               label.m_Y + (label.m_Vertices[at + 2] + label.m_Vertices[at + 27]) / 2});
        return centres;
    }

    static void ExpectFinite(const SCountryLabel& label)
    {
        EXPECT_TRUE(std::isfinite(label.m_X) && std::isfinite(label.m_Y));
        for (const float value : label.m_Vertices)
            ASSERT_TRUE(std::isfinite(value));
    }

    std::unique_ptr<CBitmapFont> m_Font = MakeFont();
    CDrawnMap* m_Source = nullptr;
};
} // namespace

TEST_F(CountryNamesTest, AnIslandCapitalLabelsOnlyTheIsland)
{
    // The island 1 on the left, the sea, then the larger mainland 2 and 3 of
    // the same country.
    std::vector<std::string> rows;
    // The mainland is 130 columns wide and the island 80, so a label that went to the largest area
    // would fail the test. All three land provinces belong to country 1.
    for (int y = 0; y < 20; ++y)
        rows.push_back(std::string(80, '1') + std::string(10, '~') + std::string(70, '2') + std::string(60, '3'));
    const SCountryLabel& label = Build(rows, "Isle");
    ASSERT_FALSE(label.m_Vertices.empty());
    EXPECT_EQ(CCountryNames::Get().GetReached()[1], 1);
    EXPECT_EQ(CCountryNames::Get().GetReached()[2], 0);
    for (const SVector2& centre : LetterCentres(label))
        EXPECT_LT(centre.x, 80.0f) << "a letter off the island";
}

TEST_F(CountryNamesTest, TenCharactersNeedSixtyPixelsOfBaseline)
{
    const struct
    {
        int m_Width;
        bool m_Labelled;
    } cases[] = {{62, true}, {60, false}, {200, true}};
    // Every second column is sampled, so a block of 62 has a baseline from 0 to 60, which is just
    // the 10 * 6 pixels needed. A block of 60 ends at 58 and gets no label.
    for (const auto& c : cases)
    {
        const SCountryLabel& label = Build(Block(c.m_Width, 8), "Abcdefghij");
        EXPECT_EQ(!label.m_Vertices.empty(), c.m_Labelled) << c.m_Width;
    }
}

TEST_F(CountryNamesTest, ALongThinCountryGetsSmallWidelySpacedLetters)
{
    const SCountryLabel& label = Build(Block(400, 6), "Longland");
    // Eight letters of 6 vertices with 5 floats each. At every second pixel both ways the block
    // gives 200 * 3 = 600 samples, which makes the size below about 3.17.
    ASSERT_EQ(label.m_Vertices.size(), 8u * 6 * 5);
    // The size is the sample count's limit: 600 samples over 398 pixels.
    EXPECT_NEAR(label.m_Size, 600.0f / 398 * 40 / 19, 1e-3);
    const std::vector<SVector2> centres = LetterCentres(label);
    // About 11.1 pixels would separate the first and last centre if the letters stood close
    // together, so the name has to span more than about 44.
    const float unspaced = 70.0f * 0.05f * label.m_Size;
    EXPECT_GT(centres.back().x - centres.front().x, 4.0f * unspaced) << "blanks between the letters";
}

TEST_F(CountryNamesTest, ABaselineAlongARowIsNotBent)
{
    const SCountryLabel& label = Build(Block(100, 20), "Flatland");
    ASSERT_FALSE(label.m_Vertices.empty());
    const std::vector<SVector2> centres = LetterCentres(label);
    for (const SVector2& centre : centres)
        EXPECT_FLOAT_EQ(centre.y, centres.front().y);
    // The baseline runs from column 0 to 98, so first and last centre must add up to 98 when the
    // name is centred.
    EXPECT_NEAR(centres.front().x + centres.back().x, 98.0f, 1.0f) << "centred on the baseline";
}

TEST_F(CountryNamesTest, ASlantedCountryBendsItsLettersAndShortNamesStayFinite)
{
    // A band that falls one row every two columns, in the land of country 2.
    std::vector<std::string> rows;
    for (int y = 0; y < 60; ++y)
    {
        std::string row(160, '2');
        for (int x = 0; x < 160; ++x)
            if (std::abs(x / 2 - y) < 8)
                row[static_cast<std::size_t>(x)] = '1';
        rows.push_back(row);
    }
    // A single letter has no gap over which to spread the spare length, and a blank takes up room
    // without vertices, so both could bring a division by zero or a wrong count.
    for (const char* name : {"Slantania", "X", "A B"})
    {
        const SCountryLabel& label = Build(rows, name);
        // The source exists only after Build, whose first label still covers the whole map because
        // province 2 counts as country 1's land by default. Giving it to country 2 and building
        // again confines the label to the band.
        m_Source->m_Owners[2] = 2;
        CCountryNames::Get().BuildCountryName(1);
        ASSERT_FALSE(label.m_Vertices.empty()) << name;
        ExpectFinite(label);
        // The blank writes nothing: two letters for "A B".
        EXPECT_EQ(label.m_Vertices.size() % 30, 0u);
    }
    // The loop ended with another name, so the long one is laid out once more.
    const SCountryLabel& label = Build(rows, "Slantania");
    m_Source->m_Owners[2] = 2;
    CCountryNames::Get().BuildCountryName(1);
    const std::vector<SVector2> centres = LetterCentres(label);
    EXPECT_GT(centres.back().y - centres.front().y, 10.0f) << "the letters follow the band down";
}

TEST_F(CountryNamesTest, NoLabelForTheRebelsACountryWithoutLandOrACapitalOffTheMap)
{
    // Capital 7 is not drawn and so has no box to start from. Country 0 is refused because
    // HasLabel is false for it.
    const SCountryLabel& none = Build(Block(100, 20), "Nowhere", 7);
    EXPECT_TRUE(none.m_Vertices.empty());
    CCountryNames::Get().BuildCountryName(0);
    EXPECT_EQ(CCountryNames::Get().GetLabels()[0].m_Geometry, nullptr);
}

TEST_F(CountryNamesTest, MarkedCountriesAreBuiltAgainAtTheNextDraw)
{
    Build(Block(100, 20), "Marked");
    CCountryNames& names = CCountryNames::Get();
    names.Draw(0.0f, 0.0f);
    // The count is taken after the first Draw, so labels still waiting to be built do not disturb
    // the comparison.
    const int builds = m_Source->m_Builds;
    names.Draw(0.0f, 0.0f);
    EXPECT_EQ(m_Source->m_Builds, builds) << "nothing is rebuilt per frame";
    MarkCountryLabel(1);
    names.Draw(0.0f, 0.0f);
    EXPECT_EQ(m_Source->m_Builds, builds + 1);
}

TEST(CountryNameSums, TheRegressionHoldsOnTheLargestMaps)
{
    // Four million samples on y = x / 2 + 100 far from the origin: the products
    // of the sums pass 64 bits.
    SLabelSamples samples;
    for (int i = 0; i < 2000000; ++i)
    {
        // x sweeps from 20000 to 39999 a hundred times. The squares add up to about 3.7e15, and
        // multiplied by the four million samples that is about 1.5e22, beyond the 9.2e18 of a
        // signed 64-bit number.
        const int x = 20000 + i % 20000;
        samples.Add(x, x / 2 + 100);
        samples.Add(x + 1, (x + 1) / 2 + 100);
    }
    SVector2 a0, a1, b0, b1;
    samples.GetLines(a0, a1, b0, b1);
    EXPECT_NEAR(a0.x, 20000.0f, 0.5f);
    EXPECT_NEAR(a0.y, 10100.0f, 1.0f);
    EXPECT_NEAR(a1.y, a1.x / 2 + 100, 1.0f);
    // The second line gives x from y. Halving an odd x loses half a pixel in y, which is a whole
    // one in x, hence the wider tolerance.
    EXPECT_NEAR(b1.x, (b1.y - 100) * 2, 3.0f);
}

TEST(CountryNameSums, OneRowOrOneColumnGivesStraightLines)
{
    SLabelSamples row;
    SLabelSamples column;
    SLabelSamples point;
    for (int i = 0; i < 10; ++i)
    {
        row.Add(10 + 2 * i, 5);
        column.Add(7, 3 + 2 * i);
    }
    point.Add(4, 4);
    // The row has no spread in y, the column none in x and the point none in either, so a slope
    // worked out by plain division would be infinite or NaN.
    for (const SLabelSamples* samples : {&row, &column, &point})
    {
        SVector2 a0, a1, b0, b1;
        samples->GetLines(a0, a1, b0, b1);
        for (const SVector2& p : {a0, a1, b0, b1})
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    SVector2 a0, a1, b0, b1;
    row.GetLines(a0, a1, b0, b1);
    // The line that gives x from y has no slope here, yet it must still reach from end to end of
    // the row: y stays 5 and the last x is 10 + 2 * 9 = 28.
    EXPECT_FLOAT_EQ(b0.y, 5.0f);
    EXPECT_FLOAT_EQ(b1.x, 28.0f);
    column.GetLines(a0, a1, b0, b1);
    EXPECT_FLOAT_EQ(a0.x, 7.0f);
    EXPECT_FLOAT_EQ(a1.y, 21.0f);
}

TEST(CountryNameText, LinesRasteriseFromTheSmallerEndAndNamesUpperCaseAsWindowsDoes)
{
    std::vector<SIntPoint> points;
    // The ends are passed in reverse, but the points must start at (0, 0). There is one point per
    // step along the longer axis, so 5 steps give 6 points.
    RasteriseLine(5, 2, 0, 0, points);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points.front(), (SIntPoint{0, 0}));
    EXPECT_EQ(points.back(), (SIntPoint{5, 2}));
    points.clear();
    // A line of a million steps is cut off at the limit, which bounds the memory a bad coordinate
    // can cost.
    RasteriseLine(0, 0, 0, 1000000, points);
    EXPECT_EQ(points.size(), static_cast<std::size_t>(CCountryNames::MAX_LINE_STEPS));

    EXPECT_EQ(UpperCaseWindows1252("france"), "FRANCE");
    // Most accented letters lie 0x20 above their capitals, but 9A, 9C and 9E lie 0x10 above and FF
    // goes to 9F. DF, F7 and B5 have no capital in this code page or are no letters, and stay.
    EXPECT_EQ(UpperCaseWindows1252("\xE9ire \x9A\x9C\x9E\xFF \xDF\xF7\xB5"), "\xC9IRE \x8A\x8C\x8E\x9F \xDF\xF7\xB5");
}
