#include "engine/World.h"

#include "engine/WorldState.h"

#include <cstring>

#include <algorithm>
#include <unordered_set>

namespace engine {

// The name and tag indexes behind Find and FindWithTag, and the hierarchy order they are kept in.
//
// The default tag has no list: nearly every object carries it and play never looks it up, while
// keeping it sorted was most of what an object's arrival and departure cost (a search through
// hundreds of objects' ancestry, and a shift of the list behind it). Asking for it walks the
// hierarchy instead.

namespace {
bool Indexed(const std::string& tag) {
    return tag != DEFAULT_TAG;
}
}  // namespace

void World::InsertOrdered(std::vector<SceneObject*>& list, SceneObject& object) {
    // New objects mostly land last in hierarchy order; check the end before searching.
    if (list.empty() || HierarchyBefore(*list.back(), object)) {
        list.push_back(&object);
        return;
    }
    auto at = std::upper_bound(
        list.begin(), list.end(), &object,
        [this](const SceneObject* a, const SceneObject* b) { return HierarchyBefore(*a, *b); });
    list.insert(at, &object);
}

void World::EraseOrdered(std::vector<SceneObject*>& list, SceneObject& object) {
    // What goes is mostly the oldest of its name (a shot's effects die in the order they came):
    // the search would read a dozen objects' ancestry to find it at the front.
    if (!list.empty() && list.front() == &object) {
        list.erase(list.begin());
        return;
    }
    auto at = std::lower_bound(
        list.begin(), list.end(), &object,
        [this](const SceneObject* a, const SceneObject* b) { return HierarchyBefore(*a, *b); });
    if (at == list.end() || *at != &object) at = std::find(list.begin(), list.end(), &object);
    if (at != list.end()) list.erase(at);
}

void World::IndexSubtree(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        InsertOrdered(state_->byName[o->name_], *o);
        if (Indexed(o->tag_)) InsertOrdered(state_->byTag[o->tag_], *o);
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

void World::UnindexSubtree(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        EraseOrdered(state_->byName[o->name_], *o);
        if (Indexed(o->tag_)) EraseOrdered(state_->byTag[o->tag_], *o);
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

void World::UnindexAll(const std::vector<SceneObject*>& doomed) {
    constexpr size_t ONE_BY_ONE = 16;
    if (doomed.size() < ONE_BY_ONE) {
        for (SceneObject* o : doomed) {
            EraseOrdered(state_->byName[o->name_], *o);
            if (Indexed(o->tag_)) EraseOrdered(state_->byTag[o->tag_], *o);
        }
        return;
    }
    // A scene change takes thousands at once: one pass over each list they sit in, not one
    // erase (and shift) per object.
    std::unordered_set<SceneObject*> gone(doomed.begin(), doomed.end());
    auto isGone = [&gone](SceneObject* o) { return gone.count(o) != 0; };
    auto sweep = [&isGone](auto& index, std::string_view key) {
        auto it = index.find(key);
        if (it != index.end()) std::erase_if(it->second, isGone);
    };
    std::unordered_set<std::string_view> names;
    std::unordered_set<std::string_view> tags;
    for (SceneObject* o : doomed) {
        if (names.insert(o->name_).second) sweep(state_->byName, std::string_view(o->name_));
        if (Indexed(o->tag_) && tags.insert(o->tag_).second)
            sweep(state_->byTag, std::string_view(o->tag_));
    }
}

void World::Reindex(SceneObject& object, const std::string& oldName, std::string newName,
                    const std::string& oldTag, std::string newTag) {
    if (oldName != newName) {
        EraseOrdered(state_->byName[oldName], object);
        object.name_ = std::move(newName);
        InsertOrdered(state_->byName[object.name_], object);
    }
    if (oldTag != newTag) {
        if (Indexed(oldTag)) EraseOrdered(state_->byTag[oldTag], object);
        object.tag_ = std::move(newTag);
        if (Indexed(object.tag_)) InsertOrdered(state_->byTag[object.tag_], object);
    }
}

bool World::HierarchyBefore(const SceneObject& a, const SceneObject& b) const {
    // Depth-first order: bring both to the same depth (an ancestor comes first), then climb to
    // the two siblings under a common parent and compare their places.
    auto depth = [](const SceneObject* o) {
        int d = 0;
        for (; o->parent_ != nullptr; o = o->parent_)
            ++d;
        return d;
    };
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    int dx = depth(x);
    int dy = depth(y);
    for (; dx > dy; --dx)
        x = x->parent_;
    for (; dy > dx; --dy)
        y = y->parent_;
    if (x == y) return depth(&a) < depth(&b);
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->siblingPlace_ < y->siblingPlace_;
}

SceneObject* World::FirstActive(const std::vector<SceneObject*>* candidates) const {
    if (candidates == nullptr) return nullptr;
    for (SceneObject* o : *candidates) {
        if (o->activeInHierarchy_) return o;
    }
    return nullptr;
}

namespace {
// The index's list for a key (null when it has none), through the recent keys, which the name
// and tag indexes share.
const std::vector<SceneObject*>* Listed(
    const WorldState::NameIndex& index, std::string_view key,
    std::array<WorldState::RecentKey, WorldState::RECENT_KEYS>& recent) {
    if (key.size() > WorldState::RecentKey::MAX) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &it->second;
    }
    const uint64_t at = reinterpret_cast<uintptr_t>(key.data()) * 0x9E3779B97F4A7C15ull;
    WorldState::RecentKey& slot = recent[at >> (64 - WorldState::RECENT_KEY_BITS)];
    if (slot.index == &index && slot.size == key.size() &&
        std::memcmp(slot.text, key.data(), key.size()) == 0)
        return slot.list;
    auto it = index.find(key);
    if (it == index.end()) return nullptr;  // not remembered: the key may be made later
    slot.index = &index;
    slot.size = static_cast<uint8_t>(key.size());
    std::memcpy(slot.text, key.data(), key.size());
    slot.list = &it->second;
    return &it->second;
}
}  // namespace

SceneObject* World::Find(std::string_view name) const {
    return FirstActive(Listed(state_->byName, name, state_->recentKeys));
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    std::vector<SceneObject*> untagged;
    return FirstActive(TaggedObjects(tag, untagged));
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    std::vector<SceneObject*> untagged;
    const std::vector<SceneObject*>* tagged = TaggedObjects(tag, untagged);
    if (tagged == nullptr) return found;
    for (SceneObject* o : *tagged) {
        if (o->activeInHierarchy_) found.push_back(o);
    }
    return found;
}

const std::vector<SceneObject*>* World::TaggedObjects(std::string_view tag,
                                                      std::vector<SceneObject*>& untagged) const {
    if (tag == DEFAULT_TAG) {
        untagged.clear();
        for (SceneObject* root : state_->roots)
            CollectSubtree(*root, untagged);
        std::erase_if(untagged, [](const SceneObject* o) { return Indexed(o->tag_); });
        return &untagged;
    }
    return Listed(state_->byTag, tag, state_->recentKeys);
}

std::span<Component* const> World::ComponentsOfType(const std::type_info& type) const {
    // By the record's address first, as the components' own joins file them; by the type's
    // name when that address is not known (a type none of which has joined yet).
    if (auto it = state_->byTypeRecord.find(&type); it != state_->byTypeRecord.end())
        return it->second->Live();
    auto it = state_->byType.find(std::type_index(type));
    if (it == state_->byType.end()) return {};
    return it->second.Live();
}

}  // namespace engine
