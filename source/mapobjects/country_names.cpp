// Country names on the map: sampling the territory, the baseline, the layout,
// the bending of the letters and the drawing.

#include "mapobjects/country_names.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "graphics/bitmap_font.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/country_label_marks.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

// The source over the game.

int CCountryLabelSource::GetWidth() const
{
    // Without a map the size reads as 0, and Belongs then rejects each point it is asked about, so
    // no baseline survives the clipping.
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetWidth() : 0;
}

int CCountryLabelSource::GetHeight() const
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetHeight() : 0;
}

int CCountryLabelSource::GetProvinceAt(int x, int y) const
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvinceAtPixel(x, y) : 0;
}

int CCountryLabelSource::GetProvinceCount() const
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetMaxProvinces() : 0;
}

// On false the four outputs keep the caller's values; SampleTerritory skips such a province.
bool CCountryLabelSource::GetBox(int province, int& left, int& top, int& width, int& height) const
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* record = map != nullptr ? map->GetProvinceTemplate(province) : nullptr;
    if (record == nullptr)
        return false;
    left = record->GetLeft();
    top = record->GetTop();
    width = record->GetWidth();
    height = record->GetHeight();
    return true;
}

bool CCountryLabelSource::IsLand(int province) const
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* record = map != nullptr ? map->GetProvinceTemplate(province) : nullptr;
    return record != nullptr && record->IsLand();
}

// Hands out the address of the record's own list, not a copy, so the pointer is good no longer
// than that record.
const std::vector<SAdjacency>* CCountryLabelSource::GetAdjacencies(int province) const
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* record = map != nullptr ? map->GetProvinceTemplate(province) : nullptr;
    return record != nullptr ? &record->GetAdjacencies() : nullptr;
}

// 0 means that nobody owns the province, or that it does not exist. ClipToCountry relies on this
// to treat such land as free to cross.
int CCountryLabelSource::GetOwner(int province) const
{
    const CProvince* game = CCurrentGameState::Get().GetProvince(province);
    return game != nullptr ? game->GetOwner().GetIndex() : 0;
}

int CCountryLabelSource::GetCountryCount() const { return CCountryDataBase::GetInstance().GetCountryCount(); }

bool CCountryLabelSource::HasLabel(int country) const
{
    const CCountry* found = CCurrentGameState::Get().GetCountry(country);
    return country > 0 && found != nullptr && found->GetTag().ToString() != "REB" &&
           found->GetNumberOfOwnedProvinces() > 0;
}

// 0 stands for no capital. FloodFromCapital then reaches nothing and the country gets no samples.
int CCountryLabelSource::GetCapital(int country) const
{
    const CCountry* found = CCurrentGameState::Get().GetCountry(country);
    const CProvince* capital = found != nullptr ? found->GetCapitalLocation() : nullptr;
    return capital != nullptr ? capital->GetProvinceID() : 0;
}

std::string CCountryLabelSource::GetName(int country) const
{
    const CCountry* found = CCurrentGameState::Get().GetCountry(country);
    return found != nullptr ? found->GetName() : std::string();
}

// Numbers count from 1 in the order of BuildFactionList, with 0 for a country outside any faction.
// The third faction in the list gives 3, which GetFont uses directly as an index.
int CCountryLabelSource::GetFactionNumber(int country) const
{
    const CCountry* found = CCurrentGameState::Get().GetCountry(country);
    if (found == nullptr || !found->GetFaction().IsValid())
        return 0;
    const std::vector<CFaction*> factions = CIdeologyDataBase::GetInstance().BuildFactionList();
    // The match is by address, so the faction the country refers to must be the same object the
    // list points at.
    const auto at = std::find(factions.begin(), factions.end(), &found->GetFaction());
    return at != factions.end() ? static_cast<int>(at - factions.begin()) + 1 : 0;
}

// Entry 0 is both the font of countries without a faction and the fallback for a number past the
// table or an empty entry. The result is null when the table is empty or that first entry is
// itself null.
CBitmapFont* CCountryLabelSource::GetFont(int factionNumber) const
{
    if (factionNumber >= 0 && static_cast<std::size_t>(factionNumber) < m_Fonts.size() &&
        m_Fonts[static_cast<std::size_t>(factionNumber)] != nullptr)
        return m_Fonts[static_cast<std::size_t>(factionNumber)];
    return m_Fonts.empty() ? nullptr : m_Fonts.front();
}

