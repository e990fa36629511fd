// The level command's subcommands, their arguments and their output.
#include "level/authoring/LevelCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "data/GameSettings.h"
#include "data/ItemDatas.h"
#include "data/JsonReader.h"
#include "data/LevelLoader.h"
#include "data/LevelValidator.h"
#include "data/LevelWriter.h"
#include "data/SaveData.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "level/authoring/LevelNotation.h"
#include "level/authoring/LevelProof.h"
#include "level/authoring/LevelRating.h"
#include "level/authoring/LevelSolver.h"
#include "rules/BoardModel.h"

namespace fs = std::filesystem;

namespace {

// The process exit codes, which the end of Usage() describes in words: a change to one needs the
// other. A search stopped by a bound also counts as kNotWon, because no win was shown.
constexpr int kDone = 0;
constexpr int kNotWon = 1;
constexpr int kBadInput = 2;

// One row of the command table. Parse accepts an option only if it stands in `values` (it takes a
// value) or `flags` (it takes none), or in kCommonValues; the synopsis is only printed.
struct Command {
    const char* name;
    const char* synopsis;
    std::set<std::string> values;
    std::set<std::string> flags;
};

// The table is a function static, so the Command pointer that Parse stores in Arguments stays
// valid until the program ends. A command added here also needs its branch in LevelCommand::Run.
const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"generate",
         "generate [LEVEL.json] [--goals C,C,...|--items NAME,NAME,...] [--top-width N] [--bottom-width N]\n"
         "         [--difficulty D] [--seed N] [--out FILE]",
         {"goals", "items", "top-width", "bottom-width", "difficulty", "seed", "out"},
         {}},
        {"change-item",
         "change-item LEVEL.json [--from NAME] [--to NAME] [--out FILE]",
         {"from", "to", "out"},
         {}},
        {"validate", "validate LEVEL.json... | --level N | --all", {"level"}, {"all"}},
        {"solve",
         "solve LEVEL.json | --level N | --all --scripts DIR  [--buy] [--max-nodes N] [--max-seconds S] "
         "[--max-memory MB]\n"
         "         [--out FILE]",
         {"level", "max-nodes", "max-seconds", "max-memory", "out", "scripts"},
         {"buy", "all"}},
        {"rate",
         "rate LEVEL.json... | --level N | --all  [--buy] [--playouts N] [--seed N] [--max-boards N] "
         "[--max-seconds S]\n"
         "         [--max-memory MB] [--markdown] [--taps]",
         {"level", "playouts", "seed", "max-boards", "max-seconds", "max-memory"},
         {"buy", "all", "markdown", "taps"}},
        {"show", "show LEVEL.json | --level N", {"level"}, {}},
        {"compose", "compose BOARD.txt [--out FILE]", {"out"}, {}},
    };
    return commands;
}

// Value options that every command accepts, so the table above does not repeat them.
const std::set<std::string> kCommonValues = {"assets", "set"};

// The parsed command line. Option names are stored without their leading dashes, and Parse has
// already checked them against the command.
struct Arguments {
    const Command* command = nullptr;
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    // Kept apart from `values` because --set may be repeated and each use counts, in the order
    // given.
    std::vector<std::string> sets;
    std::set<std::string> flags;

    bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
    // Null when the option was not given, which callers tell apart from an empty value such as
    // `--out=`.
    const std::string* Value(const std::string& name) const {
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
};

// The one exception type the subcommands throw for input they refuse; Run turns it into an
// "error:" line and kBadInput. It does not derive from std::exception, so a handler for that type
// would not catch it.
class Failure {
public:
    explicit Failure(std::string what) : what_(std::move(what)) {}
    const std::string& what() const { return what_; }

private:
    std::string what_;
};

// Accepts decimal text only when all of it is used up: "12" gives 12, while "12x", "+12", " 12",
// an empty text and a number too large for long long give nullopt.
std::optional<long long> ParseInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Reads a whole-number option within [low, high]. The fallback is returned unchecked, so it may
// lie outside the range and stand for "not given", as the 0 of --max-memory does.
long long IntegerOption(const Arguments& args, const std::string& name, long long fallback, long long low,
                        long long high) {
    const std::string* text = args.Value(name);
    if (text == nullptr)
        return fallback;
    auto value = ParseInteger(*text);
    if (!value || *value < low || *value > high) {
        throw Failure("--" + name + " takes a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not \"" + *text + "\"");
    }
    return *value;
}

/// --max-seconds and --max-memory, shared by solve and rate; absent means unbounded.
SearchBounds BoundsOption(const Arguments& args) {
    SearchBounds bounds;
    if (const std::string* text = args.Value("max-seconds")) {
        // Checked by the engine's own number syntax (the browser's C++ library has no
        // from_chars for doubles), then read at full precision.
        float checked = 0;
        const char* end = text->data() + text->size();
        // ParseFloat has to stop exactly at the end, so "10s" is refused; the float it yields is
        // not used further.
        const bool whole = engine::ParseFloat(text->data(), end, &checked) == end && !text->empty();
        const double seconds = whole ? std::strtod(text->c_str(), nullptr) : 0;
        // Written as !(seconds > 0) so that a NaN is refused along with zero and negative numbers.
        if (!whole || !(seconds > 0) || seconds > 1e7) {
            throw Failure("--max-seconds takes a number of seconds above 0, not \"" + *text + "\"");
        }
        bounds.maxSeconds = seconds;
    }
    // The option counts in units of 1024 * 1024 bytes: 512 becomes 536,870,912. The fallback 0
    // stays 0, which means no limit.
    bounds.maxBytes =
        static_cast<std::size_t>(IntegerOption(args, "max-memory", 0, 1, 1'000'000)) * 1024 * 1024;
    return bounds;
}

// Splits at commas, trims spaces around each part and drops empty parts: "Red, ,Blue" gives "Red"
// and "Blue". Only the space character is trimmed, so a tab stays in the name.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        const auto first = part.find_first_not_of(' ');
        const auto last = part.find_last_not_of(' ');
        if (first != std::string::npos)
            out.push_back(part.substr(first, last - first + 1));
    }
    return out;
}

// Turns the words after the program name into Arguments. The command has to come first, because it
// decides which options exist and whether the next word belongs to one of them; after it, options
// and positional words may be mixed.
Arguments Parse(const std::vector<std::string>& words) {
    Arguments args;
    if (words.empty())
        throw Failure("no command given");
    for (const Command& command : Commands()) {
        if (words[0] == command.name)
            args.command = &command;
    }
    if (args.command == nullptr)
        throw Failure("unknown command \"" + words[0] + "\"");
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Only words that start with two dashes and go on are options; "--" alone and words with a
        // single dash count as positional.
        if (word.rfind("--", 0) != 0 || word == "--") {
            args.positional.push_back(word);
            continue;
        }
        std::string name = word.substr(2), value;
        bool inlineValue = false;
        // Split at the first '=' only, so `--set=level=3` gives the name "set" and the value
        // "level=3".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        // Checked before any value is consumed, so an unknown option is reported itself and does
        // not swallow the word after it.
        const bool takesValue = args.command->values.count(name) != 0 || kCommonValues.count(name) != 0;
        if (!takesValue && args.command->flags.count(name) == 0) {
            throw Failure("unknown option --" + name + " for " + args.command->name);
        }
        if (!takesValue) {
            if (inlineValue)
                throw Failure("--" + name + " takes no value");
            args.flags.insert(name);
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= words.size())
                throw Failure("--" + name + " needs a value");
            // The next word is taken as it stands, even with a leading dash: `--seed -1` reaches
            // the range check of IntegerOption and is refused there.
            value = words[++i];
        }
        if (name == "set") {
            args.sets.push_back(value);
        } else {
            // Given twice, the last value wins, unlike --set, which collects.
            args.values[name] = value;
        }
    }
    return args;
}

/// The content a command works against: the settings catalog, the item catalog and the save
/// record the model plays with.
struct Content {
    fs::path assets;
    GameSettings settings;
    // Not owned here. The items of a loaded level point into this catalog, so it must stay
    // unchanged while any level is in use.
    const ItemDatas* catalog = nullptr;
    StandardAssets::SaveData save;
    // Whether the user set the save's "level" member with --set; Proof hands this on to LevelProof
    // beside the save itself.
    bool levelSet = false;
};

