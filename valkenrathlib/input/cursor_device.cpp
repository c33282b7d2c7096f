// The cursor device interface.

#include "input/cursor_device.h"

CCursorDevice::~CCursorDevice() = default;
