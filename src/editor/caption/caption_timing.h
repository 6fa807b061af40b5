#pragma once
// The caption timing lives with the core's edits, which retime captions too.
#include "editing/caption_timing.h"