// Every command that works on a level starts here. The resource root is set before the catalog is
// loaded, since the catalog is asked for by its bare name and not by a path under the assets
// folder.
Content LoadContent(const Arguments& args) {
    Content content;
    content.assets = args.Value("assets") != nullptr ? fs::path(*args.Value("assets")) : fs::path("assets");
    engine::Resources::SetRoot(content.assets);
    std::string error;
    auto settings = GameSettings::Load(content.assets / "GameSettings.json", &error);
    if (!settings)
        throw Failure(error);
    content.settings = std::move(*settings);
    content.catalog = ItemDatas::Load("ItemDatas", &error);
    if (content.catalog == nullptr) {
        // A null catalog without a message is reported as a missing file.
        throw Failure(error.empty() ? (content.assets / "ItemDatas.json").string() + ": missing" : error);
    }
    for (const std::string& set : args.sets) {
        // Split at the first '=', so the value itself may contain more of them. The member name
        // and value are checked by SetByName, whose message is passed on.
        const auto eq = set.find('=');
        if (eq == std::string::npos)
            throw Failure("--set takes MEMBER=VALUE, not \"" + set + "\"");
        std::string problem;
        if (!content.save.SetByName(set.substr(0, eq), set.substr(eq + 1), &problem)) {
            throw Failure("--set " + set + ": " + problem);
        }
        if (set.substr(0, eq) == "level")
            content.levelSet = true;
    }
    return content;
}

struct LevelFile {
    fs::path path;
    /// The shipped level's number, or 0 for another file.
    int number = 0;
    LevelScript level;
};

