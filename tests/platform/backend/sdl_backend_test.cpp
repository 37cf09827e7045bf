/*
 * Drives a real SDL window backend by pushing made-up events into SDL's queue and checking what
 * Input reports after PumpEvents and BeginFrame. On the way, positions change from window pixels
 * with y down to logical pixels with y up, less any letterbox bars. Each test opens a backend of
 * its own, and since Input is static state shared by the tests, it is cleared before and after
 * each one. Other tests cover frames read back from the window, sound on the dummy driver,
 * controllers and the reported window size.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/backend_test_support.h"
#include "platform/device/temp_folder.h"
#include "platform/engine/input.h"

using backend_test::AddRect;
using backend_test::Near;
using engine::Input;
using engine::PointerAction;
using engine::PointerInput;

namespace {

// A real window backend on SDL's off-screen video driver and dummy sound driver, so it runs
// without a display or sound hardware: 540×960 window pixels show the 1080×1920 logical screen
// at half size.
class SdlBackendTest : public ::testing::Test {
 protected:
  // The variables have to be set before the backend is created, because SDL looks at them when it
  // starts its subsystems. The last argument of 1 overrides values already in the environment.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL's own software renderer: the frames then show our drawing code alone, not whatever GL
    // stack the machine has (whose start-up allocations the sanitizer build would report).
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::string error = Open(540, 960);
    if (!backend_) GTEST_SKIP() << "no off-screen video driver: " << error;
  }
  // Also called by tests that need another window size. It replaces the current backend and
  // returns the error text, and backend_ stays null if creation failed.
  std::string Open(int width, int height) {
    // Closes the old backend before opening the next, so two never hold SDL at the same time.
    backend_.reset();
    std::string error;
    backend_ = engine::Backend::Create({.headless = false,
                                        .windowWidth = width,
                                        .windowHeight = height,
                                        .fontPath = backend_test::kFont},
                                       error);
    if (backend_) backend_->PumpEvents();  // the window's own start-up events
    // The returned pointer inputs are dropped on purpose: a test should begin without input from
    // the start-up events or an earlier test.
    Input::BeginFrame();
    Input::Reset();
    return error;
  }
  void TearDown() override {
    backend_.reset();
    Input::BeginFrame();
    Input::Reset();
  }

  // SDL copies the event into its queue, so passing the address of a local is fine and callers may
  // change and push the same struct again.
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      // A motion event made here says that the left button is held, whether or not a press was
      // pushed before.
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels. The default
  // touch id only has to differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
  static void Finger(Uint32 type, SDL_FingerID finger, float x, float y,
                     SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  static void Key(Uint32 type, SDL_Keycode key, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    // Only the keycode is filled in and the scancode stays 0, so the backend must recognise keys
    // by keycode.
    e.key.keysym.sym = key;
    e.key.repeat = static_cast<Uint8>(repeat);
    Push(e);
  }
  static void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  // Plays one input frame: queued SDL events go into Input, then BeginFrame returns the frame's
  // pointer inputs and updates what GetKeyDown reports. It expects the window to stay open, so the
  // quit check calls PumpEvents directly.
  std::vector<PointerInput> Pump() {
    EXPECT_TRUE(backend_->PumpEvents());
    return Input::BeginFrame();
  }

  std::unique_ptr<engine::Backend> backend_;
};

void ExpectPointer(const PointerInput& p, PointerAction action, int id, float x, float y) {
  EXPECT_EQ(p.action, action);
  EXPECT_EQ(p.pointerId, id);
  // One logical pixel of tolerance is half a window pixel at the scale used here, enough for
  // rounding.
  EXPECT_NEAR(p.position.x, x, 1.0f);
  EXPECT_NEAR(p.position.y, y, 1.0f);
}

// Five events go in and three come out: the motion before any press and the press copied from a
// touch are dropped.
TEST_F(SdlBackendTest, MouseIsFingerZeroInLogicalPixelsFromTheBottom) {
  EXPECT_FALSE(backend_->IsHeadless());
  Mouse(SDL_MOUSEMOTION, 10, 10);  // not pressed: no pointer
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  Mouse(SDL_MOUSEMOTION, 110, 210);
  Mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID);  // a touch's copy
  Mouse(SDL_MOUSEBUTTONUP, 120, 220);
  auto p = Pump();
  ASSERT_EQ(p.size(), 3u);
  // The window shows the screen at half size, so 100, 200 becomes 200, 400 from the top, and 1920
  // - 400 = 1520 from the bottom.
  ExpectPointer(p[0], PointerAction::Down, 0, 200, 1520);
  ExpectPointer(p[1], PointerAction::Move, 0, 220, 1500);
  ExpectPointer(p[2], PointerAction::Up, 0, 240, 1480);
}

TEST_F(SdlBackendTest, PositionsAccountForTheLetterbox) {
  // A square window shows the portrait screen at half size between two 210-pixel bars.
  ASSERT_EQ(Open(960, 960), "");
  // With a bar of (960 - 540) / 2 = 210 pixels, x is (310 - 210) × 2 = 200.
  Mouse(SDL_MOUSEBUTTONDOWN, 310, 200);
  // Left of the picture x turns negative, (100 - 210) × 2 = -220. It is reported as it is and not
  // clamped, so a release on the bar still arrives.
  Mouse(SDL_MOUSEBUTTONUP, 100, 960);
  // The fraction covers the whole window with its bars: 0.5 × 960 = 480, and (480 - 210) × 2 =
  // 540, the middle of the screen.
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  auto p = Pump();
  ASSERT_EQ(p.size(), 3u);
  ExpectPointer(p[0], PointerAction::Down, 0, 200, 1520);
  ExpectPointer(p[1], PointerAction::Up, 0, -220, 0);  // on the bar: outside the screen
  ExpectPointer(p[2], PointerAction::Down, 1, 540, 960);
}

TEST_F(SdlBackendTest, FingersGetTheirOwnIdsFromOne) {
  Finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 43, 0.25f, 0.5f);
  Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // the mouse's copy
  // Lifting finger 42 frees id 1, which the next new finger takes, while finger 43 keeps id 2
  // throughout.
  Finger(SDL_FINGERUP, 42, 0.5f, 0.5f);
  Finger(SDL_FINGERDOWN, 44, 1.0f, 1.0f);
  Finger(SDL_FINGERMOTION, 43, 0.5f, 0.5f);
  auto p = Pump();
  ASSERT_EQ(p.size(), 5u);
  // A quarter of the way down is window row 240, logical 480 from the top and 1920 - 480 = 1440
  // from the bottom.
  ExpectPointer(p[0], PointerAction::Down, 1, 540, 1440);
  ExpectPointer(p[1], PointerAction::Down, 2, 270, 960);
  ExpectPointer(p[2], PointerAction::Up, 1, 540, 960);
  ExpectPointer(p[3], PointerAction::Down, 1, 1080, 0);  // a freed id is handed out again
  ExpectPointer(p[4], PointerAction::Move, 2, 540, 960);
}

TEST_F(SdlBackendTest, KeysFocusAndQuit) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  Key(SDL_KEYDOWN, SDLK_KP_4);
  Pump();
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey("Keypad 4"));
  Key(SDL_KEYUP, SDLK_ESCAPE);
  // The key is still held from the first frame, so this event is marked as a repeat.
  Key(SDL_KEYDOWN, SDLK_KP_4, /*repeat=*/1);
  Pump();
  EXPECT_FALSE(Input::GetKey("Escape"));
  EXPECT_FALSE(Input::GetKeyDown("Keypad 4")) << "a key repeat is no new press";

  // Losing focus lets go of held keys and pointers.
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  // Takes the Down out in a frame of its own, so that the next one holds just what the loss of
  // focus causes.
  Pump();
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  auto p = Pump();
  EXPECT_FALSE(backend_->HasFocus());
  EXPECT_FALSE(Input::GetKey("Keypad 4"));
  ASSERT_EQ(p.size(), 1u);
  // No release was pushed. The backend makes up the Up itself, at the pointer's last known
  // position.
  ExpectPointer(p[0], PointerAction::Up, 0, 200, 1520);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_TRUE(backend_->HasFocus());
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Pump();
  EXPECT_TRUE(backend_->IsMinimized());
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Pump();
  EXPECT_FALSE(backend_->IsMinimized());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(backend_->PumpEvents());
  // The queue holds no second quit event, so the backend has to remember that it was closed.
  EXPECT_FALSE(backend_->PumpEvents()) << "stays closed";
}

