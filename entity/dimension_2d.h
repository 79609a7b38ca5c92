#pragma once
// A width and a height.
template <typename T>
struct DDimension2D {
  T width{};
  T height{};
};
