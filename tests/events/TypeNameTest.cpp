/*
 * Pins the text DottedTypeName yields for namespaced, nested, templated and global types, and that
 * this text is a compile-time constant followed by a NUL.
 */
#include "events/TypeName.h"

#include <gtest/gtest.h>

#include <string_view>

// Declared outside any namespace, so its expected name has no dot.
struct TopLevelThing {};

namespace quillo {
class MainSceneBottomView {};
namespace ui::panels {
struct Outer {
    struct Inner {};
};
template <class T>
struct Box {};
}  // namespace ui::panels
}  // namespace quillo

namespace quillo::test {
namespace {

TEST(TypeNameTest, NamespacesAndClassesAreJoinedByDots) {
    EXPECT_EQ(DottedTypeName<quillo::MainSceneBottomView>(), "quillo.MainSceneBottomView");
    EXPECT_EQ(DottedTypeName<quillo::ui::panels::Outer>(), "quillo.ui.panels.Outer");
    EXPECT_EQ(DottedTypeName<quillo::ui::panels::Outer::Inner>(), "quillo.ui.panels.Outer.Inner");
    EXPECT_EQ(DottedTypeName<quillo::ui::panels::Box<quillo::MainSceneBottomView>>(),
              "quillo.ui.panels.Box<quillo.MainSceneBottomView>");
    EXPECT_EQ(DottedTypeName<TopLevelThing>(), "TopLevelThing");
}

TEST(TypeNameTest, IsAConstantExpressionEndingInANul) {
    constexpr std::string_view name = DottedTypeName<quillo::MainSceneBottomView>();
    static_assert(name.size() == std::string_view("quillo.MainSceneBottomView").size());
    // The view's size leaves the NUL out, so this index lies one past the view and relies on the
    // storage behind it.
    EXPECT_EQ(name.data()[name.size()], '\0');
}

}  // namespace
}  // namespace quillo::test