TEST_F(SdlBackendTest, WindowFramesReadBackThroughTheOffscreenSurface) {
  engine::DrawList list;
  list.clearColor = {0, 0, 1, 1};
  // Covers the upper left quarter of the logical screen, which is as large as the whole window in
  // window pixels. A mix-up of the two units would turn the second check red.
  AddRect(list, 0, 0, 0, 540, 960, engine::Color::red());
  // Although false is passed, a window backend draws the frame, unlike the headless one, and the
  // pixels can be read.
  backend_->Present(list, false);
  EXPECT_EQ(backend_->LastGeometryCalls(), 1);
  EXPECT_PRED2(Near, backend_->renderer().ReadPixel(100, 100), engine::Color::red());
  EXPECT_PRED2(Near, backend_->renderer().ReadPixel(1000, 1800), (engine::Color{0, 0, 1, 1}));
}

TEST_F(SdlBackendTest, MixerDeviceKnowsLengthsAndVoices) {
  testing_support::TempFolder folder;
  backend_test::WriteWav(folder / "beep.wav", 22050, 11025);
  auto& audio = backend_->audio();
  auto clip = audio.LoadClip((folder / "beep.wav").string());
  ASSERT_NE(clip, nullptr);
  // Allows 10 ms of difference, where the silent device is held to the exact length.
  EXPECT_NEAR(clip->length, 0.5f, 0.01f);
  // Both effects loop, so neither can run out in real time while the checks are made.
  int a = audio.PlayEffect(*clip, true, 1);
  int b = audio.PlayEffect(*clip, true, 0.5f);
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio.IsEffectPlaying(a));
  audio.StopEffect(a);
  EXPECT_FALSE(audio.IsEffectPlaying(a));
  EXPECT_TRUE(audio.IsEffectPlaying(b));
  audio.StopEffect(b);
}

}  // namespace

