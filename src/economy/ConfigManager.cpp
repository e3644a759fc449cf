/*
 * Turns JSON text into typed row tables and constant fields, and keeps the tables with their
 * problem and notice lists in the current game context. Initialize drives the load: LoadInto asks
 * LoadTableJson for rows, which gets the text from LoadText and hands it to ParseTable, where
 * RowFields and ReadRowField map keys to members. Constants take a parallel path through
 * ParseConstJson and ParseConstText, which convert into staged values first and assign afterwards.
 * Row fields are read strictly, while integer constants also accept decimal text and rounded
 * fractions. Errors travel back as text, and LoadInto adds those of tables to the problem list.
 */
#include "economy/ConfigManager.h"
#include "platform/FloatChars.h"
#include "res/JsonKind.h"
#include "res/JsonRead.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using nlohmann::json;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Parses JSON text; on failure the error says where the text goes wrong.
LoadResult<json> ParseJson(std::string_view text) {
    auto parsed = ParseJsonText(text);
    if (!parsed.value) return LoadResult<json>::Failure(parsed.error);
    return LoadResult<json>::Success(std::move(*parsed.value));
}

// Both 32-bit limits are exact as doubles, so 2147483647.0 passes and 2147483648.0 fails. Callers
// test before casting, because converting an out-of-range double to an integer is undefined
// behaviour.
bool FitsInt32(double value) {
    return value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
           value <= static_cast<double>(std::numeric_limits<std::int32_t>::max());
}

