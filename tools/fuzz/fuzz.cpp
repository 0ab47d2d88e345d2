// fuzz: feeds thousands of mutated inputs to the parsers that read what comes from outside, and checks that each one
// ends in a clear error or a result, never in a crash or a hang. Outside the ordinary test run; scripts/soak.py starts
// it, best from the sanitize build.
#include <cxxabi.h>
#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

#include "data/assets/asset_bundle.h"
#include "engine/content/content_node.h"
#include "engine/core/errors.h"
#include "engine/platform/uri.h"
#include "engine/render/png_file.h"
#include "engine/video/video_api.h"
#include "engine/video/video_player.h"
#include "support/test_video.h"
#include "template/helpers/template_game_helper.h"

namespace {

namespace fs = std::filesystem;
using Engine::ContentNode;

/// Seconds that one input may take before it counts as a hang.
constexpr unsigned hangSeconds = 10;

// Read in binary, so that line ends and zero bytes come through unchanged. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary that closes at the end of the statement,
// so the bytes have left the program before the caller goes on; main depends on this when it
// stores an input ahead of parsing it.
void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Bytes and words that parsers tend to trip on.
const std::vector<std::string> tokens = {
    "%",
    "%%",
    "%0",
    "%zz",
    "%00",
    "../",
    "//",
    "?",
    "#",
    "@",
    ":",
    "[",
    "]",
    "{",
    "}",
    "\"",
    "\\",
    "\n",
    "\r\n",
    "\t",
    "&a",
    "*a",
    "!!",
    "<<",
    "- ",
    ": ",
    "---",
    "...",
    "1e309",
    "-1e309",
    "nan",
    "-0",
    "4294967296",
    "-9223372036854775809",
    "99999999999999999999",
    "\0",
    "\xff\xfe",
    "\xc3\x28",
    "\xf0\x9f\x98\x80",
    "~",
    "null",
    "true",
    ",",
    ";",
    "\x7f",
    "KVBUNDLE 1\n",
    "a\t99999999999\n",
    "a\t-1\n",
};

/// One mutation of a seed: flips, insertions, deletions, repeats and splices, a few at a time.
std::string Mutate(const std::vector<std::string>& seeds, std::mt19937_64& random) {
    // A random index below the size. The distribution includes its upper bound, hence the minus
    // one, and a size of zero is answered with 0 because the subtraction would wrap round. Callers
    // add one to a size where the end is a valid choice too.
    const auto pick = [&](std::size_t size) {
        return size ? std::uniform_int_distribution<std::size_t>(0, size - 1)(random) : 0;
    };
    // A copy, so the seeds stay as they were for later rounds.
    std::string bytes = seeds[pick(seeds.size())];
    // One to eight steps, each working on the result of the one before.
    const int steps = 1 + static_cast<int>(pick(8));
    for (int step = 0; step < steps; ++step) {
        // Chosen anew in each step, because the length changes. It may equal the length, which
        // makes an insertion an append.
        const std::size_t at = pick(bytes.size() + 1);
        switch (pick(7)) {
            case 0:
                // Flips a single bit of one byte.
                if (!bytes.empty()) bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1:
                if (!bytes.empty()) bytes[pick(bytes.size())] = static_cast<char>(pick(256));
                break;
            case 2: bytes.insert(at, tokens[pick(tokens.size())]); break;
            // Removes up to 64 bytes. The position is at most the length, so the subtraction
            // cannot wrap.
            case 3: bytes.erase(at, pick(std::min<std::size_t>(bytes.size() - at, 64) + 1)); break;
            case 4: {
                const std::size_t from = pick(bytes.size() + 1),
                                  length = pick(std::min<std::size_t>(bytes.size() - from, 256) + 1);
                // The part is copied out first, since the insertions move the bytes it came from.
                // With "abc", position 1 and the part "ab" put in twice, the result is "aababbc".
                // A step adds at most 4 × 256 bytes.
                const std::string part = bytes.substr(from, length);
                for (std::size_t times = 1 + pick(4); times > 0; --times) bytes.insert(at, part);
                break;
            }
            case 5: {
                const std::string& other = seeds[pick(seeds.size())];
                const std::size_t from = pick(other.size() + 1);
                // Joins the start of this input to the end of a seed, which may be the one it
                // began as.
                bytes = bytes.substr(0, at) + other.substr(from);
                break;
            }
            // The seventh choice cuts the input short, as a broken download would.
            default: bytes.resize(at); break;
        }
    }
    return bytes;
}

/// Reads every scalar of a document as each kind a content reader might ask for.
void Walk(const ContentNode& node, int depth = 0) {
    // Keeps the recursion bounded for deeply nested documents: levels 0 to 200 are read, and what
    // lies deeper is passed over.
    if (depth > 200) return;
    switch (node.kind) {
        case ContentNode::Kind::Scalar:
            for (const auto& read : std::initializer_list<std::function<void()>>{
                     [&] { node.AsBool(); }, [&] { node.AsInteger(); }, [&] { node.AsDouble(); },
                     [&] { node.AsFloat(); }, [&] { node.AsText(); }}) {
                // Each reader has its own try, so a scalar such as "abc", which is no number, is
                // still read as text. Only a content error is expected here; anything else goes on
                // to main.
                try {
                    read();
                } catch (const Engine::ContentError&) {
                }
            }
            break;
        case ContentNode::Kind::List:
        case ContentNode::Kind::Map:
            for (const ContentNode& child : node.items) Walk(child, depth + 1);
            break;
        case ContentNode::Kind::Null: break;
    }
}

// One kind of input to try. Main calls seeds once and then parse for every input. A normal return
// counts as read and an Engine::Error as a proper refusal, while any other exception fails the
// run.
struct Target {
    // Makes the valid inputs that mutations start from, out of the content folder or out of files
    // written to the scratch folder.
    std::function<std::vector<std::string>(const fs::path& content, const fs::path& scratch)> seeds;
    std::function<void(const std::string& input, const fs::path& scratch)> parse;
};

// The targets by the name given on the command line. Nothing is read or written until main calls
// the seeds of the chosen one. A new target also belongs in the help text of the TARGET option.
std::map<std::string, Target> Targets() {
    std::map<std::string, Target> targets;
    targets["links"] = {
        [](const fs::path&, const fs::path&) {
            return std::vector<std::string>{
                "https://academy.page.link/AbCd?utm_source=promo&x=%20y#top",
                "kelvane-academy://open/store?class=Dojo",
                "https://user:secret@[::1]:8443/a/./b/../c;p?q=1&q=2",
                "http://example.test/store/apps/details?id=com.example.game&referrer=utm_campaign%3Dx",
                "../relative/path?x#y",
                "mailto:someone@example.test",
            };
        },
        [](const std::string& input, const fs::path&) {
            // A link that does not parse is an empty result and no exception, so it counts as
            // read. The helpers below take the raw text whether it parsed or not.
            const std::optional<Engine::Uri> uri = Engine::Uri::Parse(input);
            if (uri) {
                (void)uri->Resolve("../other/./x?y#z");
                (void)uri->Resolve(input);
                (void)uri->HasScheme("https");
            }
            (void)Engine::UnescapeUrl(input, true);
            (void)Engine::EscapeUrl(input);
            (void)Template::TemplateGameHelper::IsDeepLink(input, "page.link");
        },
    };
    targets["replies"] = {
        [](const fs::path&, const fs::path&) {
            return std::vector<std::string>{
                R"({"status":"ok","experiments":[{"name":"TweakedEconomy","weight":0.5}],"time":1800000000})",
                R"([{"Url":"https://example.test/a.png","LinkUrl":"https://academy.page.link/x","Priority":3}])",
                R"({"error":{"code":401,"message":"Unauthorised"},"retryAfter":30.5,"ids":[1,2,3e2,-4]})",
                R"("a string reply with \u00e9 and \ud83d\ude00")",
                "null",
            };
        },
        [](const std::string& input, const fs::path&) {
            // As the REST client reads a reply: malformed JSON is discarded, never thrown.
            const nlohmann::json parsed = nlohmann::json::parse(input, nullptr, false);
            // Discarded replies return normally as well, so they also count as read.
            if (!parsed.is_discarded()) (void)parsed.size();
        },
    };
    targets["bundles"] = {
        [](const fs::path& content, const fs::path&) {
            using Kelvane::AssetManagement::AssetBundle;
            // The bundles come from the real writer, so a mutation starts from a valid one. The
            // second has an empty entry and a name with a folder in it.
            return std::vector<std::string>{
                AssetBundle::Write({{"palette.yaml", ReadFile(content / "palette.yaml")},
                                    {"settings.yaml", ReadFile(content / "settings.yaml")}}),
                AssetBundle::Write({{"empty", ""}, {"a/b.txt", "hello"}}),
            };
        },
        [](const std::string& input, const fs::path&) {
            Kelvane::AssetManagement::AssetBundle::Parse(input);
            (void)Kelvane::AssetManagement::Crc32(input);
            (void)Kelvane::AssetManagement::IsSafeBundleName(input);
        },
    };
    targets["images"] = {
        [](const fs::path&, const fs::path& scratch) {
            std::vector<std::string> seeds;
            for (const auto& [width, height] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{32, 16}}) {
                std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
                // The multiplier is odd, so every pixel of a picture gets a different value even
                // where the product wraps at 32 bits.
                for (std::size_t index = 0; index < pixels.size(); ++index) pixels[index] = 0x01030507u * index;
                const fs::path path = scratch / "seed.png";
                // All three pictures use the same file, so each is read back before the next
                // replaces it.
                Engine::WritePng(path, width, height, pixels);
                seeds.push_back(ReadFile(path));
            }
            return seeds;
        },
        [](const std::string& input, const fs::path&) {
            int width = 0, height = 0;
            const std::vector<std::uint32_t> pixels = Engine::ReadPng(input, width, height);
            // Each side is widened before the multiplication, which would otherwise be done in
            // int. A mismatch is a logic_error and no Engine::Error, so main stops at it and does
            // not count it as a refusal.
            if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
                throw std::logic_error("the pixels do not fill the size given");
            }
        },
    };
    targets["videos"] = {
        [](const fs::path&, const fs::path& scratch) {
            const fs::path path = scratch / "seed.mp4";
            Testing::WriteTestVideo(path, 6, 10, 32, 16);
            return std::vector<std::string>{ReadFile(path)};
        },
        [](const std::string& input, const fs::path& scratch) {
            // Static, so the module is loaded for the first input and kept for the rest.
            static Engine::VideoModule module;
            const KelvaneVideoApi* api = module.Api();
            // Without the module no input can be tried at all, so this ends the run instead of
            // counting as a refusal.
            if (!api) throw std::logic_error("no video module: " + module.Error());
            const fs::path path = scratch / "input.mp4";
            // The decoder opens a path, not bytes in memory, so the input has to be written out
            // first.
            WriteFile(path, input);
            char error[256] = {};
            KelvaneVideoDecoder* decoder = api->open(path.c_str(), error, sizeof error);
            if (!decoder) throw Engine::FormatError(error);
            const int width = api->width(decoder), height = api->height(decoder);
            // Checked before the buffer is made, as a damaged header can claim any size. At the
            // limit the buffer takes 8192 × 8192 × 4 bytes, which is 256 MiB. The decoder is a
            // plain C handle, so it is closed by hand before the throw.
            if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
                api->close(decoder);
                throw Engine::FormatError("an unlikely size");
            }
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            double seconds = 0;
            int result = 1;
            // A result of 1 means that there was a frame and 0 that the video has ended. The limit
            // of 100 frames keeps an input that claims a very long video from using up the time
            // allowed.
            for (int frame = 0; frame < 100 && result == 1; ++frame) {
                result = api->next(decoder, rgba.data(), &seconds, error, sizeof error);
            }
            // Only a video that reached its end is rewound, to try decoding once more from the
            // start.
            if (result == 0 && api->rewind(decoder)) api->next(decoder, rgba.data(), &seconds, error, sizeof error);
            api->close(decoder);
        },
    };
    targets["content"] = {
        [](const fs::path& content, const fs::path&) {
            std::vector<std::string> seeds;
            // The scenes are in samples/, beside the content.
            for (const fs::path& folder : {content, content.parent_path() / "samples"}) {
                // A content folder given on the command line may have no samples beside it.
                if (!fs::is_directory(folder)) continue;
                for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                    const std::string extension = entry.path().extension().string();
                    // The size limit keeps each round short, since every mutation copies a whole
                    // seed.
                    if (entry.is_regular_file() && (extension == ".yaml" || extension == ".csv") &&
                        entry.file_size() < 64 * 1024) {
                        // The extension goes in front as a line of its own, for example ".csv" and
                        // then the table, because the parse function sees only the text.
                        seeds.push_back(extension + "\n" + ReadFile(entry.path()));
                    }
                }
            }
            // Aliases that contain themselves, nest deeply or repeat what repeats, which a mutation seldom makes.
            std::string bomb = ".yaml\na: &a [x, x, x, x, x, x, x, x, x, x]\n";
            // Each of the seven further lists repeats the one before it ten times. The first holds
            // 10 scalars, the second stands for 100, and the last, h, for 100,000,000 if every
            // alias is expanded.
            for (char name = 'b'; name <= 'h'; ++name) {
                bomb += fmt::format("{}: &{} [", name, name);
                // The cast matters: name - 1 is an int, which would be written as a number and not
                // as the letter before.
                for (int copy = 0; copy < 10; ++copy) bomb += fmt::format("{}*{}", copy ? ", " : "", char(name - 1));
                bomb += "]\n";
            }
            seeds.push_back(std::move(bomb));
            seeds.push_back(".yaml\nloop: &l { me: *l }\nlist: &k [1, [2, *k]]\n");
            // Lists nested 500 deep, well past the depth at which Walk stops.
            seeds.push_back(".yaml\n" + std::string(500, '[') + std::string(500, ']') + "\n");
            return seeds;
        },
        [](const std::string& input, const fs::path&) {
            // The first line says which parser the seed was meant for; a mutation may change it, as a file may be
            // misnamed.
            const std::size_t line = input.find('\n');
            // Without a line break there is no body, and the parser gets an empty document.
            const std::string body = line == std::string::npos ? std::string() : input.substr(line + 1);
            // Whatever does not begin with ".csv" goes to the YAML parser, so a damaged first line
            // still leads to a parser.
            Walk(input.starts_with(".csv") ? ContentNode::ParseCsv(body, "fuzz.csv")
                                           : ContentNode::ParseYaml(body, "fuzz.yaml"));
        },
    };
    return targets;
}

