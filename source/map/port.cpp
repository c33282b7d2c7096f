// The port of a coastal province.

#include "map/port.h"

CPort::~CPort() = default;
