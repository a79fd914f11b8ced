/*
 * Turns JSON into typed fields and back. For reading, nlohmann's parser sends events to `Builder`,
 * which tracks the nesting in `depth_` and fills `Reader`s; an accessor then finds its field
 * through `get()` and, for dates, ids and bytes, decodes the text. Malformed input and missing or
 * mistyped fields end in an `Error`. For writing, `Writer` collects values in one JSON object and
 * dumps it on request.
 */
#include "core/support/Json.h"

#include <nlohmann/json.hpp>

namespace wrenly::json {
namespace {

[[noreturn]] void failField(std::string_view key, std::string_view problem) {
    throw Error("The data couldn't be read because its “" + std::string(key) + "” is " + std::string(problem) + ".");
}

template <typename T>
T valid(std::optional<T> value, std::string_view key) {
    if (!value)
        failField(key, "not valid");
    // `*value` alone would be copied. The move hands on the decoded buffer itself, so that
    // `secret()` wipes that one.
    return std::move(*value);
}

} // namespace

/// Takes the parser's events and keeps only what a `Reader` can be asked for. No document is built, so nothing
/// recurses, however deep the input is.
class Reader::Builder final : public nlohmann::json::json_sax_t {
public:
    enum Shape { oneObject, arrayOfObjects };

    static std::vector<Reader> records(ByteView bytes, Shape shape) {
        Builder builder(shape);
        // Also fails for empty input, for text after the value, and when a handler answers false.
        if (!nlohmann::json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &builder))
            throw Error("The data couldn't be read because it isn't in the expected format.");
        return std::move(builder.records_);
    }