// A whole JSON number that fits in 32 bits (3 and 3.0 do; 3.5 and 2^40 do not).
std::optional<std::int32_t> StrictInt(const json& value) {
    if (value.is_number_integer()) {
        // The JSON library stores parsed non-negative integers as unsigned, so 3000000000 arrives
        // here. Read as signed 64-bit, a value above 2^63 would turn negative and the upper check
        // would miss it.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            return static_cast<std::int32_t>(u);
        }
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(i);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // floor(3.5) is 3, which differs, so fractions are refused; 1e10 is whole but fails the
        // range test.
        if (std::floor(d) != d || !FitsInt32(d)) return std::nullopt;
        return static_cast<std::int32_t>(d);
    }
    return std::nullopt;
}

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal integer with an optional sign and surrounding blanks ("2", " -7 ", "+3").
std::optional<std::int32_t> ParseDecimalInt(std::string_view text) {
    text = Trim(text);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t out = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "2.5" stops at the point and "7x" at the x, so both are
    // refused. A number beyond 32 bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

// Same steps as ParseDecimalInt, but parsed as a double so that the range can be checked before
// narrowing: 1e39 fits a double but not a float.
std::optional<float> ParseDecimalFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double out = 0;
    const auto [end, ec] = fchars::FromChars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (std::fabs(out) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(out);
}

// Nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value) {
    // For -2.5 the floor is -3 and diff is 0.5; fmod(-3, 2) is -1, so r is odd and moves up to -2.
    // For 2.5 the floor 2 is already even and stays. Testing against zero rather than one covers
    // negative odd values.
    double r = std::floor(value);
    const double diff = value - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

// --- constant values ---------------------------------------------------------------------------------

std::optional<std::string> ToConstInt(const json& value, std::int32_t& out) {
    if (value.is_number_integer()) {
        if (auto i = StrictInt(value)) {
            out = *i;
            return std::nullopt;
        }
        return "integer out of the 32-bit range";
    }
    if (value.is_number_float()) {
        // Rounding comes before the range check, so 2147483647.4 becomes 2147483647 and passes,
        // while 2147483647.5 ties to the even 2147483648 and is refused.
        const double rounded = RoundHalfEven(value.get<double>());
        if (!FitsInt32(rounded)) return "integer out of the 32-bit range";
        out = static_cast<std::int32_t>(rounded);
        return std::nullopt;
    }
    if (value.is_string()) {
        // Text goes through the integer parser alone, so the text "2.5" is an error although the
        // number 2.5 becomes 2.
        if (auto i = ParseDecimalInt(value.get_ref<const std::string&>())) {
            out = *i;
            return std::nullopt;
        }
        return "expected an integer, got the text " + Quoted(value.get_ref<const std::string&>());
    }
    return std::string("expected an integer, got ") + DescribeJsonKind(value);
}

// Like the other converters here, returns an empty optional on success and the reason on failure,
// in which case out is untouched. Integers are accepted as well, read as doubles.
std::optional<std::string> ToConstFloat(const json& value, float& out) {
    if (value.is_number()) {
        const double d = value.get<double>();
        if (std::fabs(d) > std::numeric_limits<float>::max()) return "number out of the float range";
        out = static_cast<float>(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        if (auto f = ParseDecimalFloat(value.get_ref<const std::string&>())) {
            out = *f;
            return std::nullopt;
        }
        return "expected a number, got the text " + Quoted(value.get_ref<const std::string&>());
    }
    return std::string("expected a number, got ") + DescribeJsonKind(value);
}

// Elements go through StrictInt, so [1, 2.5] and [1, "2"] are errors even though a lone integer
// constant would convert both values. The list is built aside and moved into out at the end, so a
// bad element leaves out as it was.
std::optional<std::string> ToIntList(const json& value, IntList& out) {
    if (!value.is_array())
        return std::string("expected an array of integers, got ") + DescribeJsonKind(value);
    IntList list;
    list.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        auto item = StrictInt(value[i]);
        if (!item)
            return "element " + std::to_string(i) + ": expected an integer, got " +
                   DescribeJsonKind(value[i]);
        list.push_back(*item);
    }
    out = std::move(list);
    return std::nullopt;
}

// convert fills one value and returns an error text or an empty optional, as ToIntList does. JSON
// keys are text, so each is parsed as an integer; "+3" and "3" give the same id, and since the
// JSON library walks an object's keys in sorted order, the value under "3" is the one kept.
template <class V, class Convert>
std::optional<std::string> ToIntKeyedMap(const json& value, std::map<std::int32_t, V>& out, Convert convert) {
    if (!value.is_object())
        return std::string("expected an object keyed by integers, got ") + DescribeJsonKind(value);
    std::map<std::int32_t, V> map;
    for (const auto& [key, item] : value.items()) {
        auto id = ParseDecimalInt(key);
        if (!id) return "key " + Quoted(key) + " is not a decimal integer";
        V converted{};
        if (auto error = convert(item, converted)) return "key " + Quoted(key) + ": " + *error;
        map[*id] = std::move(converted);
    }
    out = std::move(map);
    return std::nullopt;
}

// Converts value for the field's type into a staged copy; nothing is assigned on failure.
using StagedValue = std::variant<std::int32_t, float, bool, IntList, IntMap, IntListMap>;

// std::visit instantiates the lambda once per pointer type, and if constexpr keeps just the branch
// whose converter matches T. The target pointer serves only for its type here: the field itself is
// neither read nor written before Assign. On failure staged is left alone.
std::optional<std::string> Convert(const ConstField& field, const json& value, StagedValue& staged) {
    return std::visit(
        [&](auto* target) -> std::optional<std::string> {
            using T = std::remove_pointer_t<decltype(target)>;
            T converted{};
            std::optional<std::string> error;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                error = ToConstInt(value, converted);
            } else if constexpr (std::is_same_v<T, float>) {
                error = ToConstFloat(value, converted);
            } else if constexpr (std::is_same_v<T, bool>) {
                if (value.is_boolean())
                    converted = value.get<bool>();
                else
                    error = std::string("expected true or false, got ") + DescribeJsonKind(value);
            } else if constexpr (std::is_same_v<T, IntList>) {
                error = ToIntList(value, converted);
            } else if constexpr (std::is_same_v<T, IntMap>) {
                // Map values are strict too: {"1": 2.5} fails instead of rounding to 2.
                error = ToIntKeyedMap(value, converted, [](const json& item, std::int32_t& out) {
                    auto i = StrictInt(item);
                    if (!i)
                        return std::optional<std::string>(std::string("expected an integer, got ") +
                                                          DescribeJsonKind(item));
                    out = *i;
                    return std::optional<std::string>();
                });
            } else {
                // IntListMap is the one type left. A new alternative in ConstField::target would
                // also land here, so it needs its own branch above and a place in StagedValue.
                error = ToIntKeyedMap(value, converted, ToIntList);
            }
            if (!error) staged = std::move(converted);
            return error;
        },
        field.target);
}

