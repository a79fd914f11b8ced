/*
 * Reads what programs show by walking their trees of accessible objects over the accessibility
 * bus. `elements` starts at the registry's root and `collect` descends from there, with `read`
 * turning each object into an `Element` or rejecting it; `find`, `waitFor` and `describe` work on
 * such a fresh snapshot. The `listenTo...` methods subscribe callbacks that append to lists in
 * this object. Those lists are filled and emptied by `focusChanges`, `alerts` and `changes`, so an
 * event counts from the time its listener was set up.
 */
#include "tests/desktop/harness/ScreenReader.h"

#include <algorithm>
#include <sstream>

namespace wrenly {
namespace {

// Holds for each parent, not for the whole tree. Each child costs several calls over the bus, so a
// long list would make every snapshot slow.
constexpr std::int64_t maxChildren = 100;

// Positions of bits in the state set, not masks: `checked = 4` stands for the value 16. All are
// below 32, so they lie in the first word that GetState returns.
enum StateBit { checked = 4, collapsed = 5, enabled = 8, expandable = 9, expanded = 10, focused = 12, showing = 25 };

/// A reader goes by the number: Qt's names for it differ.
constexpr std::int64_t alertRole = 2;

// A reference is a pair of the owner's bus name and the object's path.
BusClient::Object toObject(const BusValue& reference) {
    return {reference[0].text, reference[1].text};
}

} // namespace

ScreenReader::ScreenReader(Desktop& desktop) {
    // The launcher has to be running before it can be asked for the address: accessibility has a
    // bus of its own, apart from the session's.
    desktop.startService("org.a11y.Bus",
                         {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1", "--screen-reader=1"});
    const BusValue address = desktop.bus().call({"org.a11y.Bus", "/org/a11y/bus"}, "org.a11y.Bus.GetAddress");
    bus_ = std::make_unique<BusClient>(address[0].text);

    // Asking starts the registry, which a program would otherwise wait for.
    elements();
}

std::vector<Element> ScreenReader::elements() {
    const BusValue programs = bus_->call({"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"},
                                         "org.a11y.atspi.Accessible.GetChildren");
    std::vector<Element> elements;
    // The program objects themselves are not listed, only what lies below them.
    for (const BusValue& program : programs[0].items)
        collect(toObject(program), elements);
    return elements;
}

// Goes depth first. An object that `read` rejects is left out with everything below it. An error
// ends the reading of this parent's remaining children, but what was collected stays, and the
// caller goes on with the next sibling.
void ScreenReader::collect(const BusClient::Object& parent, std::vector<Element>& elements) {
    try {
        const std::int64_t count = bus_->property(parent, "org.a11y.atspi.Accessible.ChildCount").number;
        // Children are fetched one at a time, so that those past the limit are not asked for. The
        // argument is a tuple in text form, and one with a single member needs the comma: `(3,)`.
        for (std::int64_t index = 0; index < std::min(count, maxChildren); ++index) {
            const BusClient::Object child = toObject(
                bus_->call(parent, "org.a11y.atspi.Accessible.GetChildAtIndex", "(" + std::to_string(index) + ",)")[0]);
            if (auto element = read(child)) {
                elements.push_back(std::move(*element));
                collect(child, elements);
            }
        }
    } catch (const BusClient::Error&) {
        // It went away while it was being read.
    }
}

std::optional<Element> ScreenReader::read(const BusClient::Object& object) {
    // The null path is how AT-SPI says that there is no such object.
    if (object.path.ends_with("/null"))
        return std::nullopt;
    const std::int64_t state = bus_->call(object, "org.a11y.atspi.Accessible.GetState")[0][0].number;
    // The shift comes before the `&`: for `showing`, bit 25 moves to the lowest place and the rest
    // is masked off.
    const auto has = [state](StateBit bit) { return (state >> bit & 1) != 0; };
    if (!has(showing))
        return std::nullopt;

    // Coordinate type 0 asks for positions on the screen, not within the window. The answer is x,
    // y, width and height, the order that QRect takes.
    const BusValue frame = bus_->call(object, "org.a11y.atspi.Component.GetExtents", "(uint32 0,)")[0];
    const auto coordinate = [&frame](std::size_t index) { return static_cast<int>(frame[index].number); };
    return Element{.role = bus_->call(object, "org.a11y.atspi.Accessible.GetRoleName")[0].text,
                   .name = bus_->property(object, "org.a11y.atspi.Accessible.Name").text,
                   .frame = {coordinate(0), coordinate(1), coordinate(2), coordinate(3)},
                   .isEnabled = has(enabled),
                   .isFocused = has(focused),
                   .isChecked = has(checked),
                   .isExpandable = has(expandable),
                   .isExpanded = has(expanded),
                   .isCollapsed = has(collapsed),
                   .object = object};
}

std::optional<Element> ScreenReader::find(const std::string& name, const std::string& role) {
    std::optional<Element> found;
    for (Element& element : elements()) {
        // Runs on after a match, so a later one replaces it. Moving out is fine, as the snapshot
        // is dropped afterwards.
        if (element.name == name && (role.empty() || element.role == role))
            found = std::move(element);
    }
    return found;
}

Element ScreenReader::waitFor(const std::string& name, const std::string& role) {
    Element element;
    // The qualified name is needed, since this method hides the free function. The condition can
    // only answer yes or no, so it leaves the element in the variable outside.
    wrenly::waitFor("“" + name + "” to be shown", [&] {
        const auto found = find(name, role);
        element = found.value_or(Element{});
        return found.has_value();
    });
    return element;
}

std::string ScreenReader::text(const Element& element) {
    // An end of -1 means the end of the text.
    return bus_->call(element.object, "org.a11y.atspi.Text.GetText", "(0, -1)")[0].text;
}

std::string ScreenReader::description(const Element& element) {
    return bus_->property(element.object, "org.a11y.atspi.Accessible.Description").text;
}

std::string ScreenReader::describe() {
    std::ostringstream lines;
    for (const Element& element : elements()) {
        if (!element.name.empty())
            lines << element.role << ": " << element.name << (element.isFocused ? " (focused)\n" : "\n");
    }
    return lines.str();
}

void ScreenReader::listenToFocus() {
    bus_->subscribe("org.a11y.atspi.Event.Object",
                    [this](const BusClient::Object& sender, const std::string& member, const BusValue& arguments) {
                        // The arguments start with the state's name and 1 or 0 for gained or lost.
                        // A move of the focus can send both, and only the gain is kept.
                        if (member != "StateChanged" || arguments[0].text != "focused" || arguments[1].number == 0)
                            return;
                        try {
                            // The element is read when the signal is handled, not when it was
                            // sent. One that is hidden or gone by then still gets a blank entry,
                            // so the number and order of changes stay right.
                            focusChanges_.push_back(read(sender).value_or(Element{}));
                        } catch (const BusClient::Error&) {
                            focusChanges_.emplace_back();
                        }
                    });
    const BusClient::Object registry{"org.a11y.atspi.Registry", "/org/a11y/atspi/registry"};
    for (const char* event : {"object:state-changed:focused", "focus:"})
        bus_->call(registry, "org.a11y.atspi.Registry.RegisterEvent", std::string("('") + event + "',)");
}

std::vector<Element> ScreenReader::focusChanges() {
    // Handling the signals runs the callbacks that fill the list, so this has to come before the
    // list is handed over and emptied.
    bus_->receiveSignals();
    return std::exchange(focusChanges_, {});
}

void ScreenReader::listenToAlerts() {
    bus_->subscribe("org.a11y.atspi.Event.Object", [this](const BusClient::Object& sender, const std::string& member,
                                                          const BusValue& arguments) {
        if (member != "StateChanged" || arguments[0].text != "showing" || arguments[1].number == 0)
            return;
        try {
            const auto element = read(sender);
            // Either the role's number or its name will do. An element that no longer shows is
            // skipped, with no blank entry as for the focus.
            if (element && (bus_->call(sender, "org.a11y.atspi.Accessible.GetRole")[0].number == alertRole ||
                            element->role == "notification"))
                alerts_.push_back(spoken(*element));
        } catch (const BusClient::Error&) {
            // It went away before it could be read.
        }
    });
    bus_->call({"org.a11y.atspi.Registry", "/org/a11y/atspi/registry"}, "org.a11y.atspi.Registry.RegisterEvent",
               "('object:state-changed:showing',)");
}

std::vector<std::string> ScreenReader::alerts() {
    bus_->receiveSignals();
    return std::exchange(alerts_, {});
}

// Adds each visible label that the text does not contain yet: an alert named "Note saved" with the
// labels "Note saved" and "Undo" gives "Note saved Undo". The comparison is by substring, so a
// label "Note" would be left out too.
std::string ScreenReader::spoken(const Element& alert) {
    std::vector<Element> parts;
    collect(alert.object, parts);
    std::string said = alert.name;
    for (const Element& part : parts) {
        if (part.role == "label" && !part.name.empty() && said.find(part.name) == std::string::npos)
            said += " " + part.name;
    }
    return said;
}

void ScreenReader::listenToChanges() {
    bus_->subscribe("org.a11y.atspi.Event.Object",
                    [this](const BusClient::Object& sender, const std::string& member, const BusValue& arguments) {
                        const std::string& property = arguments[0].text;
                        // The new value of the state is not looked at, so losing "expanded" is
                        // recorded like gaining it. The sender is not read either: its path is
                        // enough, even if it has gone.
                        if (member == "PropertyChange" ||
                            (member == "StateChanged" && (property == "expanded" || property == "collapsed")))
                            changes_.push_back({sender.path, property});
                    });
    for (const char* event :
         {"object:property-change", "object:state-changed:expanded", "object:state-changed:collapsed"})
        bus_->call({"org.a11y.atspi.Registry", "/org/a11y/atspi/registry"}, "org.a11y.atspi.Registry.RegisterEvent",
                   std::string("('") + event + "',)");
}

std::vector<ScreenReader::Change> ScreenReader::changes() {
    bus_->receiveSignals();
    return std::exchange(changes_, {});
}

} // namespace wrenly
