// dispeller_assetgen: generates the game's pictures and sounds from the asset manifest.
//
//   dispeller_assetgen --manifest DIR --out DIR [--emoji-font FILE] [--jobs N]
//   dispeller_assetgen --help
//
// Exit status 0 when every entry was written; 1 on bad manifest data or a failed entry (each
// error line names the manifest file and entry); 2 on bad arguments.
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "assetgen/asset_generator.h"
#include "assetgen/manifest.h"

namespace {

constexpr const char* kUsage =
    "usage: dispeller_assetgen --manifest DIR --out DIR [--emoji-font FILE] [--jobs N]\n";

// The limits and defaults are repeated here as plain text. Keep the job range in step with the
// check in main, and the font path in step with the default in GeneratorOptions, which main leaves
// alone when the option is absent.
constexpr const char* kHelp =
    "Generates the game's pictures and sounds from the asset manifest.\n"
    "\n"
    "  --manifest DIR     the manifest folder: every *.json file in it, read in name order\n"
    "  --out DIR          the assets folder to write into (pictures as PNG, effects as WAV,\n"
    "                     music as Ogg Vorbis, fonts as links)\n"
    "  --emoji-font FILE  the colour emoji font sprites are drawn from\n"
    "                     (default /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf)\n"
    "  --jobs N           worker threads, 1 to 64 (default: one per processor)\n"
    "  --help, -h         show this text\n"
    "\n"
    "Exit status: 0 when every entry was written; 1 on bad manifest data or a failed entry (each\n"
    "error line names the manifest file and entry); 2 on bad arguments.\n";

// Returns the exit status so that main can report a problem and leave in one statement. Errors go
// to stderr, which leaves stdout to the help text and the closing summary.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "dispeller_assetgen: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

// Reads the options as name and value pairs, loads the whole manifest, then runs the generator.
// Bad manifest data throws before the generator exists, so it ends the program with nothing
// generated.
int main(int argc, char** argv) {
  std::string manifestFolder;
  assetgen::GeneratorOptions options;
  // hardware_concurrency may return 0 when the processor count is unknown; at least one worker
  // must remain.
  options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s\n%s", kUsage, kHelp);
      return 0;
    }
    // Every option apart from help takes a value, so this test comes before the name is looked at.
    // An unknown option in last place is therefore reported as missing its value. When an option
    // is repeated, the last value wins.
    if (i + 1 >= argc) return Usage("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--manifest") {
      manifestFolder = value;
    } else if (arg == "--out") {
      options.outputFolder = value;
    } else if (arg == "--emoji-font") {
      options.emojiFont = value;
    } else if (arg == "--jobs") {
      try {
        options.jobs = std::stoi(value);
      } catch (const std::exception&) {
        // Text that is no number, or one too large for int, becomes 0, which the range check below
        // turns into the same message as any other bad count.
        options.jobs = 0;
      }
      if (options.jobs < 1 || options.jobs > 64) return Usage("--jobs: expected 1 to 64, got " + value);
    } else {
      return Usage("unknown option " + arg);
    }
  }
  // Required options can only be checked after the loop, since they may come in any order.
  if (manifestFolder.empty()) return Usage("--manifest is required");
  if (options.outputFolder.empty()) return Usage("--out is required");

  try {
    const assetgen::Manifest manifest = assetgen::Manifest::LoadFolder(manifestFolder);
    assetgen::AssetGenerator generator(options);
    const assetgen::GeneratorReport report = generator.Run(manifest);
    // Prints all collected errors before leaving, so one run shows every reported failure.
    for (const std::string& error : report.errors) {
      std::fprintf(stderr, "dispeller_assetgen: error: %s\n", error.c_str());
    }
    if (!report.errors.empty()) {
      std::fprintf(stderr, "dispeller_assetgen: %zu of %zu entries failed\n", report.errors.size(),
                   manifest.Entries().size());
      return 1;
    }
    std::printf("dispeller_assetgen: wrote %d files for %zu entries in %.2f s\n", report.files,
                manifest.Entries().size(), report.seconds);
    return 0;
  } catch (const std::exception& e) {
    // Receives manifest errors as well as filesystem errors thrown while the folder is listed.
    std::fprintf(stderr, "dispeller_assetgen: error: %s\n", e.what());
    return 1;
  }
}
