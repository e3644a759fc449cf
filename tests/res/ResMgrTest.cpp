#include <gtest/gtest.h>

#include "res/ResMgrJson.h"
#include "support/ContextFixture.h"

namespace quillo {
namespace {

class ResMgrTest : public test::ContextFixture {};

TEST_F(ResMgrTest, LocalFileOfThisVersionWinsOverBuiltin) {
    WriteAsset("Json/Table.json", R"({"from":"builtin"})");
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), R"({"from":"builtin"})");
    WriteLocal("Json/Table.json", R"({"from":"local"})");
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), R"({"from":"local"})");
    EXPECT_EQ((*LoadJson("Json/Table"))["from"], "local");
}

TEST_F(ResMgrTest, LocalFileOfAnotherVersionIsIgnored) {
    WriteAsset("Json/Table.json", "builtin");
    ASSERT_TRUE(platform::fs::WriteText(data / "0.9.0/Json/Table.json", "old"));
    EXPECT_EQ(ResMgr::LoadText("Json/Table", ".json"), "builtin");
}

TEST_F(ResMgrTest, MappedPathFallsBackToTheUnmappedOne) {
    WriteAsset("Json/Plain.json", "plain");
    WriteAsset("Json/Mapped/Other.json", "mapped");
    ResMgr::SetRealityPathMapping([](std::string_view p) {
        return p == "Json/Other" ? std::string("Json/Mapped/Other") : "Json/Missing/" + std::string(p);
    });
    EXPECT_EQ(ResMgr::LoadText("Json/Other", ".json"), "mapped");
    EXPECT_EQ(ResMgr::LoadText("Json/Plain", ".json"), "plain");
}

TEST_F(ResMgrTest, MissingOrBrokenTextGivesNone) {
    EXPECT_EQ(ResMgr::LoadText("Json/Nothing", ".json"), std::nullopt);
    EXPECT_EQ(LoadJson("Json/Nothing"), std::nullopt);
    WriteAsset("Json/Broken.json", "{not json");
    EXPECT_EQ(LoadJson("Json/Broken"), std::nullopt);
}

TEST_F(ResMgrTest, PathsCannotLeaveTheirFolders) {
    ASSERT_TRUE(platform::fs::WriteText(data / "secret.json", "secret"));
    EXPECT_EQ(ResMgr::LoadText("../secret", ".json"), std::nullopt);
    EXPECT_EQ(ResMgr::LoadText("/etc/passwd", ""), std::nullopt);
}

TEST_F(ResMgrTest, TemplatesInstantiateByPathNamedAfterTheirLastElement) {
    runtime().resources().RegisterTemplate("GameElements/Thing",
                                           [](platform::Scene& scene, platform::SceneObject* parent) {
                                               auto* root = scene.CreateObject("x", parent);
                                               scene.CreateObject("Child", root);
                                               return root;
                                           });
    auto* thing = ResMgr::LoadRes("GameElements/Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->name(), "Thing");
    EXPECT_NE(thing->Find("Child"), nullptr);
    EXPECT_EQ(ResMgr::LoadRes("GameElements/None"), nullptr);
}

}  // namespace
}  // namespace quillo
