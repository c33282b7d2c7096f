#pragma once
// Country names on the map: every country that owns land gets its name laid
// across its largest connected territory in large letters, sized to fit,
// spaced out to fill the length and bent along a curve through the middle of
// the land. Labels are built from the province bitmap when their country's
// land or faction changed and drawn every frame by the map renderer. All
// geometry is in bitmap coordinates (x right, y down, one unit a pixel); the
// map plane takes bitmap x as world x and bitmap y as world z.

#include "graphics/device/d3d_maths.h"
#include "graphics/primitives_container.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBitmapFont;
class CDevice;
class CGraphics;
struct SAdjacency;

// What the labels read of the map renderer's bitmap and of the game. The
// default reads the game's map, provinces and countries; the label fonts are
// handed in by whoever draws the map.
class CCountryLabelSource
{
public:
    virtual ~CCountryLabelSource() = default;

    virtual int GetWidth() const;
    virtual int GetHeight() const;
    // The province id at the pixel, 0 outside the bitmap.
    virtual int GetProvinceAt(int x, int y) const;
    virtual int GetProvinceCount() const;
    // The pixel bounding box; false for an id without a record.
    virtual bool GetBox(int province, int& left, int& top, int& width, int& height) const;
    virtual bool IsLand(int province) const;
    virtual const std::vector<SAdjacency>* GetAdjacencies(int province) const;
    // The owner's country index, 0 for none.
    virtual int GetOwner(int province) const;
    virtual int GetCountryCount() const;
    // 0 for the null country, the rebels and a country without provinces.
    virtual bool HasLabel(int country) const;
    virtual int GetCapital(int country) const;
    virtual std::string GetName(int country) const;
    // The number of the country's faction, 0 outside any.
    virtual int GetFactionNumber(int country) const;
    virtual CBitmapFont* GetFont(int factionNumber) const;

    // The fonts by faction number (0 for countries outside any faction).
    void SetFonts(std::vector<CBitmapFont*> fonts) { m_Fonts = std::move(fonts); }

private:
    std::vector<CBitmapFont*> m_Fonts;
};

struct SIntPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const SIntPoint&) const = default;
};

// The sums of the counted samples of a territory.
struct SLabelSamples
{
    __int128 n = 0;
    __int128 sumX = 0;
    __int128 sumY = 0;
    __int128 sumXY = 0;
    __int128 sumXX = 0;
    __int128 sumYY = 0;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;

    void Add(int x, int y);
    // The end points of the two least-squares lines, y on x and x on y; a line
    // whose samples all lie in one column (or one row) runs straight along it.
    void GetLines(SVector2& a0, SVector2& a1, SVector2& b0, SVector2& b1) const;
};

// One country's label.
struct SCountryLabel
{
    std::unique_ptr<CPrimitivesContainer> m_Geometry;
    CBitmapFont* m_Font = nullptr;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    // The size the letters were laid out with.
    float m_Size = 0.0f;
    std::uint8_t m_Dirty = 1;
    // The letters as written into the geometry: x, y, z, u, v per vertex.
    std::vector<float> m_Vertices;
};

// Appends the pixels of the segment (Bresenham along the longer axis, from the
// end with the smaller major coordinate), at most 256000 of them.
void RasteriseLine(int x0, int y0, int x1, int y1, std::vector<SIntPoint>& points);

// Turns the name into capitals as Windows does for its Western code page.
std::string UpperCaseWindows1252(std::string text);

class CCountryNames
{
public:
    static constexpr int MAX_LINE_STEPS = 256000;
    static constexpr float MAX_SIZE = 25.0f;
    static constexpr float MIN_SIZE = 2.5f;
    static constexpr int PIXELS_PER_CHARACTER = 6;
    static constexpr float LABEL_HEIGHT = 0.1f;

    // The labels of the game's current world, built from the source.
    static CCountryNames& Get();

    void SetSource(std::unique_ptr<CCountryLabelSource> source);
    CCountryLabelSource& GetSource() { return *m_Source; }
    void SetGraphics(CGraphics* graphics) { m_Graphics = graphics; }

    // Rebuilds the dirty labels and draws every label; the map's offset in x and z.
    void Draw(float offsetX, float offsetZ);
    // Lays out one label now.
    void BuildCountryName(int country);
    // Marks one label (or all) for the next draw.
    void MarkDirty(int country);
    void MarkAllDirty();
    // Frees every label (a new world).
    void Clear() { m_Labels.clear(); }

    const std::vector<SCountryLabel>& GetLabels() const { return m_Labels; }
    // The province ids the last build reached from the capital, by id.
    const std::vector<std::uint8_t>& GetReached() const { return m_Reached; }

    // Trims a point list to the country's reached land (see the .cpp).
    void ClipToCountry(std::vector<SIntPoint>& points, int country, bool seaCounts) const;
    // Re-places the letters along a curve through the territory.
    void BendCountryName(SCountryLabel& label, const std::string& name, const SVector2& start, const SVector2& end,
                         const SLabelSamples& samples, int country) const;

private:
    void EnsureLabels();
    void FloodFromCapital(int country);
    SLabelSamples SampleTerritory(int country) const;
    // The trimmed line between the two points; its ends ordered by x.
    bool TrimmedLine(const SVector2& a, const SVector2& b, int country, SVector2& start, SVector2& end) const;
    bool Belongs(const SIntPoint& point, int country) const;
    void FreeGeometry(SCountryLabel& label);
    void Upload(SCountryLabel& label);

    std::unique_ptr<CCountryLabelSource> m_Source = std::make_unique<CCountryLabelSource>();
    CGraphics* m_Graphics = nullptr;
    std::vector<SCountryLabel> m_Labels;
    std::vector<std::uint8_t> m_Reached;
};

// The map renderer's call, once per frame while it draws the map.
void DrawCountryNames(float offsetX, float offsetZ);
