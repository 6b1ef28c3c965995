// Reserved for screen captures (store shots, bug reports); it has no behaviour yet.
#pragma once

#include "toolkit/singleton/MonoSingleton.h"

class KorvelCaptureScreen : public MonoSingleton<KorvelCaptureScreen> {
    LW_COMPONENT(KorvelCaptureScreen)
};
