/*
 * Runs the backend without a window and checks its drawing, text, pictures, screenshots and silent
 * sound by their results. A drawing test fills a DrawList, passes it to Present and then reads
 * single logical pixels back, so Present has to come before the pixel checks. LastGeometryCalls
 * shows how many draw submissions the latest Present made or would have made. The backend, the
 * temporary folder and the checker texture are built once and shared by the tests, as is the
 * static engine clock that the sound test moves and puts back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_test_support.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

using backend_test::AddRect;
using backend_test::Near;
using engine::Color;
using engine::DrawList;

namespace {

// Dark enough that additive drawing stays below 1 and can be measured: 0.25 plus 0.5 gives 0.75.
// As a byte it is 63.75 rounded, which is why comparisons go through Near.
const Color kGrey{0.25f, 0.25f, 0.25f, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};

// One headless backend for the suite, and a 2×2 checker picture whose top-left texel is
// transparent:  [clear blue]
//               [blue green]
class HeadlessBackendTest : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite. The static pointers own their
  // objects until TearDownTestSuite, and device() and Pixel() dereference backend_, so they work
  // only between the two.
  static void SetUpTestSuite() {
    std::string error;
    backend_ = engine::Backend::Create({.headless = true, .fontPath = backend_test::kFont}, error)
                   .release();
    ASSERT_NE(backend_, nullptr) << error;
    folder_ = new testing_support::TempFolder();
    // Row by row from the top: clear, blue, then blue, green. Three different results from four
    // texels let a test notice a flipped or shifted picture.
    backend_test::WritePng(*folder_ / "checker.png", 2, 2,
                           {0x00000000, 0xFF0000FF, 0xFF0000FF, 0xFF00FF00});
    // Only the texture id is kept and the sprite handle is dropped at the end of the statement, so
    // the tests rely on the id staying drawable without it.
    checker_ = device().LoadSprite((*folder_ / "checker.png").string()).get()->texture;
  }
  static void TearDownTestSuite() {
    // The backend goes first, while the folder its pictures were loaded from still exists.
    delete backend_;
    delete folder_;
  }
  static engine::RenderDevice& device() { return backend_->renderer(); }
  static Color Pixel(int x, int y) { return device().ReadPixel(x, y); }
  // Starts each frame from an empty list with a known background, so a pixel that no quad touched
  // can be recognised by its colour.
  static DrawList Cleared(Color c = kGrey) {
    DrawList list;
    list.clearColor = c;
    return list;
  }

  static inline engine::Backend* backend_ = nullptr;
  static inline testing_support::TempFolder* folder_ = nullptr;
  static inline engine::TextureId checker_ = 0;
};

// The sprite is named after the file without its extension, and its region spans the whole texture
// in pixels.
TEST_F(HeadlessBackendTest, LoadedPictureFillsTheSprite) {
  auto sprite = device().LoadSprite((*folder_ / "checker.png").string());
  ASSERT_TRUE(sprite->IsValid());
  EXPECT_EQ(sprite->name, "checker");
  EXPECT_EQ(sprite->textureWidth, 2);
  EXPECT_EQ(sprite->textureHeight, 2);
  EXPECT_EQ(sprite->region, (engine::Rect{0, 0, 2, 2}));
  EXPECT_NE(sprite->texture, checker_) << "every load is a texture of its own";
}

// A failed load still returns a sprite object, one whose IsValid is false. Callers test validity,
// not null, which differs from LoadClip further down.
TEST_F(HeadlessBackendTest, UnreadablePicturesLogAndGiveAnInvalidSprite) {
  folder_->Write("broken.png", "\x89PNG but not really");
  for (const char* name : {"missing.png", "broken.png"}) {
    // A new capture for each name, so each file has to produce its own message.
    engine::LogCapture log;
    auto sprite = device().LoadSprite((*folder_ / name).string());
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->IsValid()) << name;
    EXPECT_TRUE(log.Contains(name)) << name;
  }
}

// A PNG's pixels are decoded when it is first drawn; one whose header is sound but whose
// pixels are not is reported then, once, and draws nothing.
TEST_F(HeadlessBackendTest, PicturesDecodeOnFirstDrawAndABrokenBodyIsReportedThen) {
  std::ifstream checker(*folder_ / "checker.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(checker)), std::istreambuf_iterator<char>());
  // The PNG signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
  // so the first 33 bytes give a correct size of 2×2. What follows is not a valid chunk.
  folder_->Write("cut.png", bytes.substr(0, 33) + "no pixels here");  // signature + IHDR
  engine::LogCapture log;
  auto sprite = device().LoadSprite((*folder_ / "cut.png").string());
  ASSERT_TRUE(sprite->IsValid());
  EXPECT_EQ(sprite->region, (engine::Rect{0, 0, 2, 2}));
  EXPECT_FALSE(log.Contains("cut.png")) << "nothing is decoded before the picture is drawn";

  // The second frame shows that a failed decode is remembered: drawing the same texture again must
  // not add another report.
  for (int frame = 0; frame < 2; ++frame) {
    DrawList list = Cleared();
    AddRect(list, sprite->texture, 400, 100, 200, 200, Color::white());
    backend_->Present(list, true);
    // This point lies in the lower right quarter of the quad, which would be green had the picture
    // decoded. Grey means the quad was left out.
    EXPECT_PRED2(Near, Pixel(550, 250), kGrey);
  }
  int reports = 0;
  // The comparison adds 1 for each error line that names the file and 0 for the others.
  for (const std::string& line : log.Errors()) reports += line.find("cut.png") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

// Four quads make three geometry calls: the two checker quads follow each other with the same
// texture and blending and share a batch, while the flat and the additive quad each need their
// own. Texture 0 stands for no picture, just the vertex colour.
TEST_F(HeadlessBackendTest, FlatAndTexturedBatchesDrawTheirColours) {
  DrawList list = Cleared();
  AddRect(list, 0, 100, 100, 200, 200, Color::red());
  AddRect(list, checker_, 400, 100, 200, 200, Color::white());
  AddRect(list, checker_, 700, 100, 200, 200, {1, 1, 1, 0.5f});  // half transparent
  AddRect(list, 0, 100, 400, 200, 200, {0.5f, 0, 0, 1}, 0, 0, 1, 1, /*additive=*/true);
  backend_->Present(list, true);
  EXPECT_EQ(backend_->LastGeometryCalls(), 3);

  EXPECT_PRED2(Near, Pixel(200, 200), Color::red());
  EXPECT_PRED2(Near, Pixel(50, 50), kGrey);
  EXPECT_PRED2(Near, Pixel(450, 150), kGrey) << "transparent texel";
  // The quad covers 400 to 600 across and 100 to 300 down, so each texel fills 100×100 pixels and
  // these points sit at texel centres.
  EXPECT_PRED2(Near, Pixel(550, 150), kBlue);
  EXPECT_PRED2(Near, Pixel(450, 250), kBlue);
  EXPECT_PRED2(Near, Pixel(550, 250), kGreen);
  // Green at half alpha over the grey: red and blue are 0.5 × 0 + 0.5 × 0.25 = 0.125, green is 0.5
  // × 1 + 0.5 × 0.25 = 0.625.
  EXPECT_PRED2(Near, Pixel(850, 250), (Color{0.125f, 0.625f, 0.125f, 1}));
  // Additive blending sums the channels: red is 0.5 + 0.25 = 0.75, and green and blue keep the
  // background's 0.25.
  EXPECT_PRED2(Near, Pixel(200, 500), (Color{0.75f, 0.25f, 0.25f, 1})) << "added to the grey";
  // Valid coordinates run from 0 to 1079 across and 0 to 1919 down. A read outside them gives the
  // clear colour instead of failing.
  EXPECT_EQ(Pixel(-1, 0), Color::clear());
  EXPECT_EQ(Pixel(0, 1920), Color::clear());
}

