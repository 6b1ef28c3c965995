#include "characters/AmmoBoxStackItem.h"
