/*
 * Polls the level file and the text file by timestamp and size, and reloads whichever changed once
 * its content passes the checks. Start records the stamps as a baseline, Update calls CheckNow at
 * most once per poll interval, and CheckNow runs the reload for each changed file, then hands one
 * message to Show. Each reload checks before it replaces anything, so a refused edit leaves the
 * loaded data as it was. AddLevelReload builds the component with its message panel, whose rows
 * Show fills from Wrap.
 */
#include "scene/level_reload.h"

#include <exception>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/game_manager.h"
#include "game/level_check.h"
#include "game/level_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "ring/gyro.h"
#include "scene/widgets.h"
#include "ui/texts.h"

namespace cr::scene {
namespace {

// Shared by Wrap, the panel's height and the number of text rows, so the three stay in step.
constexpr int PANEL_LINES = 7;
constexpr std::size_t LINE_CHARS = 44;
constexpr float LINE_HEIGHT = 0.17f;

// The message cut into lines that fit the panel, at spaces where it can.
std::vector<std::string> Wrap(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Text past the last row is dropped.
    while (start < text.size() && out.size() < PANEL_LINES) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start > LINE_CHARS) {
            // A space right at the limit counts, so a line may be exactly 44 characters long. With
            // spaces at 10 and 40 in a 50-character line, the cut falls at 40 and the last 9
            // characters go on the next row.
            const std::size_t space = text.rfind(' ', start + LINE_CHARS);
            // The search runs backwards and may land in an earlier line. Only a space after the
            // start is taken, otherwise the word is cut hard, so each pass moves forward.
            end = space != std::string::npos && space > start ? space : start + LINE_CHARS;
        }
        out.push_back(text.substr(start, end - start));
        start = end;
        while (start < text.size() && (text[start] == ' ' || text[start] == '\n')) ++start;
    }
    return out;
}

}  // namespace

void LevelReload::Awake() { lr = this; }

void LevelReload::OnDestroy() {
    // A later instance may have taken the pointer over, and must keep it.
    if (lr == this) lr = nullptr;
}

void LevelReload::Start() {
    // The files as the game read them at start: only a later change reloads.
    const Resources* res = Object().GetScene().GetServices().resources;
    if (res) {
        levels_ = StampOf(res->PathOf("levels"));
        texts_ = StampOf(res->PathOf(Texts::FILE_NAME));
    }
    lastLook_ = std::chrono::steady_clock::now();
    if (panel) panel->SetActive(false);
}

void LevelReload::Update() {
    const auto now = std::chrono::steady_clock::now();
    if (std::chrono::duration<double>(now - lastLook_).count() < pollSeconds) return;
    lastLook_ = now;
    CheckNow();
}

// Any file error gives the default stamp, so a missing file equals itself from look to look, while
// its vanishing or return counts as a change.
LevelReload::Stamp LevelReload::StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    Stamp s;
    s.time = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    s.size = std::filesystem::file_size(file, ec);
    if (ec) return {};
    s.exists = true;
    return s;
}

bool LevelReload::CheckNow() {
    const Resources* res = Object().GetScene().GetServices().resources;
    if (!res) return false;
    bool reloaded = false;
    if (const Stamp s = StampOf(res->PathOf("levels")); !(s == levels_)) {
        // Stored before the reload is tried, so a bad file is checked once per save and not at
        // every poll.
        levels_ = s;
        reloaded = ReloadLevels() || reloaded;
    }
    if (const Stamp s = StampOf(res->PathOf(Texts::FILE_NAME)); !(s == texts_)) {
        texts_ = s;
        // The call stands left of the || so that it still runs when the levels have just been
        // reloaded.
        reloaded = ReloadTexts() || reloaded;
    }
    // A level problem hides a text problem, which appears once the levels are good.
    Show(levelsProblem_.empty() ? textsProblem_ : levelsProblem_);
    return reloaded;
}