/// The number N of ASSETS/Levels/Level N.json, or 0.
int ShippedNumber(const Content& content, const fs::path& path) {
    std::error_code ec;
    // Both folders are resolved before they are compared, so a relative path or one through a link
    // to the assets folder still counts as shipped.
    const fs::path parent = fs::weakly_canonical(path, ec).parent_path();
    if (ec || parent != fs::weakly_canonical(content.assets / "Levels", ec))
        return 0;
    const std::string name = path.filename().string();
    const std::string prefix = "Level ", suffix = ".json";
    // The name must be longer than the 11 characters of prefix and suffix together, so at least
    // one character is left for the number: "Level .json" gives 0.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    // For "Level 12.json", 13 characters long, this takes 13 - 6 - 5 = 2 characters from position
    // 6: "12".
    auto number = ParseInteger(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
    return number && *number >= 1 && *number < 100000 ? static_cast<int>(*number) : 0;
}

/// Loads a level as the game does; unless `unfinished`, it must also pass the game's checks.
LevelFile LoadLevel(const Content& content, const fs::path& path, bool unfinished = false) {
    // The loader's own checks apply in both modes. `unfinished` skips only ValidateLevel, so that
    // generate and change-item can start from a level that is not playable yet and show can print
    // one.
    auto loaded = LevelLoader::LoadFile(path, *content.catalog);
    if (!loaded.level)
        throw Failure(loaded.error);
    if (!unfinished) {
        if (std::string problem = ValidateLevel(*loaded.level); !problem.empty()) {
            throw Failure(path.string() + ": " + problem);
        }
    }
    return {path, ShippedNumber(content, path), std::move(*loaded.level)};
}

// Chooses the level files from --all, --level or the positional words, in that order, and refuses
// positional words beside either option. It returns at least one path or throws, so callers may
// take front(). `allowAll` says whether --all is looked at, `single` whether more than one
// positional file is an error.
std::vector<fs::path> LevelPaths(const Content& content, const Arguments& args, bool allowAll, bool single) {
    std::vector<fs::path> paths;
    if (allowAll && args.Has("all")) {
        if (!args.positional.empty())
            throw Failure("--all takes no level files");
        const int count = LevelLoader::CountLevelFiles(content.assets);
        if (count < 1)
            throw Failure((content.assets / "Levels" / "Level 1.json").string() +
                          ": missing: no level files");
        // Level numbers start at 1, so the last one is the count itself.
        for (int n = 1; n <= count; ++n) paths.push_back(LevelLoader::LevelPath(content.assets, n));
        return paths;
    }
    if (const std::string* number = args.Value("level")) {
        if (!args.positional.empty())
            throw Failure("--level takes no level file besides");
        auto n = ParseInteger(*number);
        if (!n || *n < 1 || *n > 100000)
            throw Failure("--level takes a level number from 1, not \"" + *number + "\"");
        paths.push_back(LevelLoader::LevelPath(content.assets, static_cast<int>(*n)));
        return paths;
    }
    for (const std::string& p : args.positional) paths.emplace_back(p);
    if (paths.empty())
        throw Failure(std::string(args.command->name) + " needs a level file");
    if (single && paths.size() > 1)
        throw Failure(std::string(args.command->name) + " takes one level file");
    return paths;
}

// Sends a result to --out, or to `out` when the option is absent. Callers do this as their last
// step, after every check, so a refused level leaves an existing file as it was.
void Write(const Arguments& args, std::ostream& out, const std::string& text) {
    const std::string* file = args.Value("out");
    if (file == nullptr) {
        out << text;
        return;
    }
    // Binary mode keeps line ends as they are on every platform. The file is emptied on opening,
    // which is harmless for an input file named again in --out, since its level is already in
    // memory.
    std::ofstream stream(*file, std::ios::binary | std::ios::trunc);
    stream << text;
    // Closed before the test, because buffered text may reach the disk only now and a full disk
    // would show up only here.
    stream.close();
    if (!stream)
        throw Failure(*file + ": cannot write the file");
}

/// Refuses a level the game's loader would refuse, by writing it and loading it back as the game
/// does: the loader keeps the one definition of every bound, and its messages name `label`.
void CheckLoadable(const Content& content, const LevelScript& level, const std::string& label) {
    // Only success or failure matters here; the reloaded copy is dropped.
    const LevelLoader::Result loaded =
        LevelLoader::Parse(LevelWriter::ToJson(level), label, *content.catalog);
    if (!loaded.level)
        throw Failure(loaded.error);
}

/// Runs an authoring operation: its information lines go to `err`, its first error line stops
/// the command.
template <typename Operation>
void Authoring(std::ostream& err, Operation operation) {
    // Marks the end of the log so far, so that only lines logged by this operation are passed on.
    const std::uint64_t mark = engine::Log::Mark();
    operation();
    for (const engine::LogEntry& entry : engine::Log::Since(mark)) {
        // Lines logged before the error have already gone to `err`. The exception leaves the
        // caller before it writes, so a half-changed level is not output.
        if (entry.level == engine::LogLevel::Error)
            throw Failure(entry.text);
        err << entry.text << "\n";
    }
}

// Looks up an item template named by an option. The pointer leads into the catalog, as a level's
// own item pointers do; `option` only serves the message.
const ItemData* CatalogItem(const Content& content, const std::string& name, const std::string& option) {
    const ItemData* item = content.catalog->Find(name);
    if (item == nullptr)
        throw Failure(option + ": unknown item \"" + name + "\"");
    return item;
}

// Fills stage 0 in four steps: take the level from a file or start empty, lay the options over its
// generator fields, run the generator with a known seed, then check and write the result. Stages
// after the first are not touched by the options.
int Generate(const Arguments& args, std::ostream& out, std::ostream& err) {
    Content content = LoadContent(args);
    if (args.positional.size() > 1)
        throw Failure("generate takes at most one level file");
    LevelScript level;
    if (!args.positional.empty())
        level = LoadLevel(content, args.positional[0], true).level;
    // Without a file, or with a file that has no stages, there is still a stage 0 for the options
    // to fill.
    if (level.stages.empty())
        level.stages.emplace_back();
    LevelScript::StageData& stage = level.stages[0];
    if (args.Value("goals") != nullptr && args.Value("items") != nullptr)
        throw Failure("give --goals or --items, not both");
    // The option replaces the file's list instead of adding to it, and switches the stage to
    // goals. Both flags are set so that exactly one of the two modes is on, whatever the file
    // said.
    if (const std::string* goals = args.Value("goals")) {
        stage.goals.clear();
        for (const std::string& name : SplitList(*goals)) {
            auto color = ParseColors(name);
            // NULL_ is a colour name the parser knows but no stickman can be asked for with it, so
            // it is refused like an unknown one.
            if (!color || *color == Colors::NULL_)
                throw Failure("--goals: unknown colour \"" + name + "\"");
            stage.goals.push_back(*color);
        }
        stage.goalBased = true;
        stage.itemBased = false;
    }
    if (const std::string* items = args.Value("items")) {
        stage.items.clear();
        for (const std::string& name : SplitList(*items))
            stage.items.push_back(CatalogItem(content, name, "--items"));
        stage.itemBased = true;
        stage.goalBased = false;
    }
    // Without the option the file's own width is kept. IntegerOption does not check that fallback;
    // CheckLoadable below does.
    stage.topWidth =
        static_cast<int>(IntegerOption(args, "top-width", stage.topWidth, 0, LevelLoader::kMaxColumns));
    stage.bottomWidth =
        static_cast<int>(IntegerOption(args, "bottom-width", stage.bottomWidth, 0, LevelLoader::kMaxColumns));
    if (const std::string* difficulty = args.Value("difficulty")) {
        auto value = ParseDifficulties(*difficulty);
        if (!value)
            throw Failure("--difficulty: unknown difficulty \"" + *difficulty +
                          "\" (Normal, Hard or VeryHard)");
        level.levelDifficulty = *value;
    }
    std::uint32_t seed = 0;
    if (args.Value("seed") != nullptr) {
        // The upper limit is 2^32 - 1, the largest value a 32-bit seed can hold.
        seed = static_cast<std::uint32_t>(IntegerOption(args, "seed", 0, 0, 4294967295LL));
    } else {
        seed = std::random_device{}();
        // A drawn seed is reported so that the same run can be repeated with --seed. It goes to
        // `err` so that `out` carries nothing but the level.
        err << "seed " << seed << "\n";
    }
    // The options within the loader's bounds first (600 goals), then what they made (450 goals
    // give about 680 shelves; 17 stickmen in a row of width 0 stand in 17 columns).
    CheckLoadable(content, level, "the level to generate");
    // Both the level's own random source and the engine's shared one start from the seed, so a
    // draw from either can be repeated.
    level.rand.Seed(seed);
    engine::Random::InitState(seed);
    Authoring(err, [&level] { level.GenerateLevel(); });
    CheckLoadable(content, level, "the generated level");
    // CheckLoadable covers the loader's bounds only; this adds the checks a finished level has to
    // pass.
    if (std::string problem = ValidateLevel(level); !problem.empty())
        throw Failure("the generated level: " + problem);
    Write(args, out, LevelWriter::ToCompactJson(level));
    return kDone;
}

// Replaces one item template by another in stage 0. The level may name both templates itself;
// --from and --to override them one by one, so giving just one keeps the file's other choice.
int ChangeItem(const Arguments& args, std::ostream& out, std::ostream& err) {
    Content content = LoadContent(args);
    if (args.positional.size() != 1)
        throw Failure("change-item takes one level file");
    LevelScript level = LoadLevel(content, args.positional[0], true).level;
    // Checked before stages[0] is used below; generate adds a stage in this case, but here there
    // would be nothing to change.
    if (level.stages.empty())
        throw Failure(args.positional[0] + ": the level has no stages");
    if (const std::string* from = args.Value("from"))
        level.stages[0].fromItem = CatalogItem(content, *from, "--from");
    if (const std::string* to = args.Value("to"))
        level.stages[0].toItem = CatalogItem(content, *to, "--to");
    Authoring(err, [&level] { level.ChangeItem(); });
    // Only the loader's bounds are checked, since the input may be unfinished and may stay so.
    CheckLoadable(content, level, args.positional[0]);
    Write(args, out, LevelWriter::ToCompactJson(level));
    return kDone;
}

int Validate(const Arguments& args, std::ostream& out, std::ostream& err) {
    Content content = LoadContent(args);
    int bad = 0;
    for (const fs::path& path : LevelPaths(content, args, true, false)) {
        // Caught for each file, so one bad level does not hide the state of those after it. Errors
        // in the arguments come from LevelPaths, outside the try, and end the command at once.
        try {
            LoadLevel(content, path);
            out << path.string() << ": ok\n";
        } catch (const Failure& failure) {
            err << "error: " << failure.what() << "\n";
            ++bad;
        }
    }
    return bad == 0 ? kDone : kBadInput;
}

// Sets up the proof for one level from the same settings and save for every command, so that solve
// and rate start from the same board when given the same options.
LevelProof Proof(const Content& content, const LevelFile& file, bool buy) {
    return LevelProof(content.settings, file.level, file.number, buy, content.save, content.levelSet);
}

// Searches for a winning line of taps and writes it as a script. With --all it goes through every
// shipped level and writes one file per level; otherwise it takes one level and writes to --out or
// `out`.
int Solve(const Arguments& args, std::ostream& out, std::ostream& err) {
    Content content = LoadContent(args);
    const auto maxNodes =
        static_cast<std::size_t>(IntegerOption(args, "max-nodes", 20'000'000, 1, 1'000'000'000'000LL));
    const SearchBounds bounds = BoundsOption(args);
    if (args.Has("all")) {
        const std::string* dir = args.Value("scripts");
        if (dir == nullptr)
            throw Failure("solve --all writes the scripts: give --scripts DIR");
        if (args.Value("out") != nullptr)
            throw Failure("solve --all writes into --scripts, not --out");
        int unsolved = 0;
        for (const fs::path& path : LevelPaths(content, args, true, false)) {
            const LevelFile file = LoadLevel(content, path);
            const LevelProof proof = Proof(content, file, args.Has("buy"));
            const SolveResult result = proof.Solve(maxNodes, bounds);
            // Set when a time or memory bound ended the search. The level counts as unsolved, but
            // the loop goes on, so the other levels still get their scripts.
            if (result.progress.stop != SearchStop::None) {
                err << path.string() << ": " << DescribeStop(result.progress, bounds) << "\n";
                ++unsolved;
                continue;
            }
            if (!result.winnable) {
                // `complete` means the search saw all it could reach, so only then is "cannot be
                // won" proven. An incomplete search without a stop reason ran into --max-nodes.
                err << path.string() << ": " << (result.complete ? "cannot be won" : "no win found") << " ("
                    << result.nodes << " boards)\n";
                ++unsolved;
                continue;
            }
            // Named by the level's number: level 12 goes to DIR/level_12.txt. The folder must
            // already exist, because opening the file does not create it.
            const fs::path script = fs::path(*dir) / ("level_" + std::to_string(file.number) + ".txt");
            std::ofstream stream(script, std::ios::binary | std::ios::trunc);
            stream << proof.Script(result.moves);
            if (!stream)
                throw Failure(script.string() + ": cannot write the file");
            out << script.string() << ": " << result.moves.size() << " moves, " << result.nodes
                << " boards\n";
        }
        // One unsolved level is enough for exit code 1, even though the scripts of the solved ones
        // have been written.
        return unsolved == 0 ? kDone : kNotWon;
    }
    if (args.Value("scripts") != nullptr)
        throw Failure("--scripts goes with --all");
    // LevelPaths is told to allow one file only, so front() is the whole list.
    const LevelFile file = LoadLevel(content, LevelPaths(content, args, false, true).front());
    const LevelProof proof = Proof(content, file, args.Has("buy"));
    const SolveResult result = proof.Solve(maxNodes, bounds);
    if (result.progress.stop != SearchStop::None) {
        err << file.path.string() << ": " << DescribeStop(result.progress, bounds) << "\n";
        return kNotWon;
    }
    // The count goes to `err`, so that redirecting `out` gives a script without extra lines.
    err << result.nodes << " boards searched\n";
    if (!result.winnable) {
        if (result.complete) {
            // The hint appears only when the search ran without --buy, since buying the slot opens
            // lines it could not try.
            err << file.path.string() << ": cannot be won"
                << (args.Has("buy") ? "" : " without buying the fifth slot (try --buy)") << "\n";
        } else {
            err << file.path.string() << ": no win found within --max-nodes " << maxNodes << "\n";
        }
        return kNotWon;
    }
    Write(args, out, proof.Script(result.moves, file.path.string()));
    return kDone;
}

// Takes a share from 0 to 1 and rounds to whole percent: 0.876 gives "88%", and 0.004 gives "0%"
// although it is not zero.
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", share * 100.0);
    return text;
}

