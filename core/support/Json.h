#pragma once

#include "core/support/Date.h"
#include "core/support/Secret.h"
#include "core/support/ShownError.h"
#include "core/support/Uuid.h"

#include <nlohmann/json_fwd.hpp>

#include <variant>

/// The JSON of every vault file: dates as ISO 8601, bytes as Base64, ids in upper case.
namespace wrenly::json {

/// `what()` is a sentence for the user. It may name a field, but never quotes the data, which may be secret.
class Error : public ShownError {
    using ShownError::ShownError;
};

/// The fields of one object. Each accessor throws `Error` when its field is missing or of another type.
class Reader {
public:
    /// Safe for any bytes. Fields may hold objects in turn; arrays and deeper objects are checked but not kept.
    static Reader parse(ByteView bytes);
    static std::vector<Reader> parseArray(ByteView bytes);

    /// Null counts as absent.
    bool has(std::string_view key) const;

    const std::string& text(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    bool boolean(std::string_view key) const;
    Date date(std::string_view key) const;
    Uuid uuid(std::string_view key) const;
    std::optional<Uuid> optionalUuid(std::string_view key) const;
    Bytes bytes(std::string_view key) const;
    SecretBytes secret(std::string_view key) const;
    const Reader& object(std::string_view key) const;

private:
    struct Field;
    class Builder;

    const Field* find(std::string_view key) const;
    template <typename T>
    const T& get(std::string_view key) const;

    std::vector<Field> fields_;
};

struct Reader::Field {
    /// A value that no accessor accepts.
    struct Unusable {};
    using Value = std::variant<std::nullptr_t, Unusable, bool, std::int64_t, std::string, Reader>;

    std::string key;
    Value value;
};

/// Builds one object, whose keys come out sorted. What is not UTF-8 in a text becomes U+FFFD.
class Writer {
public:
    Writer();
    ~Writer();

    Writer& text(std::string_view key, std::string_view value);
    Writer& integer(std::string_view key, std::int64_t value);
    Writer& boolean(std::string_view key, bool value);
    Writer& date(std::string_view key, Date value);

    /// None leaves the key out.
    Writer& uuid(std::string_view key, const std::optional<Uuid>& value);
    Writer& bytes(std::string_view key, ByteView value);
    Writer& object(std::string_view key, const Writer& value);

    std::string pretty() const;
    std::string compact() const;

private:
    std::unique_ptr<nlohmann::json> object_;
};

} // namespace wrenly::json
