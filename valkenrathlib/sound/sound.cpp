#include "sound/sound.h"

CSound::~CSound() = default;
