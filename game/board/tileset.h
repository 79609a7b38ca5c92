#pragma once
// Tileset: the ground of a board grid, textured triangles prepared once and
// drawn as vertex lists before the grid's sprites.
class Tileset {
 public:
  virtual ~Tileset() = default;
  virtual const char* GetClassName() const { return "Tileset"; }
  virtual void Draw() = 0;
};
