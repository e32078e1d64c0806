#include "game/presentation/FadeOut.h"

#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/state/Constant.h"
#include "game/state/GameStatus.h"

namespace game {

namespace {
constexpr float FULL_OPACITY = 255.0f;
constexpr const char* DESTROY_OPERATION = "DestroySelf";
}  // namespace

void FadeOut::DeclareOperations() {
    RegisterOperation(DESTROY_OPERATION, [this] { GetWorld().Destroy(&Object()); });
}

void FadeOut::Start() {
    engine::SceneObject& self = Object();
    spriteRenderer = self.GetComponent<engine::SpriteRenderer>();
    rawImage = self.GetComponent<engine::RawImage>();
    image = self.GetComponent<engine::Image>();
    text = self.GetComponent<engine::Text>();
    GameOverStatus = gameOverStatus == OverStatus::Passed ? Constant::Passed : Constant::Failed;
}

void FadeOut::Update() {
    if (!Object().ActiveSelf()) return;
    alpha -= fadeFactor;

    // Only the first graphic fades; the colour keeps its hue and takes the new opacity.
    glm::vec4* graphic = nullptr;
    if (spriteRenderer != nullptr) {
        graphic = &spriteRenderer->color;
    } else if (rawImage != nullptr) {
        graphic = &rawImage->color;
    } else if (image != nullptr) {
        graphic = &image->color;
    } else if (text != nullptr) {
        graphic = &text->color;
    }
    if (graphic != nullptr) {
        color = *graphic;
        *graphic = glm::vec4(color.r, color.g, color.b, alpha / FULL_OPACITY);
    }

    if (GoUp) {
        const float rise = Speed * static_cast<float>(GetWorld().DeltaTime());
        // A widget's local space is its canvas's reference pixels, and its place on screen is its
        // layout's, not its transform's: it rises there.
        if (auto* layout = Object().GetComponent<engine::RectLayout>()) {
            layout->position.y += rise;
        } else {
            GetTransform().Translate(glm::vec3(0.0f, rise, 0.0f), engine::Space::Self);
        }
    }

    if (alpha > 0.0f) return;
    alpha = FULL_OPACITY;
    Object().SetActive(false);
    if (GameOver) {
        GameStatus::GameOverStatus = GameOverStatus;
        GameStatus::GameOver();
    }
    // A delayed call outlives the deactivation above, so the hidden object still goes.
    if (SelfDestroy) Invoke(DESTROY_OPERATION, static_cast<double>(destroyTime));
}

}  // namespace game
