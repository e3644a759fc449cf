#pragma once
// One screen at a time: the loading screen, "MainScene", or "GameScene" with its 3D half "GameScene3D".
// A screen is an object template registered under its name (its resource path), created under the main
// UI layer; a 3D half is created under the 3D root. Switching cross-fades the old screen out over 0.2 s
// while the new one is already there behind it, without input until the fade ends.
//
// Every switch clears the named event bus before the new screen is created, so the new screen's objects
// register their handlers afresh while the global ones stay. It also unloads the scene roots that are not
// persistent (whatever the previous screen left at the top of the scene); anything that must survive a
// switch lives under a persistent root (the UI root, "SingletonRoot", the 3D roots of this manager).

#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "util/ActionExtend.h"

namespace quillo {

class SceneMgr {
public:
    using Action = Callback<void()>;

    static constexpr float kCrossFadeTime = 0.2f;
    static constexpr const char* k3DSuffix = "3D";

    struct SceneInfo {
        std::string Path;
        std::string Name;  // Path after its last "/"
        platform::Ref<platform::SceneObject> Scene;
        std::any Data;
    };

    struct WindowInfo {
        float width = 0.0f;
        float widthH = 0.0f;
        float height = 0.0f;
        float heightH = 0.0f;
        platform::Ref<platform::ui::CanvasScaler> canvasScaler;
    };

    struct WindowScale {
        float x = 1.0f;
        float y = 1.0f;
        float min = 1.0f;
        float max = 1.0f;
    };

    SceneMgr() = delete;

    // --- layers ---
    // The parents of screens, 3D halves and the second canvas; null keeps the default: the UI root's main
    // layer, and persistent roots "MainRoot3D" and "TopRoot3D" made on first use.
    static void SetRoots(platform::SceneObject* mainRoot, platform::SceneObject* mainRoot3D,
                         platform::SceneObject* topRoot3D, platform::SceneObject* secondCanvas = nullptr);
    static platform::SceneObject* MainRoot();
    static platform::SceneObject* MainRoot3D();
    static platform::SceneObject* TopRoot3D();
    static platform::SceneObject* SecondCanvas();

    // --- measuring ---
    // Measures the main canvas (an object with a Canvas and its CanvasScaler). Logs an error and keeps
    // the previous values when there is no canvas on it.
    static void SetBasicValues(platform::SceneObject* tfMainCanvas);
    static const WindowInfo& info();
    static const WindowScale& scale();

    // --- switching ---
    // Switches to the screen at path; callback runs once the switch has finished. Only the callback of
    // the latest switch runs: a switch started before the previous cross-fade ended replaces it. A path
    // without a template logs "load res error file:" and the path and changes nothing (null returned).
    static platform::SceneObject* LoadScene(std::string_view path, Action callback = nullptr);
    // LoadScene, then the 3D half from path + "3D" under the 3D root.
    static platform::SceneObject* LoadScene3D(std::string_view path, Action callback = nullptr);

    static std::string GetCurSceneName();
    static platform::SceneObject* GetCurScene();
    static platform::SceneObject* GetCur3DScene();
    // The current screen's data; null before the first switch.
    static const std::any* GetData();
    // The data as T: T{} when there is none; std::bad_any_cast when it is of another type.
    template <class T>
    static T GetData() {
        const std::any* data = GetData();
        if (!data || !data->has_value()) return T{};
        return std::any_cast<T>(*data);
    }
    // Hands data to the current screen (nothing before the first switch).
    static void AddData(std::any data);

    // The text after the last "/" of a path, or the whole path.
    static std::string NameOf(std::string_view path);
};

}  // namespace quillo
