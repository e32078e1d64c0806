#pragma once
// Fades the graphic on its object out over a fixed number of frames (255 / fadeFactor), optionally
// letting it rise meanwhile; when it is gone the object hides itself and may end the game or be
// destroyed. Showing the object again replays the fade from full opacity.

#include "engine/Component.h"
#include "game/presentation/OverStatus.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {
class Image;
class RawImage;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class FadeOut : public engine::ClonableComponent<FadeOut> {
  public:
    /// Opacity taken away per frame, on a 0 to 255 scale (per frame, not per second).
    float fadeFactor = 3.0f;
    bool SelfDestroy = false;
    /// Seconds from the end of the fade to the destruction.
    float destroyTime = 0.0f;
    bool HideAim = true;
    bool ShowAimOnExit = false;
    OverStatus gameOverStatus = OverStatus::Failed;
    /// End the game with the result word when the fade has ended.
    bool GameOver = false;
    bool WaveCompleted = false;
    /// Rise along the object's own up axis while fading, `Speed` units per second.
    bool GoUp = false;
    float Speed = 3.0f;

    /// Current opacity, 0 to 255 (tests and the state dump read it).
    float Alpha() const { return alpha; }

    void Start() override;
    void Update() override;

  protected:
    void DeclareOperations() override;

  private:
    glm::vec4 color{0.0f};
    float alpha = 255.0f;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::RawImage* rawImage = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    std::string GameOverStatus;
};

}  // namespace game
