// The map look. The province-id image has millions of pixels on a large
// world and only thousands of provinces, so every province's colour is
// decided once and each pixel is one look-up.

#include "application/map_look.h"

#include "core/color.h"
#include "country/country.h"
#include "gamestate/game_state.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "platform/exception.h"
#include "vfs/atomic_file.h"
#include "vfs/bitmap.h"

namespace
{
// A pixel of the id image has 16 bits, so 65536 entries cover every value it can hold and the
// painting loop needs no range check.
constexpr std::size_t PIXEL_VALUES = std::size_t{1} << 16;
constexpr std::size_t BYTES_PER_PIXEL = 3;

// One flag per country index: a human plays it.
std::vector<bool> FindHumanCountries(const CGameState& state)
{
    std::vector<bool> human(static_cast<std::size_t>(state.GetCountryCount()), false);
    for (const CHumanPlayer& player : state.GetHumanPlayers())
    {
        const int index = player.GetCountry().GetIndex();
        // Index 0 and indices past the country count are dropped; the latter would write outside
        // the vector.
        if (!player.IsNull() && index > 0 && index < static_cast<int>(human.size()))
            human[static_cast<std::size_t>(index)] = true;
    }
    return human;
}

// Repeats the bounds of FindHumanCountries, so a tag outside the table reads as not human.
bool IsHuman(const std::vector<bool>& human, const CCountryTag& tag)
{
    const int index = tag.GetIndex();
    return index > 0 && index < static_cast<int>(human.size()) && human[static_cast<std::size_t>(index)];
}

std::uint32_t CountryColour(const CCountry* country)
{
    return country != nullptr ? country->GetColor().ToARGBUnmasked() : CMapLook::BLACK;
}

// What the players see: their own countries and their vassals.
std::uint32_t PlayersViewColour(const CGameState& state, const CProvince& province, const std::vector<bool>& human)
{
    if (!province.GetOwner().IsValid())
        return CMapLook::BLACK;
    const CCountryTag& controller = province.GetController();
    const CCountry* country = state.GetCountry(controller.GetIndex());
    if (country == nullptr || !controller.IsValid())
        return CMapLook::BLACK;
    if (IsHuman(human, controller))
        return CountryColour(country);
    const CCountryTag& overlord = country->GetOverlord();
    const CCountry* overlordCountry = state.GetCountry(overlord.GetIndex());
    // Only one step up is taken: the vassal of a human's vassal stays black unless its direct
    // overlord is human too.
    if (!overlord.IsValid() || overlordCountry == nullptr || !IsHuman(human, overlord))
        return CMapLook::BLACK;
    const CColor colour = overlordCountry->GetColor();
    const float share = CMapLook::VASSAL_BRIGHTNESS;
    // Each channel keeps three quarters, so 0.8 becomes 0.6. The alpha is given as 1 and not
    // scaled, which keeps the pixel opaque.
    return CColor(colour.m_R * share, colour.m_G * share, colour.m_B * share, 1.0f).ToARGBUnmasked();
}

std::uint32_t ProvinceColour(const CMap& map, const CGameState& state, int id, bool playersView,
                             const std::vector<bool>& human)
{
    const CProvinceTemplate* provinceTemplate = map.GetProvinceTemplate(id);
    // Decided from the template before the game state is asked, so sea and unused ids never look
    // for a game province.
    if (provinceTemplate == nullptr || provinceTemplate->GetId() <= 0 || provinceTemplate->IsSea())
        return CMapLook::WHITE;
    const CProvince* province = state.GetProvince(provinceTemplate->GetId());
    if (province == nullptr)
        return CMapLook::WHITE;
    if (playersView)
        return PlayersViewColour(state, *province, human);
    const CCountryTag& controller = province->GetController();
    // The plain view goes by the controller alone: occupied land shows the occupier's colour,
    // whoever owns it.
    return controller.IsValid() ? CountryColour(state.GetCountry(controller.GetIndex())) : CMapLook::BLACK;
}
} // namespace

// The human flags are gathered once for all provinces. The table starts white, so values without a
// template stay white: with 10 templates, entries 0 to 9 are decided and 10 to 65535 are left
// alone.
std::vector<std::uint32_t> CMapLook::BuildProvinceColours(const CMap& map, const CGameState& state, bool playersView)
{
    const std::vector<bool> human = FindHumanCountries(state);
    std::vector<std::uint32_t> colours(PIXEL_VALUES, WHITE);
    const std::size_t templates = map.GetProvinceTemplates().size();
    for (std::size_t id = 0; id < templates && id < PIXEL_VALUES; ++id)
        colours[id] = ProvinceColour(map, state, static_cast<int>(id), playersView, human);
    return colours;
}

bool CMapLook::Paint(const CMap& map, const std::vector<std::uint32_t>& colours, CBitmap& picture)
{
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    const std::uint16_t* ids = map.GetProvinceIdImage();
    // The picture is created last in the chain, so it is untouched when an earlier test fails. The
    // size test on the colours is what allows any pixel value as an index below.
    if (width <= 0 || height <= 0 || ids == nullptr || colours.size() < PIXEL_VALUES ||
        !picture.Create(width, height, 24))
        return false;
    // The map's rows run from south to north, the picture's from the top:
    // the map's last row is the picture's first, so that north is up as in
    // the game's view and on the minimap.
    picture.SetTopDown(true);
    // Rows are packed without padding: a width of 5 gives 15 bytes, not 16.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * BYTES_PER_PIXEL;
    for (int row = 0; row < height; ++row)
    {
        const std::uint16_t* source = ids + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        // In a map of 4 rows, row 0 lands in picture row 3 and row 3 in picture row 0.
        std::uint8_t* target = picture.GetPixels() + static_cast<std::size_t>(height - 1 - row) * rowBytes;
        for (int column = 0; column < width; ++column, target += BYTES_PER_PIXEL)
        {
            const std::uint32_t colour = colours[source[column]];
            // The bytes go out as blue, green, red and the alpha is dropped: 0xFF204060 is stored
            // as 60, 40, 20 in hex.
            target[0] = static_cast<std::uint8_t>(colour);
            target[1] = static_cast<std::uint8_t>(colour >> 8);
            target[2] = static_cast<std::uint8_t>(colour >> 16);
        }
    }
    return true;
}

SPictureResult CMapLook::Write(CBitmap& picture, const std::string& name)
{
    SPictureResult result;
    try
    {
        CAtomicFile file(CStream::TYPE_BINARY, name);
        file.SetLargeBuffer();
        picture.Save(file);
        // Reached only if saving did not throw, and the result counts as written only once the
        // commit has returned. A CFileException ends as text in the result; other exceptions pass
        // on to the caller.
        file.Commit();
        result.m_Written = true;
    }
    catch (const CFileException& e)
    {
        result.m_Error = e.GetDescription();
    }
    return result;
}