// Prints one table row per level, as soon as that level is rated. The options are read and checked
// before the heading is printed, so a bad option leaves `out` empty.
int Rate(const Arguments& args, std::ostream& out, std::ostream& err) {
    Content content = LoadContent(args);
    RatingOptions options;
    options.playouts = static_cast<int>(IntegerOption(args, "playouts", options.playouts, 0, 10'000'000));
    options.seed = static_cast<std::uint64_t>(IntegerOption(args, "seed", 1, 0, 4294967295LL));
    // The default comes from RatingOptions, so changing it there changes the command too.
    options.maxBoards = static_cast<std::size_t>(
        IntegerOption(args, "max-boards", static_cast<long long>(options.maxBoards), 1, 1'000'000'000LL));
    options.bounds = BoundsOption(args);
    const bool markdown = args.Has("markdown");
    if (markdown) {
        out << "| level | difficulty | boards | winning first taps | careless | greedy |\n"
            << "|---|---|---|---|---|---|\n";
    } else {
        // The widths of this heading match the row format below: "level" and two spaces take 7
        // columns, as "%-6s " does. Change them together.
        out << "level  difficulty  boards     winning first taps  careless  greedy\n";
    }
    for (const fs::path& path : LevelPaths(content, args, true, false)) {
        const LevelFile file = LoadLevel(content, path);
        RatingOptions these = options;
        these.allowBuy = args.Has("buy");
        // The temporary proof lives until the end of this statement, so what start() returns stays
        // usable throughout the RateLevel call.
        const LevelRating r = RateLevel(Proof(content, file, these.allowBuy).start(), these);
        // Unlike solve --all, a stopped search ends the whole command here; rows printed for
        // earlier levels stay in the output.
        if (r.progress.stop != SearchStop::None) {
            err << path.string() << ": " << DescribeStop(r.progress, options.bounds) << "\n";
            return kNotWon;
        }
        // Shipped levels are listed by number, others by their path.
        const std::string name = file.number > 0 ? std::to_string(file.number) : path.string();
        const std::string difficulty =
            std::string(ToString(file.level.levelDifficulty)) + (these.allowBuy ? " (5th slot)" : "");
        // A plus sign marks a count that is only a lower limit, because the search did not cover
        // every board: "5000+".
        const std::string boards = std::to_string(r.boards) + (r.complete ? "" : "+");
        // Winning first taps out of all first taps: "3/8" means five of the eight openings lose.
        const std::string first = std::to_string(r.winningFirstTaps) + "/" + std::to_string(r.firstTaps);
        char line[256];
        if (markdown) {
            std::snprintf(line, sizeof line, "| %s | %s | %s | %s | %s | %s |\n", name.c_str(),
                          difficulty.c_str(), boards.c_str(), first.c_str(), Percent(r.careless).c_str(),
                          Percent(r.greedy).c_str());
        } else {
            std::snprintf(line, sizeof line, "%-6s %-11s %-10s %-19s %-9s %s\n", name.c_str(),
                          difficulty.c_str(), boards.c_str(), first.c_str(), Percent(r.careless).c_str(),
                          Percent(r.greedy).c_str());
        }
        out << line;
        if (args.Has("taps")) {
            for (const auto& [move, wins] : r.firstTapWins) {
                // The casts make the coordinates print as numbers even if their type is a
                // character-sized integer, which a stream would print as a character.
                out << "    tap " << static_cast<int>(move.x) << " " << static_cast<int>(move.y)
                    << (wins ? " can win\n" : " loses\n");
            }
        }
    }
    return kDone;
}

// Loads the level as unfinished, so a board that ValidateLevel would refuse can still be looked
// at.
int Show(const Arguments& args, std::ostream& out) {
    Content content = LoadContent(args);
    const LevelFile file = LoadLevel(content, LevelPaths(content, args, false, true).front(), true);
    out << ToNotation(file.level);
    return kDone;
}

// The opposite direction of show: reads a board as text and writes the level asset. Nothing is
// written until the text has parsed, the loader would take the level, and ValidateLevel has no
// complaint.
int Compose(const Arguments& args, std::ostream& out) {
    Content content = LoadContent(args);
    if (args.positional.size() != 1)
        throw Failure("compose takes one board file");
    const std::string& path = args.positional[0];
    // Bounded as a level file is: a board is far smaller than the level it makes, and a device
    // or a FIFO is refused instead of read without end.
    StandardAssets::JsonReader reader(path);
    const std::optional<std::string> text = reader.ReadFile(path, LevelLoader::kMaxFileBytes);
    if (!text)
        throw Failure(reader.error());
    NotationResult parsed = ParseNotation(*text, path, *content.catalog);
    if (!parsed.level)
        throw Failure(parsed.error);
    CheckLoadable(content, *parsed.level, path);
    if (std::string problem = ValidateLevel(*parsed.level); !problem.empty())
        throw Failure(path + ": " + problem);
    Write(args, out, LevelWriter::ToCompactJson(*parsed.level));
    return kDone;
}

}  // namespace

// The synopses come from the command table, so a new option shows up there by itself; the
// descriptions below them are plain text and have to be edited by hand.
std::string LevelCommand::Usage() {
    std::string usage =
        "usage: shelfcrew-level COMMAND [options]   (every command takes --assets DIR and --set "
        "MEMBER=VALUE)\n\n";
    for (const Command& command : Commands()) usage += "  " + std::string(command.synopsis) + "\n";
    usage +=
        "\ngenerate    fills stage 0 from stickman colours (--goals) or item templates (--items), or from "
        "the\n"
        "            generator fields of LEVEL.json, and writes the level asset\n"
        "change-item replaces stage 0's fromItem by toItem and recolours stickmen to keep the balance\n"
        "validate    loads and checks levels as the game does\n"
        "solve       prints a winning tap script for the headless driver; --buy lets it buy the fifth slot\n"
        "rate        boards reachable, first taps that still win (--taps lists them), careless and greedy\n"
        "            players' win rates over --playouts games\n"
        "show        prints a level as a board: shelf and stickman columns, front row first\n"
        "compose     builds a level asset from such a board\n"
        "--max-seconds and --max-memory (MB, the search's tables) stop solve and rate with a report of how "
        "far\n"
        "they got, as does the system refusing memory\n"
        "\nExit codes: 0 done, 1 the level cannot be won (or no win was found, or a bound stopped the "
        "search),\n"
        "2 bad input.\n";
    return usage;
}

// Runs one command and returns its exit code. Results go to `out`, messages to `err`, so the two
// can be redirected apart. Asking for help is answered before parsing, since none of its three
// spellings is a command in the table.
int LevelCommand::Run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h" || words[0] == "help")) {
        out << Usage();
        return kDone;
    }
    // The command writes what the operations log itself, on `out` and `err`.
    engine::Log::SetEcho(false);
    try {
        const Arguments args = Parse(words);
        const std::string name = args.command->name;
        if (name == "generate")
            return Generate(args, out, err);
        if (name == "change-item")
            return ChangeItem(args, out, err);
        if (name == "validate")
            return Validate(args, out, err);
        if (name == "solve")
            return Solve(args, out, err);
        if (name == "rate")
            return Rate(args, out, err);
        if (name == "show")
            return Show(args, out);
        // Parse lets through only names from the table, so what is left here is "compose". A table
        // entry without its own branch above would end up here as well.
        return Compose(args, out);
    } catch (const Failure& failure) {
        err << "error: " << failure.what() << "\n";
        // The usage follows only when no valid command was named. This is told by the message
        // text, so the wording of the first two errors in Parse must match these strings; an
        // unknown option gives its one error line alone.
        if (words.empty() || failure.what().rfind("unknown command", 0) == 0 ||
            failure.what() == "no command given") {
            err << Usage();
        }
        return kBadInput;
    }
}
