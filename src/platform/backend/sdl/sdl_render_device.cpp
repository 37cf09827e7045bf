#include "platform/backend/sdl/sdl_render_device.h"

#include "platform/backend/sdl/picture_file.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/backend/sdl/foreign_allocations.h"

#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace engine {
namespace {

// An SDL stream that collects what is written into a string, so the encoded picture can be
// written to its file with every error checked (SDL's file streams do not report a failed
// flush, so a full disk would pass for success).
SDL_RWops* StringWriter(std::string& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is needed: the writer appends.
    auto* out = static_cast<std::string*>(self->hidden.unknown.data1);
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
      return static_cast<Sint64>(out->size());
    return SDL_SetError("the picture writer cannot seek");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

// Writes the whole file, checking every step up to the close; the reason in `error`.
bool WriteWholeFile(const std::string& file, const std::string& bytes, std::string& error) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Create(SdlPtr<SDL_Renderer> windowRenderer,
                                                         const std::string& fontPath,
                                                         std::string& error) {
  std::unique_ptr<SdlRenderDevice> device(new SdlRenderDevice());
  if (!device->text_.Open(fontPath, error)) return nullptr;
  // Without a window the frames are drawn into an off-screen surface, made at the first frame
  // drawn or read: a headless run that never draws nor captures a frame does not pay for a
  // screen-sized surface (8 MB of pixels to clear) at start-up.
  if (windowRenderer)
    device->window_ = std::make_unique<RenderTarget>(std::move(windowRenderer), device->store_);
  return device;
}

SdlRenderDevice::~SdlRenderDevice() = default;

RenderTarget* SdlRenderDevice::Offscreen() {
  if (offscreen_) return offscreen_.get();
  SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, Screen::width, Screen::height, 32,
                                                             SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    Log::Error(std::string("Cannot make the off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  SdlPtr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    Log::Error(std::string("Cannot make the off-screen renderer: ") + SDL_GetError());
    return nullptr;
  }
  offscreenSurface_ = std::move(surface);
  offscreen_ = std::make_unique<RenderTarget>(std::move(renderer), store_);
  return offscreen_.get();
}

std::shared_ptr<Sprite> SdlRenderDevice::LoadSprite(const std::string& file) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::filesystem::path(file).stem().string();
  // A PNG's size is in its header: the pixels are decoded when the picture is first drawn.
  // Anything else is decoded now, so a file that is no picture is reported at once.
  int width = 0, height = 0;
  if (std::optional<PictureSize> size = ReadPngSize(file)) {
    width = size->width;
    height = size->height;
    sprite->texture = store_.AddFile(file);
  } else {
    SdlPtr<SDL_Surface> pixels = DecodePicture(file);
    if (!pixels) return sprite;
    width = pixels->w;
    height = pixels->h;
    sprite->texture = store_.Add(std::move(pixels), false);
  }
  sprite->textureWidth = width;
  sprite->textureHeight = height;
  sprite->region = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  return sprite;
}

TextTexture SdlRenderDevice::RenderText(const std::string& text, int fontSize, TextAlign align,
                                        int wrapWidth, bool bold) {
  if (text.empty()) return {};
  std::string key = TextCache::Key(text, fontSize, align, wrapWidth, bold);
  if (const TextTexture* hit = textCache_.Find(key)) return *hit;
  TextTexture result;
  // A failure is cached as texture 0 too, so it is logged once rather than every frame.
  if (SdlPtr<SDL_Surface> surface = text_.Render(text, fontSize, align, wrapWidth, bold)) {
    result.width = surface->w;
    result.height = surface->h;
    result.texture = store_.Add(std::move(surface), true);
  }
  if (auto evicted = textCache_.Insert(key, result); evicted && evicted->texture)
    evictedThisFrame_.push_back(evicted->texture);
  return result;
}

Vector2 SdlRenderDevice::MeasureText(const std::string& text, int fontSize, bool bold) {
  return text_.Measure(text, fontSize, bold);
}

void SdlRenderDevice::BeginFrame() {
  for (TextureId id : evictedLastFrame_) DestroyTexture(id);
  evictedLastFrame_.swap(evictedThisFrame_);
  evictedThisFrame_.clear();
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
  if (window_) window_->Forget(id);
  if (offscreen_) offscreen_->Forget(id);
  store_.Remove(id);
}

void SdlRenderDevice::Submit(const DrawList& list) {
  BeginFrame();
  if (window_) {
    lastCalls_ = window_->Draw(list);
    lastList_ = list;
    offscreenStale_ = true;
  } else {
    RenderTarget* target = Offscreen();
    lastCalls_ = target ? target->Draw(list) : 0;
    offscreenStale_ = false;
  }
  hasFrame_ = true;
}

void SdlRenderDevice::Skip(const DrawList& list) {
  BeginFrame();
  int calls = 0;
  for (const DrawBatch& batch : list.batches)
    if (IsDrawable(batch, store_)) ++calls;
  lastCalls_ = calls;
}

void SdlRenderDevice::PresentWindow() {
  // The first present makes the window's frame buffer inside the system libraries.
  [[maybe_unused]] ForeignAllocationScope systemLibraries;
  if (window_) SDL_RenderPresent(window_->renderer());
}

bool SdlRenderDevice::EnsurePixels() {
  if (!hasFrame_) return false;
  RenderTarget* target = Offscreen();
  if (!target) return false;
  if (offscreenStale_) {
    target->Draw(lastList_);
    offscreenStale_ = false;
  }
  return true;
}

bool SdlRenderDevice::SaveScreenshot(const std::string& file) {
  if (!EnsurePixels()) {
    Log::Error("Cannot write screenshot \"" + file + "\": no frame has been drawn");
    return false;
  }
  std::string png;
  SDL_RWops* writer = StringWriter(png);
  if (!writer || IMG_SavePNG_RW(offscreenSurface_.get(), writer, 1) != 0) {
    Log::Error("Cannot write screenshot \"" + file + "\": " + IMG_GetError());
    return false;
  }
  std::string error;
  if (!WriteWholeFile(file, png, error)) {
    Log::Error("Cannot write screenshot \"" + file + "\": " + error);
    return false;
  }
  return true;
}

Color SdlRenderDevice::ReadPixel(int x, int y) {
  if (!EnsurePixels()) return Color::clear();
  SDL_Surface* s = offscreenSurface_.get();
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return Color::clear();
  Uint32 pixel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                 static_cast<size_t>(y) * s->pitch)[x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