// Quads that meet at a fractional edge (the slices of a scaled panel) must not leave a gap of
// background between them.
TEST_F(HeadlessBackendTest, TexturedQuadsMeetingAtAFractionalEdgeLeaveNoGap) {
  DrawList list = Cleared();
  // The checker's green texel only, stretched over both quads.
  AddRect(list, checker_, 100.3f, 1000.25f, 150.2f, 100.5f, Color::white(), 0.75f, 0.75f, 1, 1);
  // The first quad ends at 100.3 + 150.2 = 250.5, exactly where this one starts, and this one ends
  // at 400.2. The box from 0.75 to 1 stays inside the green texel, which begins at 0.5.
  AddRect(list, checker_, 250.5f, 1000.25f, 149.7f, 100.5f, Color::white(), 0.75f, 0.75f, 1, 1);
  backend_->Present(list, true);
  // Columns 101 to 399 are the ones the pair covers completely. Columns 100 and 400 are covered
  // only in part and are not checked.
  for (int x = 101; x < 400; ++x) ASSERT_PRED2(Near, Pixel(x, 1050), kGreen) << "column " << x;
  // Column 250 is the one the joint at 250.5 cuts through, so a gap would show here. The rows
  // leave out 1000 and 1100, which the quads cover only in part.
  for (int y = 1001; y < 1100; ++y) ASSERT_PRED2(Near, Pixel(250, y), kGreen) << "row " << y;
}

