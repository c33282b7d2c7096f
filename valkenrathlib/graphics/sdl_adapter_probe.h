#pragma once
// The adapters of this machine: SDL's displays. A test context is a hidden
// 128 x 128 window with a GL 3.3 core context on the display, from which the
// capabilities are read; it is closed again at once.

#include "graphics/graphics_settings.h"

class CSdlAdapterProbe : public CAdapterProbe
{
public:
    CSdlAdapterProbe();
    ~CSdlAdapterProbe() override;
    std::vector<std::string> GetAdapterNames() override;
    bool CreateTestContext(int adapter, SAdapterReport& report) override;
    std::vector<SMode> GetDisplayModes(int adapter) override;

private:
    bool m_VideoStarted = false;
};
