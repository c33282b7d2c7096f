#pragma once
// CTimedObject: a 3-D object that lives for a while. The graphics object
// resets and shows it when it is added, tells it every frame how many seconds
// have passed since then, and deletes it once it says it has finished.

#include "graphics/3d_object.h"

class CTimedObject : public C3dVisibleObject
{
public:
    using C3dVisibleObject::C3dVisibleObject;

    virtual void ResetTime() {}
    virtual void SetElapsed(float seconds) = 0;
    virtual bool IsFinished() const = 0;
};