// With flatTint the texture supplies just the shape: the clear texel stays background, while the
// blue and the green one both come out red. Multiplying red by those texels would give black
// instead.
TEST_F(HeadlessBackendTest, FlatTintDrawsTheShapeInTheVertexColour) {
  DrawList list = Cleared();
  AddRect(list, checker_, 0, 0, 200, 200, Color::red(), 0, 0, 1, 1, false, /*flatTint=*/true);
  backend_->Present(list, true);
  EXPECT_PRED2(Near, Pixel(50, 50), kGrey);
  EXPECT_PRED2(Near, Pixel(150, 50), Color::red());
  EXPECT_PRED2(Near, Pixel(150, 150), Color::red());
}

TEST_F(HeadlessBackendTest, TextureCoordinatesBeyondOneRepeat) {
  // Each texel covers 100×100 pixels; the checker repeats every 200 pixels either way, whatever
  // whole number the coordinates start at.
  for (float start : {0.0f, -3.0f, 5.0f}) {
    DrawList list = Cleared();
    // Two repeats across 400 pixels make four texels of 100 pixels each way. Shifting both ends by
    // a whole number must not change the picture, not even for a negative start.
    AddRect(list, checker_, 0, 0, 400, 400, Color::white(), start, start, start + 2, start + 2);
    backend_->Present(list, true);
    // Repeating must not split the quad into several submissions.
    EXPECT_EQ(backend_->LastGeometryCalls(), 1);
    for (int ty = 0; ty < 4; ++ty)
      for (int tx = 0; tx < 4; ++tx) {
        bool left = tx % 2 == 0, top = ty % 2 == 0;
        // The expected colour follows from the parity of the texel's column and row. Texel 0,0 is
        // clear and shows grey, 1,0 and 0,1 are blue, and 3,3 is neither left nor top and so
        // green.
        Color expected = left && top ? kGrey : left || top ? kBlue : kGreen;
        EXPECT_PRED2(Near, Pixel(tx * 100 + 50, ty * 100 + 50), expected)
            << "start " << start << " texel " << tx << "," << ty;
      }
  }
  // Half a repeat off: the quad starts in the middle of a texel.
  DrawList list = Cleared();
  // The span from 0.5 to 2 holds three half repeats of 100 pixels. It begins at the border between
  // the two checker columns, so the top row reads blue, clear, blue.
  AddRect(list, checker_, 0, 0, 300, 100, Color::white(), 0.5f, 0, 2, 0.5f);
  backend_->Present(list, true);
  EXPECT_PRED2(Near, Pixel(50, 50), kBlue);
  EXPECT_PRED2(Near, Pixel(150, 50), kGrey);
  EXPECT_PRED2(Near, Pixel(250, 50), kBlue);
}

TEST_F(HeadlessBackendTest, AbsurdCoordinatesStayBoundedAndDrawable) {
  DrawList list = Cleared();
  // Ten million repeats each way on a 100-pixel quad: work or memory that grew with the number of
  // repeats would get out of hand here.
  AddRect(list, checker_, 0, 0, 100, 100, Color::white(), 0, 0, 1e7f, 1e7f);
  const float nan = std::nanf("");
  // A NaN for x makes the x of all four corners NaN, since adding the width does not change that.
  AddRect(list, checker_, nan, 0, 100, 100, Color::white());
  AddRect(list, 0, 200, 0, 100, 100, Color::red());
  backend_->Present(list, true);
  // The red quad comes last, so finding it drawn shows that neither odd quad before it stopped the
  // frame.
  EXPECT_PRED2(Near, Pixel(250, 50), Color::red());
}

TEST_F(HeadlessBackendTest, OneGeometryCallPerBatchAndPixelsOnlyWhenAsked) {
  DrawList red = Cleared();
  // Forty columns of 27 pixels fill the width of 1080, and fifty rows of 38 reach down to 1900.
  // The strip added afterwards fills the last 20 rows.
  for (int i = 0; i < 2000; ++i)
    AddRect(red, checker_, static_cast<float>(i % 40) * 27, static_cast<float>(i / 40) * 38, 27,
            38, Color::red(), 0, 0, 3, 1);
  AddRect(red, 0, 0, 1900, 1080, 20, Color::red());
  // The 2000 quads share one texture and merge into one batch although their coordinates repeat.
  // The strip without a texture starts the second.
  ASSERT_EQ(red.batches.size(), 2u);
  backend_->Present(red, true);
  EXPECT_EQ(backend_->LastGeometryCalls(), 2);
  EXPECT_PRED2(Near, Pixel(500, 1910), Color::red());

  // A frame nobody looks at is counted but not drawn: the pixels keep the last drawn frame.
  DrawList blue = Cleared(kBlue);
  AddRect(blue, checker_, 0, 0, 10, 10, Color::white());
  // Passing false says that no one will look at the frame.
  backend_->Present(blue, false);
  EXPECT_EQ(backend_->LastGeometryCalls(), 1);
  // The red strip is left from the frame before. Had this one been drawn, the blue clear colour
  // would show here.
  EXPECT_PRED2(Near, Pixel(500, 1910), Color::red());
}

