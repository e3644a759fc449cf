/*
 * Checks file helpers, loose conversions from std::any and type names. The file tests write
 * beneath the fixture's data folder and often read the result back through the platform's file
 * functions, so that a helper is not judged only by itself. The conversion test runs one body over
 * a table of values, and the name tests compare exact strings for types declared here, so the
 * spelling and the namespace of those types are part of the expected results.
 */
#include "util/MUtil.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"

namespace quillo {
namespace test_names {
struct GameManager {};
// Box puts a name with namespace separators inside a template argument, and Lid is a type nested
// in a template. Together they place the last :: once inside the angle brackets and once behind
// them.
template <class T>
struct Box {
    struct Lid {};
};
}  // namespace test_names

namespace {
namespace File = MUtil::File;
namespace fs = platform::fs;

class MUtilFileTest : public test::ContextFixture {};

TEST_F(MUtilFileTest, LocalFilesLiveUnderTheFolderOfTheAppVersion) {
    // The version folder stands between the data folder and the relative name, so the expected
    // 1.0.0 has to match the app version in force during the test.
    EXPECT_EQ(File::GetPersistentPath("Json/cfgLevel.json"), data.path() + "/1.0.0/Json/cfgLevel.json");
    EXPECT_FALSE(File::IsExistsByLocal("Json/cfgLevel.json"));
    EXPECT_FALSE(File::ReadLocalText("Json/cfgLevel.json").has_value());
    EXPECT_FALSE(File::ReadFile("Json/cfgLevel.json").has_value());

    // The write takes the full path, while the calls below take the relative name and must resolve
    // it to the same place on their own.
    ASSERT_TRUE(File::WriteFile(File::GetPersistentPath("Json/cfgLevel.json"), std::string("[1,2]")));
    EXPECT_TRUE(File::IsExistsByLocal("Json/cfgLevel.json"));
    EXPECT_EQ(File::ReadLocalText("Json/cfgLevel.json"), "[1,2]");
    EXPECT_EQ(File::ReadFile("Json/cfgLevel.json"), (std::vector<uint8_t>{'[', '1', ',', '2', ']'}));
}

TEST_F(MUtilFileTest, WritingReplacesTheWholeFileAndCreatesItsFolders) {
    const std::string path = data / "a/b/c/file.txt";
    // The longer text goes first: if the second write only overwrote the beginning, the tail of
    // this one would still follow the shorter text.
    ASSERT_TRUE(File::WriteFile(path, std::string("a much longer first text")));
    ASSERT_TRUE(File::WriteFile(path, std::string("short \xe4\xb8\xad")));
    EXPECT_EQ(fs::ReadText(path), "short \xe4\xb8\xad");
    // The zero bytes would cut the data short if it were handled as a C string, and 10 and 13
    // would suffer from any translation of line ends.
    const std::vector<uint8_t> bytes{0, 255, 10, 13, 0};
    ASSERT_TRUE(File::WriteFile(data / "bin/x.dat", bytes));
    EXPECT_EQ(fs::ReadBytes(data / "bin/x.dat"), bytes);
}

TEST_F(MUtilFileTest, DeleteFileRemovesOnlyAnExistingFile) {
    const std::string path = data / "gone.txt";
    EXPECT_TRUE(File::DeleteFile(path));  // nothing there: nothing to do
    ASSERT_TRUE(File::WriteFile(path, std::string("x")));
    EXPECT_TRUE(File::DeleteFile(path));
    EXPECT_FALSE(fs::Exists(path));
    ASSERT_TRUE(fs::CreateDirectories(data / "folder"));
    // The result is true for a folder too, so true means that nothing went wrong and not that
    // something was removed.
    EXPECT_TRUE(File::DeleteFile(data / "folder"));
    EXPECT_TRUE(fs::IsDirectory(data / "folder"));  // folders are not files
}

TEST_F(MUtilFileTest, MoveDirectoryMergesTheTreeReplacingFilesOfTheSameName) {
    const std::string src = data / "download/tmp";
    const std::string dest = data / "1.0.0";
    // The files cover the cases of a merge: a file with no counterpart, one that exists on both
    // sides, one that only the destination has, and one whose folder Deep must first be made
    // there.
    ASSERT_TRUE(File::WriteFile(src + "/version_manifest.json", std::string("new manifest")));
    ASSERT_TRUE(File::WriteFile(src + "/Json/cfgA.json", std::string("new A")));
    ASSERT_TRUE(File::WriteFile(src + "/Json/Deep/cfgB.json", std::string("new B")));
    ASSERT_TRUE(File::WriteFile(dest + "/Json/cfgA.json", std::string("old A")));
    ASSERT_TRUE(File::WriteFile(dest + "/Json/keep.json", std::string("kept")));

    EXPECT_TRUE(File::MoveDirectory(src, dest));
    EXPECT_EQ(fs::ReadText(dest + "/version_manifest.json"), "new manifest");
    EXPECT_EQ(fs::ReadText(dest + "/Json/cfgA.json"), "new A");
    EXPECT_EQ(fs::ReadText(dest + "/Json/Deep/cfgB.json"), "new B");
    EXPECT_EQ(fs::ReadText(dest + "/Json/keep.json"), "kept");
    // The files are moved and not copied. What becomes of the emptied source folders is left open
    // here.
    EXPECT_FALSE(fs::Exists(src + "/Json/cfgA.json"));
    EXPECT_FALSE(fs::Exists(src + "/Json/Deep/cfgB.json"));
}

TEST_F(MUtilFileTest, MoveDirectoryOfAMissingFolderFailsAndTouchesNothing) {
    test::LogCapture log;
    EXPECT_FALSE(File::MoveDirectory(data / "missing", data / "dest"));
    // The source has to be checked before the destination is made, or a failed move would leave an
    // empty folder behind.
    EXPECT_FALSE(fs::Exists(data / "dest"));
    EXPECT_FALSE(log.entries.empty());
}

// One row of the conversion table: the value put in and what each of the three readers must make
// of it. The name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct AnyCase {
    const char* name;
    std::any value;
    bool asBool;
    const char* asString;
    int asInt;
};

class MUtilObjectTest : public testing::TestWithParam<AnyCase> {};

TEST_P(MUtilObjectTest, ReadsLooseValues) {
    const auto& c = GetParam();
    EXPECT_EQ(MUtil::Object::AsBool(c.value), c.asBool);
    EXPECT_EQ(MUtil::Object::AsString(c.value), c.asString);
    EXPECT_EQ(MUtil::Object::AsInt(c.value), c.asInt);
}

// The rows fix the edges of the conversions. AsInt yields 0 unless the value is a number that fits
// an int exactly: 1 << 40 is too large, 2.5 has a fraction, and the text 12 is not parsed. A
// number is true unless it is zero, so NaN is true as well, while the text 12 is false and TRUE
// counts despite its capitals. A type the readers do not know gives the same results as an empty
// any.
INSTANTIATE_TEST_SUITE_P(
    Cases, MUtilObjectTest,
    testing::Values(AnyCase{"None", std::any(), false, "", 0},
                    AnyCase{"True", std::any(true), true, "true", 0},
                    AnyCase{"Int", std::any(42), true, "42", 42}, AnyCase{"Zero", std::any(0), false, "0", 0},
                    AnyCase{"Int64", std::any(int64_t{-7}), true, "-7", -7},
                    AnyCase{"Int64OutOfRange", std::any(int64_t{1} << 40), true, "1099511627776", 0},
                    AnyCase{"WholeDouble", std::any(3.0), true, "3", 3},
                    AnyCase{"FractionalDouble", std::any(2.5), true, "2.5", 0},
                    AnyCase{"NaN", std::any(std::numeric_limits<double>::quiet_NaN()), true, "nan", 0},
                    AnyCase{"TextTrue", std::any(std::string("TRUE")), true, "TRUE", 0},
                    AnyCase{"TextNumber", std::any(std::string("12")), false, "12", 0},
                    AnyCase{"CString", std::any(static_cast<const char*>("true")), true, "true", 0},
                    AnyCase{"OtherType", std::any(std::vector<int>{1}), false, "", 0}),
    [](const auto& p) { return p.param.name; });

TEST(MUtilNameTest, IsTheFullTypeNameFollowedByTheMethod) {
    // Type and method are joined with nothing between them, so GameManager and OnGameStart run
    // together.
    EXPECT_EQ(MUtil::Name<test_names::GameManager>("OnGameStart"),
              "quillo::test_names::GameManagerOnGameStart");
}

TEST(MUtilNameTest, ShortNamesDropNamespacesButKeepTemplateArguments) {
    EXPECT_EQ(ShortTypeName<test_names::GameManager>(), "GameManager");
    // Only the namespaces before the outer name are dropped. Cutting at the last :: of the whole
    // text would leave GameManager> here.
    EXPECT_EQ(ShortTypeName<test_names::Box<test_names::GameManager>>(),
              "Box<quillo::test_names::GameManager>");
    // The last :: comes after the closing bracket this time, so the enclosing Box<int> goes
    // together with the namespaces.
    EXPECT_EQ(ShortTypeName<test_names::Box<int>::Lid>(), "Lid");
    EXPECT_EQ(ShortTypeName<int>(), "int");
}

}  // namespace
}  // namespace quillo
