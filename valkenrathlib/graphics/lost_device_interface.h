#pragma once
// CLostDeviceInterface: an owner of resources in the device's default pool.
// Implementers register with the graphics object; before a device reset each
// releases those resources, after it each makes them again.

class CLostDeviceInterface
{
public:
    virtual ~CLostDeviceInterface() = default;
    virtual void OnDeviceLost() = 0;
    virtual void OnDeviceReset() = 0;
};
