/*
 * Answers a script's questions about the live scene by walking its objects anew on each call; no
 * result is kept between calls. Paths are built on demand and matched from their end, and IsShown
 * is the common test of visibility behind the single-object search, the press check and the search
 * for a label. DumpUi puts the same answers together for the whole UI, so what a script writer
 * reads there agrees with what a script step would find.
 */
#include "script/UiQuery.h"

#include <nlohmann/json.hpp>

#include "gameplay/input/MouseTouchListening.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"
#include "screens/GameGudiance.h"
#include "screens/GameScreens.h"
#include "screens/GameView.h"
#include "ui/MButton.h"
#include "ui/SceneMgr.h"
#include "ui/UIBase.h"
#include "ui/UIMgr.h"

namespace quillo {

using platform::SceneObject;

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.name();
    // Climbs to the root, putting each parent's name in front: "_go" becomes "GameView/_go", then
    // "Main Canvas/GameView/_go".
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

bool PathEndsWith(std::string_view path, std::string_view suffix) {
    // The length test must come first: the subtractions below are unsigned and would wrap for a
    // suffix longer than the path.
    if (suffix.empty() || suffix.size() > path.size()) return false;
    if (path.substr(path.size() - suffix.size()) != suffix) return false;
    // With path "GameView/_go" (12 characters), suffix "_go" looks at index 12 - 3 - 1 = 8, the
    // slash, and matches; "go" looks at index 9, the underscore, and does not. Equal sizes are
    // tested first because there is no character before the suffix then.
    return path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/';
}

std::vector<SceneObject*> FindActiveObjects(const platform::Scene& scene, std::string_view suffix) {
    std::vector<SceneObject*> found;
    // The last name must match exactly, so only objects with that name need their path built.
    const size_t slash = suffix.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? suffix : suffix.substr(slash + 1);
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        scene.Root(i)->Visit(
            [&](const SceneObject& o) {
                if (o.name() == last && PathEndsWith(ObjectPath(o), suffix))
                    found.push_back(const_cast<SceneObject*>(&o));
                // Going on after a match collects the later ones too, which FindActiveObject needs
                // to choose among them.
                return true;
            },
            false);
    }
    return found;
}

SceneObject* FindActiveObject(const platform::Scene& scene, std::string_view suffix) {
    const std::vector<SceneObject*> found = FindActiveObjects(scene, suffix);
    for (SceneObject* o : found)
        if (IsShown(*o)) return o;
    // When the matches are all faded out the first is still returned, so a non-null result does
    // not mean the object is shown.
    return found.empty() ? nullptr : found.front();
}

bool IsShown(const SceneObject& object) {
    // Any opacity above zero counts as shown; size and position on the screen are not looked at.
    return object.activeInHierarchy() && platform::ui::CanvasGroup::AlphaAt(object) > 0.0f;
}

std::optional<platform::ui::Rect> ScreenRectOf(SceneObject& object) {
    auto* rect = object.GetComponent<platform::ui::RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect();
}

bool IsInteractable(const SceneObject& object) {
    using namespace platform::ui;
    bool handler = false;
    for (size_t i = 0; i < object.ComponentCount() && !handler; ++i) {
        const platform::Component* c = object.ComponentAt(i);
        // A disabled or dying component does not count as a handler.
        if (!c->IsAlive() || !c->enabled()) continue;
        handler = dynamic_cast<const IPointerClickHandler*>(c) ||
                  dynamic_cast<const IPointerDownHandler*>(c) || dynamic_cast<const IDragHandler*>(c);
    }
    // The handler has to sit on this very object: a plain label inside a button gives false,
    // though its parent gives true.
    if (!handler || !IsShown(object) || !CanvasGroup::InteractableAt(object)) return false;
    const MButton* button = object.GetComponent<MButton>();
    return !button || button->interactable();
}

std::optional<std::string> TextOf(const SceneObject& object) {
    if (const auto* text = object.GetComponent<platform::ui::Text>()) return text->text();
    return std::nullopt;
}

