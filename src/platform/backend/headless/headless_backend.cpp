/*
 * Builds the off-screen backend from a software render device and a silent audio device, and
 * submits a frame only when its pixels are wanted.
 */
#include "platform/backend/headless/headless_backend.h"

namespace engine {

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create(const BackendOptions& options,
                                                         std::string& error) {
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<HeadlessBackend> backend(new HeadlessBackend());
  backend->device_ = SdlRenderDevice::Create(nullptr, options.fontPath, error);
  if (!backend->device_) return nullptr;
  return backend;
}

HeadlessBackend::~HeadlessBackend() {
  // The devices die with the backend; leave no dangling global behind.
  if (GetRenderDevice() == device_.get()) SetRenderDevice(nullptr);
  // Cleared only if it is still this backend's own device; one installed later stays.
  if (GetAudioDevice() == &audio_) SetAudioDevice(nullptr);
}

void HeadlessBackend::Present(const DrawList& list, bool needPixels) {
  if (needPixels) device_->Submit(list);
  else device_->Skip(list);
}

}  // namespace engine