TEST_F(HeadlessBackendTest, TextRendersLatinAndChinese) {
  int lit[2] = {};
  const char* texts[2] = {"Hello", "中文"};
  for (int i = 0; i < 2; ++i) {
    // The 0 is the wrap width and means that lines are not wrapped.
    engine::TextTexture t = device().RenderText(texts[i], 64, engine::TextAlign::Left, 0, false);
    ASSERT_NE(t.texture, 0u) << texts[i];
    // Layout code can rely on MeasureText only if it agrees exactly with the size of the texture
    // that RenderText makes for the same arguments.
    engine::Vector2 size = device().MeasureText(texts[i], 64, false);
    EXPECT_EQ(size.x, t.width) << texts[i];
    EXPECT_EQ(size.y, t.height) << texts[i];
    DrawList list = Cleared(Color::black());
    // Drawn at its own size, so one texel lands on one pixel and the count below is a count of
    // glyph pixels.
    AddRect(list, t.texture, 0, 0, static_cast<float>(t.width), static_cast<float>(t.height),
            Color::white());
    backend_->Present(list, true);
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) lit[i] += Pixel(x, y).r > 0.5f;
    EXPECT_GT(lit[i], 200) << texts[i];
  }
  // Glyphs missing from the font would be drawn as identical boxes.
  auto litOf = [&](const char* text) {
    // Draws the text white on black and counts the bright pixels, a rough fingerprint of the
    // glyph's shape.
    engine::TextTexture t = device().RenderText(text, 64, engine::TextAlign::Left, 0, false);
    DrawList list = Cleared(Color::black());
    AddRect(list, t.texture, 0, 0, static_cast<float>(t.width), static_cast<float>(t.height),
            Color::white());
    backend_->Present(list, true);
    int n = 0;
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) n += Pixel(x, y).r > 0.5f;
    return n;
  };
  EXPECT_NE(litOf("中"), litOf("文"));
}

TEST_F(HeadlessBackendTest, TextIsCachedByContentAndWraps) {
  auto& d = device();
  using engine::TextAlign;
  EXPECT_EQ(d.RenderText("", 30, TextAlign::Left, 0, false).texture, 0u);
  EXPECT_EQ(d.MeasureText("", 30, false), engine::Vector2{});

  // Equal arguments must give the same texture back. Changing just the last flag or just the size,
  // from 30 to 31, must give another one, so both belong to the cache key.
  engine::TextTexture once = d.RenderText("Score", 30, TextAlign::Left, 0, false);
  EXPECT_EQ(d.RenderText("Score", 30, TextAlign::Left, 0, false).texture, once.texture);
  EXPECT_NE(d.RenderText("Score", 30, TextAlign::Left, 0, true).texture, once.texture);
  EXPECT_NE(d.RenderText("Score", 31, TextAlign::Left, 0, false).texture, once.texture);

  const std::string longText = "a few words that will not fit on one short line";
  engine::TextTexture line = d.RenderText(longText, 30, TextAlign::Left, 0, false);
  // The wrap width is an upper limit for the texture. Being more than twice as high as the single
  // line means that the text took more than two lines.
  engine::TextTexture wrapped = d.RenderText(longText, 30, TextAlign::Center, 200, false);
  EXPECT_LE(wrapped.width, 200);
  EXPECT_GT(wrapped.height, 2 * line.height);
  // A newline breaks the line even without a wrap width. The factor 1.5 leaves room for line
  // spacing that is not exactly twice the height of one line.
  engine::Vector2 twoLines = d.MeasureText("one\ntwo", 30, false);
  EXPECT_GT(twoLines.y, d.MeasureText("one", 30, false).y * 1.5f);
}

