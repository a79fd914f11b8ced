#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace wrenly {

/// A value from the bus: a number, a text, or a container of further values.
struct BusValue {
    std::int64_t number = 0;
    std::string text;
    std::vector<BusValue> items;

    const BusValue& operator[](std::size_t index) const { return items.at(index); }
};

/// A connection to a message bus that needs no event loop. Members are named with their interface, and arguments are
/// written as a GVariant tuple, such as `('text', uint32 1)`.
class BusClient {
public:
    struct Object {
        std::string service;
        std::string path;
    };

    explicit BusClient(const std::string& address);
    ~BusClient();

    /// The reply's arguments. Throws on an error.
    BusValue call(const Object& object, const std::string& method, const std::string& arguments = "()");
    BusValue property(const Object& object, const std::string& name);

    /// Without a destination, it goes to whoever listens.
    void emitSignal(const std::string& path, const std::string& signal, const std::string& arguments,
                    const char* destination = nullptr);

    bool hasService(const std::string& name);
    void takeName(const std::string& name);

    /// Signals of this interface, from any sender, are handed to `receive` with the object that sent them.
    using Receiver = std::function<void(const Object& sender, const std::string& member, const BusValue& arguments)>;
    void subscribe(const std::string& interface, Receiver receive);

    /// Hands over the signals that have come in since the last call.
    void receiveSignals();

    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
    std::vector<std::unique_ptr<Receiver>> receivers_;
};

} // namespace wrenly
