#pragma once

namespace app {

/// Adds the "ui" key to the state dump: the controls on screen (name, interactable, look, label)
/// and the loading bar's progress.
void AddUiStateSection();

/// Adds the "screen" key, for a run that draws: where each shown widget is on the picture
/// (pixels, origin top left), so that a check of a picture or a touch knows where to look.
void AddScreenStateSection();

}  // namespace app
