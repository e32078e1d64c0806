#pragma once

#include <string_view>

namespace game {

/// The interface sounds: scene objects of these names carrying an audio source.
class AudioList {
  public:
    static constexpr const char* BUTTON_CLICK = "Audio1";
    static constexpr const char* DROP_SOUND = "Audio2";
    static constexpr const char* CURRENCY = "Audio7";
    static inline int AudioIndex = 3;

    /// Starts the sound unless it is playing already. False (one error line) when the object or
    /// its audio source is missing; the caller's step ends there.
    static bool PlayAudio(std::string_view name);
    /// Starts the sound, restarting it when it plays.
    static bool PlayAudioFrequently(std::string_view name);

    /// Moves AudioIndex on within 3 to 6.
    void IncrementAudioIndex();
    void DecrementAudioIndex();
};

}  // namespace game
