/*
 * Turns the level data's JSON for the audio module into a live component and registers that
 * builder with the component factory. The builder checks the field names first, then sends the
 * music and each named effect through one shared reader, and last reads the two volumes. Problems
 * are reported through the BuildContext with the object and the field concerned. The factory finds
 * the builder by name, so registration has to come before any level data with an "AudioModule" is
 * built.
 */
#include "game/services/ServiceComponents.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/EngineComponents.hpp"
#include "engine/Prefab.hpp"
#include "game/services/AudioModule.hpp"

namespace pv {
namespace {

using nlohmann::json;

// {"clip": "sounds/button", "volumeMultiplier": 0.5}; volumes outside 0..1 are errors.
void ReadAudioFile(const json& spec, const char* field, AudioFile& out, GameObject& object,
                   BuildContext& ctx) {
    const auto it = spec.find(field);
    if (it == spec.end()) {
        ctx.Error(object, field, "is missing: every sound of the audio module is configured");
        return;
    }
    if (!it->is_object()) {
        ctx.Error(object, field, "must be an object with \"clip\" and \"volumeMultiplier\"");
        return;
    }
    prefab::CheckKnownFields(*it, {"clip", "volumeMultiplier"}, object, ctx);
    prefab::ReadString(*it, "clip", out.clip, object, ctx, true);
    prefab::ReadFloat(*it, "volumeMultiplier", out.volumeMultiplier, object, ctx);
    // Written as a negated range so that NaN is reported too: both comparisons are false for it,
    // while a test for "below 0 or above 1" would let it pass.
    if (!(out.volumeMultiplier >= 0.0f && out.volumeMultiplier <= 1.0f))
        ctx.Error(object, std::string(field) + ".volumeMultiplier", "must lie between 0 and 1");
}

void BuildAudioModule(GameObject& object, const json& spec, BuildContext& ctx) {
    AudioModule& audio = object.AddComponent<AudioModule>();
    std::initializer_list<const char*> fields = {
        "music",     "button",     "purchaseButton",    "eggTap",      "eggCrack",
        "speedUp",   "airship",    "boosterActivation", "coinsReward", "insufficientCoins",
        "birdClaim", "topBirdTap", "mapOpen",           "chest",       "musicVolume",
        "sfxVolume"};
    prefab::CheckKnownFields(spec, fields, object, ctx);
    ReadAudioFile(spec, "music", audio.music, object, ctx);
    // The result of Effect(cue) is dereferenced unchecked, so each name in EffectNames needs a
    // slot there. A new effect also needs its name in the field list above.
    for (const char* cue : AudioModule::EffectNames)
        ReadAudioFile(spec, cue, *audio.Effect(cue), object, ctx);
    // Pairing each field name with a pointer to its volume gives both the same check: a
    // musicVolume of 1.2 is reported under its own name.
    for (auto [field, volume] :
         {std::pair{"musicVolume", &audio.musicVolume}, std::pair{"sfxVolume", &audio.sfxVolume}}) {
        prefab::ReadFloat(spec, field, *volume, object, ctx);
        if (!(*volume >= 0.0f && *volume <= 1.0f)) ctx.Error(object, field, "must lie between 0 and 1");
    }
}

}  // namespace

void RegisterServiceComponents() { ComponentFactory::Register("AudioModule", BuildAudioModule); }

}  // namespace pv