    bool null() override { return store(nullptr); }
    bool boolean(bool value) override { return store(value); }
    bool number_integer(std::int64_t value) override { return store(value); }
    bool number_unsigned(std::uint64_t value) override {
        // Integers without a minus sign arrive here. 9223372036854775807 is kept, but one more
        // exceeds the signed type, so that field is present yet fails `integer()`.
        return std::in_range<std::int64_t>(value) ? store(static_cast<std::int64_t>(value)) : store(Field::Unusable());
    }
    bool number_float(double, const std::string&) override { return store(Field::Unusable()); }
    bool string(std::string& value) override { return store(value); }
    bool binary(binary_t&) override { return false; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

    bool key(std::string& name) override {
        // A repeated name adds another field. `find()` stops at the first, even when that one is
        // null.
        if (Reader* object = openObject())
            object->fields_.emplace_back().key = name;
        return true;
    }

    bool start_object(std::size_t) override {
        if (depth_ < 0)
            return false;
        if (depth_ == 0)
            records_.emplace_back().fields_.reserve(usualFieldCount);
        else if (depth_ == 1)
            store(Reader());
        else
            store(Field::Unusable());
        // Raised after storing, since `store()` needs the depth of the enclosing object. In
        // {"a":{"b":1}}, `a` gets an empty `Reader` at depth 1, which `b` then finds at depth 2.
        ++depth_;
        return true;
    }

    bool start_array(std::size_t) override {
        // Depth -1 awaits the outer array of `parseArray()`. An array at depth 0 makes `store()`
        // answer false, which ends the parse; one inside a record makes its field unusable.
        const bool isExpected = depth_ < 0 || store(Field::Unusable());
        ++depth_;
        return isExpected;
    }

    bool end_object() override { return leave(); }
    bool end_array() override { return leave(); }

private:
    static constexpr std::size_t usualFieldCount = 8;

    explicit Builder(Shape shape) : depth_(shape == arrayOfObjects ? -1 : 0) {}

    /// The object whose fields are arriving, unless it is one that is not kept.
    Reader* openObject() {
        if (depth_ == 1)
            return &records_.back();
        // At depth 2 the last field holds a `Reader` if an object was opened, but `Unusable` if an
        // array was, whose elements are therefore dropped.
        return depth_ == 2 ? std::get_if<Reader>(&records_.back().fields_.back().value) : nullptr;
    }

    /// False for a value outside any record.
    template <typename T>
    bool store(T&& value) {
        if (Reader* object = openObject())
            object->fields_.back().value.emplace<std::decay_t<T>>(std::forward<T>(value));
        return depth_ > 0;
    }

    bool leave() {
        --depth_;
        return true;
    }

    std::vector<Reader> records_;
    std::ptrdiff_t depth_; ///< 0 where a record may begin, 1 among its fields.
};

Reader Reader::parse(ByteView bytes) {
    return std::move(Builder::records(bytes, Builder::oneObject).front());
}

std::vector<Reader> Reader::parseArray(ByteView bytes) {
    return Builder::records(bytes, Builder::arrayOfObjects);
}

const Reader::Field* Reader::find(std::string_view key) const {
    for (const Field& field : fields_) {
        if (field.key == key)
            return std::holds_alternative<std::nullptr_t>(field.value) ? nullptr : &field;
    }
    return nullptr;
}

template <typename T>
const T& Reader::get(std::string_view key) const {
    const Field* field = find(key);
    if (!field)
        failField(key, "missing");
    // Nothing is converted: a `bool` is no integer. The reference returned points into this
    // `Reader` and lasts no longer than it.
    const T* value = std::get_if<T>(&field->value);
    if (!value)
        failField(key, "not valid");
    return *value;
}

bool Reader::has(std::string_view key) const {
    return find(key) != nullptr;
}

const std::string& Reader::text(std::string_view key) const {
    return get<std::string>(key);
}

std::int64_t Reader::integer(std::string_view key) const {
    return get<std::int64_t>(key);
}

bool Reader::boolean(std::string_view key) const {
    return get<bool>(key);
}

Date Reader::date(std::string_view key) const {
    return valid(fromIso8601(text(key)), key);
}

Uuid Reader::uuid(std::string_view key) const {
    return valid(Uuid::parse(text(key)), key);
}

std::optional<Uuid> Reader::optionalUuid(std::string_view key) const {
    // Text that is present but no id still throws.
    return has(key) ? std::optional(uuid(key)) : std::nullopt;
}

Bytes Reader::bytes(std::string_view key) const {
    return valid(fromBase64(text(key)), key);
}

SecretBytes Reader::secret(std::string_view key) const {
    Bytes exposed = bytes(key);
    SecretBytes kept = toSecret(exposed);
    // Ordinary memory is not wiped when it is freed, so this has to follow the copy and precede
    // the return.
    wipe(exposed.data(), exposed.size());
    return kept;
}

const Reader& Reader::object(std::string_view key) const {
    return get<Reader>(key);
}

Writer::Writer() : object_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

// Defined here because the header only declares the JSON type, which must be complete to be
// deleted.
Writer::~Writer() = default;

Writer& Writer::text(std::string_view key, std::string_view value) {
    (*object_)[key] = value;
    return *this;
}

Writer& Writer::integer(std::string_view key, std::int64_t value) {
    (*object_)[key] = value;
    return *this;
}

Writer& Writer::boolean(std::string_view key, bool value) {
    (*object_)[key] = value;
    return *this;
}

Writer& Writer::date(std::string_view key, Date value) {
    return text(key, toIso8601(value));
}

Writer& Writer::uuid(std::string_view key, const std::optional<Uuid>& value) {
    return value ? text(key, value->upper()) : *this;
}

Writer& Writer::bytes(std::string_view key, ByteView value) {
    return text(key, toBase64(value));
}

// Copies all of `value`, so later changes to it don't show here.
Writer& Writer::object(std::string_view key, const Writer& value) {
    (*object_)[key] = *value.object_;
    return *this;
}

std::string Writer::pretty() const {
    // Non-ASCII text is written unescaped. Without `replace`, malformed UTF-8 would make the dump
    // throw.
    return object_->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Writer::compact() const {
    return object_->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace wrenly::json
