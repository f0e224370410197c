/*
 * Each frame Update works out which mood the music should have and calls Switch only when that
 * differs from what plays.
 */
#include "fx/music_player.h"

#include "fx/audio_controller.h"
#include "game/game_manager.h"
#include "platform/scene.h"

namespace cr {

bool MusicPlayer::GameOn() const {
    if (gameUnderWay) return gameUnderWay();
    return GameManager::gm && GameManager::gm->isPlaying;
}

MusicPlayer::Mood MusicPlayer::Wanted() const {
    if (!AudioController::ac || !AudioController::ac->IsSoundOn()) return Mood::None;
    return GameOn() ? Mood::Play : Mood::Menu;
}

void MusicPlayer::Update() {
    const double now = GetScene().GetTime().time;
    const bool gameOn = GameOn();
    // A game just stopped: its last sound has the stage for a moment.
    if (wasPlaying_ && !gameOn) quietUntil_ = now + AFTER_GAME_PAUSE;
    wasPlaying_ = gameOn;
    Mood wanted = Wanted();
    // Only the menu mood is held back: after a game ending at 10 s it returns at 12 s, while a new
    // game gets its music at once.
    if (wanted == Mood::Menu && now < quietUntil_) wanted = Mood::None;
    if (wanted != playing_) Switch(wanted);
}

void MusicPlayer::Switch(Mood mood) {
    const auto& make = mood == Mood::Menu ? menuMusic : playMusic;
    std::shared_ptr<SampleStream> music = mood != Mood::None && make ? make() : nullptr;
    GetScene().GetServices().audio->PlayMusic(std::move(music));
    // Recorded even when no stream was made, so Update does not ask again every frame.
    playing_ = mood;
}

}  // namespace cr
