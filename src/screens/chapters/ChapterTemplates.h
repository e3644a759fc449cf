#pragma once
// The templates of the chapter list, built in code: the main screen's "LevelChapter" panel with its
// list of chapter pages, the page and level button its lists make, and the level box "LevelBox". A
// template already registered under a path (a test's stand-in) is kept.

namespace quillo::platform {
class Resources;
class Scene;
class SceneObject;
}  // namespace quillo::platform

namespace quillo {

// Registers the chapter list as the main screen's "LevelChapter" panel, and the level box.
void RegisterChapterScreens(platform::Resources& resources);
// The level box's template, unless one is registered.
void EnsureChapterTemplates(platform::Resources& resources);

// The views the lists make, one chapter page and one level button.
platform::SceneObject* BuildChapterPage(platform::Scene& scene, platform::SceneObject* parent);
platform::SceneObject* BuildLevelItem(platform::Scene& scene, platform::SceneObject* parent);

// Page and grid sizes in canvas units of the 1080 x 1920 reference screen.
inline constexpr float kChapterPageWidth = 1080.0f;
inline constexpr float kChapterPageHeight = 1320.0f;

}  // namespace quillo
