#pragma once
// A small board that holds one of everything the level editor places: a car on a piece, a stone, a
// tunnel pair of colour 0, an open railing and the exit's piece.

#include "editor/LevelEdit.h"

namespace quillo::test {

inline MapInfo SmallBoard() {
    MapInfo map;
    map.MapX = 5;
    map.MapY = 5;
    map.ExitX = 2;
    map.ExitY = 4;
    map.TrainsInMap = {{{2, 0}, Direction::Up, 7}, {{2, 1}, Direction::Up, 2}};
    map.ObstaclesInMap = {{{1, 3}, ObstacleType::Stone}};
    map.TracksInMap = {
        {{2, 0},
         TrackType::VerticalTrack,
         TrackFunctionType::Normal,
         Direction::None,
         TrackColor::NotFixed,
         false},
        {{2, 1},
         TrackType::VerticalTrack,
         TrackFunctionType::Normal,
         Direction::None,
         TrackColor::NotFixed,
         false},
        {{2, 4},
         TrackType::VerticalTrack,
         TrackFunctionType::Normal,
         Direction::None,
         TrackColor::Color_1,
         false},
        {{0, 2},
         TrackType::HorizontalTrack,
         TrackFunctionType::Tunnel,
         Direction::Right,
         TrackColor::Color_1,
         false},
        {{4, 2},
         TrackType::HorizontalTrack,
         TrackFunctionType::Tunnel,
         Direction::Left,
         TrackColor::Color_1,
         false},
        {{3, 3},
         TrackType::VerticalTrack,
         TrackFunctionType::Railing,
         Direction::None,
         TrackColor::Color_2,
         true},
    };
    return map;
}

inline editor::LevelEdit SmallBoardEdit() {
    editor::LevelEdit edit;
    edit.Load(SmallBoard(), 6, {6, 5, 4});
    return edit;
}

}  // namespace quillo::test
