#pragma once
// The music: a calm loop in the menus and a driving one while a game is played, faded one into the
// other. When a game ends the music stops, so the game-over or level-complete sound is heard alone,
// and the calm loop comes back a little later. With sound off there is no music. The tracks are made
// on request by the scene's configuration (they are synthesised while they play, in the mixer). The
// output may be gone before the scene is (tests keep it beside the scene), so nothing is asked of it
// at destruction: a scene made next replaces whatever music still plays.

#include <functional>
#include <memory>

#include "platform/audio.h"
#include "platform/component.h"

namespace cr {

class MusicPlayer : public Component {
public:
    // Seconds of quiet after a game ends before the menu music comes back.
    static constexpr double AFTER_GAME_PAUSE = 2.0;

    enum class Mood { None, Menu, Play };

    // ---- scene configuration: each call makes a new playing of the track; empty: no such music.
    std::function<std::shared_ptr<SampleStream>()> menuMusic;
    std::function<std::shared_ptr<SampleStream>()> playMusic;
    // True while a game is under way, which a pause does not end (its music plays on under the pause
    // screen); empty: while the game controller plays.
    std::function<bool()> gameUnderWay;

    void Update() override;

    // What plays now.
    Mood Playing() const { return playing_; }

private:
    bool GameOn() const;
    Mood Wanted() const;
    void Switch(Mood mood);

    // Per run.
    Mood playing_ = Mood::None;
    double quietUntil_ = 0;  // game time until which the menu music holds off
    bool wasPlaying_ = false;
};

}  // namespace cr