// staged must come from a successful Convert for the same field, since std::get<T> throws
// std::bad_variant_access when the variant holds another type. A fresh StagedValue holds the
// integer 0, so passing an unfilled one for an integer field would not throw but write 0.
void Assign(const ConstField& field, StagedValue&& staged) {
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            *target = std::move(std::get<T>(staged));
        },
        field.target);
}

// --- row tables ---------------------------------------------------------------------------------------

template <class T>
struct RowField {
    // The JSON key, matched case-sensitively. ParseTable also uses these names to recognise
    // unknown keys.
    const char* name;
    // A pointer to member names a place in the type, not in one object, so a single shared list
    // serves all rows of a table.
    std::variant<std::int32_t T::*, std::string T::*, bool T::*, IntList T::*> member;
};

// Has no general definition: each row type supplies a specialization, which must be declared
// before ParseTable is instantiated for it. The order of the list decides which bad field of a row
// is reported first.
template <class T>
const std::vector<RowField<T>>& RowFields();

// Built on the first call and shared afterwards. A member left out of such a list would keep its
// default, and its key would be noted as unknown.
template <>
const std::vector<RowField<cfgLevelData>>& RowFields() {
    static const std::vector<RowField<cfgLevelData>> fields{
        {"Id", &cfgLevelData::Id},
        {"Pools", &cfgLevelData::Pools},
        {"LevelShape", &cfgLevelData::LevelShape},
        {"DecorativeModel", &cfgLevelData::DecorativeModel},
        {"RailNum", &cfgLevelData::RailNum},
        {"StarRating", &cfgLevelData::StarRating},
    };
    return fields;
}

template <>
const std::vector<RowField<cfgLevelFixed>>& RowFields() {
    static const std::vector<RowField<cfgLevelFixed>> fields{
        {"LevelNum", &cfgLevelFixed::LevelNum},
        {"LevelId", &cfgLevelFixed::LevelId},
        {"LevelChapterId", &cfgLevelFixed::LevelChapterId},
        {"UnlockStars", &cfgLevelFixed::UnlockStars},
        {"ResourcesId", &cfgLevelFixed::ResourcesId},
    };
    return fields;
}

template <>
const std::vector<RowField<cfgLevelLoopStage>>& RowFields() {
    static const std::vector<RowField<cfgLevelLoopStage>> fields{
        {"Id", &cfgLevelLoopStage::Id},
        {"LoopOrder", &cfgLevelLoopStage::LoopOrder},
        {"PoolIds", &cfgLevelLoopStage::PoolIds},
        {"StartLevel", &cfgLevelLoopStage::StartLevel},
        {"UnlockStars", &cfgLevelLoopStage::UnlockStars},
    };
    return fields;
}

template <>
const std::vector<RowField<cfgLevelReward>>& RowFields() {
    static const std::vector<RowField<cfgLevelReward>> fields{
        {"Id", &cfgLevelReward::Id},
        {"LevelId", &cfgLevelReward::LevelId},
        {"GoldReward", &cfgLevelReward::GoldReward},
        {"PropReward", &cfgLevelReward::PropReward},
    };
    return fields;
}

template <>
const std::vector<RowField<cfgTrainShow>>& RowFields() {
    static const std::vector<RowField<cfgTrainShow>> fields{
        {"Id", &cfgTrainShow::Id},
        {"BackgroundImage", &cfgTrainShow::BackgroundImage},
        {"FarmImage", &cfgTrainShow::FarmImage},
        {"TrainEngineImage", &cfgTrainShow::TrainEngineImage},
        {"TrainCarImage", &cfgTrainShow::TrainCarImage},
        {"MapScene", &cfgTrainShow::MapScene},
    };
    return fields;
}

template <>
const std::vector<RowField<cfgGuildShow>>& RowFields() {
    static const std::vector<RowField<cfgGuildShow>> fields{
        {"LevelNum", &cfgGuildShow::LevelNum}, {"GetGuideStatus", &cfgGuildShow::GetGuideStatus},
        {"PropTap", &cfgGuildShow::PropTap},   {"PropType", &cfgGuildShow::PropType},
        {"MapSlide", &cfgGuildShow::MapSlide}, {"MapTap", &cfgGuildShow::MapTap},
    };
    return fields;
}

