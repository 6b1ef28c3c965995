/*
 * Master volume and pause flag held as process-wide values, so all listeners and worlds share
 * them; a non-finite volume is stored as 0, silence.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float g_volume = 1.f;
bool g_pause = false;
}  // namespace

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float volume) {
    g_volume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

bool AudioListener::pause() {
    return g_pause;
}
void AudioListener::SetPause(bool paused) {
    g_pause = paused;
}

}  // namespace engine
