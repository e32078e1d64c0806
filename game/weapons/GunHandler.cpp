/*
 * Keeps one gun of the list in view by switching scene objects on and off, and passes the rotate
 * buttons to the current gun's Player. A switch hides the whole list, moves the shared index and
 * then shows the new slot. The handlers registered at the end let callers reach these steps by
 * name.
 */
#include "game/weapons/GunHandler.h"

#include "engine/World.h"
#include "game/state/Report.h"
#include "game/weapons/Player.h"

namespace game {

GunHandler* GunHandler::Find() {
    engine::SceneObject* object = RequireObject("GameObject");
    if (object == nullptr) return nullptr;
    auto* rack = object->GetComponent<GunHandler>();
    if (rack == nullptr) ReportMissingComponent("GameObject", "GunHandler");
    return rack;
}

engine::SceneObject* GunHandler::CurrentGun() const {
    // The index is public and shared, so it is checked here against this rack's own list before
    // use.
    if (index < 0 || static_cast<size_t>(index) >= guns.size()) return nullptr;
    return guns[static_cast<size_t>(index)].Get();
}

Player* GunHandler::CurrentPlayer() const {
    engine::SceneObject* gun = CurrentGun();
    if (gun == nullptr) {
        ReportError("The gun rack has no gun at slot " + std::to_string(index));
        return nullptr;
    }
    // A gun object without a Player also yields null, so callers must test the result.
    auto* player = Require<Player>(*gun, "Player");
    return player;
}

void GunHandler::HideAll() {
    for (auto& gun : guns) {
        if (engine::SceneObject* g = gun.Get()) g->SetActive(false);
    }
}

void GunHandler::Show(int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= guns.size()) return;
    if (engine::SceneObject* g = guns[static_cast<size_t>(slot)].Get()) g->SetActive(true);
}

// An index outside the list is still stored: nothing is shown, and CurrentGun then returns null.
void GunHandler::ShowGun(int gunIndex) {
    HideAll();
    index = gunIndex;
    Show(index);
}

void GunHandler::NextGun() {
    HideAll();
    ++index;
    // Wraps past the end: with 17 guns, 16 becomes 17, which exceeds 16, so slot 0 follows. The
    // cast comes before the subtraction, so an empty list gives -1 and not a huge unsigned number.
    if (index > static_cast<int>(guns.size()) - 1) index = 0;
    Show(index);
}

void GunHandler::PreviousGun() {
    HideAll();
    --index;
    // Wraps the other way: with 17 guns, stepping back from 0 gives -1, which becomes 16.
    if (index < 0) index = static_cast<int>(guns.size()) - 1;
    Show(index);
}

void GunHandler::OnPointerDownRotateLeft() {
    // With no current Player the press is dropped; CurrentPlayer has already reported it.
    if (Player* p = CurrentPlayer()) p->OnPointerDownRotateLeft();
}
void GunHandler::OnPointerUpRotateLeft() {
    if (Player* p = CurrentPlayer()) p->OnPointerUpRotateLeft();
}
void GunHandler::OnPointerDownRotateRight() {
    if (Player* p = CurrentPlayer()) p->OnPointerDownRotateRight();
}
void GunHandler::OnPointerUpRotateRight() {
    if (Player* p = CurrentPlayer()) p->OnPointerUpRotateRight();
}

void GunHandler::Start() {
    HideAll();
    Show(0);
}

void GunHandler::DeclareOperations() {
    RegisterOperation("NextGun", [this] { NextGun(); });
    RegisterOperation("PreviousGun", [this] { PreviousGun(); });
    RegisterOperation("OnPointerDownRotateLeft", [this] { OnPointerDownRotateLeft(); });
    RegisterOperation("OnPointerUpRotateLeft", [this] { OnPointerUpRotateLeft(); });
    RegisterOperation("OnPointerDownRotateRight", [this] { OnPointerDownRotateRight(); });
    RegisterOperation("OnPointerUpRotateRight", [this] { OnPointerUpRotateRight(); });
}

}  // namespace game