// The readable name of a type, or the raw one where demangling fails. The demangler allocates with
// malloc, hence the free as deleter, and the result is copied into the string before that runs.
std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The input being tried, set anew in each round.
std::string current;
// Where that input is stored before it is parsed. The file outlives a crash, a hang or a failed
// run and is removed after a good one.
fs::path keep;

// Runs when the alarm goes off before an input is done. Its exit code of 3 sets a hang apart from
// the codes that main returns.
void Hung(int) {
    // Only what may be done in a signal handler: the input is on disk already.
    constexpr char message[] = "fuzz: an input hung; it is kept as the file named above\n";
    (void)!::write(2, message, sizeof message - 1);
    // Ends at once, without destructors or exit handlers, which could wait for something that the
    // interrupted parser still holds.
    std::_Exit(3);
}

}  // namespace

// Returns 0 when every input was read or refused with a message, 1 at the first wrong kind of
// error or empty message, and 2 for an unknown target. The options are handled first and the seeds
// made next, and then each round stores, times and parses one input.
int main(int argc, char** argv) {
    std::string name;
    std::uint64_t seed = 1;
    int count = 1000;
    fs::path content = fs::path(KELVANE_PROJECT_FOLDER) / "content", scratch;
    CLI::App cli("Feeds mutated inputs to the parsers of outside data.", "fuzz");
    cli.add_option("TARGET", name, "links, replies, bundles, images, videos or content")->required();
    cli.add_option("--seed", seed, "Seeds the mutations; the same seed gives the same inputs");
    cli.add_option("--count", count, "How many inputs");
    cli.add_option("--content", content, "The content folder whose files seed the mutations");
    cli.add_option("--scratch", scratch, "A folder for files and for the input being tried (default: a new one)");
    CLI11_PARSE(cli, argc, argv);

    auto targets = Targets();
    const auto found = targets.find(name);
    if (found == targets.end()) {
        std::cerr << "fuzz: no target " << name << "\n";
        return 2;
    }
    if (scratch.empty()) {
        // mkdtemp writes the folder's real name over the six X's, so it needs a string that may be
        // changed.
        std::string pattern = (fs::temp_directory_path() / "fuzz-XXXXXX").string();
        scratch = ::mkdtemp(pattern.data());
    }
    keep = scratch / "current-input";
    // Made after the scratch folder is known, since some targets write their seeds there.
    const std::vector<std::string> seeds = found->second.seeds(content, scratch);
    // Installed before the first alarm is set, because an unhandled SIGALRM would end the program
    // without a message.
    std::signal(SIGALRM, Hung);

    // One generator serves all the rounds, so a mutated input depends on those before it. To see
    // one again, run with the same seed and the same seed files, up to at least its index.
    std::mt19937_64 random(seed);
    std::map<std::string, int> errors;
    int accepted = 0;
    for (int index = 0; index < count; ++index) {
        // The seeds go first, unchanged. With six of them, rounds 0 to 5 try the originals and
        // mutation begins at round 6; a smaller count mutates nothing.
        current =
            index < static_cast<int>(seeds.size()) ? seeds[static_cast<std::size_t>(index)] : Mutate(seeds, random);
        // A crash or a hang leaves the input that caused it behind.
        WriteFile(keep, current);
        ::alarm(hangSeconds);
        // The narrower catch stands first, so that a proper refusal does not end in the one that
        // fails the run. A std::bad_alloc from an absurd length, for example, goes to the second.
        try {
            found->second.parse(current, scratch);
            ++accepted;
        } catch (const Engine::Error& error) {
            // A clear error names what is wrong: an empty message is no help to anyone.
            if (std::string_view(error.what()).empty()) {
                std::cerr << fmt::format("fuzz: input {} of {}: an error without a message\n", index, keep.string());
                return 1;
            }
            // Counted by the type actually thrown, so kinds derived from Engine::Error are listed
            // separately.
            ++errors[Demangled(typeid(error))];
        } catch (const std::exception& error) {
            std::cerr << fmt::format("fuzz: input {} ({}): {} is no error of this program: {}\n", index, keep.string(),
                                     Demangled(typeid(error)), error.what());
            return 1;
        }
        ::alarm(0);
    }
    // Reached only when all rounds have passed; the early returns above leave the file for the
    // next look.
    fs::remove(keep);
    std::string summary;
    // Adds one entry for each kind of refusal, its count in front of its name. With none, the line
    // ends after "read".
    for (const auto& [kind, times] : errors) summary += fmt::format(", {} {}", times, kind);
    std::cout << fmt::format("fuzz {}: {} inputs, seed {}: {} read{}\n", name, count, seed, accepted, summary);
    return 0;
}
