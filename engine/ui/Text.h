#pragma once
// A line of text on a user-interface object, drawn inside the object's rectangle.

#include "engine/Component.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine {

enum class TextAlign { Left, Centre, Right };

class Text final : public ClonableComponent<Text> {
  public:
    std::string text;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    /// Letter height in reference pixels (scaled with the canvas).
    int fontSize = 28;
    /// Horizontal placement; vertically the text is always centred.
    TextAlign alignment = TextAlign::Centre;
    /// Labels let touches through to the control under them unless told otherwise.
    bool takesTouches = false;
};

}  // namespace engine
