/*
 * Copies the source label's text to this object's label on enabling and on each update, writing
 * only when the two differ.
 */
#include "game/presentation/TextMirror.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

namespace game {

void TextMirror::Copy() {
    const engine::SceneObject* from = source.Get();
    const auto* text = from != nullptr ? from->GetComponent<engine::Text>() : nullptr;
    auto* own = Object().GetComponent<engine::Text>();
    // With either label missing, the text stays as it was.
    if (text != nullptr && own != nullptr && own->text != text->text) own->text = text->text;
}

}  // namespace game
