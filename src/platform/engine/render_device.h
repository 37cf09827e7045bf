#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace engine {

/// One corner of a drawn triangle: logical screen position (origin top left, y down),
/// texture coordinates in [0, 1] and a colour to multiply the texel with.
struct DrawVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

/// A run of triangles that share one texture (0 draws flat colour) and blending mode.
struct DrawBatch {
  TextureId texture = 0;
  /// Additive blending for glow effects; normal alpha blending otherwise.
  bool additive = false;
  /// When set, texels are replaced by the vertex colour keeping only their alpha
  /// (the flat "white"/"red" tint of hit flashes).
  bool flatTint = false;
  std::vector<DrawVertex> vertices;  // three per triangle
  /// When set, nothing is drawn outside `clip` (logical screen pixels, origin top left).
  bool clipped = false;
  Rect clip;
};

/// A frame's worth of drawing, in order, with a clear colour.
struct DrawList {
  Color clearColor{0, 0, 0, 1};
  std::vector<DrawBatch> batches;
  size_t quadCount = 0;
  /// The clip the next quads are drawn with (`clipped` false: none).
  bool clipped = false;
  Rect clip;

  void Clear() {
    batches.clear();
    quadCount = 0;
    clipped = false;
  }
  /// Appends a quad (corners in order top-left, top-right, bottom-right, bottom-left), merging
  /// into the last batch when the texture and mode match.
  void AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color,
               bool additive = false, bool flatTint = false);
};

/// Rasterised text, cached by the device.
struct TextTexture {
  TextureId texture = 0;
  int width = 0, height = 0;
};

enum class TextAlign { Left, Center, Right };

/// What the engine needs from a graphics backend. The SDL backend implements it for windows and
/// for off-screen (headless) rendering with the same code.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  /// Decodes a picture file into a texture; returns a sprite covering the whole texture, or an
  /// invalid sprite (texture 0) when the file cannot be read.
  virtual std::shared_ptr<Sprite> LoadSprite(const std::string& file) = 0;
  /// White text on transparent, wrapped to `wrapWidth` pixels when positive; cached by content.
  virtual TextTexture RenderText(const std::string& text, int fontSize, TextAlign align,
                                 int wrapWidth, bool bold) = 0;
  /// Width and height of text in pixels without rasterising it.
  virtual Vector2 MeasureText(const std::string& text, int fontSize, bool bold) = 0;
  /// Draws a frame. Off-screen devices keep the pixels for SaveScreenshot.
  virtual void Submit(const DrawList& list) = 0;
  /// Writes the last submitted frame as a PNG of the logical size; false when it cannot.
  virtual bool SaveScreenshot(const std::string& file) = 0;
  /// Reads one pixel of the last submitted frame (logical coordinates, origin top left).
  virtual Color ReadPixel(int x, int y) = 0;
};

/// The device the program draws with; null until a backend installs one (pure logic tests).
RenderDevice* GetRenderDevice();
void SetRenderDevice(RenderDevice* device);

}  // namespace engine
