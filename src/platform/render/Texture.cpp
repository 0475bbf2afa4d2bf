#include "platform/render/Texture.h"

#include "platform/render/Renderer.h"

namespace engine {

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}

Texture::~Texture() { Renderer::ReleaseTexture(gpu_, gpuSerial_); }

}  // namespace engine
