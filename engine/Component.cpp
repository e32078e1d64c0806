/*
 * Passes a component's requests for routines, delayed calls and hook changes to its owner's world,
 * along with the component itself, so the world can tell whose they are. The two setters also work
 * before there is a world, by just storing the flag; the rest need an owner that is in one. Named
 * operations stay here in a map that CallOperation looks up.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

World& Component::GetWorld() const {
    return *owner_->GetWorld();
}

Log& Component::GetLog() const {
    return GetWorld().GetLog();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the world is told, so OnEnabledChanged already sees the new state.
    enabled_ = enabled;
    if (owner_ != nullptr && owner_->GetWorld() != nullptr) {
        owner_->GetWorld()->OnEnabledChanged(*this);
    }
}

void Component::SetUpdateResting(bool resting) {
    if (updateResting_ == resting) return;
    if (owner_ != nullptr && owner_->GetWorld() != nullptr) {
        owner_->GetWorld()->SetUpdateResting(*this, resting);
    } else {
        updateResting_ = resting;
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    GetWorld().StopRoutinesOf(*this);
}

void Component::Invoke(std::string_view operation, double seconds) {
    GetWorld().ScheduleCall(*this, std::string(operation), seconds);
}

void Component::CancelInvoke() {
    GetWorld().CancelCallsOf(*this);
}

bool Component::CallOperation(std::string_view operation) {
    auto it = operations_.find(operation);
    if (it == operations_.end()) {
        GetLog().Error("\"" + owner_->Name() + "\" has no operation named \"" +
                       std::string(operation) + "\" to call");
        return false;
    }
    // Copy: the operation may register others.
    auto op = it->second;
    op();
    return true;
}

void Component::RegisterOperation(std::string name, std::function<void()> operation) {
    // Registering a name again replaces its operation.
    operations_[std::move(name)] = std::move(operation);
}

}  // namespace engine
