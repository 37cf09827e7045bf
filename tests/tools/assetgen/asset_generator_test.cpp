// The asset generator end to end on a tiny manifest: the files it writes, and that the same
// manifest always gives the same bytes (the build regenerates assets and must not churn them).
#include "assetgen/asset_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assetgen/manifest.h"
#include "assetgen/png_file.h"
#include "platform/device/temp_folder.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempFolder;

// One picture and one sound. The rectangle starts at (4, 4) and is 8 wide and high, so it covers 4
// to 12 on both axes: pixel (8, 8) lies inside it and (1, 1) outside.
constexpr const char* kManifest = R"({"entries": [
    {"type": "picture", "path": "UI/Common/square", "size": 16,
     "layers": [{"shape": "rect", "rect": [4, 4, 8, 8], "fill": "#FF0000"}]},
    {"type": "sound", "path": "Audio/Beep", "voices": [{"wave": "sine", "freq": 440,
     "duration": 0.1, "volume": 0.5}]}]})";

// Uses a new manifest and generator for each call, so two runs share no object that could carry
// results over.
assetgen::GeneratorReport Generate(const fs::path& out) {
  assetgen::Manifest manifest;
  manifest.AddFile("tiny.json", kManifest);
  assetgen::GeneratorOptions options;
  options.outputFolder = out;
  return assetgen::AssetGenerator(options).Run(manifest);
}

TEST(AssetGenerator, WritesThePicturesAndSoundsTheManifestNames) {
  TempFolder out;
  const assetgen::GeneratorReport report = Generate(out.Path());
  ASSERT_TRUE(report.errors.empty()) << report.errors.front();
  // One file for each manifest entry: the picture and the sound.
  EXPECT_EQ(report.files, 2);

  const assetgen::Image picture = assetgen::LoadPng(out / "UI/Common/square.png");
  // The single "size" of 16 sets both dimensions; asserted before pixels are read.
  ASSERT_EQ(picture.Width(), 16);
  ASSERT_EQ(picture.Height(), 16);
  EXPECT_GT(picture.Get(8, 8).r, 0.9f);  // inside the rectangle: red
  EXPECT_LT(picture.Get(8, 8).g, 0.1f);
  EXPECT_LT(picture.Get(1, 1).a, 0.1f);  // outside: transparent

  const std::string wav = ReadFile(out / "Audio/Beep.wav");
  // A plain PCM WAV header takes 44 bytes, so a longer file also holds samples. "RIFF" opens it,
  // and "WAVE" follows the 4-byte size at offset 8.
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 4), "WAVE");
}

TEST(AssetGenerator, TheSameManifestGivesTheSameBytes) {
  // Separate folders make the second run write its files anew.
  TempFolder first, second;
  ASSERT_TRUE(Generate(first.Path()).errors.empty());
  ASSERT_TRUE(Generate(second.Path()).errors.empty());
  for (const char* file : {"UI/Common/square.png", "Audio/Beep.wav"}) {
    // Names the file in a failure message, as the loop shares one check.
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadFile(first / file), ReadFile(second / file));
  }
}

TEST(AssetGeneratorProgram, HelpIsShownAndBadArgumentsAreRefused) {
  // Help exits with 0 and a bad command line with 2, each with a text that must appear in the
  // output.
  struct Case {
    const char* arguments;
    int status;
    const char* says;
  };
  for (const Case& c :
       {Case{"--help", 0, "usage: dispeller_assetgen --manifest DIR --out DIR"},
        Case{"-h", 0, "--jobs N"}, Case{"--manifest", 2, "missing value after --manifest"},
        Case{"--colour red", 2, "unknown option --colour"},
        Case{"--out x", 2, "--manifest is required"}}) {
    SCOPED_TRACE(c.arguments);
    // RunBinary merges standard error into the output, so the text is found whichever stream the
    // program used.
    const auto result = testing_support::RunBinary(DISPELLER_ASSETGEN, c.arguments);
    EXPECT_EQ(result.exitStatus, c.status) << result.output;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

}  // namespace