template <>
const std::vector<RowField<cfgLevelChest>>& RowFields() {
    // The keys must match the file letter for letter: "IsUnLockAtlas" has a capital L, and another
    // spelling would leave the default value and add a notice.
    static const std::vector<RowField<cfgLevelChest>> fields{
        {"Index", &cfgLevelChest::Index},
        {"LevelId", &cfgLevelChest::LevelId},
        {"Rewards", &cfgLevelChest::Rewards},
        {"IsUnLockAtlas", &cfgLevelChest::IsUnLockAtlas},
    };
    return fields;
}

// Stores one JSON value in the member that field points to, with the member's type choosing the
// check. Returns the reason on failure, without row or key, which ParseTable puts in front.
template <class T>
std::optional<std::string> ReadRowField(const RowField<T>& field, const json& value, T& row) {
    return std::visit(
        [&](auto member) -> std::optional<std::string> {
            using M = std::remove_reference_t<decltype(row.*member)>;
            if constexpr (std::is_same_v<M, std::int32_t>) {
                // Unlike ToConstInt, this neither rounds nor parses text: 3.0 is accepted, while
                // 2.5 and "3" are errors.
                auto i = StrictInt(value);
                if (!i) {
                    // For 3.5 or 2^40 the JSON kind would not explain the refusal, so numbers get
                    // their own message.
                    if (value.is_number()) return "expected a whole number in the 32-bit range";
                    return std::string("expected an integer, got ") + DescribeJsonKind(value);
                }
                row.*member = *i;
            } else if constexpr (std::is_same_v<M, std::string>) {
                if (!value.is_string())
                    return std::string("expected a string, got ") + DescribeJsonKind(value);
                row.*member = value.get<std::string>();
            } else if constexpr (std::is_same_v<M, bool>) {
                if (!value.is_boolean())
                    return std::string("expected true or false, got ") + DescribeJsonKind(value);
                row.*member = value.get<bool>();
            } else {
                return ToIntList(value, row.*member);
            }
            return std::nullopt;
        },
        field.member);
}

}  // namespace

// --- ConfigManager ------------------------------------------------------------------------------------

ConfigManager& ConfigManager::Instance() {
    // The object belongs to the current context, so switching contexts also switches tables, lists
    // and text source.
    return GameContext::Current().Get<ConfigManager>();
}

// The row type and this accessor share a name. The return type is looked up in the namespace and
// finds the type; inside the class the function hides it, hence the quillo:: in the header. The
// returned reference outlives a reload, but pointers and iterators to its rows do not survive
// Initialize or Clear.
std::vector<cfgLevelData>& ConfigManager::cfgLevelData() {
    return Instance()._levelData;
}
std::vector<cfgLevelFixed>& ConfigManager::cfgLevelFixed() {
    return Instance()._levelFixed;
}
std::vector<cfgLevelLoopStage>& ConfigManager::cfgLevelLoopStage() {
    return Instance()._loopStage;
}
std::vector<cfgLevelReward>& ConfigManager::cfgLevelReward() {
    return Instance()._levelReward;
}
std::vector<cfgTrainShow>& ConfigManager::cfgTrainShow() {
    return Instance()._trainShow;
}
std::vector<cfgGuildShow>& ConfigManager::cfgGuildShow() {
    return Instance()._guildShow;
}
std::vector<cfgLevelChest>& ConfigManager::cfgLevelChest() {
    return Instance()._levelChest;
}
const std::vector<std::string>& ConfigManager::Problems() {
    return Instance()._problems;
}
const std::vector<std::string>& ConfigManager::Notices() {
    return Instance()._notices;
}

// Takes effect at the next LoadText; tables already loaded stay as they are. Initialize and Clear
// keep the source.
void ConfigManager::SetTextSource(TextSource source) {
    Instance()._source = std::move(source);
}

std::optional<std::string> ConfigManager::LoadText(std::string_view path) {
    auto& self = Instance();
    // An empty std::function tests false, which is how an empty source falls back to the built-in
    // resources.
    if (self._source) return self._source(path);
    return GameContext::Current().Runtime().resources().LoadBuiltinText(path);
}

// Empties the row tables only: constants, problems, notices and the text source keep their state.
void ConfigManager::Clear() {
    auto& self = Instance();
    self._levelData.clear();
    self._levelFixed.clear();
    self._loopStage.clear();
    self._levelReward.clear();
    self._trainShow.clear();
    self._guildShow.clear();
    self._levelChest.clear();
}

