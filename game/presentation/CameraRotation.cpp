/*
 * Turns the main camera by adding the scaled joystick axes to its local Euler angles on each
 * update.
 */
#include "game/presentation/CameraRotation.h"

#include "engine/render/Camera.h"
#include "engine/World.h"
#include "game/state/Report.h"

namespace game {

void CameraRotation::Update() {
    engine::World& world = GetWorld();
    const engine::Input& input = world.GetInput();
    const float vertical = input.GetAxis("Vertical");
    const float horizontal = input.GetAxis("Horizontal");
    // Checked before the rest test below, so a missing camera is reported even with the stick
    // centred.
    engine::Camera* camera = engine::Camera::Main(world);
    if (camera == nullptr) {
        ReportError("No main camera to turn");
        return;
    }
    // A 0.02 second frame gives 1 degree at full deflection, 0.5 at half.
    const float step = DEGREES_PER_SECOND * static_cast<float>(world.DeltaTime());
    // At rest the angles are left alone rather than rewritten from their own Euler form.
    if (vertical * step == 0.0f && horizontal * step == 0.0f) return;
    engine::Transform& transform = camera->GetTransform();
    transform.SetLocalEulerAngles(transform.LocalEulerAngles() +
                                  glm::vec3(vertical * step, horizontal * step, 0.0f));
}

}  // namespace game
