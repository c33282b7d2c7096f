#include "sound/music.h"

CMusic::~CMusic() = default;
