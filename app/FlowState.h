#pragma once
// The screen flow's keys of the state dump: the gun holder that the firing view shows and the way
// back hides, and whether its turntable turns.

namespace app {

/// Adds "gunHolder"; safe to call again.
void AddFlowStateSection();

}  // namespace app