bool ConfigManager::Initialize() {
    Clear();
    auto& self = Instance();
    // Both lists are emptied before the first load because loading appends to them; clearing later
    // would lose reports from this run.
    self._problems.clear();
    self._notices.clear();
    bool ok = true;
    // The &= operator evaluates its right side even when ok is already false, so one failed file
    // does not stop the rest from loading. With && the later files would be skipped.
    ok &= ads_const::Deserialize();
    ok &= base_const::Deserialize();
    ok &= LoadInto(self._levelChest);
    ok &= LoadInto(self._levelData);
    ok &= LoadInto(self._loopStage);
    ok &= LoadInto(self._levelFixed);
    ok &= LoadInto(self._levelReward);
    ok &= LoadInto(self._trainShow);
    ok &= LoadInto(self._guildShow);
    ok &= level_const::Deserialize();
    return ok;
}

// Replaces the table only when the whole file parsed, so after the Clear in Initialize a failed
// table stays empty. This is the step that records the error for Problems(); LoadTableJson merely
// logs and returns it.
template <class T>
bool ConfigManager::LoadInto(std::vector<T>& table) {
    auto rows = LoadTableJson<T>(T::kResourcePath);
    if (!rows) {
        ReportProblem(rows.error());
        return false;
    }
    table = std::move(rows.value());
    return true;
}

template <class T>
LoadResult<std::vector<T>> ConfigManager::LoadTableJson(std::string_view file) {
    auto text = LoadText(file);
    if (!text) {
        platform::Log::Warning("load text error file:" + std::string(file));
        return LoadResult<std::vector<T>>::Failure(std::string(file) + ": file is missing");
    }
    // Notices go straight to the shared list, so those gathered before a bad row remain even
    // though the table is refused.
    auto rows = ParseTable<T>(*text, file, &Instance()._notices);
    if (!rows) platform::Log::Error(rows.error());
    return rows;
}

// Works all or nothing: the first bad row ends the parse and the rows read so far are dropped. An
// empty array succeeds with an empty table.
template <class T>
LoadResult<std::vector<T>> ConfigManager::ParseTable(std::string_view text, std::string_view file,
                                                     std::vector<std::string>* notices) {
    using Result = LoadResult<std::vector<T>>;
    const std::string where(file);
    auto parsed = ParseJson(text);
    if (!parsed) return Result::Failure(where + ": " + parsed.error());
    const json& root = parsed.value();
    if (!root.is_array())
        return Result::Failure(where + ": expected an array of rows, got " + DescribeJsonKind(root));

    const auto& fields = RowFields<T>();
    // read returns no value, so a bad row is carried out of it through this variable. Calling
    // return fail(...) both records the error and leaves the lambda.
    std::optional<Result> failure;
    std::vector<T> rows;
    const auto fail = [&](std::string error) { failure.emplace(Result::Failure(std::move(error))); };
    const auto read = [&] {
        rows.reserve(root.size());
        for (size_t i = 0; i < root.size(); ++i) {
            const json& element = root[i];
            // Rows are counted from zero, so "row 2" in a message is the third element of the
            // array.
            const std::string rowName = where + ": row " + std::to_string(i);
            if (!element.is_object())
                return fail(rowName + ": expected an object, got " + DescribeJsonKind(element));
            // Value-initialised afresh for each element, so a key missing here cannot inherit the
            // previous row's value.
            T row{};
            for (const auto& field : fields) {
                auto it = element.find(field.name);
                if (it == element.end()) continue;  // a missing key keeps the default
                if (auto error = ReadRowField(field, *it, row))
                    return fail(rowName + ": key " + Quoted(field.name) + ": " + *error);
            }
            // Runs after the fields were read, so a row with a bad field adds no notices of its
            // own.
            if (notices) {
                for (const auto& [key, value] : element.items()) {
                    bool known = false;
                    for (const auto& field : fields)
                        known |= key == field.name;
                    if (!known) notices->push_back(rowName + ": unknown key " + Quoted(key) + " is ignored");
                }
            }
            rows.push_back(std::move(row));
        }
    };
    // The accesses to the parsed tree run inside CatchJsonErrors, and its message, like the
    // others, gets the file name in front.
    if (auto error = CatchJsonErrors(read)) return Result::Failure(where + ": " + *error);
    if (failure) return std::move(*failure);
    return Result::Success(std::move(rows));
}

