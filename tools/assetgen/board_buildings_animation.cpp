// "board/buildings": the building pieces' parts and the city's decorations
// in one strip. A piece's part i at rotation r plays "Anim<type>_<r>_part<i
// + 1>": the park's and the power station's part i show footprint cell i,
// the sewage plant's part 0 its cells 0 and 1 and part 1 its cell 2, every
// other part the whole footprint. A rotation the type does not offer plays
// its first rotation's frames (the piece falls back to it). Pictures are
// drawn once per type and set of cells: a set that mirrors a drawn one, (dx,
// dy) to (dy, dx), shows that picture turned left for right about the
// registration point, so the strip stays within one texture.
#include <cairo.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/board_environment.h"
#include "tools/assetgen/building_part_pictures.h"

namespace {

using Cells = std::vector<CityCell>;

// The footprint cells part `part` of the type shows at that rotation.
Cells PartCells(int type, const Cells& footprint, int part) {
  if (type == kPark || type == kPowerStation) return {footprint[static_cast<size_t>(part)]};
  if (type == kSewagePlant) return part == 0 ? Cells{footprint[0], footprint[1]} : Cells{footprint[2]};
  return footprint;
}

Cells Sorted(Cells cells) {
  std::sort(cells.begin(), cells.end());
  return cells;
}

Cells Swapped(const Cells& cells) {
  Cells swapped;
  for (const CityCell& c : cells) swapped.push_back({c.y, c.x});
  return Sorted(swapped);
}

struct Picture {
  int type;
  Cells cells;
  int first_drawn;  // index of its first drawn frame
};

struct Parts {
  std::vector<Picture> pictures;
  std::vector<FrameShape> shapes;
  std::vector<int> mirrored;  // drawn frames listed again turned
  std::string script;
};

std::string FramesCall(const std::vector<int>& frames) {
  std::string list;
  for (int f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
  if (frames.size() == 1) return "  frames{" + list + "};\n";
  return "  delay(" + std::to_string(kTurningDelayMs) + ");\n  while true do\n    frames{" + list + "};\n  end\n";
}

// Drawn frames come first (after `first_frame` others), mirrored frames
// after every drawn one: the frame numbers of the mirrored ones are known
// only once every picture is drawn, so the script is made last.
Parts CollectParts(int first_frame) {
  Parts parts;
  struct Use {
    std::string function;
    size_t picture;
    bool mirror;
  };
  std::vector<Use> uses;
  std::map<std::pair<int, Cells>, size_t> by_cells;
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    const auto& shapes = Building::GetShapesOfType(type);
    if (shapes.empty()) continue;  // the railroad is never on the grid
    for (int rotation = 0; rotation < 4; ++rotation) {
      auto shape = shapes.find(rotation);
      if (shape == shapes.end()) shape = shapes.begin();
      const int part_count = type == kPark || type == kPowerStation ? 3 : type == kSewagePlant ? 2 : 1;
      for (int part = 0; part < part_count; ++part) {
        const Cells cells = Sorted(PartCells(type, shape->second, part));
        const std::string function =
            "Anim" + std::to_string(type) + "_" + std::to_string(rotation) + "_part" + std::to_string(part + 1);
        if (auto it = by_cells.find({type, cells}); it != by_cells.end()) {
          uses.push_back({function, it->second, false});
        } else if (auto mirror = by_cells.find({type, Swapped(cells)}); mirror != by_cells.end()) {
          uses.push_back({function, mirror->second, true});
        } else {
          const size_t index = parts.pictures.size();
          parts.pictures.push_back({type, cells, static_cast<int>(parts.shapes.size())});
          for (int f = 0; f < BuildingPictureFrames(type); ++f) parts.shapes.push_back(BuildingPictureShape(type, cells));
          by_cells[{type, cells}] = index;
          uses.push_back({function, index, false});
        }
      }
    }
  }
  const int drawn_end = first_frame + static_cast<int>(parts.shapes.size());
  std::map<int, int> mirrored_frame;  // drawn frame -> its turned frame number
  for (const Use& use : uses) {
    const Picture& picture = parts.pictures[use.picture];
    std::vector<int> frames;
    for (int f = 0; f < BuildingPictureFrames(picture.type); ++f) {
      const int drawn = first_frame + picture.first_drawn + f;
      if (!use.mirror) {
        frames.push_back(drawn + 1);
        continue;
      }
      auto [it, added] = mirrored_frame.try_emplace(drawn, drawn_end + static_cast<int>(parts.mirrored.size()) + 1);
      if (added) parts.mirrored.push_back(drawn);
      frames.push_back(it->second);
    }
    parts.script += "function " + use.function + "()\n" + FramesCall(frames) + "end\n";
  }
  return parts;
}

AnimationAsset BuildingsAnimation() {
  Parts parts = CollectParts(kEnvironmentPieces);
  AnimationAsset animation;
  animation.path = "board/buildings";
  animation.shapes.assign(kEnvironmentPieces, kEnvironmentFrame);
  animation.shapes.insert(animation.shapes.end(), parts.shapes.begin(), parts.shapes.end());
  animation.mirrored = parts.mirrored;
  animation.script = EnvironmentScript(1) + parts.script;
  const std::vector<Picture> pictures = parts.pictures;
  const std::vector<FrameShape> shapes = animation.shapes;
  animation.draw = [pictures, shapes](cairo_t* cr, int frame) {
    const FrameShape& shape = shapes[static_cast<size_t>(frame)];
    cairo_translate(cr, shape.regx, shape.regy);
    if (frame < kEnvironmentPieces) {
      DrawEnvironmentPiece(cr, frame);
      return;
    }
    const int building_frame = frame - kEnvironmentPieces;
    for (const Picture& picture : pictures) {
      const int f = building_frame - picture.first_drawn;
      if (f >= 0 && f < BuildingPictureFrames(picture.type)) {
        DrawBuildingPicture(cr, picture.type, picture.cells, f);
        return;
      }
    }
  };
  return animation;
}

KESTRANE_GENERATED_ANIMATION(BuildingsAnimation());

}  // namespace
