#include "WhiteNoise.h"
