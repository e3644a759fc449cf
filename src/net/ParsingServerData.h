#pragma once
// Server replies: a JSON object {"Code": int, "Msg": text, "Data": …} read into a root record, and the
// bridge that announces a parsed reply on the named event bus under the request's key. A data type T
// is read with nlohmann's from_json for T.

#include <any>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "events/EventMgr.h"
#include "net/ResultInfo.h"

namespace quillo {

struct ServerDataRootBase {
    int Code = 0;
    std::string Msg;
    std::any Tag;  // from the request, not from the reply
};

template <class T>
struct ServerDataRoot : ServerDataRootBase {
    std::optional<T> Data;
};

template <class T>
struct ServerDataListRoot : ServerDataRootBase {
    std::vector<T> Data;
};

// A reply body that is not the expected JSON.
class ServerDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ParsingServerData {
public:
    // The text shown for a failed request (with a full-width exclamation mark).
    static constexpr const char* kNetworkFailText = "Please check the network\xEF\xBC\x81";

    static std::optional<ServerDataRootBase> ParsingData(const ResultInfo& info) {
        return Parse<ServerDataRootBase>(info, [](const nlohmann::json&, ServerDataRootBase&) {});
    }
    template <class T>
    static std::optional<ServerDataRoot<T>> ParsingData(const ResultInfo& info) {
        return Parse<ServerDataRoot<T>>(info, [](const nlohmann::json& json, ServerDataRoot<T>& root) {
            if (auto it = json.find("Data"); it != json.end() && !it->is_null())
                root.Data = it->template get<T>();
        });
    }
    template <class T>
    static std::optional<ServerDataListRoot<T>> ParsingListData(const ResultInfo& info) {
        return Parse<ServerDataListRoot<T>>(
            info, [](const nlohmann::json& json, ServerDataListRoot<T>& root) {
                if (auto it = json.find("Data"); it != json.end() && !it->is_null())
                    root.Data = it->template get<std::vector<T>>();
            });
    }

private:
    template <class Root, class ReadData>
    static std::optional<Root> Parse(const ResultInfo& info, ReadData readData) {
        if (info.State == RequestState::Aborted) return std::nullopt;
        Root root;
        if (info.State == RequestState::Fail) {
            root.Code = -1;
            root.Msg = kNetworkFailText;
        } else {
            try {
                const nlohmann::json json = nlohmann::json::parse(info.Text());
                if (!json.is_object()) throw ServerDataError("server reply is not a JSON object");
                root.Code = json.value("Code", 0);
                root.Msg = json.value("Msg", std::string{});
                readData(json, root);
            } catch (const nlohmann::json::exception& e) {
                throw ServerDataError(std::string("server reply does not read: ") + e.what());
            }
        }
        root.Tag = info.Tag;
        return root;
    }
};

// Parses a reply and emits the named event info.Key with the root (or an empty value for an aborted
// request) as its one argument; returns the root.
class SendServerDataByEvent {
public:
    static std::optional<ServerDataRootBase> SendInfo(const ResultInfo& info) {
        return Emit(info, ParsingServerData::ParsingData(info));
    }
    template <class T>
    static std::optional<ServerDataRoot<T>> SendInfo(const ResultInfo& info) {
        return Emit(info, ParsingServerData::ParsingData<T>(info));
    }
    template <class T>
    static std::optional<ServerDataListRoot<T>> SendListInfo(const ResultInfo& info) {
        return Emit(info, ParsingServerData::ParsingListData<T>(info));
    }

private:
    template <class Root>
    static std::optional<Root> Emit(const ResultInfo& info, std::optional<Root> root) {
        if (root)
            EventMgr::Emit(info.Key, {EventValue(*root)});
        else
            EventMgr::Emit(info.Key, {EventValue()});
        return root;
    }
};

}  // namespace quillo
