/*
 * Keeps the work components put off: coroutines that wait and resume, and operations called by
 * name after a delay. A routine runs to its first wait inside StartRoutine; from then on
 * RunRoutines asks RoutineReady about it and ResumeRoutine carries it to its next wait. Resumed
 * routines and called operations may add to the very lists being walked, so both passes go by
 * index up to a count taken beforehand. Stopping or cancelling only marks an entry, and the pass
 * drops marked entries after its loop, which keeps indexes steady meanwhile.
 */
#include "engine/World.h"

#include "engine/Log.h"
#include "engine/SpentFront.h"
#include "engine/WorldState.h"

#include <algorithm>
#include <limits>

namespace engine {

// Routines (resumed at step 7 of the frame, in start order) and delayed calls (after them, due
// by game time and never in the frame that scheduled them).

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.owner_->activeInHierarchy_) {
        log_.Error("A routine of \"" + owner.owner_->Name() +
                   "\" cannot start: the object is inactive");
        return {};
    }
    RoutineRecord record;
    record.id = state_->nextRoutineId++;
    record.owner = &owner;
    record.handle = routine.Release();
    owner.scheduled_ = true;
    state_->routines.push_back(record);
    const uint64_t id = record.id;
    ResumeRoutine(state_->routines.size() - 1);
    return RoutineHandle{id};
}

// The handle is copied out because the routine may start others and reallocate the vector. While
// `running` is set, StopRoutine and StopRoutinesOf only mark the record, since destroying a
// coroutine that is executing is undefined; its frame is destroyed here once it suspends.
void World::ResumeRoutine(size_t index) {
    state_->routines[index].running = true;
    Routine::Handle handle = state_->routines[index].handle;
    handle.resume();
    // The vector may have grown while the routine ran; index it again.
    RoutineRecord& record = state_->routines[index];
    record.running = false;
    if (record.stopped || handle.done()) {
        handle.destroy();
        record.handle = {};
        record.stopped = true;
        return;
    }
    ArmWait(record);
}

// Time counts from the moment of suspension: a 0.5 second wait armed at time 2.0 is due at 2.5.
void World::ArmWait(RoutineRecord& record) {
    RoutineWait& wait = record.handle.promise().wait;
    wait.armed = true;
    wait.frame = frame_.load();
    wait.targetTime = time_ + wait.seconds;
}

bool World::RoutineReady(const RoutineRecord& record) const {
    const RoutineWait& wait = record.handle.promise().wait;
    // Even a wait of zero seconds lasts until a later frame, so a routine resumes at most once per
    // frame here.
    if (frame_.load() <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return time_ >= wait.targetTime - TIME_EPSILON;
        case RoutineWait::Kind::Until:
            return !wait.until || wait.until();
        case RoutineWait::Kind::Operation:
            return wait.operation && wait.operation->IsDone();
    }
    return true;
}

void World::RunRoutines() {
    // Routines started during the loop land past `n`; they have already run their first part.
    const size_t n = state_->routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (state_->routines[i].stopped || !state_->routines[i].handle) continue;
        if (RoutineReady(state_->routines[i])) ResumeRoutine(i);
    }
    std::erase_if(state_->routines, [](const RoutineRecord& r) { return r.stopped && !r.running; });
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& record : state_->routines) {
        if (record.id != handle.id || record.stopped) continue;
        record.stopped = true;
        if (!record.running && record.handle) {
            record.handle.destroy();
            record.handle = {};
        }
    }
}

void World::StopRoutinesOf(const Component& owner) {
    // `scheduled_` is set by StartRoutine and ScheduleCall, so a component that used neither skips
    // the walk.
    if (!owner.scheduled_) return;
    for (auto& record : state_->routines) {
        if (record.owner != &owner || record.stopped) continue;
        record.stopped = true;
        if (!record.running && record.handle) {
            record.handle.destroy();
            record.handle = {};
        }
    }
}

size_t World::RoutineCount() const {
    size_t n = 0;
    // Stopped and finished records stay listed until RunRoutines sweeps them, so they are left
    // out.
    for (const auto& record : state_->routines)
        n += record.stopped ? 0 : 1;
    return n;
}

void World::ScheduleCall(Component& owner, std::string operation, double seconds) {
    owner.scheduled_ = true;
    const double due = time_ + seconds;
    state_->calls.push_back(DelayedCall{&owner, std::move(operation), due, frame_.load(), false});
    state_->firstCallDue = std::min(state_->firstCallDue, due);
}

void World::CancelCallsOf(const Component& owner) {
    if (!owner.scheduled_) return;
    for (size_t i = state_->callsHead; i < state_->calls.size(); ++i) {
        if (state_->calls[i].owner == &owner) state_->calls[i].cancelled = true;
    }
}

void World::RunDelayedCalls() {
    // Most frames nothing is due: the list (a few dozen calls a firing view keeps waiting) is
    // walked only when the earliest of them is.
    if (time_ < state_->firstCallDue - TIME_EPSILON) return;
    // Due calls run in the order they were scheduled, not by due time; those added by an operation
    // wait for a later pass.
    const size_t n = state_->calls.size();
    for (size_t i = state_->callsHead; i < n; ++i) {
        if (state_->calls[i].cancelled) continue;
        if (frame_.load() <= state_->calls[i].frame || time_ < state_->calls[i].due - TIME_EPSILON)
            continue;
        // Marked as spent so that the sweep below drops it.
        state_->calls[i].cancelled = true;
        Component* owner = state_->calls[i].owner;
        // Copied, because the operation may schedule more calls and reallocate the list.
        const std::string operation = state_->calls[i].operation;
        if (!owner->destroyed_) owner->CallOperation(operation);
    }
    // The spent ones go, and the earliest of the rest is found, in one pass.
    std::vector<DelayedCall>& calls = state_->calls;
    // With spent, spent, A due at 5, spent, B due at 3, `head` moves to 2, A stays, B shifts from
    // 4 to 3, the tail is cut at 4 and `first` becomes 3.
    size_t head = state_->callsHead;
    while (head < calls.size() && calls[head].cancelled)
        ++head;
    double first = std::numeric_limits<double>::infinity();
    size_t kept = head;
    for (size_t i = head; i < calls.size(); ++i) {
        if (calls[i].cancelled) continue;
        if (kept != i) calls[kept] = std::move(calls[i]);
        first = std::min(first, calls[kept].due);
        ++kept;
    }
    calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(kept), calls.end());
    GiveBackSpentFront(head, calls);
    state_->callsHead = head;
    state_->firstCallDue = first;
}

}  // namespace engine
