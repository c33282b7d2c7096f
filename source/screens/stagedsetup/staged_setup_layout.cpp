/*
 * Gives the top left corner of a 1024 x 768 area centred on the screen; the overload for graphics
 * only finds the size and hands it to the other.
 */
#include "screens/stagedsetup/staged_setup_layout.h"

#include "graphics/graphics.h"
#include "gui/gui_object.h"

#include <cstdint>

namespace
{
constexpr int LAYOUT_WIDTH = 1024;
constexpr int LAYOUT_HEIGHT = 768;
} // namespace

SGuiPoint GetStagedLayoutBase(int screenWidth, int screenHeight)
{
    // 1920 x 1080 gives 960 - 512 = 448 and 540 - 384 = 156; a screen below 1024 x 768 gives
    // negative values.
    return {static_cast<std::int16_t>(screenWidth / 2 - LAYOUT_WIDTH / 2),
            static_cast<std::int16_t>(screenHeight / 2 - LAYOUT_HEIGHT / 2)};
}

SGuiPoint GetStagedLayoutBase(const CGraphics* graphics)
{
    int width = LAYOUT_WIDTH;
    int height = LAYOUT_HEIGHT;
    if (graphics != nullptr)
        graphics->GetScreenSize(width, height);
    return GetStagedLayoutBase(width, height);
}
