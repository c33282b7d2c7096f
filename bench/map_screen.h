#pragma once
// What the map screens' benchmarks share: the game's graphics object on
// the recording device with the world's interface types, and a logger that
// counts the error lines written while a screen is built and drawn.

#include "application/interface_types.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "mapobjects/orv_graphics.h"
#include "platform/log.h"

#include <cstdio>
#include <memory>
#include <string>

namespace bench
{
// The game's graphics on a new recording device (device is set to it),
// with the types of the mounted world's interface files.
inline std::unique_ptr<COrvGraphics> MakeGameGraphics(CGraphicsSettings& settings, CRecordingDevice*& device)
{
    settings.SetFullScreen(false);
    auto graphics = std::make_unique<COrvGraphics>(nullptr, settings, [&device](const SPresentParameters& p, int) {
        device = new CRecordingDevice(p);
        return std::unique_ptr<CDevice>(device);
    });
    ReadInterfaceTypes(*graphics);
    return graphics;
}

class CScreenErrors : public CLogger
{
public:
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        if (category != LOG_CATEGORY_ERROR && category != LOG_CATEGORY_VALKENRATH_ERROR)
            return;
        if (++m_Errors <= 5)
            std::printf("error line: %s", text.c_str());
    }
    int m_Errors = 0;
};
} // namespace bench