// Samples and lines.

void SLabelSamples::Add(int x, int y)
{
    // The first sample seeds the bounds; starting from fixed values such as 0 would stretch the
    // box to a place the territory never touches.
    if (n == 0)
    {
        minX = maxX = x;
        minY = maxY = y;
    }
    ++n;
    sumX += x;
    sumY += y;
    // One factor is widened before multiplying, so the product is not formed in int, where large
    // coordinates could overflow.
    sumXY += static_cast<__int128>(x) * y;
    sumXX += static_cast<__int128>(x) * x;
    sumYY += static_cast<__int128>(y) * y;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

// Fits two least-squares lines through the samples: a gives y from x across minX to maxX, b gives
// x from y across minY to maxY. The second copes with tall shapes the first fits badly. Needs n
// above 0, since it divides by the count.
void SLabelSamples::GetLines(SVector2& a0, SVector2& a1, SVector2& b0, SVector2& b1) const
{
    const double count = static_cast<double>(n);
    const double meanX = static_cast<double>(sumX) / count;
    const double meanY = static_cast<double>(sumY) / count;
    // These three are n squared times the usual covariance and variances; the factor cancels in
    // the slopes. Samples (0,0), (2,0), (4,2) give 12, 24 and 8, so the slopes are 0.5 and 1.5,
    // line a runs from (0,-0.33) to (4,1.67) and line b from (1,0) to (4,2).
    const __int128 covariance = n * sumXY - sumX * sumY;
    const __int128 spreadX = n * sumXX - sumX * sumX;
    const __int128 spreadY = n * sumYY - sumY * sumY;
    const auto point = [](double x, double y) { return SVector2{static_cast<float>(x), static_cast<float>(y)}; };
    // A spread of 0 means that the samples share one column, where y cannot be a function of x;
    // the line is then that column itself. The test on spreadY does the same for a single row.
    if (spreadX != 0)
    {
        const double b1Slope = static_cast<double>(covariance) / static_cast<double>(spreadX);
        a0 = point(minX, meanY + b1Slope * (minX - meanX));
        a1 = point(maxX, meanY + b1Slope * (maxX - meanX));
    }
    else
    {
        a0 = point(meanX, minY);
        a1 = point(meanX, maxY);
    }
    if (spreadY != 0)
    {
        const double b2Slope = static_cast<double>(covariance) / static_cast<double>(spreadY);
        b0 = point(meanX + b2Slope * (minY - meanY), minY);
        b1 = point(meanX + b2Slope * (maxY - meanY), maxY);
    }
    else
    {
        b0 = point(minX, meanY);
        b1 = point(maxX, meanY);
    }
}

// Appends the pixels of a line, one per step along its longer axis. They come in rising order of
// that axis, not necessarily from the first end to the second, so callers that need a direction
// must sort the ends themselves.
void RasteriseLine(int x0, int y0, int x1, int y1, std::vector<SIntPoint>& points)
{
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    if (steep)
    {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    const std::int64_t dy = std::abs(static_cast<std::int64_t>(y1) - y0);
    const int step = y0 < y1 ? 1 : -1;
    std::int64_t error = 0;
    int y = y0;
    int steps = 0;
    // The wide counter cannot wrap when x1 is the largest int, and the step cap bounds the work
    // for ends far outside the map, cutting the line short at its high end. For (0,0) to (4,2) the
    // points are (0,0), (1,1), (2,1), (3,2), (4,2).
    for (std::int64_t x = x0; x <= x1 && steps < CCountryNames::MAX_LINE_STEPS; ++x, ++steps)
    {
        points.push_back(steep ? SIntPoint{y, static_cast<int>(x)} : SIntPoint{static_cast<int>(x), y});
        error += dy;
        if (2 * error >= dx)
        {
            y += step;
            error -= dx;
        }
    }
}

// Changes letters byte by byte and never the length, so positions in the result still match those
// in the name.
std::string UpperCaseWindows1252(std::string text)
{
    for (char& c : text)
    {
        // Plain char may be signed, in which case the accented letters would be negative and miss
        // the range tests below.
        const auto byte = static_cast<unsigned char>(c);
        // 0xF7 is the division sign, not a letter; subtracting 0x20 would turn it into the
        // multiplication sign.
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 0x20);
        else if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
            c = static_cast<char>(byte - 0x10);
        else if (byte == 0xFF)
            c = static_cast<char>(0x9F);
    }
    return text;
}

// The label list.

CCountryNames& CCountryNames::Get()
{
    static CCountryNames names;
    return names;
}

void DrawCountryNames(float offsetX, float offsetZ) { CCountryNames::Get().Draw(offsetX, offsetZ); }

// A null source brings back the one that reads the game. Clearing the list makes the next
// EnsureLabels size it by the new source, with each label due for building.
void CCountryNames::SetSource(std::unique_ptr<CCountryLabelSource> source)
{
    m_Source = source != nullptr ? std::move(source) : std::make_unique<CCountryLabelSource>();
    m_Labels.clear();
}

void CCountryNames::EnsureLabels()
{
    // New labels start dirty, so that a started or loaded game shows every
    // name at its first frame.
    const int count = m_Source->GetCountryCount();
    // The size is set while the list is empty and then kept, so a later change in the number of
    // countries is not followed until SetSource clears it. The marks come after this because
    // MarkDirty ignores a country beyond the list.
    if (m_Labels.empty() && count > 0)
        m_Labels.resize(static_cast<std::size_t>(count));
    for (const int country : TakeCountryLabelMarks())
        MarkDirty(country);
}

void CCountryNames::MarkDirty(int country)
{
    if (country >= 0 && static_cast<std::size_t>(country) < m_Labels.size())
        m_Labels[static_cast<std::size_t>(country)].m_Dirty = 1;
}

void CCountryNames::MarkAllDirty()
{
    for (SCountryLabel& label : m_Labels)
        label.m_Dirty = 1;
}

// Leaves the label with no geometry, which Draw takes as nothing to show. The buffer is released
// before its owner is dropped.
void CCountryNames::FreeGeometry(SCountryLabel& label)
{
    if (label.m_Geometry != nullptr)
        label.m_Geometry->Release();
    label.m_Geometry.reset();
    label.m_Vertices.clear();
}

// Breadth-first walk over neighbouring land of the same owner, leaving its result in m_Reached,
// which SampleTerritory and ClipToCountry read. Land cut off from the capital by sea or by other
// countries stays unreached and does not pull the name towards it.
void CCountryNames::FloodFromCapital(int country)
{
    const int provinces = std::max(m_Source->GetProvinceCount(), 0);
    // Cleared before the capital is tested, so a country without one ends with nothing reached and
    // not with the previous country's territory.
    m_Reached.assign(static_cast<std::size_t>(provinces), 0);
    const int capital = m_Source->GetCapital(country);
    if (capital <= 0 || capital >= provinces)
        return;
    std::deque<int> queue{capital};
    while (!queue.empty())
    {
        const int id = queue.front();
        queue.pop_front();
        // A province can be queued by several neighbours before its turn comes, so later copies
        // are dropped here.
        if (m_Reached[static_cast<std::size_t>(id)] != 0)
            continue;
        m_Reached[static_cast<std::size_t>(id)] = 1;
        const std::vector<SAdjacency>* adjacencies = m_Source->GetAdjacencies(id);
        if (adjacencies == nullptr)
            continue;
        for (const SAdjacency& adjacency : *adjacencies)
        {
            const int next = adjacency.m_Neighbour;
            // The range test must come first, as it protects the index into m_Reached. The capital
            // itself enters the queue without the land and owner tests made here.
            if (next > 0 && next < provinces && m_Reached[static_cast<std::size_t>(next)] == 0 &&
                m_Source->IsLand(next) && m_Source->GetOwner(next) == country)
                queue.push_back(next);
        }
    }
}

// Works on the territory left in m_Reached, so FloodFromCapital has to run for the same country
// first.
SLabelSamples CCountryNames::SampleTerritory(int) const
{
    SLabelSamples samples;
    for (std::size_t id = 0; id < m_Reached.size(); ++id)
    {
        if (m_Reached[id] == 0)
            continue;
        int left = 0, top = 0, width = 0, height = 0;
        if (!m_Source->GetBox(static_cast<int>(id), left, top, width, height))
            continue;
        // Taking every second pixel both ways makes one sample stand for about four pixels;
        // BuildCountryName's size limit depends on that density. A box 5 wide starting at 10 is
        // read at x = 10, 12 and 14.
        for (int y = top; y < top + height; y += 2)
            for (int x = left; x < left + width; x += 2)
            {
                const int at = m_Source->GetProvinceAt(x, y);
                // Pixels of other land provinces in the box are left out, but sea inside it
                // counts, so bays and straits add weight to the fit. Sea shared by overlapping
                // boxes is counted once for each box.
                if (at == static_cast<int>(id) || !m_Source->IsLand(at))
                    samples.Add(x, y);
            }
    }
    return samples;
}

// The strict test used for the ends of a line: inside the bitmap and on reached land of the
// country. Unowned land and sea, which may lie within a line, cannot end one.
bool CCountryNames::Belongs(const SIntPoint& point, int country) const
{
    if (point.x < 0 || point.y < 0 || point.x >= m_Source->GetWidth() || point.y >= m_Source->GetHeight())
        return false;
    const int id = m_Source->GetProvinceAt(point.x, point.y);
    return id > 0 && static_cast<std::size_t>(id) < m_Reached.size() && m_Reached[static_cast<std::size_t>(id)] != 0 &&
           m_Source->IsLand(id) && m_Source->GetOwner(id) == country;
}

// From the end, everything after the last point that belongs goes; from the
// start, everything before the first; a list with a point outside the bitmap
// becomes empty; then only the longest run of good points stays (the first of
// equally long ones), where a good point is the country's reached land,
// unowned land, or sea when sea counts.
void CCountryNames::ClipToCountry(std::vector<SIntPoint>& points, int country, bool seaCounts) const
{
    // base() points just past the match found from the back, so the matching point itself stays.
    // With no match it equals begin() and the list is emptied.
    const auto last = std::find_if(points.rbegin(), points.rend(), [&](const SIntPoint& p) { return Belongs(p, country); });
    points.erase(last.base(), points.end());
    const auto first = std::find_if(points.begin(), points.end(), [&](const SIntPoint& p) { return Belongs(p, country); });
    points.erase(points.begin(), first);
    const int width = m_Source->GetWidth();
    const int height = m_Source->GetHeight();
    // The test below reads the bitmap without checking the range, so points outside must be gone
    // before it runs.
    if (std::any_of(points.begin(), points.end(),
                    [&](const SIntPoint& p) { return p.x < 0 || p.y < 0 || p.x >= width || p.y >= height; }))
    {
        points.clear();
        return;
    }
    const auto good = [&](const SIntPoint& p) {
        const int id = m_Source->GetProvinceAt(p.x, p.y);
        if (!m_Source->IsLand(id))
            return seaCounts;
        const int owner = m_Source->GetOwner(id);
        if (owner == 0)
            return true;
        // Owned land the flood did not reach breaks a run, just as foreign land does.
        return owner == country && id > 0 && static_cast<std::size_t>(id) < m_Reached.size() &&
               m_Reached[static_cast<std::size_t>(id)] != 0;
    };
    // With O for own land, S for sea and F for foreign land, a trimmed O S O F O O keeps O S O
    // when sea counts, and the final O O when it does not.
    std::size_t bestStart = 0, bestLength = 0, runStart = 0, runLength = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        if (!good(points[i]))
        {
            runLength = 0;
            continue;
        }
        if (runLength == 0)
            runStart = i;
        ++runLength;
        if (runLength > bestLength)
        {
            bestStart = runStart;
            bestLength = runLength;
        }
    }
    // A trimmed list that still has points begins with one that belongs, and such a point is also
    // good, so a length of 0 here means that the list is already empty.
    if (bestLength == 0)
        return;
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(bestStart + bestLength), points.end());
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(bestStart));
}

