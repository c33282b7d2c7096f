#pragma once
// The staged setup's manager lives in its own room; this name is kept for the
// code that includes it from here.

#include "stagedsetup/staged_setup_manager.h"