bool LevelReload::ReloadLevels() {
    const Resources& res = *Object().GetScene().GetServices().resources;
    const std::string file = res.PathOf("levels").string();
    GameManager* gm = GameManager::gm;
    const Gyro* g = Gyro::g;
    if (!gm || !gm->levelManager || !g) return false;
    const auto text = res.LoadText("levels");
    if (!text) {
        levelsProblem_ = "cannot read the level file " + file;
        return false;
    }
    // The level checker's words (what --check-levels prints, errors only), then the game's own start check,
    // so an edit the game would refuse at start is refused here too.
    const CheckedLevelFile checked = CheckLevelFile(
        *text, {.palette = g->availableColors, .deadZone = g->deadZone, .segments = static_cast<int>(g->subArcs.size())});
    std::string problems;
    for (const LevelProblem& p : checked.problems)
        if (!p.warning) problems += (problems.empty() ? "" : "\n") + FormatProblem(p);
    if (problems.empty()) problems = ValidateLevelFile(*text, g->availableColors, g->deadZone);
    if (!problems.empty()) {
        levelsProblem_ = "the level file " + file + " cannot be used:\n" + problems;
        log::Line("level file not reloaded: " + levelsProblem_);
        return false;
    }
    // The new levels must be in place before ResetToLevel below builds from them.
    gm->levelManager->jsnLevels = LevelManager::ParseLevelFile(*text);
    levelsProblem_.clear();
    ++reloads_;
    log::Line("level file reloaded: " + file);
    // The same road as a debug jump to the level in play: the ring and the emitter are rebuilt and a
    // new game of it starts.
    gm->ResetToLevel(gm->levelManager->level);
    return true;
}

bool LevelReload::ReloadTexts() {
    const Resources& res = *Object().GetScene().GetServices().resources;
    const auto text = res.LoadText(Texts::FILE_NAME);
    // Parsing without exceptions turns broken JSON into a discarded value. That and the null of an
    // unreadable file both fail the object test.
    const nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        textsProblem_ = "the text file " + res.PathOf(Texts::FILE_NAME).string() + " is not a JSON object";
        return false;
    }
    textsProblem_.clear();
    Texts::Load(res);
    ++reloads_;
    log::Line("text file reloaded");
    return true;
}

void LevelReload::Show(std::string problem) {
    problem_ = std::move(problem);
    if (!panel) return;
    panel->SetActive(!problem_.empty());
    const std::vector<std::string> wrapped = Wrap(problem_);
    // Goes over every row, so leftovers of a longer message are blanked.
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->text = i < wrapped.size() ? wrapped[i] : "";
}

LevelReload& AddLevelReload(Scene& scene, GameObject& camera, float viewHeight) {
    GameObject& o = Child(scene, &camera, "LevelReload", {});
    LevelReload& reload = o.AddComponent<LevelReload>();
    // 0.17 * 7 + 0.2 = 1.39, which leaves a margin of 0.1 above and below the rows.
    const float height = LINE_HEIGHT * PANEL_LINES + 0.2f;
    GameObject& panel = Child(scene, &o, "ReloadProblem", {0, viewHeight / 2 - 0.15f - height / 2, 0});
    // Above everything else on screen: the designer must see why the edit did not take.
    AddPanel(panel, {.width = 3.9f, .height = height, .corner = 0.08f, .color = Color{0.35f, 0.04f, 0.06f, 0.92f},
                     .order = UI_CONTENT_ORDER + 50});
    for (int i = 0; i < PANEL_LINES; ++i) {
        // Row centres, counted down from the top margin: 0.51 for the first row to -0.51 for the
        // last.
        const float y = height / 2 - 0.1f - LINE_HEIGHT * (static_cast<float>(i) + 0.5f);
        GameObject& line = Child(scene, &panel, "Line" + std::to_string(i), {-1.85f, y, 0});
        reload.lines.push_back(
            &AddText(line, {.size = LINE_HEIGHT, .color = UI_TEXT, .align = TextAlign::Left, .order = UI_CONTENT_ORDER + 51}));
    }
    reload.panel = &panel;
    return reload;
}

}  // namespace cr::scene