namespace
{
int TruncateToInt(float value)
{
    // A NaN fails comparison with itself; it must be caught here because clamp would pass it on to
    // a cast with no defined result.
    if (!(value == value))
        return 0;
    // The limits keep the cast within int and also keep the difference of two results, at most
    // 2000000000, within int for RasteriseLine.
    return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

SVector2 Sub(const SVector2& a, const SVector2& b) { return {a.x - b.x, a.y - b.y}; }
SVector2 Add(const SVector2& a, const SVector2& b) { return {a.x + b.x, a.y + b.y}; }
SVector2 Scale(const SVector2& a, float s) { return {a.x * s, a.y * s}; }
float Length(const SVector2& a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// The fallback stands in for a vector too short to have a direction, where dividing by the length
// would give huge or invalid values.
SVector2 Normalise(const SVector2& a, const SVector2& fallback)
{
    const float length = Length(a);
    return length > 1e-6f ? Scale(a, 1.0f / length) : fallback;
}

// The vector turned by the angle from one direction to another (none when
// either is zero).
SVector2 TurnByAngle(const SVector2& vector, const SVector2& from, const SVector2& to)
{
    if (Length(from) < 1e-6f || Length(to) < 1e-6f)
        return vector;
    // atan2 of the cross and dot products gives the signed angle, so the turn keeps its sense.
    // From (1,0) to (0,1) it is a quarter turn, and (2,0) becomes (0,2).
    const float angle = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 merely set the direction at
// those ends. Two pieces sharing their points therefore join smoothly.
SVector2 CatmullRom(const SVector2& p0, const SVector2& p1, const SVector2& p2, const SVector2& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2.0f * b + (-a + c) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 +
                       (-a + 3.0f * b - 3.0f * c + d) * t3);
    };
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}
} // namespace

bool CCountryNames::TrimmedLine(const SVector2& a, const SVector2& b, int country, SVector2& start,
                                SVector2& end) const
{
    std::vector<SIntPoint> points;
    RasteriseLine(TruncateToInt(a.x), TruncateToInt(a.y), TruncateToInt(b.x), TruncateToInt(b.y), points);
    // Sea counts here, so a baseline may bridge a strait between two reached parts of the country.
    ClipToCountry(points, country, true);
    if (points.empty())
        return false;
    SIntPoint first = points.front();
    SIntPoint last = points.back();
    // A steep line is listed by rising y, which can run from right to left. Swapping puts the
    // start on the left, so that the text reads left to right.
    if (last.x < first.x)
        std::swap(first, last);
    start = {static_cast<float>(first.x), static_cast<float>(first.y)};
    end = {static_cast<float>(last.x), static_cast<float>(last.y)};
    return true;
}

// Rebuilds one label from scratch: flood, samples, two candidate lines, size, spacing, vertices,
// bending, upload. Each step uses the result of the one before, and the flood's m_Reached must
// stay this country's until the bending is done.
void CCountryNames::BuildCountryName(int country)
{
    EnsureLabels();
    if (country < 0 || static_cast<std::size_t>(country) >= m_Labels.size())
        return;
    SCountryLabel& label = m_Labels[static_cast<std::size_t>(country)];
    // Cleared before the tests, so a country that gets no name is not tried again each frame but
    // waits for its next mark.
    label.m_Dirty = 0;
    if (!m_Source->HasLabel(country))
    {
        FreeGeometry(label);
        return;
    }
    FloodFromCapital(country);
    const SLabelSamples samples = SampleTerritory(country);
    // GetLines divides by the number of samples, so it must not be called with none.
    if (samples.n == 0)
        return;

    SVector2 a0, a1, b0, b1;
    samples.GetLines(a0, a1, b0, b1);
    SVector2 firstStart, firstEnd, secondStart, secondEnd;
    const bool first = TrimmedLine(a0, a1, country, firstStart, firstEnd);
    const bool second = TrimmedLine(b0, b1, country, secondStart, secondEnd);
    if (!first && !second)
    {
        FreeGeometry(label);
        return;
    }
    // A missing line gets -1 and so loses to one that was found, even if that is a single point of
    // length 0. Equal lengths go to the second line.
    const float firstLength = first ? Length(Sub(firstEnd, firstStart)) : -1.0f;
    const float secondLength = second ? Length(Sub(secondEnd, secondStart)) : -1.0f;
    const bool useSecond = secondLength >= firstLength;
    const SVector2 start = useSecond ? secondStart : firstStart;
    const SVector2 end = useSecond ? secondEnd : firstEnd;
    const float length = useSecond ? secondLength : firstLength;

    CBitmapFont* font = m_Source->GetFont(m_Source->GetFactionNumber(country));
    label.m_Font = font;
    const std::string name = m_Source->GetName(country);
    // A first, cheap test of room by the number of bytes in the name; the measured text decides
    // the real size below.
    if (font == nullptr || name.empty() ||
        static_cast<float>(PIXELS_PER_CHARACTER * static_cast<int>(name.size())) > length)
    {
        FreeGeometry(label);
        return;
    }
    const std::string text = font->HasEffects() ? UpperCaseWindows1252(name) : name;
    std::int16_t width = 0;
    std::int16_t height = 0;
    font->MeasureText(text, 100000, 0, 0, 0, width, height);
    if (width <= 0 || height <= 0)
    {
        FreeGeometry(label);
        return;
    }
    // The first size fits the text to the length, the second to the mean breadth of the land: four
    // pixels per sample divided by the length. With length 200, width 100, height 20 and 1500
    // samples they are 20 and 15, so 15 stands unless MAX_SIZE is lower.
    float size = length / static_cast<float>(width) * 10.0f;
    const float limit = static_cast<float>(samples.n) / length * 40.0f / static_cast<float>(height);
    size = std::min({size, limit, MAX_SIZE});
    if (size < MIN_SIZE)
    {
        FreeGeometry(label);
        return;
    }

    // Spacing: blanks between the letters until the text fills the length;
    // never more blanks than letters, so that a font without a blank ends too.
    std::string spaced = text;
    std::int16_t spacedWidth = width;
    // Each pass starts again from the plain text with k blanks in each gap. Continuing that
    // example, 100 * 15 / 200 is 7.5, so blanks are added; a spaced width of 150 gives 11.25 and
    // ends the loop.
    for (std::size_t k = 1; static_cast<float>(spacedWidth) * size / length < 11.0f && k <= text.size(); ++k)
    {
        spaced.clear();
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            spaced += text[i];
            if (i + 1 < text.size())
                spaced.append(k, ' ');
        }
        std::int16_t h = 0;
        font->MeasureText(spaced, 100000, 0, 0, 0, spacedWidth, h);
    }

