#include "app/PlayerChoices.h"

#include <vector>

#include "engine/Log.h"
#include "game/state/GameStatus.h"

namespace app {
namespace {

using Value = engine::SettingsStore::Value;

std::vector<PlayerChoice>& Choices() {
    static std::vector<PlayerChoice> choices = [] {
        // The settings panel's two switches; both start on at a first start.
        std::vector<PlayerChoice> own;
        own.push_back(FlagChoice("Vibration", game::GameStatus::Vibration));
        own.push_back(FlagChoice("ShellNoise", game::GameStatus::ShellNoise));
        return own;
    }();
    return choices;
}

}  // namespace

void AddPlayerChoice(PlayerChoice choice) {
    for (PlayerChoice& existing : Choices()) {
        if (existing.key == choice.key) {
            existing = std::move(choice);
            return;
        }
    }
    Choices().push_back(std::move(choice));
}

PlayerChoice FlagChoice(std::string key, bool& flag) {
    return {std::move(key), [&flag]() -> std::optional<Value> { return flag ? 1 : 0; },
            [&flag](const Value& value) {
                const int* kept = std::get_if<int>(&value);
                if (kept == nullptr || (*kept != 0 && *kept != 1)) return false;
                flag = *kept == 1;
                return true;
            }};
}

PlayerChoice NumberChoice(std::string key, float& number, float min, float max) {
    return {std::move(key), [&number]() -> std::optional<Value> { return number; },
            [&number, min, max](const Value& value) {
                float kept = 0.0f;
                if (const float* f = std::get_if<float>(&value)) {
                    kept = *f;
                } else if (const int* i = std::get_if<int>(&value)) {
                    kept = static_cast<float>(*i);
                } else {
                    return false;
                }
                if (!(kept >= min && kept <= max)) return false;
                number = kept;
                return true;
            }};
}

KeptChoices::KeptChoices(std::string path, engine::Log& log)
    : store_(std::move(path), &log), log_(log) {}

void KeptChoices::Restore(bool fresh) {
    if (!fresh) {
        store_.Load();
        for (const PlayerChoice& choice : Choices()) {
            const std::optional<Value> value = store_.Get(choice.key);
            if (!value) continue;
            if (!choice.restore(*value)) {
                log_.Error("Settings file " + store_.Path() + ": \"" + choice.key +
                           "\" has a value the game cannot use; it starts from its default");
            }
        }
    }
    // What is kept is what the file holds; a key it lacks, or a value the game could not use,
    // differs from the value in force and is written at the next save.
    kept_.clear();
    for (const PlayerChoice& choice : Choices()) {
        if (std::optional<Value> value = store_.Get(choice.key)) kept_.emplace(choice.key, *value);
    }
    // A first start, or a fresh one, writes nothing until the player changes something.
    if (fresh || store_.Size() == 0) kept_ = Current();
}

std::map<std::string, engine::SettingsStore::Value, std::less<>> KeptChoices::Current() const {
    std::map<std::string, Value, std::less<>> values;
    for (const PlayerChoice& choice : Choices()) {
        if (std::optional<Value> value = choice.read()) values.emplace(choice.key, *value);
    }
    return values;
}

bool KeptChoices::SaveIfChanged() {
    std::map<std::string, Value, std::less<>> now = Current();
    if (now == kept_) return true;
    for (const auto& [key, value] : now) {
        if (const int* i = std::get_if<int>(&value)) {
            store_.SetInt(key, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            store_.SetFloat(key, *f);
        } else {
            store_.SetString(key, std::get<std::string>(value));
        }
    }
    // One failure is one error line (the store writes it); the next change tries again.
    const bool saved = store_.Save();
    kept_ = std::move(now);
    return saved;
}

}  // namespace app
