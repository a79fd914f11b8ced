#pragma once

#include "tests/desktop/harness/Desktop.h"

#include <QRect>

namespace wrenly {

/// Something that a program shows, as it describes it to assistive tools.
struct Element {
    std::string role; ///< Such as "push button", "label", "text" or "password text".
    std::string name; ///< The accessible name, else the widget's own text.
    QRect frame;      ///< On the screen.
    bool isEnabled = false;
    bool isFocused = false;
    bool isChecked = false;
    bool isExpandable = false;
    bool isExpanded = false;
    bool isCollapsed = false;
    BusClient::Object object;
};

/// Reads the windows on a desktop the way a screen reader does. It sees the programs started after it.
class ScreenReader {
public:
    explicit ScreenReader(Desktop& desktop);

    /// Everything that is visible, parents before their children. Of a long list only the start is read.
    std::vector<Element> elements();

    /// The last element of that name, and of that role if one is given.
    std::optional<Element> find(const std::string& name, const std::string& role = {});

    /// Throws if none appears.
    Element waitFor(const std::string& name, const std::string& role = {});

    /// What a text field or an editor holds.
    std::string text(const Element& element);

    /// What a screen reader reads after the name, if it differs.
    std::string description(const Element& element);

    /// A line for each element, for a failure's report.
    std::string describe();

    /// From now on it listens to changes of the focus, as a screen reader does. Qt tells of them only while someone
    /// listens, and then treats some input differently.
    void listenToFocus();

    /// What took the keyboard since the last call, oldest first. An element that went away at once has no role.
    std::vector<Element> focusChanges();

    /// From now on it listens to what is shown, and speaks each alert and notification that appears, as a screen reader
    /// does.
    void listenToAlerts();

    /// What it said of the alerts and notifications that appeared since the last call, oldest first: each one's name,
    /// then the texts of its labels.
    std::vector<std::string> alerts();

    /// From now on it listens to changes of names, descriptions and whether a row is expanded, as a screen reader does
    /// that keeps what it read until it is told of a change.
    void listenToChanges();

    /// The objects whose name ("accessible-name"), description ("accessible-description") or state ("expanded",
    /// "collapsed") it was told had changed since the last call, oldest first.
    struct Change {
        std::string path;
        std::string property;
    };
    std::vector<Change> changes();

private:
    void collect(const BusClient::Object& parent, std::vector<Element>& elements);
    std::optional<Element> read(const BusClient::Object& object);

    std::unique_ptr<BusClient> bus_;
    std::string spoken(const Element& alert);

    std::vector<Element> focusChanges_;
    std::vector<std::string> alerts_;

    std::vector<Change> changes_;
};

} // namespace wrenly
