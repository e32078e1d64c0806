#pragma once
// Keys for development on a desktop: logs the fire mode every frame (debug level), wipes the
// settings store on Delete and saves a numbered screenshot at four times the screen size on J.
// The shots go to "Gun/<number>.png" in the game's save folder; numbering restarts with the scene.

#include "engine/Component.h"

#include <string>

namespace game {

class Developer : public engine::Component {
  public:
    static constexpr const char* WIPE_KEY = "Delete";
    static constexpr const char* SHOT_KEY = "J";
    static constexpr const char* SHOT_FOLDER = "Gun";
    static constexpr int SHOT_ENLARGEMENT = 4;

    /// The file of screenshot `number`: SHOT_FOLDER/<number>.png under the save folder.
    static std::string ShotPath(int number);
    /// Number of the last screenshot asked for (0 before the first).
    int LastShot() const { return file; }

    void Update() override;

  private:
    void SaveShot();
    int file = 0;
};

}  // namespace game