    label.m_Size = size;
    const SVector2 d = Normalise(Sub(end, start), {1.0f, 0.0f});
    // The baseline direction turned by a quarter: (1,0) gives (0,1). Map y becomes world z in the
    // vertices, hence the zero in the middle of both axes below.
    const SVector2 m = {-d.y, d.x};
    const float offset = static_cast<float>(height) * 0.5f * size * 0.04f;
    const SVector2 middle = Scale(Add(start, end), 0.5f);
    // Moves the anchor back across the baseline in proportion to the text height. With height 20
    // and size 15 the offset is 6, so a level line centred on (200,50) is anchored at (200,44).
    label.m_X = middle.x - m.x * offset;
    label.m_Y = middle.y - m.y * offset;

    label.m_Vertices.clear();
    CBitmapFont::BuildText3dVertices(*font, label.m_Vertices, spaced, {0.0f, 0.0f, 0.0f}, {m.x, 0.0f, m.y},
                                     {d.x, 0.0f, d.y}, size, 100000);
    // Bending moves the finished vertices and reads m_X and m_Y, so both must be set by now, and
    // the upload has to follow it. It takes the plain name, not the spaced text, because it
    // spreads the letters itself.
    BendCountryName(label, name, start, end, samples, country);
    Upload(label);
}

