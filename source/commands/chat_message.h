#pragma once
// The chat message records live in the engine library now.
#include "gui/chat_message.h"
