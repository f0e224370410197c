// The layers hold: each folder of the code includes only the folders its row below allows, the outside
// libraries stay inside the backend that wraps them, and only the window backend sees SDL.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path ROOT = fs::path(CHROMARING_SOURCE_ASSETS).parent_path();
const fs::path SOURCE = ROOT / "src";

// Who may include whom, by folder (a folder of src/, with platform/ split into the engine core and its
// subfolders; deeper folders count as the one above them). A folder may always include itself. Rows go
// by folder, not by file, so a file moved within a folder keeps its rights; a new folder needs a row.
struct Row {
    std::string_view folder;
    std::set<std::string_view> mayInclude;
};

const std::vector<Row> FOLDERS = {
    // The front ends: the desktop's knows everything but the browser backend; the browser's (web/src,
    // beside src/) everything but the desktop-only backends.
    {"app", {"scene", "game", "ring", "balls", "ui", "fx", "services", "platform", "platform/draw", "platform/store",
             "platform/native", "platform/sdl", "platform/headless"}},
    {"web/src", {"app", "scene", "game", "ring", "balls", "ui", "fx", "services", "platform", "platform/draw",
                 "platform/store", "platform/web"}},
    // The scene builder puts every subsystem together.
    {"scene", {"game", "ring", "balls", "ui", "fx", "services", "platform", "platform/sound"}},
    // The game, one folder per subsystem. The controller (game/) drives the others, which call back into it.
    {"game", {"ring", "balls", "ui", "fx", "services", "platform", "platform/store"}},
    {"ui", {"game", "ring", "fx", "services", "platform"}},
    {"balls", {"game", "ring", "fx", "platform"}},
    {"ring", {"game", "fx", "platform"}},
    {"fx", {"game", "platform"}},
    {"services", {"platform"}},
    // The engine knows no game folder, and its portable part (core, draw/, store/, sound/) no backend.
    {"platform", {"platform/draw", "platform/store"}},
    {"platform/draw", {"platform"}},
    {"platform/store", {"platform"}},
    {"platform/sound", {"platform"}},
    // The backends build on the portable part and never on each other; native/ is the desktop's own.
    {"platform/native", {"platform", "platform/store"}},
    {"platform/sdl", {"platform", "platform/draw", "platform/sound"}},
    {"platform/headless", {"platform", "platform/draw", "platform/sound"}},
    {"platform/web", {"platform", "platform/draw", "platform/store", "platform/sound"}},
};

// Outside libraries (angle-bracket includes that start with the prefix) and the only folders that may
// include them. SDL has a test of its own below.
struct Library {
    std::string_view prefix;
    std::set<std::string_view> folders;
};

const std::vector<Library> LIBRARIES = {
    {"openssl/", {}},  // the game has its own crypto; only the tests use OpenSSL, as an oracle
    {"emscripten", {"platform/web", "web/src"}},
    {"GLES", {"platform/web"}},
    {"stb", {"platform/draw"}},
};

// A tree of sources: where it is on disk, and the folder name its files get (empty: their own folder
// under it, as src/ has).
struct Tree {
    fs::path dir;
    std::string folder;
};

std::vector<Tree> Trees(const fs::path& root) { return {{root / "src", ""}, {root / "web" / "src", "web/src"}}; }

// The folder of a path under src/ ("ring/gyro.h" -> "ring", "platform/draw/x/y.h" -> "platform/draw").
std::string FolderOf(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) return {};
    const std::string top = path.substr(0, slash);
    if (top != "platform") return top;
    const auto next = path.find('/', slash + 1);
    return next == std::string::npos ? top : path.substr(0, next);
}

struct Include {
    std::string path;  // as written between the quotes or brackets
    bool angled = false;
};

