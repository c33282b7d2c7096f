#pragma once
// The base of the factories that make persistent objects from a key id while
// reading: command registries, the GUI's window types, the graphics object's
// object types.

class CPersistent;
class CReader;

class CFactory
{
public:
    virtual ~CFactory();

    // A creating operation with two further values, for factories that need
    // them. The base reports the reader's current member as unexpected and
    // makes nothing.
    virtual CPersistent* CreateWithValues(CReader& reader, int first, int second);
    // A new object for the key id (CReader::ReadObject calls it), owned by the
    // caller, or null. The base reports the member as unexpected.
    virtual CPersistent* Create(CReader& reader, int token);
};
