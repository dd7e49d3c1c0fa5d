/*
 * Keeps picture makers and frame labels in two tables keyed by the Lower form of the name. A later
 * entry replaces an earlier one; a missing maker gives null, a missing label an empty string.
 */
#include "art.h"

namespace cg {

void ImageRegistry::Add(const std::string& name, ImageFn fn) {
  makers_[Lower(name)] = std::move(fn);
}

const ImageFn* ImageRegistry::Find(const std::string& name) const {
  auto it = makers_.find(Lower(name));
  return it == makers_.end() ? nullptr : &it->second;
}

void ImageRegistry::Label(const std::string& name, std::function<std::string(int)> fn) {
  labels_[Lower(name)] = std::move(fn);
}

std::string ImageRegistry::FrameLabel(const std::string& name, int frame) const {
  auto it = labels_.find(Lower(name));
  return it == labels_.end() ? std::string() : it->second(frame);
}

}  // namespace cg
