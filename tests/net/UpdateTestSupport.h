/*
 * Gives the update tests a complete small world: a temp root with assets and data folders, a
 * headless game context, and an HTTPS server that answers for named files of one version. A test
 * tells the server what to do for each name, runs an update by pumping frames until its finish
 * callback fires, and then compares the report, the hit counts and the folders on disk. Folder
 * trees are compared through one hash or a sorted listing. The server answers on its own threads,
 * so its table of files is behind a mutex.
 */
#pragma once
// A game context whose data folder sits alone in a temp root (so a test can see that nothing was
// written beside it), a loopback HTTPS server that serves an update's files by name, and helpers
// to run one update and to fingerprint a folder tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "NetTestSupport.h"
#include "net/UpdateSettings.h"
#include "net/UpdateVersion.h"
#include "platform/Crypto.h"
#include "platform/FileSystem.h"
#include "platform/Runtime.h"
#include "platform/net/HttpClient.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"
#include "util/GameContext.h"

namespace quillo::test {

// What the server does for one file name.
struct Served {
    enum class Kind { Content, NotFound, Hang, Truncated } kind = Kind::Content;
    std::string body;
};

class UpdateServer {
public:
    UpdateServer() {
        // The first group is the version folder and the second the file name, which may itself
        // contain slashes, as in Json/Other/cfgNotification.json.
        server.server().Get(R"(/Quillo/Production/Android/Configs/([^/]+)/(.+))",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                Served served;
                                {
                                    // The entry is copied under the lock and answered after its
                                    // release. A hanging answer given under the lock would block
                                    // Set, Remove and the requests for other files.
                                    std::lock_guard lock(_mutex);
                                    auto it = _files.find(req.matches[2].str());
                                    if (it == _files.end() || req.matches[1].str() != version) {
                                        res.status = 404;
                                        return;
                                    }
                                    served = it->second;
                                }
                                Answer(served, res);
                            });
        server.Start();
    }

    void Set(const std::string& name, Served served) {
        std::lock_guard lock(_mutex);
        _files[name] = std::move(served);
    }
    void Set(const std::string& name, const std::string& body) {
        Set(name, Served{Served::Kind::Content, body});
    }
    void Remove(const std::string& name) {
        std::lock_guard lock(_mutex);
        _files.erase(name);
    }
    int Hits(const std::string& name) {
        return server.Hits("/Quillo/Production/Android/Configs/" + version + "/" + name);
    }

    HttpsTestServer server;
    std::string version = "1.0.0";

private:
    void Answer(const Served& served, httplib::Response& res) {
        switch (served.kind) {
            case Served::Kind::Content:
                res.set_content(served.body, "application/octet-stream");
                break;
            case Served::Kind::NotFound:
                res.status = 404;
                break;
            case Served::Kind::Hang:
                server.Hang();
                break;
            case Served::Kind::Truncated: {
                // The provider runs after this function has returned, when the handler's copy of
                // the entry is gone, so it must own the text. For "new" the header promises 103
                // bytes, three are sent, and the next call returns false and cuts the reply off.
                const std::string body = served.body;
                res.set_content_provider(body.size() + 100, "application/octet-stream",
                                         [body](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset > 0) return false;
                                             sink.write(body.data(), body.size());
                                             return true;
                                         });
                break;
            }
        }
    }

    // Guards _files, which tests change while the server may be reading it.
    std::mutex _mutex;
    std::map<std::string, Served> _files;
};

// The sha256 of every file under a folder with its relative name, in name order; "" for no folder.
inline std::string TreeHash(const std::string& folder) {
    namespace stdfs = std::filesystem;
    if (!stdfs::is_directory(folder)) return "";
    // A map, because the order in which a directory is walked is unspecified: sorted by name,
    // equal trees give equal hashes.
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
        const std::string rel = stdfs::relative(entry.path(), folder).string();
        // Links are tested first, since is_regular_file follows a link and would hash its target
        // as if it were a file of the tree. Folders are entered too, so a new empty folder changes
        // the result.
        if (entry.is_symlink())
            files[rel] = "link";
        else if (entry.is_regular_file())
            files[rel] =
                platform::crypto::Sha256Hex(platform::fs::ReadText(entry.path().string()).value_or(""));
        else
            files[rel] = "folder";
    }
    std::string all;
    for (const auto& [name, hash] : files)
        all += name + "=" + hash + "\n";
    return platform::crypto::Sha256Hex(all);
}

// Everything under root, relative, one name per line.
inline std::string Listing(const std::string& root) {
    namespace stdfs = std::filesystem;
    std::string out;
    std::vector<std::string> names;
    for (const auto& entry : stdfs::recursive_directory_iterator(root))
        names.push_back(stdfs::relative(entry.path(), root).string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names)
        out += n + "\n";
    return out;
}

// Holds no test base class, so a table-driven test can build a new one for each row; UpdateFixture
// adds that base for tests that need just one.
class UpdateWorld {
public:
    UpdateWorld() {
        platform::fs::CreateDirectories(root / "assets");
        platform::fs::CreateDirectories(root / "data");
        platform::RuntimeOptions options;
        options.assetsDir = root / "assets";
        options.dataDir = root / "data";
        // Has to match the server's version and the 1.0.0 in versionDir() and tempDir(): the
        // server replies 404 for another version's folder.
        options.appVersion = "1.0.0";
        context = std::make_unique<GameContext>(platform::Runtime::CreateHeadless(options));
        platform::net::HttpClientSettings client;
        client.extraCaFile = web.server.caFile();
        context->Runtime().http().SetSettings(client);
        UpdateSettings& settings = UpdateSettings::Current();
        settings.base = web.server.base();
        // Three seconds keep a single stalled transfer well inside RunUpdate's limit of ten.
        settings.timeout = 3.0;
        settings.connectTimeout = 3.0;
    }

    platform::Runtime& runtime() { return context->Runtime(); }
    std::string dataDir() const { return root / "data"; }
    std::string versionDir() const { return root / "data/1.0.0"; }
    std::string tempDir() const { return root / "data/Temp/1.0.0"; }

    // One whole update run; fails the test if it does not finish within seconds.
    UpdateReport RunUpdate(double seconds = 10.0) {
        UpdateVersion update;
        bool finished = false;
        // Set before CheckVersion, because an update that is skipped finishes inside that call.
        update.func_finish = [&] { finished = true; };
        update.CheckVersion();
        EXPECT_TRUE(PumpUntil(
            runtime(), [&] { return finished; }, seconds))
            << "the update did not finish";
        return update.Report();
    }

    std::string LocalManifest() const {
        // The marker keeps a missing manifest apart from an empty one.
        return platform::fs::ReadText(versionDir() + "/version_manifest.json").value_or("<none>");
    }

    // Members are destroyed in reverse order: the context goes first, then the server it talks to,
    // and the folder that holds its data last.
    TempDir root;
    UpdateServer web;
    std::unique_ptr<GameContext> context;
};

class UpdateFixture : public testing::Test, public UpdateWorld {};

}  // namespace quillo::test