// Guards the lifetime rule for cached texts: an id handed out while a frame is being built stays
// drawable in the next Present, even if the cache drops the text before then.
TEST_F(HeadlessBackendTest, EvictedTextTexturesLiveUntilTheNextFrame) {
  auto& d = device();
  engine::TextTexture first = d.RenderText("first", 20, engine::TextAlign::Left, 0, false);
  // Within one frame, more texts than the cache holds push the first one out...
  for (int i = 0; i < 600; ++i)
    d.RenderText("t" + std::to_string(i), 20, engine::TextAlign::Left, 0, false);
  // ...yet the frame that was built with it still draws it.
  DrawList list = Cleared(Color::black());
  AddRect(list, first.texture, 0, 0, 1080, 1920, Color::white(), 0.3f, 0.3f, 0.7f, 0.7f);
  backend_->Present(list, true);
  EXPECT_EQ(backend_->LastGeometryCalls(), 1);
  // The same list is presented again. Its only quad names a texture that is gone, so it is skipped
  // and nothing is submitted.
  backend_->Present(list, true);
  EXPECT_EQ(backend_->LastGeometryCalls(), 0) << "destroyed once a later frame began";
  // The text has to be rendered anew, and its new id differs from the old one, so a stale id does
  // not come to mean another picture.
  EXPECT_NE(d.RenderText("first", 20, engine::TextAlign::Left, 0, false).texture, first.texture);
}

TEST_F(HeadlessBackendTest, ScreenshotIsAPngOfTheLogicalScreen) {
  DrawList list = Cleared();
  // Colours just the upper half, so a picture saved upside down would be noticed below.
  AddRect(list, 0, 0, 0, 1080, 960, kGreen);
  backend_->Present(list, true);
  std::string file = (*folder_ / "shot.png").string();
  ASSERT_TRUE(device().SaveScreenshot(file));
  auto shot = device().LoadSprite(file);
  ASSERT_TRUE(shot->IsValid());
  EXPECT_EQ(shot->textureWidth, 1080);
  EXPECT_EQ(shot->textureHeight, 1920);

  // The picture read back shows the frame: green above, grey below.
  DrawList again = Cleared(Color::black());
  AddRect(again, shot->texture, 0, 0, 1080, 1920, Color::white());
  backend_->Present(again, true);
  EXPECT_PRED2(Near, Pixel(540, 100), kGreen);
  EXPECT_PRED2(Near, Pixel(540, 1800), kGrey);

  engine::LogCapture log;
  // The parent folder does not exist, so the save has to report failure through its result and log
  // exactly one error.
  EXPECT_FALSE(device().SaveScreenshot((*folder_ / "no-such-folder" / "shot.png").string()));
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(HeadlessBackendTest, SilentAudioKnowsLengthsAndPlayState) {
  backend_test::WriteWav(*folder_ / "beep.wav", 22050, 11025);  // 0.5 s
  // Starts with the marker of an Ogg file but holds no stream, so the failure comes from the
  // content and not from a missing file.
  folder_->Write("noise.ogg", "OggS and then nothing sensible");
  auto& audio = backend_->audio();
  auto clip = audio.LoadClip((*folder_ / "beep.wav").string());
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->length, 0.5f);
  {
    engine::LogCapture log;
    // Each failed load gives null and logs one error, which makes two for this block.
    EXPECT_EQ(audio.LoadClip((*folder_ / "noise.ogg").string()), nullptr);
    EXPECT_EQ(audio.LoadClip((*folder_ / "absent.wav").string()), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
  }

  // The silent device has no real playback to ask, so whether an effect still plays follows from
  // engine time. Setting the clock by hand makes the checks exact.
  engine::Time::time = 10;
  int once = audio.PlayEffect(*clip, false, 1);
  int looping = audio.PlayEffect(*clip, true, 1);
  int stopped = audio.PlayEffect(*clip, false, 1);
  EXPECT_GT(once, 0);
  EXPECT_NE(once, looping);
  audio.StopEffect(stopped);
  EXPECT_FALSE(audio.IsEffectPlaying(stopped));
  engine::Time::time = 10.5;
  // Started at 10 with a length of 0.5, the effect still counts as playing at exactly 10.5 and has
  // ended at 10.51.
  EXPECT_TRUE(audio.IsEffectPlaying(once));
  engine::Time::time = 10.51;
  EXPECT_FALSE(audio.IsEffectPlaying(once));
  engine::Time::time = 100;
  // A looping effect has no end of its own and plays until StopEffect, here 90 seconds after its
  // start.
  EXPECT_TRUE(audio.IsEffectPlaying(looping));
  audio.StopEffect(looping);
  EXPECT_FALSE(audio.IsEffectPlaying(looping));
  EXPECT_GT(audio.PlayEffect(*clip, false, 1), stopped) << "ids are not reused";
  // The clock is static and outlives this test, so it goes back to 0 for the others.
  engine::Time::time = 0;
}

}  // namespace
