#pragma once
// The texts of level maps and scenery files as the editors write them: two-space indents, one key per
// field in file order, enumerations as numbers. A shipped file read and written again gives the same
// bytes; scenery offsets keep the spelling they were read with ("0.0" stays "0.0") while unchanged.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/core/MapInfo.h"
#include "gameplay/core/SceneInfo.h"

namespace quillo::editor {

// How the six numbers of one decoration (offset x, y, z, then rotation x, y, z) were written in the
// file; an empty text means "write it the usual way".
using OffsetSpelling = std::array<std::string, 6>;

std::string WriteMapText(const MapInfo& map);

// spellings, when given, holds one entry per decoration in SceneObjects order.
std::string WriteSceneText(const SceneInfo& scene, const std::vector<OffsetSpelling>* spellings = nullptr);

// The spellings of the decorations' numbers in a scenery text, in SceneObjects order; entries for a
// decoration whose numbers cannot be found stay empty. The text must already have parsed as a scenery.
std::vector<OffsetSpelling> ReadOffsetSpellings(std::string_view text);

// A float the usual way: an integral value as an integer ("0", "165"), otherwise the shortest text
// that reads back as the same float ("-0.05").
std::string FloatText(float value);

}  // namespace quillo::editor