// Logs and returns the error but does not add it to Problems(); the caller has to pass it to
// ReportProblem for that.
std::optional<std::string> ConfigManager::ParseConstJson(const std::vector<ConstField>& fields,
                                                         std::string_view file) {
    auto text = LoadText(file);
    if (!text) {
        platform::Log::Warning("load text error file:" + std::string(file));
        return std::string(file) + ": file is missing";
    }
    auto error = ParseConstText(fields, *text, file, &Instance()._notices);
    if (error) platform::Log::Error(*error);
    return error;
}

void ConfigManager::ReportProblem(std::string problem) {
    Instance()._problems.push_back(std::move(problem));
}

// Works in two passes: each known key is converted into staged, and the fields are written only
// once all of them fit. With one good key followed by a bad one, neither field changes.
std::optional<std::string> ConfigManager::ParseConstText(const std::vector<ConstField>& fields,
                                                         std::string_view text, std::string_view file,
                                                         std::vector<std::string>* notices) {
    const std::string where(file);
    auto parsed = ParseJson(text);
    if (!parsed) return where + ": " + parsed.error();
    const json& root = parsed.value();
    if (!root.is_object()) return where + ": expected an object of constants, got " + DescribeJsonKind(root);

    // The pointers refer to elements of fields, which is neither copied nor changed during the
    // call, so they stay valid until the assignments.
    std::vector<std::pair<const ConstField*, StagedValue>> staged;
    std::optional<std::string> failure;
    const auto read = [&] {
        for (const auto& [key, value] : root.items()) {
            const ConstField* field = nullptr;
            for (const auto& candidate : fields) {
                // The loop runs on after a match, so if two fields had the same name the later one
                // would be filled.
                if (candidate.name == key) field = &candidate;
            }
            if (!field) {
                if (notices) notices->push_back(where + ": unknown key " + Quoted(key) + " is ignored");
                // The value of an unknown key is not converted, so its type cannot make the file
                // fail.
                continue;
            }
            StagedValue value_staged;
            if (auto error = Convert(*field, value, value_staged)) {
                failure = where + ": key " + Quoted(key) + ": " + *error;
                return;
            }
            staged.emplace_back(field, std::move(value_staged));
        }
    };
    if (auto error = CatchJsonErrors(read)) return where + ": " + *error;
    if (failure) return failure;
    // Reached only when no conversion failed, so each staged value holds the type its field
    // expects, as Assign requires.
    for (auto& [field, value] : staged)
        Assign(*field, std::move(value));
    return std::nullopt;
}

// The value is JSON text, so a string needs its own quotes: for an integer field, 7 and "7" both
// give 7, and 2.5 gives 2, but a bare word fails to parse. Errors carry no file or key, since
// there is just one value.
std::optional<std::string> ConfigManager::ReflectionSetValue(const ConstField& field,
                                                             std::string_view valueJson) {
    auto parsed = ParseJson(valueJson);
    if (!parsed) return parsed.error();
    StagedValue staged;
    std::optional<std::string> failure;
    if (auto error = CatchJsonErrors([&] { failure = Convert(field, parsed.value(), staged); })) return error;
    if (failure) return failure;
    Assign(field, std::move(staged));
    return std::nullopt;
}

// These templates are defined in a source file, while TableLoader in the header calls
// LoadTableJson from other files, so each row type is instantiated explicitly here. A new row type
// needs a line below as well as a RowFields specialization, or its users fail to link.
#define QUILLO_TABLE(T)                                                                                  \
    template LoadResult<std::vector<T>> ConfigManager::LoadTableJson<T>(std::string_view);               \
    template LoadResult<std::vector<T>> ConfigManager::ParseTable<T>(std::string_view, std::string_view, \
                                                                     std::vector<std::string>*);
QUILLO_TABLE(quillo::cfgLevelData)
QUILLO_TABLE(quillo::cfgLevelFixed)
QUILLO_TABLE(quillo::cfgLevelLoopStage)
QUILLO_TABLE(quillo::cfgLevelReward)
QUILLO_TABLE(quillo::cfgTrainShow)
QUILLO_TABLE(quillo::cfgGuildShow)
QUILLO_TABLE(quillo::cfgLevelChest)
#undef QUILLO_TABLE

}  // namespace quillo
