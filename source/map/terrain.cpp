// Terrain types and terrain looks of the map's terrain definition.

#include "map/terrain.h"

#include "map/map_point.h"
#include "map/map_terrain.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/localised_text.h"

#include <cstdlib>
#include <string>

namespace
{
// The least movement cost: a smaller one would make paths through the
// terrain free.
constexpr CFixedPoint MINIMUM_MOVEMENT_COST = CFixedPoint::FromRaw(10);

// A colour block { r g b [a] }: channels above 1 are 0 to 255 values.
void ReadTerrainColorBlock(CReader& reader, CColor& color)
{
    // A value that is not a block leaves the colour as it was, and reading goes on with the next
    // key.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return;
    }
    float* const channels[4] = {&color.m_R, &color.m_G, &color.m_B, &color.m_A};
    int channel = 0;
    // Fewer than four numbers leave the later channels at their old values, and numbers after the
    // fourth are dropped. So { 255 128 0 } sets red, green and blue and does not touch alpha.
    ReadTokenList(reader, [&](int, std::string_view text) {
        if (channel >= 4)
            return;
        float value = std::strtof(std::string(text).c_str(), nullptr);
        // NaN is the one value unequal to itself. It would slip through both range tests below, so
        // it is turned into 0 here.
        if (!(value == value))
            value = 0.0f;
        // Each channel is scaled by itself: 128 becomes about 0.502, 1 stays full strength, and
        // 510 becomes 2 and is then cut to 1.
        if (value > 1.0f)
            value /= 255.0f;
        *channels[channel++] = value > 1.0f ? 1.0f : value < 0.0f ? 0.0f : value;
    });
}
} // namespace

// The flags compare m_Name, not the parameter, which has been moved from by then. This works
// because the class declares m_Name before them, and members are initialised in order of
// declaration.
CTerrain::CTerrain(std::string name, int index)
    : m_Index(index),
      m_Name(std::move(name)),
      m_IsPlains(m_Name == "plains"),
      m_IsMountain(m_Name == "mountain"),
      m_IsUrban(m_Name == "urban"),
      m_IsDesert(m_Name == "desert"),
      m_IsArctic(m_Name == "arctic")
{
}

CTerrain::~CTerrain() = default;

bool CTerrain::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_color: ReadTerrainColorBlock(reader, m_Color); return true;
    case TOKEN_movement_cost:
        reader.ReadFixedPoint(m_MovementCost);
        // A cost of 0 or a negative one is raised to the minimum rather than refused, so the
        // category still loads.
        if (m_MovementCost <= MINIMUM_MOVEMENT_COST)
        {
            m_MovementCost = MINIMUM_MOVEMENT_COST;
            LOG(LOG_CATEGORY_ERROR) << "WARNING: Terrain with movement_cost < 0.01 " << std::endl;
        }
        return true;
    case TOKEN_is_water: reader.ReadBool(m_IsWater); return true;
    // Both spellings write the same field, so in a category that holds both, the later one wins.
    // The attack keys work the same way.
    case TOKEN_defence:
    case TOKEN_defender: reader.ReadFixedPoint(m_Defence); return true;
    case TOKEN_attack:
    case TOKEN_attacker: reader.ReadFixedPoint(m_Attack); return true;
    case TOKEN_inland_sea: reader.ReadBool(m_InlandSea); return true;
    case TOKEN_temperature: reader.ReadFixedPoint(m_Temperature); return true;
    case TOKEN_attrition: reader.ReadFixedPoint(m_Attrition); return true;
    case TOKEN_humidity: reader.ReadFixedPoint(m_Humidity); return true;
    case TOKEN_precipitation: reader.ReadFixedPoint(m_Precipitation); return true;
    default:
        LOG(LOG_CATEGORY_ERROR) << "unknown key '" << reader.GetKeyText() << "' in file " << reader.GetPath()
                                << std::endl;
        // The value has to be consumed, or the next read would start inside it instead of at the
        // following key.
        reader.SkipValue();
        return true;
    }
}

std::string CTerrain::GetName() const
{
    // The raw name doubles as the text key, so code that compares names needs GetKey, not this.
    return GetLocalisedText(m_Name);
}

