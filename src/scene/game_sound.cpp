#include "scene/game_sound.h"

#include <memory>
#include <string>

#include "fx/audio_controller.h"
#include "fx/music_player.h"
#include "game/game_manager.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/sound/mixer.h"
#include "scene/music_stream.h"
#include "scene/sounds.h"
#include "ui/pause_menu.h"

namespace cr::scene {
namespace {

// Makes the game's clips a frame at a time from the second frame on (the first is on screen before any
// of this work), about a millisecond a frame for the first third of a second. A sound asked for sooner
// (a press in the first moments) has the controller make the rest at once.
class SoundMaking final : public Component {
public:
    explicit SoundMaking(std::shared_ptr<GameSoundMaker> maker) : maker_(std::move(maker)) {}
    void Update() override {
        if (!started_) {
            started_ = true;
            return;
        }
        if (maker_ && !maker_->MakeNext()) maker_.reset();
    }

private:
    std::shared_ptr<GameSoundMaker> maker_;
    bool started_ = false;
};

// A maker of fresh playings of a track, or nothing when the file has no such track.
std::function<std::shared_ptr<SampleStream>()> Maker(const MusicTracks& tracks, const char* name) {
    const auto it = tracks.find(name);
    if (it == tracks.end()) {
        log::Line(std::string("the music file has no track '") + name + "'");
        return {};
    }
    std::shared_ptr<const MusicTrack> track = it->second;
    return [track] { return std::make_shared<MusicStream>(track, Mixer::RATE); };
}

}  // namespace

GameObject& BuildSoundEffects(Scene& scene) {
    GameObject& audioObj = scene.CreateObject("Audio");
    AudioSource& source = audioObj.AddComponent<AudioSource>();
    AudioController& audio = audioObj.AddComponent<AudioController>();
    auto maker = std::make_shared<GameSoundMaker>(Mixer::RATE);
    const GameSounds& sounds = maker->Sounds();
    audio.orgAS = &source;
    audio.buttonClick = sounds.buttonClick;
    audio.newGame = sounds.newGame;
    audio.absorbBall = sounds.absorbBall;
    audio.absorbScale = sounds.absorbScale;
    audio.hit = sounds.hit;
    audio.multiplierUp = sounds.multiplierUp;
    audio.gameOver = sounds.gameOver;
    audio.levelComplete = sounds.levelComplete;
    // Once every clip is made the maker is gone and this does nothing.
    audio.makeClips = [weak = std::weak_ptr<GameSoundMaker>(maker)] {
        if (const auto m = weak.lock())
            while (m->MakeNext()) {
            }
    };

    audioObj.AddComponent<SoundMaking>(std::move(maker));
    return audioObj;
}

void BuildMusic(GameObject& audioObj, const Resources& resources) {
    MusicPlayer& music = audioObj.AddComponent<MusicPlayer>();
    const std::optional<std::string> text = resources.LoadText("music");
    std::string error;
    const MusicTracks tracks = text ? ReadMusic(*text, Mixer::RATE, error) : MusicTracks{};
    if (!text) log::Line("no music file at " + resources.PathOf("music").string() + "; the game plays without music");
    else if (!error.empty()) log::Line(error + "; the game plays without music");
    if (!tracks.empty()) {
        music.menuMusic = Maker(tracks, "menu");
        music.playMusic = Maker(tracks, "play");
    }
    music.gameUnderWay = [] {
        return (GameManager::gm && GameManager::gm->isPlaying) || (PauseMenu::pm && PauseMenu::pm->IsPaused());
    };
}

}  // namespace cr::scene
