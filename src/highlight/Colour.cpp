/*
 * Compile-time checks of the colour packing and the system-colour test.
 */
#include "highlight/Colour.h"

static_assert(tarvel::rgbColor(0x12, 0x34, 0x56) == 0x00563412);
static_assert(tarvel::isSystemColor(tarvel::clWindow) && !tarvel::isSystemColor(tarvel::clNone));