// Moves each letter from the straight baseline onto a curve that follows the middle of the land.
// The vertices are read as six per letter and five floats per vertex; the curve passes through the
// first letter's middle, the average of the middles and the last letter's middle.
void CCountryNames::BendCountryName(SCountryLabel& label, const std::string& name, const SVector2& start,
                                    const SVector2& end, const SLabelSamples& samples, int country) const
{
    constexpr std::size_t FLOATS = 5;
    constexpr std::size_t LETTER = 6 * FLOATS;
    const std::size_t letters = label.m_Vertices.size() / LETTER;
    // A level baseline keeps its straight text; the slope below divides by the difference in y.
    if (letters == 0 || std::abs(end.y - start.y) <= 0.1f)
        return;
    const SVector2 position = {label.m_X, label.m_Y};
    const SVector2 d = Normalise(Sub(end, start), {1.0f, 0.0f});
    const SVector2 m = {-d.y, d.x};
    // The slope of lines at right angles to the baseline. A baseline from (0,0) to (100,50) gives
    // -2.
    const float slope = -(end.x - start.x) / (end.y - start.y);
    const auto corner = [&](std::size_t letter, std::size_t vertex) {
        const float* v = &label.m_Vertices[letter * LETTER + vertex * FLOATS];
        return SVector2{v[0], v[2]};
    };

    // Each letter's middle of the land across the baseline.
    std::vector<SVector2> middles;
    for (std::size_t letter = 0; letter < letters; ++letter)
    {
        // Corners 0 and 5 are taken as opposite, so their midpoint is the letter's centre; adding
        // the position turns it into map coordinates.
        const SVector2 c = Add(Scale(Add(corner(letter, 0), corner(letter, 5)), 0.5f), position);
        SVector2 p0, p1;
        // Spanning the sample bounds along the axis the line mostly follows avoids dividing by a
        // slope near 0. With slope -2, c = (40,20) and y from 0 to 60, the ends are (50,0) and
        // (20,60).
        if (std::abs(slope) <= 1.0f)
        {
            p0 = {static_cast<float>(samples.minX), c.y + slope * (static_cast<float>(samples.minX) - c.x)};
            p1 = {static_cast<float>(samples.maxX), c.y + slope * (static_cast<float>(samples.maxX) - c.x)};
        }
        else
        {
            p0 = {c.x + (static_cast<float>(samples.minY) - c.y) / slope, static_cast<float>(samples.minY)};
            p1 = {c.x + (static_cast<float>(samples.maxY) - c.y) / slope, static_cast<float>(samples.maxY)};
        }
        std::vector<SIntPoint> line;
        RasteriseLine(TruncateToInt(p0.x), TruncateToInt(p0.y), TruncateToInt(p1.x), TruncateToInt(p1.y), line);
        // Sea ends a run here, unlike for the baseline, so the middle is taken from one stretch of
        // land. If nothing is left the letter's own centre serves.
        ClipToCountry(line, country, false);
        if (line.empty())
            middles.push_back(c);
        else
            middles.push_back({(static_cast<float>(line.front().x) + static_cast<float>(line.back().x)) / 2.0f,
                               (static_cast<float>(line.front().y) + static_cast<float>(line.back().y)) / 2.0f});
    }
    SVector2 f = middles.front();
    SVector2 e = middles.back();
    SVector2 c{};
    for (const SVector2& p : middles)
        c = Add(c, p);
    c = Scale(c, 1.0f / static_cast<float>(middles.size()));
    // The outer control points carry the bend at c on past each end. With e = (10,0), c = (5,5)
    // and f = (0,0) the path turns a quarter at c, so p0 becomes (5,-5). With a single letter the
    // points coincide and nothing turns.
    SVector2 p0 = Add(f, TurnByAngle(Sub(f, c), Sub(c, e), Sub(f, c)));
    SVector2 p3 = Add(e, TurnByAngle(Sub(e, c), Sub(c, f), Sub(e, c)));
    // Both pairs swap together, keeping the curve's order while making it run from left to right
    // like the letters.
    if (p0.x > p3.x)
    {
        std::swap(p0, p3);
        std::swap(f, e);
    }
    const auto curve = [&](float u, float& tau, bool& firstHalf) {
        // The first half of u covers f to c and the second c to e. So 0.25 is the middle of the
        // first piece, 0.5 is c itself and 0.75 the middle of the second.
        firstHalf = u <= 0.5f;
        tau = firstHalf ? 2.0f * u : 2.0f * u - 1.0f;
    };
    const auto at = [&](bool firstHalf, float tau) {
        return firstHalf ? CatmullRom(p0, f, c, e, tau) : CatmullRom(f, c, e, p3, tau);
    };

    const std::size_t count = name.size();
    std::size_t letter = 0;
    for (std::size_t i = 0; i < count && letter < letters; ++i)
    {
        // A blank uses up a place on the curve but no quad, so letter stays where it is. This
        // relies on the built vertices holding no quads for blanks. In "AB CD" the letters sit at
        // u = 0, 0.25, 0.75 and 1.
        if (name[i] == ' ')
            continue;
        const float u = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
        float tau = 0.0f;
        bool firstHalf = true;
        curve(u, tau, firstHalf);
        const SVector2 q = at(firstHalf, tau);
        // The direction is taken over a small step backwards in the upper half and forwards in the
        // lower, so tau stays between 0 and 1 on the same piece.
        const SVector2 tangent = tau > 0.5f ? Sub(q, at(firstHalf, tau - 0.01f)) : Sub(at(firstHalf, tau + 0.01f), q);
        const SVector2 t = Normalise(tangent, d);
        const SVector2 n = {-t.y, t.x};

        // Centre and half sizes must be read before the loop below overwrites the corners they
        // come from.
        const SVector2 centre = Scale(Add(corner(letter, 0), corner(letter, 5)), 0.5f);
        const float a = Length(Sub(corner(letter, 0), corner(letter, 1))) / 2.0f;
        const float b = Length(Sub(corner(letter, 1), corner(letter, 5))) / 2.0f;
        // Back to coordinates relative to the label, because Draw adds the position through the
        // world matrix.
        const SVector2 local = Sub(q, position);
        // Every corner keeps its side of the letter along the baseline and
        // across it.
        for (std::size_t vertex = 0; vertex < 6; ++vertex)
        {
            float* v = &label.m_Vertices[letter * LETTER + vertex * FLOATS];
            const SVector2 offset = Sub({v[0], v[2]}, centre);
            const float along = offset.x * d.x + offset.y * d.y >= 0.0f ? 1.0f : -1.0f;
            const float across = offset.x * m.x + offset.y * m.y >= 0.0f ? 1.0f : -1.0f;
            v[0] = local.x + along * a * t.x + across * b * n.x;
            v[2] = local.y + along * a * t.y + across * b * n.y;
        }
        ++letter;
    }
}

