/*
 * Builds the game's audio tables, either from the built-in sound bank or from JSON. Both ways
 * start from Empty, which makes the mixer and its two groups, and then append entries that point
 * at those groups. FromJson checks each value through Reader, which writes the failing path and
 * the expected value into the caller's error text. Parsing stops at the first failure, and the
 * result is handed over only once both lists have been read.
 */
#include "game/audio/AudioData.h"

#include <cmath>
#include <optional>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "game/audio/GameSoundBank.h"

namespace {

// Tries the states from 0 up to LevelCompleted and compares their names exactly. A state numbered
// after LevelCompleted would not be found until the bound is moved.
std::optional<GameStates> StateFromName(std::string_view name) {
    for (int i = 0; i <= static_cast<int>(GameStates::LevelCompleted); ++i) {
        const auto s = static_cast<GameStates>(i);
        if (name == ToString(s)) return s;
    }
    return std::nullopt;
}

// Shared checks for one parse. Each of them leaves a message in `error` before it reports failure,
// so callers can return false at once without adding their own.
struct Reader {
    std::string& error;

    // Returns false so that a caller can write `return Fail(...)`. A second sound with length 0
    // gives "/sounds/1/length: expected a positive number of seconds, got 0".
    bool Fail(const std::string& path, const std::string& what, const nlohmann::json& got) {
        error = path + ": expected " + what + ", got " + got.dump();
        return false;
    }
    // The pointer returned points into `obj`, so it is valid only while the parsed JSON lives
    // unchanged.
    const nlohmann::json* Field(const nlohmann::json& obj, const std::string& path,
                                const char* key) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            error = path + "/" + key + ": missing";
            return nullptr;
        }
        return &*it;
    }
    bool String(const nlohmann::json& obj, const std::string& path, const char* key,
                std::string& out) {
        const nlohmann::json* v = Field(obj, path, key);
        if (!v) return false;
        // The type is tested first because get<std::string>() throws on a value that is not text.
        if (!v->is_string() || v->get<std::string>().empty())
            return Fail(path + "/" + key, "a non-empty text", *v);
        out = v->get<std::string>();
        return true;
    }
    bool Length(const nlohmann::json& obj, const std::string& path, float& out) {
        const nlohmann::json* v = Field(obj, path, "length");
        if (!v) return false;
        // Zero, negative and non-finite lengths are all refused, so a clip is not created with a
        // length that makes no sense.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() <= 0.0)
            return Fail(path + "/length", "a positive number of seconds", *v);
        out = v->get<float>();
        return true;
    }
    bool Group(const nlohmann::json& obj, const std::string& path, engine::AudioMixer& mixer,
               std::shared_ptr<engine::AudioMixerGroup>& out) {
        std::string name;
        if (!String(obj, path, "group", name)) return false;
        out = mixer.FindGroup(name);
        if (!out) {
            // Reading obj["group"] on a const object requires the key to exist; the String call
            // above has already made sure of that.
            return Fail(
                path + "/group",
                std::string("\"") + AudioData::MusicGroup + "\" or \"" + AudioData::SfxGroup + "\"",
                obj["group"]);
        }
        return true;
    }
};

}  // namespace

AudioData AudioData::Empty() {
    AudioData data;
    data.mixer = engine::AudioMixer::Create("GameMixer");
    // The groups come before the parameters, since each parameter is exposed for a group by name.
    data.mixer->AddGroup(MusicGroup);
    data.mixer->AddGroup(SfxGroup);
    data.mixer->ExposeParameter(MusicVolumeParameter, 0.f, MusicGroup);
    data.mixer->ExposeParameter(SfxVolumeParameter, 0.f, SfxGroup);
    return data;
}