std::string GetTerrainTooltip(const CTerrain& terrain)
{
    std::string text;
    // A hex escape runs on for as long as hex digits follow; Y and W are none, so each escape ends
    // after A7.
    const auto addLine = [&text](const char* key, CFixedPoint value) {
        text += GetLocalisedText(key);
        text += "\xA7Y";
        text += ThousandthsToString(value.GetRaw(), 2);
        text += "\xA7W\n";
    };
    addLine("TERRAIN_MOVEMENT_COST", terrain.GetMovementCost());
    // The test is on the raw thousandths, so even 0.001 gets its line.
    if (terrain.GetAttack().GetRaw() != 0)
        addLine("TERRAIN_ATTACK", terrain.GetAttack());
    if (terrain.GetDefence().GetRaw() != 0)
        addLine("TERRAIN_DEFENCE", terrain.GetDefence());
    if (terrain.GetAttrition().GetRaw() != 0)
        addLine("TERRAIN_ATTRITION", terrain.GetAttrition());
    return text;
}

CTerrainGraphical::CTerrainGraphical(std::string name, int index, const CMapTerrain* owner)
    : m_Owner(owner), m_Index(index), m_Name(std::move(name))
{
}

CTerrainGraphical::~CTerrainGraphical() = default;

bool CTerrainGraphical::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // The name is looked up at once, so the owner must already hold its terrain types when a look
    // is read. A repeated key replaces the link.
    case TOKEN_type:
    {
        std::string name;
        if (reader.ReadString(name))
            m_Terrain = m_Owner != nullptr ? m_Owner->FindTerrainByName(name) : nullptr;
        return true;
    }
    case TOKEN_color:
    {
        if (!reader.IsValueBlock())
        {
            reader.ReportMalformed();
            return true;
        }
        // Indices are appended, so a second color block adds to the first, and duplicates stay in
        // the list.
        ReadTokenList(reader, [&](int, std::string_view text) {
            // strtol rather than atoi: a huge number must not overflow.
            const long index = std::strtol(std::string(text).c_str(), nullptr, 10);
            if (index < 0 || index >= CMapTerrain::INDEX_COUNT)
            {
                LOG(LOG_CATEGORY_ERROR) << "Terrain <" << m_Name << "> names the index (" << text
                                        << "), which is not one of 0 to 255, in file " << reader.GetPath()
                                        << " near line " << reader.GetLine() << std::endl;
                // This leaves the callback alone; the remaining indices of the block are still
                // read.
                return;
            }
            m_Colors.push_back(static_cast<int>(index));
        });
        return true;
    }
    case TOKEN_altitude: reader.ReadFloat(m_Altitude); return true;
    case TOKEN_has_texture: reader.ReadBool(m_HasTexture); return true;
    case TOKEN_tree: reader.ReadString(m_Tree); return true;
    case TOKEN_priority:
        // A failed read leaves the tile index alone, while a successful one overwrites what
        // SetTileIndex stored before.
        if (reader.ReadInt(m_Priority))
            m_TileIndex = m_Priority;
        return true;
    case TOKEN_tree_density: reader.ReadInt(m_TreeDensity); return true;
    case TOKEN_objects:
    {
        if (!reader.IsValueBlock())
        {
            reader.ReportMalformed();
            return true;
        }
        for (;;)
        {
            const int next = reader.Peek();
            // The end of input stops the loop as the closing brace does, so a block cut short
            // cannot keep it running.
            if (next == TOKEN_CLOSE_BRACE || next == TOKEN_END_OF_INPUT)
            {
                reader.Take();
                break;
            }
            if (!reader.NextMember())
                break;
            // The key is copied before its value is read, as the reader moves on. A pair whose
            // amount cannot be read is dropped.
            std::string name(reader.GetKeyText());
            float amount = 0.0f;
            if (reader.ReadFloat(amount))
                m_Objects.emplace_back(std::move(name), amount);
        }
        return true;
    }
    default:
        // Decorations the renderer does not know are left alone.
        reader.SkipValue();
        return true;
    }
}