std::optional<std::string> TextAtOrBelow(const SceneObject& object) {
    // The object's own label is returned even when the object is hidden; the IsShown test applies
    // to the labels below it.
    if (auto own = TextOf(object)) return own;
    std::optional<std::string> found;
    object.Visit(
        [&](const SceneObject& o) {
            // The visit includes the object itself, which was already tried above. Testing found
            // first keeps the earliest label in tree order.
            if (!found && &o != &object && IsShown(o)) found = TextOf(o);
            return !found;
        },
        false);
    return found;
}

std::string CurrentSceneName(const platform::Scene& scene) {
    std::string name = SceneMgr::GetCurSceneName();
    if (name.empty() && scene.Find("GameScene")) name = "GameScene";
    return name;
}

std::optional<GuideHandInfo> FindGuideHand(const platform::Scene& scene) {
    GameView* view = CurrentGameView();
    const GameGudiance* guide = view ? view->sceneObject().GetComponent<GameGudiance>() : nullptr;
    // handShown() is asked before hand() is dereferenced; keep that order.
    if (!guide || !guide->handShown() || !guide->hand()->activeInHierarchy()) return std::nullopt;
    GuideHandInfo info;
    info.object = guide->hand();
    info.cell = guide->handCell();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        // The first root with a touch area supplies the mapping from cell to screen. Without one
        // the hand is still reported, with screen left at 0, 0.
        if (auto* area = scene.Root(i)->GetComponentInChildren<MouseTouchListening>()) {
            info.screen = area->Screen().ScreenOf(info.cell);
            break;
        }
    }
    return info;
}

std::string DumpUi(const platform::Scene& scene) {
    // ordered_json keeps keys in the order they are first assigned, so the order of the
    // assignments here is the order in the output.
    nlohmann::ordered_json dump;
    dump["scene"] = CurrentSceneName(scene);
    nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
    // Entries whose dialog object is gone are skipped; a dialog without a resource path is listed
    // by its object name.
    for (const UIInfo& info : UIMgr::Entries())
        if (const UIBase* ui = info.uiBase.Get())
            dialogs.push_back(ui->resourcePath().empty() ? ui->sceneObject().name() : ui->resourcePath());
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    if (auto* root = platform::ui::UIRoot::Find(scene)) {
        dump["screen"] = {root->screenSize().x, root->screenSize().y};
        // Layout runs before any rectangle is read, so that the rectangles reflect the current
        // tree.
        root->Layout();
        for (platform::ui::Canvas* canvas : root->Canvases()) {
            canvas->sceneObject().Visit(
                [&](const SceneObject& o) {
                    // An unnamed object gets no entry, but the visit goes on; in the paths of its
                    // children it appears as an empty name, "A//B".
                    if (o.name().empty()) return true;
                    nlohmann::ordered_json entry;
                    entry["name"] = o.name();
                    entry["path"] = ObjectPath(o);
                    if (auto rect = ScreenRectOf(const_cast<SceneObject&>(o)))
                        entry["rect"] = {rect->x, rect->y, rect->width, rect->height};
                    else
                        entry["rect"] = nullptr;
                    entry["shown"] = IsShown(o);
                    entry["interactable"] = IsInteractable(o);
                    if (auto text = TextOf(o)) entry["text"] = *text;
                    objects.push_back(std::move(entry));
                    return true;
                },
                false);
        }
    }
    // The tutorial's hand is a model on the board, not a UI object: listed with the cell its fingertip
    // is on and that cell's place on the screen.
    if (auto hand = FindGuideHand(scene)) {
        nlohmann::ordered_json entry;
        entry["name"] = hand->object->name();
        entry["path"] = ObjectPath(*hand->object);
        // The hand has a point rather than an area, hence the zero width and height.
        entry["rect"] = {hand->screen.x, hand->screen.y, 0.0f, 0.0f};
        entry["shown"] = true;
        entry["interactable"] = false;
        entry["cell"] = std::to_string(hand->cell.x) + "," + std::to_string(hand->cell.y);
        objects.push_back(std::move(entry));
    }
    dump["dialogs"] = std::move(dialogs);
    dump["objects"] = std::move(objects);
    // Text that is not valid UTF-8 gets replacement characters; the library's default handling
    // would throw and lose the whole dump.
    return dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace quillo
