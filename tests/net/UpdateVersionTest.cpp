/*
 * Runs whole updates against the loopback server and checks what ends up on disk. An update
 * fetches a manifest, compares its versions with the local one, stages downloads in a temporary
 * folder and installs them only once all have arrived. The fault and link tests are tables that
 * build a new world for each row and compare the report with the row; the others share a fixture
 * with version 1 of one table installed. Throughout, failed counts files that did not arrive,
 * refused counts archives turned down after download, and an error text marks a run that broke
 * off.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "UpdateTestSupport.h"
#include "net/VersionInfo.h"
#include "platform/Crypto.h"
#include "platform/Zip.h"
#include "support/LogCapture.h"
#include "util/MUtil.h"

namespace quillo {
namespace {

namespace fs = platform::fs;
using test::Served;

// Serves both as the manifest key and as the path below the version folder. Its two parent folders
// mean that an install has to create or pass through directories.
const std::string kTable = "Json/Other/cfgNotification.json";

std::string Manifest(const std::map<std::string, std::string>& cfgs) {
    VersionInfo info;
    // Fills in names and versions only, without hashes, so a manifest made here does not satisfy
    // an update that has a public key set.
    info.cfgs = cfgs;
    return info.ToJson();
}

std::string Zip(const std::vector<platform::zip::Entry>& entries) {
    test::TempDir dir;
    // The archive is written to a real file and read back as bytes, because the server hands out
    // strings. The read happens before the temporary folder goes out of scope.
    const std::string path = dir / "a.zip";
    std::string error;
    EXPECT_TRUE(platform::zip::WriteArchive(path, entries, &error)) << error;
    return fs::ReadText(path).value_or("");
}

// libzip will not write two entries of one name; the second name is renamed in the archive's bytes
// (the local header and the central directory), which leaves every CRC intact.
std::string Duplicated(std::string archive) {
    // Both names are 11 characters long, so no offset inside the archive moves. Each pass removes
    // one match, which ends the loop.
    for (size_t at = archive.find("Json/b.json"); at != std::string::npos; at = archive.find("Json/b.json"))
        archive.replace(at, 11, "Json/a.json");
    return archive;
}

class UpdateVersionTest : public test::UpdateFixture {
protected:
    // With version 1 on record, a server manifest that says 1 needs no download of the table, and
    // one that says 2 replaces the text "old".
    UpdateVersionTest() {
        // An installed version 1 of the notification table.
        fs::WriteText(versionDir() + "/" + kTable, "old");
        fs::WriteText(versionDir() + "/version_manifest.json", Manifest({{kTable, "1"}}));
    }
};

// Each row breaks one thing on the server or in the settings. Whatever the fault, the version
// folder must have the same hash afterwards and the local manifest the same text, so a failed
// update leaves the game as it was.
TEST(UpdateVersionFaults, LeaveTheInstalledFilesAndTheManifestAsTheyWere) {
    struct Row {
        std::string name;
        // Called once the world is built and its starting state recorded, just before the update
        // starts. It can change the settings as well as the served files.
        std::function<void(test::UpdateWorld&, test::UpdateServer&)> setup;
        int failed = 0;
        int refused = 0;
        bool endsEarly = false;  // with an error, before any download
    };
    auto key = *platform::crypto::GenerateEd25519();
    auto signedSetup = [key](std::string manifest, std::string signature) {
        return [key, manifest, signature](test::UpdateWorld& f, test::UpdateServer& web) {
            fs::WriteText(f.root / "pub.pem", key.publicPem);
            UpdateSettings::Current().pubkeyFile = f.root / "pub.pem";
            web.Set("version_manifest.json", manifest);
            // An empty signature is not uploaded at all, so the server answers 404 for the .sig
            // file: that is the missing signature row.
            if (!signature.empty()) web.Set("version_manifest.json.sig", signature);
            web.Set(kTable, "new");
        };
    };
    // The hash and the size of 3 both belong to the text "new", which signedSetup serves. With a
    // good signature this manifest installs, so in its rows the signature alone is at fault.
    const std::string hashedManifest = R"({"cfgs":{")" + kTable + R"(":"2"},"files":{")" + kTable +
                                       R"(":{"sha256":")" + platform::crypto::Sha256Hex("new") +
                                       R"(","size":3}}})";
    auto zipRow = [](std::string archive) {
        return [archive](test::UpdateWorld&, test::UpdateServer& web) {
            // The archive is the manifest's only entry, so the row's counts come from it alone:
            // one download, one refusal, nothing moved.
            web.Set("version_manifest.json", Manifest({{"Json.zip", "1"}}));
            web.Set("Json.zip", archive);
        };
    };
    // Asks for version 2 of the installed table, which forces a download, and lets the row decide
    // how the server answers it.
    auto fileRow = [](Served served) {
        return [served](test::UpdateWorld&, test::UpdateServer& web) {
            web.Set("version_manifest.json", Manifest({{kTable, "2"}}));
            web.Set(kTable, served);
        };
    };
    const std::vector<Row> rows = {
        {"server down",
         [](test::UpdateWorld&, test::UpdateServer&) {
             UpdateSettings::Current().base = "https://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort());
         },
         0, 0, true},
        {"hung server",
         [](test::UpdateWorld&, test::UpdateServer& web) {
             // Cuts the wait for the hanging manifest from the world's three seconds to less than
             // half a second.
             UpdateSettings::Current().timeout = 0.4;
             web.Set("version_manifest.json", Served{Served::Kind::Hang, ""});
         },
         0, 0, true},
        {"manifest 404", [](test::UpdateWorld&, test::UpdateServer&) {}, 0, 0, true},
        {"file 404", fileRow(Served{Served::Kind::NotFound, ""}), 1},
        {"truncated file", fileRow(Served{Served::Kind::Truncated, "new"}), 1},
        {"bad hash",
         [](test::UpdateWorld&, test::UpdateServer& web) {
             // The hash is that of "other" while the server sends "new", so the transfer itself
             // succeeds and only the check of its content can fail it. The row expects a failed
             // file, not a download.
             web.Set("version_manifest.json", R"({"cfgs":{")" + kTable + R"(":"2"},"files":{")" + kTable +
                                                  R"(":{"sha256":")" + platform::crypto::Sha256Hex("other") +
                                                  R"("}}})");
             web.Set(kTable, "new");
         },
         1},
        {"bad signature",
         signedSetup(hashedManifest,
                     platform::crypto::Base64Encode(*platform::crypto::SignEd25519(key.privatePem, "other"))),
         0, 0, true},
        {"missing signature", signedSetup(hashedManifest, ""), 0, 0, true},
        {"signed but without hashes",
         signedSetup(Manifest({{kTable, "2"}}),
                     platform::crypto::Base64Encode(
                         *platform::crypto::SignEd25519(key.privatePem, Manifest({{kTable, "2"}})))),
         0, 0, true},
        {"zip entry ../x", zipRow(Zip({{"../x", "evil"}})), 0, 1},
        {"zip entry /x", zipRow(Zip({{"/x", "evil"}})), 0, 1},
        {"zip entry a\\..\\x", zipRow(Zip({{"a\\..\\x", "evil"}})), 0, 1},
        {"zip symlink", zipRow(Zip({{"Json/link", "/etc/passwd", 0120777}})), 0, 1},
        {"zip duplicate", zipRow(Duplicated(Zip({{"Json/a.json", "1"}, {"Json/b.json", "2"}}))), 0, 1},
        {"corrupt zip", zipRow("PK\x03\x04 this is not an archive at all"), 0, 1},
        {"oversized zip",
         [zipRow](test::UpdateWorld& f, test::UpdateServer& web) {
             // The one file unpacks to 2000 bytes, twice this limit. The setting must be in place
             // before the update runs, and the rest is left to zipRow.
             UpdateSettings::Current().maxUnpackedBytes = 1000;
             zipRow(Zip({{"Json/big.json", std::string(2000, 'x')}}))(f, web);
         },
         0, 1},
        {"unsafe manifest name",
         [](test::UpdateWorld&, test::UpdateServer& web) {
             // One name that climbs out of the folder ends the whole run with an error; it is not
             // merely skipped as a failed file.
             web.Set("version_manifest.json", Manifest({{"../evil.json", "1"}}));
         },
         0, 0, true},
        {"cfgs not an object",
         [](test::UpdateWorld&, test::UpdateServer& web) {
             web.Set("version_manifest.json", R"({"cfgs":["a"]})");
         },
         0, 0, true},
        {"manifest not JSON",
         [](test::UpdateWorld&, test::UpdateServer& web) { web.Set("version_manifest.json", "{nope"); }, 0, 0,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::UpdateWorld fixture;
        fs::WriteText(fixture.versionDir() + "/" + kTable, "old");
        fs::WriteText(fixture.versionDir() + "/version_manifest.json", Manifest({{kTable, "1"}}));
        // Taken after the old version has been installed and before the row's setup, so the later
        // comparison covers everything the update does.
        const std::string before = test::TreeHash(fixture.versionDir());
        const std::string manifestBefore = fixture.LocalManifest();
        row.setup(fixture, fixture.web);
        test::LogCapture log;
        bool finished = false;
        UpdateReport report;
        {
            // The inner scope destroys the update before the folders are inspected, so the report
            // is copied out first.
            UpdateVersion update;
            update.func_finish = [&] { finished = true; };
            update.CheckVersion();
            ASSERT_TRUE(test::PumpUntil(
                fixture.runtime(), [&] { return finished; }, 10));
            report = update.Report();
        }
        EXPECT_EQ(report.failed, row.failed);
        EXPECT_EQ(report.refused, row.refused);
        EXPECT_EQ(report.moved, 0);
        EXPECT_EQ(report.downloaded, row.refused);  // an archive is downloaded before it is refused
        // A failed or refused file shows up in the counts and leaves the error text empty. The
        // text is set only for rows whose run ends before any download.
        EXPECT_EQ(!report.error.empty(), row.endsEarly) << report.error;
        EXPECT_FALSE(report.AllCurrent());
        EXPECT_EQ(test::TreeHash(fixture.versionDir()), before);
        EXPECT_EQ(fixture.LocalManifest(), manifestBefore);
        // Several archives try to drop a file named x outside their folder. The listing ends each
        // name with a line break, so this search finds any path under the root that ends in x.
        EXPECT_EQ(test::Listing(fixture.root.path()).find("x\n"), std::string::npos);
        // Only the assets, the data folder and whatever the row put beside them.
        for (const auto& name : fs::ListDirectory(fixture.root.path()))
            EXPECT_TRUE(name == "assets" || name == "data" || name == "pub.pem") << name;
        // A refused archive is gone from the temporary folder, so it is fetched again.
        EXPECT_FALSE(fs::Exists(fixture.tempDir() + "/Json.zip"));
        // What went wrong was logged before the end.
        if (row.failed + row.refused > 0 || row.endsEarly) {
            // One matching entry is enough, and other log lines do not matter; it has to be a
            // warning that starts with "update: ".
            bool warned = false;
            for (const auto& e : log.entries)
                warned = warned || (e.type == platform::LogType::Warning && e.text.starts_with("update: "));
            EXPECT_TRUE(warned);
        }
    }
}

// The second run is the point of the local manifest: once both entries are on record, nothing but
// the server's manifest is requested again.
TEST_F(UpdateVersionTest, DeliversFilesAndArchivesThenFetchesOnlyTheManifest) {
    web.Set("version_manifest.json", Manifest({{kTable, "2"}, {"Json.zip", "1"}}));
    web.Set(kTable, "new");
    web.Set("Json.zip", Zip({{"Json/Other/Languages/English.json", R"({"k":"v"})"},
                             {"Json/Other/RewardPropPoint.json", "[]"}}));
    UpdateReport report = RunUpdate();
    EXPECT_TRUE(report.AllCurrent()) << report.error;
    EXPECT_EQ(report.downloaded, 2);
    // Two transfers but three installed files: the table itself and the two that came out of the
    // archive.
    EXPECT_EQ(report.moved, 3);
    EXPECT_EQ(fs::ReadText(versionDir() + "/" + kTable), "new");
    EXPECT_EQ(fs::ReadText(versionDir() + "/Json/Other/Languages/English.json"), R"({"k":"v"})");
    // The archive is unpacked and not installed, yet it keeps its entry in the local manifest
    // below, which is what stops a second download.
    EXPECT_FALSE(fs::Exists(versionDir() + "/Json.zip"));
    EXPECT_FALSE(fs::Exists(dataDir() + "/Temp"));
    auto local = VersionInfo::Parse(LocalManifest());
    ASSERT_TRUE(local.info);
    EXPECT_EQ(local.info->cfgs, (std::map<std::string, std::string>{{kTable, "2"}, {"Json.zip", "1"}}));
    // An entry stays in staged only while its file waits in the temporary folder, so a finished
    // update leaves none.
    EXPECT_TRUE(local.info->staged.empty());

    report = RunUpdate();
    EXPECT_TRUE(report.AllCurrent());
    EXPECT_EQ(report.downloaded, 0);
    EXPECT_EQ(web.Hits("version_manifest.json"), 2);
    EXPECT_EQ(web.Hits(kTable), 1);
    EXPECT_EQ(web.Hits("Json.zip"), 1);
}

// The server does not have b.json at first, so one entry arrives and the other gets a 404. Nothing
// may be installed from such a half-complete set, but the part that did arrive must not be fetched
// twice.
TEST_F(UpdateVersionTest, AFailedSecondEntryKeepsTheFirstStagedUntilBothArrive) {
    web.Set("version_manifest.json", Manifest({{"A.zip", "1"}, {"b.json", "1"}}));
    web.Set("A.zip", Zip({{"Json/a.json", "A"}}));
    UpdateReport report = RunUpdate();
    EXPECT_EQ(report.downloaded, 1);
    EXPECT_EQ(report.failed, 1);
    EXPECT_EQ(report.moved, 0);
    // The archive waits, still packed, in the temporary folder.
    EXPECT_TRUE(fs::Exists(tempDir() + "/A.zip"));
    EXPECT_FALSE(fs::Exists(tempDir() + "/Json/a.json"));
    EXPECT_FALSE(fs::Exists(versionDir() + "/Json/a.json"));
    auto local = VersionInfo::Parse(LocalManifest());
    ASSERT_TRUE(local.info);
    // The archive is on record although it is not installed yet, so the next run knows that it has
    // it. The missing file gets no record and is asked for again.
    EXPECT_EQ(local.info->cfgs.count("A.zip"), 1u);
    EXPECT_EQ(local.info->cfgs.count("b.json"), 0u);

    web.Set("b.json", "B");
    report = RunUpdate();
    EXPECT_TRUE(report.AllCurrent());
    // Only b.json is transferred this time. With the set complete, the waiting archive is unpacked
    // and both files are moved into the version folder.
    EXPECT_EQ(report.downloaded, 1);
    EXPECT_EQ(web.Hits("A.zip"), 1);
    EXPECT_EQ(fs::ReadText(versionDir() + "/Json/a.json"), "A");
    EXPECT_EQ(fs::ReadText(versionDir() + "/b.json"), "B");
    EXPECT_FALSE(fs::Exists(versionDir() + "/A.zip"));
}

TEST_F(UpdateVersionTest, AStagedFileWhoseFolderWentAwayIsFetchedAgain) {
    web.Set("version_manifest.json", Manifest({{"a.json", "1"}, {"b.json", "1"}}));
    web.Set("a.json", "A");
    RunUpdate();
    // The local manifest still lists a.json from the first run, but its file is now gone. The
    // record alone must not count as proof, or the update would have nothing to install, so the
    // file is requested a second time.
    fs::RemoveAll(dataDir() + "/Temp");
    web.Set("b.json", "B");
    UpdateReport report = RunUpdate();
    EXPECT_TRUE(report.AllCurrent());
    EXPECT_EQ(web.Hits("a.json"), 2);
    EXPECT_EQ(fs::ReadText(versionDir() + "/a.json"), "A");
}

TEST_F(UpdateVersionTest, SignedManifestWithHashesInstalls) {
    auto key = *platform::crypto::GenerateEd25519();
    fs::WriteText(root / "pub.pem", key.publicPem);
    // Setting a key file makes the signature a condition for the run, as the signed rows of the
    // fault table show.
    UpdateSettings::Current().pubkeyFile = root / "pub.pem";
    const std::string manifest = R"({"cfgs":{")" + kTable + R"(":"2"},"files":{")" + kTable +
                                 R"(":{"sha256":")" + platform::crypto::Sha256Hex("new") + R"(","size":3}}})";
    web.Set("version_manifest.json", manifest);
    // The signature covers the exact text of the manifest, so the same string has to be both
    // signed and served: a change of a single space would break it.
    web.Set("version_manifest.json.sig",
            platform::crypto::Base64Encode(*platform::crypto::SignEd25519(key.privatePem, manifest)));
    web.Set(kTable, "new");
    UpdateReport report = RunUpdate();
    EXPECT_TRUE(report.AllCurrent()) << report.error;
    EXPECT_EQ(fs::ReadText(versionDir() + "/" + kTable), "new");
}

TEST_F(UpdateVersionTest, OfflineOrOffFinishesBeforeCheckVersionReturns) {
    for (bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "no base address");
        MUtil::Helper::SetNetworkReachability(!offline);
        // Each round leaves a single reason to skip: first a valid address without a network, then
        // a network without an address. Neither may reach the server.
        UpdateSettings::Current().base = offline ? web.server.base() : "";
        UpdateVersion update;
        bool finished = false;
        update.func_finish = [&] { finished = true; };
        update.CheckVersion();
        // No frame is stepped in this test, so the callback must have run inside CheckVersion.
        EXPECT_TRUE(finished);
        EXPECT_TRUE(update.Report().skipped);
    }
    EXPECT_EQ(web.Hits("version_manifest.json"), 0);
}

TEST_F(UpdateVersionTest, LeftoversOfAnInterruptedRunAreCleanedUp) {
    // Three kinds of remains: a partial download, a half-unpacked archive folder, and an
    // unfinished copy among the installed files. The manifest matches the installed version, so
    // the clean-up has to happen even when there is nothing to fetch.
    fs::WriteText(tempDir() + "/a.json.tmp", "half");
    fs::WriteText(tempDir() + "/.unpack-abc/x", "half");
    fs::WriteText(versionDir() + "/Json/b.json.tmp", "half");
    web.Set("version_manifest.json", Manifest({{kTable, "1"}}));
    UpdateReport report = RunUpdate();
    EXPECT_TRUE(report.AllCurrent());
    EXPECT_FALSE(fs::Exists(dataDir() + "/Temp"));
    EXPECT_FALSE(fs::Exists(versionDir() + "/Json/b.json.tmp"));
}

TEST_F(UpdateVersionTest, ASecondUpdateOnTheSameDataFolderIsSkipped) {
    web.Set("version_manifest.json", Manifest({{kTable, "2"}}));
    web.Set(kTable, "new");
    UpdateVersion first, second;
    int finished = 0;
    first.func_finish = [&] { ++finished; };
    second.func_finish = [&] { ++finished; };
    first.CheckVersion();
    second.CheckVersion();
    // The first update needs frames to make progress and none has been stepped, so the one call
    // counted here is that of the second, which gives up at once.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(second.Report().skipped);
    // The second callback to arrive is that of the first update, which carries on undisturbed and
    // delivers the file.
    ASSERT_TRUE(test::PumpUntil(runtime(), [&] { return finished == 2; }));
    EXPECT_TRUE(first.Report().AllCurrent());
    EXPECT_EQ(web.Hits("version_manifest.json"), 1);
    EXPECT_EQ(fs::ReadText(versionDir() + "/" + kTable), "new");
}

// A link planted in the data folder (by another program, or a player's mistake) never carries a
// download, a moved file or the manifest outside it.
TEST(UpdateVersionLinks, APlantedLinkIsRefusedAndNothingOutsideIsWritten) {
    struct Row {
        std::string name;
        std::string link;  // below the data folder; it points at the folder outside, or into it
        std::string into;  // below the outside folder; empty for the folder itself
        int failed = 0;
        int moved = 0;
        bool endsWithError = false;
    };
    // A link on the download side makes that one file fail, while a link on the installed side
    // ends the run with an error. In the last row the table has already been moved when the
    // manifest is refused, hence moved is 1.
    const std::vector<Row> rows = {
        {"the download folder", "Temp/1.0.0", "", 1, 0, false},
        {"a folder of the download", "Temp/1.0.0/Json/Other", "", 1, 0, false},
        {"a folder of the installed files", "1.0.0/Json/Other", "", 0, 0, true},
        {"an installed file", "1.0.0/" + kTable, "victim.txt", 0, 0, true},
        // The table itself is installed; only the record of it is refused.
        {"the local manifest", "1.0.0/version_manifest.json", "victim.txt", 0, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::UpdateWorld world;
        // A folder of its own, apart from the world's root, so anything that appears or changes in
        // it came through the link.
        test::TempDir outside;
        fs::WriteText(outside / "victim.txt", "keep me");
        // The name ends in .tmp like the leftovers an update deletes, so a clean-up that followed
        // the link would remove it.
        fs::WriteText(outside / "left.tmp", "keep me too");
        const std::string link = world.dataDir() + "/" + row.link;
        // Creates only the folders above the link; the link itself takes the place of the last
        // folder or file in the path.
        fs::CreateDirectories(fs::Parent(link));
        const std::string target = row.into.empty() ? outside.path() : outside / row.into;
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        world.web.Set("version_manifest.json", Manifest({{kTable, "2"}}));
        world.web.Set(kTable, "new");

        test::LogCapture log;
        const UpdateReport report = world.RunUpdate();
        EXPECT_EQ(report.failed, row.failed);
        EXPECT_EQ(report.moved, row.moved);
        EXPECT_EQ(!report.error.empty(), row.endsWithError) << report.error;
        EXPECT_FALSE(report.AllCurrent());
        // The exact list catches both a file added through the link and one deleted through it;
        // the two reads below catch an overwrite.
        EXPECT_EQ(fs::ListDirectory(outside.path()), (std::vector<std::string>{"left.tmp", "victim.txt"}));
        EXPECT_EQ(fs::ReadText(outside / "victim.txt"), "keep me");
        EXPECT_EQ(fs::ReadText(outside / "left.tmp"), "keep me too");
        bool refused = false;
        for (const auto& e : log.entries)
            refused = refused || e.text.find("is a link") != std::string::npos;
        EXPECT_TRUE(refused);
    }
}

// A full disk: the update runs in a child whose file size limit is below the file's size.
TEST_F(UpdateVersionTest, AFullDiskIsAFailedDownload) {
    web.Set("version_manifest.json", Manifest({{kTable, "2"}}));
    // 64 KiB against a limit of 16 KiB, so writing fails partway through the file, after some of
    // it is already on disk.
    web.Set(kTable, std::string(64 * 1024, 'n'));
    const std::string before = test::TreeHash(versionDir());
    // The limit applies to a whole process and would hit later tests too, so only a child takes it
    // on. Fork copies just the calling thread, so the server goes on answering from the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises this signal, which kills the process by default. Ignored,
        // the write fails with an error instead, as it would on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The child's log stays quiet.
        platform::Logger quiet;
        quiet.SetConsole(false);
        platform::LogScope quietScope(quiet);
        UpdateReport report = RunUpdate();
        // Leaves without running destructors, so the child does not delete the temp folder that
        // the parent still has to check. The exit status carries the verdict: 0 for one failed
        // file and no download.
        _exit(report.failed == 1 && report.downloaded == 0 && !report.AllCurrent() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Fails if a signal ended the child, in which case there would be no exit status to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent looks at the same folders on disk: the installed files are untouched, and no
    // partial file remains under either the final or the .tmp name.
    EXPECT_EQ(test::TreeHash(versionDir()), before);
    EXPECT_FALSE(fs::Exists(tempDir() + "/" + kTable));
    EXPECT_FALSE(fs::Exists(tempDir() + "/" + kTable + ".tmp"));
}

}  // namespace
}  // namespace quillo
