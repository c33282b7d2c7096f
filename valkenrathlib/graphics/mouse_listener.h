#pragma once
// What the mouse passes of the graphics object call. A CMouseListener is
// registered for a 2-D object (or a pickable 3-D object) and told, once per
// mouse pass, where it stands in the list of hits (0 for the last, the
// top-most). A CPickHandler takes part in every pass where it accepts the
// pointer.

class CMouseListener
{
public:
    virtual ~CMouseListener() = default;
    virtual bool IsEnabled() const { return true; }
    // The listener's place in this pass's hits, counted from the end.
    virtual void OnMouseHit(int placeFromEnd) = 0;
};

class CPickHandler : public CMouseListener
{
public:
    virtual bool AcceptsPointer(float x, float y) = 0;
};