// Replaces the label's buffer with a copy of its vertices, five floats or 20 bytes each. Without a
// device the container is still made but left unfilled, and the vertices stay in the label.
void CCountryNames::Upload(SCountryLabel& label)
{
    const int vertices = static_cast<int>(label.m_Vertices.size() / 5);
    if (label.m_Geometry != nullptr)
        label.m_Geometry->Release();
    label.m_Geometry = std::make_unique<CPrimitivesContainer>();
    label.m_Geometry->SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    CDevice* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
    if (device == nullptr || vertices == 0)
        return;
    label.m_Geometry->CreateVertexBuffer(*device, vertices, 20, FVF_XYZ | FVF_TEX1, true);
    if (void* target = label.m_Geometry->LockVertices())
    {
        std::memcpy(target, label.m_Vertices.data(), label.m_Vertices.size() * sizeof(float));
        label.m_Geometry->UnlockVertices();
    }
}

// Brings the labels up to date and draws them. The rebuilding happens even without a device; only
// the drawing needs one.
void CCountryNames::Draw(float offsetX, float offsetZ)
{
    EnsureLabels();
    CDevice* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
    if (device != nullptr)
    {
        device->SetSamplerState(0, SAMP_MINFILTER, FILTER_LINEAR);
        device->SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
        device->SetRenderState(RS_LIGHTING, 0);
        device->SetRenderState(RS_ALPHABLENDENABLE, 1);
        device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        // With depth testing and writing off, the names cover whatever was drawn before them and
        // leave the depth buffer as it was.
        device->SetRenderState(RS_ZWRITEENABLE, 0);
        device->SetRenderState(RS_ZENABLE, 0);
        device->SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
        device->SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        // Colour and alpha are the font texture multiplied by the device's texture factor, which
        // is not set here, so the value current at the call tints the names.
        device->SetTextureStageState(0, TSS_COLORARG2, TA_TFACTOR);
        device->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        device->SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        device->SetTextureStageState(0, TSS_ALPHAARG2, TA_TFACTOR);
        device->SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
        device->SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    }
    for (std::size_t country = 0; country < m_Labels.size(); ++country)
    {
        if (m_Labels[country].m_Dirty != 0)
            BuildCountryName(static_cast<int>(country));
        SCountryLabel& label = m_Labels[country];
        if (device == nullptr || label.m_Geometry == nullptr || label.m_Geometry->GetVertexCount() == 0 ||
            label.m_Font == nullptr)
            continue;
        // The texture is set for each label because fonts can differ between factions.
        device->SetTexture(0, m_Graphics->GetTextureHandler().GetTexture(label.m_Font->GetTextureSlot()));
        device->SetTransform(TS_WORLD, MatrixTranslation(label.m_X - offsetX, LABEL_HEIGHT, label.m_Y - offsetZ));
        label.m_Geometry->Draw(*device);
    }
    if (device != nullptr)
    {
        // Takes the texture factor out of the first stage again, so that later drawing is not
        // tinted by it. The blending, lighting and depth states set above remain in force.
        device->SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
        device->SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
        device->SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    }
}
