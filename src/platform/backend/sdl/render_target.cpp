#include "platform/backend/sdl/render_target.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "platform/backend/sdl/geometry_builder.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace engine {
namespace {

// White pixels keeping the source's alpha: multiplied by the vertex colour they draw the
// picture's shape in that flat colour.
SdlPtr<SDL_Surface> MakeSilhouette(SDL_Surface* source) {
  SdlPtr<SDL_Surface> out(
      SDL_CreateRGBSurfaceWithFormat(0, source->w, source->h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return out;
  for (int y = 0; y < source->h; ++y) {
    auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) +
                                                static_cast<size_t>(y) * source->pitch);
    auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                          static_cast<size_t>(y) * out->pitch);
    for (int x = 0; x < source->w; ++x) dst[x] = (src[x] & 0xFF000000u) | 0x00FFFFFFu;
  }
  return out;
}

}  // namespace

bool IsDrawable(const DrawBatch& batch, const TextureStore& store) {
  return batch.vertices.size() >= 3 && (batch.texture == 0 || store.Find(batch.texture));
}

RenderTarget::RenderTarget(SdlPtr<SDL_Renderer> renderer, const TextureStore& store)
    : renderer_(std::move(renderer)), store_(store) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Texture* RenderTarget::White() {
  if (!white_) {
    SdlPtr<SDL_Surface> pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!pixel) return nullptr;
    *static_cast<Uint32*>(pixel->pixels) = 0xFFFFFFFFu;
    white_.reset(SDL_CreateTextureFromSurface(renderer_.get(), pixel.get()));
  }
  return white_.get();
}

void RenderTarget::Forget(TextureId id) {
  textures_.erase(id);
  silhouettes_.erase(id);
}

SDL_Texture* RenderTarget::TextureFor(TextureId id, bool silhouette) {
  const TextureStore::Entry* entry = store_.Find(id);
  if (!entry) return nullptr;
  if (silhouette && entry->white) silhouette = false;
  auto& cache = silhouette ? silhouettes_ : textures_;
  if (auto it = cache.find(id); it != cache.end()) return it->second.get();

  SdlPtr<SDL_Texture> texture;
  if (silhouette) {
    if (SdlPtr<SDL_Surface> white = MakeSilhouette(entry->surface.get()))
      texture.reset(SDL_CreateTextureFromSurface(renderer_.get(), white.get()));
  } else {
    texture.reset(SDL_CreateTextureFromSurface(renderer_.get(), entry->surface.get()));
  }
  if (texture) {
    // Smooth scaling on every target, so window frames and off-screen pictures look alike.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  } else {
    Log::Error("Cannot make texture " + std::to_string(id) + " (" +
               std::to_string(entry->surface->w) + "x" + std::to_string(entry->surface->h) +
               "): " + SDL_GetError());
  }
  return cache.emplace(id, std::move(texture)).first->second.get();
}

void RenderTarget::SnapToPixels(std::vector<SDL_Vertex>& vertices) const {
  // SDL's software renderer copies an axis-aligned textured quad as a blit to a whole-pixel
  // rectangle, rounding each quad's edges on its own; quads that meet at a fractional edge (the
  // slices of a scaled panel) then leave a one-pixel gap between them. Putting every vertex on
  // the target's pixel grid first makes neighbouring edges round alike.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_.get(), &sx, &sy);
  if (!(sx > 0) || !(sy > 0)) return;
  for (SDL_Vertex& vertex : vertices) {
    vertex.position.x = std::round(vertex.position.x * sx) / sx;
    vertex.position.y = std::round(vertex.position.y * sy) / sy;
  }
}

int RenderTarget::Draw(const DrawList& list) {
  SDL_Renderer* r = renderer_.get();
  const SDL_Rect screen{0, 0, Screen::width, Screen::height};
  // Black bars around a letterboxed screen; the clear colour inside it.
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  const Color& c = list.clearColor;
  using B = GeometryBuilder;
  SDL_SetRenderDrawColor(r, B::ToByte(c.r), B::ToByte(c.g), B::ToByte(c.b), B::ToByte(c.a));
  SDL_RenderFillRect(r, &screen);
  SDL_RenderSetClipRect(r, &screen);

  int calls = 0;
  bool clipping = false;
  for (const DrawBatch& batch : list.batches) {
    if (!IsDrawable(batch, store_)) continue;
    if (batch.clipped || clipping) {
      SDL_Rect clip = screen;
      if (batch.clipped) {
        const int left = static_cast<int>(std::floor(batch.clip.x));
        const int top = static_cast<int>(std::floor(batch.clip.y));
        const int right = static_cast<int>(std::ceil(batch.clip.x + batch.clip.width));
        const int bottom = static_cast<int>(std::ceil(batch.clip.y + batch.clip.height));
        const SDL_Rect wanted{left, top, std::max(0, right - left), std::max(0, bottom - top)};
        if (!SDL_IntersectRect(&wanted, &screen, &clip)) continue;  // wholly outside the screen
      }
      SDL_RenderSetClipRect(r, &clip);
      clipping = batch.clipped;
    }
    SDL_BlendMode blend = batch.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* texture = nullptr;
    if (batch.texture != 0) {
      texture = TextureFor(batch.texture, batch.flatTint);
      if (!texture) continue;
      SDL_SetTextureBlendMode(texture, blend);
    } else if (batch.additive && software_ && (texture = White())) {
      // SDL's software renderer draws untextured rectangles with normal blending whatever the
      // mode; a white texel multiplied by the vertex colour adds correctly.
      SDL_SetTextureBlendMode(texture, blend);
    } else {
      SDL_SetRenderDrawBlendMode(r, blend);
    }
    GeometryBuilder::Build(batch, vertices_);
    if (vertices_.empty()) continue;
    if (software_) SnapToPixels(vertices_);
    if (SDL_RenderGeometry(r, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           nullptr, 0) != 0) {
      // Once per target: a renderer that refuses geometry would refuse it every frame.
      if (!reportedDrawError_) Log::Error(std::string("Drawing failed: ") + SDL_GetError());
      reportedDrawError_ = true;
      continue;
    }
    ++calls;
  }
  return calls;
}

}  // namespace engine
