#include "platform/sdl/mixer_audio.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/sdl/wav_encoder.h"

namespace cr::sdl {

void MixerAudio::Open() {
    if (open_) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Line(std::string("no sound device (") + SDL_GetError() + "); the game plays silently");
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Line(std::string("no sound device (") + Mix_GetError() + "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(MIXER_CHANNELS);
    open_ = true;
}

void MixerAudio::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void MixerAudio::Play(int, const AudioClip& clip, float volume) {
    if (!open_ || clip.samples.empty()) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // With every voice busy the oldest gives way: the newest sound is the one the player just caused.
    int voice = Mix_GroupAvailable(-1);
    if (voice < 0) voice = Mix_GroupOldest(-1);
    if (voice < 0) return;
    // The volume is set before the clip starts, so no sample plays at the voice's previous volume.
    Mix_Volume(voice, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    Mix_PlayChannel(voice, chunk, 0);
}

Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip) {
    const std::uint64_t key = clip.ContentKey();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
    const std::vector<std::uint8_t> wav = EncodeWav(clip);
    ChunkPtr chunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
    // A clip that fails keeps an empty entry: said once, then skipped.
    if (!chunk) log::Line("cannot load the sound '" + clip.name + "': " + Mix_GetError());
    return chunks_.emplace(key, std::move(chunk)).first->second.get();
}

}  // namespace cr::sdl
