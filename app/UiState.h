#pragma once

namespace app {

/// Adds the "ui" key to the state dump: the controls on screen (name, interactable, look, label)
/// and the loading bar's progress.
void AddUiStateSection();

}  // namespace app
