#pragma once
// COrvBitmapFont: the game's bitmap font. Its keys, files and text drawing
// are the engine font's; it draws the pictures the engine font leaves out
// inside a line: a country's flag from the flag atlas ("@" and a tag), the
// money icon (0xA4), a frame of the strength icon ("{" and two digits) and
// the middle of a unit counter's picture (0xA3 and a unit type's name).

#include "graphics/bitmap_font.h"

#include <array>
#include <string_view>

class COrvGraphics;

class COrvBitmapFont : public CBitmapFont
{
public:
    // The sprite types of the icons drawn by index.
    static constexpr const char* MONEY_ICON = "GFX_tooltip_money";
    static constexpr const char* STRENGTH_ICON = "GFX_tooltip_strength";
    static constexpr const char* COUNTER_PREFIX = "GFX_counter_";
    static constexpr int ICON_COUNT = 4;
    static constexpr int NAMED_ICON_WIDTH = 30;

    // One icon drawn by index: its texture and the layout of its frames.
    struct SIcon
    {
        int m_TextureSlot = -1;
        int m_FrameCount = 1;
        float m_UExtent = 0.0f;
        float m_VExtent = 0.0f;
        int m_FrameWidth = 0;
        int m_Height = 0;
    };

    // The graphics object gives the types, the textures, the device and the
    // flag atlas; null draws no icons.
    explicit COrvBitmapFont(COrvGraphics* graphics);
    // Lets go of the icons' textures.
    ~COrvBitmapFont() override;

    void DrawFlagIcon(std::string_view tag, int x, int y) override;
    void DrawIndexedIcon(int index, int x, int y, int frame) override;
    void DrawNamedIcon(std::string_view name, int x, int y) override;
    int GetNamedIconWidth() const override { return NAMED_ICON_WIDTH; }

    // The icon table, built on first use.
    const SIcon& GetIcon(int index);

private:
    void BuildIcons();
    SIcon MakeIcon(const char* spriteType) const;

    COrvGraphics* m_OrvGraphics;
    std::array<SIcon, ICON_COUNT> m_Icons{};
    bool m_IconsBuilt = false;
};