// The include on this line, if the line is one.
std::optional<Include> ParseInclude(const std::string& line) {
    auto at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    const auto open = line.find_first_of("<\"", at + 7);
    if (open == std::string::npos) return std::nullopt;
    const bool angled = line[open] == '<';
    const auto close = line.find(angled ? '>' : '"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    return Include{line.substr(open + 1, close - open - 1), angled};
}

struct Source {
    std::string name;    // shown in messages: the path from the repository root
    std::string folder;  // its row's folder
};

// Calls visit(source, file) for every .h and .cpp of the trees under `root`.
template <typename Visit>
void ForEachSource(const fs::path& root, Visit visit) {
    for (const Tree& tree : Trees(root)) {
        if (!fs::is_directory(tree.dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(tree.dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string rel = fs::relative(entry.path(), tree.dir).generic_string();
            visit(Source{fs::relative(entry.path(), root).generic_string(),
                         tree.folder.empty() ? FolderOf(rel) : tree.folder},
                  entry.path());
        }
    }
}

// Calls visit(source, include, "file:line: text") for every include of those files.
template <typename Visit>
void ForEachInclude(const fs::path& root, Visit visit) {
    ForEachSource(root, [&](const Source& source, const fs::path& file) {
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (const auto include = ParseInclude(line))
                visit(source, *include, source.name + ":" + std::to_string(n) + ": " + line);
    });
}

// One message per include that breaks the tables, and one per source folder without a row.
std::vector<std::string> Violations(const fs::path& root, const std::vector<Row>& rows,
                                    const std::vector<Library>& libraries) {
    std::map<std::string, const Row*, std::less<>> byFolder;
    for (const Row& r : rows) byFolder[std::string(r.folder)] = &r;
    std::vector<std::string> found;
    std::set<std::string> unknown;
    ForEachSource(root, [&](const Source& source, const fs::path&) {
        if (!byFolder.contains(source.folder) && unknown.insert(source.folder).second)
            found.push_back("folder '" + source.folder + "' (" + source.name +
                            ") has no row in the table of allowed includes; give it one");
    });
    ForEachInclude(root, [&](const Source& source, const Include& include, const std::string& where) {
        const auto row = byFolder.find(source.folder);
        if (row == byFolder.end()) return;
        if (include.angled) {
            for (const Library& lib : libraries)
                if (include.path.rfind(lib.prefix, 0) == 0 && !lib.folders.contains(source.folder))
                    found.push_back(where + "  (" + std::string(lib.prefix) + " belongs to other folders)");
            return;
        }
        const std::string target = FolderOf(include.path);
        if (target.empty() || target == source.folder) return;  // beside the file, or its own folder
        if (!row->second->mayInclude.contains(target))
            found.push_back(where + "  (" + source.folder + "/ may not include " + target + "/)");
    });
    return found;
}

// A small tree on disk for the checker's own tests.
class FakeTree {
public:
    FakeTree() : root_(fs::temp_directory_path() / ("layering_test_" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
    }
    ~FakeTree() { fs::remove_all(root_); }
    FakeTree(const FakeTree&) = delete;
    FakeTree& operator=(const FakeTree&) = delete;

    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

TEST(Layering, EveryFolderIncludesOnlyWhatItsRowAllows) {
    ASSERT_TRUE(fs::is_directory(SOURCE)) << SOURCE;
    for (const auto& v : Violations(ROOT, FOLDERS, LIBRARIES)) ADD_FAILURE() << v;
}

TEST(Layering, EveryRowNamesAFolderThatHoldsCode) {
    std::set<std::string> present;
    ForEachSource(ROOT, [&](const Source& source, const fs::path&) { present.insert(source.folder); });
    for (const Row& r : FOLDERS) {
        EXPECT_TRUE(present.contains(std::string(r.folder))) << "the table has a row for " << r.folder
                                                             << "/, which holds no code now";
        for (const auto& target : r.mayInclude)
            EXPECT_TRUE(present.contains(std::string(target))) << r.folder << "/ may include " << target
                                                               << "/, which holds no code now";
    }
}

// The checker itself: it must name every offending line, not only the first of a file, and a folder
// that the table does not know.
TEST(Layering, TheCheckerReportsEveryOffendingLine) {
    FakeTree tree;
    tree.Write("src/ring/arc.cpp",
               "#include \"ring/arc.h\"\n"
               "#include \"game/types.h\"\n"
               "#include \"ui/menu_view.h\"\n"
               "  #  include \"balls/ball.h\"  // spaced out\n"
               "#include <openssl/evp.h>\n"
               "#include <vector>\n");
    tree.Write("src/platform/draw/painter.h", "#include \"platform/sdl/sdl_backend.h\"\n#include \"platform/math.h\"\n");
    tree.Write("src/platform/native/prefs_file.cpp", "#include <openssl/evp.h>\n#include \"platform/store/crypto.h\"\n");
    tree.Write("src/widgets/button.cpp", "#include \"platform/ui.h\"\n");
    tree.Write("web/src/page.cpp", "#include \"page.h\"\n#include \"platform/native/prefs_file.h\"\n#include <emscripten.h>\n");

    auto found = Violations(tree.Root(), FOLDERS, LIBRARIES);
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = {
        "folder 'widgets' (src/widgets/button.cpp) has no row in the table of allowed includes; give it one",
        "src/platform/draw/painter.h:1: #include \"platform/sdl/sdl_backend.h\"  (platform/draw/ may not include "
        "platform/sdl/)",
        "src/platform/native/prefs_file.cpp:1: #include <openssl/evp.h>  (openssl/ belongs to other folders)",
        "src/ring/arc.cpp:3: #include \"ui/menu_view.h\"  (ring/ may not include ui/)",
        "src/ring/arc.cpp:4:   #  include \"balls/ball.h\"  // spaced out  (ring/ may not include balls/)",
        "src/ring/arc.cpp:5: #include <openssl/evp.h>  (openssl/ belongs to other folders)",
        "web/src/page.cpp:2: #include \"platform/native/prefs_file.h\"  (web/src/ may not include platform/native/)",
    };
    EXPECT_EQ(found, expected);
}

TEST(Layering, FoldersOfPaths) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ring/gyro.h", "ring"},
        {"scene/widgets/button.h", "scene"},
        {"platform/scene.h", "platform"},
        {"platform/draw/draw_list.h", "platform/draw"},
        {"platform/draw/deep/x.h", "platform/draw"},
        {"page_options.h", ""},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

// ---- SDL only in the window backend

// Whether the line is an include whose path starts with one of the prefixes (after its < or ").
bool IncludesAny(const std::string& line, const std::vector<std::string>& prefixes) {
    const auto include = ParseInclude(line);
    if (!include) return false;
    for (const auto& p : prefixes)
        if (include->path.rfind(p, 0) == 0) return true;
    return false;
}

// Lines "file:line: text" of every include under `dir` naming one of the prefixes, except in the allowed folder.
std::vector<std::string> IncludesMatching(const fs::path& dir, const std::vector<std::string>& pattern,
                                          const fs::path& allowed) {
    std::vector<std::string> hits;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const auto rel = fs::relative(entry.path(), SOURCE);
        if (!allowed.empty() && rel.string().rfind(allowed.string(), 0) == 0) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (IncludesAny(line, pattern)) hits.push_back(rel.string() + ":" + std::to_string(n) + ": " + line);
    }
    return hits;
}

TEST(Layering, OnlyTheWindowBackendIncludesSdl) {
    ASSERT_TRUE(fs::is_directory(SOURCE)) << SOURCE;
    const std::vector<std::string> sdl{"SDL"};
    const auto hits = IncludesMatching(SOURCE, sdl, "platform/sdl/");
    for (const auto& h : hits) ADD_FAILURE() << h;
    // The check itself must be able to see an include: the backend has plenty.
    EXPECT_FALSE(IncludesMatching(SOURCE / "platform/sdl", sdl, "").empty());
}

}  // namespace
