// The asset generator's manifest: bad data is refused before anything is generated, with a
// message that names the file, the entry and the field.
#include "assetgen/manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assetgen/manifest_error.h"

namespace {

// Passes the text through both steps, loading and then the check of outputs, so a fault found by
// either comes back as its message. An empty string means the manifest was accepted. Another kind
// of exception is not caught and fails the test.
std::string ErrorOf(const std::string& text) {
  try {
    assetgen::Manifest manifest;
    manifest.AddFile("test.json", text);
    manifest.CheckOutputs();
  } catch (const assetgen::ManifestError& e) {
    return e.what();
  }
  return "";
}

TEST(AssetgenManifest, ReadsEntriesAndTheirOutputs) {
  assetgen::Manifest manifest;
  manifest.AddFile("test.json", R"({"entries": [
      {"type": "picture", "path": "UI/Common/white", "size": 16,
       "layers": [{"shape": "rect", "fill": "#FFFFFF"}]},
      {"type": "sound", "path": "Audio/Click", "voices": [{"wave": "sine", "freq": 440,
       "duration": 0.05}]}]})");
  ASSERT_EQ(manifest.Entries().size(), 2u);
  // The output is the entry's path plus an extension chosen by its type: .png for a picture, .wav
  // for a sound.
  EXPECT_EQ(manifest.Entries()[0].Outputs(), std::vector<std::string>{"UI/Common/white.png"});
  EXPECT_EQ(manifest.Entries()[1].Outputs(), std::vector<std::string>{"Audio/Click.wav"});
  EXPECT_EQ(manifest.Entries()[1].Describe(), "test.json: entry \"Audio/Click\"");
  EXPECT_FALSE(manifest.NeedsEmojiFont());
}

TEST(AssetgenManifest, BadDataIsRefusedNamingFileEntryAndField) {
  struct Case {
    const char* text;
    // Every string here must occur in the message. The entry without a path can only be checked
    // for the file and the field, as it has no path to be named by.
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {"not json", {"test.json"}},
      {R"({"entries": [{"type": "hologram", "path": "UI/x"}]})", {"test.json", "UI/x", "type"}},
      {R"({"entries": [{"type": "picture", "size": 16, "layers": []}]})", {"test.json", "path"}},
      {R"({"entries": [{"type": "picture", "path": "UI/x", "size": 16,
          "layers": [{"shape": "rect", "fill": "#GG0000"}]}]})",
       {"test.json", "UI/x", "fill"}},
      {R"({"entries": [{"type": "sound", "path": "Audio/x",
          "voices": [{"wave": "sine", "freq": 440, "duration": -1}]}]})",
       {"test.json", "Audio/x", "duration"}},
      // Two entries writing one file.
      {R"({"entries": [
          {"type": "picture", "path": "UI/x", "size": 8, "layers": [{"shape": "rect", "fill": "#FFF"}]},
          {"type": "picture", "path": "UI/x", "size": 8, "layers": [{"shape": "rect", "fill": "#FFF"}]}]})",
       {"UI/x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = ErrorOf(c.text);
    // An accepted case ends the whole test, so later cases do not run; a missing mention is only
    // recorded and the loop goes on.
    ASSERT_FALSE(error.empty()) << "accepted";
    for (const std::string& mention : c.mentions)
      EXPECT_NE(error.find(mention), std::string::npos) << error;
  }
}

}  // namespace