AudioData AudioData::Defaults() {
    AudioData data = Empty();
    auto music = data.mixer->FindGroup(MusicGroup);
    auto sfx = data.mixer->FindGroup(SfxGroup);
    // A loop of its own for each screen: the menu, the battle, the lost and the won level.
    const std::pair<Musics, GameStates> kMusicStates[] = {
        {Musics::Intro, GameStates::MainMenu},
        {Musics::GamePlay, GameStates::Gameplay},
        {Musics::GameOver, GameStates::GameOver},
        {Musics::Win, GameStates::LevelCompleted},
    };
    for (const auto& [type, state] : kMusicStates) {
        data.musics.push_back(MusicData{type, GameSoundBank::Clip(type), music, {state}, {}});
    }
    // Walks the enum by number, so the table gets one entry per sound in enum order, each with the
    // overlap limit from the bank.
    for (int i = 0; i < kSoundsCount; ++i) {
        const auto type = static_cast<Sounds>(i);
        data.sounds.push_back(
            SoundDefinition{type, GameSoundBank::Clip(type), sfx, GameSoundBank::MaxOverlap(type)});
    }
    return data;
}

bool AudioData::FromJson(const nlohmann::json& json, AudioData& out, std::string& error) {
    Reader r{error};
    if (!json.is_object()) return r.Fail("", "an object with \"musics\" and \"sounds\"", json);
    // Everything is gathered in this local copy. An early return discards it, which is what keeps
    // `out` untouched on failure.
    AudioData data = Empty();
    // Both lists share the checks on type, clip, length and group; only the last part of the loop
    // body differs. Both keys must be present, but an empty list is accepted, and repeated types
    // are all kept.
    for (const char* list : {"musics", "sounds"}) {
        const std::string listPath = std::string("/") + list;
        const nlohmann::json* items = r.Field(json, "", list);
        if (!items) return false;
        if (!items->is_array()) return r.Fail(listPath, "a list", *items);
        const bool isMusic = std::string_view(list) == "musics";
        for (std::size_t i = 0; i < items->size(); ++i) {
            const nlohmann::json& item = (*items)[i];
            const std::string path = listPath + "/" + std::to_string(i);
            if (!item.is_object()) return r.Fail(path, "an object", item);
            std::string typeName, clipName;
            float length = 0.f;
            std::shared_ptr<engine::AudioMixerGroup> group;
            if (!r.String(item, path, "type", typeName)) return false;
            if (!r.String(item, path, "clip", clipName)) return false;
            if (!r.Length(item, path, length)) return false;
            // Looks the group up in the new mixer, so the entries belong to the mixer returned
            // with them.
            if (!r.Group(item, path, *data.mixer, group)) return false;
            engine::AudioClipPtr clip = engine::AudioClip::Create(clipName, length);
            if (isMusic) {
                std::optional<Musics> type = MusicsFromName(typeName);
                if (!type) return r.Fail(path + "/type", "a Musics name", item["type"]);
                MusicData music{*type, clip, group, {}, {}};
                const nlohmann::json* states = r.Field(item, path, "gameStates");
                if (!states) return false;
                if (!states->is_array()) return r.Fail(path + "/gameStates", "a list", *states);
                for (std::size_t k = 0; k < states->size(); ++k) {
                    const nlohmann::json& s = (*states)[k];
                    // A value that is not text becomes "no state" here, so it gets the same error
                    // as an unknown name instead of a throw from get.
                    std::optional<GameStates> state =
                        s.is_string() ? StateFromName(s.get<std::string>()) : std::nullopt;
                    if (!state) {
                        return r.Fail(path + "/gameStates/" + std::to_string(k),
                                      "a GameStates name", s);
                    }
                    music.gameState.push_back(*state);
                }
                data.musics.push_back(std::move(music));
            } else {
                std::optional<Sounds> type = SoundsFromName(typeName);
                if (!type) return r.Fail(path + "/type", "a Sounds name", item["type"]);
                // The overlap limit comes from the bank by type; the JSON has no field for it.
                data.sounds.push_back(
                    SoundDefinition{*type, clip, group, GameSoundBank::MaxOverlap(*type)});
            }
        }
    }
    out = std::move(data);
    return true;
}