// A controller's events reach the same key and axis state the keyboard and the steering read.
TEST_F(SdlBackendTest, ControllerButtonsAreKeysAndSticksAreAxesWithUpPositive) {
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Push(button);
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL reports up as negative. Flipping the sign and dividing by 32767 gives exactly 1.
  axis.caxis.value = -32767;  // pushed forward
  Push(axis);
  Pump();
  EXPECT_TRUE(Input::GetKeyDown("Pad A"));
  EXPECT_FLOAT_EQ(Input::GetAxis("LeftY"), 1.0f);
  button.type = SDL_CONTROLLERBUTTONUP;
  Push(button);
  // A removal of a controller never opened changes nothing.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 12345;
  Push(removed);
  Pump();
  EXPECT_FALSE(Input::GetKey("Pad A"));
  EXPECT_FALSE(Input::ControllerRemovedThisFrame());
  // No event brought the stick back to its centre, so the axis is still at 1 here.
  Input::Reset();
}

// The size the settings remember is the windowed one; fullscreen reports none.
TEST_F(SdlBackendTest, TheWindowedSizeIsReportedOnlyWhileWindowed) {
  // Differs from the 540×960 of SetUp, so the values checked must come from this window.
  Open(600, 1000);
  int width = 0, height = 0;
  ASSERT_TRUE(backend_->WindowedSize(width, height));
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 1000);
  backend_->ToggleFullscreen();
  // Lets the backend handle the window events that the switch caused.
  backend_->PumpEvents();
  // The video driver may refuse fullscreen, so the rule is checked only if the switch took place.
  if (backend_->IsFullscreen()) {
    EXPECT_FALSE(backend_->WindowedSize(width, height));
  }
}
