/*
 * Runs the three registrations for assets made in code, sounds first, then effect meshes, then
 * control looks.
 */
#include "content/assets/ContentAssets.h"

#include "content/assets/ControlLooks.h"
#include "content/assets/EffectModels.h"
#include "content/assets/SoundSynth.h"

namespace content {

void RegisterGeneratedAssets() {
    RegisterSounds();
    RegisterEffectModels();
    RegisterControlLooks();
}

}  // namespace content
