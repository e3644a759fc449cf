/*
 * Brings the configuration files up to date with a remote manifest. The chain runs from
 * CheckVersion through the manifest and, with a public key, its signature to ComparisonVersion,
 * which lists the files to fetch; DownloadNext and OnFile take them one at a time into a staging
 * folder, and Install moves them into place. Each ending goes through Finish, which releases the
 * folder lock. File work runs through RunOffThread on copied values, and PollJob starts the
 * follow-up step on the frame loop, so the members are touched only there and in request
 * callbacks.
 */
#include "net/UpdateVersion.h"

#include <cctype>
#include <chrono>
#include <future>
#include <system_error>

#include "net/UpdateSettings.h"
#include "platform/BackgroundResult.h"
#include "platform/Crypto.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/FileWriter.h"
#include "platform/Log.h"
#include "platform/PersistentStorage.h"
#include "platform/Runtime.h"
#include "platform/Zip.h"
#include "res/ResMgr.h"
#include "util/GameContext.h"
#include "util/MUtil.h"

namespace quillo {
namespace fs = platform::fs;
using platform::Log;

UpdateSettings& UpdateSettings::Current() {
    return GameContext::Current().Get<UpdateSettings>();
}

namespace {

constexpr const char* kSignatureSuffix = ".sig";
constexpr const char* kLockFile = "update.lock";

// Encodes a file name for the address path. It differs from the form encoding in SingleHttp: '/'
// stays, so subfolders survive, and a space becomes %20, as in "a b/c.zip" to "a%20b/c.zip".
std::string EncodePath(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A temporary name of the file writer (".NAME.tmp.PID.N") or of an older run ("NAME.tmp").
bool IsTemporaryName(const std::string& name) {
    return EndsWith(name, ".tmp") || (name.starts_with(".") && name.find(".tmp.") != std::string::npos);
}

// Removes what an interrupted run left: half-written files and unpacking folders. Links are left
// alone, never followed.
void RemoveLeftovers(const std::string& folder) {
    if (fs::IsLink(folder)) return;
    for (const std::string& name : fs::ListDirectory(folder)) {
        const std::string path = fs::Join(folder, name);
        if (fs::IsDirectory(path)) {
            // An unpacking folder goes as a whole; other folders are searched for temporary files,
            // and their finished files stay.
            if (name.starts_with(".unpack-"))
                fs::RemoveAll(path);
            else
                RemoveLeftovers(path);
        } else if (IsTemporaryName(name)) {
            fs::Remove(path);
        }
    }
}

// Moves every file under root/src to the same place under root/dest, each by one rename that replaces
// the old file, so a reader sees the old file or the new one and never a gap. A link on either side is
// refused rather than followed. Returns the files moved.
int MoveTree(const std::string& root, const std::string& src, const std::string& dest,
             std::vector<std::string>& errors) {
    int moved = 0;
    for (const std::string& name : fs::ListDirectory(fs::Join(root, src))) {
        const std::string from = src + "/" + name;
        const std::string to = dest + "/" + name;
        const std::string fromPath = fs::Join(root, from);
        // The link test comes first, so a link to a folder is not descended into but goes to
        // MoveFileUnder. A failed move is noted and the rest go on, so the tree can end up partly
        // moved.
        if (!fs::IsLink(fromPath) && fs::IsDirectory(fromPath)) {
            moved += MoveTree(root, from, to, errors);
        } else if (const auto outcome = platform::MoveFileUnder(root, from, to); !outcome.ok) {
            errors.push_back("cannot move " + fromPath + ": " + outcome.error);
        } else {
            ++moved;
        }
    }
    return moved;
}

}  // namespace

std::string UpdateReport::Summary() const {
    return "downloaded=" + std::to_string(downloaded) + " failed=" + std::to_string(failed) +
           " refused=" + std::to_string(refused) + " moved=" + std::to_string(moved);
}

// Keeps each folder in two forms: relative to the data folder for the calls that take a root, and
// absolute for the others. With version 1.2, files are staged in Temp/1.2 and installed in 1.2.
UpdateVersion::UpdateVersion() {
    auto& resources = GameContext::Current().Runtime().resources();
    _dataDir = resources.dataDir();
    _srcRelative = "Temp/" + resources.appVersion();
    _destRelative = resources.appVersion();
    _downloadFolderPath = resources.dataDir() + "/Temp";
    _srcFolderPath = _downloadFolderPath + "/" + resources.appVersion();
    _destFolderPath = resources.dataDir() + "/" + resources.appVersion();
    _stepId = GameContext::Current().Runtime().frameLoop().AddStep(
        platform::FramePhase::Late, "UpdateVersion", [this](const platform::FrameTime&) { PollJob(); });
}

UpdateVersion::~UpdateVersion() {
    *_alive = false;
    if (_http) _http->ForceAbort();
    // Waits for running file work, so that it has ended before the members, the folder lock among
    // them, are destroyed.
    if (_job.valid()) _job.wait();
    // The frame loop is reached through the context, which may already be gone.
    if (GameContext::HasCurrent()) GameContext::Current().Runtime().frameLoop().RemoveStep(_stepId);
}

// Trailing slashes of the base are dropped so that the joined path has just one there. The result
// ends in a slash, so file names are appended directly.
std::string UpdateVersion::ServerUrl() {
    std::string base = UpdateSettings::Current().base;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/Quillo/Production/Android/Configs/" +
           GameContext::Current().Runtime().resources().appVersion() + "/";
}

void UpdateVersion::CheckVersion() {
    // A call during a run changes nothing and does not lead to a second func_finish.
    if (_running) {
        Log::Warning("update: already running");
        return;
    }
    _running = true;
    _report = {};
    const UpdateSettings& settings = UpdateSettings::Current();
    // This and the other early exits call Finish directly, so func_finish runs before CheckVersion
    // returns. A skipped run has no error text.
    if (settings.base.empty()) {
        _report.skipped = true;
        Log::Info("update: no base address set; skipped");
        Finish();
        return;
    }
    if (!MUtil::Helper::IsNetworkReachability()) {
        _report.skipped = true;
        Log::Info("update: no network; skipped");
        Finish();
        return;
    }
    _publicKey.clear();
    if (!settings.pubkeyFile.empty()) {
        auto key = fs::ReadText(settings.pubkeyFile);
        if (!key) {
            // Ends the run, because going on with an empty _publicKey would make OnManifest skip
            // the signature step.
            Finish("cannot read the public key " + settings.pubkeyFile);
            return;
        }
        _publicKey = *key;
    }
    // Held from here through download and installation until Finish, since two instances would
    // otherwise write to and clear the same staging folder.
    _lock =
        fs::FileLock::TryAcquire(fs::Join(GameContext::Current().Runtime().resources().dataDir(), kLockFile));
    if (!_lock) {
        _report.skipped = true;
        Log::Info("update: another instance is updating this data folder; skipped");
        Finish();
        return;
    }
    // Built once per run, so the manifest, its signature and the files come from the same base
    // even if the settings change meanwhile.
    _serverUrl = ServerUrl();
    // The callback holds a raw this; the weak pointer expires with the object, so a response that
    // comes after its destruction is dropped.
    std::weak_ptr<bool> alive = _alive;
    _http = SingleHttp::CreateGet(_serverUrl + VersionFile, [this, alive](const ResultInfo& r) {
        if (alive.lock()) OnManifest(r);
    });
    _http->Timeout(settings.timeout).ConnectTimeout(settings.connectTimeout).Send();
}

void UpdateVersion::OnManifest(const ResultInfo& result) {
    if (result.State != RequestState::Success) {
        Finish("manifest request failed: " + result.Message);
        return;
    }
    // The text is kept as received, because the signature is checked over these bytes and parsing
    // comes only after that.
    _manifestText = result.Text();
    if (_publicKey.empty()) {
        ComparisonVersion();
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    const UpdateSettings& settings = UpdateSettings::Current();
    // Replaces the handle of the request whose callback is running; OnFinished holds its own
    // pointer to it until the callback returns.
    _http = SingleHttp::CreateGet(_serverUrl + VersionFile + kSignatureSuffix,
                                  [this, alive](const ResultInfo& r) {
                                      if (alive.lock()) OnSignature(r);
                                  });
    _http->Timeout(settings.timeout).ConnectTimeout(settings.connectTimeout).Send();
}

void UpdateVersion::OnSignature(const ResultInfo& result) {
    if (result.State != RequestState::Success) {
        Finish("the manifest's signature could not be fetched: " + result.Message);
        return;
    }
    // The signature arrives as Base64 text. Text that does not decode ends the run just as a
    // mismatch does.
    const auto signature = platform::crypto::Base64Decode(result.Text());
    if (!signature || !platform::crypto::VerifyEd25519(_publicKey, _manifestText, *signature)) {
        Finish("the manifest's signature does not check out");
        return;
    }
    ComparisonVersion();
}

void UpdateVersion::ComparisonVersion() {
    VersionInfo::Read online = VersionInfo::Parse(_manifestText, !_publicKey.empty());
    if (!online.info) {
        Finish("invalid manifest: " + online.error);
        return;
    }
    _onlineInfo = std::move(*online.info);
    // Which files are staged is known only to this data folder, so the list is taken from the
    // local manifest alone.
    _onlineInfo.staged.clear();
    _localInfo = {};
    // With no readable local manifest, _localInfo stays empty and every file in the online one
    // counts as new.
    if (auto text = ResMgr::LoadText("version_manifest", ".json")) {
        VersionInfo::Read local = VersionInfo::Parse(*text);
        if (local.info)
            _localInfo = std::move(*local.info);
        else
            Log::Warning("update: the local manifest does not read (" + local.error +
                         "); starting from none");
    }
    // Sizes and hashes are taken from the online manifest in OnFile, so local ones are not carried
    // along.
    _localInfo.files.clear();
    // A staged file whose temporary folder went away is fetched again.
    for (auto it = _localInfo.staged.begin(); it != _localInfo.staged.end();) {
        if (!fs::Exists(fs::Join(_srcFolderPath, *it))) {
            // The version entry must go too, or the comparison below would take the file as
            // current.
            _localInfo.cfgs.erase(*it);
            it = _localInfo.staged.erase(it);
        } else {
            ++it;
        }
    }
    _downLoadFiles.clear();
    // Any difference in version counts, not just a newer one. With a:1, b:2 locally and a:1, b:3,
    // c:1 online, b and c are fetched. Names found only locally keep their entries.
    for (const auto& [name, version] : _onlineInfo.cfgs) {
        auto local = _localInfo.cfgs.find(name);
        if (local == _localInfo.cfgs.end() || local->second != version)
            _downLoadFiles.emplace_back(name, version);
    }
    _next = 0;
    const std::string src = _srcFolderPath, dest = _destFolderPath;
    // Clearing comes before the first download, while this run has no writes of its own under way
    // whose temporary files it could remove.
    RunOffThread(
        [src, dest] {
            RemoveLeftovers(src);
            RemoveLeftovers(dest);
        },
        [this] { DownloadNext(); });
}

void UpdateVersion::DownloadNext() {
    // Also reached at once with an empty list: files staged by an earlier run may still wait for
    // installation.
    if (_next >= _downLoadFiles.size()) {
        Install();
        return;
    }
    const std::string name = _downLoadFiles[_next].first;
    // Paired with func_progress_del, which OnFile calls whether the download worked or not.
    ActionExtend::InvokeSafe(func_progress_add);
    std::weak_ptr<bool> alive = _alive;
    const UpdateSettings& settings = UpdateSettings::Current();
    _http = SingleHttp::CreateGet(_serverUrl + EncodePath(name), [this, alive, name](const ResultInfo& r) {
        if (alive.lock()) OnFile(name, r);
    });
    _http->Timeout(settings.timeout).ConnectTimeout(settings.connectTimeout).Send();
}

void UpdateVersion::OnFile(const std::string& name, const ResultInfo& result) {
    ActionExtend::InvokeSafe(func_progress_del);
    // Read before _next advances, while the index still points at the file that has just arrived.
    const std::string version = _downLoadFiles[_next].second;
    ++_next;
    // A failure does not stop the run. The file gets no new version in _localInfo, so Install
    // holds the set back and the next run asks for it again.
    if (result.State != RequestState::Success || !result.Response) {
        ++_report.failed;
        Log::Warning("update: download failed: " + name + ": " + result.Message);
        DownloadNext();
        return;
    }
    // Stays empty when the manifest has no details for this file; size and hash are then not
    // compared.
    std::optional<FileCheck> check;
    if (auto found = _onlineInfo.files.find(name); found != _onlineInfo.files.end()) check = found->second;
    auto response = result.Response;
    const std::string root = _dataDir, relative = _srcRelative + "/" + name;
    // Written by the worker and read by the follow-up, which runs only after the job is ready, so
    // it needs no lock.
    auto error = std::make_shared<std::string>();
    RunOffThread(
        [response, check, root, relative, error] {
            // A view into the response, which the captured shared pointer keeps alive while the
            // worker reads it.
            const std::string_view data(reinterpret_cast<const char*>(response->data.data()),
                                        response->data.size());
            if (check && check->size && *check->size != data.size()) {
                *error = "size " + std::to_string(data.size()) + " where the manifest says " +
                         std::to_string(*check->size);
            } else if (check && !check->sha256.empty() &&
                       platform::crypto::Sha256Hex(data) != check->sha256) {
                *error = "the sha256 differs from the manifest's";
            } else if (const auto written = platform::WriteFileUnder(root, relative, data); !written.ok) {
                *error = written.error;
            }
        },
        [this, name, version, error] {
            if (!error->empty()) {
                ++_report.failed;
                Log::Warning("update: download failed: " + name + ": " + *error);
            } else {
                ++_report.downloaded;
                // Recorded in memory only; the manifest on disk changes in Install. A run cut off
                // before that fetches the file again.
                _localInfo.cfgs[name] = version;
                _localInfo.staged.insert(name);
            }
            DownloadNext();
        });
}

void UpdateVersion::Install() {
    // Installation is all or nothing: if one online file is missing or at another version, nothing
    // moves and the files fetched so far stay staged for the next run.
    bool allCurrent = true;
    for (const auto& [name, version] : _onlineInfo.cfgs) {
        auto local = _localInfo.cfgs.find(name);
        if (local == _localInfo.cfgs.end() || local->second != version) allCurrent = false;
    }
    struct Outcome {
        VersionInfo local;
        std::vector<std::string> refused;
        std::vector<std::string> errors;
        int moved = 0;
        bool written = false;
    };
    // The worker changes this copy of the local manifest, and the follow-up puts it back into
    // _localInfo on the main thread.
    auto outcome = std::make_shared<Outcome>();
    outcome->local = _localInfo;
    const std::string temp = _downloadFolderPath, src = _srcFolderPath;
    const std::string root = _dataDir, srcRelative = _srcRelative, destRelative = _destRelative;
    platform::zip::Limits limits;
    // Read here rather than in the worker, because the settings belong to the game context.
    limits.maxEntries = UpdateSettings::Current().maxEntries;
    limits.maxTotalBytes = UpdateSettings::Current().maxUnpackedBytes;
    RunOffThread(
        [outcome, allCurrent, temp, src, root, srcRelative, destRelative, limits] {
            VersionInfo& local = outcome->local;
            if (allCurrent) {
                std::vector<std::string> archives;
                // Archives installed by earlier runs are still listed in cfgs but no longer lie in
                // the staging folder, so the Exists test leaves them out.
                for (const auto& [name, version] : local.cfgs)
                    if (EndsWith(name, "zip") && fs::Exists(fs::Join(src, name))) archives.push_back(name);
                // Every archive is checked before any is unpacked, so a bad one leaves the others staged.
                for (const auto& name : archives) {
                    const auto checked = platform::zip::CheckArchive(fs::Join(src, name), limits);
                    if (!checked.ok) {
                        outcome->refused.push_back(name);
                        outcome->errors.push_back(name + ": " + checked.error);
                    }
                }
                if (outcome->refused.empty()) {
                    for (const auto& name : archives) {
                        const std::string zipPath = fs::Join(src, name);
                        const auto unpacked =
                            platform::zip::ExtractSafely(zipPath, fs::Parent(zipPath), limits);
                        if (!unpacked.ok) {
                            outcome->refused.push_back(name);
                            outcome->errors.push_back(name + ": " + unpacked.error);
                        }
                        // The archive unpacks beside itself and is then removed, so MoveTree
                        // delivers its contents and not the archive.
                        fs::Remove(zipPath);
                    }
                }
                for (const auto& name : outcome->refused) {
                    // Fetched again on the next run.
                    fs::Remove(fs::Join(src, name));
                    // With no version entry, the next comparison finds the file missing. Dropping
                    // it from staged keeps the two lists in step.
                    local.cfgs.erase(name);
                    local.staged.erase(name);
                }
                if (outcome->refused.empty()) {
                    // The folder is absent when nothing was staged; the move is then skipped,
                    // which is not an error.
                    if (fs::IsDirectory(src) && !fs::IsLink(src))
                        outcome->moved = MoveTree(root, srcRelative, destRelative, outcome->errors);
                    // After a failed move the staged list is kept. The next run fetches again
                    // those listed files that are no longer in the staging folder and uses the
                    // others as they are.
                    if (outcome->errors.empty()) {
                        // Removes all of Temp, including what was staged under other app versions.
                        fs::RemoveAll(temp);
                        local.staged.clear();
                    }
                }
            }
            // Written after the moves, so the manifest does not record an installation that was
            // cut off halfway. It is also written when nothing was installed, to remember the
            // staged files.
            const auto written =
                platform::WriteFileUnder(root, destRelative + "/" + VersionFile, local.ToJson());
            outcome->written = written.ok;
            if (!written.ok) outcome->errors.push_back(written.error);
        },
        [this, outcome] {
            _localInfo = outcome->local;
            _report.refused = static_cast<int>(outcome->refused.size());
            _report.moved = outcome->moved;
            for (const auto& e : outcome->errors)
                Log::Warning("update: " + e);
            if (!outcome->written) {
                Finish("cannot write the local manifest");
                return;
            }
            // With the manifest written and no archive refused, the errors left are those of
            // MoveTree. A refused archive gives no error text; it shows in the refused count and
            // the log.
            if (!outcome->errors.empty() && outcome->refused.empty()) {
                Finish("moving the delivered files failed");
                return;
            }
            Finish();
        });
}

// Common end for success, failure and skipping; _report.error and _report.skipped tell them apart.
// The running flag and the lock are released before func_finish is called, so that callback can
// start another run.
void UpdateVersion::Finish(std::string error) {
    _report.error = std::move(error);
    _report.finished = true;
    _running = false;
    _lock.reset();
    _http.reset();
    if (!_report.error.empty()) Log::Warning("update: " + _report.error);
    Log::Info("update: " + _report.Summary() + (_report.skipped ? " (skipped)" : ""));
    // In the browser the delivered files are kept only once copied to its storage.
    platform::storage::Written();
    ActionExtend::InvokeSafe(func_finish);
}

// Holds one job at a time: _job and _jobThen are single slots, so the next piece of work may start
// only from the follow-up of the last.
void UpdateVersion::RunOffThread(std::function<void()> work, std::function<void()> then) {
    _jobThen = std::move(then);
    if (platform::BackgroundResult<void>::kAvailable) {
        try {
            // The work is copied, not moved, so it is still whole for the fallback below if no
            // thread can be started. The async policy matters as well: a deferred job would never
            // report ready to PollJob.
            _job = std::async(std::launch::async, work);
            return;
        } catch (const std::system_error& e) {
            Log::Warning(std::string("update: no thread for the file work (") + e.what() + "); done at once");
        }
    }
    // Without threads (the browser build) the work is done here; what follows it still waits for the
    // next frame's poll, outside the request callback that got here.
    std::promise<void> done;
    try {
        work();
        done.set_value();
    } catch (...) {
        // Stored in the future, so PollJob treats a failure here like one from a worker thread.
        done.set_exception(std::current_exception());
    }
    _job = done.get_future();
}

void UpdateVersion::PollJob() {
    if (!_job.valid() || _job.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // Moved out before the call, because the follow-up may itself start a job and fill _jobThen
    // again.
    auto then = std::move(_jobThen);
    _jobThen = {};
    try {
        // Rethrows what the work threw, in which case the follow-up is dropped. It also leaves
        // _job invalid, so later polls return at once until a new job is set.
        _job.get();
    } catch (const std::exception& e) {
        // A file system or memory failure in the worker ends the update like any other failure.
        Finish(std::string("the update's file work failed: ") + e.what());
        return;
    }
    then();
}

}  // namespace quillo
