#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace data {

// An ordered list of "name=value" lines, as a connection keeps its settings.
// Names are looked up without regard to letter case; the first occurrence wins.
class ParameterList {
public:
    struct Line {
        std::string name;
        std::string value;
    };

    // The value of the first line named `name`, or nothing.
    std::optional<std::string> Find(const std::string& name) const;
    // The value, or "" when absent.
    std::string Value(const std::string& name) const;
    bool Has(const std::string& name) const { return Find(name).has_value(); }

    // Replaces the value of the first line named `name`, or appends a line.
    void Set(const std::string& name, const std::string& value);
    // Removes every line named `name`.
    void Remove(const std::string& name);
    // Appends a line as given, keeping earlier lines of the same name.
    void Add(const std::string& name, const std::string& value) { lines_.push_back({name, value}); }
    // Adds "name=value" text; text without "=" becomes a name with an empty
    // value; further "=" belong to the value.
    void AddText(const std::string& line);
    void Clear() { lines_.clear(); }

    const std::vector<Line>& Lines() const { return lines_; }
    // The lines as "name=value" text, one per line.
    std::vector<std::string> Text() const;

private:
    std::vector<Line> lines_;
};

}  // namespace data
