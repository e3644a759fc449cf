#pragma once
// The remote side of the data library: a per-record queue of changed values for a game server, and
// the dispatcher that would post them. Values are queued only while the dispatcher is logged in;
// nothing in the game logs in, so every hand-over is dropped and no request is ever made.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "datacenter/ValueCodec.h"

namespace quillo {

// The unit of a remote dispatch.
struct DataInfo {
    int32_t code = 0;
    std::map<std::string, std::string> data;  // key -> the value's stored text
};

class IDispatchServlet {
public:
    virtual ~IDispatchServlet() = default;
    virtual bool Logined() const = 0;
    // Posts one dispatch of a record; cbFinish(true) once the server took it.
    virtual void Post(std::string_view dbName, const DataInfo& info,
                      std::function<void(bool ok)> cbFinish) = 0;
};

class ServerPlant {
public:
    // Seconds a logged-in plant would gather changes before posting them.
    static constexpr float DataSendIntervalTime = 0.2f;

    ServerPlant(IDispatchServlet& dispatch, std::string dbName)
        : _dispatch(&dispatch), _dbName(std::move(dbName)) {}
    virtual ~ServerPlant() = default;
    ServerPlant(const ServerPlant&) = delete;
    ServerPlant& operator=(const ServerPlant&) = delete;

    // Keeps (key, value) for the next post while logged in; drops it otherwise.
    virtual void AddDataCache(std::string_view key, ValueRef value);
    // Posts what was kept, if anything.
    virtual void Send();

    const std::string& dbName() const { return _dbName; }
    size_t CachedCount() const { return _cache.size(); }

protected:
    IDispatchServlet* _dispatch;
    std::string _dbName;
    std::map<std::string, std::string> _cache;
};

}  // namespace quillo
