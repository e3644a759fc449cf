#pragma once
// The remote configuration update. It fetches the manifest from
//   <base>/Quillo/Production/Android/Configs/<app version>/version_manifest.json
// compares it with the local one, downloads every file whose version differs into
// <data>/Temp/<app version>/, and, once every entry is current, unpacks the archives among them and
// moves the delivered files into <data>/<app version>/, where the local-first loader finds them.
//
// Safety: file names must be safe relative paths; archives are checked whole before anything of
// theirs is written; a manifest with "files" checks each download's sha256 and size; with a public
// key configured the manifest must come with a valid signature, "version_manifest.json.sig" (base64
// Ed25519 over the manifest's exact bytes). Files are renamed into place one by one, so a reader sees
// a whole old file or a whole new one. Hashing, writing and unpacking run off the main thread; the
// update's callbacks run on it. Only one update at a time runs per data folder (a lock file); a second
// one finishes at once.
//
// func_finish is called once, whatever happened, after what went wrong was logged.

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/SingleHttp.h"
#include "net/VersionInfo.h"
#include "util/ActionExtend.h"

namespace quillo {

namespace platform::fs {
class FileLock;
}

struct UpdateReport {
    int downloaded = 0;
    int failed = 0;        // downloads that failed, did not check out, or could not be written
    int refused = 0;       // archives refused when unpacking
    int moved = 0;         // files moved into the version folder
    bool skipped = false;  // off, offline, or another update held the lock
    bool finished = false;
    std::string error;  // the reason the update ended early, if it did

    bool AllCurrent() const { return finished && !skipped && error.empty() && failed == 0 && refused == 0; }
    std::string Summary() const;
};

class UpdateVersion {
public:
    static constexpr const char* VersionFile = "version_manifest.json";

    UpdateVersion();
    ~UpdateVersion();
    UpdateVersion(const UpdateVersion&) = delete;
    UpdateVersion& operator=(const UpdateVersion&) = delete;

    std::function<void()> func_progress_add;
    std::function<void()> func_progress_del;
    Callback<void()> func_finish;

    // Starts the update. Off (empty base address) or offline: func_finish runs before this returns.
    void CheckVersion();

    bool IsRunning() const { return _running; }
    const UpdateReport& Report() const { return _report; }

    // <base>/Quillo/Production/Android/Configs/<app version>/
    static std::string ServerUrl();

    const std::string& downloadFolderPath() const { return _downloadFolderPath; }
    const std::string& srcFolderPath() const { return _srcFolderPath; }
    const std::string& destFolderPath() const { return _destFolderPath; }

private:
    void OnManifest(const ResultInfo& result);
    void OnSignature(const ResultInfo& result);
    void ComparisonVersion();
    void DownloadNext();
    void OnFile(const std::string& name, const ResultInfo& result);
    void Install();
    void Finish(std::string error = {});

    // Runs work on a worker thread; then runs on the main thread in the Late phase.
    void RunOffThread(std::function<void()> work, std::function<void()> then);
    void PollJob();

    std::string _dataDir;       // the folder every write stays below
    std::string _srcRelative;   // Temp/<version>, below the data folder
    std::string _destRelative;  // <version>, below the data folder
    std::string _downloadFolderPath;
    std::string _srcFolderPath;
    std::string _destFolderPath;
    std::string _serverUrl;

    std::string _manifestText;
    VersionInfo _onlineInfo;
    VersionInfo _localInfo;
    std::vector<std::pair<std::string, std::string>> _downLoadFiles;
    size_t _next = 0;
    std::string _publicKey;

    bool _running = false;
    UpdateReport _report;
    std::unique_ptr<platform::fs::FileLock> _lock;
    std::shared_ptr<SingleHttp> _http;
    std::future<void> _job;
    std::function<void()> _jobThen;
    int _stepId = 0;
    // Outlives this object in pending request callbacks, which check it before touching anything.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace quillo
